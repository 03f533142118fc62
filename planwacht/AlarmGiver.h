// Giving the alarm: what the book finds due is handed to Belmelder, and when Belmelder cannot
// show it, Planwacht shows it itself.
#pragma once

#include "alarmcheck.h"
#include "filestamp.h"

#include <QObject>
#include <QString>

class QWidget;

namespace Core {
class AppointmentBook;
}

class AlarmGiver : public QObject
{
    Q_OBJECT
public:
    // Belmelder lies in `programFolder`; the hand-off file in `dataFolder`. Boxes have `window`
    // as their parent, which owns this object. An alarm window that started has `waitMs` to
    // take the hand-off file.
    AlarmGiver(Core::AppointmentBook &book, QString programFolder, QString dataFolder,
               int waitMs, QWidget *window);

    // One alarm check at the minute `now`, with the warnings while Belmelder is missing.
    void check(const Core::Now &now);

private:
    QString belmelder() const;
    void warn(const QString &text);
    void showIfStillWaiting(const QString &handOff, const Core::FileStamp::Stamp &written);

    Core::AppointmentBook &m_book;
    QString m_programFolder;
    QString m_dataFolder;
    int m_waitMs;
    QWidget *m_window;
    bool m_warningOpen = false;
};
