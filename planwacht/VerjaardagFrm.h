// The list dialog of the birthdays, with new, change and delete.
#pragma once

#include "ListDialog.h"

class QLabel;
class TVerjaardagInvoerenForm;

class TVerjaardagForm : public TListDialog
{
    Q_OBJECT
public:
    TVerjaardagForm(Core::AppointmentBook &book, TVerjaardagInvoerenForm &editor,
                    QWidget *parent = nullptr);

    void VerjaardagenListClick();

protected:
    void ListClick() override { VerjaardagenListClick(); }
    Core::ListFill fill() const override;

public:
    QListWidget *VerjaardagenList = nullptr;
    QLabel *Datum = nullptr;
};
