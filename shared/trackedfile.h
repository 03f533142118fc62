// A shared data file as this program last read or wrote it, and the lock under which one
// program at a time reads, checks and writes it.
#pragma once

#include "filestamp.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace Core {

// Planwacht, PlanwachtBackup and Belmelder share their files. Each remembers what it last read or
// wrote of a file, so that before a write it can see whether another program (or a text editor)
// changed the file in between, instead of silently writing over that change.
class TrackedFile
{
public:
    explicit TrackedFile(QString path = {});

    const QString &path() const { return m_path; }
    // Another file: what was known of the previous one is forgotten.
    void setPath(const QString &path);

    // Loads and saves as LineFile does (the same errors), and remembers the result.
    QStringList load();
    void save(const QStringList &lines);

    // Whether the file on disk is no longer what this program last read or wrote: changed,
    // replaced, removed or created by someone else. False while nothing is known of it.
    bool changedOnDisk();

private:
    // A fingerprint of the contents: their size and a 64-bit hash. Keeping the bytes themselves
    // would cost a large file its size in memory for the whole run; a second hash would cost
    // every save its time and only guard against a change that keeps the size and matches a
    // one-in-2^64 chance.
    struct Fingerprint
    {
        qsizetype size = 0;
        size_t hash = 0;
        bool operator==(const Fingerprint &other) const
        {
            return size == other.size && hash == other.hash;
        }
        static Fingerprint of(const QByteArray &bytes);
    };

    void remember(const Fingerprint &contents, const FileStamp::Stamp &stamp);

    QString m_path;
    bool m_known = false;
    FileStamp::Stamp m_stamp;
    Fingerprint m_contents; // of the contents as last read or written
};

// The lock beside a shared file ("<file>.lock"), held while one program reads, checks, merges and
// writes it, so that no write can fall between another program's check and its rename. A lock
// left behind by a program that was killed is taken over; one that stays taken is waited for a
// few seconds only, and then the write fails as a write does: "Cannot create file <path>".
// How the lock is held is the platform's (platform/filelock_*.cpp).
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    static QString lockPath(const QString &path);

    // The lock only if nobody holds it now: null at once when another program, or another
    // holder in this one, has it. Held for as long as its holder keeps it, however long (a sync
    // takes minutes, not the milliseconds of a save). Throws as the constructor does when the
    // lock file cannot be made.
    static std::unique_ptr<FileLock> tryTake(const QString &path);

    static constexpr int WaitMs = 3000;

private:
    struct Held;
    explicit FileLock(std::unique_ptr<Held> held);
    std::unique_ptr<Held> m_held;
};

} // namespace Core
