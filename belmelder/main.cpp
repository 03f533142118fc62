// Program entry of Belmelder, the alarm window that Planwacht starts when alarms are due.
#include "BelmelderFrm.h"

#include "application.h"
#include "programfolder.h"

#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("Planwacht - Belmelder"));
    // Drawing the icon in all its sizes takes a while: it comes once the alarm is on the
    // screen, not before.
    QTimer::singleShot(0, &app, [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/belmelder/belmelder.svg")));
    });

    TBelmelderForm form(Core::ProgramFolder::dataFolder());
    form.show();
    // Without a hand-off file the window has said "Geen afspraken" and stays closed.
    if (!form.isVisible())
        return 0;
    return app.exec();
}
