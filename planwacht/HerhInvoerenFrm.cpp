// The entry dialog of one recurring appointment: time, alarm time, kind and description.
#include "HerhInvoerenFrm.h"

#include "Dialoogdelen.h"
#include "PlanwachtFrm.h"
#include "codepagevalidator.h"
#include "editing.h"
#include "maskedfield.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Dialoogdelen;

THerhInvoerenForm::THerhInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("HerhInvoerenForm"));
    setWindowTitle(QStringLiteral("Herhaalde afspraak invoeren"));

    auto label = [this](const char *name, const QString &caption) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto tijdVeld = [this](const char *name) {
        auto *veld = new Ui::MaskedField(Ui::MaskedField::TijdMasker, this);
        veld->setObjectName(QString::fromLatin1(name));
        veld->setFixedWidth(breedte(veld, QStringLiteral("00:00")) + 14);
        veld->installEventFilter(this);
        return veld;
    };
    TijdLbl = label("TijdLbl", QStringLiteral("Tijd:"));
    Tijd = tijdVeld("Tijd");
    AlarmLbl = label("AlarmLbl", QStringLiteral("Alarm om:"));
    AlarmTijd = tijdVeld("AlarmTijd");
    SoortLbl = label("SoortLbl", QStringLiteral("Soort:"));
    Soort = new QComboBox(this);
    Soort->setObjectName(QStringLiteral("Soort"));
    Soort->addItems(Core::soortTeksten());
    Soort->setMinimumWidth(225);
    Soort->installEventFilter(this);
    BeschrijvingLbl = label("BeschrijvingLbl", QStringLiteral("Beschrijving:"));
    Beschrijving = new QLineEdit(this);
    Beschrijving->setObjectName(QStringLiteral("Beschrijving"));
    Beschrijving->setValidator(new Ui::CodePageValidator(Beschrijving));
    Beschrijving->setMinimumWidth(225);
    Beschrijving->installEventFilter(this);
    Ok_Btn = flatKnop(this, "Ok_Btn", QStringLiteral("&OK"),
                      QStringLiteral("Sluit venster en sla de wijzigingen op"),
                      QStringLiteral(":/icons/ok.svg"));
    Annuleren_Btn = flatKnop(this, "Annuleren_Btn", QStringLiteral("&Annuleren"),
                             QStringLiteral("Sluit venster zonder wijzigingen op te slaan"),
                             QStringLiteral(":/icons/annuleren.svg"));
    connect(Ok_Btn, &QToolButton::clicked, this, &THerhInvoerenForm::Ok_BtnClick);
    connect(Annuleren_Btn, &QToolButton::clicked, this, &THerhInvoerenForm::Annuleren_BtnClick);
    // Picking a kind replaces a kind the list does not know.
    connect(Soort, &QComboBox::currentIndexChanged, this, [this] { m_onbekendeSoort.clear(); });

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(Ok_Btn);
    knoppen->addWidget(Annuleren_Btn);
    knoppen->addStretch(1);
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(8, 6, 8, 6);
    kolom->setSpacing(2);
    kolom->addWidget(TijdLbl);
    kolom->addWidget(Tijd);
    kolom->addSpacing(4);
    kolom->addWidget(AlarmLbl);
    kolom->addWidget(AlarmTijd);
    kolom->addSpacing(4);
    kolom->addWidget(SoortLbl);
    kolom->addWidget(Soort);
    kolom->addSpacing(4);
    kolom->addWidget(BeschrijvingLbl);
    kolom->addWidget(Beschrijving);
    kolom->addStretch(1);
    kolom->addSpacing(6);
    kolom->addLayout(knoppen);
    maakVast(this, QSize(240, 225));
}

void THerhInvoerenForm::zetVelden(const QString &tijd, const QString &alarmTijd,
                                  const QString &soortCode, const QString &beschrijving)
{
    const int index = Core::soortIndex(soortCode);
    Soort->setCurrentIndex(index);
    m_onbekendeSoort = index < 0 ? soortCode : QString();
    Tijd->setValue(tijd);
    AlarmTijd->setValue(alarmTijd);
    Beschrijving->setText(beschrijving);
    // Typing starts at the first position, as the fields open.
    Tijd->setCursorPosition(0);
    AlarmTijd->setCursorPosition(0);
    Tijd->setFocus();
}

bool THerhInvoerenForm::toon()
{
    return exec() == QDialog::Accepted;
}

QStringList THerhInvoerenForm::record() const
{
    const QString code =
        Soort->currentIndex() >= 0 ? QString::number(Soort->currentIndex()) : m_onbekendeSoort;
    return {Tijd->value(), AlarmTijd->value(), code, Beschrijving->text()};
}

// No test for blank positions here: a time whose first hour digit alone is blank passes, and a
// part that is no number raises the conversion error from the check.
void THerhInvoerenForm::Ok_BtnClick()
{
    if (!PlanwachtForm.ControleerTijd(Tijd->value(), QStringLiteral("tijd")) ||
        !PlanwachtForm.ControleerTijd(AlarmTijd->value(), QStringLiteral("alarmtijd")))
        return;
    accept();
}

void THerhInvoerenForm::Annuleren_BtnClick()
{
    reject();
}

bool THerhInvoerenForm::TijdKeyDown(const QKeyEvent *key)
{
    if (isEnter(key))
        Ok_BtnClick();
    else if (isEscape(key))
        Annuleren_BtnClick();
    else
        return false;
    return true;
}

bool THerhInvoerenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == Tijd || watched == AlarmTijd || watched == Soort || watched == Beschrijving))
        return TijdKeyDown(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void THerhInvoerenForm::showEvent(QShowEvent *event)
{
    centreer(this);
    QDialog::showEvent(event);
}
