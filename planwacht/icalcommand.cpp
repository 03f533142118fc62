// The command-line forms of the iCalendar export and import, for scripts: they do their work in
// the data folder, report in Dutch and end, without a window or a display.
#include "icalcommand.h"

#include "PlanwachtFrm.h"
#include "clock.h"
#include "appointmentbook.h"
#include "errors.h"
#include "icalexport.h"
#include "linefile.h"
#include "programfolder.h"
#include "records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Core;

namespace {

const QString ExportOption = QStringLiteral("--exporteer");
const QString ImportOption = QStringLiteral("--importeer");
const QString Verjaardagen = QStringLiteral("--verjaardagen");

const QString UsageText = QStringLiteral(
    "Gebruik: Planwacht --exporteer bestand.ics\n"
    "         Planwacht --importeer bestand.ics [--verjaardagen]\n"
    "--exporteer schrijft de afspraken, herhaalde afspraken en verjaardagen naar het bestand.\n"
    "--importeer voegt de afspraken uit het bestand toe; met --verjaardagen ook jaarlijkse "
    "dagen als verjaardagen.");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A data file as it is, or nothing when it does not exist yet.
QStringList loadIfThere(const QString &path)
{
    return QFileInfo::exists(path) ? LineFile::load(path) : QStringList();
}

// Reading and writing fail with different messages, so each has its own try block. The target is
// written after the three lists are read and the calendar is made from them, so data that cannot
// be read leaves an existing target as it was.
int exportTo(const QString &target, const QString &folder, const QDateTime &now,
             const QTimeZone &zone, QTextStream &out, QTextStream &err)
{
    Ical::ExportResult result;
    try {
        // A data file that is not there counts as an empty list, so a folder without birthdays
        // still exports its appointments.
        result = Ical::exportCalendar(
            loadIfThere(ProgramFolder::pathIn(folder, DataFiles::Afspraken)),
            loadIfThere(ProgramFolder::pathIn(folder, DataFiles::Herhaald)),
            loadIfThere(ProgramFolder::pathIn(folder, DataFiles::Verjaardagen)), now, zone);
    } catch (const PlatformError &error) {
        err << QStringLiteral("De gegevens van Planwacht kunnen niet worden gelezen: %1.")
                   .arg(error.text())
            << Qt::endl;
        return IcalCommand::BadFile;
    }
    try {
        LineFile::saveBytes(target, result.data);
    } catch (const PlatformError &) {
        err << QStringLiteral("Het bestand '%1' kan niet worden geschreven.").arg(native(target))
            << Qt::endl;
        return IcalCommand::BadFile;
    }
    out << Ical::exportMessage(result, target) << Qt::endl;
    return IcalCommand::Ok;
}

// The source is read before the data folder is touched, so a mistyped file name creates no data
// files there. After that come the import itself and the result's own verdict, each with its own
// message.
int importFrom(const QString &source, bool verjaardagen, const QString &folder,
               const QDateTime &now, const QTimeZone &zone, QTextStream &out, QTextStream &err)
{
    QByteArray bytes;
    try {
        bytes = LineFile::readBytes(source);
    } catch (const PlatformError &) {
        err << Ical::unreadableMessage(source) << Qt::endl;
        return IcalCommand::BadFile;
    }
    Ical::ImportResult result;
    try {
        result = IcalCommand::importInto(folder, bytes, {verjaardagen, now, zone});
    } catch (const PlatformError &error) {
        err << QStringLiteral("De gegevens van Planwacht kunnen niet worden gelezen of "
                              "geschreven: %1.")
                   .arg(error.text())
            << Qt::endl;
        return IcalCommand::BadFile;
    }
    // A result that is not ok comes back without an exception and with no record added. The same
    // importMessage words both endings; here it goes to the error stream, with a failing exit
    // code.
    if (!result.ok()) {
        err << Ical::importMessage(result, source) << Qt::endl;
        return IcalCommand::BadFile;
    }
    out << Ical::importMessage(result, source) << Qt::endl;
    return IcalCommand::Ok;
}

} // namespace

