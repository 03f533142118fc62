// The password store as a program would use it, in a process of its own, so each test chooses
// the session bus it runs on (a process connects to one bus once).
//   sync_keyring_probe store|read|forget ACCOUNT [--thread] [--planwacht]
// store takes the password from standard input. --planwacht: the entries Planwacht itself keeps
// (otherwise the tests' own). Prints the result's name, then the message or
// the password read, one line each.
#include "keychainpasswordstore.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <cstdio>

using Core::Sync::KeychainPasswordStore;
using Core::Sync::PasswordStore;

namespace {

const char *nameOf(PasswordStore::Result result)
{
    switch (result) {
    case PasswordStore::Result::Ok:
        return "Ok";
    case PasswordStore::Result::NotFound:
        return "NotFound";
    case PasswordStore::Result::NoKeyring:
        return "NoKeyring";
    case PasswordStore::Result::Failed:
        return "Failed";
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    const QString action = arguments.at(1);
    const QString account = arguments.at(2);
    const QString password =
        action == QLatin1String("store") ? QTextStream(stdin).readLine() : QString();

    PasswordStore::Answer answer;
    auto ask = [&] {
        KeychainPasswordStore store(arguments.contains(QStringLiteral("--planwacht"))
                                        ? QStringLiteral("Planwacht")
                                        : QStringLiteral("Planwacht-test"));
        store.setTimeout(20000);
        if (action == QLatin1String("store"))
            answer = store.store(account, password);
        else if (action == QLatin1String("read"))
            answer = store.read(account);
        else
            answer = store.forget(account);
    };
    if (arguments.contains(QStringLiteral("--thread"))) {
        // As the sync's worker asks it.
        QThread *worker = QThread::create(ask);
        worker->start();
        worker->wait();
        delete worker;
    } else {
        ask();
    }
    std::printf("%s\n%s\n", nameOf(answer.result),
                qPrintable(answer.ok() ? answer.password : answer.message));
    return 0;
}
