// The sync's menu items (Opties and the tray), the tray tip with the last sync's line, and the
// boxes of a sync the user asked for: its summary, the first sync's question, the password asked
// again, the question about deletes the guard held back. A sync the window did not ask for only
// changes the line.
#include "SyncOptions.h"

#include "application.h"
#include "messages.h"
#include "settings.h"
#include "syncengine.h"
#include "syncresult.h"
#include "syncservice.h"

#include <QAction>
#include <QWidget>

using namespace Core::Sync;

SyncOptions::SyncOptions(SyncService &sync, const QString &dataFolder, QAction *dialogAction,
                         QList<QAction *> syncNowActions, std::function<void()> openDialog,
                         std::function<void(const QString &)> showStatus, QWidget *window)
    : QObject(window)
    , m_sync(sync)
    , m_folder(dataFolder)
    , m_showStatus(std::move(showStatus))
    , m_window(window)
{
    connect(dialogAction, &QAction::triggered, this, Ui::guard(std::move(openDialog)));
    for (QAction *action : syncNowActions)
        connect(action, &QAction::triggered, this, Ui::guard(this, &SyncOptions::syncNow));
    connect(&m_sync, &SyncService::statusChanged, this,
            [this](const QString &status) { m_showStatus(status); });
    connect(&m_sync, &SyncService::passwordRefused, this,
            [this](const Core::Sync::PasswordStore::Answer &answer) {
                Ui::Messages::warning(m_window, answer.message +
                                                    QStringLiteral(" Je wachtwoord wordt alleen "
                                                                   "onthouden tot Planwacht "
                                                                   "stopt."));
            });
    connect(&m_sync, &SyncService::finished, this,
            [this](const SyncResult &result, bool userAsked) {
                Ui::runGuarded([&] { finished(result, userAsked); });
            });
    if (Core::Settings::syncSettings(m_folder).enabled)
        m_showStatus(m_sync.status());
}

void SyncOptions::syncNow()
{
    const Core::Settings::SyncSettings settings = Core::Settings::syncSettings(m_folder);
    if (settings.enabled && settings.configured() && SyncEngine::isFirstSync(m_folder, settings))
        m_sync.preview();
    else
        m_sync.syncNow(true);
}

void SyncOptions::finished(const SyncResult &result, bool userAsked)
{
    if (!userAsked) {
        // A sync in the background tells only the line, never a box; but with no password known
        // (no keyring, which keeps it from run to run) the first one asks once for this run's.
        // A password the server refuses is asked again only when the user starts a sync.
        if (result.kind == SyncResult::Kind::NoPassword && !m_passwordAsked) {
            m_passwordAsked = true;
            askPassword(result);
        }
        return;
    }
    // The rest of the run's work is done; what the guard held waits for the user's choice.
    if (result.kind != SyncResult::Kind::Preview &&
        result.held.side != SyncResult::Held::Side::None) {
        askHeld(result);
        return;
    }
    switch (result.kind) {
    case SyncResult::Kind::Preview:
        askFirstSync(result);
        return;
    case SyncResult::Kind::NoPassword:
        askPassword(result);
        return;
    case SyncResult::Kind::Failed:
        if (result.failure == Status::Unauthorised) {
            askPassword(result);
            return;
        }
        Ui::Messages::warning(m_window, statusLine(result) + u'.');
        return;
    case SyncResult::Kind::Busy:
    case SyncResult::Kind::NotConfigured:
        Ui::Messages::information(m_window, result.message.isEmpty()
                                                ? statusLine(result)
                                                : QString(result.message.at(0).toUpper() +
                                                          result.message.mid(1) + u'.'));
        return;
    case SyncResult::Kind::Done:
        break;
    }
    Ui::Messages::information(m_window, summaryText(result));
}

void SyncOptions::askFirstSync(const SyncResult &preview)
{
    Core::Settings::SyncSettings settings = Core::Settings::syncSettings(m_folder);
    settings.awaitingFirstSync = false;
    if (Ui::Messages::yesNo(m_window, QStringLiteral("Eerste synchronisatie"),
                            previewText(preview) + QStringLiteral(" Wil je dat nu doen?"))) {
        settings.enabled = true;
        if (!Ui::Messages::passes(m_window, m_sync.configure(settings)))
            return;
        m_sync.syncNow(true);
        return;
    }
    // Not now: the sync stays off until the user starts it again, and nothing has changed.
    settings.enabled = false;
    Ui::Messages::passes(m_window, m_sync.configure(settings));
    Ui::Messages::information(m_window,
                              QStringLiteral("Er is niets gesynchroniseerd. De synchronisatie "
                                             "staat uit; zet haar aan bij Opties, \"Agenda "
                                             "synchroniseren...\"."));
}

// The server refused the password, or none is known: asked for again, and tried at once by the
// sync (or its count, for a first sync) that needed it; the keyring keeps it once the server
// took it.
void SyncOptions::askPassword(const SyncResult &result)
{
    const Core::Settings::SyncSettings settings = Core::Settings::syncSettings(m_folder);
    const QString why = result.failure == Status::Unauthorised
                            ? QStringLiteral("De server weigert je gebruikersnaam of wachtwoord.")
                            : QStringLiteral("Er is geen wachtwoord bekend.");
    const std::optional<QString> password = Ui::Messages::password(
        m_window, QStringLiteral("Wachtwoord"),
        QStringLiteral("%1 Wachtwoord van %2 op %3:").arg(why, settings.user, settings.server));
    if (!password || password->isEmpty())
        return;
    m_sync.setPassword(settings, *password);
    syncNow();
}

// Deletes the guard held back: the user chooses what becomes of them, and a sync at once does
// it; "Nu niets doen" leaves them held, and the next sync the user starts asks again.
void SyncOptions::askHeld(const SyncResult &result)
{
    using MassDelete = SyncService::MassDelete;
    const int chosen = Ui::Messages::choice(m_window, QStringLiteral("Verwijderen tegengehouden"),
                                            heldText(result), heldChoices(result));
    if (chosen != 0 && chosen != 1)
        return;
    const MassDelete choice = chosen == 0 ? MassDelete::Restore : MassDelete::Delete;
    if (result.held.side == SyncResult::Held::Side::Here)
        m_sync.syncNow(true, choice, MassDelete::Hold);
    else
        m_sync.syncNow(true, MassDelete::Hold, choice);
}
