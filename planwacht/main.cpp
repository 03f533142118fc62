// Program entry of Planwacht: the main window first, then the dialogs it opens.
#include "PlanwachtFrm.h"
#include "application.h"

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("Planwacht"));
    // Hiding the window to the tray must not end the program; "Afsluiten" does.
    app.setQuitOnLastWindowClosed(false);

    TPlanwachtForm PlanwachtForm(PlanwachtOmgeving::vanDezeComputer(app.arguments().mid(1)));
    PlanwachtForm.show();
    return app.exec();
}
