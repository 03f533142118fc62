// The list dialog of the appointments, with new, change and delete.
#include "AlleAfsprakenFrm.h"

#include "AfspraakInvoerenFrm.h"
#include "PlanwachtFrm.h"

#include <QLabel>

TAlleAfsprakenForm::TAlleAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TListDialog(planwacht, Core::AppointmentBook::Afspraken, "AlleAfsprakenForm",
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
    return Core::fillAfspraken(PlanwachtForm.book().afspraken());
}

void TAlleAfsprakenForm::AfsprakenListClick()
{
    setDetail(Datum, detailOfSelected(0));
    setDetail(AlarmTijd, detailOfSelected(1));
    setDetail(Tijd, detailOfSelected(2));
    setDetail(AlGemeld, detailOfSelected(3));
}

void TAlleAfsprakenForm::Nieuw_BtnClick()
{
    TAfspraakInvoerenForm &input = *PlanwachtForm.windows().AfspraakInvoerenForm;
    input.setFields({}, {}, {}, {});
    if (!input.toon())
        return;
    save(Core::RecordChange::add(input.record()));
}

void TAlleAfsprakenForm::Wijzig_BtnClick()
{
    const auto record = selectedRecord();
    if (!record)
        return;
    TAfspraakInvoerenForm &input = *PlanwachtForm.windows().AfspraakInvoerenForm;
    input.setFields(detailOfSelected(0), detailOfSelected(1), detailOfSelected(2), selectedItem());
    if (!input.toon())
        return;
    // A changed appointment counts as not yet reported, so its alarm is given again.
    save(Core::RecordChange::replace(*record, input.record()));
}
