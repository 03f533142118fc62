// Program entry of Planwacht.
#include "PlanwachtProgram.h"
#include "application.h"
#include "icalcommand.h"

int main(int argc, char *argv[])
{
    // The iCalendar export and import for scripts need no window, nor a display.
    if (IcalCommand::isCommand(argc, argv))
        return IcalCommand::run(argc, argv);

    Ui::Application app(argc, argv, QStringLiteral("Planwacht"));
    // Hiding the window to the tray must not end the program; "Afsluiten" does.
    app.setQuitOnLastWindowClosed(false);

    PlanwachtProgram program(PlanwachtEnvironment::ofThisComputer(app.arguments().mid(1)));
    program.start();
    return app.exec();
}
