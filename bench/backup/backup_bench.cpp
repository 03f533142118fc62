// Loading a pane of the backup tool and sorting it, with files of up to 100,000 appointments.
#include "BackupFrm.h"
#include "application.h"
#include "filelist.h"
#include "linefile.h"
#include "records.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// `count` appointments in random order of date and time, a quarter of them sharing a moment
// with another, with descriptions that use the upper half of the code page.
QStringList afspraken(int count)
{
    QRandomGenerator rng(6032004);
    QStringList lines;
    lines.reserve(5 * count);
    for (int i = 0; i < count; ++i) {
        lines << QString::asprintf("%02d-%02d-%d", rng.bounded(1, 29), rng.bounded(1, 13),
                                   rng.bounded(2000, 2030))
              << QString::asprintf("%02d:%02d", rng.bounded(7, 22), rng.bounded(4) * 15)
              << QString::asprintf("%02d:%02d", rng.bounded(7, 22), rng.bounded(4) * 15)
              << QStringLiteral("Afspraak bij café “De Gouden Leeuw” nr. %1").arg(i)
              << (rng.bounded(2) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return lines;
}

// The window started in a temporary folder that holds both files.
struct Window
{
    explicit Window(int count)
    {
        const QStringList records = afspraken(count);
        source = QStringList{QStringLiteral("120"), QStringLiteral("640")} + records;
        backup = QStringList{Core::BackupHeader} + records;
        restore();
        QDir::setCurrent(dir.path());
        form = std::make_unique<TBackupForm>();
        file1 = form->findChild<FileList *>(QStringLiteral("File1"));
        file1->setFileName(dir.filePath(QStringLiteral("b.bak")));
    }
    // Puts the files back in their unsorted order.
    void restore()
    {
        Core::LineFile::save(dir.filePath(Core::DataFiles::Afspraken), source);
        Core::LineFile::save(dir.filePath(QStringLiteral("b.bak")), backup);
    }

    QTemporaryDir dir;
    QStringList source;
    QStringList backup;
    std::unique_ptr<TBackupForm> form;
    FileList *file1 = nullptr;
};

void BM_LoadSource(benchmark::State &state)
{
    Window v(int(state.range(0)));
    for (auto _ : state)
        v.form->Dir1Change();
    state.counters["records"] = double(state.range(0));
}

void BM_LoadBackup(benchmark::State &state)
{
    Window v(int(state.range(0)));
    for (auto _ : state)
        v.form->File1Change();
    state.counters["records"] = double(state.range(0));
}

// The whole action: sort, write the file and reload the pane from it.
void BM_SortSource(benchmark::State &state)
{
    Window v(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        v.restore();
        v.form->Dir1Change();
        state.ResumeTiming();
        v.form->Sorteer1_BtnClick();
    }
    state.counters["records"] = double(state.range(0));
}

void BM_SortBackup(benchmark::State &state)
{
    Window v(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        v.restore();
        v.form->File1Change();
        state.ResumeTiming();
        v.form->Sorteer2_BtnClick();
    }
    state.counters["records"] = double(state.range(0));
}

BENCHMARK(BM_LoadSource)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBackup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSource)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBackup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Ui::Application app(argc, argv, QStringLiteral("PlanwachtBackup"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
