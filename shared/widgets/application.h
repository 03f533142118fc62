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

    // The last net under guard(): an error that reaches the event loop all the same is shown as
    // well, and named in the program's warnings as one no action caught.
    bool notify(QObject *receiver, QEvent *event) override;

    // The Dutch locale and Qt's Dutch texts, so standard buttons and dialogs speak Dutch.
    static void installDutch(QCoreApplication *app);

private:
    static int &prepareEnvironment(int &argc);
};

// Runs an action the user or a timer started (a click, a key, a menu item, a tick). A platform
// error it raises ends the action there and is shown in the central error box, and the program
// goes on; true when the action ran to its end. Every action is started through guard(), so no
// error ever leaves a slot or an event handler: Qt gives an exception thrown through its event
// loop no meaning.
bool runGuarded(const std::function<void()> &action);

// `action` as a slot that runs guarded; connect it to any signal.
template<typename Action> auto guard(Action action)
{
    return [action = std::move(action)] { runGuarded(action); };
}
template<typename Object> auto guard(Object *object, void (Object::*method)())
{
    return [object, method] { runGuarded([object, method] { (object->*method)(); }); };
}

} // namespace Ui
