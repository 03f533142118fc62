// One private server of servers.py for the length of a test: a calendar server, a fake one, or
// a session bus with a keyring.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

class TestServer
{
public:
    // Starts servers.py with `kind` and waits for what it prints (a minute at most).
    explicit TestServer(const QString &kind);
    // Closes the script's input, which stops the server and removes its folder; the script
    // does the same when this process dies, since its input then closes too.
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // Why it did not start; empty when it did.
    const QString &error() const { return m_error; }
    QString value(const QString &key) const { return m_info.value(key).toString(); }
    QUrl url() const { return QUrl(value(QStringLiteral("url"))); }
    // Sends servers.py one line ("stop", "start", "stop-after N") and waits for its "ok".
    bool command(const QString &line);
    // This process's environment with the bus, home and runtime folder of a keyring kind.
    QProcessEnvironment environment() const;

private:
    QProcess m_process;
    QJsonObject m_info;
    QString m_error;
};
