// The entry dialog of one birthday: day and month, and name.
#include "VerjaardagInvoerenFrm.h"

#include "Dialoogdelen.h"
#include "PlanwachtFrm.h"
#include "codepagevalidator.h"
#include "maskedfield.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Dialoogdelen;

TVerjaardagInvoerenForm::TVerjaardagInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("VerjaardagInvoerenForm"));
    setWindowTitle(QStringLiteral("Verjaardag invoeren"));

    DatumLbl = new QLabel(QStringLiteral("Datum:"), this);
    DatumLbl->setObjectName(QStringLiteral("DatumLbl"));
    Datum = new Ui::MaskedField(Ui::MaskedField::DagMaandMasker, this);
    Datum->setObjectName(QStringLiteral("Datum"));
    Datum->setFixedWidth(breedte(Datum, QStringLiteral("00-00")) + 14);
    Datum->installEventFilter(this);
    BvLbl = new QLabel(QStringLiteral("Bijv.: 31-01"), this);
    BvLbl->setObjectName(QStringLiteral("BvLbl"));
    NaamLbl = new QLabel(QStringLiteral("Naam:"), this);
    NaamLbl->setObjectName(QStringLiteral("NaamLbl"));
    Naam = new QLineEdit(this);
    Naam->setObjectName(QStringLiteral("Naam"));
    Naam->setValidator(new Ui::CodePageValidator(Naam));
    Naam->setMinimumWidth(225);
    Naam->installEventFilter(this);
    Ok_Btn = flatKnop(this, "Ok_Btn", QStringLiteral("&OK"),
                      QStringLiteral("Sluit venster en sla de wijzigingen op"),
                      QStringLiteral(":/icons/ok.svg"));
    Annuleren_Btn = flatKnop(this, "Annuleren_Btn", QStringLiteral("&Annuleren"),
                             QStringLiteral("Sluit venster zonder wijzigingen op te slaan"),
                             QStringLiteral(":/icons/annuleren.svg"));
    connect(Ok_Btn, &QToolButton::clicked, this, &TVerjaardagInvoerenForm::Ok_BtnClick);
    connect(Annuleren_Btn, &QToolButton::clicked, this,
            &TVerjaardagInvoerenForm::Annuleren_BtnClick);

    auto *datumRij = new QHBoxLayout;
    datumRij->addWidget(Datum);
    datumRij->addSpacing(8);
    datumRij->addWidget(BvLbl);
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
    kolom->addWidget(NaamLbl);
    kolom->addWidget(Naam);
    kolom->addStretch(1);
    kolom->addSpacing(6);
    kolom->addLayout(knoppen);
    maakVast(this, QSize(241, 129));
}

void TVerjaardagInvoerenForm::zetVelden(const QString &datum, const QString &naam)
{
    Datum->setValue(datum);
    Naam->setText(naam);
    // Typing starts at the first position, as the fields open.
    Datum->setCursorPosition(0);
    Datum->setFocus();
}

bool TVerjaardagInvoerenForm::toon()
{
    return exec() == QDialog::Accepted;
}

QStringList TVerjaardagInvoerenForm::record() const
{
    return {Datum->value(), Naam->text()};
}

// Only the date is checked; an empty name is stored as an empty line. A part that is no number
// raises the conversion error from the check.
void TVerjaardagInvoerenForm::Ok_BtnClick()
{
    if (PlanwachtForm.ControleerDatum(Datum->value()))
        accept();
}

void TVerjaardagInvoerenForm::Annuleren_BtnClick()
{
    reject();
}

bool TVerjaardagInvoerenForm::DatumKeyDown(const QKeyEvent *key)
{
    if (isEnter(key))
        Ok_BtnClick();
    else if (isEscape(key))
        Annuleren_BtnClick();
    else
        return false;
    return true;
}

bool TVerjaardagInvoerenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Datum || watched == Naam))
        return DatumKeyDown(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TVerjaardagInvoerenForm::showEvent(QShowEvent *event)
{
    centreer(this);
    QDialog::showEvent(event);
}
