// A desktop for the sync's tests: a data folder of its own with Planwacht's files, changed through
// the appointment book as the editors change it, and synced with the test's server.
#pragma once

#include "appointmentbook.h"
#include "caldavclient.h"
#include "linefile.h"
#include "records.h"
#include "settings.h"
#include "startup.h"
#include "syncengine.h"
#include "syncresult.h"
#include "syncsetup.h"
#include "testserver.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

// The zone and the moment the tests' desktops live in.
inline QTimeZone testZone()
{
    return QTimeZone("Europe/Amsterdam");
}
inline QDateTime testMoment(int day = 10, int month = 1, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute), testZone());
}

// The UID of an iCalendar object as the server holds it.
inline QString uidIn(const QByteArray &data)
{
    for (const QByteArray &line : data.split('\n')) {
        if (line.startsWith("UID:"))
            return QString::fromUtf8(line.mid(4).trimmed());
    }
    return {};
}

// What a sync says, its status line and its summary, for a failing expectation.
inline std::string shown(const Core::Sync::SyncResult &result)
{
    return QString(Core::Sync::statusLine(result) + u'\n' + Core::Sync::summaryText(result))
        .toStdString();
}

class SyncDesk
{
public:
    explicit SyncDesk(const TestServer &server, const QString &calendar = {})
    {
        settings.enabled = true;
        settings.server = server.value(QStringLiteral("url"));
        settings.user = QStringLiteral("anna");
        settings.calendar =
            calendar.isEmpty() ? server.value(QStringLiteral("calendar")) : calendar;
        settings.calendarName = QStringLiteral("Werk");
        settings.caFile = server.value(QStringLiteral("ca"));
        EXPECT_TRUE(Core::Settings::setSyncSettings(folder(), settings).ok);
        book.openFolder(folder(), Core::DesignPosition);
    }

    QString folder() const { return m_dir.path(); }

    Core::Sync::SyncResult sync(const QDateTime &now = testMoment(), bool preview = false,
                                const QString &password = QStringLiteral("annapw"))
    {
        Core::Sync::CalDavClient client(Core::Sync::accountOf(settings, password));
        const Core::Sync::SyncResult result =
            Core::Sync::SyncEngine(folder(), settings, client).run({now, testZone(), preview});
        book.reloadOutsideChanges();
        return result;
    }

    // A sync with the user's answer to what the guard held back.
    Core::Sync::SyncResult syncChoosing(Core::Sync::SyncEngine::MassDelete here,
                                        Core::Sync::SyncEngine::MassDelete there,
                                        const QDateTime &now = testMoment())
    {
        Core::Sync::CalDavClient client(
            Core::Sync::accountOf(settings, QStringLiteral("annapw")));
        Core::Sync::SyncEngine::Options options{now, testZone(), false};
        options.here = here;
        options.there = there;
        const Core::Sync::SyncResult result =
            Core::Sync::SyncEngine(folder(), settings, client).run(options);
        book.reloadOutsideChanges();
        return result;
    }

    // The book as another program's write left it.
    const QStringList &lines(Core::AppointmentBook::List list)
    {
        book.reloadOutsideChanges();
        return book.lines(list);
    }
    QList<QStringList> records(Core::AppointmentBook::List list)
    {
        const QStringList &all = lines(list);
        const Core::RecordLayout layout = book.layout(list);
        QList<QStringList> found;
        for (int i = 0; i < layout.completeRecordCount(all.size()); ++i)
            found.append(Core::recordLines(all, layout, i));
        return found;
    }
    // The record of `list` whose description (or name) is `text`; empty when there is none.
    QStringList find(Core::AppointmentBook::List list, const QString &text)
    {
        const int at = list == Core::AppointmentBook::Afspraken ? 3
                       : list == Core::AppointmentBook::Herhaald ? 3
                                                                 : 1;
        for (const QStringList &record : records(list)) {
            if (record.value(at) == text)
                return record;
        }
        return {};
    }
    int count(Core::AppointmentBook::List list, const QString &text)
    {
        const int at = list == Core::AppointmentBook::Verjaardagen ? 1 : 3;
        int n = 0;
        for (const QStringList &record : records(list))
            n += record.value(at) == text;
        return n;
    }

    void add(Core::AppointmentBook::List list, const QStringList &record)
    {
        lines(list);
        book.apply(list, Core::RecordChange::add(record));
    }
    // Replaces the record `text` names, as an editor does (the flag back to "0" for an
    // appointment unless given).
    void edit(Core::AppointmentBook::List list, const QString &text, const QStringList &record)
    {
        const QStringList was = find(list, text);
        ASSERT_FALSE(was.isEmpty()) << text.toStdString();
        book.apply(list, Core::RecordChange::replace({was, 0}, record));
    }
    void remove(Core::AppointmentBook::List list, const QString &text)
    {
        const QStringList was = find(list, text);
        ASSERT_FALSE(was.isEmpty()) << text.toStdString();
        book.apply(list, Core::RecordChange::remove({was, 0}));
    }
    // The file changed as a text editor changes it, past the book and the UID file: `edit` gets
    // the whole records (without the file's leading lines) and may drop, add, change or reorder.
    void byHand(Core::AppointmentBook::List list,
                const std::function<void(QList<QStringList> &records)> &edit)
    {
        const QString path = book.path(list);
        const QStringList lines = Core::LineFile::load(path);
        const Core::RecordLayout layout = book.layout(list);
        QList<QStringList> all;
        for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i)
            all.append(Core::recordLines(lines, layout, i));
        edit(all);
        QStringList written = lines.mid(0, layout.header);
        for (const QStringList &record : std::as_const(all))
            written += record;
        Core::LineFile::save(path, written);
    }
    // The records whose description (or name) is `text` dropped by hand.
    void dropByHand(Core::AppointmentBook::List list, const QString &text)
    {
        const int at = list == Core::AppointmentBook::Verjaardagen ? 1 : 3;
        byHand(list, [&](QList<QStringList> &records) {
            records.removeIf([&](const QStringList &record) { return record.value(at) == text; });
        });
    }

    // The alarm check marked the appointment given.
    void give(const QString &text)
    {
        const QStringList was = find(Core::AppointmentBook::Afspraken, text);
        ASSERT_FALSE(was.isEmpty()) << text.toStdString();
        book.apply(Core::AppointmentBook::Afspraken,
                   Core::RecordChange::setFlag({was, 0}, Core::Gemeld), false);
    }

    Core::Settings::SyncSettings settings;
    Core::AppointmentBook book;

private:
    QTemporaryDir m_dir;
};

inline QStringList afspraak(const QString &datum, const QString &alarm, const QString &tijd,
                            const QString &beschrijving, const QString &flag = Core::NotYetGemeld)
{
    return Core::afspraakLines(datum, alarm, tijd, beschrijving, flag);
}
