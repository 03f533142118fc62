// Program entry of Belmelder.
#include "application.h"

#include <QWidget>

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("Planwacht - Belmelder"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Belmelder"));
    window.show();
    return app.exec();
}
