// One request at a time to the calendar server, with the rules that keep the password and the
// data safe: verified TLS, plain http only on this computer, redirects followed by hand and only
// on the same server, a time limit and a size limit per answer; a busy server's short waits
// (Retry-After) are kept before asking again.
#pragma once

#include "davoutcome.h"

#include <QByteArray>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>

class QNetworkAccessManager;

namespace Core::Sync {

// What came back for one request: an HTTP answer (failure Ok, whatever its status), or why none
// came.
struct HttpAnswer
{
    Status failure = Status::Ok; // Certificate, Timeout, TooLarge, Network, BadAnswer (too many
                                 // redirects) or RefusedAddress when no usable answer came
    QString reason;              // the Dutch message of that failure, naming the server
    int status = 0;
    QByteArray body;
    QByteArray etag; // the ETag header, as sent
    QUrl url;        // the address that answered, after redirects
    QUrl location;   // a redirect's Location as sent; send() follows it or refuses
    // The seconds the answer's Retry-After asks to wait, from delta-seconds or an HTTP-date (0
    // for a date already past); -1 when it has none or none that can be read.
    qint64 retryAfter = -1;
    bool slowDown = false; // some try of this send() was answered 429 or 503 (too busy)

    bool answered() const { return failure == Status::Ok; }
};

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Sends requests synchronously: each runs in a local event loop of the calling thread, so a
// DavConnection is made, used and destroyed in one thread (a worker, or the command line's main
// thread); it must not be the window's thread, which would stop for as long as a request takes.
class DavConnection
{
public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qint64 DefaultMaxAnswerBytes = 20 * 1024 * 1024;
    static constexpr int MaxRedirects = 5;
    // A 429 or 503 with a Retry-After of at most MaxRetryAfterSeconds is waited for and the
    // request sent again, at most MaxRetries times; a longer wait is left to the next sync.
    static constexpr int MaxRetries = 3;
    static constexpr int MaxRetryAfterSeconds = 120;

    // `server`: the address the user configured; credentials go to its scheme, host and port
    // only, sent up front as Basic authentication (the server may refuse plain http off this
    // computer anyway: see DavAddress::refusal). `caFile`: a PEM or DER certificate the user
    // chose to trust besides the system's (a self-signed server's own certificate); empty for
    // none.
    DavConnection(const QUrl &server, const QString &user, const QString &password,
                  const QString &caFile);
    ~DavConnection();
    DavConnection(const DavConnection &) = delete;
    DavConnection &operator=(const DavConnection &) = delete;

    const QUrl &server() const { return m_server; }

    // Why the file at `caFile` cannot be the certificate to trust, in Dutch; empty when it
    // holds one. The file is only read.
    static QString certificateFileProblem(const QString &caFile);

    // The whole time one request may take, answer included (tests make it short).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // Reading stops, and the request fails with TooLarge, as soon as an answer is announced or
    // read past this size.
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }
    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }

    // Sends `method` to `url` with the body and headers. Redirects (301, 302, 303, 307, 308) are
    // followed by hand with the same method and body, at most MaxRedirects times, and only on
    // the configured server: one to http from https, or to another server, is refused. A 429 or
    // 503 is sent again after the wait its Retry-After names (see MaxRetries); the wait runs a
    // local event loop and ends, as a request does, when the thread is asked to stop, which
    // gives Network. The answer's `slowDown` tells whether the server said it was too busy.
    HttpAnswer send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                    const HttpHeaders &headers = {});

    // How many requests went out, redirects and tries after a Retry-After included.
    int requestCount() const { return m_requestCount; }

    // The seconds a Retry-After value asks to wait: delta-seconds, or an HTTP-date (any of its
    // three forms) counted from `serverNow`, the answer's Date, when that can be read (the
    // server's clock, whatever this computer's says), else from now; 0 for a date past. -1 for
    // no value or one that cannot be read; a number too long to hold saturates.
    static qint64 retryAfterSeconds(const QByteArray &value, const QByteArray &serverNow);

private:
    HttpAnswer follow(const QByteArray &method, const QUrl &url, const QByteArray &body,
                      const HttpHeaders &headers);
    HttpAnswer sendTrying(const QByteArray &method, const QUrl &url, const QByteArray &body,
                          const HttpHeaders &headers);
    HttpAnswer sendOnce(const QByteArray &method, const QUrl &url, const QByteArray &body,
                        const HttpHeaders &headers);
    HttpAnswer failure(Status status, const QString &reason) const;
    HttpAnswer interrupted() const;

    QUrl m_server;
    QByteArray m_authorization;
    QSslConfiguration m_ssl;
    QString m_caProblem; // why the chosen certificate file cannot be used
    std::unique_ptr<QNetworkAccessManager> m_manager;
    int m_timeoutMs = DefaultTimeoutMs;
    qint64 m_maxAnswerBytes = DefaultMaxAnswerBytes;
    int m_requestCount = 0;
    bool m_slowDown = false; // a try of the current send() was answered 429 or 503
};

} // namespace Core::Sync
