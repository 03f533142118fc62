// The server's XML and addresses without a server: what the parsers make of answers written as
// different servers write them, broken ones included, and which addresses the sync refuses.
#include "davaddress.h"
#include "davxml.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Core::Sync;

namespace {

const QUrl Calendar(QStringLiteral("https://dav.example:8443/anna/werk/"));

// A name as the summary shows it: plain in the namespaces of the sync, with its namespace in
// any other.
QString nameOf(const QString &nameSpace, const QString &name)
{
    if (nameSpace == DavNames::DavNs || nameSpace == DavNames::CalDavNs ||
        nameSpace == DavNames::CalendarServerNs)
        return name;
    return QLatin1Char('{') + nameSpace + QLatin1Char('}') + name;
}

// One line per response: href, its own status when it has one, and the properties found with a
// 2xx status, with their text; then the new token and the count of left-out responses.
std::string summary(const Multistatus &answer)
{
    if (!answer.ok())
        return "error";
    QStringList lines;
    for (const DavResponse &response : answer.responses) {
        QString line = response.href;
        if (response.status)
            line += QStringLiteral(" %1").arg(response.status);
        for (const DavPropstat &propstat : response.propstats) {
            if (propstat.status < 200 || propstat.status > 299)
                continue;
            for (const DavProperty &property : propstat.properties) {
                line += QLatin1Char(' ') + nameOf(property.nameSpace, property.name);
                const QString text = property.text.trimmed();
                if (!text.isEmpty())
                    line += QLatin1Char('=') + text;
                for (const QString &href : property.hrefs)
                    line += QLatin1Char('>') + href;
                for (const DavChild &child : property.children) {
                    if (child.name != QLatin1String("href"))
                        line += QLatin1Char('+') + child.name + child.nameAttribute;
                }
            }
        }
        for (const DavChild &error : response.errors)
            line += QLatin1String(" !") + nameOf(error.nameSpace, error.name);
        lines.append(line);
    }
    if (!answer.syncToken.isEmpty())
        lines.append(QStringLiteral("token=") + answer.syncToken);
    if (!answer.skipped.isEmpty())
        lines.append(QStringLiteral("skipped=%1").arg(answer.skipped.size()));
    return lines.join(QLatin1String(" | ")).toStdString();
}

struct ParserCase
{
    const char *name;
    const char *body;
    const char *expected;
};

const ParserCase ParserCases[] = {
    {"namespaces count by URI, whatever the prefix",
     R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns1="http://calendarserver.org/ns/">
          <ns0:response><ns0:href>/anna/werk/</ns0:href><ns0:propstat>
            <ns0:prop><ns1:getctag>c1</ns1:getctag><ns0:sync-token>t1</ns0:sync-token></ns0:prop>
            <ns0:status>HTTP/1.1 200 OK</ns0:status></ns0:propstat></ns0:response>
        </ns0:multistatus>)",
     "/anna/werk/ getctag=c1 sync-token=t1"},
    {"the default namespace",
     R"(<multistatus xmlns="DAV:"><response><href>/anna/werk/a.ics</href><propstat><prop>
          <getetag>"e1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>
        </multistatus>)",
     "/anna/werk/a.ics getetag=\"e1\""},
    {"a familiar prefix bound to another namespace is not DAV",
     R"(<D:multistatus xmlns:D="DAV:" xmlns:X="urn:other"><D:response><D:href>a.ics</D:href>
          <D:propstat><D:prop><X:getetag>"e1"</X:getetag></D:prop>
          <D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>)",
     "/anna/werk/a.ics {urn:other}getetag=\"e1\""},
    {"a root in another namespace is no multistatus", R"(<D:multistatus xmlns:D="urn:not-dav"/>)",
     "error"},
    {"relative, absolute-path and absolute hrefs on this server",
     R"(<d:multistatus xmlns:d="DAV:">
          <d:response><d:href>a.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
          <d:response><d:href>/anna/werk/b.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
          <d:response><d:href>https://dav.example:8443/anna/werk/c.ics</d:href>
            <d:status>HTTP/1.1 404 Not Found</d:status></d:response>
          <d:response><d:href>../werk/./d.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
        </d:multistatus>)",
     "/anna/werk/a.ics 404 | /anna/werk/b.ics 404 | /anna/werk/c.ics 404 | /anna/werk/d.ics 404"},
    {"hrefs on another server, scheme or port are left out",
     R"(<d:multistatus xmlns:d="DAV:">
          <d:response><d:href>https://evil.example/anna/werk/a.ics</d:href><d:status>HTTP/1.1 200 OK</d:status></d:response>
          <d:response><d:href>http://dav.example:8443/anna/werk/b.ics</d:href><d:status>HTTP/1.1 200 OK</d:status></d:response>
          <d:response><d:href>//dav.example:9999/c.ics</d:href><d:status>HTTP/1.1 200 OK</d:status></d:response>
          <d:response><d:href>/anna/werk/d.ics</d:href><d:status>HTTP/1.1 200 OK</d:status></d:response>
        </d:multistatus>)",
     "/anna/werk/d.ics 200 | skipped=3"},
    {"percent-encoding in one form whatever the server wrote",
     R"(<d:multistatus xmlns:d="DAV:">
          <d:response><d:href>/anna/werk/a%41.ics</d:href><d:status>HTTP/1.1 404 x</d:status></d:response>
          <d:response><d:href>/anna/werk/caf%c3%a9 1.ics</d:href><d:status>HTTP/1.1 404 x</d:status></d:response>
          <d:response><d:href>/anna/werk/uid%40host.ics</d:href><d:status>HTTP/1.1 404 x</d:status></d:response>
          <d:response><d:href>/anna/werk/uid@host.ics</d:href><d:status>HTTP/1.1 404 x</d:status></d:response>
          <d:response><d:href>/anna/werk/a%2Fb.ics</d:href><d:status>HTTP/1.1 404 x</d:status></d:response>
        </d:multistatus>)",
     "/anna/werk/aA.ics 404 | /anna/werk/caf%C3%A9%201.ics 404 | /anna/werk/uid%40host.ics 404 | "
     "/anna/werk/uid%40host.ics 404 | /anna/werk/a%2Fb.ics 404"},
    {"only properties of a 2xx propstat are found",
     R"(<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:response>
          <d:href>/anna/werk/</d:href>
          <d:propstat><d:prop><d:displayname>Werk</d:displayname></d:prop>
            <d:status>HTTP/1.1 200 OK</d:status></d:propstat>
          <d:propstat><d:prop><d:sync-token/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
          <d:propstat><d:prop><c:calendar-data>x</c:calendar-data></d:prop></d:propstat>
        </d:response></d:multistatus>)",
     "/anna/werk/ displayname=Werk"},
    {"resource types, component set and hrefs inside properties",
     R"(<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:response>
          <d:href>/anna/werk/</d:href><d:propstat><d:prop>
            <d:resourcetype><d:collection/><c:calendar/></d:resourcetype>
            <c:supported-calendar-component-set><c:comp name="VEVENT"/><c:comp name="VTODO"/></c:supported-calendar-component-set>
            <d:current-user-principal><d:href> /anna/ </d:href></d:current-user-principal>
          </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)",
     "/anna/werk/ resourcetype+collection+calendar "
     "supported-calendar-component-set+compVEVENT+compVTODO "
     "current-user-principal>/anna/"},
    {"a sync report: changes, removed members (several hrefs under one status) and the new token",
     R"(<d:multistatus xmlns:d="DAV:">
          <d:response><d:href>/anna/werk/new.ics</d:href><d:propstat><d:prop><d:getetag>"n1"</d:getetag></d:prop>
            <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
          <d:response><d:href>/anna/werk/gone1.ics</d:href><d:href>/anna/werk/gone2.ics</d:href>
            <d:status>HTTP/1.1 404 Not Found</d:status></d:response>
          <d:sync-token>http://example/sync/2</d:sync-token>
        </d:multistatus>)",
     "/anna/werk/new.ics getetag=\"n1\" | /anna/werk/gone1.ics 404 | /anna/werk/gone2.ics 404 | "
     "token=http://example/sync/2"},
    {"an error inside a response names its precondition",
     R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns1="urn:ietf:params:xml:ns:caldav"><ns0:response>
          <ns0:href>/anna/werk/dup.ics</ns0:href><ns0:status>HTTP/1.1 412 Precondition Failed</ns0:status>
          <ns0:error><ns1:no-uid-conflict/></ns0:error></ns0:response></ns0:multistatus>)",
     "/anna/werk/dup.ics 412 !no-uid-conflict"},
    {"calendar data in CDATA, with markup-like text",
     "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response>"
     "<d:href>a.ics</d:href><d:propstat><d:prop><c:calendar-data><![CDATA[BEGIN:VCALENDAR "
     "<x>&amp;]]>"
     "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
     "</d:multistatus>",
     "/anna/werk/a.ics calendar-data=BEGIN:VCALENDAR <x>&amp;"},
    {"a response without an href is left out",
     R"(<d:multistatus xmlns:d="DAV:"><d:response><d:status>HTTP/1.1 200 OK</d:status></d:response></d:multistatus>)",
     "skipped=1"},
    {"an empty multistatus", R"(<d:multistatus xmlns:d="DAV:"/>)", ""},
    {"an empty answer", "", "error"},
    {"not XML at all", "Internal Server Error", "error"},
    {"an HTML page", "<html><body>Log in</body></html>", "error"},
    {"cut off in the middle",
     R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>/x</d:href><d:propstat><d:prop><d:getetag>"e)",
     "error"},
    {"mismatched tags", R"(<d:multistatus xmlns:d="DAV:"><d:response></d:href></d:multistatus>)",
     "error"},
    {"an undeclared prefix", R"(<d:multistatus><d:response/></d:multistatus>)", "error"},
    {"garbage after the root element", R"(<d:multistatus xmlns:d="DAV:"/><d:x>)", "error"},
    {"a second root element", R"(<d:multistatus xmlns:d="DAV:"/><d:multistatus xmlns:d="DAV:"/>)",
     "error"},
    {"entities that expand a thousand-fold",
     R"(<?xml version="1.0"?><!DOCTYPE d:multistatus [
          <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
          <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
          <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">]>
        <d:multistatus xmlns:d="DAV:"><d:response><d:href>/x</d:href><d:propstat><d:prop>
          <d:displayname>&e;</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status>
        </d:propstat></d:response></d:multistatus>)",
     "error"},
    {"an external entity is never fetched",
     R"(<?xml version="1.0"?><!DOCTYPE d:multistatus [<!ENTITY x SYSTEM "file:///etc/passwd">]>
        <d:multistatus xmlns:d="DAV:"><d:response><d:href>/x</d:href><d:propstat><d:prop>
          <d:displayname>&x;</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status>
        </d:propstat></d:response></d:multistatus>)",
     "/x displayname"},
};

