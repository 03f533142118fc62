// The list dialog of the birthdays, with new, change and delete.
#pragma once

#include "LijstDialoog.h"

class QLabel;

class TVerjaardagForm : public TLijstDialoog
{
    Q_OBJECT
public:
    explicit TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    void VerjaardagenListClick();

public Q_SLOTS:
    void Nieuw_BtnClick() override;
    void Wijzig_BtnClick() override;

protected:
    void LijstClick() override { VerjaardagenListClick(); }
    Core::Lijstvulling vulling() const override;

public:
    QListWidget *VerjaardagenList = nullptr;
    QLabel *Datum = nullptr;
};
