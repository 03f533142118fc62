// The list dialog of the appointments, with new, change and delete.
#pragma once

#include "ListDialog.h"

class QLabel;

class TAlleAfsprakenForm : public TListDialog
{
    Q_OBJECT
public:
    explicit TAlleAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    void AfsprakenListClick();

public Q_SLOTS:
    void Nieuw_BtnClick() override;
    void Wijzig_BtnClick() override;

protected:
    void ListClick() override { AfsprakenListClick(); }
    Core::ListFill fill() const override;

public:
    QListWidget *AfsprakenList = nullptr;
    QLabel *Datum = nullptr;
    QLabel *AlarmTijd = nullptr;
    QLabel *Tijd = nullptr;
    QLabel *AlGemeld = nullptr;
};
