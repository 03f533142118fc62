// Autostart on Linux desktops: a desktop entry in the user's XDG autostart folder.
#pragma once

#include "autostart.h"

class XdgAutostart : public Autostart
{
public:
    // `configMap` is the user's configuration folder; empty means $XDG_CONFIG_HOME (default
    // ~/.config), looked up at each use.
    explicit XdgAutostart(QString configMap = {});

    void install(const QString &program, const QStringList &switches) override;
    void uninstall() override;

    // The entry's path: <config>/autostart/KvPlanwacht.desktop.
    QString filePath() const;

    // The Exec value that runs `program` with `switches`, each argument exactly as given,
    // whatever characters the path holds.
    static QString execLine(const QString &program, const QStringList &switches);

private:
    QString m_configMap;
};
