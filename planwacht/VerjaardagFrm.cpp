// The list dialog of the birthdays, with new, change and delete.
#include "VerjaardagFrm.h"

#include "PlanwachtFrm.h"
#include "VerjaardagInvoerenFrm.h"

#include <QLabel>

TVerjaardagForm::TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TLijstDialoog(planwacht, Core::AppointmentBook::Verjaardagen, "VerjaardagForm",
                    QStringLiteral("Verjaardagen"), "VerjaardagenList", QStringLiteral("verjaardag"),
                    parent)
{
    VerjaardagenList = Lijst;
    Datum = detail("DatumLbl", QStringLiteral("Datum:"), "Datum", QStringLiteral("00-00"));
    maakAf();
}

Core::Lijstvulling TVerjaardagForm::vulling() const
{
    return Core::vulVerjaardagen(PlanwachtForm.book().verjaardagen());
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
    bewaar(Core::RecordChange::add(invoer.record()));
}

void TVerjaardagForm::Wijzig_BtnClick()
{
    const auto record = gekozenRecord();
    if (!record)
        return;
    TVerjaardagInvoerenForm &invoer = *PlanwachtForm.vensters().VerjaardagInvoerenForm;
    invoer.zetVelden(detailVanGekozen(0), gekozenItem());
    if (!invoer.toon())
        return;
    bewaar(Core::RecordChange::replace(*record, invoer.record()));
}
