// The entry checks and the number conversion on any text: a verdict with a message, or the
// conversion error, never anything else. The date and time line reader agrees with the conversion.
#include "conversion.h"
#include "datetimeline.h"
#include "errors.h"
#include "fuzzinput.h"
#include "inputchecks.h"

namespace {

// A field read by value holds what the conversion reads from its places, wherever those are
// whole and carry no sign; one that holds digits only has a value.
void checkField(const Core::LineField &field, qsizetype length)
{
    const QStringView text = field.text();
    if (text.size() == length && !text.contains(u'+') && !text.contains(u'-'))
        FUZZ_ASSERT(Core::toInteger(text) == field.value());
    else
        FUZZ_ASSERT(!field.value());
    if (field.isDigits())
        FUZZ_ASSERT(field.value() && field.isTyped());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        asFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &text : lines) {
        try {
            const Core::Check tijd = Core::ControleerTijd(text, QStringLiteral("tijd"));
            FUZZ_ASSERT(tijd.ok == tijd.message.isEmpty());
        } catch (const Core::PlatformError &error) {
            FUZZ_ASSERT(error.text().endsWith(QStringLiteral("is not a valid integer value")));
        }
        try {
            const Core::Check datum = Core::ControleerDatum(text);
            FUZZ_ASSERT(datum.ok == datum.message.isEmpty());
        } catch (const Core::PlatformError &error) {
            FUZZ_ASSERT(error.text().endsWith(QStringLiteral("is not a valid integer value")));
        }
        const Core::DateLine date(text);
        checkField(date.day(), 2);
        checkField(date.month(), 2);
        checkField(date.year(), 4);
        const Core::TimeLine time(text);
        checkField(time.hour(), 2);
        checkField(time.minute(), 2);
        if (time.isPlain())
            FUZZ_ASSERT(time.minuteOfDay());

        const std::optional<int> a = Core::toInteger(text);
        try {
            const int b = Core::StrToInt(text);
            FUZZ_ASSERT(a && b == *a);
        } catch (const Core::PlatformError &) {
            FUZZ_ASSERT(!a);
        }
    }
    return 0;
}
