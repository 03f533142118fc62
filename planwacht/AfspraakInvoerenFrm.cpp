// The entry dialog of one appointment: date, time, alarm time and description.
#include "AfspraakInvoerenFrm.h"

#include "Dialoogdelen.h"
#include "KalenderFrm.h"
#include "PlanwachtFrm.h"
#include "clock.h"
#include "codepagevalidator.h"
#include "editing.h"
#include "linefile.h"
#include "maskedfield.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Dialoogdelen;

TAfspraakInvoerenForm::TAfspraakInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("AfspraakInvoerenForm"));
    setWindowTitle(QStringLiteral("Afspraak invoeren"));

    auto label = [this](const char *name, const QString &caption) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto masker = [this](const char *name, const QString &mask, const QString &breedste) {
        auto *veld = new Ui::MaskedField(mask, this);
        veld->setObjectName(QString::fromLatin1(name));
        veld->setFixedWidth(breedte(veld, breedste) + 14);
        veld->installEventFilter(this);
        return veld;
    };
    DatumLbl = label("DatumLbl", QStringLiteral("Datum:"));
    Datum = masker("Datum", Ui::MaskedField::DatumMasker, QStringLiteral("00-00-0000"));
    Kalender_Btn = flatKnop(this, "Kalender_Btn", QStringLiteral("&Kalender"),
                            QStringLiteral("Open venster met kalender... (Ctrl+K)"),
                            QStringLiteral(":/icons/kalender.svg"));
    TijdLbl = label("TijdLbl", QStringLiteral("Tijd:"));
    Tijd = masker("Tijd", Ui::MaskedField::TijdMasker, QStringLiteral("00:00"));
    AlarmLbl = label("AlarmLbl", QStringLiteral("Alarm om:"));
    AlarmTijd = masker("AlarmTijd", Ui::MaskedField::TijdMasker, QStringLiteral("00:00"));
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
    connect(Kalender_Btn, &QToolButton::clicked, this, &TAfspraakInvoerenForm::Kalender_BtnClick);
    connect(Ok_Btn, &QToolButton::clicked, this, &TAfspraakInvoerenForm::Ok_BtnClick);
    connect(Annuleren_Btn, &QToolButton::clicked, this, &TAfspraakInvoerenForm::Annuleren_BtnClick);

    auto *datumRij = new QHBoxLayout;
    datumRij->addWidget(Datum);
    datumRij->addWidget(Kalender_Btn);
    datumRij->addStretch(1);
    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(Ok_Btn);
    knoppen->addWidget(Annuleren_Btn);
    knoppen->addStretch(1);

    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(8, 6, 8, 6);
    kolom->setSpacing(2);
    kolom->addWidget(DatumLbl);
    kolom->addLayout(datumRij);
    kolom->addSpacing(4);
    kolom->addWidget(TijdLbl);
    kolom->addWidget(Tijd);
    kolom->addSpacing(4);
    kolom->addWidget(AlarmLbl);
    kolom->addWidget(AlarmTijd);
    kolom->addSpacing(4);
    kolom->addWidget(BeschrijvingLbl);
    kolom->addWidget(Beschrijving);
    kolom->addStretch(1);
    kolom->addSpacing(6);
    kolom->addLayout(knoppen);
    maakVast(this, QSize(240, 225));
}

void TAfspraakInvoerenForm::NieuweAfspraak()
{
    zetVelden({}, {}, {}, {});
    if (!toon())
        return;
    PlanwachtForm.BewaarAfspraken(Core::RecordChange::add(record()));
}

void TAfspraakInvoerenForm::zetVelden(const QString &datum, const QString &alarmTijd,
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

bool TAfspraakInvoerenForm::toon()
{
    return exec() == QDialog::Accepted;
}

QStringList TAfspraakInvoerenForm::record() const
{
    return Core::afspraakRegels(Datum->value(), AlarmTijd->value(), Tijd->value(),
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

void TAfspraakInvoerenForm::Annuleren_BtnClick()
{
    reject();
}

// The picker opens on the date typed so far, today's value standing in for each part not typed.
void TAfspraakInvoerenForm::Kalender_BtnClick()
{
    TKalenderForm &kalender = *PlanwachtForm.vensters().KalenderForm;
    const QDate vandaag = PlanwachtForm.omgeving().clock->now().date();
    kalender.zetDatum(Core::Kalender::laad(kalender.datum(), Datum->value(), vandaag));
    if (kalender.exec() == QDialog::Accepted)
        Datum->setValue(Core::Kalender::tekst(kalender.datum()));
}

bool TAfspraakInvoerenForm::DatumKeyDown(const QKeyEvent *key)
{
    if (isEnter(key))
        Ok_BtnClick();
    else if (isEscape(key))
        Annuleren_BtnClick();
    // Exactly Ctrl: Ctrl+Shift+K and the like mean nothing; Caps Lock never shows as a modifier.
    else if (key->key() == Qt::Key_K && key->modifiers() == Qt::ControlModifier)
        Kalender_BtnClick();
    else
        return false;
    return true;
}

bool TAfspraakInvoerenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == Datum || watched == Tijd || watched == AlarmTijd || watched == Beschrijving))
        return DatumKeyDown(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TAfspraakInvoerenForm::showEvent(QShowEvent *event)
{
    centreer(this);
    QDialog::showEvent(event);
}
