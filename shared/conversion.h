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
// blanks, then decimal digits only. Nothing for a line that has no digits there.
std::optional<int> digitsAt(const QString &line, int position, int length);

} // namespace Core
