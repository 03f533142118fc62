// The list dialog of the birthdays, with new, change and delete.
#pragma once

#include "ListDialog.h"

class QLabel;

class TVerjaardagForm : public TListDialog
{
    Q_OBJECT
public:
    explicit TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    void VerjaardagenListClick();

public Q_SLOTS:
    void Nieuw_BtnClick() override;
    void Wijzig_BtnClick() override;

protected:
    void ListClick() override { VerjaardagenListClick(); }
    Core::ListFill fill() const override;

public:
    QListWidget *VerjaardagenList = nullptr;
    QLabel *Datum = nullptr;
};
