// The entry dialog of one recurring appointment: time, alarm time, kind and description.
#include "HerhInvoerenFrm.h"

#include "editing.h"
#include "maskedfield.h"
#include "messages.h"

#include <QComboBox>
#include <QLineEdit>

THerhInvoerenForm::THerhInvoerenForm(QWidget *parent)
    : EntryDialog("HerhInvoerenForm", QStringLiteral("Herhaalde afspraak invoeren"), parent)
{
    Tijd = maskedField("Tijd", Ui::MaskedField::TijdMask, QStringLiteral("00:00"));
    TijdLbl = addField("TijdLbl", QStringLiteral("Tijd:"), Tijd);
    AlarmTijd = maskedField("AlarmTijd", Ui::MaskedField::TijdMask, QStringLiteral("00:00"));
    AlarmLbl = addField("AlarmLbl", QStringLiteral("Alarm om:"), AlarmTijd);
    Soort = new QComboBox(this);
    Soort->setObjectName(QStringLiteral("Soort"));
    Soort->addItems(Core::soortTexts());
    Soort->setMinimumWidth(225);
    // Picking a kind replaces a kind the list does not know.
    connect(Soort, &QComboBox::currentIndexChanged, this, [this] { m_unknownSoort.clear(); });
    SoortLbl = addField("SoortLbl", QStringLiteral("Soort:"), Soort);
    Beschrijving = textField("Beschrijving");
    BeschrijvingLbl = addField("BeschrijvingLbl", QStringLiteral("Beschrijving:"), Beschrijving);
    finish(QSize(240, 225), {Tijd, AlarmTijd, Soort, Beschrijving},
           [this](const QKeyEvent *key) { return TijdKeyDown(key); });
}

void THerhInvoerenForm::setFields(const QString &tijd, const QString &alarmTijd,
                                  const QString &soortCode, const QString &beschrijving)
{
    const int index = Core::soortIndex(soortCode);
    Soort->setCurrentIndex(index);
    m_unknownSoort = index < 0 ? soortCode : QString();
    Tijd->setValue(tijd);
    AlarmTijd->setValue(alarmTijd);
    Beschrijving->setText(beschrijving);
    // Typing starts at the first position, as the fields open.
    Tijd->setCursorPosition(0);
    AlarmTijd->setCursorPosition(0);
    Tijd->setFocus();
}

void THerhInvoerenForm::setRecord(const QStringList &record)
{
    namespace H = Core::HerhRecord;
    setFields(record.value(H::Tijd), record.value(H::AlarmTijd),
              record.isEmpty() ? QStringLiteral("0") : record.value(H::Soort),
              record.value(H::Beschrijving));
}

QStringList THerhInvoerenForm::record() const
{
    const QString code =
        Soort->currentIndex() >= 0 ? QString::number(Soort->currentIndex()) : m_unknownSoort;
    return {Tijd->value(), AlarmTijd->value(), code, Beschrijving->text()};
}

// No test for blank positions here: a time whose first hour digit alone is blank passes, and a
// part that is no number raises the conversion error from the check.
void THerhInvoerenForm::Ok_BtnClick()
{
    if (!Ui::Messages::passes(this, Core::ControleerTijd(Tijd->value(), QStringLiteral("tijd"))) ||
        !Ui::Messages::passes(this, Core::ControleerTijd(AlarmTijd->value(),
                                                         QStringLiteral("alarmtijd"))))
        return;
    accept();
}

bool THerhInvoerenForm::TijdKeyDown(const QKeyEvent *key)
{
    return Ui::okCancelKey(key, this);
}
