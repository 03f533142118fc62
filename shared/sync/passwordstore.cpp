// Where the sync keeps the password of the user's calendar server: the desktop's keyring, or
// this run's memory only. Never the settings file, a data file, a log or a message.
#include "passwordstore.h"

#include <QMutexLocker>

namespace Core::Sync {

QString PasswordStore::accountKey(const QUrl &server, const QString &user)
{
    const int port = server.port(server.scheme() == QLatin1String("https") ? 443 : 80);
    return user + QLatin1Char('@') + server.scheme() + QLatin1String("://") +
           server.host().toLower() + QLatin1Char(':') + QString::number(port);
}

PasswordStore::Answer MemoryPasswordStore::store(const QString &account, const QString &password)
{
    const QMutexLocker locker(&m_mutex);
    m_passwords.insert(account, password);
    return {};
}

PasswordStore::Answer MemoryPasswordStore::read(const QString &account)
{
    const QMutexLocker locker(&m_mutex);
    const auto found = m_passwords.constFind(account);
    if (found == m_passwords.cend())
        return {Result::NotFound, {}, QStringLiteral("Er is geen wachtwoord bewaard.")};
    return {Result::Ok, *found, {}};
}

PasswordStore::Answer MemoryPasswordStore::forget(const QString &account)
{
    const QMutexLocker locker(&m_mutex);
    m_passwords.remove(account);
    return {};
}

} // namespace Core::Sync
