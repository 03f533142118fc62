// Program entry of Planwacht.
#include "PlanwachtProgram.h"
#include "application.h"
#include "commandline.h"
#include "display.h"
#include "scriptcommands.h"
#include "singleinstance.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    // Help, the version and the iCalendar export and import need no window, nor a display.
    const Core::CommandLine command =
        Core::CommandLine::parse(ScriptCommands::arguments(argc, argv));
    if (!command.opensWindow())
        return ScriptCommands::run(command, argc, argv);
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
    return app.exec();
}
