// Whole-file reading and writing of line lists in the Windows-1252 code page.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Core::LineFile {

// Splits the bytes into lines: CR, LF or CR LF end a line, a break at the very end starts no
// further line, and a NUL byte ends the text.
QStringList decode(const QByteArray &bytes);

// Every line followed by CR LF. A character that has no byte in the code page is written as "?";
// the entry fields refuse such characters, so only text from elsewhere can meet this.
QByteArray encode(const QStringList &lines);

bool isEncodable(QChar c);
bool isEncodable(const QString &text);

// Reads the whole file. Throws PlatformError "Cannot open file <path>" when it cannot be read.
QStringList load(const QString &path);
// The same, as the bytes on disk.
QByteArray readBytes(const QString &path);

// Replaces the file as a whole, atomically: a crash or a full disk leaves the old file intact.
// Throws PlatformError "Cannot create file <path>" when it cannot be written.
void save(const QString &path, const QStringList &lines);
// The same for bytes already encoded.
void saveBytes(const QString &path, const QByteArray &bytes);

} // namespace Core::LineFile
