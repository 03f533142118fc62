// The list dialog of the recurring appointments, with new, change and delete.
#include "HerhAfsprFrm.h"

#include "HerhInvoerenFrm.h"
#include "PlanwachtFrm.h"

#include <QLabel>

namespace {
enum Detail { DetailTijd = 0, DetailAlarmTijd = 1, DetailSoort = 2 };
}

THerhAfsprakenForm::THerhAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TListDialog(planwacht, Core::AppointmentBook::Herhaald, "HerhAfsprakenForm",
                  QStringLiteral("Herhalende afspraken"), "AfsprakenList",
                  QStringLiteral("afspraak"), parent)
{
    AfsprakenList = ItemList;
    QString widestSoort;
    for (const QString &text : Core::soortTexts()) {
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
    return Core::fillHerhAfspr(PlanwachtForm.book().herhaald());
}

QString THerhAfsprakenForm::KrijgSoort(const QString &code)
{
    return Core::KrijgSoort(code);
}

void THerhAfsprakenForm::AfsprakenListClick()
{
    setDetail(AlarmTijd, detailOfSelected(DetailAlarmTijd));
    setDetail(Tijd, detailOfSelected(DetailTijd));
    setDetail(Soort,
              gekozen() < 0 ? Core::NotApplicable : KrijgSoort(detailOfSelected(DetailSoort)));
}

void THerhAfsprakenForm::Nieuw_BtnClick()
{
    THerhInvoerenForm &input = *PlanwachtForm.windows().HerhInvoerenForm;
    input.setFields({}, {}, QStringLiteral("0"), {});
    if (!input.toon())
        return;
    save(Core::RecordChange::add(input.record()));
}

void THerhAfsprakenForm::Wijzig_BtnClick()
{
    const auto record = selectedRecord();
    if (!record)
        return;
    THerhInvoerenForm &input = *PlanwachtForm.windows().HerhInvoerenForm;
    input.setFields(detailOfSelected(DetailTijd), detailOfSelected(DetailAlarmTijd),
                    detailOfSelected(DetailSoort), selectedItem());
    if (!input.toon())
        return;
    save(Core::RecordChange::replace(*record, input.record()));
}
