// Planwacht's command line: the switches of the window and the forms that do their work without
// one, read in one place.
#include "commandline.h"

namespace Core {

namespace {

const QString ExportOption = QStringLiteral("--exporteer");
const QString ImportOption = QStringLiteral("--importeer");
const QString VerjaardagenOption = QStringLiteral("--verjaardagen");

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine command;
    command.parameters = arguments;
    if (arguments.contains(u"--help") || arguments.contains(u"-h")) {
        command.action = Action::Help;
        return command;
    }
    if (arguments.contains(u"--version")) {
        command.action = Action::Version;
        return command;
    }
    const QString first = arguments.value(0);
    if (first == ExportOption) {
        command.action = arguments.size() == 2 ? Action::Export : Action::Usage;
    } else if (first == ImportOption) {
        const bool plain = arguments.size() == 2;
        command.verjaardagen = arguments.size() == 3 && arguments.at(2) == VerjaardagenOption;
        command.action = plain || command.verjaardagen ? Action::Import : Action::Usage;
    } else {
        return command;
    }
    if (command.action != Action::Usage)
        command.file = arguments.at(1);
    return command;
}

QString versionNumber()
{
    return QStringLiteral(PLANWACHT_VERSION);
}

QString programVersion()
{
    return u"Planwacht " + versionNumber();
}

QString usageText()
{
    return QStringLiteral("Gebruik: Planwacht [/m] [/v]\n"
                          "         Planwacht --exporteer bestand.ics\n"
                          "         Planwacht --importeer bestand.ics [--verjaardagen]\n"
                          "         Planwacht --help | --version");
}

QString helpText()
{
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
               "  --help        toont deze hulp\n"
               "  --version     toont de versie\n"
               "\n"
               "--exporteer en --importeer werken zonder venster, ook naast een Planwacht die al "
               "draait.");
}

QString noDisplayText()
{
    return QStringLiteral(
        "Planwacht kan zijn venster niet tonen: er is geen beeldscherm (geen DISPLAY of "
        "WAYLAND_DISPLAY, of het is niet bereikbaar). Start Planwacht op het bureaublad, of "
        "gebruik --exporteer of --importeer, die geen venster nodig hebben; --help zegt hoe.");
}

} // namespace Core
