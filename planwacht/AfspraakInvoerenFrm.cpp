// The entry dialog of one appointment: date, time, alarm time and description.
#include "AfspraakInvoerenFrm.h"

#include "KalenderFrm.h"
#include "PlanwachtFrm.h"
#include "clock.h"
#include "editing.h"
#include "linefile.h"
#include "maskedfield.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TAfspraakInvoerenForm::TAfspraakInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : EntryDialog(planwacht, "AfspraakInvoerenForm", QStringLiteral("Afspraak invoeren"), parent)
{
    Datum = maskedField("Datum", Ui::MaskedField::DatumMask, QStringLiteral("00-00-0000"));
    Kalender_Btn =
        Ui::speedButton(this, QStringLiteral("Kalender_Btn"), QStringLiteral("&Kalender"),
                        QStringLiteral("Open venster met kalender... (Ctrl+K)"),
                        QStringLiteral(":/icons/kalender.svg"));
    connect(Kalender_Btn, &QToolButton::clicked, this, &TAfspraakInvoerenForm::Kalender_BtnClick);
    auto *datumRow = new QHBoxLayout;
    datumRow->addWidget(Datum);
    datumRow->addWidget(Kalender_Btn);
    datumRow->addStretch(1);
    DatumLbl = addField("DatumLbl", QStringLiteral("Datum:"), datumRow, Datum);
    Tijd = maskedField("Tijd", Ui::MaskedField::TijdMask, QStringLiteral("00:00"));
    TijdLbl = addField("TijdLbl", QStringLiteral("Tijd:"), Tijd);
    AlarmTijd = maskedField("AlarmTijd", Ui::MaskedField::TijdMask, QStringLiteral("00:00"));
    AlarmLbl = addField("AlarmLbl", QStringLiteral("Alarm om:"), AlarmTijd);
    Beschrijving = textField("Beschrijving");
    BeschrijvingLbl = addField("BeschrijvingLbl", QStringLiteral("Beschrijving:"), Beschrijving);
    finish(QSize(240, 225), {Datum, Tijd, AlarmTijd, Beschrijving},
           [this](const QKeyEvent *key) { return DatumKeyDown(key); });
}

void TAfspraakInvoerenForm::newAfspraak()
{
    setFields({}, {}, {}, {});
    if (!toon())
        return;
    PlanwachtForm.BewaarAfspraken(Core::RecordChange::add(record()));
}

void TAfspraakInvoerenForm::setFields(const QString &datum, const QString &alarmTijd,
                                      const QString &tijd, const QString &beschrijving)
{
    Datum->setValue(datum);
    AlarmTijd->setValue(alarmTijd);
    Tijd->setValue(tijd);
    Beschrijving->setText(beschrijving);
    // Typing starts at the first position, as the fields open.
    Datum->setCursorPosition(0);
    AlarmTijd->setCursorPosition(0);
    Tijd->setCursorPosition(0);
    Datum->setFocus();
}

QStringList TAfspraakInvoerenForm::record() const
{
    return Core::afspraakLines(Datum->value(), AlarmTijd->value(), Tijd->value(),
                               Beschrijving->text());
}

// Each failing step leaves the dialog open with the fields as they are. A part that is no number
// raises the conversion error from the checks, which the central error box shows.
void TAfspraakInvoerenForm::Ok_BtnClick()
{
    if (Datum->value().contains(u' ') || Tijd->value().contains(u' '))
        return;
    if (Beschrijving->text().isEmpty())
        Beschrijving->setText(QStringLiteral("Geen gegevens"));
    if (!PlanwachtForm.ControleerTijd(Tijd->value(), QStringLiteral("tijd")) ||
        !PlanwachtForm.ControleerTijd(AlarmTijd->value(), QStringLiteral("alarmtijd")) ||
        !PlanwachtForm.ControleerDatum(Datum->value()))
        return;
    accept();
}

// The picker opens on the date typed so far, today's value standing in for each part not typed.
void TAfspraakInvoerenForm::Kalender_BtnClick()
{
    TKalenderForm &kalender = *PlanwachtForm.windows().KalenderForm;
    const QDate today = PlanwachtForm.environment().clock->now().date();
    kalender.setDatum(Core::Kalender::load(kalender.datum(), Datum->value(), today));
    if (kalender.exec() == QDialog::Accepted)
        Datum->setValue(Core::Kalender::text(kalender.datum()));
}

bool TAfspraakInvoerenForm::DatumKeyDown(const QKeyEvent *key)
{
    // Exactly Ctrl: Ctrl+Shift+K and the like mean nothing; Caps Lock never shows as a modifier.
    if (key->key() == Qt::Key_K && key->modifiers() == Qt::ControlModifier) {
        Kalender_BtnClick();
        return true;
    }
    return Ui::okCancelKey(key, this);
}
