// The entry dialog of one birthday: day and month, and name.
#include "VerjaardagInvoerenFrm.h"

#include "maskedfield.h"
#include "messages.h"
#include "records.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TVerjaardagInvoerenForm::TVerjaardagInvoerenForm(QWidget *parent)
    : EntryDialog("VerjaardagInvoerenForm", QStringLiteral("Verjaardag invoeren"), parent)
{
    Datum = maskedField("Datum", Ui::MaskedField::DagMaandMask, QStringLiteral("00-00"));
    BvLbl = Ui::namedLabel(this, QStringLiteral("BvLbl"), QStringLiteral("Bijv.: 31-01"));
    // The example beside the field tells a screen reader's user, too, how a date is typed.
    Datum->setAccessibleDescription(BvLbl->text());
    auto *datumRow = new QHBoxLayout;
    datumRow->addWidget(Datum);
    datumRow->addSpacing(8);
    datumRow->addWidget(BvLbl);
    datumRow->addStretch(1);
    DatumLbl = addField("DatumLbl", QStringLiteral("Datum:"), datumRow, Datum);
    Naam = textField("Naam");
    NaamLbl = addField("NaamLbl", QStringLiteral("Naam:"), Naam);
    finish(QSize(241, 129), {Datum, Naam},
           [this](const QKeyEvent *key) { return DatumKeyDown(key); });
}

void TVerjaardagInvoerenForm::setFields(const QString &datum, const QString &name)
{
    Datum->setValue(datum);
    Naam->setText(name);
    // Typing starts at the first position, as the fields open.
    Datum->setCursorPosition(0);
    Datum->setFocus();
}

void TVerjaardagInvoerenForm::setRecord(const QStringList &record)
{
    setFields(record.value(Core::VerjaardagRecord::DagMaand),
              record.value(Core::VerjaardagRecord::Naam));
}

QStringList TVerjaardagInvoerenForm::record() const
{
    return {Datum->value(), Naam->text()};
}

// Only the date is checked; an empty name is stored as an empty line. A part that is no number
// raises the conversion error from the check.
void TVerjaardagInvoerenForm::Ok_BtnClick()
{
    if (Ui::Messages::passes(this, Core::ControleerDatum(Datum->value())))
        accept();
}

bool TVerjaardagInvoerenForm::DatumKeyDown(const QKeyEvent *key)
{
    return Ui::okCancelKey(key, this);
}
