// Rules of the backup tool: backup files, records between its two panes, its information texts
// and its keyboard commands.
#pragma once

#include "records.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace Core::Backup {

// --- Backup files -------------------------------------------------------------------------------

// A backup file starts with the header line exactly; its records follow as in the appointments
// file, without window-position lines.
bool isValid(const QStringList &lines);
// The lines of a new, empty backup file.
QStringList newFile();

// The file name for a name the user typed: the extension from the last "." onwards becomes
// ".bak", where only a "." after the last "/" or ":" counts; a name without one gets ".bak"
// appended. "oud" and "oud.txt" both give "oud.bak", "a.b.c" gives "a.b.bak".
QString bakName(const QString &name);

// --- Records of a pane --------------------------------------------------------------------------
// Both panes hold their file line for line. Hand-edited files may end in a partial record; it is
// listed and can be copied, changed and deleted like the others, and its missing lines read as
// empty.

// One item per record, a partial last record included: its description line.
QStringList listItems(const QStringList &lines, RecordLayout layout);

// The five lines of record `index`; those a partial record lacks are empty, so a copy or an edit
// of it is a whole record. Empty lines keep what readers make of it: no date or time to alarm
// on, and an empty flag counts as reported.
QStringList record(const QStringList &lines, RecordLayout layout, int index);

// The item to select after item `index` was deleted from a list that now holds `count` items:
// the item that moved into its place, else the new last one, else none (-1).
int selectionAfterDelete(int index, int count);

// The record's flag as the edit dialog writes it back: "1" when it has been reported.
QString flag(bool geweest);

// What the info bar shows for the selected record: its date, alarm time and time as stored,
// and "Nee" or "Ja" for the flag; "n.v.t." four times when no record is selected (index < 0).
struct Details
{
    QString datum;
    QString alarmTijd;
    QString tijd;
    QString geweest;
};
Details details(const QStringList &lines, RecordLayout layout, int index);

// --- Information texts --------------------------------------------------------------------------
// Texts use a CR alone as a line break.

// The file's last-write time in local time, or nothing when the file is gone.
std::optional<QDateTime> lastWriteTime(const QString &path);

// Short date, a blank and the long time of the Dutch desktop; the time is left out at exactly
// midnight. Seconds count in steps of two, as the file systems of the desktop record them.
QString modifiedTimeText(const QDateTime &moment);

// Information about the source file ("Planwacht.dat"): its path, the number of listed items, the
// last-write time and the window position stored in its lines 1 (X) and 0 (Y). Without an open
// file (`fileName` empty) it says so.
QString sourceInformation(const QString &fileName, int itemCount, const QStringList &lines,
                          const std::optional<QDateTime> &modified);
// The same about the backup file, which stores no window position.
QString backupInformation(const QString &fileName, int itemCount,
                          const std::optional<QDateTime> &modified);

// The program information and the maker's notice of rights, its last line.
QString aboutText();
QString rightsText();

// --- Keyboard commands --------------------------------------------------------------------------

enum class Command {
    None,
    Sluiten,
    Information,
    Refresh,
    NewFile,
    DeleteFile,
    InfoSource,
    InfoBackup,
    Add,
    Add2,
    AddAll,
    AddAll2,
    RemoveSource,
    RemoveBackup,
    Change,
    Change2,
};

// Where the focus is when the key is pressed: the commands on one item work only in its list.
enum class KeyFocus { Elsewhere, BronList, BackupList };

// The command of a key press. Shift, Ctrl and Alt must match the command exactly; letters
// answer to their key whatever Caps Lock does, and Enter on the keypad counts as Enter.
Command commandFor(int key, Qt::KeyboardModifiers modifiers, KeyFocus focus);

} // namespace Core::Backup
