// What the user is told of the sync from run to run: when it last looked, what the last run that
// changed something did, and what waits in the report ("Laatste synchronisatie...") until the user
// has opened it. Kept in the settings file, so that a restart forgets none of it.
#include "syncstatus.h"

#include "settings.h"
#include "textforms.h"

#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <limits>

namespace Core::Sync {

namespace {

// The report keeps what this many runs had to say; the counts the tip names go on counting.
constexpr int SectionsKept = 10;

// ReportHint ends the notices that opened() clears; SyncNowHint ends those that last until a later
// run settles them.
const QString ReportHint = QStringLiteral(" - zie Laatste synchronisatie");
const QString SyncNowHint = QStringLiteral(" - kies Nu synchroniseren");

// The locale is fixed, so 1234 reads "1.234" whatever language the computer is set to.
QString number(int count)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(count);
}

QString afspraken(int count)
{
    return number(count) +
           (count == 1 ? QStringLiteral(" afspraak") : QStringLiteral(" afspraken"));
}

// "om 05:39", or "op 17-12 om 05:39" when it was on another day than `reference`.
QString moment(const QDateTime &at, const QDateTime &reference)
{
    // An invalid reference gives the time alone, which is how lastLook asks for the moment of the
    // last look.
    if (reference.isValid() && at.date() != reference.date())
        return QStringLiteral("op %1 om %2")
            .arg(at.toString(QStringLiteral("dd-MM")), tijdText(at.time()));
    return QStringLiteral("om ") + tijdText(at.time());
}

// "Op 18-12-2025 om 05:39", as the report heads what one run did.
QString heading(const QDateTime &at)
{
    return QStringLiteral("Op %1 om %2").arg(datumText(at.date()), tijdText(at.time()));
}

// What came here and what went there, the kinds with none left out: "1 nieuw van de server; 2
// gewijzigd naar de server". `perSide` false sums both sides: "1 nieuw, 2 gewijzigd".
QString changesText(const std::array<int, 6> &c, bool perSide)
{
    // c holds new, changed and removed here, then the same three there, in the order
    // SyncStatus::take fills them. So {1, 0, 0, 2, 3, 0} gives "1 nieuw van de server; 2 nieuw, 3
    // gewijzigd naar de server" per side, and "3 nieuw, 3 gewijzigd" summed.
    const auto kinds = [](int nieuw, int gewijzigd, int verwijderd) {
        QStringList parts;
        if (nieuw > 0)
            parts << number(nieuw) + QStringLiteral(" nieuw");
        if (gewijzigd > 0)
            parts << number(gewijzigd) + QStringLiteral(" gewijzigd");
        if (verwijderd > 0)
            parts << number(verwijderd) + QStringLiteral(" verwijderd");
        return parts.join(QStringLiteral(", "));
    };
    if (!perSide) {
        const QString both = kinds(c[0] + c[3], c[1] + c[4], c[2] + c[5]);
        return both.isEmpty() ? QStringLiteral("niets gewijzigd") : both;
    }
    QStringList sides;
    if (const QString here = kinds(c[0], c[1], c[2]); !here.isEmpty())
        sides << here + QStringLiteral(" van de server");
    if (const QString there = kinds(c[3], c[4], c[5]); !there.isEmpty())
        sides << there + QStringLiteral(" naar de server");
    return sides.isEmpty() ? QStringLiteral("niets gewijzigd") : sides.join(QStringLiteral("; "));
}

// Conflicts and restored records count as a change even when the totals are zero. Deletes held
// back and items left out do not: they earn a section in the report, but leave the last change as
// it was.
bool changedSomething(const SyncResult &r)
{
    return r.nieuw() + r.gewijzigd() + r.verwijderd() > 0 || !r.conflicts.isEmpty() ||
           !r.restored.isEmpty();
}

// Each skipped item counts for one and each leftAlone reason for its own number: two skipped and
// reasons with 3 and 1 make 6.
int leftOutOf(const SyncResult &r)
{
    int count = int(r.skipped.size());
    for (const auto &[reason, n] : r.leftAlone)
        count += n;
    return count;
}

// What one run says in the report, names included; empty when it has nothing to say.
QString sectionOf(const SyncResult &r)
{
    if (r.kind == SyncResult::Kind::Failed)
        return heading(r.at) + QStringLiteral(" mislukt: ") + withFullStop(r.message);
    if (!changedSomething(r) && r.held.count == 0 && leftOutOf(r) == 0)
        return {};
    QString head = heading(r.at) + QStringLiteral(": ") + countsText(r);
    if (r.held.count > 0)
        head += QStringLiteral("; ") + waitingText(r.held.count);
    // The summary's lines after its status line: both sides, and what it names.
    return (QStringList{head + u'.'} + summaryText(r).split(u'\n').mid(1)).join(u'\n');
}

// What a section says after its moment: two runs that said the same are one in the report.
QString gist(const QString &section)
{
    // The colon in a time such as "05:39" has no space after it, so the first ": " is the one that
    // ends the heading. sectionOf must keep putting ": " there, also after "mislukt", or repeated
    // runs would no longer be recognised as equal.
    return section.mid(section.indexOf(QStringLiteral(": ")) + 2);
}

// Keys in [Sync] of the settings file. "Status" holds the line alone, for a reader of the file.
const QString LineKey = QStringLiteral("Sync/Status");
const QString FirstSyncKey = QStringLiteral("Sync/StatusFirstSync");
const QString LookedKey = QStringLiteral("Sync/StatusLooked");
const QString ChangedKey = QStringLiteral("Sync/StatusChanged");
const QString ChangesKey = QStringLiteral("Sync/StatusChanges");
const QString NoPasswordKey = QStringLiteral("Sync/StatusNoPassword");
const QString RefusedKey = QStringLiteral("Sync/StatusRefused");
const QString HeldKey = QStringLiteral("Sync/StatusHeld");
const QString ConflictsKey = QStringLiteral("Sync/StatusConflicts");
const QString RestoredKey = QStringLiteral("Sync/StatusRestored");
const QString LeftOutKey = QStringLiteral("Sync/StatusLeftOut");
const QString FailedKey = QStringLiteral("Sync/StatusFailed");
const QString SectionsKey = QStringLiteral("Sync/StatusReport");
const QString LastChangeKey = QStringLiteral("Sync/StatusLastChange");

QDateTime dateTimeOf(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

// Qt::ISODate drops the milliseconds. looked and changed, when set from the same run, lose them
// alike and so still compare equal after a restart, which lastLook relies on.
QString textOf(const QDateTime &at)
{
    return at.isValid() ? at.toString(Qt::ISODate) : QString();
}

// Text that is no number counts as 0, and so does a negative number.
int countOf(const QVariant &value)
{
    return std::max(0, value.toString().toInt());
}

} // namespace

// Works one run's result into the status. With `shown` the run adds nothing to the failure and
// counts that notice() reports, but its section still goes into the report.
void SyncStatus::take(const SyncResult &r, bool shown)
{
    switch (r.kind) {
    case SyncResult::Kind::Done:
        break;
    case SyncResult::Kind::Failed:
        // Any other failure clears an earlier refusal, so the user is not asked for a password on
        // account of an older run.
        refused = r.failure == Status::Unauthorised;
        noPassword = false;
        if (!shown)
            failed = r.at;
        break;
    // Only the missing password is noted: no section is made, and an earlier refusal stays set
    // beside it.
    case SyncResult::Kind::NoPassword:
        noPassword = true;
        return;
    case SyncResult::Kind::Preview:
    case SyncResult::Kind::Busy:
    case SyncResult::Kind::NotConfigured:
        return;
    }
    if (r.kind == SyncResult::Kind::Done) {
        // A failure noted earlier is not cleared here: it stays in the notice until opened(), even
        // when later runs succeed.
        firstSyncPending = noPassword = refused = false;
        looked = r.at;
        // The held deletes are replaced, being what waits now, while the counts below add up over
        // the runs until the report is opened.
        held = r.held.count;
        // A run that changed nothing moves only `looked`, so the tip goes on naming the last real
        // change.
        if (changedSomething(r)) {
            changed = r.at;
            changes = {r.addedHere,  r.changedHere,  r.removedHere,
                       r.addedThere, r.changedThere, r.removedThere};
        }
        if (!shown) {
            conflicts += int(r.conflicts.size());
            restored += int(r.restored.size());
            leftOut += leftOutOf(r);
        }
    }
    const QString section = sectionOf(r);
    if (section.isEmpty())
        return;
    // Kept apart from the sections, since ten later failures or other messages could push the
    // change out of them; report() then puts it back.
    if (r.kind == SyncResult::Kind::Done && changedSomething(r))
        lastChange = section;
    // The same failure, or the same deletes held, run after run: named once, at its latest.
    if (!sections.isEmpty() && gist(sections.first()) == gist(section))
        sections.removeFirst();
    sections.prepend(section);
    while (sections.size() > SectionsKept)
        sections.removeLast();
}

// The sections stay, so the report can be opened again with the same text; only the notices that
// pointed to it end.
void SyncStatus::opened()
{
    conflicts = restored = leftOut = 0;
    failed = {};
}

// The mark goes with the first run that ends as Done; a failed run leaves it.
SyncStatus SyncStatus::awaitingFirstSync()
{
    SyncStatus status;
    status.firstSyncPending = true;
    return status;
}

// Ends in ": " when a change is known, so the caller must add changesText after it, as tip() and
// line() do.
QString SyncStatus::lastLook() const
{
    if (!looked.isValid())
        return {};
    QString text = QStringLiteral("Bijgewerkt ") + moment(looked, {});
    if (changed.isValid()) {
        // A look and a change in one run give "Bijgewerkt om 05:39: ". A quiet look at 06:09 on
        // the same day makes it "Bijgewerkt om 06:09; om 05:39: ".
        text += changed == looked ? QStringLiteral(": ")
                                  : QStringLiteral("; ") + moment(changed, looked) + u": ";
    }
    return text;
}

// What needs the user, the most pressing first; empty when nothing does.
QString SyncStatus::notice(int most) const
{
    // The first case that holds hides the ones after it, so a new case must be put at the place
    // its urgency gives it.
    if (noPassword)
        return shortened(QStringLiteral("Synchronisatie wacht op je wachtwoord") + SyncNowHint,
                         most);
    if (refused)
        return shortened(QStringLiteral("De server weigert je wachtwoord") + SyncNowHint, most);
    // The day is named only when the failure fell on another day than the last successful look;
    // without such a look the time stands alone.
    if (failed.isValid())
        return shortened(
            QStringLiteral("Synchronisatie mislukt ") + moment(failed, looked) + ReportHint, most);
    if (held > 0)
        return shortened(waitingText(held) + SyncNowHint, most);
    // The wordings run from long to short, and the last one gives up the number to save room.
    if (conflicts > 0)
        return firstThatFits(
            {afspraken(conflicts) + QStringLiteral(" in beide versies bewaard") + ReportHint,
             afspraken(conflicts) + QStringLiteral(": beide versies bewaard") + ReportHint,
             QStringLiteral("Afspraken in beide versies bewaard") + ReportHint},
            most);
    if (restored > 0)
        return shortened(afspraken(restored) + QStringLiteral(" teruggezet") + ReportHint, most);
    if (leftOut > 0)
        return shortened(QStringLiteral("Niet alles gesynchroniseerd") + ReportHint, most);
    return {};
}

QString SyncStatus::tip(int most) const
{
    // Until the first sync is done this text hides any notice, also one of a missing password or a
    // failed run; report() does name those.
    if (firstSyncPending)
        return shortened(QStringLiteral("Eerste synchronisatie nog niet gedaan"), most);
    if (const QString pressing = notice(most); !pressing.isEmpty())
        return pressing;
    if (!changed.isValid())
        return shortened(lastLook(), most);
    // The change per side is tried first, then the shorter one that sums both sides.
    return firstThatFits(
        {lastLook() + changesText(changes, true), lastLook() + changesText(changes, false)}, most);
}

QString SyncStatus::line() const
{
    if (firstSyncPending)
        return QStringLiteral("Eerste synchronisatie nog niet gedaan");
    QString text = lastLook();
    if (changed.isValid())
        text += changesText(changes, true);
    // The settings file has no width to fit, so the notice is asked for at the largest length
    // there is. Unlike tip(), this text has both the last look and the notice.
    const QString pressing = notice(std::numeric_limits<int>::max());
    if (text.isEmpty() || pressing.isEmpty())
        return text + pressing;
    return text + u'\n' + pressing;
}

QString SyncStatus::report() const
{
    QStringList parts;
    if (firstSyncPending)
        parts << QStringLiteral("De eerste synchronisatie met deze agenda is nog niet gedaan.");
    else if (looked.isValid())
        parts << heading(looked) + QStringLiteral(" voor het laatst bijgewerkt.");
    else
        parts << QStringLiteral("Er is nog niet gesynchroniseerd.");
    // Both can be set at once, as a run without a password leaves an earlier refusal standing;
    // only the missing password is then told.
    if (noPassword)
        parts << QStringLiteral("Er is geen wachtwoord bekend. Kies Nu synchroniseren om het in "
                                "te voeren.");
    else if (refused)
        parts << QStringLiteral("De server weigert je wachtwoord. Kies Nu synchroniseren om het "
                                "opnieuw in te voeren.");
    if (held > 0)
        parts << waitingText(held) + QStringLiteral(": kies Nu synchroniseren om te zeggen wat "
                                                    "ermee moet.");
    // The sections run from new to old, so a last change no longer among them is older than those
    // and goes at the end.
    QStringList said = sections;
    if (!lastChange.isEmpty() && !said.contains(lastChange))
        said << lastChange;
    if (!said.isEmpty())
        parts << said.join(QStringLiteral("\n\n"));
    return parts.join(QStringLiteral("\n\n"));
}

SyncStatus SyncStatus::read(const QString &dataFolder)
{
    const QSettings settings(Settings::filePath(dataFolder), QSettings::IniFormat);
    SyncStatus status;
    // The flags are compared as text, so a missing key, or any value other than "true", reads as
    // false.
    status.firstSyncPending = settings.value(FirstSyncKey).toString() == u"true";
    status.looked = dateTimeOf(settings.value(LookedKey));
    status.changed = dateTimeOf(settings.value(ChangedKey));
    // The six numbers stand in one text with spaces between, as in "1 0 0 2 3 0". A place that is
    // missing gives an empty value and so 0, which lets a short or absent text read without error.
    const QStringList changes = settings.value(ChangesKey).toString().split(u' ');
    for (int i = 0; i < 6; ++i)
        status.changes[i] = countOf(changes.value(i));
    status.noPassword = settings.value(NoPasswordKey).toString() == u"true";
    status.refused = settings.value(RefusedKey).toString() == u"true";
    status.held = countOf(settings.value(HeldKey));
    status.conflicts = countOf(settings.value(ConflictsKey));
    status.restored = countOf(settings.value(RestoredKey));
    status.leftOut = countOf(settings.value(LeftOutKey));
    status.failed = dateTimeOf(settings.value(FailedKey));
    status.sections = settings.value(SectionsKey).toStringList();
    // A setting that is there but empty can read as a list of one empty text, which would stand in
    // the report as a blank section.
    status.sections.removeAll(QString());
    status.lastChange = settings.value(LastChangeKey).toString();
    return status;
}

bool SyncStatus::write(const QString &dataFolder) const
{
    QSettings settings(Settings::filePath(dataFolder), QSettings::IniFormat);
    // Written for readers of the file only: read() skips it, as line() makes it anew from the
    // other fields.
    settings.setValue(LineKey, line());
    settings.setValue(FirstSyncKey, firstSyncPending);
    settings.setValue(LookedKey, textOf(looked));
    settings.setValue(ChangedKey, textOf(changed));
    QStringList counts;
    for (int count : changes)
        counts << QString::number(count);
    settings.setValue(ChangesKey, counts.join(u' '));
    settings.setValue(NoPasswordKey, noPassword);
    settings.setValue(RefusedKey, refused);
    settings.setValue(HeldKey, held);
    settings.setValue(ConflictsKey, conflicts);
    settings.setValue(RestoredKey, restored);
    settings.setValue(LeftOutKey, leftOut);
    settings.setValue(FailedKey, textOf(failed));
    settings.setValue(SectionsKey, sections);
    settings.setValue(LastChangeKey, lastChange);
    // Writes to disk now, so that the status asked next tells whether it worked; left to the
    // destructor, a failure would come too late to return.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace Core::Sync
