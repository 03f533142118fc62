// The alarm check on three random files at a random minute: whole hand-off records, and only
// appointments that were due and not yet reported get marked, each by its own mark.
#include "alarmcheck.h"
#include "fuzzinput.h"
#include "recordchange.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = splitParts(data, size, 4);
    const QStringList afspraken = asFile(parts[0]);
    const QStringList herhaald = asFile(parts[1]);
    const QStringList verjaardagen = asFile(parts[2]);
    const QStringList now = asFile(parts[3]);
    const Core::Now moment{now.value(0), now.value(1), int(now.value(2).size() % 9)};
    const bool feestdagen = now.size() > 3;

    const Core::AlarmCheck check =
        Core::ControleerAfspraken(afspraken, herhaald, verjaardagen, moment, feestdagen);
    FUZZ_ASSERT(check.alarmList.size() % 4 == 0);
    const Core::RecordLayout a = Core::Layouts::Afspraken;
    int previous = -1;
    for (int i : check.gemeld) {
        FUZZ_ASSERT(i > previous && i < a.completeRecordCount(afspraken.size()));
        FUZZ_ASSERT(afspraken.at(a.line(i, Core::AfspraakRecord::Vlag)) == Core::NotYetGemeld);
        previous = i;
    }
    QStringList marked = afspraken;
    for (const Core::RecordRef &ref : Core::recordRefs(afspraken, a, check.gemeld)) {
        FUZZ_ASSERT(Core::RecordChange::setFlag(ref, Core::Gemeld).apply(marked, a) ==
                    Core::RecordChange::Result::Applied);
    }
    FUZZ_ASSERT(marked.size() == afspraken.size());
    const Core::AlarmCheck after =
        Core::ControleerAfspraken(marked, herhaald, verjaardagen, moment, false);
    FUZZ_ASSERT(after.gemeld.isEmpty()); // reported once only
    return 0;
}
