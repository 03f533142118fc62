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
    Network,            // no connection, a connection lost, or the server reports its own
                        // failure (5xx): worth trying again later
    BadAnswer,          // an answer that cannot be used: malformed XML, a missing property, an
                        // unexpected status, too many redirects
    RefusedAddress,     // an address the sync does not go to: plain http off this computer, a
                        // user name or password in it, a redirect to http or to another server
};

// The end of one call. `message` is Dutch, for the user, names the server and the calendar or
// item, and never holds the password; it is empty when the call succeeded.
struct Outcome
{
    Status status = Status::Ok;
    int httpStatus = 0; // the HTTP status that decided it, 0 when none came
    QString message;

    bool ok() const { return status == Status::Ok; }
};

} // namespace Core::Sync
