// The password of the calendar server in the desktop's keyring (the Secret Service on Linux),
// through QtKeychain, which no other file uses.
#include "keychainpasswordstore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace Core::Sync {

namespace {

const QString NoKeyringMessage =
    QStringLiteral("Er is geen sleutelbos bereikbaar om je wachtwoord in te bewaren. Je "
                   "wachtwoord wordt bij elke start gevraagd en alleen in het geheugen gehouden.");

// QtKeychain names a missing keyring OtherError, with the text of the layer that failed: no
// session bus, no Secret Service on it, or no login keyring in it.
bool meansNoKeyring(const QString &text)
{
    static const char *const signs[] = {
        "org.freedesktop.secrets",    // "... was not provided by any .service files"
        "Could not connect",          // no session bus at the address
        "autolaunch",                 // "Cannot autolaunch D-Bus without X11 $DISPLAY"
        "Object does not exist",      // no login collection
        "org.freedesktop.DBus.Error", // the bus itself failed: no reply, no such service...
    };
    for (const char *sign : signs) {
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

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
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {Result::NoKeyring, {}, NoKeyringMessage};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return {Result::Failed,
                {},
                QStringLiteral("De sleutelbos geeft geen toegang: hij is vergrendeld of je hebt "
                               "het geweigerd.")};
    case QKeychain::OtherError:
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    if (meansNoKeyring(finished.errorText))
        return {Result::NoKeyring, {}, NoKeyringMessage};
    return {Result::Failed,
            {},
            QStringLiteral("De sleutelbos gaf een fout: %1").arg(finished.errorText)};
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
