// Number conversions with the rules the data files and the entry checks were written for.
#pragma once

#include <QString>
#include <optional>

namespace Core {

// Whole-number conversion: leading blanks are skipped, then an optional sign and at least one
// decimal digit, and nothing after them (so "  " and "3 " fail). Throws PlatformError
// "'<text>' is not a valid integer value" on anything else or on overflow.
int StrToInt(const QString &text);

// The same rules without the error: nothing when the text is no whole number.
std::optional<int> toInteger(const QString &text);

// The number written at fixed places in a date or time line, for comparing by value: leading
// blanks, then decimal digits only. Nothing for a line that has no digits there. Inline: the
// alarm check reads four of these for every appointment.
inline std::optional<int> digitsAt(const QString &line, int position, int length)
{
    if (position < 0 || position + length > line.size())
        return std::nullopt;
    const QChar *c = line.constData() + position;
    const QChar *const end = c + length;
    while (c != end && *c == u' ')
        ++c;
    if (c == end)
        return std::nullopt;
    int value = 0;
    for (; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
    }
    return value;
}

} // namespace Core
