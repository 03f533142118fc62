// A calendar server held in memory, behind the same interface as the real client: the sync's
// model test runs the engine against it. It keeps its history, so that a sync-token names a past
// state and the test can tell what changed since any token a desktop kept.
#include "memorycalendar.h"

#include <QCryptographicHash>

namespace ModelTest {

MemoryCalendar::MemoryCalendar(const QString &href)
    : MemoryCalendar(href, Quirks())
{}

MemoryCalendar::MemoryCalendar(const QString &href, Quirks quirks)
    : m_href(href)
    , m_quirks(quirks)
{}

Subject MemoryCalendar::subject(const QString &item) const
{
    return {QStringLiteral("model"), m_href, QStringLiteral("Werk"), item, false, false};
}

// A member's href starts with the calendar's and is longer: for "/cal/", "/cal/a.ics" is one and
// "/cal/" itself is not.
bool MemoryCalendar::isMember(const QString &href) const
{
    return href.startsWith(m_href) && href.size() > m_href.size();
}

QString MemoryCalendar::currentToken() const
{
    // The first token is t-1-0, and one write later it is t-1-1. The incarnation keeps apart equal
    // revisions of a calendar that was made again or restored.
    if (!m_quirks.tokensByContent)
        return QStringLiteral("t-%1-%2").arg(m_incarnation).arg(m_revision);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // QMap goes through its keys in order, so equal contents give an equal hash whatever the order
    // of the writes. The data is not hashed: a new ETag stands for a change in it.
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
        hash.addData((it.key() + u' ' + it->etag + u'\n').toUtf8());
    return QStringLiteral("c-") + QString::fromLatin1(hash.result().toHex());
}

// Compares the hrefs and ETags kept under the token with those of now. An object made and deleted
// in between shows in neither set, and one deleted and made again under a new ETag counts as
// changed.
std::optional<MemoryCalendar::Changes> MemoryCalendar::changesSince(const QString &token) const
{
    QMap<QString, QString> then;
    if (m_history.contains(token)) {
        then = m_history.value(token);
    } else if (m_quirks.tokensByContent && token == currentToken()) {
        // A token made from the contents is known when it matches the present ones, even if the
        // history doesn't hold it. The comparison below then finds no change.
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
            then.insert(it.key(), it->etag);
    } else {
        // An unknown token is not the same as no changes: callers must tell nullopt from two empty
        // sets.
        return std::nullopt;
    }
    Changes changes;
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
        // An href that is new since then gives an empty string here, which differs from its ETag,
        // so new objects count as changed too.
        if (then.value(it.key()) != it->etag)
            changes.changed.insert(it.key());
    }
    for (auto it = then.cbegin(); it != then.cend(); ++it) {
        if (!m_objects.contains(it.key()))
            changes.removed.insert(it.key());
    }
    return changes;
}

CollectionState MemoryCalendar::state(const DavCalendar &)
{
    ++m_requests;
    CollectionState state;
    if (!m_exists) {
        static_cast<Outcome &>(state) = statusOutcome(404, subject());
        return state;
    }
    const QString token = currentToken();
    QMap<QString, QString> now;
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
        now.insert(it.key(), it->etag);
    // Only tokens that pass through here get into the history, so a state nobody asked for can't
    // be reported from later. It is kept even without sync-collection, where the ctag still serves
    // changesSince().
    m_history.insert(token, now);
    state.ctag = token;
    if (!m_quirks.noSyncCollection)
        state.syncToken = token;
    return state;
}

SyncReport MemoryCalendar::syncCollection(const DavCalendar &calendar, const QString &token)
{
    ++m_requests;
    SyncReport report;
    if (!m_exists || m_quirks.noSyncCollection) {
        // 403 says that the calendar is there but doesn't do this report, 404 that the calendar is
        // gone.
        static_cast<Outcome &>(report) = statusOutcome(m_exists ? 403 : 404, subject());
        return report;
    }
    // No token means a first sync: every member is listed as changed and none as removed.
    if (token.isEmpty()) {
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
            report.changed.append({it.key(), it->etag});
    } else {
        const auto changes = changesSince(token);
        if (!changes) {
            static_cast<Outcome &>(report) = tokenInvalid(403, subject());
            return report;
        }
        // changesSince() takes these hrefs from m_objects, so value() finds each of them.
        for (const QString &href : changes->changed)
            report.changed.append({href, m_objects.value(href).etag});
        report.removed = QStringList(changes->removed.cbegin(), changes->removed.cend());
    }
    --m_requests; // the token comes with the answer, not by a request of its own
    // Calling state() also records this state under its token, so that the next report can start
    // from it.
    report.syncToken = state(calendar).syncToken;
    return report;
}

