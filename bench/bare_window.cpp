// A bare Qt Widgets window, the yardstick for how soon a window of ours can be on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kaal venster"));
    window.resize(324, 203);
    window.show();
    return app.exec();
}
