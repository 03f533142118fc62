// What Planwacht's three entry dialogs have in common: captioned fields in one column, OK and
// Annuleren under them, their Enter and Escape keys, and the fixed window.
#include "EntryDialog.h"

#include "codepagevalidator.h"
#include "maskedfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Builds an entry dialog from the top down in one column that the constructor ties to the window.
// A derived constructor makes its fields with maskedField() or textField(), places them with
// addField() in the order they should appear, and calls finish() last, since that puts the buttons
// below whatever the column holds by then. After that toon() runs the dialog until accept() or
// reject() closes it, and its result tells the caller whether to use the fields.
EntryDialog::EntryDialog(const char *name, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    m_column->setContentsMargins(8, 6, 8, 6);
    m_column->setSpacing(2);
}

bool EntryDialog::toon()
{
    return exec() == QDialog::Accepted;
}

void EntryDialog::Annuleren_BtnClick()
{
    reject();
}

Ui::MaskedField *EntryDialog::maskedField(const char *name, const QString &mask,
                                          const QString &widest)
{
    auto *field = new Ui::MaskedField(mask, this);
    field->setObjectName(QString::fromLatin1(name));
    // Room for the widest value, the field's frame and the caret.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(widest) + 18);
    return field;
}

QLineEdit *EntryDialog::textField(const char *name)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setValidator(new Ui::CodePageValidator(field));
    field->setMinimumWidth(225);
    return field;
}

QLabel *EntryDialog::addCaption(const char *labelName, const QString &caption, QWidget *field)
{
    // The gap separates a caption from the field above it, so the first caption, in a still empty
    // column, gets none.
    if (m_column->count() > 0)
        m_column->addSpacing(4);
    QLabel *label = Ui::namedLabel(this, QString::fromLatin1(labelName), caption, field);
    m_column->addWidget(label);
    return label;
}

QLabel *EntryDialog::addField(const char *labelName, const QString &caption, QWidget *field)
{
    QLabel *label = addCaption(labelName, caption, field);
    m_column->addWidget(field);
    return label;
}

QLabel *EntryDialog::addField(const char *labelName, const QString &caption, QLayout *row,
                              QWidget *field)
{
    // The field serves here only as the caption's partner; the caller must have put it in the row
    // already.
    QLabel *label = addCaption(labelName, caption, field);
    m_column->addLayout(row);
    return label;
}

void EntryDialog::finish(QSize designed, std::initializer_list<QWidget *> fields,
                         std::function<bool(const QKeyEvent *)> keyHandler)
{
    const Ui::OkCancelRow buttons = Ui::okCancelRow(
        this, {QStringLiteral("&OK"), QStringLiteral("Sluit venster en sla de wijzigingen op"),
               QStringLiteral("&Annuleren"),
               QStringLiteral("Sluit venster zonder wijzigingen op te slaan"),
               QStringLiteral(":/icons/ok.svg"), QStringLiteral(":/icons/annuleren.svg")});
    Ok_Btn = buttons.ok;
    Annuleren_Btn = buttons.cancel;
    // The stretch takes up spare height, so the fields stay at the top and the buttons at the
    // bottom when the window is taller than its content.
    m_column->addStretch(1);
    m_column->addSpacing(6);
    m_column->addLayout(buttons.row);

    Ui::filterKeyPresses(this, fields, std::move(keyHandler));
    Ui::makeDialogWindow(this, designed);
}
