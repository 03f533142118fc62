// One writer of the stress test: a program's own save path at full speed on a shared folder, from
// a common start signal on, with a log of what it meant to do and what each write said.
//
//   stress_writer planwacht|backup|alarm FOLDER MILLISECONDS RANDOM_START LOG
//
// planwacht: Planwacht's appointment book: new, changed and deleted appointments, the outside
//            changes loaded and the alarm check made after each of them, its entries handed off
//            and its appointments marked reported.
// backup:    PlanwachtBackup's pane on Planwacht.dat: copies in, deletes, edits (all five lines
//            as the edit dialog gives them, the flag as the pane last saw it), "Geweest" set to
//            Ja, sorts, and the file opened again now and then.
// alarm:     two alarm checks in quick succession adding to the hand-off file, then an alarm
//            window taking it; it also reads Planwacht.dat as any reader would.
//
// The writer says "klaar" on stdout once its files are loaded and starts when a line comes on
// stdin, so that all of them start writing at the same moment. Log lines are tab-separated:
//   add|edit|del|mark|sort  applied|gone|failed  [identity]  [new record]
//   handoff  ok|failed  identity          (one line per entry handed off)
//   taken  identity                       (one line per entry an alarm window took)
//   torn  what                            (a version of a file that was not whole)
//   summary  writes  merged
// An identity is a record's date, alarm time, time and description joined with '|'; a record
// adds its flag.
#include "appointmentbook.h"
#include "errors.h"
#include "handoff.h"
#include "linefile.h"
#include "programfolder.h"
#include "recordfile.h"
#include "sorting.h"
#include "testrecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

using namespace Core;

namespace {

const RecordLayout A = Layouts::Afspraken;
// The minute every alarm check looks at: records dated before it are due, the others are not.
const Now CheckMinute{QStringLiteral("07-03-2004"), QStringLiteral("09:05"), 1};

using TestRecords::identity;

class Log
{
public:
    explicit Log(const QString &path)
        : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Text))
            qFatal("cannot write the log %s", qPrintable(path));
        m_out.setDevice(&m_file);
    }
    void line(const QStringList &fields) { m_out << fields.join(u'\t') << '\n'; }

private:
    QFile m_file;
    QTextStream m_out;
};

QString outcome(const WriteResult &result)
{
    return result.gone > 0 ? QStringLiteral("gone") : QStringLiteral("applied");
}

// Whether a version of the appointments file is whole: its two position lines, whole records
// only, every flag "0" or "1".
bool whole(const QStringList &lines)
{
    if (lines.size() < A.header || (lines.size() - A.header) % A.stride != 0)
        return false;
    bool number = false;
    lines.at(0).toInt(&number);
    if (!number)
        return false;
    for (int i = 0; i < A.completeRecordCount(lines.size()); ++i) {
        const QString &flag = lines.at(A.line(i, AfspraakRecord::Vlag));
        if (flag != NotYetGemeld && flag != Gemeld)
            return false;
    }
    return true;
}

class Writer
{
public:
    Writer(const QString &folder, quint32 randomStart, const QString &log)
        : m_folder(folder)
        , m_rng(randomStart)
        , m_log(log)
    {}
    virtual ~Writer() = default;
    virtual void step() = 0;
    // A moment between two actions, about a save long: a writer that took the lock again at
    // once would mostly find it still free and write in long turns with itself, not in between
    // the others.
    void pause()
    {
        std::this_thread::sleep_for(std::chrono::microseconds(m_rng.bounded(2000, 20000)));
    }
    void summary()
    {
        m_log.line({"summary", QString::number(m_writes), QString::number(m_merged)});
    }

protected:
    QString path(const QString &name) const { return ProgramFolder::pathIn(m_folder, name); }

    // A new appointment: due at the check minute or not, its description found nowhere else.
    QStringList newRecord(const QString &prefix, const QString &flag)
    {
        const bool due = m_rng.bounded(2) == 0;
        return {due ? QStringLiteral("01-03-2004") : QStringLiteral("31-12-2004"),
                QString::asprintf("%02d:%02d", m_rng.bounded(7, 10), m_rng.bounded(60)),
                QStringLiteral("10:00"), prefix + QString::number(m_next++), flag};
    }

