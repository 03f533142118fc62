// Program entry of PlanwachtBackup.
#include "application.h"

#include <QWidget>

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("PlanwachtBackup"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("PlanwachtBackup"));
    window.show();
    return app.exec();
}
