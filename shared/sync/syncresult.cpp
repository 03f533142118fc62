// What one sync did, or would do, or why it could not: the counts both ways, what it kept twice
// or brought back, what it left on the server, and the texts that tell the user.
#include "syncresult.h"

#include <QLocale>

namespace Core::Sync {

namespace {

// Turns the counts, names and messages of a SyncResult into Dutch text, without changing the
// result or keeping state between calls. The small helpers format numbers, times and capped name
// lists; the public functions build sentences from them. summaryText is the widest: it sends a
// preview to previewText, answers a failure with the status line alone, and otherwise stacks one
// block per non-empty part of the result. Numbers are formatted in a fixed Dutch locale, so 1234
// reads "1.234" whatever the system's language.
QString number(int count)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(count);
}

QString afspraken(int count)
{
    // Only exactly 1 takes the singular; 0 gives "0 afspraken".
    return number(count) + (count == 1 ? QStringLiteral(" afspraak") : QStringLiteral(" afspraken"));
}

QString time(const QDateTime &at)
{
    // A result whose end time was never set still gives a readable line, with dashes for the time.
    return at.isValid() ? at.toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
}

constexpr int NamesShown = 10;

// The count is the full number, which may exceed the names given, as a caller may keep only some.
// When it is above ten, the list must hold at least ten names for the remainder to add up: 14 with
// ten names gives ten lines and "en 4 meer".
void appendNames(QStringList &lines, const QStringList &names, int count)
{
    for (qsizetype i = 0; i < names.size() && i < NamesShown; ++i)
        lines << QStringLiteral("    ") + names.at(i);
    if (count > NamesShown)
        lines << QStringLiteral("    en %1 meer").arg(count - NamesShown);
}

} // namespace

QString countsText(const SyncResult &r)
{
    return QStringLiteral("%1 nieuw, %2 gewijzigd, %3 verwijderd")
        .arg(number(r.nieuw()), number(r.gewijzigd()), number(r.verwijderd()));
}

QString statusLine(const SyncResult &r)
{
    // Without a default case, a compiler that checks enum switches can point out a new kind
    // missing here. The four kinds that break share the failure sentence after the switch.
    switch (r.kind) {
    case SyncResult::Kind::Done:
        if (r.held.count > 0)
            return QStringLiteral("Gesynchroniseerd om %1: %2; %3")
                .arg(time(r.at), countsText(r), waitingText(r.held.count));
        return QStringLiteral("Gesynchroniseerd om %1: %2").arg(time(r.at), countsText(r));
    case SyncResult::Kind::Preview:
        return QStringLiteral("Eerste synchronisatie nog niet gedaan");
    case SyncResult::Kind::Failed:
    case SyncResult::Kind::Busy:
    case SyncResult::Kind::NotConfigured:
    case SyncResult::Kind::NoPassword:
        break;
    }
    // Both values go into one arg call, so a percent sign followed by a digit in the message is
    // not taken for a placeholder.
    return QStringLiteral("Synchronisatie mislukt om %1: %2").arg(time(r.at), r.message);
}

QString waitingText(int held)
{
    return held == 1 ? QStringLiteral("1 verwijdering wacht op je keuze")
                     : QStringLiteral("%1 verwijderingen wachten op je keuze").arg(number(held));
}

QString heldText(const SyncResult &r)
{
    const SyncResult::Held &held = r.held;
    switch (held.side) {
    case SyncResult::Held::Side::None:
        return {};
    case SyncResult::Held::Side::Here:
        // With nothing listed on the server, a "so many of so many" comparison says little, so
        // only the held count is named.
        if (held.fromNothing)
            return QStringLiteral("De agenda '%1' op de server is leeg of nieuw; %2 hier staan er "
                                  "niet in.")
                .arg(r.calendar, afspraken(held.count));
        return QStringLiteral("In de agenda '%1' op de server ontbreken ineens %2 van de %3 "
                              "afspraken die hier staan.")
            .arg(r.calendar, number(held.count), number(held.total));
    case SyncResult::Held::Side::There:
        break;
    }
    return QStringLiteral("Hier ontbreken ineens %1 van de %2 afspraken van de agenda '%3' op de "
                          "server; de bestanden van Planwacht zijn leeg of vervangen.")
        .arg(number(held.count), number(held.total), r.calendar);
}

QStringList heldChoices(const SyncResult &r)
{
    // Both lists keep the same order (keep the records, delete them, wait), so a position means
    // the same for either side. Side None gets the second list too.
    if (r.held.side == SyncResult::Held::Side::There)
        return {QStringLiteral("Terughalen van de server"),
                QStringLiteral("Op de server ook verwijderen"), QStringLiteral("Nu niets doen")};
    return {QStringLiteral("Opnieuw naar de server sturen"), QStringLiteral("Hier ook verwijderen"),
            QStringLiteral("Nu niets doen")};
}

