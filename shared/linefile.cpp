// Whole-file reading and writing of line lists in the Windows-1252 code page.
#include "linefile.h"

#include "errors.h"
#include "filestamp.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <vector>

namespace Core::LineFile {

namespace {

// Bytes 0x80-0x9F of Windows-1252. The five bytes the code page leaves undefined map to the C1
// control character of the same number, as the desktop's own conversion does, so they survive
// a load and a save unchanged.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline char16_t toUnicode(uchar b)
{
    return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
}

// The code page byte of a character, or -1 when it has none.
inline int toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QString decodeLine(const uchar *data, qsizetype size)
{
    QString line(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    for (qsizetype i = 0; i < size; ++i)
        *out++ = toUnicode(data[i]);
    return line;
}

// The short lines of the data files (dates, times, flags, kind codes) come back again and again;
// they share one string each instead of each taking memory of its own. For a large file that
// is most of its lines, and most of the time spent loading it.
class ShortLines
{
public:
    static constexpr qsizetype MaxLength = 16;

    explicit ShortLines(qsizetype lineCount)
    {
        qsizetype size = 64;
        while (size < lineCount && size < 16384)
            size *= 2;
        m_slots.resize(size);
    }

    QString get(const uchar *data, qsizetype size)
    {
        quint64 a = 0, b = 0;
        std::memcpy(&a, data, std::min<qsizetype>(size, 8));
        if (size > 8)
            std::memcpy(&b, data + 8, size - 8);
        const qsizetype mask = m_slots.size() - 1;
        qsizetype at = qsizetype(((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^
                                  quint64(size)) >> 40) & mask;
        for (int probe = 0; probe < 8; ++probe, at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (slot.size < 0) {
                slot = {a, b, size, decodeLine(data, size)};
                return slot.text;
            }
            if (slot.size == size && slot.a == a && slot.b == b)
                return slot.text;
        }
        return decodeLine(data, size); // a crowded spot: this one line goes without sharing
    }

private:
    struct Slot
    {
        quint64 a = 0;
        quint64 b = 0;
        qsizetype size = -1;
        QString text;
    };
    std::vector<Slot> m_slots;
};

} // namespace

QStringList decode(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();

    // Counting the lines first lets the list be allocated once; growing it step by step costs
    // more than the count for large files. A CR LF pair ends one line, not two: reserving room
    // for twice the lines would keep megabytes of a large file's list empty. The breaks are
    // found with memchr, which takes many bytes at a time.
    qsizetype breaks = 0;
    for (const uchar *p = data; (p = static_cast<const uchar *>(std::memchr(p, '\n', data + end - p)));
         ++p)
        ++breaks;
    for (const uchar *p = data; (p = static_cast<const uchar *>(std::memchr(p, '\r', data + end - p)));
         ++p)
        breaks += p + 1 == data + end || p[1] != '\n';
    QStringList lines;
    lines.reserve(breaks + 1);
    ShortLines shortLines(breaks + 1);
    qsizetype start = 0;
    auto addLine = [&](qsizetype stop) {
        const qsizetype size = stop - start;
        lines.append(size <= ShortLines::MaxLength ? shortLines.get(data + start, size)
                                                   : decodeLine(data + start, size));
    };
    // Each line ends at the first CR before the next LF, else at that LF.
    while (start < end) {
        const auto *lf = static_cast<const uchar *>(std::memchr(data + start, '\n', end - start));
        const uchar *const searchEnd = lf ? lf : data + end;
        const auto *cr = static_cast<const uchar *>(
            std::memchr(data + start, '\r', searchEnd - (data + start)));
        if (cr) {
            addLine(cr - data);
            start = cr + 1 == lf ? lf + 1 - data : cr + 1 - data;
        } else if (lf) {
            addLine(lf - data);
            start = lf + 1 - data;
        } else {
            addLine(end);
            start = end;
        }
    }
    return lines;
}

QByteArray encode(const QStringList &lines)
{
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    QByteArray bytes(total, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QString &line : lines) {
        for (QChar c : line) {
            const int b = toByte(c.unicode());
            *out++ = char(b < 0 ? '?' : b);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

bool isEncodable(QChar c)
{
    return toByte(c.unicode()) >= 0;
}

bool isEncodable(const QString &text)
{
    for (QChar c : text) {
        if (!isEncodable(c))
            return false;
    }
    return true;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError::cannotOpenFile(path);
    // Read in one piece of the file's own size: readAll() grows its buffer in steps and keeps
    // the slack, which a program that keeps the bytes would carry for its whole run.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0 || file.error() != QFileDevice::NoError)
        throw PlatformError::cannotOpenFile(path);
    bytes.truncate(read);
    // A file that grew while it was read (or a special file without a size) is read to its end.
    if (!file.atEnd() || bytes.isEmpty()) {
        const QByteArray rest = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw PlatformError::cannotOpenFile(path);
        bytes += rest;
    }
    return bytes;
}

QStringList load(const QString &path)
{
    return decode(readBytes(path));
}

void save(const QString &path, const QStringList &lines)
{
    saveBytes(path, encode(lines));
}

void saveBytes(const QString &path, const QByteArray &bytes)
{
    // A file the user made read-only stays as it is, as it would on the desktop the files come
    // from; renaming a new file over it would silently defeat that.
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        throw PlatformError::cannotCreateFile(path);

    // Unbuffered: a buffered write that fails for lack of space is only seen when the buffer is
    // flushed, and the save file would then put an empty file in place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw PlatformError::cannotCreateFile(path);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw PlatformError::cannotCreateFile(path);
    }
    FileStamp::markModifiedNow(file.handle());
    if (!file.commit())
        throw PlatformError::cannotCreateFile(path);
}

} // namespace Core::LineFile
