// The application class of each program: Dutch desktop, title, and the central error box.
#include "application.h"

#include "errors.h"
#include "messages.h"
#include "typeahead.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTranslator>

namespace Ui {

namespace {
QString g_title;
Application::ErrorReporter g_reporter;
bool g_errorBoxOpen = false;
} // namespace

// Under Wayland no client may place its own window, and the main window must stand where the
// user put it: run on XWayland unless a platform was chosen explicitly.
int &Application::prepareEnvironment(int &argc)
{
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return argc;
}

Application::Application(int &argc, char **argv, const QString &title)
    : QApplication(prepareEnvironment(argc), argv)
{
    g_title = title;
    installDutch(this);
    keepTypeAhead();
}

Application::~Application() = default;

QString Application::title()
{
    return g_title;
}

void Application::setTitle(const QString &title)
{
    g_title = title;
}

void Application::installDutch(QCoreApplication *app)
{
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    auto *translator = new QTranslator(app);
    if (translator->load(QLocale(QLocale::Dutch), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void Application::setErrorReporter(ErrorReporter reporter)
{
    g_reporter = std::move(reporter);
}

void Application::reportError(const QString &text)
{
    const QString shown = text.endsWith(u'.') ? text : text + u'.';
    if (g_reporter) {
        g_reporter(shown);
        return;
    }
    if (g_errorBoxOpen)
        return;
    g_errorBoxOpen = true;
    const auto closed = qScopeGuard([] { g_errorBoxOpen = false; });
    QMessageBox box(QMessageBox::Critical, g_title, Messages::toDisplayText(shown),
                    QMessageBox::Ok);
    // An error names a file as it is called, whatever characters its name holds.
    box.setTextFormat(Qt::PlainText);
    Messages::fitTitle(box);
    box.exec();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Core::PlatformError &error) {
        qWarning("An error was not caught where its action started: %s", error.what());
        reportError(error.text());
    } catch (const std::exception &error) {
        qWarning("An error was not caught where its action started: %s", error.what());
        reportError(QString::fromLocal8Bit(error.what()));
    }
    return true;
}

bool runGuarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const Core::PlatformError &error) {
        Application::reportError(error.text());
    }
    return false;
}

} // namespace Ui
