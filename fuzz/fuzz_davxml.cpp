// The calendar server's answers on any bytes: never a crash or an endless loop; an answer is
// read whole or refused with a reason, every href read lies on the server asked and is in the
// one form the sync keeps; an address with a password in it is refused without repeating it.
#include "davaddress.h"
#include "davxml.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Core::Sync;
    const QList<QByteArray> parts = splitParts(data, size, 2);
    const QUrl asked(QStringLiteral("https://dav.example:8443/anna/werk/"));

    const Multistatus answer = parseMultistatus(parts[0], asked);
    FUZZ_ASSERT(answer.ok() != !answer.error.isEmpty());
    if (!answer.ok())
        FUZZ_ASSERT(answer.responses.isEmpty() && answer.syncToken.isEmpty());
    for (const DavResponse &response : answer.responses) {
        FUZZ_ASSERT(DavAddress::sameOrigin(response.url, asked));
        FUZZ_ASSERT(response.href.startsWith(QLatin1Char('/')));
        // The kept form is a fixed point: the href sent back names the same resource.
        FUZZ_ASSERT(DavAddress::href(response.url) == response.href);
        FUZZ_ASSERT(DavAddress::href(DavAddress::onServer(asked, response.href)) == response.href);
        FUZZ_ASSERT(response.status == 0 || (response.status >= 100 && response.status <= 999));
        for (const DavPropstat &propstat : response.propstats)
            FUZZ_ASSERT(propstat.status == 0 || (propstat.status >= 100 && propstat.status <= 999));
    }
    parseErrorBody(parts[0]);

    const QUrl address(QString::fromUtf8(parts[1]));
    const QString refusal = DavAddress::refusal(address);
    if (!address.password().isEmpty()) {
        // The one message for an address with a user name or password, which repeats nothing
        // of the address (a short password may be a part of any text).
        static const QString userInfoRefusal =
            DavAddress::refusal(QUrl(QStringLiteral("https://user:password@dav.example/")));
        FUZZ_ASSERT(refusal == userInfoRefusal);
    }
    return 0;
}
