// The list dialog of the birthdays, with new, change and delete.
#include "VerjaardagFrm.h"

#include "PlanwachtFrm.h"
#include "VerjaardagInvoerenFrm.h"

#include <QLabel>

TVerjaardagForm::TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TListDialog(planwacht, Core::AppointmentBook::Verjaardagen, "VerjaardagForm",
                  QStringLiteral("Verjaardagen"), "VerjaardagenList", QStringLiteral("verjaardag"),
                  parent)
{
    VerjaardagenList = ItemList;
    Datum = detail("DatumLbl", QStringLiteral("Datum:"), "Datum", QStringLiteral("00-00"));
    finish();
}

Core::ListFill TVerjaardagForm::fill() const
{
    return Core::fillVerjaardagen(PlanwachtForm.book().verjaardagen());
}

void TVerjaardagForm::VerjaardagenListClick()
{
    setDetail(Datum, detailOfSelected(0));
}

void TVerjaardagForm::Nieuw_BtnClick()
{
    TVerjaardagInvoerenForm &input = *PlanwachtForm.windows().VerjaardagInvoerenForm;
    input.setFields({}, {});
    if (!input.toon())
        return;
    save(Core::RecordChange::add(input.record()));
}

void TVerjaardagForm::Wijzig_BtnClick()
{
    const auto record = selectedRecord();
    if (!record)
        return;
    TVerjaardagInvoerenForm &input = *PlanwachtForm.windows().VerjaardagInvoerenForm;
    input.setFields(detailOfSelected(0), selectedItem());
    if (!input.toon())
        return;
    save(Core::RecordChange::replace(*record, input.record()));
}
