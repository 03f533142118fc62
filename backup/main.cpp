// Program entry of PlanwachtBackup.
#include "BackupFrm.h"
#include "application.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("PlanwachtBackup"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/backup/planwachtbackup.svg")));
    TBackupForm backupForm;
    backupForm.show();
    return app.exec();
}
