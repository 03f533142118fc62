// Rules of the backup tool: backup files, records between its two panes, its information texts
// and its keyboard commands.
#include "backupfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace Core::Backup {

namespace {

// Answers the backup tool's questions without keeping state: each function works from the lines,
// layout, index, path or key it is handed and gives back a value. Records are reached through
// recordLine and a RecordLayout, so one set of functions serves both panes although the two kinds
// of file place their records differently. Both information texts grow from fileInformation, to
// which the source's text adds the window position. The disk is consulted only in lastWriteTime,
// whose result the caller passes on to those texts.
constexpr int RecordLines = 5;
constexpr QChar CR = u'\r';

// A fixed locale keeps the dates and times Dutch whatever the system's own language is.
QLocale dutch()
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands);
}

// A file may be too short to hold its position lines: with a single line, index 0 is still shown
// and index 1 gives NotApplicable.
QString lineOrNotApplicable(const QStringList &lines, int index)
{
    return index >= 0 && index < lines.size() ? lines.at(index) : NotApplicable;
}

} // namespace

bool isValid(const QStringList &lines)
{
    // The test for an empty list must come first, because first() may not be called on one.
    return !lines.isEmpty() && lines.first() == BackupHeader;
}

QStringList newFile()
{
    return {BackupHeader};
}

QString bakName(const QString &name)
{
    // A dot in a folder name must not count: in "map.d/oud" the dot is at 3 and the slash at 5, so
    // the name is kept whole and becomes "map.d/oud.bak". Both searches give -1 when nothing is
    // found, so for "oud" the test below compares -1 with -1 and nothing is cut off.
    const qsizetype map = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u':'));
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > map ? name.left(dot) : name;
    return stem + QStringLiteral(".bak");
}

// Item i of the result belongs to record i, so a row number in the list can serve as the index
// that record() and details() take.
QStringList listItems(const QStringList &lines, RecordLayout layout)
{
    const int count = layout.recordCount(lines.size());
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(recordLine(lines, layout, i, AfspraakRecord::Beschrijving));
    return items;
}

QStringList record(const QStringList &lines, RecordLayout layout, int index)
{
    QStringList result;
    result.reserve(RecordLines);
    // The loop runs to RecordLines, not to the end of the file, so the result has five entries
    // even for a partial last record.
    for (int k = 0; k < RecordLines; ++k)
        result.append(recordLine(lines, layout, index, k));
    return result;
}

int selectionAfterDelete(int index, int count)
{
    // `count` is the number after the delete. With 3 items left, deleting item 1 keeps 1; deleting
    // item 3, the old last one, gives 2; with nothing left, index 0 gives -1.
    return index < count ? index : count - 1;
}

QString flag(bool geweest)
{
    return geweest ? Gemeld : NotYetGemeld;
}

Details details(const QStringList &lines, RecordLayout layout, int index)
{
    if (index < 0)
        return {NotApplicable, NotApplicable, NotApplicable, NotApplicable};
    // The values are matched to the fields of Details by position, and all four are strings, so a
    // changed order would still compile but show them under the wrong labels.
    return {recordLine(lines, layout, index, AfspraakRecord::Datum),
            recordLine(lines, layout, index, AfspraakRecord::AlarmTijd),
            recordLine(lines, layout, index, AfspraakRecord::Tijd),
            alGemeldText(recordLine(lines, layout, index, AfspraakRecord::Vlag))};
}

