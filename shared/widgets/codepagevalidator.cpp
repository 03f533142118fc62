// Keeps characters out of text fields that the data files cannot store, and says which.
#include "codepagevalidator.h"

#include "linefile.h"
#include "messages.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace Ui {

namespace {

CodePageValidator::Beeper g_beeper;

// A line break or a NUL byte has a code page byte, but stored inside a line it would split the
// record or end the file early when it is read back. They come with pasted lines and go without
// a word, as a one-line field drops them.
bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar(0);
}

bool isStorable(QChar c)
{
    return !isLineBreak(c) && Core::LineFile::isEncodable(c);
}

// A character as the message shows it: itself, or its number when it has no shape of its own
// (a joiner, a variation selector, a combining mark).
QString shown(const QString &character)
{
    const char32_t code = character.toUcs4().value(0);
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return character;
    }
}

} // namespace

CodePageValidator::CodePageValidator(QObject *parent)
    : QValidator(parent)
{}

QString CodePageValidator::refusedMessage(const QString &characters)
{
    return u"Deze tekens kunnen niet in de bestanden worden bewaard en zijn weggelaten: " +
           characters;
}

void CodePageValidator::setBeeper(Beeper beeper)
{
    g_beeper = std::move(beeper);
}

QValidator::State CodePageValidator::validate(QString &input, int &pos) const
{
    if (std::all_of(input.cbegin(), input.cend(), isStorable))
        return Acceptable;
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    const bool firstSinceMessage = m_refused.isEmpty();
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (isStorable(c)) {
            kept += c;
            if (i < pos)
                ++keptBeforeCursor;
            continue;
        }
        if (isLineBreak(c))
            continue;
        // A character outside the basic plane comes as two halves, neither of which encodes;
        // it is named as one.
        const qsizetype length =
            c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString character = input.mid(i, length);
        if (!m_refused.contains(character))
            m_refused.append(character);
        i += length - 1;
    }
    input = kept;
    pos = keptBeforeCursor;
    // Said once the edit is done: the field may ask again about the same text meanwhile, and a
    // box must not open in the middle of its typing.
    if (firstSinceMessage && !m_refused.isEmpty()) {
        auto *self = const_cast<CodePageValidator *>(this);
        QTimer::singleShot(0, self, &CodePageValidator::announce);
    }
    return Acceptable;
}

void CodePageValidator::announce()
{
    QStringList names;
    for (const QString &character : std::as_const(m_refused))
        names.append(shown(character));
    m_refused.clear();
    if (g_beeper)
        g_beeper();
    else
        QApplication::beep();
    Messages::information(qobject_cast<QWidget *>(parent()), refusedMessage(names.join(u' ')));
}

} // namespace Ui
