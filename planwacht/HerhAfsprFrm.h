// The list dialog of the recurring appointments, with new, change and delete.
#pragma once

#include "ListDialog.h"

class QLabel;

class THerhAfsprakenForm : public TListDialog
{
    Q_OBJECT
public:
    explicit THerhAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    void AfsprakenListClick();
    static QString KrijgSoort(const QString &code);

public Q_SLOTS:
    void Nieuw_BtnClick() override;
    void Wijzig_BtnClick() override;

protected:
    void ListClick() override { AfsprakenListClick(); }
    Core::ListFill fill() const override;

public:
    QListWidget *AfsprakenList = nullptr;
    QLabel *AlarmTijd = nullptr;
    QLabel *Tijd = nullptr;
    QLabel *Soort = nullptr;
};
