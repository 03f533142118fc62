// The sync's menu items (Opties and the tray), the tray tip with what the last syncs did, the
// report of "Laatste synchronisatie...", and the boxes of a sync the user asked for. A sync the
// window did not ask for only changes the tip, apart from the one question for the password.
#include "SyncOptions.h"

#include "application.h"
#include "messages.h"
#include "settings.h"
#include "syncengine.h"
#include "syncresult.h"
#include "syncservice.h"
#include "syncstatus.h"
#include "textforms.h"

#include <QAction>
#include <QWidget>

using namespace Core::Sync;

SyncOptions::SyncOptions(SyncService &sync, const QString &dataFolder, const Actions &actions,
                         std::function<void()> openDialog,
                         std::function<void(const SyncStatus &)> showStatus, QWidget *window)
    : QObject(window)
    , m_sync(sync)
    , m_folder(dataFolder)
    , m_showStatus(std::move(showStatus))
    , m_window(window)
{
    connect(actions.dialog, &QAction::triggered, this, Ui::guard(std::move(openDialog)));
    for (QAction *action : actions.syncNow)
        connect(action, &QAction::triggered, this, Ui::guard(this, &SyncOptions::syncNow));
    for (QAction *action : actions.report)
        connect(action, &QAction::triggered, this, Ui::guard(this, &SyncOptions::showReport));
    connect(&m_sync, &SyncService::statusChanged, this,
            [this] { Ui::runGuarded([this] { m_showStatus(m_sync.status()); }); });
    connect(&m_sync, &SyncService::passwordRefused, this,
            [this](const Core::Sync::PasswordStore::Answer &answer) {
                Ui::Messages::warning(m_window, answer.message);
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

// The report as it stands; long, its newest part in the box and the whole behind "Details".
void SyncOptions::showReport()
{
    const QString report = m_sync.status().report();
    m_sync.reportOpened();
    constexpr int LinesInTheBox = 30;
    const QStringList lines = report.split(u'\n');
    if (lines.size() <= LinesInTheBox) {
        Ui::Messages::information(m_window, report);
        return;
    }
    Ui::Messages::information(m_window,
                              lines.mid(0, LinesInTheBox).join(u'\n') +
                                  QStringLiteral("\n\nDe rest staat bij de details."),
                              report);
}

void SyncOptions::finished(const SyncResult &result, bool userAsked)
{
    if (!userAsked) {
        // A sync in the background tells only the tip, never a box; but with no password known
        // (no keyring, which keeps it from run to run) the first one asks once for this run's.
        // A password the server refuses is asked again only when the user starts a sync.
        if (result.kind == SyncResult::Kind::NoPassword && !m_passwordAsked) {
            m_passwordAsked = true;
            askPassword(result, false);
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
        askPassword(result, true);
        return;
    case SyncResult::Kind::Failed:
        if (result.failure == Status::Unauthorised) {
            askPassword(result, true);
            return;
        }
        Ui::Messages::warning(m_window, Core::withFullStop(statusLine(result)));
        return;
    case SyncResult::Kind::Busy:
    case SyncResult::Kind::NotConfigured: {
        const QString &why = result.message;
        Ui::Messages::information(m_window, why.isEmpty() ? statusLine(result)
                                                          : Core::withFullStop(why.at(0).toUpper() +
                                                                               why.mid(1)));
        return;
    }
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
// took it. A keyring that could not be asked is said in the same box, and only there. The sync
// that follows is the user's only when the one that asked was.
void SyncOptions::askPassword(const SyncResult &result, bool userAsked)
{
    const Core::Settings::SyncSettings settings = Core::Settings::syncSettings(m_folder);
    const QString why = result.failure == Status::Unauthorised
                            ? QStringLiteral("De server weigert je gebruikersnaam of wachtwoord.")
                            : QStringLiteral("Er is geen wachtwoord bekend.");
    const QString prompt =
        QStringLiteral("Wachtwoord van %1 op %2:").arg(settings.user, settings.server);
    const QString text = result.keyring.isEmpty()
                             ? QString(why + u' ' + prompt)
                             : QString(why + u'\n' + result.keyring + u'\n' + prompt);
    const std::optional<QString> password =
        Ui::Messages::password(m_window, QStringLiteral("Wachtwoord"), text);
    if (!password || password->isEmpty())
        return;
    m_sync.setPassword(settings, *password);
    if (userAsked || SyncEngine::isFirstSync(m_folder, settings))
        syncNow();
    else
        m_sync.syncNow(false);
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
