// One Planwacht per data folder: a second start brings the running one's window to the front and
// ends, so autostart and a start from the menu never give every alarm twice.
#include "singleinstance.h"

#include "errors.h"
#include "programfolder.h"
#include "trackedfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// A lock of its own beside the data files, never a data file's: the other writers need those.
const QString LockName = QStringLiteral("Planwacht_Actief");
const QByteArray ShowRequest = QByteArrayLiteral("zien\n");
const QByteArray Shown = QByteArrayLiteral("ok\n");
// A first Planwacht that holds the lock but is still starting gets this long to listen.
constexpr int ConnectMs = 5000;
constexpr int AnswerMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
{
    // Only this user may ask this Planwacht for its window.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &dataFolder)
{
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(
        (folder.isEmpty() ? dataFolder : folder).toUtf8(), QCryptographicHash::Sha256);
    const QString name = u"planwacht-" + QString::fromLatin1(key.toHex().left(24));
    // The user's own runtime folder where the desktop has one; elsewhere Qt's place for
    // sockets, with the user's name in the socket's name.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name + u'-' + qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

bool SingleInstance::claim()
{
    try {
        m_lock = Core::FileLock::tryTake(Core::ProgramFolder::pathIn(m_dataFolder, LockName));
    } catch (const Core::PlatformError &) {
        return true;
    }
    const QString name = serverName(m_dataFolder);
    if (m_lock) {
        // A socket left by a Planwacht that was killed: the lock says nobody listens there.
        QLocalServer::removeServer(name);
        m_server.listen(name);
        return true;
    }
    QElapsedTimer waited;
    waited.start();
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(name);
        if (socket.waitForConnected(500))
            break;
        if (waited.elapsed() > ConnectMs)
            return false;
        QThread::msleep(100);
    }
    socket.write(ShowRequest);
    socket.waitForBytesWritten(AnswerMs);
    socket.waitForReadyRead(AnswerMs);
    return false;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == ShowRequest) {
                Q_EMIT showRequested();
                socket->write(Shown);
            }
            socket->disconnectFromServer();
        });
    }
}