// Unlike state(), this gives no token and records nothing in the history.
MemberList MemoryCalendar::etags(const DavCalendar &)
{
    ++m_requests;
    MemberList list;
    if (!m_exists) {
        static_cast<Outcome &>(list) = statusOutcome(404, subject());
        return list;
    }
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
        list.members.append({it.key(), it->etag});
    return list;
}

EventList MemoryCalendar::multiget(const DavCalendar &, const QStringList &hrefs)
{
    ++m_requests;
    EventList list;
    if (!m_exists) {
        static_cast<Outcome &>(list) = statusOutcome(404, subject());
        return list;
    }
    // An href that is gone goes to the missing list and doesn't fail the whole call.
    for (const QString &href : hrefs) {
        const auto it = m_objects.constFind(href);
        if (it == m_objects.cend())
            list.missing.append(href);
        else
            list.events.append({href, it->etag, it->data});
    }
    return list;
}

EventFetch MemoryCalendar::get(const DavCalendar &, const QString &href)
{
    ++m_requests;
    EventFetch fetch;
    const auto it = m_objects.constFind(href);
    if (!m_exists || it == m_objects.cend()) {
        static_cast<Outcome &>(fetch) = statusOutcome(404, subject(href));
        return fetch;
    }
    fetch.event = {href, it->etag, it->data};
    return fetch;
}

QString MemoryCalendar::uidOf(const QByteArray &data) const
{
    // Finds UID: only at the start of a line. In "BEGIN:VEVENT\r\nUID:a1\r\n" the match is at 13,
    // the value starts at 18 and ends before the newline at 21, and trimming takes off the
    // carriage return, leaving "a1".
    const qsizetype at = data.startsWith("UID:") ? 0 : data.indexOf("\nUID:");
    if (at < 0)
        return {};
    const qsizetype from = at == 0 ? 4 : at + 5;
    const qsizetype end = data.indexOf('\n', from);
    return QString::fromUtf8(data.mid(from, end < 0 ? -1 : end - from).trimmed());
}

std::optional<QString> MemoryCalendar::hrefOfUid(const QString &uid) const
{
    // The objects by UID, made again whenever the objects changed other than by one write.
    if (m_uidsStale) {
        // The map is mutable, so this const lookup can rebuild it. Calls that replace or clear the
        // objects only set the flag, and the cost falls on the next putNew().
        m_uids.clear();
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
            m_uids.insert(uidOf(it->data), it.key());
        m_uidsStale = false;
    }
    const auto it = m_uids.constFind(uid);
    if (it == m_uids.cend() || !m_objects.contains(*it))
        return std::nullopt;
    return *it;
}

// With the quirk, what the server holds differs from what the client sent. The line goes before
// the first END:VEVENT, and data without one is stored as it came.
QByteArray MemoryCalendar::stored(const QByteArray &data)
{
    if (!m_quirks.rewritesOnPut)
        return data;
    QByteArray copy = data;
    const qsizetype end = copy.indexOf("END:VEVENT");
    if (end >= 0)
        copy.insert(end, "X-MODEL-STORED:" + QByteArray::number(m_revision) + "\r\n");
    return copy;
}

// Each write must come through here: without a new revision, the t- token would stay the same and
// hide the change.
void MemoryCalendar::changed(const QString &href)
{
    ++m_revision;
    Q_UNUSED(href);
}

