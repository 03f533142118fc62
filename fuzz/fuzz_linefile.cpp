// Any bytes load as lines without crashing, split exactly where a plain reading splits them, and
// saving and loading those lines changes nothing.
#include "fuzzinput.h"

namespace {

// The file as it is saved again: the text up to a NUL, each line (ended by CR, LF or CR LF, the
// last one perhaps by nothing) followed by CR LF. Every byte of the code page stands for one
// character and back, so this is what saving the loaded lines must give.
QByteArray resaved(const QByteArray &bytes)
{
    QByteArray out;
    qsizetype i = 0;
    bool open = false;
    for (; i < bytes.size() && bytes.at(i) != '\0'; ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
        } else {
            out += c;
            open = true;
        }
    }
    if (open)
        out += "\r\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = Core::LineFile::decode(bytes);
    FUZZ_ASSERT(Core::LineFile::encode(lines) == resaved(bytes));
    for (const QString &line : lines) {
        FUZZ_ASSERT(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(0)));
        FUZZ_ASSERT(Core::LineFile::isEncodable(line));
    }
    const QByteArray saved = Core::LineFile::encode(lines);
    FUZZ_ASSERT(Core::LineFile::decode(saved) == lines);
    FUZZ_ASSERT(Core::LineFile::encode(Core::LineFile::decode(saved)) == saved);
    return 0;
}
