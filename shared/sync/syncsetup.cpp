// Setting the sync up: which of the user's calendars it takes, the client of the chosen server,
// and what it tells the user while doing so.
#include "syncsetup.h"

#include "davaddress.h"
#include "passwordstore.h"

namespace Core::Sync {

// Picks the calendar to sync from what a discovery found, and turns the sync settings into the
// login and the keyring key for their server. chooseCalendar first judges the status of the given
// address, then looks only among the calendars that eventCalendars lets through, and gives back
// either a calendar or a Dutch message saying why there is none. accountOf and passwordKey start
// from the same server and user settings, so the key belongs to the account that logs in.
QList<DavCalendar> eventCalendars(const Discovery &discovery)
{
    QList<DavCalendar> calendars;
    for (const DavCalendar &calendar : discovery.calendars) {
        if (calendar.holdsEvents)
            calendars.append(calendar);
    }
    return calendars;
}

namespace {

// Both values go in through one arg call, so a calendar name that itself holds "%2" is not filled
// in a second time.
QString namesOf(const QList<DavCalendar> &calendars)
{
    QStringList names;
    for (const DavCalendar &calendar : calendars)
        names.append(QStringLiteral("'%1' (%2)").arg(calendar.name(), calendar.href));
    return names.join(QStringLiteral(", "));
}

} // namespace

CalendarChoice chooseCalendar(const Discovery &discovery, const QString &name)
{
    // Stops here, because the lone-calendar rule at the end would otherwise take another calendar
    // than the one the address names.
    const Status named = discovery.address.status;
    if (named == Status::NotFound || named == Status::Forbidden)
        return {std::nullopt, discovery.address.message};
    const QList<DavCalendar> calendars = eventCalendars(discovery);
    if (calendars.isEmpty())
        return {std::nullopt, discovery.calendars.isEmpty()
                                  ? QStringLiteral("Op de server staat geen agenda van je.")
                                  : QStringLiteral("Op de server staat geen agenda van je die "
                                                   "afspraken kan bevatten.")};
    // With "Werk" and "werk" both on the server, either spelling finds two and neither is taken;
    // the message lists their hrefs to tell them apart.
    if (!name.isEmpty()) {
        QList<DavCalendar> same;
        for (const DavCalendar &calendar : calendars) {
            if (calendar.name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                same.append(calendar);
        }
        if (same.size() == 1)
            return {same.first(), {}};
        if (same.isEmpty())
            return {std::nullopt, QStringLiteral("Op de server staat geen agenda '%1' van je; "
                                                 "wel: %2.")
                                      .arg(name.trimmed(), namesOf(calendars))};
        return {std::nullopt, QStringLiteral("Op de server heten meer agenda's van je '%1': %2. "
                                             "Geef het adres van de agenda zelf op.")
                                  .arg(name.trimmed(), namesOf(same))};
    }
    if (calendars.size() == 1)
        return {calendars.first(), {}};
    return {std::nullopt, QStringLiteral("Op de server staan meer agenda's van je: %1. Kies er "
                                         "een met --agenda NAAM of geef het adres van de agenda "
                                         "zelf op.")
                              .arg(namesOf(calendars))};
}

CalDavClient::Account accountOf(const Settings::SyncSettings &settings, const QString &password)
{
    return {QUrl(settings.server), settings.user, password, settings.caFile};
}

QString passwordKey(const Settings::SyncSettings &settings)
{
    return PasswordStore::accountKey(QUrl(settings.server), settings.user);
}

} // namespace Core::Sync