    void count(const WriteResult &result)
    {
        m_writes += result.written;
        m_merged += result.merged;
    }

    // Makes one write and logs it: its kind, its outcome, the record it named and the one it
    // wrote, and the error when it failed.
    void logWrite(const char *kind, const QString &named, const QStringList &record,
                  const std::function<WriteResult()> &apply)
    {
        QStringList fields = {QString::fromLatin1(kind), QStringLiteral("failed"), named,
                              record.join(u'|')};
        try {
            const WriteResult result = apply();
            count(result);
            fields[1] = outcome(result);
        } catch (const PlatformError &error) {
            fields << error.text();
        }
        m_log.line(fields);
    }

    void checkWhole(const QStringList &lines, const QString &what)
    {
        if (!whole(lines))
            m_log.line({"torn", what});
    }

    QString m_folder;
    QRandomGenerator m_rng;
    Log m_log;
    int m_next = 0;
    int m_writes = 0;
    int m_merged = 0;
};

class PlanwachtWriter : public Writer
{
public:
    using Writer::Writer;

    void load()
    {
        m_book.setFolder(m_folder);
        for (auto list :
             {AppointmentBook::Afspraken, AppointmentBook::Herhaald, AppointmentBook::Verjaardagen})
            m_book.load(list);
    }

    void step() override
    {
        // What Planwacht does when the folder or a file changed: it loads what another program
        // wrote, then checks. It does so from its event loop, and not while a dialog is open,
        // so an edit is often made on what it loaded a while ago.
        if (m_rng.bounded(3) == 0 && !m_book.changedOnDisk().isEmpty()) {
            m_book.reload(AppointmentBook::Afspraken);
            check();
        }
        const int records = A.completeRecordCount(m_book.afspraken().size());
        const int roll = m_rng.bounded(100);
        if (roll < 35 || records == 0) {
            const QStringList record = newRecord(QStringLiteral("P"), NotYetGemeld);
            write("add", RecordChange::add(record), {}, record);
        } else if (roll < 55) {
            const RecordRef ref = recordRef(m_book.afspraken(), A, m_rng.bounded(records));
            // An edited appointment is not reported yet.
            QStringList record = ref.lines;
            record[AfspraakRecord::Beschrijving] = QStringLiteral("Pe") + QString::number(m_next++);
            record[AfspraakRecord::Vlag] = NotYetGemeld;
            write("edit", RecordChange::replace(ref, record), identity(ref.lines), record);
        } else if (roll < 75) {
            const RecordRef ref = recordRef(m_book.afspraken(), A, m_rng.bounded(records));
            write("del", RecordChange::remove(ref), identity(ref.lines), {});
        } else {
            check(); // the minute tick
        }
        checkWhole(m_book.afspraken(), QStringLiteral("Planwacht's lines"));
    }

private:
    void write(const char *kind, const RecordChange &change, const QString &named,
               const QStringList &record)
    {
        logWrite(kind, named, record,
                 [&] { return m_book.apply(AppointmentBook::Afspraken, change); });
    }

    void check()
    {
        const AlarmCheck due = m_book.check(CheckMinute);
        if (due.alarmList.isEmpty())
            return;
        QString result = QStringLiteral("ok");
        try {
            m_book.handOff(due, path(DataFiles::Alarm));
        } catch (const PlatformError &) {
            result = QStringLiteral("failed");
        }
        for (int i = 0; i + 3 < due.alarmList.size(); i += 4)
            m_log.line({"handoff", result, identity(due.alarmList.mid(i, 4))});
    }

    AppointmentBook m_book;
};

class BackupWriter : public Writer
{
public:
    using Writer::Writer;

    void load()
    {
        m_file.setPath(path(DataFiles::Afspraken));
        m_file.load();
    }

