// One private server of servers.py for the length of a test: a calendar server, a fake one, or
// a session bus with a keyring.
#include "testserver.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

TestServer::TestServer(const QString &kind)
{
    m_process.setReadChannel(QProcess::StandardOutput);
    // The script's standard error goes straight to the test's own output, so only the answers on
    // standard output reach the line reads below.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(PLANWACHT_DEBIAN_PYTHON3),
                    {QStringLiteral(PLANWACHT_SYNC_TEST_DIR "/servers.py"), kind});
    const QDeadlineTimer deadline(60000);
    // Waits in slices of 100 ms until a whole line is there. A script that fails to start or exits
    // early ends the loop at once instead of using up the minute.
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(100);
    const QByteArray line = m_process.readLine();
    // No line, broken JSON and JSON that is not an object all give an empty object here, so a
    // timeout and a failed start end in the same error as unusable output.
    m_info = QJsonDocument::fromJson(line).object();
    if (m_info.isEmpty())
        m_error = QStringLiteral("servers.py %1 printed nothing usable: %2")
                      .arg(kind, QString::fromUtf8(line));
    else if (m_info.contains(QStringLiteral("error")))
        m_error = QStringLiteral("servers.py %1: %2").arg(kind, value(QStringLiteral("error")));
}

TestServer::~TestServer()
{
    m_process.closeWriteChannel();
    // Gives the script 15 seconds to end by itself before it is killed.
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool TestServer::command(const QString &line)
{
    // The newline is added here, so `line` must come without one. The write is buffered; the
    // waiting below also sends it out.
    m_process.write((line + u'\n').toUtf8());
    const QDeadlineTimer deadline(30000);
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(100);
    // Any other answer, a timeout or an ended script gives false.
    return m_process.readLine().trimmed() == "ok";
}

QProcessEnvironment TestServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A key that the script did not report is set to an empty string, not left at this process's
    // own value.
    for (const char *key : {"DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QLatin1String(key), value(QLatin1String(key)));
    // Without these two, a program started with this environment does not find the desktop's
    // display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}
