// The entry dialog of one appointment: date, time, alarm time and description.
#include "AfspraakInvoerenFrm.h"

#include "KalenderFrm.h"
#include "application.h"
#include "bookchange.h"
#include "clock.h"
#include "editing.h"
#include "maskedfield.h"
#include "messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TAfspraakInvoerenForm::TAfspraakInvoerenForm(Core::AppointmentBook &book, TKalenderForm &kalender,
                                             const Core::Clock &clock, QWidget *parent)
    : EntryDialog("AfspraakInvoerenForm", QStringLiteral("Afspraak invoeren"), parent)
    , m_book(book)
    , m_kalender(kalender)
    , m_clock(clock)
{
    Datum = maskedField("Datum", Ui::MaskedField::DatumMask, QStringLiteral("00-00-0000"));
    Kalender_Btn =
        Ui::speedButton(this, QStringLiteral("Kalender_Btn"), QStringLiteral("&Kalender"),
                        QStringLiteral("Open venster met kalender... (Ctrl+K)"),
                        QStringLiteral(":/icons/kalender.svg"));
    connect(Kalender_Btn, &QToolButton::clicked, this,
            Ui::guard(this, &TAfspraakInvoerenForm::Kalender_BtnClick));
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
    saveChange(this, m_book, Core::AppointmentBook::Afspraken, Core::RecordChange::add(record()));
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

void TAfspraakInvoerenForm::setRecord(const QStringList &record)
{
    namespace A = Core::AfspraakRecord;
    setFields(record.value(A::Datum), record.value(A::AlarmTijd), record.value(A::Tijd),
              record.value(A::Beschrijving));
}

QStringList TAfspraakInvoerenForm::record() const
{
    return Core::afspraakLines(Datum->value(), AlarmTijd->value(), Tijd->value(),
                               Beschrijving->text());
}

// Each failing step leaves the dialog open with the fields as they are. The checks refuse an
// empty or half-typed date or time themselves (a part that is no number raises the conversion
// error, which the central error box shows); a time with a blank first hour digit is a time.
void TAfspraakInvoerenForm::Ok_BtnClick()
{
    if (Beschrijving->text().isEmpty())
        Beschrijving->setText(QStringLiteral("Geen gegevens"));
    if (Ui::Messages::passes(
            this, Core::ControleerAfspraak(Datum->value(), Tijd->value(), AlarmTijd->value())))
        accept();
}

// The picker opens on the date typed so far, today's value standing in for each part not typed.
void TAfspraakInvoerenForm::Kalender_BtnClick()
{
    const QDate today = m_clock.now().date();
    m_kalender.setDatum(Core::Kalender::load(m_kalender.datum(), Datum->value(), today));
    if (m_kalender.exec() == QDialog::Accepted)
        Datum->setValue(Core::Kalender::text(m_kalender.datum()));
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
