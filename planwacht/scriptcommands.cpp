// The forms of Planwacht's command line that work without a window, for scripts: they do their
// work in the data folder, report in Dutch and end, without a display.
#include "scriptcommands.h"

#include "appointmentbook.h"
#include "clock.h"
#include "errors.h"
#include "icalbook.h"
#include "icalexport.h"
#include "keychainpasswordstore.h"
#include "linefile.h"
#include "programfolder.h"
#include "records.h"
#include "settings.h"
#include "startup.h"
#include "textforms.h"
#include "davaddress.h"
#include "davconnection.h"
#include "syncengine.h"
#include "syncsetup.h"
#include "syncstatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Core;

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Reading the folder and writing the target are tried apart, because the user needs to know which
// of the two went wrong. The target is not touched until the whole calendar is in memory.
int exportTo(const QString &target, const QString &folder, const QDateTime &now,
             const QTimeZone &zone, QTextStream &out, QTextStream &err)
{
    Ical::ExportResult result;
    try {
        result = Ical::exportFolder(folder, now, zone);
    } catch (const PlatformError &error) {
        err << QStringLiteral("De gegevens van Planwacht kunnen niet worden gelezen: %1.")
                   .arg(error.text())
            << Qt::endl;
        return ScriptCommands::BadFile;
    }
    try {
        LineFile::saveBytes(target, result.data);
    } catch (const PlatformError &) {
        err << QStringLiteral("Het bestand '%1' kan niet worden geschreven.").arg(native(target))
            << Qt::endl;
        return ScriptCommands::BadFile;
    }
    out << Ical::exportMessage(result, target) << Qt::endl;
    return ScriptCommands::Ok;
}

// Works in stages that each end the command on failure: read the source, open the data folder,
// import, judge the result. The source comes first, so a wrong file name never opens the data
// folder.
int importFrom(const QString &source, bool verjaardagen, const QString &folder,
               const QDateTime &now, const QTimeZone &zone, QTextStream &out, QTextStream &err)
{
    QByteArray bytes;
    try {
        bytes = LineFile::readBytes(source);
    } catch (const PlatformError &) {
        err << Ical::unreadableMessage(source) << Qt::endl;
        return ScriptCommands::BadFile;
    }
    // Prints the reason and yields the exit code, so a caller can report and leave in one return.
    // Both ways the data files can fail, a list of failures and an exception, end in this one
    // sentence.
    const auto failed = [&err](const QString &why) {
        err << QStringLiteral("De gegevens van Planwacht kunnen niet worden gelezen of "
                              "geschreven: %1.")
                   .arg(why)
            << Qt::endl;
        return ScriptCommands::BadFile;
    };
    // The data folder as Planwacht's first start leaves it: the window at its designed place.
    AppointmentBook book;
    // openFolder hands its failures back as a list. One is enough to stop, before any record is
    // added, and the first is the one shown.
    const QStringList failures = book.openFolder(folder, DesignPosition);
    if (!failures.isEmpty())
        return failed(failures.first());
    Ical::ImportResult result;
    try {
        result = Ical::importInto(book, bytes, {verjaardagen, now, zone});
    } catch (const PlatformError &error) {
        return failed(error.text());
    }
    // Nothing was thrown, yet the source gave no usable import; the message goes to the error
    // stream so that a script's normal output stays empty.
    if (!result.ok()) {
        err << Ical::importMessage(result, source) << Qt::endl;
        return ScriptCommands::BadFile;
    }
    out << Ical::importMessage(result, source) << Qt::endl;
    return ScriptCommands::Ok;
}

// Translates the command line's choice into the engine's. Without a choice the value is Keep,
// which becomes Hold: deletions are held back until the user decides. The switch has no default,
// so a compiler can warn when a new choice is left out.
Sync::SyncEngine::MassDelete massDelete(CommandLine::Held choice)
{
    using MassDelete = Sync::SyncEngine::MassDelete;
    switch (choice) {
    case CommandLine::Held::Restore:
        return MassDelete::Restore;
    case CommandLine::Held::Delete:
        return MassDelete::Delete;
    case CommandLine::Held::Keep:
        break;
    }
    return MassDelete::Hold;
}

// Why the keyring gave no password or kept none, as a script says it: its process ends, so the
// window's "until Planwacht stops" does not apply.
QString keyringText(Sync::PasswordStore::Result result)
{
    using Result = Sync::PasswordStore::Result;
    // Callers ask for a text after an answer that was not ok, so Ok is listed to complete the
    // switch, not for a message of its own.
    switch (result) {
    case Result::NotFound:
        return QStringLiteral("De sleutelbos heeft geen wachtwoord voor deze server.");
    case Result::Failed:
        return QStringLiteral("De sleutelbos geeft geen toegang.");
    case Result::Ok:
    case Result::NoKeyring:
        break;
    }
    return QStringLiteral("Er is geen sleutelbos bereikbaar.");
}

