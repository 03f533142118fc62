// Rules of the backup tool: backup files, records between its two panes, its information texts
// and its keyboard commands.
#include "backupfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace Core::Backup {

namespace {

constexpr int RecordRegels = 5;
constexpr QChar CR = u'\r';

QLocale nederlands()
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands);
}

QString regelOfNvt(const QStringList &lines, int index)
{
    return index >= 0 && index < lines.size() ? lines.at(index) : NietVanToepassing;
}

} // namespace

bool isGeldig(const QStringList &lines)
{
    return !lines.isEmpty() && lines.first() == BackupKop;
}

QStringList nieuwBestand()
{
    return {BackupKop};
}

QString bakNaam(const QString &naam)
{
    const qsizetype map = std::max(naam.lastIndexOf(u'/'), naam.lastIndexOf(u':'));
    const qsizetype punt = naam.lastIndexOf(u'.');
    const QString stam = punt > map ? naam.left(punt) : naam;
    return stam + QStringLiteral(".bak");
}

QStringList lijstItems(const QStringList &lines, RecordLayout layout)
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
    result.reserve(RecordRegels);
    for (int k = 0; k < RecordRegels; ++k)
        result.append(recordLine(lines, layout, index, k));
    return result;
}

int selectieNaVerwijderen(int index, int count)
{
    return index < count ? index : count - 1;
}

QString vlag(bool geweest)
{
    return geweest ? Gemeld : NogNietGemeld;
}

Details details(const QStringList &lines, RecordLayout layout, int index)
{
    if (index < 0)
        return {NietVanToepassing, NietVanToepassing, NietVanToepassing, NietVanToepassing};
    return {recordLine(lines, layout, index, AfspraakRecord::Datum),
            recordLine(lines, layout, index, AfspraakRecord::AlarmTijd),
            recordLine(lines, layout, index, AfspraakRecord::Tijd),
            alGemeldTekst(recordLine(lines, layout, index, AfspraakRecord::Vlag))};
}

std::optional<QDateTime> laatsteWijziging(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

QString wijzigingsTijdTekst(const QDateTime &moment)
{
    const QLocale nl = nederlands();
    const QDateTime local = moment.toLocalTime();
    const QTime exact = local.time();
    const QTime time(exact.hour(), exact.minute(), exact.second() - exact.second() % 2);
    const QString date = nl.toString(local.date(), QLocale::ShortFormat);
    if (time == QTime(0, 0))
        return date;
    // The desktop's long time has no time zone; Qt's Dutch one ends in it.
    QString longTime = nl.timeFormat(QLocale::LongFormat);
    longTime.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return date + u' ' + nl.toString(QDateTime(local.date(), time), longTime);
}

namespace {

// The part both information texts share, up to and including the last-write time.
QString bestandsInformatie(const QString &kop, const QString &bestand, int aantalItems,
                           const std::optional<QDateTime> &gewijzigd)
{
    QString text = kop + CR + CR + QStringLiteral("Bestandsnaam: ") + CR;
    if (bestand.isEmpty())
        return text + QStringLiteral("Geen bestand geopend") + CR +
               QStringLiteral("Aantal items: ") + NietVanToepassing + CR;
    text += QDir::toNativeSeparators(bestand) + CR + CR + QStringLiteral("Aantal items: ") +
            QString::number(aantalItems) + CR +
            QStringLiteral("Datum en tijd van laatste wijziging: ");
    text += gewijzigd ? wijzigingsTijdTekst(*gewijzigd)
                      : QStringLiteral("onbekend, het bestand bestaat niet meer");
    return text;
}

} // namespace

QString bronInformatie(const QString &bestand, int aantalItems, const QStringList &lines,
                       const std::optional<QDateTime> &gewijzigd)
{
    QString text =
        bestandsInformatie(QStringLiteral("Bronbestand:"), bestand, aantalItems, gewijzigd);
    if (bestand.isEmpty())
        return text;
    return text + CR + CR +
           QStringLiteral("Positie van het Planwacht-venster (X en Y gerekend van de "
                          "linkerbovenhoek): ") +
           CR + QStringLiteral("X: ") + regelOfNvt(lines, 1) + CR + QStringLiteral("Y: ") +
           regelOfNvt(lines, 0);
}

QString backupInformatie(const QString &bestand, int aantalItems,
                         const std::optional<QDateTime> &gewijzigd)
{
    return bestandsInformatie(QStringLiteral("Backupbestand:"), bestand, aantalItems, gewijzigd);
}

QString rechtenTekst()
{
    return QStringLiteral("© 2001-2004 Korvelstade");
}

QString overTekst()
{
    const QStringList regels = {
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
        rechtenTekst(),
    };
    return regels.join(CR);
}

Opdracht opdrachtVoor(int key, Qt::KeyboardModifiers modifiers, ToetsFocus focus)
{
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrlAlt = mods == (Qt::ControlModifier | Qt::AltModifier);
    const bool alt = mods == Qt::AltModifier;
    const bool bron = focus == ToetsFocus::BronList;
    const bool backup = focus == ToetsFocus::BackupList;

    switch (key) {
    case Qt::Key_Escape:
        return Opdracht::Sluiten;
    case Qt::Key_F1:
        return Opdracht::InfoBron;
    case Qt::Key_F2:
        return Opdracht::InfoBackup;
    case Qt::Key_I:
        return ctrl ? Opdracht::Informatie : Opdracht::Geen;
    case Qt::Key_V:
        return ctrl ? Opdracht::Vernieuwen : Opdracht::Geen;
    case Qt::Key_N:
        return ctrl ? Opdracht::NieuwBestand : Opdracht::Geen;
    case Qt::Key_Delete:
        return ctrl ? Opdracht::WisBestand : Opdracht::Geen;
    case Qt::Key_D:
        if (ctrl && bron)
            return Opdracht::VerwijderBron;
        if (ctrl && backup)
            return Opdracht::VerwijderBackup;
        return Opdracht::Geen;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            return bron ? Opdracht::Toevoegen : backup ? Opdracht::Toevoegen2 : Opdracht::Geen;
        if (ctrlAlt)
            return bron     ? Opdracht::VoegAllesToe
                   : backup ? Opdracht::VoegAllesToe2
                            : Opdracht::Geen;
        if (alt)
            return bron ? Opdracht::Wijzigen : backup ? Opdracht::Wijzigen2 : Opdracht::Geen;
        return Opdracht::Geen;
    default:
        return Opdracht::Geen;
    }
}

} // namespace Core::Backup
