// The password of the calendar server in the desktop's keyring (the Secret Service on Linux),
// through QtKeychain, which no other file uses.
#pragma once

#include "passwordstore.h"

namespace Core::Sync {

class KeychainPasswordStore : public PasswordStore
{
public:
    static constexpr int DefaultTimeoutMs = 30000;

    // `service`: the name the keyring shows the entries under.
    explicit KeychainPasswordStore(QString service = QStringLiteral("Planwacht"));

    // A keyring that gives no answer this long (a prompt nobody sees) counts as none reachable.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    Answer store(const QString &account, const QString &password) override;
    Answer read(const QString &account) override;
    Answer forget(const QString &account) override;

private:
    enum class Kind { Store, Read, Forget };
    Answer run(Kind kind, const QString &account, const QString &password = {});

    QString m_service;
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace Core::Sync
