// The date, time and weekday texts of the clock labels, in the forms the data files use, and the
// few rules that make a text fit where it is shown.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace Core {

// DD-MM-YYYY, whatever the desktop's regional settings: 7 March 2004 gives "07-03-2004". The
// year has four digits, as a date field holds it; the one writer of a date line.
QString datumText(QDate date);
// HH:MM on the 24-hour clock, without seconds: five past nine gives "09:05".
QString tijdText(QTime time);
// 1 = Sunday ... 7 = Saturday.
int weekdayNumber(QDate date);
// "Zondag" ... "Zaterdag" for 1 ... 7; empty for any other number.
QString weekdayName(int weekday);

// `text` in at most `most` characters: whole when it fits, else cut after the last whole word that
// leaves room for "…" (within a word only when the first word alone is longer).
QString shortened(const QString &text, int most);
// The first of `candidates` that fits in `most` characters; else the last, shortened.
QString firstThatFits(const QStringList &candidates, int most);
// `text` as the end of a sentence: a full stop added unless it ends in one (or "?", "!", "…").
QString withFullStop(const QString &text);

} // namespace Core
