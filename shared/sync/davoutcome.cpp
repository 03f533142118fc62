// How a request to the calendar server ended: ok, or the kind of failure with a Dutch message.
#include "davoutcome.h"

#include "davaddress.h"

namespace Core::Sync {

namespace {

// The calendar or item a message is about, as the middle of a sentence.
QString what(const Subject &subject)
{
    // The most specific name wins: item, then calendar, then address. The item phrase also names
    // the calendar, so a subject with an item needs its calendar too. Both go into one arg() call,
    // so a '%2' inside a name is not taken for a place to fill.
    if (!subject.item.isEmpty())
        return QStringLiteral("het item '%1' in de agenda '%2'")
            .arg(DavAddress::itemName(subject.item), subject.calendar);
    if (!subject.calendar.isEmpty())
        return QStringLiteral("de agenda '%1'").arg(subject.calendar);
    return QStringLiteral("het adres '%1'").arg(subject.address);
}

// For messages that open with what(), which starts in lower case: "de agenda 'werk' bestaat"
// becomes "De agenda 'werk' bestaat". The names inside keep their case.
QString sentence(QString text)
{
    // An empty string has no first character to write to.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

Outcome statusOutcome(int status, const Subject &subject)
{
    const QString &server = subject.server;
    // Judges the status alone: a 207 is Ok here, though its body may still hold failures per
    // response.
    if (status >= 200 && status <= 299)
        return {Status::Ok, status, {}};
    // The exact statuses go before the general 5xx test below; otherwise 507 would end as Network
    // instead of Quota.
    switch (status) {
    case 401:
        return {
            Status::Unauthorised, status,
            QStringLiteral("De server %1 weigert je gebruikersnaam of wachtwoord.").arg(server)};
    case 403:
        // The calendar is named only when it is known; a write without one gets the next, more
        // general message.
        if (subject.writing && !subject.calendar.isEmpty())
            return {Status::Forbidden, status,
                    QStringLiteral("De agenda '%1' op de server %2 staat niet toe dat er iets in "
                                   "wordt gewijzigd (alleen lezen).")
                        .arg(subject.calendar, server)};
        if (subject.writing)
            return {Status::Forbidden, status,
                    QStringLiteral("De server %1 staat niet toe dat er iets wordt gewijzigd "
                                   "(alleen lezen).")
                        .arg(server)};
        return {Status::Forbidden, status,
                QStringLiteral("De server %1 geeft je geen toegang tot %2.")
                    .arg(server, what(subject))};
    // Both give NotFound; httpStatus still tells 410 from 404.
    case 404:
    case 410:
        return {Status::NotFound, status,
                sentence(QStringLiteral("%1 bestaat niet (meer) op de server %2.")
                             .arg(what(subject), server))};
    case 412:
        // `creating` changes only the wording; the Status is the same for a new item and a changed
        // one.
        return {Status::PreconditionFailed, status,
                sentence((subject.creating
                              ? QStringLiteral("%1 bestaat al op de server %2.")
                              : QStringLiteral("%1 is op de server %2 intussen veranderd."))
                             .arg(what(subject), server))};
    case 409:
        return {Status::Conflict, status,
                QStringLiteral("De server %1 weigert %2: het botst met wat er al in de agenda "
                               "staat.")
                    .arg(server, what(subject))};
    case 507:
        // The parentheses around the choice matter: without them the closing sentence would be
        // added to the second message only.
        return {Status::Quota, status,
                (subject.calendar.isEmpty()
                     ? QStringLiteral("De opslagruimte van je account op de server %1 is op")
                           .arg(server)
                     : QStringLiteral("De agenda '%1' op de server %2 is vol (de opslagruimte "
                                      "van je account is op)")
                           .arg(subject.calendar, server)) +
                    QStringLiteral("; wat hier veranderde, wacht tot er weer ruimte is.")};
    // Below 500, so without its own case a 429 would fall through to BadAnswer and not count as
    // worth trying again.
    case 429:
        return {Status::Network, status,
                QStringLiteral("De server %1 krijgt te veel verzoeken; de synchronisatie "
                               "probeert het later opnieuw.")
                    .arg(server)};
    case 503:
        return {Status::Network, status,
                QStringLiteral("De server %1 is tijdelijk niet beschikbaar (HTTP 503); de "
                               "synchronisatie probeert het later opnieuw.")
                    .arg(server)};
    default:
        break;
    }
    // Other server failures, such as 500 or 502, reach this through the default case.
    if (status >= 500)
        return {Status::Network, status,
                QStringLiteral("De server %1 meldt een storing (HTTP %2); probeer het later "
                               "opnieuw.")
                    .arg(server)
                    .arg(status)};
    // What is left, such as 302 or 400. badAnswer() sets httpStatus to 0, so the real status is
    // put back afterwards.
    Outcome outcome = badAnswer(subject, QStringLiteral("onverwacht antwoord HTTP %1").arg(status));
    outcome.httpStatus = status;
    return outcome;
}

Outcome badAnswer(const Subject &subject, const QString &reason)
{
    // `reason` is a Dutch clause without a full stop, since the sentence adds one.
    return {Status::BadAnswer, 0,
            QStringLiteral("Het antwoord van de server %1 is onbruikbaar: %2.")
                .arg(subject.server, reason)};
}

Outcome tokenInvalid(int status, const Subject &subject)
{
    // The caller decides that the token is the cause; the status is only passed on, not checked.
    return {Status::TokenInvalid, status,
            QStringLiteral("De server %1 kent de stand van de agenda '%2' niet meer; alles "
                           "wordt opnieuw vergeleken.")
                .arg(subject.server, subject.calendar)};
}

Outcome uidConflict(int status, const Subject &subject)
{
    // Shares Status::Conflict with a plain 409; only the message tells the two apart.
    return {Status::Conflict, status,
            QStringLiteral("De agenda '%1' op de server %2 heeft dezelfde afspraak al onder een "
                           "andere naam dan '%3'.")
                .arg(subject.calendar, subject.server, DavAddress::itemName(subject.item))};
}

} // namespace Core::Sync