void PrintTo(const ParserCase &c, std::ostream *out)
{
    *out << c.name;
}

class ParserTable : public ::testing::TestWithParam<ParserCase>
{
};

TEST_P(ParserTable, GivesTheResponsesOrAnError)
{
    const ParserCase &c = GetParam();
    const Multistatus answer = parseMultistatus(QByteArray(c.body), Calendar);
    EXPECT_EQ(summary(answer), c.expected) << c.name;
    if (!answer.ok()) {
        EXPECT_TRUE(answer.responses.isEmpty()) << c.name;
        EXPECT_FALSE(answer.error.isEmpty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Multistatus, ParserTable, ::testing::ValuesIn(ParserCases));

TEST(ParserLimits, DeepNestingAndHugeAnswersEndWithoutCrashing)
{
    // Nesting a hundred thousand deep inside a property, and the same without closing tags.
    const QByteArray open = QByteArray("<x>").repeated(100000);
    const QByteArray close = QByteArray("</x>").repeated(100000);
    const QByteArray head = R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>/a</d:href>)"
                            R"(<d:propstat><d:prop><d:displayname>)";
    const QByteArray tail = R"(</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status>)"
                            R"(</d:propstat></d:response></d:multistatus>)";
    EXPECT_EQ(summary(parseMultistatus(head + open + close + tail, Calendar)), "/a displayname+x");
    EXPECT_EQ(summary(parseMultistatus(head + open, Calendar)), "error");

    // Ten thousand responses.
    QByteArray many = R"(<d:multistatus xmlns:d="DAV:">)";
    for (int i = 0; i < 10000; ++i)
        many += "<d:response><d:href>/anna/werk/" + QByteArray::number(i) +
                ".ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
    many += "</d:multistatus>";
    EXPECT_EQ(parseMultistatus(many, Calendar).responses.size(), 10000);
}

TEST(ErrorBody, NamesThePreconditionsOfAnErrorAndNothingElse)
{
    const auto names = [](const char *body) {
        QStringList list;
        for (const DavChild &child : parseErrorBody(QByteArray(body)))
            list.append(child.nameSpace + QLatin1Char(' ') + child.name);
        return list.join(QLatin1Char(',')).toStdString();
    };
    EXPECT_EQ(
        names(R"(<?xml version="1.0"?><D:error xmlns:D="DAV:"><D:valid-sync-token/></D:error>)"),
        "DAV: valid-sync-token");
    EXPECT_EQ(names(R"(<error xmlns="DAV:"><no-uid-conflict xmlns="urn:ietf:params:xml:ns:caldav">)"
                    R"(<href>/x</href></no-uid-conflict></error>)"),
              "urn:ietf:params:xml:ns:caldav no-uid-conflict");
    EXPECT_EQ(names("Forbidden"), "");
    EXPECT_EQ(names(""), "");
    EXPECT_EQ(names(R"(<D:error xmlns:D="urn:other"><D:valid-sync-token/></D:error>)"), "");
    EXPECT_EQ(names(R"(<D:error xmlns:D="DAV:"><D:valid-sync-token>)"), "");
}

TEST(StatusLine, ReadsTheCodeOnly)
{
    EXPECT_EQ(statusOfLine(u"HTTP/1.1 404 Not Found"), 404);
    EXPECT_EQ(statusOfLine(u"  HTTP/1.0 200 OK\n"), 200);
    EXPECT_EQ(statusOfLine(u"HTTP/2 507"), 507);
    EXPECT_EQ(statusOfLine(u"404 Not Found"), 0);
    EXPECT_EQ(statusOfLine(u"HTTP/1.1 OK"), 0);
    EXPECT_EQ(statusOfLine(u"HTTP/1.1 20"), 0);
    EXPECT_EQ(statusOfLine(u""), 0);
}

// Every element of a body as "namespace name", with the text of elements that have one.
QStringList elementsOf(const QByteArray &body)
{
    QStringList elements;
    QXmlStreamReader reader(body);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            elements.append(reader.namespaceUri() + QLatin1Char(' ') + reader.name());
        else if (reader.isCharacters() && !reader.isWhitespace())
            elements.last() += QLatin1String(" = ") + reader.text();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

TEST(RequestBodies, NameTheirElementsInTheRightNamespaces)
{
    EXPECT_EQ(elementsOf(DavRequest::principalQuery()),
              QStringList({"DAV: propfind", "DAV: prop", "DAV: current-user-principal"}));
    EXPECT_EQ(elementsOf(DavRequest::homeSetQuery()),
              QStringList({"DAV: propfind", "DAV: prop",
                           "urn:ietf:params:xml:ns:caldav calendar-home-set"}));
    EXPECT_EQ(elementsOf(DavRequest::calendarsQuery()),
              QStringList({"DAV: propfind", "DAV: prop", "DAV: resourcetype", "DAV: displayname",
                           "urn:ietf:params:xml:ns:caldav supported-calendar-component-set",
                           "http://calendarserver.org/ns/ getctag", "DAV: sync-token"}));
    EXPECT_EQ(elementsOf(DavRequest::stateQuery()),
              QStringList({"DAV: propfind", "DAV: prop", "http://calendarserver.org/ns/ getctag",
                           "DAV: sync-token"}));
    EXPECT_EQ(elementsOf(DavRequest::etagsQuery()),
              QStringList({"DAV: propfind", "DAV: prop", "DAV: getetag", "DAV: resourcetype"}));
    // The first sync sends an empty token element; a later one the token as text.
    EXPECT_EQ(elementsOf(DavRequest::syncCollection({})),
              QStringList({"DAV: sync-collection", "DAV: sync-token", "DAV: sync-level = 1",
                           "DAV: prop", "DAV: getetag"}));
    EXPECT_EQ(elementsOf(DavRequest::syncCollection(QStringLiteral("http://x/sync/<1>&2"))),
              QStringList({"DAV: sync-collection", "DAV: sync-token = http://x/sync/<1>&2",
                           "DAV: sync-level = 1", "DAV: prop", "DAV: getetag"}));
    EXPECT_EQ(elementsOf(DavRequest::multiget(
                  {QStringLiteral("/anna/werk/a%20b.ics"), QStringLiteral("/anna/werk/x&y.ics")})),
              QStringList({"urn:ietf:params:xml:ns:caldav calendar-multiget", "DAV: prop",
                           "DAV: getetag", "urn:ietf:params:xml:ns:caldav calendar-data",
                           "DAV: href = /anna/werk/a%20b.ics", "DAV: href = /anna/werk/x&y.ics"}));
}

struct AddressCase
{
    const char *address;
    bool allowed;
};

TEST(Addresses, TheSyncGoesOnlyToHttpsOrToThisComputer)
{
    const AddressCase cases[] = {
        {"https://dav.example/", true},
        {"https://dav.example:8443/anna/werk/", true},
        {"http://127.0.0.1:5232/", true},
        {"http://[::1]:5232/", true},
        {"http://localhost/", true},
        {"http://LocalHost:8080/", true},
        {"http://dav.example/", false},
        {"http://127.0.0.2/", false},
        {"http://localhost.dav.example/", false},
        {"ftp://dav.example/", false},
        {"dav.example", false},
        {"/anna/werk/", false},
        {"", false},
        {"https://", false},
        {"https://anna@dav.example/", false},
        {"https://anna:geheim@dav.example/", false},
        {"http://anna:geheim@127.0.0.1/", false},
    };
    for (const AddressCase &c : cases) {
        const QString reason = DavAddress::refusal(QUrl(QString::fromLatin1(c.address)));
        EXPECT_EQ(reason.isEmpty(), c.allowed) << c.address << ": " << reason.toStdString();
        EXPECT_FALSE(reason.contains(QLatin1String("geheim"))) << c.address;
    }
}

TEST(Addresses, OneServerIsOneSchemeHostAndPort)
{
    const QUrl server(QStringLiteral("https://dav.example/anna/"));
    EXPECT_TRUE(DavAddress::sameOrigin(server, QUrl(QStringLiteral("https://DAV.example:443/x"))));
    EXPECT_FALSE(DavAddress::sameOrigin(server, QUrl(QStringLiteral("http://dav.example/"))));
    EXPECT_FALSE(DavAddress::sameOrigin(server, QUrl(QStringLiteral("https://dav.example:8443/"))));
    EXPECT_FALSE(DavAddress::sameOrigin(server, QUrl(QStringLiteral("https://evil.example/"))));
    EXPECT_FALSE(
        DavAddress::sameOrigin(server, QUrl(QStringLiteral("https://dav.example.evil.example/"))));
}

TEST(Addresses, HrefsOfNewMembersComeBackInTheFormTheServerAnswersAreRead)
{
    const QString href = DavAddress::memberHref(QStringLiteral("/anna/werk"),
                                                QStringLiteral("café 1@planwacht/x.ics"));
    EXPECT_EQ(href, QStringLiteral("/anna/werk/caf%C3%A9%201%40planwacht%2Fx.ics"));
    EXPECT_EQ(DavAddress::href(DavAddress::onServer(Calendar, href)), href);
    EXPECT_EQ(DavAddress::itemName(href), QStringLiteral("café 1@planwacht/x.ics"));
    EXPECT_EQ(
        DavAddress::onServer(Calendar, href).toString(QUrl::FullyEncoded),
        QStringLiteral("https://dav.example:8443/anna/werk/caf%C3%A9%201%40planwacht%2Fx.ics"));
    EXPECT_TRUE(
        DavAddress::sameCollection(QStringLiteral("/anna/werk"), QStringLiteral("/anna/werk/")));
    EXPECT_FALSE(
        DavAddress::sameCollection(QStringLiteral("/anna/werk"), QStringLiteral("/anna/")));
}

} // namespace
