// Planwacht's command line: the switches of the window and the forms that do their work without
// one, read in one place.
#include "commandline.h"

namespace Core {

namespace {

// Turns the program's arguments into one CommandLine value and supplies the texts that go with a
// call. parse() looks for help and version first and then lets the first argument choose the form;
// the sync form goes on to readSync, which takes its options through choose and readValue. A
// wrongly called form ends as Action::Usage, possibly with some fields already filled, so the
// action must be looked at before the other fields. The option names here serve both the parser
// and heldOptionsText, but the usage and help texts spell them out again, so a renamed option has
// to be changed there as well.
const QString ExportOption = QStringLiteral("--exporteer");
const QString ImportOption = QStringLiteral("--importeer");
const QString VerjaardagenOption = QStringLiteral("--verjaardagen");
const QString SyncOption = QStringLiteral("--synchroniseer");
const QString ServerOption = QStringLiteral("--server");
const QString UserOption = QStringLiteral("--gebruiker");
const QString PasswordOption = QStringLiteral("--wachtwoord-stdin");
const QString CertificateOption = QStringLiteral("--certificaat");
const QString CalendarOption = QStringLiteral("--agenda");
const QString SendAgainOption = QStringLiteral("--opnieuw-sturen");
const QString DeleteHereOption = QStringLiteral("--hier-verwijderen");
const QString FetchBackOption = QStringLiteral("--terughalen");
const QString DeleteThereOption = QStringLiteral("--op-server-verwijderen");

// One choice for the deletes held on one side; false when that side has one already.
bool choose(CommandLine::Held &side, CommandLine::Held choice)
{
    // Keep doubles as "not chosen yet", so a second choice for the same side is refused, whether
    // it is the opposite option or the same one repeated.
    if (side != CommandLine::Held::Keep)
        return false;
    side = choice;
    return true;
}

// The value of an option that takes one: the next argument, given once.
bool readValue(const QStringList &arguments, qsizetype &i, bool &given, QString &value)
{
    // `given` records that the option was seen, apart from its value, so an option given with an
    // empty value still may not come twice. The second test refuses an option that is the last
    // argument and has nothing after it.
    if (given || i + 1 >= arguments.size())
        return false;
    given = true;
    // `i` belongs to the caller's loop and is moved onto the value, so that the loop's own step
    // goes past it. With --server at 1 and its address at 2, `i` becomes 2 here and the loop goes
    // on at 3.
    value = arguments.at(++i);
    return true;
}

// --synchroniseer and its options, in any order, each once, and one choice a side.
CommandLine::Action readSync(const QStringList &arguments, CommandLine &command)
{
    using Held = CommandLine::Held;
    // These flags live only as long as the parse and let readValue notice a repeated option. The
    // password switch needs none, as its own field tells whether it was given.
    bool server = false;
    bool user = false;
    bool certificate = false;
    bool calendar = false;
    // Starts at 1 because argument 0 is --synchroniseer itself, which brought the parser here.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        if (option == SendAgainOption || option == DeleteHereOption) {
            // Each side has its own field, so one choice for `here` and one for `there` can stand
            // in the same call, while two for one side make it a wrong call.
            if (!choose(command.here, option == SendAgainOption ? Held::Restore : Held::Delete))
                return CommandLine::Action::Usage;
        } else if (option == FetchBackOption || option == DeleteThereOption) {
            if (!choose(command.there, option == FetchBackOption ? Held::Restore : Held::Delete))
                return CommandLine::Action::Usage;
        } else if (option == PasswordOption && !command.passwordFromStdin) {
            // A repeated switch fails the condition above, matches none of the later options and
            // ends in the last branch as a wrong call.
            command.passwordFromStdin = true;
        } else if (option == ServerOption) {
            if (!readValue(arguments, i, server, command.server))
                return CommandLine::Action::Usage;
        } else if (option == UserOption) {
            if (!readValue(arguments, i, user, command.user))
                return CommandLine::Action::Usage;
        } else if (option == CertificateOption) {
            if (!readValue(arguments, i, certificate, command.certificate))
                return CommandLine::Action::Usage;
        } else if (option == CalendarOption) {
            // A name of blanks only is refused, as it could not pick out a calendar. The trimming
            // is for this test alone; the name is stored as it was typed.
            if (!readValue(arguments, i, calendar, command.calendarName) ||
                command.calendarName.trimmed().isEmpty())
                return CommandLine::Action::Usage;
        } else {
            // An unknown word makes the whole call wrong instead of being passed over, so a
            // mistyped option cannot start a sync that differs from the one asked for.
            return CommandLine::Action::Usage;
        }
    }
    return CommandLine::Action::Sync;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine command;
    command.parameters = arguments;
    // Searched through the whole list before a form is chosen, so "--exporteer --help" shows the
    // help and does not export to a file of that name. Help is tested before version and wins when
    // both are given.
    if (arguments.contains(u"--help") || arguments.contains(u"-h")) {
        command.action = Action::Help;
        return command;
    }
    if (arguments.contains(u"--version")) {
        command.action = Action::Version;
        return command;
    }
    // value(0) gives an empty string when there are no arguments, where at(0) would be out of
    // range. That matches no form, so a plain start keeps the default action, Window.
    const QString first = arguments.value(0);
    if (first == ExportOption) {
        // Exactly two arguments: the option and its file. A missing file or an extra word is a
        // wrong call.
        command.action = arguments.size() == 2 ? Action::Export : Action::Usage;
    } else if (first == ImportOption) {
        const bool plain = arguments.size() == 2;
        // The switch counts only as the third and last argument. With three arguments of which the
        // last is something else, both `plain` and this field are false and the call is wrong.
        command.verjaardagen = arguments.size() == 3 && arguments.at(2) == VerjaardagenOption;
        command.action = plain || command.verjaardagen ? Action::Import : Action::Usage;
    } else if (first == SyncOption) {
        command.action = readSync(arguments, command);
        // Returns before the file is taken: a sync has none, and a bare --synchroniseer has no
        // argument 1 to read.
        return command;
    } else {
        return command;
    }
    // Only an export or import that passed its size check gets this far without being Usage, so
    // argument 1 is sure to exist.
    if (command.action != Action::Usage)
        command.file = arguments.at(1);
    return command;
}

