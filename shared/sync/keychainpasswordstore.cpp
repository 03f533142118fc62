// The password of the calendar server in the desktop's keyring (the Secret Service on Linux),
// through QtKeychain, which no other file uses.
#include "keychainpasswordstore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace Core::Sync {

namespace {

// Said in Dutch whatever the layer under it said: QtKeychain passes on the English of the bus,
// of the Secret Service or of the library that starts a bus (a missing "dbus-launch", say), and
// none of that tells the user more than this.
const QString NoKeyringMessage = QStringLiteral("Er is geen sleutelbos bereikbaar; je wachtwoord "
                                                "wordt onthouden tot Planwacht stopt.");
const QString RefusedMessage = QStringLiteral("De sleutelbos geeft geen toegang (je hebt het "
                                              "geweigerd); je wachtwoord wordt onthouden tot "
                                              "Planwacht stopt.");

struct Finished
{
    bool done = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString password;
};

} // namespace

KeychainPasswordStore::KeychainPasswordStore(QString service)
    : m_service(std::move(service))
{}

PasswordStore::Answer KeychainPasswordStore::run(Kind kind, const QString &account,
                                                 const QString &password)
{
    QKeychain::Job *job = nullptr;
    switch (kind) {
    case Kind::Store: {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(password);
        job = write;
        break;
    }
    case Kind::Read:
        job = new QKeychain::ReadPasswordJob(m_service);
        break;
    case Kind::Forget:
        job = new QKeychain::DeletePasswordJob(m_service);
        break;
    }
    // Never QtKeychain's fall-back to a plain-text settings file.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(account);

    // The job may outlive this call when the keyring does not answer in time; it then deletes
    // itself when it ends, and the loop's end cuts its connection to what lies on this stack.
    QEventLoop loop;
    Finished finished;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *ended) {
        finished.done = true;
        finished.error = ended->error();
        finished.errorText = ended->errorString();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(ended))
            finished.password = read->textData();
        loop.quit();
    });
    QTimer::singleShot(m_timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished.done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!finished.done)
        return {Result::NoKeyring, {}, NoKeyringMessage};
    switch (finished.error) {
    case QKeychain::NoError:
        return {Result::Ok, finished.password, {}};
    case QKeychain::EntryNotFound:
        if (kind == Kind::Forget)
            return {};
        return {Result::NotFound,
                {},
                QStringLiteral("De sleutelbos heeft geen wachtwoord voor deze server.")};
    case QKeychain::AccessDeniedByUser:
        return {Result::Failed, {}, RefusedMessage};
    // No session bus, no "dbus-launch" to start one, no Secret Service on the bus, a keyring
    // without its login collection, or one that stays locked: none to keep the password in.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDenied:
    case QKeychain::OtherError:
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    return {Result::NoKeyring, {}, NoKeyringMessage};
}

PasswordStore::Answer KeychainPasswordStore::store(const QString &account, const QString &password)
{
    return run(Kind::Store, account, password);
}

PasswordStore::Answer KeychainPasswordStore::read(const QString &account)
{
    return run(Kind::Read, account);
}

PasswordStore::Answer KeychainPasswordStore::forget(const QString &account)
{
    return run(Kind::Forget, account);
}

} // namespace Core::Sync