// One sync with the stored settings; the address, user and certificate given first are stored,
// and with them the calendar the address leads to.
int synchronise(const CommandLine &command, const QString &folder, const QDateTime &now,
                const QTimeZone &zone, QTextStream &in, QTextStream &out, QTextStream &err,
                Sync::PasswordStore &passwords)
{
    using namespace Sync;
    const auto failed = [&err](const QString &why) {
        err << why << Qt::endl;
        return ScriptCommands::BadFile;
    };
    // A copy in memory. What the command line changes in it reaches the folder at setSyncSettings
    // below, so a refusal before that point leaves the stored settings as they were.
    Settings::SyncSettings settings = Settings::syncSettings(folder);
    // A server, user or calendar name counts as setting up the account anew, which also turns the
    // synchronisation on. A certificate alone does not, though it is stored.
    const bool newAccount = !command.server.isEmpty() || !command.user.isEmpty() ||
                            !command.calendarName.isEmpty();
    if (!command.server.isEmpty()) {
        const QString address = DavAddress::typed(command.server);
        if (const QString refused = DavAddress::refusal(QUrl(address)); !refused.isEmpty())
            return failed(refused);
        // The stored calendar was found on the earlier server, so a given address clears it and
        // the discovery below looks again, even when the address is the same one.
        settings.server = address;
        settings.calendar.clear();
    }
    if (!command.user.isEmpty())
        settings.user = command.user;
    if (!command.calendarName.isEmpty())
        settings.calendar.clear(); // found again below, by its name
    // The certificate as the dialog keeps it: the whole path of a file that holds one.
    if (!command.certificate.isEmpty()) {
        if (const QString problem = DavConnection::certificateFileProblem(command.certificate);
            !problem.isEmpty())
            return failed(problem);
        // A later run may start in another current folder, where a relative path would point
        // elsewhere.
        settings.caFile = QFileInfo(command.certificate).absoluteFilePath();
    }
    // Tested after stored and given values are merged: `--gebruiker` alone is enough when a server
    // is already stored.
    if (settings.server.isEmpty() || settings.user.isEmpty())
        return failed(QStringLiteral("Er is nog geen agenda ingesteld om mee te synchroniseren. "
                                     "Geef het adres met --server en je gebruikersnaam met "
                                     "--gebruiker, of stel de synchronisatie in bij Opties, "
                                     "\"Agenda synchroniseren...\"."));
    // Switched off in the window, the synchronisation stays off for a plain run; naming an account
    // on the command line overrules that.
    if (!settings.enabled && !newAccount)
        return failed(QStringLiteral("De synchronisatie staat uit. Zet haar aan bij Opties, "
                                     "\"Agenda synchroniseren...\", of geef --server en "
                                     "--gebruiker."));

    QString password;
    // Taken after the merge, so that the password is looked up, and later stored, for the account
    // now in use and not for the one stored before.
    const QString key = passwordKey(settings);
    if (command.passwordFromStdin) {
        // readLine leaves out the line end, so `echo` can supply the password. An empty line and
        // an input that has ended both give an empty string and are refused.
        password = in.readLine();
        if (password.isEmpty())
            return failed(QStringLiteral("Er kwam geen wachtwoord op de standaardinvoer."));
    } else {
        const PasswordStore::Answer kept = passwords.read(key);
        if (!kept.ok())
            return failed(keyringText(kept.result) +
                          QStringLiteral(" Geef je wachtwoord met --wachtwoord-stdin."));
        password = kept.password;
    }

    CalDavClient client(accountOf(settings, password));
    // Discovery is skipped when a calendar is stored and no server or calendar name was given, so
    // an ordinary repeated run goes straight to the sync.
    if (settings.calendar.isEmpty()) {
        const Discovery found = client.discover();
        if (!found.ok())
            return failed(found.message);
        const CalendarChoice choice = chooseCalendar(found, command.calendarName);
        // Without a choice there is no calendar to dereference below; the message tells why none
        // was picked.
        if (!choice.calendar)
            return failed(choice.message);
        settings.calendar = choice.calendar->href;
        settings.calendarName = choice.calendar->displayName;
    }
    if (newAccount) {
        // A script asks nothing: its first sync is this one.
        settings.enabled = true;
        settings.awaitingFirstSync = false;
    }
    // Stored after the discovery, so an address where no calendar is found is not kept, and before
    // the sync, so the account stays set up when the sync itself fails. The password is not stored
    // here.
    if (newAccount || !command.certificate.isEmpty()) {
        if (const Check stored = Settings::setSyncSettings(folder, settings); !stored.ok)
            return failed(stored.message);
    }

    SyncEngine::Options options{now, zone, false};
    // The two sides are chosen separately: a choice for deletions here leaves those on the server
    // held, and the other way round.
    options.here = massDelete(command.here);
    options.there = massDelete(command.there);
    const SyncResult result = SyncEngine(folder, settings, client).run(options);
    // A running Planwacht's tip and report tell it too; nobody may read a script's output.
    SyncStatus status = SyncStatus::read(folder);
    // Read, updated and written before the result is judged, so a failed sync is recorded as well;
    // moved below the return, failures would go untold in the window.
    status.take(result, false);
    status.write(folder);
    if (result.failure == Status::Unauthorised || !result.succeeded())
        return failed(withFullStop(statusLine(result)));
    if (command.passwordFromStdin) {
        // The password proved right: into the keyring, when one is reachable.
        const PasswordStore::Answer stored = passwords.store(key, password);
        // The sync has already succeeded, so a keyring that refuses is a remark on the normal
        // output and does not change the exit code.
        if (!stored.ok())
            out << keyringText(stored.result)
                << QStringLiteral(" Je wachtwoord is niet bewaard; geef het de volgende keer weer "
                                  "met --wachtwoord-stdin.")
                << Qt::endl;
    }
    // Comes in addition to the summary below, not instead of it.
    if (result.firstSync)
        out << QStringLiteral("Eerste synchronisatie met de agenda '%1': %2 toegevoegd, %3 naar "
                              "de server gestuurd.")
                   .arg(result.calendar)
                   .arg(result.addedHere)
                   .arg(result.addedThere)
            << Qt::endl;
    out << summaryText(result) << Qt::endl;
    return ScriptCommands::heldEnding(result, command, err);
}

} // namespace

