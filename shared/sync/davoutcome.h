// How a request to the calendar server ended: ok, or the kind of failure with a Dutch message.
#pragma once

#include <QString>

namespace Core::Sync {

// The kinds of failure the sync engine tells apart. Each call documents which it can give.
enum class Status {
    Ok,
    Unauthorised,       // 401: the server refuses the user name or password
    Forbidden,          // 403: the user may not read or change this calendar or item
    NotFound,           // 404 or 410: the calendar or item is not (or no longer) there
    PreconditionFailed, // 412: the item changed on the server since its ETag, or it exists already
    Conflict,           // 409, or the server has this UID under another name already
    TokenInvalid,       // sync-collection only: the server no longer knows the token; start
                        // again from an empty token
    Certificate,        // the server's certificate is not trusted; nothing was sent
    Timeout,            // no whole answer within the time per request
    TooLarge,           // the answer is larger than the limit; reading stopped there
    Network,            // no connection, a connection lost, the server reports its own
                        // failure (5xx), or it is too busy (429, 503) beyond the waits it
                        // asked for: worth trying again later
    BadAnswer,          // an answer that cannot be used: malformed XML, a missing property, an
                        // unexpected status, too many redirects
    RefusedAddress,     // an address the sync does not go to: plain http off this computer, a
                        // user name or password in it, a redirect to http or to another server
    Quota,              // 507: the account's storage on the server is full; a write waits until
                        // there is room again, reading goes on
};

// The end of one call. `message` is Dutch, for the user, names the server and the calendar or
// item, and never holds the password; it is empty when the call succeeded.
struct Outcome
{
    Status status = Status::Ok;
    int httpStatus = 0; // the HTTP status that decided it, 0 when none came
    QString message;
    // The server answered 429 or 503 to this call (too busy), whether or not a later try got
    // through: a sign to ask it less at once.
    bool slowDown = false;

    bool ok() const { return status == Status::Ok; }
};

// What a request was about, as its message names it.
struct Subject
{
    QString server;        // "host" or "host:port"
    QString address;       // the address the user gave, named when there is no calendar
    QString calendar;      // the calendar's name
    QString item;          // the item's href
    bool creating = false; // a new item: 412 means something is there already
    bool writing = false;  // a PUT or DELETE: 403 means the calendar refuses changes
};

// The outcome of an HTTP status: Ok for 2xx; Unauthorised, Forbidden, NotFound,
// PreconditionFailed, Conflict, Quota (507) by their statuses; Network for 429 and other 5xx (the
// server busy or in trouble, worth trying again); BadAnswer for any other. A 403 while writing
// says the calendar takes no changes, one while reading that the user may not see it.
Outcome statusOutcome(int status, const Subject &subject);
// An answer that cannot be used, and why.
Outcome badAnswer(const Subject &subject, const QString &reason);
// The server no longer knows the sync-token of the calendar.
Outcome tokenInvalid(int status, const Subject &subject);
// The server holds the item's UID under another href already.
Outcome uidConflict(int status, const Subject &subject);

} // namespace Core::Sync
