// One request at a time to the calendar server, with the rules that keep the password and the
// data safe: verified TLS, plain http only on this computer, redirects followed by hand and only
// on the same server, a time limit and a size limit per answer; a busy server's short waits
// (Retry-After) are kept before asking again.
#include "davconnection.h"

#include "davaddress.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace Core::Sync {

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString certificateReason(const QSslError &error)
{
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return QStringLiteral("het certificaat is niet uitgegeven door een instantie die deze "
                              "computer vertrouwt");
    case QSslError::HostNameMismatch:
        return QStringLiteral("het certificaat hoort bij een andere servernaam");
    case QSslError::CertificateExpired:
        return QStringLiteral("het certificaat is verlopen");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("het certificaat is nog niet geldig");
    case QSslError::CertificateRevoked:
        return QStringLiteral("het certificaat is ingetrokken");
    default:
        return QStringLiteral("het certificaat is ongeldig (%1)").arg(error.errorString());
    }
}

QString networkReason(QNetworkReply::NetworkError error, const QString &detail)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("de server weigert de verbinding");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("de server verbrak de verbinding");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("de servernaam is onbekend");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("het netwerk is niet beschikbaar");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("de proxyserver is niet bereikbaar");
    default:
        return QStringLiteral("netwerkfout (%1)").arg(detail);
    }
}

// A server too busy to answer now; it may say when to ask again.
bool isBusy(int status)
{
    return status == 429 || status == 503;
}

// An HTTP-date in any of its three forms (the usual one, and the two older ones some servers
// still send); invalid when the text is none of them.
QDateTime httpDate(const QByteArray &text)
{
    // The day's name goes: it says nothing the date does not, and Qt would check it against a
    // two-digit year taken in the last century.
    const QString date = QString::fromLatin1(text).simplified().section(QLatin1Char(' '), 1);
    const QLocale c = QLocale::c(); // English month names, whatever the user's locale
    for (const char *format :
         {"dd MMM yyyy hh:mm:ss 'GMT'", "dd-MMM-yy hh:mm:ss 'GMT'", "MMM d hh:mm:ss yyyy"}) {
        // Read as local time, which has gaps where the clock jumps; the date and time read are
        // whole all the same, and meant in UTC.
        const QDateTime read = c.toDateTime(date, QLatin1String(format));
        if (!read.date().isValid() || !read.time().isValid())
            continue;
        QDateTime when(read.date(), read.time(), QTimeZone::utc());
        if (when.date().year() < 1970) // a two-digit year of this century
            when = when.addYears(100);
        return when;
    }
    return {};
}

// Waits in a local event loop, so the thread's own events go on; false, at once or within a
// tenth of a second, when the thread is asked to stop.
bool waitUnlessStopped(qint64 milliseconds)
{
    QThread *thread = QThread::currentThread();
    if (thread->isInterruptionRequested())
        return false;
    if (milliseconds <= 0)
        return true;
    QEventLoop loop;
    QTimer done;
    done.setSingleShot(true);
    done.setTimerType(Qt::PreciseTimer);
    QObject::connect(&done, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, &loop, [&] {
        if (thread->isInterruptionRequested())
            loop.quit();
    });
    done.start(std::chrono::milliseconds(milliseconds));
    interruption.start(100);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !thread->isInterruptionRequested();
}

QList<QSslCertificate> readCertificates(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return {};
    const QByteArray bytes = file.readAll();
    QList<QSslCertificate> certificates = QSslCertificate::fromData(bytes, QSsl::Pem);
    if (certificates.isEmpty())
        certificates = QSslCertificate::fromData(bytes, QSsl::Der);
    return certificates;
}

} // namespace

QString DavConnection::certificateFileProblem(const QString &caFile)
{
    const QFileInfo file(caFile);
    if (!file.isFile() || !file.isReadable())
        return QStringLiteral("Het certificaatbestand '%1' bestaat niet of kan niet worden "
                              "gelezen.")
            .arg(QDir::toNativeSeparators(caFile));
    if (readCertificates(caFile).isEmpty())
        return QStringLiteral("Het certificaatbestand '%1' bevat geen leesbaar certificaat.")
            .arg(QDir::toNativeSeparators(caFile));
    return {};
}