// Decides the exit code of a sync that succeeded. It is Ok when nothing is held, or when the
// command made a choice for the side that is held. With deletions held on the server and a choice
// given for this side alone, command.there is still Keep: the held text and the options go to the
// error stream and the script gets BadFile.
int ScriptCommands::heldEnding(const Sync::SyncResult &result, const CommandLine &command,
                               QTextStream &err)
{
    using Side = Sync::SyncResult::Held::Side;
    const Side side = result.held.side;
    if (side == Side::None ||
        (side == Side::Here ? command.here : command.there) != CommandLine::Held::Keep)
        return Ok;
    err << Sync::heldText(result) << u'\n'
        << heldOptionsText(side == Side::Here, Sync::heldChoices(result)) << Qt::endl;
    return BadFile;
}

// Reads argv directly, because the program entry needs the arguments to decide which kind of
// application object to make, before one exists. Index 0, the program's name, is skipped.
QStringList ScriptCommands::arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

int ScriptCommands::run(const CommandLine &command, int argc, char **argv)
{
    // A core application, so no display is needed. It is declared first and so outlives the
    // streams and the whole of execute.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return execute(command, ProgramFolder::dataFolder(), Clock::system().now(),
                   QTimeZone::systemTimeZone(), out, err);
}

// The clock, zone, folder and streams come in from the caller, so the same command can run on
// fixed values. Without `in` or `passwords`, a sync uses the process's standard input and the
// system keyring.
int ScriptCommands::execute(const CommandLine &command, const QString &folder, const QDateTime &now,
                            const QTimeZone &zone, QTextStream &out, QTextStream &err,
                            QTextStream *in, Sync::PasswordStore *passwords)
{
    switch (command.action) {
    case CommandLine::Action::Help:
        out << helpText() << Qt::endl;
        return Ok;
    case CommandLine::Action::Version:
        out << programVersion() << Qt::endl;
        return Ok;
    case CommandLine::Action::Export:
        return exportTo(command.file, folder, now, zone, out, err);
    case CommandLine::Action::Import:
        return importFrom(command.file, command.verjaardagen, folder, now, zone, out, err);
    // The braces are needed: the cases below may not jump past the initialised stream and keyring.
    // Both live until synchronise returns, which gets them by reference.
    case CommandLine::Action::Sync: {
        QTextStream standardInput(stdin);
        Sync::KeychainPasswordStore keyring;
        return synchronise(command, folder, now, zone, in ? *in : standardInput, out, err,
                           passwords ? *passwords : keyring);
    }
    // Window has no work to do here; should it arrive all the same, it is answered like a wrong
    // command line, with the usage text and its own exit code.
    case CommandLine::Action::Usage:
    case CommandLine::Action::Window:
        break;
    }
    err << usageText() << Qt::endl;
    return Usage;
}
