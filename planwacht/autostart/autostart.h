// Whether Planwacht starts when the user logs on: one stored start command, however the desktop
// keeps it.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Autostart
{
public:
    virtual ~Autostart() = default;

    // The name under which the start command is kept.
    static QString name() { return QStringLiteral("KvPlanwacht"); }

    // Stores the command that starts `program` with `switches`, replacing any earlier one.
    // Throws Core::PlatformError "Failed to set data for 'KvPlanwacht'" when it cannot be stored;
    // an earlier command then stays as it was.
    virtual void install(const QString &program, const QStringList &switches) = 0;
    // Removes the command; nothing happens when there is none or it cannot be removed.
    virtual void uninstall() = 0;

    // The one this desktop uses (chosen by the build for the operating system). Tests put their
    // own in its place; pass nothing to go back.
    static Autostart &instance();
    static void setInstance(Autostart *autostart);
};

// The desktop's own kind, made fresh; the build supplies it for the operating system.
std::unique_ptr<Autostart> makeAutostartForThisComputer();

// How this desktop's texts name the moment Planwacht is started, and where the command is kept;
// the build supplies them with the kind above. Each text names the moment as it is there: on
// Linux autostart means logging in, not the start of the operating system.
struct AutostartWords
{
    QString moment;          // "bij het aanmelden"
    QString momentWithKey;   // the same with its underlined letter, for the button that ends it
    QString removeHint;      // the hint of that button: where the command is removed from
};
const AutostartWords &autostartWords();
