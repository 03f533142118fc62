// The layouts of the data files: records as fixed runs of lines, and their fixed tables.
#pragma once

#include <QString>
#include <QStringList>

namespace Core {

// File names in the program folder.
namespace DataFiles {
inline const QString Afspraken = QStringLiteral("Planwacht.dat");
inline const QString Herhaald = QStringLiteral("Planwacht_Herhaald.dat");
inline const QString Verjaardagen = QStringLiteral("Planwacht_Verjaardagen.dat");
inline const QString Alarm = QStringLiteral("~Afspraken.tmp");
} // namespace DataFiles

inline const QString NotApplicable = QStringLiteral("n.v.t.");
inline const QString NotYetGemeld = QStringLiteral("0");
inline const QString Gemeld = QStringLiteral("1");
inline const QString BackupHeader = QStringLiteral("[Korvelstade PlanwachtBackup-bestand]");

// Record i of a file starts at line header + stride * i. Appointment records carry a reported
// flag at offset `flag`; the other kinds have none (-1).
struct RecordLayout
{
    int header;
    int stride;
    int flag = -1;

    constexpr int line(int record, int offset) const { return header + stride * record + offset; }
    // Records that hold at least one line, a partial last one included.
    constexpr int recordCount(qsizetype lineCount) const
    {
        return lineCount <= header ? 0 : int((lineCount - header + stride - 1) / stride);
    }
    constexpr int completeRecordCount(qsizetype lineCount) const
    {
        return lineCount <= header ? 0 : int((lineCount - header) / stride);
    }
};

namespace Layouts {
inline constexpr RecordLayout Afspraken{2, 5, 4};
inline constexpr RecordLayout Herhaald{0, 4};
inline constexpr RecordLayout Verjaardagen{0, 2};
inline constexpr RecordLayout Alarm{0, 4};
inline constexpr RecordLayout Backup{1, 5, 4};
} // namespace Layouts

// Line offsets inside each kind of record.
namespace AfspraakRecord {
enum Offset { Datum = 0, AlarmTijd = 1, Tijd = 2, Beschrijving = 3, Vlag = 4 };
}
namespace HerhRecord {
enum Offset { Tijd = 0, AlarmTijd = 1, Soort = 2, Beschrijving = 3 };
}
namespace VerjaardagRecord {
enum Offset { DagMaand = 0, Naam = 1 };
}
namespace AlarmRecord {
enum Offset { Datum = 0, AlarmTijd = 1, Tijd = 2, Beschrijving = 3 };
}

// The five lines of an appointment, in their order; a new or changed one is not yet reported.
QStringList afspraakLines(const QString &datum, const QString &alarmTijd, const QString &tijd,
                          const QString &beschrijving, const QString &flag = NotYetGemeld);

// Line `offset` of record `record`, or an empty text where a damaged file ends early: nothing is
// ever read past the end of a list.
QString recordLine(const QStringList &lines, RecordLayout layout, int record, int offset);
// The lines record `record` has, all of them for a whole record.
QStringList recordLines(const QStringList &lines, RecordLayout layout, int record);

// "Nee" for the flag "0", "Ja" for any other text.
QString alGemeldText(const QString &flag);

// The detail message of appointment record `record`, lines broken with CR; the fields of a
// record cut short by a damaged file are empty.
QString afspraakDetail(const QStringList &afsprakenData, int record);

// The kinds of recurring appointment, by code "0" to "9".
const QStringList &soortTexts();
// Whether a kind code gives an alarm on a weekday (1 = Sunday ... 7 = Saturday). A code other
// than "0" to "9" never does.
bool soortAppliesOn(const QString &code, int weekday);

struct Feestdag
{
    QString dagMaand;
    QString name;
};
// The public holidays of `year`, in the order they are reported. The king's or queen's day
// moves with the monarch: Koninginnedag on 30 April up to 2013, Koningsdag on 27 April from
// 2014 (26 April when the 27th is a Sunday).
QList<Feestdag> feestdagen(int year);

} // namespace Core
