// The XML of the calendar server: the request bodies the sync sends, and the 207 multistatus
// answers read into plain values. Element names count by namespace URI, whatever prefix a server
// writes.
#include "davxml.h"

#include "davaddress.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Core::Sync {

using namespace DavNames;

// ---- Request bodies

namespace {

// A writer with the three namespaces declared on the root element, so every element inside is
// written with its short prefix.
class BodyWriter
{
public:
    // Namespaces declared before the root's start element are written on that root. Later calls
    // then pass only a URI, and the writer picks D, C or CS for it.
    explicit BodyWriter(const DavName &root)
        : m_writer(&m_body)
    {
        m_writer.writeStartDocument();
        m_writer.writeNamespace(DavNs, QStringLiteral("D"));
        m_writer.writeNamespace(CalDavNs, QStringLiteral("C"));
        m_writer.writeNamespace(CalendarServerNs, QStringLiteral("CS"));
        m_writer.writeStartElement(root.nameSpace, root.name);
    }
    // The plain writer, for elements that writeProperties() does not cover; use it before
    // finish().
    QXmlStreamWriter &operator*() { return m_writer; }
    QXmlStreamWriter *operator->() { return &m_writer; }
    void writeProperties(const QList<DavName> &properties)
    {
        // Each property is an empty element: the request gives only names, and the answer brings
        // the values.
        m_writer.writeStartElement(DavNs, QStringLiteral("prop"));
        for (const DavName &property : properties)
            m_writer.writeEmptyElement(property.nameSpace, property.name);
        m_writer.writeEndElement();
    }
    QByteArray finish()
    {
        // Closes every element still open, the root included, so callers never close it
        // themselves. Nothing may be written after this.
        m_writer.writeEndDocument();
        return m_body;
    }

private:
    // Declared before m_writer, so it exists when the writer opens a buffer on it and outlives
    // that writer on destruction.
    QByteArray m_body;
    QXmlStreamWriter m_writer;
};

} // namespace

namespace DavRequest {

QByteArray propfind(const QList<DavName> &properties)
{
    BodyWriter writer({DavNs, QLatin1String("propfind")});
    writer.writeProperties(properties);
    return writer.finish();
}

// The principal, home set and calendars queries in one, so a single answer shows whether the
// address is a calendar itself or where to look next.
QByteArray addressQuery()
{
    return propfind({ResourceType, DisplayName, ComponentSet, GetCtag, SyncToken,
                     CurrentUserPrincipal, CalendarHomeSet});
}

QByteArray principalQuery()
{
    return propfind({CurrentUserPrincipal});
}

QByteArray homeSetQuery()
{
    return propfind({CalendarHomeSet});
}

QByteArray calendarsQuery()
{
    return propfind({ResourceType, DisplayName, ComponentSet, GetCtag, SyncToken});
}

// The two change markers only, for a cheap look at whether a calendar changed before anything is
// listed.
QByteArray stateQuery()
{
    return propfind({GetCtag, SyncToken});
}

// ResourceType is asked for along with the ETag so that a collection in the answer can be told
// from an item.
QByteArray etagsQuery()
{
    return propfind({GetEtag, ResourceType});
}

QByteArray syncCollection(const QString &token)
{
    BodyWriter writer({DavNs, QLatin1String("sync-collection")});
    // An empty token still writes the element, which asks for the whole collection as a first
    // sync. Level 1 limits the report to direct members. Only ETags are asked for; the data itself
    // comes through multiget().
    writer->writeTextElement(DavNs, QStringLiteral("sync-token"), token);
    writer->writeTextElement(DavNs, QStringLiteral("sync-level"), QStringLiteral("1"));
    writer.writeProperties({GetEtag});
    return writer.finish();
}

QByteArray multiget(const QStringList &hrefs)
{
    BodyWriter writer({CalDavNs, QLatin1String("calendar-multiget")});
    writer.writeProperties({GetEtag, CalendarData});
    // The writer escapes the text, so an '&' in an href is sent as '&amp;'. The list is not capped
    // here, and a long one makes a large answer.
    for (const QString &href : hrefs)
        writer->writeTextElement(DavNs, QStringLiteral("href"), href);
    return writer.finish();
}

} // namespace DavRequest

// ---- Answers

