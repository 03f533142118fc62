// Entry field with a fixed edit mask for dates, times and days of the month.
#include "maskedfield.h"

#include "application.h"

#include "errors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace Ui {

const QString MaskedField::TijdMask = QStringLiteral("!90:00;1;_");
const QString MaskedField::DatumMask = QStringLiteral("!00/00/0000;1;_");
const QString MaskedField::DagMaandMask = QStringLiteral("!00/00;1;");

namespace {

// Posted to the field itself, so that the focus is taken back and the error raised once the
// focus change that caused it has finished.
const QEvent::Type RefuseFocusChange = QEvent::Type(QEvent::registerEventType());

constexpr QChar DateSeparator = u'-';
constexpr QChar TimeSeparator = u':';
constexpr QChar DefaultBlank = u'_';

// Characters that mean something in Qt's own mask notation and so need a backslash to stand
// for themselves.
bool isQtMaskCharacter(QChar c)
{
    return c.isLetterOrNumber() || QStringLiteral("#><!{}[]\\").contains(c);
}

} // namespace

MaskedField::MaskedField(const QString &editMask, QWidget *parent)
    : QLineEdit(parent)
    , m_editMask(editMask)
{
    // "mask;keep separators;blank": the middle part only matters for how the text is stored,
    // and here the separators are always part of it.
    const QStringList parts = editMask.split(u';');
    const QString mask = parts.value(0);
    const QString blank = parts.size() >= 3 ? parts.last() : QString();
    m_blank = blank.isEmpty() ? DefaultBlank : blank.at(0);

    // Every digit position is optional for Qt, which keeps the blanks in the displayed text;
    // which positions are required is checked here, on leaving the field.
    QString qtMask;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'!' || c == u'<' || c == u'>')
            continue;
        if (c == u'0' || c == u'9') {
            qtMask += u'0';
            m_required.append(c == u'0');
            continue;
        }
        QChar literal = c;
        if (c == u'\\' && i + 1 < mask.size())
            literal = mask.at(++i);
        else if (c == u'/')
            literal = DateSeparator;
        else if (c == u':')
            literal = TimeSeparator;
        if (isQtMaskCharacter(literal))
            qtMask += u'\\';
        qtMask += literal;
        m_required.append(false);
    }
    setInputMask(qtMask + u';' + m_blank);
}

QString MaskedField::value() const
{
    QString text = displayText();
    text.replace(m_blank, u' ');
    return text;
}

void MaskedField::setValue(const QString &value)
{
    QString text = value;
    text.replace(u' ', m_blank);
    setText(text);
}

bool MaskedField::isComplete() const
{
    const QString text = value();
    for (qsizetype i = 0; i < m_required.size(); ++i) {
        if (m_required.at(i) && (i >= text.size() || !text.at(i).isDigit()))
            return false;
    }
    return true;
}

void MaskedField::keyPressEvent(QKeyEvent *event)
{
    // Qt takes the blank character, not a space, as "leave this position unfilled".
    if (event->text() == QStringLiteral(" ") &&
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        QKeyEvent blank(event->type(), 0, event->modifiers(), QString(m_blank),
                        event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&blank);
        event->setAccepted(blank.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const bool userMovedFocus = event->reason() == Qt::TabFocusReason ||
                                event->reason() == Qt::BacktabFocusReason ||
                                event->reason() == Qt::MouseFocusReason;
    if (!userMovedFocus || !isModified() || isComplete())
        return;
    QApplication::beep();
    QCoreApplication::postEvent(this, new QEvent(RefuseFocusChange));
}

bool MaskedField::event(QEvent *event)
{
    if (event->type() != RefuseFocusChange)
        return QLineEdit::event(event);
    // The dialog may have been closed in the meantime; then there is nothing to keep.
    if (!isVisible())
        return true;
    setFocus(Qt::OtherFocusReason);
    Application::reportError(Core::PlatformError::invalidMaskedInput().text());
    return true;
}

} // namespace Ui
