// The list dialog of the appointments, with new, change and delete.
#pragma once

#include "ListDialog.h"

// Declares the appointments' list dialog, which supplies TListDialog with its rows through fill()
// and answers its click hook by refreshing the detail labels.
class QLabel;
class TAfspraakInvoerenForm;

class TAlleAfsprakenForm : public TListDialog
{
    Q_OBJECT
public:
    TAlleAfsprakenForm(Core::AppointmentBook &book, TAfspraakInvoerenForm &editor,
                       QWidget *parent = nullptr);

    void AfsprakenListClick();

protected:
    void ListClick() override { AfsprakenListClick(); }
    Core::ListFill fill() const override;

public:
    // The base class's ItemList under this dialog's own name.
    QListWidget *AfsprakenList = nullptr;
    QLabel *Datum = nullptr;
    QLabel *AlarmTijd = nullptr;
    QLabel *Tijd = nullptr;
    QLabel *AlGemeld = nullptr;
};
