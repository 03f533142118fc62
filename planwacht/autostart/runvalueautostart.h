// Autostart on Windows: the value under the user's Run key of the registry.
#pragma once

#include "autostart.h"

#include <QSettings>
#include <functional>

class RunValueAutostart : public Autostart
{
public:
    // The Run key of the current user. Per user: the machine-wide key needs administrator
    // rights, which an everyday logon does not have.
    static constexpr const char *RunKey =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

    // Opens the settings store anew for each change, as the registry key is opened for each
    // write; the default is the Run key itself. Tests open an INI file in its place.
    using Opener = std::function<std::unique_ptr<QSettings>()>;
    explicit RunValueAutostart(Opener opener = {});

    void install(const QString &program, const QStringList &switches) override;
    void uninstall() override;

    // The value data: the path in double quotes, then the switches, each after one space.
    static QString value(const QString &program, const QStringList &switches);

private:
    Opener m_opener;
};
