// Where the sync keeps the password of the user's calendar server: the desktop's keyring, or
// this run's memory only. Never the settings file, a data file, a log or a message.
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QUrl>

namespace Core::Sync {

class PasswordStore
{
public:
    enum class Result {
        Ok,
        NotFound,  // nothing kept for this account
        NoKeyring, // no keyring can be reached (no bus, no Secret Service, locked, a failure):
                   // ask for the password each run, keep it in memory
        Failed,    // the keyring is there but the user refused it
    };
    struct Answer
    {
        Result result = Result::Ok;
        QString password; // read() only
        QString message;  // Dutch, for the user, when not Ok; never holds the password
        bool ok() const { return result == Result::Ok; }
    };

    virtual ~PasswordStore() = default;

    // Each call returns when the store has answered; a keyring is asked in a local event loop.
    virtual Answer store(const QString &account, const QString &password) = 0;
    virtual Answer read(const QString &account) = 0;
    // Ok also when nothing was kept.
    virtual Answer forget(const QString &account) = 0;

    // The key of `user`'s password on `server`: "user@scheme://host:port", so one password
    // serves every calendar of that server.
    static QString accountKey(const QUrl &server, const QString &user);
};

// This run's memory only: where no keyring can be reached, and in tests.
class MemoryPasswordStore : public PasswordStore
{
public:
    Answer store(const QString &account, const QString &password) override;
    Answer read(const QString &account) override;
    Answer forget(const QString &account) override;

private:
    QMutex m_mutex; // the window and the sync's worker may both ask
    QHash<QString, QString> m_passwords;
};

} // namespace Core::Sync