    void step() override
    {
        const int records = A.completeRecordCount(m_file.lines().size());
        const int roll = m_rng.bounded(100);
        if (roll < 35 || records == 0) {
            // A copy from a backup file comes flag and all.
            const QStringList record =
                newRecord(QStringLiteral("B"), m_rng.bounded(4) == 0 ? Gemeld : NotYetGemeld);
            write("add", RecordChange::add(record), {}, record);
        } else if (roll < 90) {
            const RecordRef ref = recordRef(m_file.lines(), A, m_rng.bounded(records));
            QStringList record = ref.lines;
            if (roll < 55) {
                write("del", RecordChange::remove(ref), identity(ref.lines), {});
            } else if (roll < 75) {
                record[AfspraakRecord::Beschrijving] =
                    QStringLiteral("Be") + QString::number(m_next++);
                write("edit", RecordChange::replace(ref, record), identity(ref.lines), record);
            } else {
                record[AfspraakRecord::Vlag] = Gemeld; // "Geweest": Ja
                write("mark", RecordChange::replace(ref, record), identity(ref.lines), record);
            }
        } else if (roll < 95) {
            sort();
        } else {
            m_file.load(); // the file chosen again in the file list
        }
        checkWhole(m_file.lines(), QStringLiteral("the pane's lines"));
    }

private:
    void write(const char *kind, const RecordChange &change, const QString &named,
               const QStringList &record)
    {
        logWrite(kind, named, record, [&] { return m_file.apply({change}); });
    }

    void sort()
    {
        QStringList fields = {QStringLiteral("sort"), QStringLiteral("failed")};
        try {
            count(m_file.apply({}, [](QStringList &lines) { sortAfspraken(lines, A.header); }));
            fields[1] = QStringLiteral("applied");
        } catch (const PlatformError &error) {
            fields << error.text();
        }
        m_log.line(fields);
    }

    RecordFile m_file{A};
};

class AlarmWriter : public Writer
{
public:
    using Writer::Writer;

    void step() override
    {
        for (int check = 0; check < 2; ++check) {
            const QStringList entry = newRecord(QStringLiteral("A"), {}).mid(0, 4);
            QString result = QStringLiteral("ok");
            try {
                HandOff::add(path(DataFiles::Alarm), entry);
            } catch (const PlatformError &) {
                result = QStringLiteral("failed");
            }
            m_log.line({"handoff", result, identity(entry)});
            std::this_thread::sleep_for(std::chrono::microseconds(m_rng.bounded(3000)));
        }
        try {
            const std::optional<QStringList> taken = HandOff::take(path(DataFiles::Alarm));
            if (taken) {
                if (taken->size() % Layouts::Alarm.stride != 0)
                    m_log.line({"torn", QStringLiteral("the hand-off file")});
                for (int i = 0; i + 3 < taken->size(); i += 4)
                    m_log.line({"taken", identity(taken->mid(i, 4))});
            }
            checkWhole(LineFile::load(path(DataFiles::Afspraken)), DataFiles::Afspraken);
        } catch (const PlatformError &error) {
            m_log.line({"torn", error.text()});
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::cerr << "usage: stress_writer planwacht|backup|alarm FOLDER MILLISECONDS RANDOM_START LOG\n";
        return 2;
    }
    const QString role = args.at(1);
    const QString folder = args.at(2);
    const int milliseconds = args.at(3).toInt();
    const quint32 randomStart = args.at(4).toUInt();
    std::unique_ptr<Writer> writer;
    if (role == u"planwacht") {
        auto planwacht = std::make_unique<PlanwachtWriter>(folder, randomStart, args.at(5));
        planwacht->load();
        writer = std::move(planwacht);
    } else if (role == u"backup") {
        auto backup = std::make_unique<BackupWriter>(folder, randomStart, args.at(5));
        backup->load();
        writer = std::move(backup);
    } else if (role == u"alarm") {
        writer = std::make_unique<AlarmWriter>(folder, randomStart, args.at(5));
    } else {
        std::cerr << "unknown role\n";
        return 2;
    }

    std::cout << "klaar" << std::endl;
    std::string start;
    std::getline(std::cin, start);

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        writer->step();
        writer->pause();
    }
    writer->summary();
    return 0;
}