qint64 DavConnection::retryAfterSeconds(const QByteArray &value, const QByteArray &serverNow)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return -1;
    if (std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (text.size() > 12) // longer than anyone would wait; saturate rather than overflow
            return std::numeric_limits<qint64>::max();
        return text.toLongLong();
    }
    const QDateTime when = httpDate(text);
    if (!when.isValid())
        return -1;
    QDateTime now = httpDate(serverNow);
    if (!now.isValid())
        now = QDateTime::currentDateTimeUtc();
    return std::max<qint64>(0, now.secsTo(when));
}

DavConnection::DavConnection(const QUrl &server, const QString &user, const QString &password,
                             const QString &caFile)
    : m_server(server)
    , m_ssl(QSslConfiguration::defaultConfiguration())
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    if (!user.isEmpty())
        m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> certificates = readCertificates(caFile);
        if (certificates.isEmpty())
            m_caProblem = certificateFileProblem(caFile);
        // Added to the system's authorities, never in their place: the chosen file trusts one
        // more server, it does not stop trusting the others.
        m_ssl.addCaCertificates(certificates);
    }
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setAutoDeleteReplies(false);
}

DavConnection::~DavConnection() = default;

HttpAnswer DavConnection::failure(Status status, const QString &reason) const
{
    HttpAnswer answer;
    answer.failure = status;
    answer.reason = reason;
    return answer;
}

HttpAnswer DavConnection::interrupted() const
{
    return failure(Status::Network, QStringLiteral("De verbinding met de server %1 is afgebroken.")
                                        .arg(DavAddress::serverName(m_server)));
}

HttpAnswer DavConnection::send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                               const HttpHeaders &headers)
{
    m_slowDown = false;
    HttpAnswer answer = follow(method, url, body, headers);
    answer.slowDown = m_slowDown;
    return answer;
}

