// Planwacht's side of bench/sync_bench.py, in four forms (the password, where one is needed, on
// standard input; each prints one JSON line):
//   sync_bench_client unchanged URL USER CALENDAR_HREF CA_FILE COUNT
//       syncs with nothing changed (sync-collection with the current token), each timed on its
//       own: the milliseconds of each and the requests each one cost;
//   sync_bench_client setup FOLDER URL USER CALENDAR_HREF CA_FILE MINUTES
//       the sync's settings of a data folder, switched on, as the dialog stores them;
//   sync_bench_client edit FOLDER
//       changes the description of the folder's first appointment through the appointment book,
//       as the editor does (the record keeps its calendar identity);
//   sync_bench_client sync FOLDER
//       one sync of the folder with its settings, in this process, as the command line and the
//       window run it: the engine's own time, its requests and what it did.
#include "appointmentbook.h"
#include "caldavclient.h"
#include "records.h"
#include "settings.h"
#include "startup.h"
#include "syncengine.h"
#include "syncresult.h"
#include "syncsetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>

using namespace Core;
using namespace Core::Sync;

namespace {

int print(const QJsonObject &result)
{
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}

int fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

QString password()
{
    return QTextStream(stdin).readLine();
}

int unchanged(const QStringList &arguments)
{
    CalDavClient client({QUrl(arguments.at(0)), arguments.at(1), password(), arguments.at(3)});
    const DavCalendar calendar{arguments.at(2), {}, true, {}, {}};
    const int count = arguments.at(4).toInt();

    // The token as the sync would have kept it from its previous run.
    const SyncReport first = client.syncCollection(calendar, {});
    if (!first.ok())
        return fail(first.message);
    QJsonArray milliseconds;
    QJsonArray requests;
    for (int i = 0; i < count; ++i) {
        const int before = client.connection().requestCount();
        QElapsedTimer timer;
        timer.start();
        const SyncReport report = client.syncCollection(calendar, first.syncToken);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!report.ok() || !report.changed.isEmpty() || !report.removed.isEmpty())
            return fail(QStringLiteral("not an unchanged sync: ") + report.message);
        milliseconds.append(elapsed);
        requests.append(client.connection().requestCount() - before);
    }
    return print({{QStringLiteral("ms"), milliseconds},
                  {QStringLiteral("requests"), requests},
                  {QStringLiteral("members"), int(first.changed.size())}});
}

int setup(const QStringList &arguments)
{
    Settings::SyncSettings settings;
    settings.enabled = true;
    settings.server = arguments.at(1);
    settings.user = arguments.at(2);
    settings.calendar = arguments.at(3);
    settings.calendarName = QStringLiteral("Werk");
    settings.caFile = arguments.at(4);
    settings.intervalMinutes = arguments.at(5).toInt();
    if (const Check stored = Settings::setSyncSettings(arguments.at(0), settings); !stored.ok)
        return fail(stored.message);
    return print({});
}

int edit(const QString &folder)
{
    AppointmentBook book;
    if (const QStringList failures = book.openFolder(folder, DesignPosition); !failures.isEmpty())
        return fail(failures.first());
    const QStringList &lines = book.afspraken();
    const RecordLayout layout = book.layout(AppointmentBook::Afspraken);
    if (layout.completeRecordCount(lines.size()) == 0)
        return fail(QStringLiteral("no appointment to edit"));
    const QStringList was = recordLines(lines, layout, 0);
    QStringList now = was;
    // Alternates, so each edit is a change again.
    now[3] = now.at(3).endsWith(u'*') ? now.at(3).chopped(1) : now.at(3) + u'*';
    book.apply(AppointmentBook::Afspraken, RecordChange::edit({was, 0}, now));
    return print({{QStringLiteral("description"), now.at(3)}});
}

int sync(const QString &folder)
{
    const Settings::SyncSettings settings = Settings::syncSettings(folder);
    CalDavClient client(accountOf(settings, password()));
    QElapsedTimer timer;
    timer.start();
    const SyncResult result =
        SyncEngine(folder, settings, client)
            .run({QDateTime::currentDateTime(), QTimeZone::systemTimeZone(), false});
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (!result.succeeded())
        return fail(statusLine(result));
    return print({{QStringLiteral("ms"), elapsed},
                  {QStringLiteral("requests"), result.requests},
                  {QStringLiteral("addedHere"), result.addedHere},
                  {QStringLiteral("changedHere"), result.changedHere},
                  {QStringLiteral("addedThere"), result.addedThere},
                  {QStringLiteral("changedThere"), result.changedThere},
                  {QStringLiteral("summary"), summaryText(result)}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const QString form = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (form == u"unchanged" && arguments.size() == 5)
        return unchanged(arguments);
    if (form == u"setup" && arguments.size() == 6)
        return setup(arguments);
    if (form == u"edit" && arguments.size() == 1)
        return edit(arguments.at(0));
    if (form == u"sync" && arguments.size() == 1)
        return sync(arguments.at(0));
    std::fprintf(stderr, "usage: sync_bench_client unchanged URL USER CALENDAR_HREF CA_FILE COUNT\n"
                         "       sync_bench_client setup FOLDER URL USER CALENDAR_HREF CA_FILE "
                         "MINUTES\n"
                         "       sync_bench_client edit FOLDER\n"
                         "       sync_bench_client sync FOLDER\n");
    return 2;
}