QString summaryText(const SyncResult &r)
{
    // succeeded() is also true for a preview, hence the separate test; past this point the kind is
    // Done.
    if (!r.succeeded() || r.kind == SyncResult::Kind::Preview)
        return r.kind == SyncResult::Kind::Preview ? previewText(r) : statusLine(r);
    QStringList lines;
    lines << statusLine(r) + u'.';
    // A sync that moved nothing skips both lines, as the status line already shows the zeros.
    if (r.nieuw() + r.gewijzigd() + r.verwijderd() > 0) {
        lines << QStringLiteral("Hier: %1 nieuw, %2 gewijzigd, %3 verwijderd.")
                     .arg(number(r.addedHere), number(r.changedHere), number(r.removedHere));
        lines << QStringLiteral("Op de server: %1 nieuw, %2 gewijzigd, %3 verwijderd.")
                     .arg(number(r.addedThere), number(r.changedThere), number(r.removedThere));
    }
    if (r.linked > 0)
        lines << QStringLiteral("%1 stonden hier en op de server al; ze zijn aan elkaar gekoppeld.")
                     .arg(afspraken(r.linked));
    if (!r.conflicts.isEmpty()) {
        lines << QStringLiteral("Op beide plaatsen gewijzigd, beide versies bewaard: %1")
                     .arg(number(int(r.conflicts.size())));
        appendNames(lines, r.conflicts, int(r.conflicts.size()));
    }
    if (!r.restored.isEmpty()) {
        lines << QStringLiteral("Aan de ene kant verwijderd en aan de andere gewijzigd, dus "
                                "teruggezet: %1")
                     .arg(number(int(r.restored.size())));
        appendNames(lines, r.restored, int(r.restored.size()));
    }
    if (!r.leftAlone.empty()) {
        // The map holds a count per reason, so the total is summed first for the heading; the
        // reasons then follow in the map's sorted order.
        int total = 0;
        for (const auto &[reason, count] : r.leftAlone)
            total += count;
        lines << QStringLiteral("Op de server gelaten zoals ze zijn: %1, namelijk:")
                     .arg(number(total));
        for (const auto &[reason, count] : r.leftAlone)
            lines << QStringLiteral("- %1: %2").arg(reason, number(count));
        appendNames(lines, r.leftAloneNames, int(r.leftAloneNames.size()));
    }
    if (r.held.count > 0) {
        lines << heldText(r) + QStringLiteral(" Niets daarvan is verwijderd:");
        // The held count is passed, not the list's length, because the sender stops collecting
        // names at ten; the length would hide how many more there are.
        appendNames(lines, r.held.names, r.held.count);
    }
    if (!r.skipped.isEmpty()) {
        lines << QStringLiteral("Nog niet gedaan (de volgende synchronisatie probeert het "
                                "opnieuw): %1")
                     .arg(number(int(r.skipped.size())));
        appendNames(lines, r.skipped, int(r.skipped.size()));
    }
    return lines.join(u'\n');
}

// The parts list has at least two entries, so splitting off the last for "en" is safe even when
// nothing is linked. With 1234 to add and 56 to send it reads "voegt 1.234 afspraken toe en stuurt
// 56 naar de server."; a linked count above zero makes the second join a comma and puts "en"
// before "koppelt".
QString previewText(const SyncResult &r)
{
    QStringList parts;
    parts << QStringLiteral("voegt %1 toe").arg(afspraken(r.addedHere));
    parts << QStringLiteral("stuurt %1 naar de server").arg(number(r.addedThere));
    if (r.linked > 0)
        parts << QStringLiteral("koppelt %1 die al op beide plaatsen staan").arg(afspraken(r.linked));
    QString text = QStringLiteral("De eerste synchronisatie met de agenda '%1' %2")
                       .arg(r.calendar, parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")));
    text += QStringLiteral(" en ") + parts.last() + u'.';
    if (!r.conflicts.isEmpty())
        text += QStringLiteral(" %1 staan op beide plaatsen in een andere versie; beide blijven "
                               "bewaard.")
                    .arg(afspraken(int(r.conflicts.size())));
    if (!r.leftAlone.empty()) {
        // Only the total is told here; the reasons are listed in the summary of a completed sync.
        int total = 0;
        for (const auto &[reason, count] : r.leftAlone)
            total += count;
        text += QStringLiteral(" %1 op de server laat ze staan zoals ze zijn.").arg(number(total));
    }
    return text;
}

} // namespace Core::Sync
