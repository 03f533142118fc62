// The list dialog of the recurring appointments, with new, change and delete.
#include "HerhAfsprFrm.h"

#include "HerhInvoerenFrm.h"
#include "PlanwachtFrm.h"

#include <QLabel>

namespace {
enum Detail { DetailTijd = 0, DetailAlarmTijd = 1, DetailSoort = 2 };
}

THerhAfsprakenForm::THerhAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : TLijstDialoog(planwacht, Core::AppointmentBook::Herhaald, "HerhAfsprakenForm",
                    QStringLiteral("Herhalende afspraken"), "AfsprakenList",
                    QStringLiteral("afspraak"), parent)
{
    AfsprakenList = Lijst;
    QString breedsteSoort;
    for (const QString &tekst : Core::soortTeksten()) {
        if (tekst.size() > breedsteSoort.size())
            breedsteSoort = tekst;
    }
    AlarmTijd =
        detail("AlarmTijdLbl", QStringLiteral("Alarmtijd:"), "AlarmTijd", QStringLiteral("00:00"));
    Tijd = detail("TijdLbl", QStringLiteral("Tijd:"), "Tijd", QStringLiteral("00:00"));
    Soort = detail("SoortLbl", QStringLiteral("Soort:"), "Soort", breedsteSoort);
    maakAf();
}

Core::Lijstvulling THerhAfsprakenForm::vulling() const
{
    return Core::vulHerhAfspr(PlanwachtForm.book().herhaald());
}

QString THerhAfsprakenForm::KrijgSoort(const QString &code)
{
    return Core::KrijgSoort(code);
}

void THerhAfsprakenForm::AfsprakenListClick()
{
    zetDetail(AlarmTijd, detailVanGekozen(DetailAlarmTijd));
    zetDetail(Tijd, detailVanGekozen(DetailTijd));
    zetDetail(Soort,
              gekozen() < 0 ? Core::NietVanToepassing : KrijgSoort(detailVanGekozen(DetailSoort)));
}

void THerhAfsprakenForm::Nieuw_BtnClick()
{
    THerhInvoerenForm &invoer = *PlanwachtForm.vensters().HerhInvoerenForm;
    invoer.zetVelden({}, {}, QStringLiteral("0"), {});
    if (!invoer.toon())
        return;
    bewaar(Core::RecordChange::add(invoer.record()));
}

void THerhAfsprakenForm::Wijzig_BtnClick()
{
    const auto record = gekozenRecord();
    if (!record)
        return;
    THerhInvoerenForm &invoer = *PlanwachtForm.vensters().HerhInvoerenForm;
    invoer.zetVelden(detailVanGekozen(DetailTijd), detailVanGekozen(DetailAlarmTijd),
                     detailVanGekozen(DetailSoort), gekozenItem());
    if (!invoer.toon())
        return;
    bewaar(Core::RecordChange::replace(*record, invoer.record()));
}
