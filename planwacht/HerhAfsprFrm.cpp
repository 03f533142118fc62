// The list dialog of the recurring appointments, with new, change and delete.
#include "HerhAfsprFrm.h"

#include "HerhInvoerenFrm.h"

#include <QLabel>

namespace {
// Lists the recurring appointments with labels for alarm time, time and kind. fill() makes the
// rows from the book, and a click fetches the selected row's details by the positions named here,
// turning the stored kind code into its text on the way.
enum Detail { DetailTijd = 0, DetailAlarmTijd = 1, DetailSoort = 2 };
}

THerhAfsprakenForm::THerhAfsprakenForm(Core::AppointmentBook &book, THerhInvoerenForm &editor,
                                       QWidget *parent)
    : TListDialog(book, Core::AppointmentBook::Herhaald, editor, "HerhAfsprakenForm",
                  QStringLiteral("Herhalende afspraken"), "AfsprakenList",
                  QStringLiteral("afspraak"), parent)
{
    AfsprakenList = ItemList;
    QString widestSoort;
    for (const QString &text : Core::soortTexts()) {
        // Widest is judged by the number of characters, not pixels; of equally long texts the
        // first stays.
        if (text.size() > widestSoort.size())
            widestSoort = text;
    }
    AlarmTijd =
        detail("AlarmTijdLbl", QStringLiteral("Alarmtijd:"), "AlarmTijd", QStringLiteral("00:00"));
    Tijd = detail("TijdLbl", QStringLiteral("Tijd:"), "Tijd", QStringLiteral("00:00"));
    Soort = detail("SoortLbl", QStringLiteral("Soort:"), "Soort", widestSoort);
    finish();
}

Core::ListFill THerhAfsprakenForm::fill() const
{
    return Core::fillHerhAfspr(m_book.herhaald());
}

QString THerhAfsprakenForm::KrijgSoort(const QString &code)
{
    return Core::KrijgSoort(code);
}

void THerhAfsprakenForm::AfsprakenListClick()
{
    setDetail(AlarmTijd, detailOfSelected(DetailAlarmTijd));
    setDetail(Tijd, detailOfSelected(DetailTijd));
    // With no row selected there is no code to translate, so the label gets the not-applicable
    // text directly.
    setDetail(Soort,
              selectedRow() < 0 ? Core::NotApplicable : KrijgSoort(detailOfSelected(DetailSoort)));
}
