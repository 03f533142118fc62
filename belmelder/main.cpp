// Program entry of Belmelder, the alarm window that Planwacht starts when alarms are due.
#include "BelmelderFrm.h"

#include "application.h"
#include "programfolder.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("Planwacht - Belmelder"));
    app.setWindowIcon(QIcon(QStringLiteral(":/belmelder/belmelder.svg")));

    TBelmelderForm form(Core::ProgramFolder::dataFolder());
    form.show();
    // Without a hand-off file the window has said "Geen afspraken" and stays closed.
    if (!form.isVisible())
        return 0;
    return app.exec();
}
