// The list dialog of the appointments, with new, change and delete.
#include "AlleAfsprakenFrm.h"

#include "AfspraakInvoerenFrm.h"
#include "PlanwachtFrm.h"

#include <QLabel>

TAlleAfsprakenForm::TAlleAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TLijstDialoog(planwacht, Core::AppointmentBook::Afspraken, "AlleAfsprakenForm",
                    QStringLiteral("Afspraken"), "AfsprakenList", QStringLiteral("afspraak"),
                    parent)
{
    AfsprakenList = Lijst;
    Datum = detail("DatumLbl", QStringLiteral("Datum:"), "Datum", QStringLiteral("00-00-0000"));
    AlarmTijd =
        detail("AlarmTijdLbl", QStringLiteral("Alarmtijd:"), "AlarmTijd", QStringLiteral("00:00"));
    Tijd = detail("TijdLbl", QStringLiteral("Tijd:"), "Tijd", QStringLiteral("00:00"));
    AlGemeld =
        detail("AlGemeldLbl", QStringLiteral("Al gemeld:"), "AlGemeld", QStringLiteral("Nee"));
    maakAf();
}

Core::Lijstvulling TAlleAfsprakenForm::vulling() const
{
    return Core::vulAfspraken(PlanwachtForm.book().afspraken());
}

void TAlleAfsprakenForm::AfsprakenListClick()
{
    zetDetail(Datum, detailVanGekozen(0));
    zetDetail(AlarmTijd, detailVanGekozen(1));
    zetDetail(Tijd, detailVanGekozen(2));
    zetDetail(AlGemeld, detailVanGekozen(3));
}

void TAlleAfsprakenForm::Nieuw_BtnClick()
{
    TAfspraakInvoerenForm &invoer = *PlanwachtForm.vensters().AfspraakInvoerenForm;
    invoer.zetVelden({}, {}, {}, {});
    if (!invoer.toon())
        return;
    bewaar(Core::RecordChange::add(invoer.record()));
}

void TAlleAfsprakenForm::Wijzig_BtnClick()
{
    const auto record = gekozenRecord();
    if (!record)
        return;
    TAfspraakInvoerenForm &invoer = *PlanwachtForm.vensters().AfspraakInvoerenForm;
    invoer.zetVelden(detailVanGekozen(0), detailVanGekozen(1), detailVanGekozen(2), gekozenItem());
    if (!invoer.toon())
        return;
    // A changed appointment counts as not yet reported, so its alarm is given again.
    bewaar(Core::RecordChange::replace(*record, invoer.record()));
}
