// The list dialog of the birthdays, with new, change and delete.
#include "VerjaardagFrm.h"

#include "PlanwachtFrm.h"
#include "VerjaardagInvoerenFrm.h"
#include "linefile.h"

#include <QLabel>

TVerjaardagForm::TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TLijstDialoog(planwacht, "VerjaardagForm", QStringLiteral("Verjaardagen"), "VerjaardagenList",
                    QStringLiteral("verjaardag"), parent)
{
    VerjaardagenList = Lijst;
    Datum = detail("DatumLbl", QStringLiteral("Datum:"), "Datum", QStringLiteral("00-00"));
    maakAf();
}

void TVerjaardagForm::VerjaardagenListClick()
{
    zetDetail(Datum, detailVanGekozen(0));
}

void TVerjaardagForm::Nieuw_BtnClick()
{
    TVerjaardagInvoerenForm &invoer = *PlanwachtForm.vensters().VerjaardagInvoerenForm;
    invoer.zetVelden({}, {});
    if (!invoer.toon())
        return;
    Core::voegRecordToe(PlanwachtForm.VerjaardagenData, Core::Layouts::Verjaardagen,
                        invoer.record());
    bewaar(Core::RecordChange::add(invoer.record()));
}

void TVerjaardagForm::Wijzig_BtnClick()
{
    const int k = gekozen();
    if (k < 0)
        return;
    TVerjaardagInvoerenForm &invoer = *PlanwachtForm.vensters().VerjaardagInvoerenForm;
    invoer.zetVelden(detailVanGekozen(0), gekozenItem());
    if (!invoer.toon())
        return;
    const QStringList oud =
        Core::recordLines(PlanwachtForm.VerjaardagenData, Core::Layouts::Verjaardagen, k);
    Core::vervangRecord(PlanwachtForm.VerjaardagenData, Core::Layouts::Verjaardagen, k,
                        invoer.record());
    bewaar(Core::RecordChange::replace(oud, invoer.record()));
}

void TVerjaardagForm::Verwijderen_BtnClick()
{
    const int k = gekozen();
    if (k < 0 || !bevestigVerwijderen())
        return;
    const QStringList oud =
        Core::recordLines(PlanwachtForm.VerjaardagenData, Core::Layouts::Verjaardagen, k);
    Core::verwijderRecord(PlanwachtForm.VerjaardagenData, Core::Layouts::Verjaardagen, k);
    bewaar(Core::RecordChange::remove(oud));
}

void TVerjaardagForm::bewaar(const Core::RecordChange &wijziging)
{
    const NaAfloop vul([this] { PlanwachtForm.AlleVerjaardagen(); });
    PlanwachtForm.BewaarVerjaardagen({wijziging});
}
