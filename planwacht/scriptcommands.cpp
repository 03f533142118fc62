// The forms of Planwacht's command line that work without a window, for scripts: they do their
// work in the data folder, report in Dutch and end, without a display.
#include "scriptcommands.h"

#include "appointmentbook.h"
#include "clock.h"
#include "errors.h"
#include "icalbook.h"
#include "icalexport.h"
#include "linefile.h"
#include "programfolder.h"
#include "records.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Core;

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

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
    const auto failed = [&err](const QString &why) {
        err << QStringLiteral("De gegevens van Planwacht kunnen niet worden gelezen of "
                              "geschreven: %1.")
                   .arg(why)
            << Qt::endl;
        return ScriptCommands::BadFile;
    };
    // The data folder as Planwacht's first start leaves it: the window at its designed place.
    AppointmentBook book;
    const QStringList failures = book.openFolder(folder, DesignPosition);
    if (!failures.isEmpty())
        return failed(failures.first());
    Ical::ImportResult result;
    try {
        result = Ical::importInto(book, bytes, {verjaardagen, now, zone});
    } catch (const PlatformError &error) {
        return failed(error.text());
    }
    if (!result.ok()) {
        err << Ical::importMessage(result, source) << Qt::endl;
        return ScriptCommands::BadFile;
    }
    out << Ical::importMessage(result, source) << Qt::endl;
    return ScriptCommands::Ok;
}

} // namespace

QStringList ScriptCommands::arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

int ScriptCommands::run(const CommandLine &command, int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return execute(command, ProgramFolder::dataFolder(), Clock::system().now(),
                   QTimeZone::systemTimeZone(), out, err);
}

int ScriptCommands::execute(const CommandLine &command, const QString &folder, const QDateTime &now,
                            const QTimeZone &zone, QTextStream &out, QTextStream &err)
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
    case CommandLine::Action::Usage:
    case CommandLine::Action::Window:
        break;
    }
    err << usageText() << Qt::endl;
    return Usage;
}
