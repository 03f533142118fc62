// Stands in for Belmelder where no alarm windows are wanted (the long run of the programs side by
// side): takes the hand-off file exactly as Belmelder does and writes what it took to a file.
//
//   handoff_taker FOLDER OUT
//
// OUT gets the entries' lines as they were in the hand-off file, or nothing when there was none.
#include "errors.h"
#include "handoff.h"
#include "linefile.h"
#include "programfolder.h"
#include "records.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::cerr << "usage: handoff_taker FOLDER OUT\n";
        return 2;
    }
    try {
        const auto taken =
            Core::HandOff::take(Core::ProgramFolder::pathIn(args.at(1), Core::DataFiles::Alarm));
        Core::LineFile::save(args.at(2), taken.value_or(QStringList()));
    } catch (const Core::PlatformError &error) {
        std::cerr << error.text().toStdString() << '\n';
        return 1;
    }
    return 0;
}