bool DavProperty::hasChild(const DavName &child) const
{
    // Looks at direct children only; readProperty() keeps nothing deeper.
    for (const DavChild &c : children) {
        if (c.is(child))
            return true;
    }
    return false;
}

// Servers list properties they lack under a propstat of their own, usually 404. Skipping those
// keeps a missing property from passing for an empty one. The pointer goes into this response's
// own lists, so it lasts only as long as they stay unchanged; null means not found.
const DavProperty *DavResponse::found(const DavName &name) const
{
    for (const DavPropstat &propstat : propstats) {
        if (propstat.status < 200 || propstat.status > 299)
            continue;
        for (const DavProperty &property : propstat.properties) {
            if (property.is(name))
                return &property;
        }
    }
    return nullptr;
}

int statusOfLine(QStringView line)
{
    // "HTTP/1.1 404 Not Found": the code is the second word, three digits.
    const QStringView rest = line.trimmed();
    // For "HTTP/1.1 404 Not Found" the space is at 8, the rest is "404 Not Found", and its first
    // three characters give 404.
    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    if (!rest.startsWith(QLatin1String("HTTP/")) || space < 0)
        return 0;
    const QStringView code = rest.mid(space + 1).trimmed().left(3);
    bool ok = false;
    const int status = code.toInt(&ok);
    // Anything unreadable gives 0, which found() does not count as success. "042" has three digits
    // but is below 100, so it gives 0 as well.
    return ok && code.size() == 3 && status >= 100 ? status : 0;
}

namespace {

bool isElement(const QXmlStreamReader &reader, const DavName &name)
{
    return reader.namespaceUri() == name.nameSpace && reader.name() == name.name;
}

bool isDav(const QXmlStreamReader &reader, QLatin1String name)
{
    return reader.namespaceUri() == DavNs && reader.name() == name;
}

DavChild childOf(const QXmlStreamReader &reader)
{
    // Call this while the reader stands on the start element: the attributes are gone after the
    // next read. The names are copied for the same reason, as the reader's views do not survive
    // it. The name attribute is what sets apart children like comp, which share one element name.
    return {reader.namespaceUri().toString(), reader.name().toString(),
            reader.attributes().value(QLatin1String("name")).toString()};
}

// The reader stands on a property's start element; reads up to its end element.
DavProperty readProperty(QXmlStreamReader &reader)
{
    DavProperty property{reader.namespaceUri().toString(), reader.name().toString(), {}, {}, {}};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Recorded before its content is read. Both branches below then leave the reader on
            // the child's end element, so an EndElement met by this loop is the property's own.
            property.children.append(childOf(reader));
            if (isDav(reader, QLatin1String("href")))
                property.hrefs.append(
                    reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
            else
                reader.skipCurrentElement();
            break;
        case QXmlStreamReader::Characters:
            // Text can arrive in several pieces, around a comment or a child for instance, so it
            // is added up. Text inside children is not included.
            property.text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            return property;
        default:
            break;
        }
    }
    // Reached only when the input breaks off or is malformed; the error stays in the reader for
    // the caller to check.
    return property;
}

// The reader stands on DAV:prop; reads every property inside it.
QList<DavProperty> readProperties(QXmlStreamReader &reader)
{
    QList<DavProperty> properties;
    // readNextStartElement() returns false at the parent's end element. That works only if each
    // child is read through to its own end, as readProperty() does.
    while (reader.readNextStartElement())
        properties.append(readProperty(reader));
    return properties;
}

DavPropstat readPropstat(QXmlStreamReader &reader)
{
    // Status and prop may come in either order, so both are gathered before anyone judges the
    // status.
    DavPropstat propstat;
    while (reader.readNextStartElement()) {
        if (isDav(reader, QLatin1String("status")))
            propstat.status =
                statusOfLine(reader.readElementText(QXmlStreamReader::SkipChildElements));
        else if (isDav(reader, QLatin1String("prop")))
            propstat.properties += readProperties(reader);
        else
            reader.skipCurrentElement();
    }
    return propstat;
}

QList<DavChild> readErrors(QXmlStreamReader &reader)
{
    // Only the names of the conditions are kept; what is inside them is skipped.
    QList<DavChild> errors;
    while (reader.readNextStartElement()) {
        errors.append(childOf(reader));
        reader.skipCurrentElement();
    }
    return errors;
}

