// A sync broken off in the middle: the server goes away while the sync is writing to it. The
// files stay whole, and the next sync completes the work without doubles on either side.
#include "../planwacht/qtprint.h"
#include "serverview.h"
#include "syncdesk.h"
#include "syncresult.h"
#include "uidfile.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Core;
using namespace Core::Sync;
using List = AppointmentBook;

namespace {

// Each data file ends after a whole record, and each line of the UID file after its first is a
// JSON object: what a write cut short would break.
void expectWhole(SyncDesk &desk)
{
    const std::pair<List::List, RecordLayout> files[] = {
        {List::Afspraken, Layouts::Afspraken},
        {List::Herhaald, Layouts::Herhaald},
        {List::Verjaardagen, Layouts::Verjaardagen}};
    for (const auto &[list, layout] : files) {
        QFile file(desk.book.path(list));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << file.fileName().toStdString();
        const qsizetype lines = bytes.count("\r\n");
        EXPECT_EQ((lines - layout.header) % layout.stride, 0) << file.fileName().toStdString();
    }
    QFile uids(UidFile::pathIn(desk.folder()));
    ASSERT_TRUE(uids.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = uids.readAll().trimmed().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(QJsonDocument::fromJson(lines.at(i)).isObject()) << lines.at(i).toStdString();
}

// Each text once among the records, and nothing else.
void expectOnceEach(SyncDesk &desk, const QStringList &descriptions)
{
    QStringList found;
    for (const QStringList &record : desk.records(List::Afspraken))
        found.append(record.value(AfspraakRecord::Beschrijving));
    found.sort();
    QStringList wanted = descriptions;
    wanted.sort();
    EXPECT_EQ(found, wanted);
}

// The summary of each event on the server, sorted.
QStringList summariesOn(ServerView &view)
{
    QStringList found;
    for (const QByteArray &data : view.objects()) {
        for (const QByteArray &line : data.split('\n')) {
            if (line.startsWith("SUMMARY:"))
                found.append(QString::fromUtf8(line.mid(8).trimmed()));
        }
    }
    found.sort();
    return found;
}

QString numbered(int n)
{
    return QStringLiteral("Nieuw %1").arg(n, 3, 10, QLatin1Char('0'));
}

struct Break
{
    const char *name;
    int writesBeforeStop; // answered PUTs, of the edits first and then the new records
};

void PrintTo(const Break &at, std::ostream *out)
{
    *out << at.name;
}

class StoppedServer : public ::testing::TestWithParam<Break>
{
};

TEST_P(StoppedServer, TheSyncFailsInDutchTheFilesStayWholeAndTheNextSyncCompletesWithoutDoubles)
{
    TestServer server(QStringLiteral("radicale"));
    ASSERT_EQ(server.error().toStdString(), "");
    ServerView view(server);
    SyncDesk desk(server);
    for (int day = 11; day <= 18; ++day)
        desk.add(List::Afspraken, afspraak(QStringLiteral("%1-01-2027").arg(day), "09:45", "10:00",
                                           QStringLiteral("Oud %1").arg(day)));
    ASSERT_EQ(desk.sync().kind, SyncResult::Kind::Done);
    const QString uid11 = uidIn(view.with("SUMMARY:Oud 11"));
    ASSERT_FALSE(uid11.isEmpty());

    // Four edits, two deletes and sixty new records here; two new events on the phone.
    QStringList wanted;
    for (int day = 11; day <= 14; ++day) {
        desk.edit(List::Afspraken, QStringLiteral("Oud %1").arg(day),
                  afspraak(QStringLiteral("%1-01-2027").arg(day), "10:45", "11:00",
                           QStringLiteral("Gewijzigd %1").arg(day)));
        wanted.append(QStringLiteral("Gewijzigd %1").arg(day));
    }
    desk.remove(List::Afspraken, "Oud 15");
    desk.remove(List::Afspraken, "Oud 16");
    wanted.append({"Oud 17", "Oud 18"});
    for (int n = 0; n < 60; ++n) {
        desk.add(List::Afspraken,
                 afspraak(QStringLiteral("%1-02-2027").arg(1 + n % 28, 2, 10, QLatin1Char('0')),
                          "08:45", "09:00", numbered(n)));
        wanted.append(numbered(n));
    }
    view.phone({"add", "phone-a", "Telefoon a", "20270125T090000Z"});
    view.phone({"add", "phone-b", "Telefoon b", "20270126T090000Z"});
    wanted.append({"Telefoon a", "Telefoon b"});

    ASSERT_TRUE(server.command(QStringLiteral("stop-after %1").arg(GetParam().writesBeforeStop)));
    const SyncResult broken = desk.sync();
    ASSERT_EQ(broken.kind, SyncResult::Kind::Failed) << shown(broken);
    EXPECT_EQ(broken.failure, Status::Network) << shown(broken);
    EXPECT_TRUE(statusLine(broken).startsWith("Synchronisatie mislukt om")) << shown(broken);
    EXPECT_TRUE(broken.message.contains("niet bereikbaar")) << shown(broken);
    expectWhole(desk);
    // The server's changes came in before the sync began to write: every record once.
    expectOnceEach(desk, wanted);

    ASSERT_TRUE(server.command(QStringLiteral("start")));
    // Broken off in the middle: some of this side's writes are there, not all.
    int written = 0;
    for (const QString &summary : summariesOn(view))
        written += summary.startsWith("Gewijzigd") || summary.startsWith("Nieuw");
    EXPECT_GE(written, GetParam().writesBeforeStop);
    EXPECT_LT(written, 64) << "the server stopped after the last write";

    const SyncResult completed = desk.sync();
    ASSERT_EQ(completed.kind, SyncResult::Kind::Done) << shown(completed);
    EXPECT_TRUE(completed.conflicts.isEmpty()) << shown(completed);
    EXPECT_TRUE(completed.skipped.isEmpty()) << shown(completed);
    expectWhole(desk);
    expectOnceEach(desk, wanted);
    wanted.sort();
    EXPECT_EQ(summariesOn(view), wanted);
    // An edit went as an edit, the event's UID kept.
    EXPECT_EQ(uidIn(view.with("SUMMARY:Gewijzigd 11")), uid11);

    // Settled: nothing left to do.
    const SyncResult after = desk.sync();
    ASSERT_EQ(after.kind, SyncResult::Kind::Done) << shown(after);
    EXPECT_EQ(after.requests, 1) << shown(after);
    EXPECT_EQ(desk.records(List::Afspraken).size(), wanted.size());
}

INSTANTIATE_TEST_SUITE_P(Radicale, StoppedServer,
                         ::testing::Values(Break{"AmongTheEdits", 2},
                                           Break{"AmongTheNewRecords", 25}),
                         [](const ::testing::TestParamInfo<Break> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
