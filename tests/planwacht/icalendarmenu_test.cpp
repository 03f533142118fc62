// Planwacht's iCalendar items in the Opties menu: what is written, what is added, what is asked
// and told.
#include "ICalendarOptions.h"
#include "planwachtfixture.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>


namespace {

const QString Afspraken = QStringLiteral("Planwacht.dat");
const QString Verjaardagen = QStringLiteral("Planwacht_Verjaardagen.dat");

QByteArray calendar(const QString &events)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n") +
                   events + QStringLiteral("END:VCALENDAR\n");
    return text.replace(u'\n', QStringLiteral("\r\n")).toUtf8();
}

const QString Tandarts = QStringLiteral(
    "BEGIN:VEVENT\nUID:a\nDTSTAMP:20040101T000000Z\nDTSTART:20040310T140000\n"
    "SUMMARY:Tandarts\nEND:VEVENT\n");
const QString Jan = QStringLiteral(
    "BEGIN:VEVENT\nUID:b\nDTSTAMP:20040101T000000Z\nDTSTART;VALUE=DATE:20000131\n"
    "RRULE:FREQ=YEARLY\nSUMMARY:Jan\nEND:VEVENT\n");

class ICalendarMenu : public PlanwachtFixture
{
protected:
    ICalendarOptions &options() { return *form->findChild<ICalendarOptions *>(); }
    void writeBytes(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(ICalendarMenu, ExportWritesTheAppointmentsAndSaysHowMany)
{
    write(Afspraken, {"107", "192", "10-03-2004", "13:45", "14:00", "Tandarts", "0"});
    start();
    options().exportTo(path("agenda.ics"));
    const QByteArray ics = bytes("agenda.ics");
    EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(ics.contains("SUMMARY:Tandarts\r\n"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("1 afspraak")) << messages.first().toStdString();
}

// The new appointment is in memory, in the file and on the desktop at once; the question about
// birthdays comes only with a file that holds yearly all-day events.
TEST_F(ICalendarMenu, ImportAddsThroughTheBookAndAsksAboutBirthdaysOnlyWhenThereAreAny)
{
    start();
    writeBytes("een.ics", calendar(Tandarts));
    options().importFrom(path("een.ics"));
    EXPECT_EQ(read(Afspraken), QStringList({"107", "192", "10-03-2004", "14:00", "14:00",
                                            "Tandarts", "0"}));
    EXPECT_EQ(book().afspraken(), read(Afspraken));
    EXPECT_EQ(listed().size(), 1);
    ASSERT_EQ(messages.size(), 1); // only the summary

    messages.clear();
    writeBytes("twee.ics", calendar(Tandarts + Jan));
    options().importFrom(path("twee.ics")); // the hook answers Ja
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.first().contains("als verjaardagen importeren"));
    EXPECT_EQ(read(Verjaardagen), QStringList({"31-01", "Jan"}));
    EXPECT_EQ(read(Afspraken).size(), 7); // Tandarts was there already
}

TEST_F(ICalendarMenu, AFileThatIsNoCalendarChangesNothingAndSaysWhy)
{
    write(Afspraken, {"107", "192"});
    start();
    const QByteArray before = bytes(Afspraken);
    writeBytes("kapot.ics", "Dit is geen agenda.\r\n");
    options().importFrom(path("kapot.ics"));
    options().importFrom(path("bestaat-niet.ics"));
    EXPECT_EQ(bytes(Afspraken), before);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.at(0).contains("kapot.ics"));
    EXPECT_TRUE(messages.at(1).contains("bestaat-niet.ics"));
    EXPECT_TRUE(errors.isEmpty());
}

// Without a documents folder in the home folder, both file dialogs start in the home folder, and
// the import's file name field is empty (not "Documents", a folder that is not there).
TEST_F(ICalendarMenu, TheFileDialogsStartWithoutAFolderThatIsNotThere)
{
    start();
    ASSERT_FALSE(QFileInfo::exists(QDir::home().filePath(QStringLiteral("Documents"))));
    for (const char *item : {"ImporteerICalendar_Mnu", "ExporteerICalendar_Mnu"}) {
        SCOPED_TRACE(item);
        QString folder;
        QString name;
        QTimer::singleShot(0, form, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            folder = dialog->directory().absolutePath();
            if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name = field->text();
            dialog->reject();
        });
        form->findChild<QAction *>(QLatin1String(item))->trigger();
        EXPECT_EQ(folder, QDir::homePath());
        EXPECT_EQ(name, QLatin1String(item) == QLatin1String("ExporteerICalendar_Mnu")
                            ? QStringLiteral("Planwacht.ics")
                            : QString());
    }
}
