// Autostart on Windows: the value under the user's Run key of the registry.
#pragma once

#include "autostart.h"

#include <QSettings>
#include <functional>

class RunWaardeAutostart : public Autostart
{
public:
    // The Run key of the current user. Per user: the machine-wide key needs administrator
    // rights, which an everyday logon does not have.
    static constexpr const char *RunSleutel =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

    // Opens the settings store anew for each change, as the registry key is opened for each
    // write; the default is the Run key itself. Tests open an INI file in its place.
    using Opener = std::function<std::unique_ptr<QSettings>()>;
    explicit RunWaardeAutostart(Opener opener = {});

    void zetAan(const QString &programma, const QStringList &schakelaars) override;
    void haalWeg() override;

    // The value data: the path in double quotes, then the switches, each after one space.
    static QString waarde(const QString &programma, const QStringList &schakelaars);

private:
    Opener m_opener;
};
