// Program entry of PlanwachtBackup.
#include "BackupFrm.h"
#include "application.h"
#include "messages.h"
#include "programfolder.h"

#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("PlanwachtBackup"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/backup/planwachtbackup.svg")));
    // Started before Planwacht once an installed copy keeps its data in the user's own folder,
    // it makes that folder ready as Planwacht would, before it opens a file there.
    Core::ProgramFolder::dataFolder();
    TBackupForm backupForm;
    backupForm.show();
    if (const QString taken = Core::ProgramFolder::takenAlong().message(); !taken.isEmpty()) {
        QTimer::singleShot(0, &backupForm,
                           [&backupForm, taken] { Ui::Messages::information(&backupForm, taken); });
    }
    return app.exec();
}
