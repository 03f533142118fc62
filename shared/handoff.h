// The hand-off file "~Afspraken.tmp" between the alarm check and the alarm window, written and
// taken whole under its lock.
#pragma once

#include <QStringList>
#include <optional>

namespace Core::HandOff {

// Adds the entries of one alarm check (whole AlarmRecords) to the hand-off file. Entries of an
// earlier check that no alarm window has taken yet stay, before the new ones, so two checks in
// quick succession lose nothing; lines a damaged file holds after its last whole record are
// dropped. Throws PlatformError when the file cannot be written (or read, while it waits).
void add(const QString &path, const QStringList &entries);

// Reads the hand-off file and removes it in one step, so that every entry is shown by exactly one
// alarm window. Nothing when there is no file. Throws PlatformError "Cannot open file" when it
// cannot be read; the file is then left as it is. A file that cannot be removed is read all the
// same.
std::optional<QStringList> take(const QString &path);

} // namespace Core::HandOff
