// Setting the sync up: which of the user's calendars it takes, the client of the chosen server,
// and what it tells the user while doing so.
#pragma once

#include "caldavclient.h"
#include "settings.h"

#include <optional>

namespace Core::Sync {

// The calendars of a discovery that can hold appointments (events).
QList<DavCalendar> eventCalendars(const Discovery &discovery);

// The calendar the sync takes when the user gives only an address: the calendar the address
// names, or the only one of the user's calendars that holds events. Otherwise nothing, and
// `message` says why in Dutch, naming the calendars there are; an address that names a
// calendar not there, or not the user's, is never taken for another one. With `name`, the
// calendar of that name among them (its case aside), when exactly one has it.
struct CalendarChoice
{
    std::optional<DavCalendar> calendar;
    QString message;
};
CalendarChoice chooseCalendar(const Discovery &discovery, const QString &name = {});

// The client of the server `settings` name, with the user's password.
CalDavClient::Account accountOf(const Settings::SyncSettings &settings, const QString &password);

// Where the password of `settings`' account is kept in the keyring.
QString passwordKey(const Settings::SyncSettings &settings);

} // namespace Core::Sync
