// The alarm check on three random files at a random minute: whole hand-off records, and only
// appointments that were due and not yet reported get marked, each by its own mark.
#include "alarmcheck.h"
#include "fuzzinput.h"
#include "recordchange.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = delen(data, size, 4);
    const QStringList afspraken = alsBestand(parts[0]);
    const QStringList herhaald = alsBestand(parts[1]);
    const QStringList verjaardagen = alsBestand(parts[2]);
    const QStringList nu = alsBestand(parts[3]);
    const Core::Nu moment{nu.value(0), nu.value(1), int(nu.value(2).size() % 9)};
    const bool feestdagen = nu.size() > 3;

    const Core::AlarmCheck check =
        Core::ControleerAfspraken(afspraken, herhaald, verjaardagen, moment, feestdagen);
    FUZZ_ASSERT(check.alarmLijst.size() % 4 == 0);
    const Core::RecordLayout a = Core::Layouts::Afspraken;
    int vorige = -1;
    for (int i : check.gemeld) {
        FUZZ_ASSERT(i > vorige && i < a.completeRecordCount(afspraken.size()));
        FUZZ_ASSERT(afspraken.at(a.line(i, Core::AfspraakRecord::Vlag)) == Core::NogNietGemeld);
        vorige = i;
    }
    QStringList gemarkeerd = afspraken;
    for (const Core::RecordRef &ref : Core::recordRefs(afspraken, a, check.gemeld)) {
        FUZZ_ASSERT(Core::RecordChange::setFlag(ref, Core::Gemeld).apply(gemarkeerd, a) ==
                    Core::RecordChange::Result::Applied);
    }
    FUZZ_ASSERT(gemarkeerd.size() == afspraken.size());
    const Core::AlarmCheck daarna =
        Core::ControleerAfspraken(gemarkeerd, herhaald, verjaardagen, moment, false);
    FUZZ_ASSERT(daarna.gemeld.isEmpty()); // reported once only
    return 0;
}