QString versionNumber()
{
    // QStringLiteral works on a literal at compile time, so the build must define
    // PLANWACHT_VERSION as a quoted string, not as a bare number.
    return QStringLiteral(PLANWACHT_VERSION);
}

QString programVersion()
{
    return u"Planwacht " + versionNumber();
}

QString heldOptionsText(bool here, const QStringList &choices)
{
    // Puts the first letter of a button's text in lower case, to fit inside the sentence. value(i)
    // gives an empty string for a missing choice, which is returned as it is because at(0) needs
    // at least one character.
    const auto words = [&choices](qsizetype i) {
        const QString choice = choices.value(i);
        return choice.isEmpty() ? choice : choice.at(0).toLower() + choice.mid(1);
    };
    // `choices` must hold the restoring choice first and the deleting one second, since the
    // options are put in that order. The four texts are filled in by a single arg() call, so a
    // percent sign with a digit in a choice is not taken for another place marker.
    return QStringLiteral("Kies met %1 (%2) of %3 (%4).")
        .arg(here ? SendAgainOption : FetchBackOption, words(0),
             here ? DeleteHereOption : DeleteThereOption, words(1));
}

QString usageText()
{
    // Has no line break at its end; helpText begins its own part with two, which gives the blank
    // line between them.
    return QStringLiteral("Gebruik: Planwacht [/m] [/v]\n"
                          "         Planwacht --exporteer bestand.ics\n"
                          "         Planwacht --importeer bestand.ics [--verjaardagen]\n"
                          "         Planwacht --synchroniseer [--server URL] [--gebruiker NAAM] "
                          "[--agenda NAAM]\n"
                          "                   [--certificaat BESTAND] "
                          "[--wachtwoord-stdin]\n"
                          "                   [--opnieuw-sturen | --hier-verwijderen]\n"
                          "                   [--terughalen | --op-server-verwijderen]\n"
                          "         Planwacht --help | --version");
}

QString helpText()
{
    // Built on usageText, so a new option needs a place in the usage lines as well as an
    // explanation in the list below.
    return usageText() +
           QStringLiteral(
               "\n\n"
               "Zonder opties opent Planwacht zijn venster op het bureaublad en geeft het de "
               "alarmen.\n"
               "  /m            start verborgen: alleen het pictogram in het systeemvak\n"
               "  /v            start met de afspraken afgedekt\n"
               "  --exporteer   schrijft de afspraken, herhaalde afspraken en verjaardagen naar "
               "het bestand\n"
               "  --importeer   voegt de afspraken uit het bestand toe; met --verjaardagen ook "
               "jaarlijkse dagen als verjaardagen\n"
               "  --synchroniseer\n"
               "                synchroniseert een keer met de agenda op de CalDAV-server\n"
               "  --server      het adres van de agenda (of van de server, als je daar een "
               "agenda hebt); zonder https:// ervoor krijgt het dat; wordt bewaard\n"
               "  --gebruiker   je gebruikersnaam op de server; wordt bewaard\n"
               "  --agenda      de agenda met deze naam, als je op de server meer agenda's hebt; "
               "wordt bewaard\n"
               "  --certificaat het certificaatbestand van een server met een eigen certificaat, "
               "om die te vertrouwen; wordt bewaard\n"
               "  --wachtwoord-stdin\n"
               "                leest je wachtwoord van de standaardinvoer en bewaart het in de "
               "sleutelbos\n"
               "  --opnieuw-sturen\n"
               "                afspraken die ineens op de server ontbreken: opnieuw naar de "
               "server sturen\n"
               "  --hier-verwijderen\n"
               "                afspraken die ineens op de server ontbreken: hier ook "
               "verwijderen\n"
               "  --terughalen  afspraken die hier ineens ontbreken: terughalen van de server\n"
               "  --op-server-verwijderen\n"
               "                afspraken die hier ineens ontbreken: op de server ook "
               "verwijderen\n"
               "  --help        toont deze hulp\n"
               "  --version     toont de versie\n"
               "\n"
               "--exporteer, --importeer en --synchroniseer werken zonder venster, ook naast een "
               "Planwacht die al draait.\n"
               "Ontbreken aan een kant ineens veel afspraken (of alle), dan verwijdert "
               "--synchroniseer ze aan de andere kant niet: het doet de rest, zegt hoeveel het "
               "er tegenhoudt en eindigt met 1, tot je kiest met een van de vier opties "
               "hierboven.");
}

QString noDisplayText()
{
    // The options named here are the forms that do their work without a window, so a new form of
    // that kind belongs in this sentence too.
    return QStringLiteral(
        "Planwacht kan zijn venster niet tonen: er is geen beeldscherm (geen DISPLAY of "
        "WAYLAND_DISPLAY, of het is niet bereikbaar). Start Planwacht op het bureaublad, of "
        "gebruik --exporteer, --importeer of --synchroniseer, die geen venster nodig hebben; "
        "--help zegt hoe.");
}

} // namespace Core
