// Planwacht's side of bench/sync_bench.py: syncs with nothing changed (sync-collection with the
// current token), each timed on its own.
//   sync_bench_client URL USER CALENDAR_HREF CA_FILE COUNT   (the password on standard input)
// Prints one JSON line: the milliseconds of each sync and the requests each one cost.
#include "caldavclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

using namespace Core::Sync;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6) {
        std::fprintf(stderr, "usage: sync_bench_client URL USER CALENDAR_HREF CA_FILE COUNT\n");
        return 2;
    }
    const QString password = QTextStream(stdin).readLine();
    CalDavClient client({QUrl(arguments.at(1)), arguments.at(2), password, arguments.at(4)});
    const DavCalendar calendar{arguments.at(3), {}, true, {}, {}};
    const int count = arguments.at(5).toInt();

    // The token as the sync would have kept it from its previous run.
    const SyncReport first = client.syncCollection(calendar, {});
    if (!first.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(first.message));
        return 1;
    }
    QJsonArray milliseconds;
    QJsonArray requests;
    for (int i = 0; i < count; ++i) {
        const int before = client.connection().requestCount();
        QElapsedTimer timer;
        timer.start();
        const SyncReport report = client.syncCollection(calendar, first.syncToken);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!report.ok() || !report.changed.isEmpty() || !report.removed.isEmpty()) {
            std::fprintf(stderr, "not an unchanged sync: %s\n", qPrintable(report.message));
            return 1;
        }
        milliseconds.append(elapsed);
        requests.append(client.connection().requestCount() - before);
    }
    const QJsonObject result{{QStringLiteral("ms"), milliseconds},
                             {QStringLiteral("requests"), requests},
                             {QStringLiteral("members"), int(first.changed.size())}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
