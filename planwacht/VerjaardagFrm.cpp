// The list dialog of the birthdays, with new, change and delete.
#include "VerjaardagFrm.h"

#include "VerjaardagInvoerenFrm.h"

#include <QLabel>

// Fits the general list dialog to the birthdays: the constructor passes it the birthday list and
// the editor and adds a date label, fill makes the rows from the book, and a click shows detail 0
// of the selected row in that label.
TVerjaardagForm::TVerjaardagForm(Core::AppointmentBook &book, TVerjaardagInvoerenForm &editor,
                                 QWidget *parent)
    : TListDialog(book, Core::AppointmentBook::Verjaardagen, editor, "VerjaardagForm",
                  QStringLiteral("Verjaardagen"), "VerjaardagenList", QStringLiteral("verjaardag"),
                  parent)
{
    VerjaardagenList = ItemList;
    Datum = detail("DatumLbl", QStringLiteral("Datum:"), "Datum", QStringLiteral("00-00"));
    finish();
}

Core::ListFill TVerjaardagForm::fill() const
{
    return Core::fillVerjaardagen(m_book.verjaardagen());
}

void TVerjaardagForm::VerjaardagenListClick()
{
    setDetail(Datum, detailOfSelected(0));
}
