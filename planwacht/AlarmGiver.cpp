// Giving the alarm: what the book finds due is handed to Belmelder, and when Belmelder cannot
// show it, Planwacht shows it itself.
#include "AlarmGiver.h"

#include "launcher.h"
#include "appointmentbook.h"
#include "handoff.h"
#include "messages.h"
#include "programfolder.h"
#include "records.h"

#include <QFileInfo>
#include <QTimer>
#include <QWidget>

using namespace Core;

AlarmGiver::AlarmGiver(AppointmentBook &book, QString programFolder, QString dataFolder,
                       int waitMs, QWidget *window)
    : QObject(window)
    , m_book(book)
    , m_programFolder(std::move(programFolder))
    , m_dataFolder(std::move(dataFolder))
    , m_waitMs(waitMs)
    , m_window(window)
{
}

QString AlarmGiver::belmelder() const
{
    return ProgramFolder::pathIn(m_programFolder,
                                 ProgramFolder::executableName(QStringLiteral("Belmelder")));
}

// While a warning is open no second one opens: on an unattended desktop the minute clock would
// otherwise stack one box per minute. The checks themselves go on.
void AlarmGiver::warn(const QString &text)
{
    if (m_warningOpen)
        return;
    m_warningOpen = true;
    Ui::Messages::information(m_window, text);
    m_warningOpen = false;
}

// The book knows what is due, the holidays and birthdays at the first check of each day
// included; here it is handed over and the alarm program started.
void AlarmGiver::check(const Now &now)
{
    const QString program = belmelder();
    const QString name = QFileInfo(program).fileName();
    if (!QFileInfo::exists(program))
        warn(belmelderMissing(name));

    const AlarmCheck due = m_book.check(now);
    if (due.alarmList.isEmpty())
        return;
    const QString handOff = ProgramFolder::pathIn(m_dataFolder, DataFiles::Alarm);
    m_book.handOff(due, handOff);
    const FileStamp::Stamp written = FileStamp::of(handOff);

    if (!QFileInfo::exists(program))
        warn(belmelderCouldNotShow(name));
    // The appointments are marked reported now, so they must be seen: when the alarm program
    // cannot be started, or ends without having taken the file, Planwacht shows them itself.
    if (!StartProgram(program, {}, m_dataFolder)) {
        showIfStillWaiting(handOff, written);
        return;
    }
    QTimer::singleShot(m_waitMs, this,
                       [this, handOff, written] { showIfStillWaiting(handOff, written); });
}

// The hand-off file as this check wrote it, still waiting: no alarm window took it. A later
// check that added to it watches it from then on.
void AlarmGiver::showIfStillWaiting(const QString &handOff, const FileStamp::Stamp &written)
{
    if (FileStamp::of(handOff) != written)
        return;
    const std::optional<QStringList> entries = HandOff::take(handOff);
    if (!entries)
        return;
    Ui::Messages::information(m_window,
                              notShownMessage(QFileInfo(belmelder()).fileName(), *entries));
}