HttpAnswer DavConnection::follow(const QByteArray &method, const QUrl &url,
                                 const QByteArray &body, const HttpHeaders &headers)
{
    const QString server = DavAddress::serverName(m_server);
    const QString refused = DavAddress::refusal(m_server);
    if (!refused.isEmpty())
        return failure(Status::RefusedAddress, refused);
    if (!m_caProblem.isEmpty())
        return failure(Status::Certificate, m_caProblem);
    QUrl current = url;
    for (int redirects = 0;; ++redirects) {
        // Every address that is asked, the first too, lies on the configured server: the
        // password is sent up front and must go nowhere else.
        if (!DavAddress::sameOrigin(current, m_server) || !DavAddress::refusal(current).isEmpty())
            return failure(Status::RefusedAddress,
                           QStringLiteral("De synchronisatie vraagt alleen de server %1 om "
                                          "gegevens, niet %2.")
                               .arg(server, DavAddress::serverName(current)));
        HttpAnswer answer = sendTrying(method, current, body, headers);
        if (!answer.answered() || !isRedirect(answer.status))
            return answer;
        const QUrl next = current.resolved(answer.location);
        if (redirects == MaxRedirects || answer.location.isEmpty() || !next.isValid())
            return failure(Status::BadAnswer,
                           QStringLiteral("Het antwoord van de server %1 is onbruikbaar: te veel "
                                          "of onleesbare doorverwijzingen.")
                               .arg(server));
        if (current.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
            return failure(Status::RefusedAddress,
                           QStringLiteral("De server %1 verwijst door naar een adres zonder "
                                          "versleuteling; de synchronisatie gaat daar niet heen.")
                               .arg(server));
        if (!DavAddress::sameOrigin(next, m_server))
            return failure(Status::RefusedAddress,
                           QStringLiteral("De server %1 verwijst door naar een andere server "
                                          "(%2). Vertrouw je die, geef dan dat adres zelf op.")
                               .arg(server, DavAddress::serverName(next)));
        current = next;
    }
}

HttpAnswer DavConnection::sendTrying(const QByteArray &method, const QUrl &url,
                                     const QByteArray &body, const HttpHeaders &headers)
{
    for (int retries = 0;; ++retries) {
        HttpAnswer answer = sendOnce(method, url, body, headers);
        if (!answer.answered() || !isBusy(answer.status))
            return answer;
        m_slowDown = true;
        // No Retry-After, or a long one, is the server's word that asking again soon is of no
        // use: the call fails (Network) and a later sync tries again.
        if (retries == MaxRetries || answer.retryAfter < 0 ||
            answer.retryAfter > MaxRetryAfterSeconds)
            return answer;
        if (!waitUnlessStopped(answer.retryAfter * 1000))
            return interrupted();
    }
}

HttpAnswer DavConnection::sendOnce(const QByteArray &method, const QUrl &url,
                                   const QByteArray &body, const HttpHeaders &headers)
{
    const QString server = DavAddress::serverName(m_server);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // No credentials kept or asked for by Qt itself, no cookies, no cache: each request carries
    // exactly what this class gives it.
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Planwacht"));
    if (url.scheme() == QLatin1String("https"))
        request.setSslConfiguration(m_ssl);
    if (!m_authorization.isEmpty() && DavAddress::sameOrigin(url, m_server))
        request.setRawHeader("Authorization", m_authorization);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    ++m_requestCount;
    std::unique_ptr<QNetworkReply> reply(m_manager->sendCustomRequest(request, method, body));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    Status stoppedFor = Status::Ok;
    QByteArray received;
    QList<QSslError> sslErrors;
    auto stop = [&](Status why) {
        if (stoppedFor == Status::Ok)
            stoppedFor = why;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        bool known = false;
        const qint64 announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > m_maxAnswerBytes)
            stop(Status::TooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        // Read as it arrives, so the limit holds while reading, not once all is in memory.
        received += reply->read(m_maxAnswerBytes + 1 - received.size());
        if (received.size() > m_maxAnswerBytes)
            stop(Status::TooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, &loop,
                     [&](const QList<QSslError> &errors) { sslErrors += errors; });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { stop(Status::Timeout); });
    timer.start(m_timeoutMs);
    // A worker whose program ends breaks its request off at once; the sync leaves every file
    // whole at any request.
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, &loop, [&] {
        if (QThread::currentThread()->isInterruptionRequested())
            stop(Status::Network);
    });
    interruption.start(100);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    interruption.stop();
    if (stoppedFor == Status::Network)
        return interrupted();
    if (stoppedFor == Status::Ok && reply->bytesAvailable() > 0) {
        received += reply->read(m_maxAnswerBytes + 1 - received.size());
        if (received.size() > m_maxAnswerBytes)
            stoppedFor = Status::TooLarge;
    }
    reply->disconnect(&loop);

    switch (stoppedFor) {
    case Status::TooLarge:
        return failure(Status::TooLarge,
                       QStringLiteral("Het antwoord van de server %1 is groter dan %2 MB; de "
                                      "synchronisatie leest het niet.")
                           .arg(server)
                           .arg(double(m_maxAnswerBytes) / (1024 * 1024), 0, 'g', 3));
    case Status::Timeout:
        return failure(Status::Timeout,
                       QStringLiteral("De server %1 gaf binnen %2 seconden geen antwoord.")
                           .arg(server)
                           .arg(double(m_timeoutMs) / 1000, 0, 'g', 3));
    default:
        break;
    }
    if (reply->error() == QNetworkReply::SslHandshakeFailedError || !sslErrors.isEmpty()) {
        QStringList reasons;
        for (const QSslError &error : std::as_const(sslErrors)) {
            const QString reason = certificateReason(error);
            if (!reasons.contains(reason))
                reasons.append(reason);
        }
        if (reasons.isEmpty())
            reasons.append(QStringLiteral("de beveiligde verbinding kwam niet tot stand"));
        return failure(Status::Certificate,
                       QStringLiteral("De verbinding met %1 is gestopt: %2. Vertrouw je deze "
                                      "server, kies dan zijn certificaat bij Certificaat in "
                                      "\"Agenda synchroniseren...\" (of met --certificaat).")
                           .arg(server, reasons.join(QStringLiteral("; "))));
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status <= 0) {
        if (reply->error() == QNetworkReply::TimeoutError)
            return failure(Status::Timeout,
                           QStringLiteral("De server %1 gaf geen antwoord.").arg(server));
        return failure(Status::Network,
                       QStringLiteral("De server %1 is niet bereikbaar: %2.")
                           .arg(server, networkReason(reply->error(), reply->errorString())));
    }
    HttpAnswer answer;
    answer.status = status;
    answer.body = received;
    answer.etag = reply->rawHeader("ETag").trimmed();
    answer.url = url;
    if (reply->hasRawHeader("Retry-After"))
        answer.retryAfter =
            retryAfterSeconds(reply->rawHeader("Retry-After"), reply->rawHeader("Date"));
    if (isRedirect(status))
        answer.location =
            QUrl::fromEncoded(reply->rawHeader("Location").trimmed(), QUrl::TolerantMode);
    return answer;
}

} // namespace Core::Sync
