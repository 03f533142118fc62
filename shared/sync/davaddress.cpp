// The addresses of the sync: which the sync may go to, and the one form in which it compares and
// keeps the hrefs of calendars and items.
#include "davaddress.h"

#include <QByteArrayList>

namespace Core::Sync::DavAddress {

namespace {

int portOf(const QUrl &url)
{
    if (url.port() != -1)
        return url.port();
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

} // namespace

QString typed(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty() || address.contains(QLatin1String("://")))
        return address;
    return QStringLiteral("https://") + address;
}

QString refusal(const QUrl &url)
{
    // First, so that no later message can show a password typed into the address.
    if (!url.userInfo().isEmpty())
        return QStringLiteral("Het adres bevat een gebruikersnaam of wachtwoord. Laat die uit het "
                              "adres weg: je gebruikersnaam heeft een eigen veld en je wachtwoord "
                              "wordt in de sleutelbos bewaard.");
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QStringLiteral("Dit is geen geldig adres van een agendaserver.");
    const QString shown = url.toDisplayString();
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return QStringLiteral("Het adres %1 is geen https-adres.").arg(shown);
    if (url.scheme() == QLatin1String("http") && !isLoopback(url.host()))
        return QStringLiteral("Het adres %1 gebruikt http zonder versleuteling; dat kan alleen met "
                              "een server op deze computer. Gebruik https://.")
            .arg(shown);
    return {};
}

bool isLoopback(const QString &host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           portOf(a) == portOf(b);
}

QString href(const QUrl &url)
{
    // Fully encoded, so that an encoded slash is still "%2F" when the path is split and cannot
    // pass for a separator.
    const QByteArray path =
        url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded).toLatin1();
    QByteArrayList segments = path.split('/');
    // Decoding first makes every spelling alike and keeps a "%" from being encoded twice: "a%41"
    // becomes "aA", and "%2f" becomes "/" and then "%2F".
    for (QByteArray &segment : segments)
        segment = QByteArray::fromPercentEncoding(segment).toPercentEncoding();
    QByteArray joined = segments.join('/');
    // An address without a path gets "/", the same href as the server's root.
    if (!joined.startsWith('/'))
        joined.prepend('/');
    return QString::fromLatin1(joined);
}

QUrl onServer(const QUrl &origin, const QString &href)
{
    QUrl url = origin.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                               QUrl::RemoveFragment);
    // The href is encoded already; QUrl's default mode would take its "%" literally and turn "%20"
    // into "%2520".
    url.setPath(href, QUrl::TolerantMode);
    return url;
}

QString memberHref(const QString &collectionHref, const QString &name)
{
    QString collection = collectionHref;
    if (!collection.endsWith(QLatin1Char('/')))
        collection += QLatin1Char('/');
    // A "/" in the name is encoded too, so the name stays one segment: "a/b.ics" in "/cal" gives
    // "/cal/a%2Fb.ics".
    return collection + QString::fromLatin1(name.toUtf8().toPercentEncoding());
}

bool sameCollection(const QString &a, const QString &b)
{
    auto trimmed = [](const QString &href) {
        return href.endsWith(QLatin1Char('/')) ? href.chopped(1) : href;
    };
    return trimmed(a) == trimmed(b);
}

QString serverName(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo).authority();
}

QString itemName(const QString &href)
{
    QString path = href;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Cut before decoding, so a "%2F" within the name does not split it. Without any "/",
    // lastIndexOf gives -1 and the whole text is taken.
    return QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toLatin1());
}

} // namespace Core::Sync::DavAddress
