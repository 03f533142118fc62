// Program entry of Planwacht.
#include "application.h"

#include <QWidget>

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("Planwacht"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Planwacht"));
    window.show();
    return app.exec();
}
