// Program entry of Planwacht.
#include "PlanwachtProgramma.h"
#include "application.h"

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("Planwacht"));
    // Hiding the window to the tray must not end the program; "Afsluiten" does.
    app.setQuitOnLastWindowClosed(false);

    PlanwachtProgramma programma(PlanwachtOmgeving::vanDezeComputer(app.arguments().mid(1)));
    programma.start();
    return app.exec();
}