std::optional<QDateTime> lastWriteTime(const QString &path)
{
    const QFileInfo info(path);
    // The empty result is what makes fileInformation say that the file no longer exists, instead
    // of formatting an invalid time.
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

QString modifiedTimeText(const QDateTime &moment)
{
    const QLocale nl = dutch();
    // Converted before the date is taken, since the local date can differ from the one in the
    // moment's own time zone.
    const QDateTime local = moment.toLocalTime();
    const QTime exact = local.time();
    // An odd second goes down to the even one before it, and milliseconds are dropped: 13:05:37
    // becomes 13:05:36. 00:00:01 becomes 00:00:00 and so counts as midnight in the test below.
    const QTime time(exact.hour(), exact.minute(), exact.second() - exact.second() % 2);
    const QString date = nl.toString(local.date(), QLocale::ShortFormat);
    if (time == QTime(0, 0))
        return date;
    // The desktop's long time has no time zone; Qt's Dutch one ends in it.
    QString longTime = nl.timeFormat(QLocale::LongFormat);
    // In a Qt time format a run of "t" stands for the time zone. The blank before it goes too, so
    // that the text does not end in one.
    longTime.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return date + u' ' + nl.toString(QDateTime(local.date(), time), longTime);
}

namespace {

// The part both information texts share, up to and including the last-write time.
QString fileInformation(const QString &header, const QString &fileName, int itemCount,
                        const std::optional<QDateTime> &modified)
{
    // Without a file name the text stops early, and `itemCount` and `modified` are not used. With
    // one, it ends right after the time, without a line break, so a caller that adds more must
    // begin with its own.
    QString text = header + CR + CR + QStringLiteral("Bestandsnaam: ") + CR;
    if (fileName.isEmpty())
        return text + QStringLiteral("Geen bestand geopend") + CR +
               QStringLiteral("Aantal items: ") + NotApplicable + CR;
    text += QDir::toNativeSeparators(fileName) + CR + CR + QStringLiteral("Aantal items: ") +
            QString::number(itemCount) + CR +
            QStringLiteral("Datum en tijd van laatste wijziging: ");
    text += modified ? modifiedTimeText(*modified)
                     : QStringLiteral("onbekend, het bestand bestaat niet meer");
    return text;
}

} // namespace

QString sourceInformation(const QString &fileName, int itemCount, const QStringList &lines,
                          const std::optional<QDateTime> &modified)
{
    QString text = fileInformation(QStringLiteral("Bronbestand:"), fileName, itemCount, modified);
    if (fileName.isEmpty())
        return text;
    return text + CR + CR +
           QStringLiteral("Positie van het Planwacht-venster (X en Y gerekend van de "
                          "linkerbovenhoek): ") +
           CR + QStringLiteral("X: ") + lineOrNotApplicable(lines, 1) + CR + QStringLiteral("Y: ") +
           lineOrNotApplicable(lines, 0);
}

QString backupInformation(const QString &fileName, int itemCount,
                          const std::optional<QDateTime> &modified)
{
    return fileInformation(QStringLiteral("Backupbestand:"), fileName, itemCount, modified);
}

QString rightsText()
{
    return QStringLiteral("© 2001-2004 Korvelstade");
}

QString aboutText()
{
    // Empty entries become blank lines. The join puts a CR between entries but none after the
    // last, so the text ends with the rights line itself.
    const QStringList textLines = {
        QStringLiteral("PlanwachtBackup"),
        QStringLiteral("Versie 2.0"),
        QString(),
        QStringLiteral("Geschreven door Geert Verhoef (Korvelstade)."),
        QStringLiteral("Hoort bij Planwacht, eveneens geschreven door Korvelstade."),
        QString(),
        QString(),
        QStringLiteral("Heb je vragen, opmerkingen of wil je informatie over Korvelstade? Mail "
                       "naar info@korvelstade.nl of surf naar www.korvelstade.nl"),
        QString(),
        rightsText(),
    };
    return textLines.join(CR);
}

Command commandFor(int key, Qt::KeyboardModifiers modifiers, KeyFocus focus)
{
    // Other modifier bits are masked out first. Enter on the keypad carries Qt's keypad modifier,
    // which would otherwise make the comparisons below fail.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Compared as a whole, not tested bit by bit: Ctrl+Shift sets none of these three, and
    // Ctrl+Alt sets only `ctrlAlt`, so at most one of them is true.
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrlAlt = mods == (Qt::ControlModifier | Qt::AltModifier);
    const bool alt = mods == Qt::AltModifier;
    const bool source = focus == KeyFocus::BronList;
    const bool backup = focus == KeyFocus::BackupList;

    switch (key) {
    case Qt::Key_Escape:
        return Command::Sluiten;
    case Qt::Key_F1:
        return Command::InfoSource;
    case Qt::Key_F2:
        return Command::InfoBackup;
    case Qt::Key_I:
        return ctrl ? Command::Information : Command::None;
    case Qt::Key_V:
        return ctrl ? Command::Refresh : Command::None;
    case Qt::Key_N:
        return ctrl ? Command::NewFile : Command::None;
    case Qt::Key_Delete:
        return ctrl ? Command::DeleteFile : Command::None;
    case Qt::Key_D:
        // The same key serves both panes, so the focus decides which one loses a record; with the
        // focus elsewhere nothing is removed.
        if (ctrl && source)
            return Command::RemoveSource;
        if (ctrl && backup)
            return Command::RemoveBackup;
        return Command::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl is for one record, Ctrl+Alt for all of them and Alt for editing. In each case the
        // focused list picks the command, the one ending in 2 belonging to the backup list.
        if (ctrl)
            return source ? Command::Add : backup ? Command::Add2 : Command::None;
        if (ctrlAlt)
            return source ? Command::AddAll : backup ? Command::AddAll2 : Command::None;
        if (alt)
            return source ? Command::Change : backup ? Command::Change2 : Command::None;
        return Command::None;
    default:
        return Command::None;
    }
}

} // namespace Core::Backup
