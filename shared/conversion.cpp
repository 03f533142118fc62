// Number conversions with the rules the data files and the entry checks were written for.
#include "conversion.h"

#include "errors.h"

#include <limits>

namespace Core {

// Works by hand through a 64-bit value and gives nothing on failure; StrToInt calls it and turns
// that nothing into a PlatformError, so both accept the same texts.
std::optional<int> toInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Checked at each digit, so a long text cannot overflow the 64-bit value. The one extra
        // lets 2147483648 through, which fits an int only after a minus sign.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

int StrToInt(QStringView text)
{
    const std::optional<int> value = toInteger(text);
    if (!value)
        throw PlatformError::notAnInteger(text.toString());
    return *value;
}

} // namespace Core
