// Program entry of Planwacht.
#include "PlanwachtProgram.h"
#include "application.h"
#include "commandline.h"
#include "display.h"
#include "messages.h"
#include "programfolder.h"
#include "scriptcommands.h"
#include "singleinstance.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Help, the version and the iCalendar export and import need no window, nor a display.
    const Core::CommandLine command =
        Core::CommandLine::parse(ScriptCommands::arguments(argc, argv));
    if (!command.opensWindow()) {
        const int status = ScriptCommands::run(command, argc, argv);
        if (const QString taken = Core::ProgramFolder::takenAlong().message(); !taken.isEmpty())
            std::fputs(qPrintable(taken + u'\n'), stderr);
        return status;
    }
    if (!Ui::displayReachable()) {
        std::fputs(qPrintable(Core::noDisplayText() + u'\n'), stderr);
        return 1;
    }

    Ui::Application app(argc, argv, QStringLiteral("Planwacht"));
    // Hiding the window to the tray must not end the program; "Afsluiten" does.
    app.setQuitOnLastWindowClosed(false);

    const PlanwachtEnvironment environment =
        PlanwachtEnvironment::ofThisComputer(app.arguments().mid(1));
    // A Planwacht already running on this folder shows its window instead.
    SingleInstance instance(environment.dataMap);
    if (!instance.claim())
        return 0;

    PlanwachtProgram program(environment);
    QObject::connect(&instance, &SingleInstance::showRequested, &program.PlanwachtForm,
                     &TPlanwachtForm::Laatvensterweerzien_MnuClick);
    program.start();
    // Data an earlier version kept beside an installed copy were taken along: said once.
    if (const QString taken = Core::ProgramFolder::takenAlong().message(); !taken.isEmpty())
        QTimer::singleShot(0, &app, [taken] { Ui::Messages::information(nullptr, taken); });
    return app.exec();
}
