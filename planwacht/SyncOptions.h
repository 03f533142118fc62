// The sync's menu items (Opties and the tray), the tray tip with what the last syncs did, the
// report of "Laatste synchronisatie...", and the boxes of a sync the user asked for: its summary,
// the first sync's question, the password asked again, the question about deletes the guard held
// back. A sync the window did not ask for only changes the tip, apart from the one question for
// the password a run needs when no keyring holds it.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace Core::Sync {
class SyncService;
struct SyncResult;
struct SyncStatus;
} // namespace Core::Sync

class SyncOptions : public QObject
{
    Q_OBJECT
public:
    struct Actions
    {
        QAction *dialog = nullptr;        // "Agenda synchroniseren..."
        QList<QAction *> syncNow;         // "Nu synchroniseren"
        QList<QAction *> report;          // "Laatste synchronisatie..."
    };
    // `openDialog` opens "Agenda synchroniseren"; `showStatus` puts the sync's status where the
    // user looks (the tray tip). The boxes have `window` as their parent, which owns this.
    SyncOptions(Core::Sync::SyncService &sync, const QString &dataFolder, const Actions &actions,
                std::function<void()> openDialog,
                std::function<void(const Core::Sync::SyncStatus &)> showStatus, QWidget *window);

    // "Nu synchroniseren": a first sync with the calendar is counted and asked about first.
    void syncNow();
    // "Laatste synchronisatie...": the whole report, with the names; what it names is then no
    // longer news for the tip.
    void showReport();

private:
    void finished(const Core::Sync::SyncResult &result, bool userAsked);
    void askFirstSync(const Core::Sync::SyncResult &preview);
    void askPassword(const Core::Sync::SyncResult &result, bool userAsked);
    void askHeld(const Core::Sync::SyncResult &result);

    Core::Sync::SyncService &m_sync;
    QString m_folder;
    std::function<void(const Core::Sync::SyncStatus &)> m_showStatus;
    QWidget *m_window;
    bool m_passwordAsked = false; // without a keyring: asked once a run, by the first sync
};
