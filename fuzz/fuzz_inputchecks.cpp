// The entry checks and the number conversion on any text: a verdict with a message, or the
// conversion error, never anything else.
#include "conversion.h"
#include "errors.h"
#include "fuzzinput.h"
#include "inputchecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = alsBestand(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &text : lines) {
        try {
            const Core::Controle tijd = Core::ControleerTijd(text, QStringLiteral("tijd"));
            FUZZ_ASSERT(tijd.ok == tijd.melding.isEmpty());
        } catch (const Core::PlatformError &error) {
            FUZZ_ASSERT(error.text().endsWith(QStringLiteral("is not a valid integer value")));
        }
        try {
            const Core::Controle datum = Core::ControleerDatum(text);
            FUZZ_ASSERT(datum.ok == datum.melding.isEmpty());
        } catch (const Core::PlatformError &error) {
            FUZZ_ASSERT(error.text().endsWith(QStringLiteral("is not a valid integer value")));
        }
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
