// The list dialog of the recurring appointments, with new, change and delete.
#pragma once

#include "ListDialog.h"

// Declares the recurring appointments' list dialog, which gives TListDialog its rows and fills the
// detail labels when the base class reports a click.
class QLabel;
class THerhInvoerenForm;

class THerhAfsprakenForm : public TListDialog
{
    Q_OBJECT
public:
    THerhAfsprakenForm(Core::AppointmentBook &book, THerhInvoerenForm &editor,
                       QWidget *parent = nullptr);

    void AfsprakenListClick();
    // Static, so a code can be translated without a dialog.
    static QString KrijgSoort(const QString &code);

protected:
    void ListClick() override { AfsprakenListClick(); }
    Core::ListFill fill() const override;

public:
    QListWidget *AfsprakenList = nullptr;
    QLabel *AlarmTijd = nullptr;
    QLabel *Tijd = nullptr;
    QLabel *Soort = nullptr;
};
