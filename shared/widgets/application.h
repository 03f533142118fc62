// The application class of each program: Dutch desktop, title, and the central error box.
#pragma once

#include <QApplication>
#include <functional>

namespace Ui {

class Application : public QApplication
{
    Q_OBJECT
public:
    // `title` names the program's message boxes ("Planwacht", "Planwacht - Belmelder", ...).
    Application(int &argc, char **argv, const QString &title);
    ~Application() override;

    static QString title();
    static void setTitle(const QString &title);

    // Shows an error text in the central error box: the application's title, an error icon and
    // the text with a period added. While one such box is open no second one opens.
    static void reportError(const QString &text);

    // Tests replace what the central error box does; pass nothing to restore it.
    using ErrorReporter = std::function<void(const QString &text)>;
    static void setErrorReporter(ErrorReporter reporter);

    bool notify(QObject *receiver, QEvent *event) override;

    // The Dutch locale and Qt's Dutch texts, so standard buttons and dialogs speak Dutch.
    static void installDutch(QCoreApplication *app);

private:
    static int &prepareEnvironment(int &argc);
};

} // namespace Ui
