// The calls the sync makes to a calendar server: find the user's calendars, ask what changed,
// fetch events, and write or delete one under the ETag the sync last saw.
#include "caldavclient.h"

#include "davaddress.h"
#include "davxml.h"

#include <QSet>

namespace Core::Sync {

using namespace DavNames;

namespace {

const QByteArray XmlType = QByteArrayLiteral("application/xml; charset=utf-8");
// The label promises UTF-8 and put() sends its bytes as they come, so whoever builds the event
// data must encode it that way.
const QByteArray CalendarType = QByteArrayLiteral("text/calendar; charset=utf-8");
// Hrefs per calendar-multiget: a few hundred kilobytes for ordinary events.
constexpr int MultigetPart = 100;
// Rounds of a sync-collection that the server cuts short, before the sync gives up on it.
constexpr int MaxSyncRounds = 1000;

bool isSuccess(int status)
{
    // 207 falls in this range too, so callers for which a multistatus has a meaning of its own
    // test for 207 before they come here.
    return status >= 200 && status <= 299;
}

// An ETag as If-Match wants it: quoted ("abc", W/"abc"), whether or not the server quoted it.
QString normalEtag(const QString &text)
{
    const QString etag = text.trimmed();
    // A bare abc becomes "abc" with its quotes, while "abc" and W/"abc" pass unchanged. Empty text
    // stays empty instead of turning into a pair of quotes, because callers use isEmpty() to see
    // that the server gave no ETag.
    if (etag.isEmpty() || etag.startsWith(QLatin1Char('"')) || etag.startsWith(QLatin1String("W/")))
        return etag;
    return QLatin1Char('"') + etag + QLatin1Char('"');
}

// Tells whether the precondition `name` is among the error elements of an answer. That tells apart
// refusals which share a status code, such as an unknown sync token or a UID already in use.
bool names(const QList<DavChild> &errors, const DavName &name)
{
    for (const DavChild &error : errors) {
        if (error.is(name))
            return true;
    }
    return false;
}

QString textOf(const DavResponse &response, const DavName &name)
{
    const DavProperty *property = response.found(name);
    // A property that is absent and one that is empty give the same empty string, so callers need
    // one test for both.
    return property ? property->text.trimmed() : QString();
}

DavCalendar calendarOf(const DavResponse &response)
{
    DavCalendar calendar;
    calendar.href = response.href;
    calendar.displayName = textOf(response, DisplayName);
    calendar.ctag = textOf(response, GetCtag);
    calendar.syncToken = textOf(response, SyncToken);
    if (const DavProperty *set = response.found(ComponentSet)) {
        // A component set that is present decides by itself: the flag is cleared first and comes
        // back when VEVENT is listed, in whatever letter case. Without a component set the flag
        // keeps the default DavCalendar gives it.
        calendar.holdsEvents = false;
        for (const DavChild &child : set->children) {
            if (child.is(Component) &&
                child.nameAttribute.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0)
                calendar.holdsEvents = true;
        }
    }
    return calendar;
}

bool isCalendar(const DavResponse &response)
{
    const DavProperty *type = response.found(ResourceType);
    return type && type->hasChild(Calendar);
}

bool isCollection(const DavResponse &response)
{
    const DavProperty *type = response.found(ResourceType);
    // Either sign is enough: the closing slash recognises a collection even when the server sent
    // no resource type for it.
    return response.href.endsWith(QLatin1Char('/')) || (type && type->hasChild(Collection));
}

// The response about the address asked (a Depth 0 answer may hold only that one).
const DavResponse *responseFor(const Multistatus &answer, const QUrl &url)
{
    const QString href = DavAddress::href(url);
    // The pointer returned points into `answer`, so the Multistatus must outlive it. With several
    // responses and no match the result is null; a single response is accepted even under another
    // href.
    for (const DavResponse &response : answer.responses) {
        if (DavAddress::sameCollection(response.href, href))
            return &response;
    }
    return answer.responses.size() == 1 ? &answer.responses.first() : nullptr;
}

// Failures after which trying the next way to find the calendars makes no sense.
bool endsDiscovery(Status status)
{
    // Statuses outside this list let discover() go on: a server may refuse one address and still
    // name the principal at the next.
    return status == Status::Unauthorised || status == Status::Certificate ||
           status == Status::Timeout || status == Status::TooLarge || status == Status::Network ||
           status == Status::RefusedAddress;
}

} // namespace

struct CalDavClient::Query
{
    // Says whether `answer` can be used; callers check it before they read the responses.
    Outcome outcome;
    Multistatus answer;
    // It can differ from the address asked, so responseFor() gets this one to find the response
    // about the resource itself.
    QUrl url; // the address that answered
};

CalDavClient::CalDavClient(const Account &account)
    : m_server(account.server)
    , m_connection(account.server, account.user, account.password, account.caFile)
{}

QUrl CalDavClient::urlOf(const QString &href) const
{
    // Hrefs are completed against the account's server, not against the address that last
    // answered, so later calls go where the account points.
    return DavAddress::onServer(m_server, href);
}

Subject CalDavClient::subject(const QString &calendar, const QString &item, bool creating) const
{
    // The user info is taken out of the address because a Subject serves to describe failures, and
    // a user name or password has no place there.
    return {DavAddress::serverName(m_server), m_server.toDisplayString(QUrl::RemoveUserInfo),
            calendar, item, creating};
}

Outcome CalDavClient::outcomeOf(const HttpAnswer &answer, const Subject &about) const
{
    // With an HTTP answer the status decides; without one the connection's own failure and reason
    // are passed on, with 0 as the status.
    Outcome outcome = answer.answered() ? statusOutcome(answer.status, about)
                                        : Outcome{answer.failure, 0, answer.reason};
    // Copied afterwards, since the outcome above is built without the server's request to slow
    // down.
    outcome.slowDown = answer.slowDown;
    return outcome;
}

// Sends one PROPFIND and accepts nothing but a readable 207. An ordinary 200, for instance from a
// web page at that address, counts as a success by its status but has no properties to read, so it
// is turned into a bad answer.
CalDavClient::Query CalDavClient::propfind(const QUrl &url, int depth, const QByteArray &body,
                                           const Subject &about)
{
    Query query;
    const HttpAnswer answer = m_connection.send(
        "PROPFIND", url, body, {{"Depth", QByteArray::number(depth)}, {"Content-Type", XmlType}});
    query.url = answer.url;
    if (!answer.answered() || answer.status != 207) {
        query.outcome = outcomeOf(answer, about);
        if (query.outcome.ok()) // 2xx but no multistatus
            query.outcome =
                badAnswer(about, QStringLiteral("HTTP %1 in plaats van 207").arg(answer.status));
        return query;
    }
    // Parsed with the address that answered, the base for the hrefs in the body.
    query.answer = parseMultistatus(answer.body, answer.url);
    if (!query.answer.ok())
        query.outcome = badAnswer(about, query.answer.error);
    query.outcome.slowDown = answer.slowDown;
    return query;
}

// Works from the address given towards the list of calendars: address, principal, calendar home,
// then the home's members. A step is skipped when an earlier one already gave its result, and an
// address that is itself a calendar ends the search at once with that one calendar. Failures are
// written into the Outcome part of the result, which leaves its other fields as they were.
Discovery CalDavClient::discover()
{
    Discovery result;
    QUrl address = m_server;
    // An address without a path and one with just "/" must be treated alike: the test below skips
    // the probe for both.
    if (address.path().isEmpty())
        address.setPath(QStringLiteral("/"));
    const QString server = DavAddress::serverName(m_server);
    QUrl principal;
    QUrl home;
    Outcome probeFailure;

    // What the address itself is, unless it is only the server.
    if (address.path() != QLatin1String("/")) {
        const Query probe = propfind(address, 0, DavRequest::addressQuery(), subject());
        if (endsDiscovery(probe.outcome.status)) {
            static_cast<Outcome &>(result) = probe.outcome;
            return result;
        }
        // Kept for later: a failure here is reported as the result only if the server's general
        // addresses name no principal either.
        probeFailure = probe.outcome;
        // Stored apart from the overall outcome, so that a search which succeeds by another route
        // still shows how the given address itself answered.
        result.address = probe.outcome;
        if (const DavResponse *self =
                probe.outcome.ok() ? responseFor(probe.answer, probe.url) : nullptr) {
            if (isCalendar(*self)) {
                result.calendars.append(calendarOf(*self));
                return result;
            }
            // The home set is preferred to the principal because it saves the request that would
            // ask the principal for it. An href may be relative, so it is resolved against the
            // address of the response it came in.
            if (const DavProperty *set = self->found(CalendarHomeSet); set && !set->hrefs.isEmpty())
                home = self->url.resolved(QUrl(set->hrefs.first(), QUrl::TolerantMode));
            else if (const DavProperty *p = self->found(CurrentUserPrincipal);
                     p && !p->hrefs.isEmpty())
                principal = self->url.resolved(QUrl(p->hrefs.first(), QUrl::TolerantMode));
        }
    }

    // The server's well-known address, then its root, name the user's principal.
    const QUrl wellKnown = DavAddress::onServer(m_server, QStringLiteral("/.well-known/caldav"));
    // The test at the top skips both addresses when the probe already found something, and skips
    // the root when the well-known address named the principal.
    for (const QUrl &url : {wellKnown, DavAddress::onServer(m_server, QStringLiteral("/"))}) {
        if (!home.isEmpty() || !principal.isEmpty())
            break;
        const Query query = propfind(url, 0, DavRequest::principalQuery(), subject());
        if (endsDiscovery(query.outcome.status)) {
            static_cast<Outcome &>(result) = query.outcome;
            return result;
        }
        if (!query.outcome.ok())
            continue;
        const DavResponse *self = responseFor(query.answer, query.url);
        // More lenient than responseFor() alone: when several responses came and none is about the
        // address asked, the first one is tried for a principal.
        if (!self && !query.answer.responses.isEmpty())
            self = &query.answer.responses.first();
        if (const DavProperty *p = self ? self->found(CurrentUserPrincipal) : nullptr;
            p && !p->hrefs.isEmpty())
            principal = self->url.resolved(QUrl(p->hrefs.first(), QUrl::TolerantMode));
    }
    if (home.isEmpty() && principal.isEmpty()) {
        // The failure of the address the user typed says more than the general message below,
        // which is left for a probe that succeeded or was not made.
        if (!probeFailure.ok()) {
            static_cast<Outcome &>(result) = probeFailure;
            return result;
        }
        static_cast<Outcome &>(result) =
            badAnswer(subject(), QStringLiteral("de server noemt geen agenda's van je"));
        return result;
    }

    // Reached with a principal but no home: one more request asks the principal where its
    // calendars are. Here a failure is final, as there is no other place left to ask.
    if (home.isEmpty()) {
        result.principalHref = DavAddress::href(principal);
        const Query query = propfind(principal, 0, DavRequest::homeSetQuery(), subject());
        if (!query.outcome.ok()) {
            static_cast<Outcome &>(result) = query.outcome;
            return result;
        }
        const DavResponse *self = responseFor(query.answer, query.url);
        const DavProperty *set = self ? self->found(CalendarHomeSet) : nullptr;
        if (!set || set->hrefs.isEmpty()) {
            static_cast<Outcome &>(result) =
                badAnswer(subject(), QStringLiteral("de server noemt geen map met je agenda's"));
            return result;
        }
        home = self->url.resolved(QUrl(set->hrefs.first(), QUrl::TolerantMode));
    }
    // Later calls build their addresses with urlOf(), which starts from the account's server, so
    // calendars kept at another origin cannot be reached through this client. The message names
    // the other server so that the user can decide to enter it.
    if (!DavAddress::sameOrigin(home, m_server)) {
        static_cast<Outcome &>(result) = {
            Status::RefusedAddress, 0,
            QStringLiteral("De server %1 bewaart je agenda's op een andere server (%2). Vertrouw "
                           "je die, geef dan dat adres zelf op.")
                .arg(server, DavAddress::serverName(home))};
        return result;
    }
    result.homeHref = DavAddress::href(home);

    // Depth 1 asks for the home and its direct members; calendars nested deeper are not looked
    // for.
    const Query list = propfind(home, 1, DavRequest::calendarsQuery(), subject());
    if (!list.outcome.ok()) {
        static_cast<Outcome &>(result) = list.outcome;
        return result;
    }
    for (const DavResponse &response : list.answer.responses) {
        // The home is left out even if the server marks it as a calendar. Calendars without events
        // do come along, with holdsEvents false, and an empty list is still a success.
        if (isCalendar(response) && !DavAddress::sameCollection(response.href, result.homeHref))
            result.calendars.append(calendarOf(response));
    }
    return result;
}

CollectionState CalDavClient::state(const DavCalendar &calendar)
{
    CollectionState result;
    const QUrl url = urlOf(calendar.href);
    const Query query = propfind(url, 0, DavRequest::stateQuery(), subject(calendar.name()));
    static_cast<Outcome &>(result) = query.outcome;
    if (!query.outcome.ok())
        return result;
    // Success does not promise values: ctag and sync token stay empty when the server does not
    // give them or no response is about this calendar.
    if (const DavResponse *self = responseFor(query.answer, query.url)) {
        result.ctag = textOf(*self, GetCtag);
        result.syncToken = textOf(*self, SyncToken);
    }
    return result;
}

// Asks for the changes since `token`, an empty token asking for the whole content, and repeats
// while the server cuts its report short. Say the first round answers token A with token B and a
// 507 for the calendar: the second round asks from B, and so on until a round has no 507. The
// changes are gathered across the rounds and handed over, with the last token, once the final
// round is in.
SyncReport CalDavClient::syncCollection(const DavCalendar &calendar, const QString &token)
{
    SyncReport result;
    const QUrl url = urlOf(calendar.href);
    const Subject about = subject(calendar.name());
    QString from = token;
    QHash<QString, QString> changed; // href -> ETag, in the order first seen
    // A QHash has no order of its own, so the hrefs are listed here as they come in.
    QStringList order;
    QSet<QString> removed;
    bool slowDown = false; // in any round
    for (int round = 0;; ++round) {
        // Rounds count from 0, so 1000 requests are made at most; a server that reports 507
        // without end cannot hold the sync here.
        if (round == MaxSyncRounds) {
            static_cast<Outcome &>(result) = badAnswer(
                subject(), QStringLiteral("de server blijft zijn wijzigingen in delen sturen"));
            return result;
        }
        const HttpAnswer answer = m_connection.send("REPORT", url, DavRequest::syncCollection(from),
                                                    {{"Depth", "0"}, {"Content-Type", XmlType}});
        // One round asking to slow down counts for the whole call. It is kept in a local variable
        // because assigning the Outcome part overwrites the flag in `result`.
        slowDown = slowDown || answer.slowDown;
        result.slowDown = slowDown;
        if (answer.answered() && answer.status != 207) {
            // The server no longer knows the token: a precondition of its own, whatever status
            // it comes with (403 as the standard has it, 409 or 410 from some servers).
            if (!from.isEmpty() && !isSuccess(answer.status) &&
                names(parseErrorBody(answer.body), ValidSyncToken)) {
                // Has an outcome of its own, so the caller can tell a worn-out token from a
                // refusal of the calendar itself. It applies only when a token was sent.
                static_cast<Outcome &>(result) = tokenInvalid(answer.status, about);
                result.slowDown = slowDown;
                return result;
            }
        }
        if (!answer.answered() || answer.status != 207) {
            static_cast<Outcome &>(result) = outcomeOf(answer, about);
            if (result.ok())
                static_cast<Outcome &>(result) = badAnswer(
                    subject(), QStringLiteral("HTTP %1 in plaats van 207").arg(answer.status));
            result.slowDown = slowDown;
            return result;
        }
        const Multistatus report = parseMultistatus(answer.body, answer.url);
        if (!report.ok()) {
            static_cast<Outcome &>(result) = badAnswer(subject(), report.error);
            return result;
        }
        // Without a new token there is nothing to ask the next round or the next sync from, so the
        // report is refused as a whole.
        if (report.syncToken.isEmpty()) {
            static_cast<Outcome &>(result) =
                badAnswer(subject(), QStringLiteral("er staat geen nieuwe sync-token in"));
            return result;
        }
        result.skipped += report.skipped;
        bool truncated = false;
        for (const DavResponse &response : report.responses) {
            // Must come before the test for a closing slash: the calendar's own href may end in
            // one, and its 507 would then be passed over, ending the rounds too early.
            if (DavAddress::sameCollection(response.href, calendar.href)) {
                // The calendar itself: 507 says there is more to come.
                truncated = truncated || response.status == 507;
                continue;
            }
            if (response.href.endsWith(QLatin1Char('/')))
                continue; // a collection inside the calendar holds no events
            if (response.status == 404 || response.status == 410) {
                removed.insert(response.href);
                changed.remove(response.href);
                continue;
            }
            const QString etag = normalEtag(textOf(response, GetEtag));
            // Such an item is reported as skipped, neither changed nor removed, since its state is
            // unknown. A response status of 0 is let through and judged by its ETag alone.
            if (etag.isEmpty() || (response.status != 0 && !isSuccess(response.status))) {
                result.skipped.append(QStringLiteral("de server gaf voor '%1' geen ETag")
                                          .arg(DavAddress::itemName(response.href)));
                continue;
            }
            // The latest word on an href wins: an event removed in one round and back in a later
            // one counts as changed, and a newer ETag replaces the older. The branch for 404 and
            // 410 does the reverse.
            removed.remove(response.href);
            if (!changed.contains(response.href))
                order.append(response.href);
            changed.insert(response.href, etag);
        }
        // Serves both as the start of the next round and, after the last one, as the token handed
        // back.
        from = report.syncToken;
        if (!truncated)
            break;
    }
    for (const QString &href : std::as_const(order)) {
        // Hrefs that a later round removed are still in `order`, but no longer in the hash.
        if (changed.contains(href))
            result.changed.append({href, changed.value(href)});
    }
    result.removed = QStringList(removed.cbegin(), removed.cend());
    // A QSet gives its items in no fixed order; sorting makes the result the same for the same
    // removals.
    result.removed.sort();
    // Set only after a complete run: a failure in a later round returns no token, so a caller
    // cannot move on past changes it was not given.
    result.syncToken = from;
    return result;
}

// Lists the calendar's whole content with one Depth 1 request, without a sync token. An event for
// which the server gave no ETag is named in `skipped`, so that its absence from the members need
// not be taken for a removal.
MemberList CalDavClient::etags(const DavCalendar &calendar)
{
    MemberList result;
    const QUrl url = urlOf(calendar.href);
    const Query query = propfind(url, 1, DavRequest::etagsQuery(), subject(calendar.name()));
    static_cast<Outcome &>(result) = query.outcome;
    if (!query.outcome.ok())
        return result;
    result.skipped = query.answer.skipped;
    for (const DavResponse &response : query.answer.responses) {
        // A Depth 1 answer includes the calendar itself, and it may hold collections; neither is
        // an event.
        if (DavAddress::sameCollection(response.href, calendar.href) || isCollection(response))
            continue;
        const QString etag = normalEtag(textOf(response, GetEtag));
        if (etag.isEmpty())
            result.skipped.append(QStringLiteral("de server gaf voor '%1' geen ETag")
                                      .arg(DavAddress::itemName(response.href)));
        else
            result.members.append({response.href, etag});
    }
    return result;
}

// Asks for one part of the hrefs in a single request. Status::TooLarge is passed back like other
// failures, and multiget() then divides the part.
EventList CalDavClient::multigetPart(const DavCalendar &calendar, const QStringList &hrefs)
{
    EventList result;
    const QUrl url = urlOf(calendar.href);
    const HttpAnswer answer = m_connection.send("REPORT", url, DavRequest::multiget(hrefs),
                                                {{"Depth", "1"}, {"Content-Type", XmlType}});
    if (!answer.answered() || answer.status != 207) {
        static_cast<Outcome &>(result) = outcomeOf(answer, subject(calendar.name()));
        if (result.ok())
            static_cast<Outcome &>(result) = badAnswer(
                subject(), QStringLiteral("HTTP %1 in plaats van 207").arg(answer.status));
        return result;
    }
    const Multistatus report = parseMultistatus(answer.body, answer.url);
    if (!report.ok()) {
        static_cast<Outcome &>(result) = badAnswer(subject(), report.error);
        return result;
    }
    result.slowDown = answer.slowDown;
    result.skipped = report.skipped;
    QSet<QString> answered;
    for (const DavResponse &response : report.responses) {
        // Noted before the response is judged, so that a missing event or one without data is not
        // reported a second time by the loop at the end.
        answered.insert(response.href);
        const QString name = DavAddress::itemName(response.href);
        // Gone from the server, which is kept apart from `skipped`, where the event may still
        // exist but could not be read.
        if (response.status == 404 || response.status == 410) {
            result.missing.append(response.href);
            continue;
        }
        const DavProperty *data = response.found(CalendarData);
        if (!data || data->text.trimmed().isEmpty()) {
            result.skipped.append(
                QStringLiteral("de server gaf voor '%1' geen agendagegevens").arg(name));
            continue;
        }
        result.events.append(
            {response.href, normalEtag(textOf(response, GetEtag)), data->text.toUtf8()});
    }
    for (const QString &href : hrefs) {
        // The server's silence about an href is no proof that the event is gone, so it goes to
        // `skipped` and not to `missing`.
        if (!answered.contains(href))
            result.skipped.append(
                QStringLiteral("de server gaf '%1' niet terug").arg(DavAddress::itemName(href)));
    }
    return result;
}

// Collects the events in parts and joins the answers. No hrefs means no request and an empty
// result.
EventList CalDavClient::multiget(const DavCalendar &calendar, const QStringList &hrefs)
{
    EventList result;
    // Parts to ask, each halved when its answer is larger than the limit, down to one event.
    QList<QStringList> parts;
    // 250 hrefs give parts of 100, 100 and 50; mid() stops at the end of the list by itself.
    for (qsizetype i = 0; i < hrefs.size(); i += MultigetPart)
        parts.append(hrefs.mid(i, MultigetPart));
    while (!parts.isEmpty()) {
        const QStringList part = parts.takeFirst();
        const EventList answer = multigetPart(calendar, part);
        result.slowDown = result.slowDown || answer.slowDown;
        if (answer.status == Status::TooLarge) {
            // One event cannot be divided further: it is skipped by name and the other parts go
            // on.
            if (part.size() == 1) {
                result.skipped.append(QStringLiteral("'%1' is groter dan de grens van een "
                                                     "antwoord")
                                          .arg(DavAddress::itemName(part.first())));
                continue;
            }
            // A part here has at least two hrefs, so both halves hold something and the dividing
            // comes to an end. Five hrefs become two and three; the second half is prepended
            // first, which puts the first half at the front and keeps the order asked.
            const qsizetype half = part.size() / 2;
            parts.prepend(part.mid(half));
            parts.prepend(part.first(half));
            continue;
        }
        if (!answer.ok()) {
            const bool slowDown = result.slowDown;
            // Takes over only the outcome of the failed part; events from earlier parts stay in
            // the result. The flag is saved around it because the assignment would lose a request
            // to slow down from an earlier part.
            static_cast<Outcome &>(result) = answer;
            result.slowDown = slowDown;
            return result;
        }
        result.events += answer.events;
        result.missing += answer.missing;
        result.skipped += answer.skipped;
    }
    return result;
}

EventFetch CalDavClient::get(const DavCalendar &calendar, const QString &href)
{
    EventFetch result;
    const HttpAnswer answer = m_connection.send("GET", urlOf(href));
    static_cast<Outcome &>(result) = outcomeOf(answer, subject(calendar.name(), href));
    // The event is filled in only on success, so the body of an error page is not taken for
    // calendar data.
    if (result.ok())
        result.event = {href, normalEtag(QString::fromLatin1(answer.etag)), answer.body};
    return result;
}

// The write shared by putNew() and putUpdate(). The condition header comes from the caller and is
// what protects an event on the server from being overwritten; nothing here adds one when it is
// lacking.
WriteResult CalDavClient::put(const QString &href, const QByteArray &data,
                              const HttpHeaders &condition, const Subject &about)
{
    WriteResult result;
    HttpHeaders headers = condition;
    headers.append({"Content-Type", CalendarType});
    HttpAnswer answer = m_connection.send("PUT", urlOf(href), data, headers);
    QList<DavChild> errors;
    if (answer.answered() && answer.status == 207) {
        // Some servers answer a refused write with a multistatus naming the real status.
        const Multistatus report = parseMultistatus(answer.body, answer.url);
        if (!report.ok() || report.responses.isEmpty()) {
            static_cast<Outcome &>(result) =
                badAnswer(subject(), report.ok() ? QStringLiteral("een leeg antwoord op een PUT")
                                                 : report.error);
            return result;
        }
        errors = report.responses.first().errors;
        // The inner status takes the place of the 207, so the checks below judge the write as if
        // the server had answered with that status directly.
        answer.status = report.responses.first().status;
    } else if (answer.answered() && !isSuccess(answer.status)) {
        errors = parseErrorBody(answer.body);
    }
    // Checked before the general outcome, which goes by the status and would not show that the UID
    // is the trouble.
    if (answer.answered() && !isSuccess(answer.status) && names(errors, NoUidConflict)) {
        static_cast<Outcome &>(result) = uidConflict(answer.status, about);
        return result;
    }
    static_cast<Outcome &>(result) = outcomeOf(answer, about);
    if (!result.ok())
        return result;
    // An ETag that If-Match can use: a weak one never matches a strong comparison.
    const QString etag = normalEtag(QString::fromLatin1(answer.etag));
    if (!etag.isEmpty() && !etag.startsWith(QLatin1String("W/"))) {
        result.etag = etag;
        return result;
    }
    // The write has succeeded but gave no ETag fit for If-Match, so the server is asked for it. If
    // that fails the result is still a success with an empty ETag, and with that ETag putUpdate()
    // and remove() refuse to act.
    const Query query = propfind(urlOf(href), 0, DavRequest::propfind({GetEtag}), about);
    if (query.outcome.ok()) {
        if (const DavResponse *self = responseFor(query.answer, query.url))
            result.etag = normalEtag(textOf(*self, GetEtag));
    }
    return result;
}

WriteResult CalDavClient::putNew(const DavCalendar &calendar, const QString &href,
                                 const QByteArray &data)
{
    Subject about = subject(calendar.name(), href, true);
    about.writing = true;
    // "*" matches whatever exists at the address, so the server refuses the write when something
    // is already there instead of replacing it.
    return put(href, data, {{"If-None-Match", "*"}}, about);
}

WriteResult CalDavClient::putUpdate(const DavCalendar &calendar, const QString &href,
                                    const QByteArray &data, const QString &etag)
{
    Subject about = subject(calendar.name(), href);
    about.writing = true;
    if (etag.isEmpty()) {
        // Without the ETag last seen, a write could overwrite a change nobody here has seen.
        WriteResult refused;
        // Shaped as the 412 a server gives when the ETag no longer matches, without sending a
        // request, so callers need one way of handling both.
        static_cast<Outcome &>(refused) = statusOutcome(412, about);
        return refused;
    }
    return put(href, data, {{"If-Match", etag.toUtf8()}}, about);
}

Outcome CalDavClient::remove(const DavCalendar &calendar, const QString &href, const QString &etag)
{
    Subject about = subject(calendar.name(), href);
    about.writing = true;
    if (etag.isEmpty())
        return statusOutcome(412, about); // never delete what nobody here has seen
    HttpAnswer answer = m_connection.send("DELETE", urlOf(href), {}, {{"If-Match", etag.toUtf8()}});
    if (answer.answered() && answer.status == 207) {
        const Multistatus report = parseMultistatus(answer.body, answer.url);
        if (!report.ok())
            return badAnswer(subject(), report.error);
        for (const DavResponse &response : report.responses) {
            // The first item that failed decides the outcome. When none did, the status stays 207,
            // which lies in the success range.
            if (response.status != 0 && !isSuccess(response.status)) {
                answer.status = response.status;
                break;
            }
        }
    }
    return outcomeOf(answer, about);
}

} // namespace Core::Sync
