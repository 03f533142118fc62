// The list dialog of the appointments, with new, change and delete.
#include "AlleAfsprakenFrm.h"

#include "AfspraakInvoerenFrm.h"
#include "PlanwachtFrm.h"
#include "linefile.h"

#include <QLabel>

TAlleAfsprakenForm::TAlleAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TLijstDialoog(planwacht, "AlleAfsprakenForm", QStringLiteral("Afspraken"), "AfsprakenList",
                    QStringLiteral("afspraak"), parent)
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
    Core::voegRecordToe(PlanwachtForm.AfsprakenData, Core::Layouts::Afspraken, invoer.record());
    bewaar(Core::RecordChange::add(invoer.record()));
}

void TAlleAfsprakenForm::Wijzig_BtnClick()
{
    const int k = gekozen();
    if (k < 0)
        return;
    TAfspraakInvoerenForm &invoer = *PlanwachtForm.vensters().AfspraakInvoerenForm;
    invoer.zetVelden(detailVanGekozen(0), detailVanGekozen(1), detailVanGekozen(2), gekozenItem());
    if (!invoer.toon())
        return;
    // A changed appointment counts as not yet reported, so its alarm is given again.
    const QStringList oud = Core::recordLines(PlanwachtForm.AfsprakenData, Core::Layouts::Afspraken, k);
    Core::vervangRecord(PlanwachtForm.AfsprakenData, Core::Layouts::Afspraken, k, invoer.record());
    bewaar(Core::RecordChange::replace(oud, invoer.record()));
}

void TAlleAfsprakenForm::Verwijderen_BtnClick()
{
    const int k = gekozen();
    if (k < 0 || !bevestigVerwijderen())
        return;
    const QStringList oud = Core::recordLines(PlanwachtForm.AfsprakenData, Core::Layouts::Afspraken, k);
    Core::verwijderRecord(PlanwachtForm.AfsprakenData, Core::Layouts::Afspraken, k);
    bewaar(Core::RecordChange::remove(oud));
}

// The list is filled again also when the write fails: it shows what is in memory.
void TAlleAfsprakenForm::bewaar(const Core::RecordChange &wijziging)
{
    const NaAfloop vul([this] { PlanwachtForm.AlleAfspraken(); });
    PlanwachtForm.BewaarAfspraken({wijziging});
}