// The reader stands on DAV:response; adds one DavResponse per href in it.
void readResponse(QXmlStreamReader &reader, const QUrl &requestUrl, Multistatus &answer)
{
    // Hrefs are collected first, because one response may name several that share its status, and
    // the parts may come in any order.
    QStringList hrefs;
    DavResponse response;
    while (reader.readNextStartElement()) {
        if (isDav(reader, QLatin1String("href")))
            hrefs.append(reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
        else if (isDav(reader, QLatin1String("status")))
            response.status =
                statusOfLine(reader.readElementText(QXmlStreamReader::SkipChildElements));
        else if (isDav(reader, QLatin1String("propstat")))
            response.propstats.append(readPropstat(reader));
        else if (isDav(reader, QLatin1String("error")))
            response.errors += readErrors(reader);
        else
            reader.skipCurrentElement();
    }
    // parseMultistatus() throws the whole answer away on an XML error, so a half-read response is
    // not added or reported as skipped.
    if (reader.hasError())
        return;
    // A skipped entry is noted in the answer and does not make the rest fail.
    if (hrefs.isEmpty())
        answer.skipped.append(QStringLiteral("een antwoord zonder href"));
    for (const QString &href : hrefs) {
        const QUrl reference(href, QUrl::TolerantMode);
        const QUrl url = requestUrl.resolved(reference);
        // An empty href would resolve to the request's own address and pass for the collection, so
        // it is refused by its text. A relative one such as "/cal/a.ics" takes its scheme and host
        // from requestUrl.
        if (href.isEmpty() || !reference.isValid() || !url.isValid()) {
            answer.skipped.append(QStringLiteral("een onleesbare href (%1)").arg(href.left(200)));
            continue;
        }
        // Entries elsewhere are dropped, so no later request is built from an address on another
        // server. The note leaves out any user name and password in the url.
        if (!DavAddress::sameOrigin(url, requestUrl)) {
            answer.skipped.append(QStringLiteral("%1 ligt op een andere server")
                                      .arg(url.toDisplayString(QUrl::RemoveUserInfo).left(200)));
            continue;
        }
        DavResponse one = response;
        one.url = url;
        // Made from the resolved url and not from the text sent, so a relative and an absolute
        // spelling of one address give the same href.
        one.href = DavAddress::href(url);
        answer.responses.append(one);
    }
}

QString readError(const QXmlStreamReader &reader)
{
    // Written without a full stop, to fit as the reason in badAnswer().
    return QStringLiteral("het antwoord is geen leesbare XML (regel %1, kolom %2: %3)")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
}

} // namespace

// All or nothing: either `error` is set and there are no responses, or the whole body was
// well-formed.
Multistatus parseMultistatus(const QByteArray &body, const QUrl &requestUrl)
{
    Multistatus answer;
    QXmlStreamReader reader(body);
    if (!reader.readNextStartElement()) {
        answer.error =
            reader.hasError() ? readError(reader) : QStringLiteral("het antwoord is leeg");
        return answer;
    }
    // A web page sent instead, for example, is reported as <html>.
    if (!isDav(reader, QLatin1String("multistatus"))) {
        answer.error = QStringLiteral("het antwoord is geen WebDAV-multistatus maar <%1>")
                           .arg(reader.name().left(100));
        return answer;
    }
    // The sync-token may stand before or after the responses, and unknown elements are passed
    // over.
    while (reader.readNextStartElement()) {
        if (isDav(reader, QLatin1String("response")))
            readResponse(reader, requestUrl, answer);
        else if (isElement(reader, SyncToken))
            answer.syncToken =
                reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        else
            reader.skipCurrentElement();
    }
    // Whatever follows the root element must still be well-formed.
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    if (reader.hasError()) {
        // An answer cut off halfway would look like one with items missing, so what was read is
        // dropped. The reset comes first, as it would wipe the message too.
        answer = Multistatus();
        answer.error = readError(reader);
    }
    return answer;
}

QList<DavChild> parseErrorBody(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    // A body that is no XML, or has another root, gives an empty list and no error: many failures
    // carry plain text or HTML.
    if (!reader.readNextStartElement() || !isDav(reader, QLatin1String("error")))
        return {};
    QList<DavChild> errors = readErrors(reader);
    // The error is checked after reading, so a broken body yields no conditions instead of the
    // first few.
    return reader.hasError() ? QList<DavChild>() : errors;
}

} // namespace Core::Sync
