// Number conversions with the rules the data files and the entry checks were written for.
#pragma once

#include <QStringView>
#include <optional>

namespace Core {

// Whole-number conversion: leading blanks are skipped, then an optional sign and at least one
// decimal digit, and nothing after them (so "  " and "3 " fail). Throws PlatformError
// "'<text>' is not a valid integer value" on anything else or on overflow.
int StrToInt(QStringView text);

// The same rules without the error: nothing when the text is no whole number.
std::optional<int> toInteger(QStringView text);

} // namespace Core