// The checks come first and nothing changes until all have passed, so a refused write leaves
// objects, revision and ETags as they were.
WriteResult MemoryCalendar::putNew(const DavCalendar &, const QString &href,
                                   const QByteArray &data)
{
    ++m_requests;
    WriteResult result;
    Subject about = subject(href);
    about.creating = true;
    if (!m_exists || !isMember(href)) {
        static_cast<Outcome &>(result) = statusOutcome(404, about);
        return result;
    }
    if (m_objects.contains(href)) {
        static_cast<Outcome &>(result) = statusOutcome(412, about);
        return result;
    }
    const QString uid = uidOf(data);
    // A UID may be in the calendar once, also under another href. Data without a UID counts as
    // having an empty one, so a second such object is refused too.
    if (hrefOfUid(uid).has_value()) {
        static_cast<Outcome &>(result) = uidConflict(409, about);
        return result;
    }
    // Comes before stored(), which writes the new revision into the data.
    changed(href);
    // m_etags only goes up, also across makeAgain() and restore(), so no ETag is given twice.
    const QString etag = QStringLiteral("\"e%1\"").arg(++m_etags);
    m_objects.insert(href, {etag, stored(data)});
    if (!m_uidsStale)
        m_uids.insert(uid, href);
    if (!m_quirks.noEtagOnPut)
        result.etag = etag;
    return result;
}

WriteResult MemoryCalendar::putUpdate(const DavCalendar &, const QString &href,
                                      const QByteArray &data, const QString &etag)
{
    WriteResult result;
    // Refused before the request is counted, as a write that never goes out.
    if (etag.isEmpty()) {
        static_cast<Outcome &>(result) = statusOutcome(412, subject(href));
        return result;
    }
    ++m_requests;
    const auto it = m_objects.find(href);
    if (!m_exists) {
        static_cast<Outcome &>(result) = statusOutcome(404, subject(href));
        return result;
    }
    // An object that is gone and one that has changed both answer 412 here, while remove() answers
    // 404 for one that is gone.
    if (it == m_objects.end() || it->etag != etag) {
        static_cast<Outcome &>(result) = statusOutcome(412, subject(href));
        return result;
    }
    changed(href);
    it->etag = QStringLiteral("\"e%1\"").arg(++m_etags);
    it->data = stored(data);
    m_uidsStale = true; // its UID may be another now
    if (!m_quirks.noEtagOnPut)
        result.etag = it->etag;
    return result;
}

Outcome MemoryCalendar::remove(const DavCalendar &, const QString &href, const QString &etag)
{
    if (etag.isEmpty())
        return statusOutcome(412, subject(href));
    ++m_requests;
    const auto it = m_objects.find(href);
    if (!m_exists || it == m_objects.end())
        return statusOutcome(404, subject(href));
    if (it->etag != etag)
        return statusOutcome(412, subject(href));
    m_objects.erase(it);
    changed(href);
    return {};
}

// The history goes too, so the t- tokens given before are unknown from now on.
void MemoryCalendar::drop()
{
    m_uidsStale = true;
    m_exists = false;
    m_objects.clear();
    m_history.clear();
}

void MemoryCalendar::makeAgain()
{
    m_uidsStale = true;
    m_exists = true;
    m_objects.clear();
    m_history.clear();
    // After t-1-5 the new calendar starts at t-2-0. The number comes from m_incarnations, the
    // highest given so far, since after a restore the backup's own number may be lower.
    m_incarnation = ++m_incarnations;
    m_revision = 0;
}

void MemoryCalendar::empty()
{
    m_uidsStale = true;
    // keys() is a copy, so removing inside the loop doesn't disturb it. Each object counts as a
    // write of its own: three objects raise the revision by three. The history stays, so a report
    // from an older token lists them as removed.
    for (const QString &href : m_objects.keys()) {
        m_objects.remove(href);
        changed(href);
    }
}

void MemoryCalendar::restore(const Backup &backup)
{
    m_uidsStale = true;
    m_objects = backup.objects;
    // The tokens given after the backup are unknown to the server as it is now.
    for (auto it = m_history.begin(); it != m_history.end();) {
        const QStringList parts = it.key().split(u'-');
        // With a backup of incarnation 1 at revision 4, t-1-3 and t-1-4 stay known, while t-1-6
        // and any t-2 token go. Tokens that start with c- are not touched.
        const bool later = it.key().startsWith(QStringLiteral("t-")) &&
                           (parts.value(1).toInt() != backup.incarnation ||
                            parts.value(2).toInt() > backup.revision);
        it = later ? m_history.erase(it) : std::next(it);
    }
    // Tokens of a number never given before: those of the later history stay unknown.
    m_incarnation = ++m_incarnations;
    // The count goes on from the backup: after t-1-4 is restored as incarnation 2, the token is
    // t-2-4 and the next write makes t-2-5. m_etags is not put back, so new writes can't repeat an
    // ETag from the lost history.
    m_revision = backup.revision;
}

} // namespace ModelTest
