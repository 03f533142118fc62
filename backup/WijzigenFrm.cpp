// The backup tool's edit dialog "Afspraak wijzigen": one appointment, field by field.
#include "WijzigenFrm.h"

#include "backupfile.h"
#include "codepagevalidator.h"
#include "dialogparts.h"
#include "inputchecks.h"
#include "maskedfield.h"
#include "messages.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using Ui::MaskedField;

TWijzigenForm::TWijzigenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WijzigenForm"));
    setWindowTitle(QStringLiteral("Afspraak wijzigen"));

    // The designed sizes were drawn for a smaller font; they grow with this desktop's font.
    const double scale = std::max(1.0, fontMetrics().height() / 13.0);
    auto sc = [scale](int pixels) {
        return int(pixels * scale + 0.5);
    };

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Bevel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);

    Datum = new MaskedField(MaskedField::DatumMask, frame);
    Tijd = new MaskedField(MaskedField::TijdMask, frame);
    AlarmTijd = new MaskedField(MaskedField::TijdMask, frame);
    Beschrijving = new QLineEdit(frame);
    Geweest = new QComboBox(frame);
    Datum->setObjectName(QStringLiteral("Datum"));
    Tijd->setObjectName(QStringLiteral("Tijd"));
    AlarmTijd->setObjectName(QStringLiteral("AlarmTijd"));
    Beschrijving->setObjectName(QStringLiteral("Beschrijving"));
    Geweest->setObjectName(QStringLiteral("Geweest"));
    Geweest->addItems({QStringLiteral("Nee"), QStringLiteral("Ja")});
    Beschrijving->setValidator(new Ui::CodePageValidator(Beschrijving));
    // A description may be of any length; the field must never cut one it was given.
    Beschrijving->setMaxLength(std::numeric_limits<int>::max());
    for (QWidget *field : {static_cast<QWidget *>(Datum), static_cast<QWidget *>(Tijd),
                           static_cast<QWidget *>(AlarmTijd)})
        field->setFixedWidth(sc(121));
    Beschrijving->setFixedWidth(sc(225));
    Geweest->setFixedWidth(sc(145));

    auto *fields = new QVBoxLayout(frame);
    fields->setContentsMargins(sc(8), sc(8), sc(7), sc(8));
    fields->setSpacing(sc(3));
    // Each caption over its field, naming it for screen readers.
    auto row = [&](const char *name, const char *caption, QWidget *field) {
        if (fields->count() > 0)
            fields->addSpacing(sc(11));
        fields->addWidget(
            Ui::namedLabel(frame, QString::fromLatin1(name), QString::fromLatin1(caption), field));
        fields->addWidget(field, 0, Qt::AlignLeft);
    };
    row("DatumLbl", "Datum:", Datum);
    row("TijdLbl", "Tijd:", Tijd);
    row("AlarmLbl", "Alarm om:", AlarmTijd);
    row("BeschrijvingLbl", "Beschrijving:", Beschrijving);
    row("GeweestLbl", "Geweest:", Geweest);
    Ui::filterKeyPresses(this, {Datum, Tijd, AlarmTijd, Beschrijving, Geweest},
                         [this](const QKeyEvent *key) { return DatumKeyDown(key); });

    // A button that took the focus would make a half-filled masked field refuse it.
    const Ui::OkCancelRow buttons = Ui::okCancelRow(
        this, {QStringLiteral("OK"), QStringLiteral("Sluit venster en sla wijzigingen op"),
               QStringLiteral("Annuleren"), QStringLiteral("Sluit venster zonder wijzigingen op te slaan"),
               QStringLiteral(":/backup/ok.svg"), QStringLiteral(":/backup/annuleren.svg")});
    Ok_Btn = buttons.ok;
    Annuleren_Btn = buttons.cancel;
    buttons.row->setSpacing(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(frame);
    layout->addLayout(buttons.row);

    setTabOrder(Datum, Tijd);
    setTabOrder(Tijd, AlarmTijd);
    setTabOrder(AlarmTijd, Beschrijving);
    setTabOrder(Beschrijving, Geweest);
    Ui::makeDialogWindow(this);
}

void TWijzigenForm::fill(const QStringList &record)
{
    namespace R = Core::AfspraakRecord;
    Datum->setValue(record.value(R::Datum));
    AlarmTijd->setValue(record.value(R::AlarmTijd));
    Tijd->setValue(record.value(R::Tijd));
    Beschrijving->setText(record.value(R::Beschrijving));
    m_shownGeweest = record.value(R::Vlag) == Core::NotYetGemeld ? 0 : 1;
    Geweest->setCurrentIndex(m_shownGeweest);
    Datum->setFocus();
}

QStringList TWijzigenForm::record() const
{
    return {Datum->value(), AlarmTijd->value(), Tijd->value(), Beschrijving->text(),
            Core::Backup::flag(Geweest->currentIndex() == 1)};
}

bool TWijzigenForm::geweestChanged() const
{
    return Geweest->currentIndex() != m_shownGeweest;
}

// The checks of Planwacht's appointment editor, with its messages: a value Planwacht would
// refuse never reaches a file from here either. A part that is no number (an empty field)
// raises the conversion error, which the central error box shows; the dialog stays open.
void TWijzigenForm::Ok_BtnClick()
{
    if (Ui::Messages::passes(
            this, Core::ControleerAfspraak(Datum->value(), Tijd->value(), AlarmTijd->value())))
        accept();
}

void TWijzigenForm::Annuleren_BtnClick()
{
    reject();
}

void TWijzigenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Datum->setFocus();
}

// Enter and Esc in any of the five fields.
bool TWijzigenForm::DatumKeyDown(const QKeyEvent *key)
{
    return Ui::okCancelKey(key, this);
}