// Looks at the first argument alone, and exactly. `--importeer` without a file is therefore still
// a command: it ends in the usage text from execute instead of opening the window.
bool IcalCommand::isCommand(int argc, char **argv)
{
    // Without this test argv[1] would be the null pointer that ends the array, or lie past it when
    // argc is 0.
    if (argc < 2)
        return false;
    const QString first = QString::fromLocal8Bit(argv[1]);
    return first == ExportOption || first == ImportOption;
}

int IcalCommand::run(int argc, char **argv)
{
    // The core application needs no display, unlike a GUI one. It must exist before arguments() is
    // asked; mid(1) then drops the program's name, as execute expects.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return execute(app.arguments().mid(1), ProgramFolder::dataFolder(), Clock::system().now(),
                   QTimeZone::systemTimeZone(), out, err);
}

int IcalCommand::execute(const QStringList &arguments, const QString &folder, const QDateTime &now,
                         const QTimeZone &zone, QTextStream &out, QTextStream &err)
{
    // value(0) gives an empty string for an empty list, so no arguments at all end in the usage
    // text; at(0) would be out of range.
    const QString command = arguments.value(0);
    const bool exporting = command == ExportOption && arguments.size() == 2;
    // The size is tested before at(2) is read. `--importeer a.ics` has size 2 and passes, as does
    // size 3 with `--verjaardagen` last; `--importeer --verjaardagen a.ics` has `a.ics` at index 2
    // and gets the usage text.
    const bool importing =
        command == ImportOption &&
        (arguments.size() == 2 || (arguments.size() == 3 && arguments.at(2) == Verjaardagen));
    if (!exporting && !importing) {
        err << UsageText << Qt::endl;
        return Usage;
    }
    if (exporting)
        return exportTo(arguments.at(1), folder, now, zone, out, err);
    // Past the check above, size 3 can only mean that `--verjaardagen` was given.
    return importFrom(arguments.at(1), arguments.size() == 3, folder, now, zone, out, err);
}

Ical::ImportResult IcalCommand::importInto(const QString &folder, const QByteArray &bytes,
                                           const Ical::ImportOptions &options)
{
    // The data folder as Planwacht's first start leaves it: the window at its designed place.
    AppointmentBook book;
    book.setFolder(folder);
    book.setWindowPosition(TPlanwachtForm::DesignTop, TPlanwachtForm::DesignLeft);
    // The appointments file starts with two position lines, top before left. This must come before
    // the loop, which would otherwise create the file with empty contents and so without those
    // lines.
    book.createIfMissing(AppointmentBook::Afspraken,
                         {QString::number(TPlanwachtForm::DesignTop),
                          QString::number(TPlanwachtForm::DesignLeft)});
    for (AppointmentBook::List list : {AppointmentBook::Afspraken, AppointmentBook::Herhaald,
                                       AppointmentBook::Verjaardagen}) {
        // Creating comes before loading, so in a new folder load finds a file for each list.
        book.createIfMissing(list, {});
        book.load(list);
    }
    return importInto(book, bytes, options);
}

Ical::ImportResult IcalCommand::importInto(AppointmentBook &book, const QByteArray &bytes,
                                           const Ical::ImportOptions &options)
{
    // The current contents of the three lists go into the import along with the bytes, so the book
    // must be loaded before this is called.
    Ical::ImportResult result = Ical::importCalendar(bytes, book.afspraken(), book.herhaald(),
                                                     book.verjaardagen(), options);
    if (!result.ok())
        return result;

    // Each new record is an ordinary addition, as if typed in an editor: made again on the
    // file's contents should another program have written it meanwhile.
    auto add = [&](AppointmentBook::List list, const QList<QStringList> &records) {
        // A list that gains nothing is left alone: a calendar with just appointments makes no
        // change to the repeated appointments or the birthdays.
        if (records.isEmpty())
            return;
        // The records are gathered first and applied together, so 40 new appointments take one
        // call of apply and not 40.
        QList<RecordChange> changes;
        changes.reserve(records.size());
        for (const QStringList &record : records)
            changes.append(RecordChange::add(record));
        book.apply(list, changes);
    };
    add(AppointmentBook::Afspraken, result.afspraken);
    add(AppointmentBook::Herhaald, result.herhaald);
    add(AppointmentBook::Verjaardagen, result.verjaardagen);
    return result;
}
