// The list dialog of the appointments, with new, change and delete.
#include "AlleAfsprakenFrm.h"

#include "AfspraakInvoerenFrm.h"

#include <QLabel>

// Lists the appointments with four detail labels, on top of the list handling that comes from
// TListDialog. fill() turns the book's appointments into list content, and a click copies the
// selected row's details into the labels.
TAlleAfsprakenForm::TAlleAfsprakenForm(Core::AppointmentBook &book, TAfspraakInvoerenForm &editor,
                                       QWidget *parent)
    : TListDialog(book, Core::AppointmentBook::Afspraken, editor, "AlleAfsprakenForm",
                  QStringLiteral("Afspraken"), "AfsprakenList", QStringLiteral("afspraak"), parent)
{
    AfsprakenList = ItemList;
    Datum = detail("DatumLbl", QStringLiteral("Datum:"), "Datum", QStringLiteral("00-00-0000"));
    AlarmTijd =
        detail("AlarmTijdLbl", QStringLiteral("Alarmtijd:"), "AlarmTijd", QStringLiteral("00:00"));
    Tijd = detail("TijdLbl", QStringLiteral("Tijd:"), "Tijd", QStringLiteral("00:00"));
    AlGemeld =
        detail("AlGemeldLbl", QStringLiteral("Al gemeld:"), "AlGemeld", QStringLiteral("Nee"));
    finish();
}

Core::ListFill TAlleAfsprakenForm::fill() const
{
    return Core::fillAfspraken(m_book.afspraken());
}

void TAlleAfsprakenForm::AfsprakenListClick()
{
    // Details are fetched by position, and the alarm time (1) comes before the time (2); the
    // recurring appointments' dialog has these two the other way round.
    setDetail(Datum, detailOfSelected(0));
    setDetail(AlarmTijd, detailOfSelected(1));
    setDetail(Tijd, detailOfSelected(2));
    setDetail(AlGemeld, detailOfSelected(3));
}
