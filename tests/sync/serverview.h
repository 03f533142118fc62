// The test's own look at the calendar on the server, and the phone that changes it: python3-caldav
// run as another device.
#pragma once

#include "caldavclient.h"
#include "davaddress.h"
#include "testserver.h"

#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

class ServerView
{
public:
    explicit ServerView(const TestServer &server, const QString &calendarHref = {})
        : m_server(server)
        , m_client(Core::Sync::CalDavClient::Account{server.url(), QStringLiteral("anna"),
                                                     QStringLiteral("annapw"),
                                                     server.value(QStringLiteral("ca"))})
    {
        calendar.href =
            calendarHref.isEmpty() ? server.value(QStringLiteral("calendar")) : calendarHref;
        calendar.displayName = QStringLiteral("Werk");
    }

    // Every object of the calendar: href -> its text.
    QMap<QString, QByteArray> objects()
    {
        const Core::Sync::SyncReport all = m_client.syncCollection(calendar, {});
        EXPECT_TRUE(all.ok()) << all.message.toStdString();
        QStringList hrefs;
        for (const Core::Sync::DavMember &member : all.changed)
            hrefs.append(member.href);
        QMap<QString, QByteArray> found;
        for (const Core::Sync::DavEvent &event : m_client.multiget(calendar, hrefs).events)
            found.insert(event.href, event.data);
        return found;
    }
    // The one object holding `text`; empty when none or more do.
    QByteArray with(const QByteArray &text)
    {
        QByteArray found;
        int n = 0;
        for (const QByteArray &data : objects()) {
            if (data.contains(text)) {
                found = data;
                ++n;
            }
        }
        return n == 1 ? found : QByteArray();
    }
    int countWith(const QByteArray &text)
    {
        int n = 0;
        for (const QByteArray &data : objects())
            n += data.contains(text);
        return n;
    }

    // The phone does `action` (see phone.py) and gives what it printed.
    QString phone(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString ca = m_server.value(QStringLiteral("ca"));
        process.start(QStringLiteral(PLANWACHT_DEBIAN_PYTHON3),
                      QStringList{QStringLiteral(PLANWACHT_SYNC_TEST_DIR "/phone.py"),
                                  m_server.url().toString(), QStringLiteral("anna"),
                                  QStringLiteral("annapw"), calendar.href,
                                  ca.isEmpty() ? QStringLiteral("-") : ca} +
                          arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    Core::Sync::CalDavClient &client() { return m_client; }
    Core::Sync::DavCalendar calendar;

private:
    const TestServer &m_server;
    Core::Sync::CalDavClient m_client;
};
