// Any bytes load as lines without crashing, and saving and loading those lines changes nothing.
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = Core::LineFile::decode(bytes);
    for (const QString &line : lines) {
        FUZZ_ASSERT(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(0)));
        FUZZ_ASSERT(Core::LineFile::isEncodable(line));
    }
    const QByteArray saved = Core::LineFile::encode(lines);
    FUZZ_ASSERT(Core::LineFile::decode(saved) == lines);
    FUZZ_ASSERT(Core::LineFile::encode(Core::LineFile::decode(saved)) == saved);
    return 0;
}
