// The addresses of the sync: which the sync may go to, and the one form in which it compares and
// keeps the hrefs of calendars and items.
#pragma once

#include <QString>
#include <QUrl>

namespace Core::Sync::DavAddress {

// The address the user typed (in the dialog or after --server), trimmed; one without a scheme is
// meant on https, also on this computer: "agenda.voorbeeld.nl/dav/" and "127.0.0.1:5232/" are
// https addresses. The rest stays as typed: the settings keep it so.
QString typed(const QString &text);

// Why the sync does not go to `url`, in Dutch; empty when it may. Only http and https; plain
// http only to this computer (127.0.0.1, ::1, localhost), since the password would otherwise
// cross the network readable; never an address with a user name or password in it (the
// password belongs in the keyring, and an address is shown, logged and stored). The message
// never repeats an address that has a user name or password in it.
QString refusal(const QUrl &url);

// Whether the host is this computer as the sync counts it: 127.0.0.1, ::1 or localhost.
bool isLoopback(const QString &host);

// Whether two addresses are on the same server: scheme, host and port (default ports filled in).
// Credentials go only to the server the user configured.
bool sameOrigin(const QUrl &a, const QUrl &b);

// The path of `url` in the one form the sync keeps and compares: dot segments removed, every
// byte but letters, digits and "-._~" percent-encoded with upper-case hex, "/" only between
// segments (an encoded "%2F" stays encoded). Two hrefs name the same resource exactly when
// these strings are equal, however the server spelled them ("/a%41", "/aA", "/./aA").
QString href(const QUrl &url);

// The href as a whole address on the server of `origin`.
QUrl onServer(const QUrl &origin, const QString &href);

// The href of a new member named `name` (not encoded) in the collection `collectionHref`.
QString memberHref(const QString &collectionHref, const QString &name);

// Whether two hrefs name the same collection: equal but for a trailing "/".
bool sameCollection(const QString &a, const QString &b);

// "host" or "host:port" of `url`, as messages name a server.
QString serverName(const QUrl &url);

// The last segment of an href, decoded, as messages name an item.
QString itemName(const QString &href);

} // namespace Core::Sync::DavAddress
