// Turns the fuzzer's bytes into the programs' inputs: files as line lists, and fields.
#pragma once

#include "linefile.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// Splits the bytes into up to `count` parts at the byte 0x1F, so one input can hold several
// files at once.
inline QList<QByteArray> splitParts(const uint8_t *data, size_t size, int count)
{
    QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))
                                  .split('\x1f');
    while (parts.size() < count)
        parts.append(QByteArray());
    return parts.mid(0, count);
}

inline QStringList asFile(const QByteArray &bytes)
{
    return Core::LineFile::decode(bytes);
}

// Aborts the run with the fuzzer's report when a property does not hold.
#define FUZZ_ASSERT(condition)                                                                     \
    do {                                                                                           \
        if (!(condition))                                                                          \
            __builtin_trap();                                                                      \
    } while (0)
