// Planwacht and PlanwachtBackup in one test, on one folder: a set clock, no programs started,
// every question answered "Ja", and what the user was told kept.
#pragma once

#include "AfsprakenListModel.h"
#include "BackupFrm.h"
#include "FmxUtils.h"
#include "PlanwachtProgramma.h"
#include "TrayIcon.h"
#include "application.h"
#include "clock.h"
#include "errors.h"
#include "linefile.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

struct SetClock : Core::Clock
{
    QDateTime moment = QDateTime(QDate(2004, 3, 7), QTime(9, 5, 30));
    QDateTime now() const override { return moment; }
};

struct NoLaunch : Launcher
{
    int started = 0;
    bool startProgram(const QString &, const QStringList &, const QString &) override
    {
        ++started;
        return true;
    }
    bool openDocument(const QString &) override { return true; }
};

class TweeProgrammas : public testing::Test
{
protected:
    void SetUp() override
    {
        TTrayIcon::setAvailability([] { return true; });
        Launcher::setInstance(&launch);
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) -> QVariant {
            meldingen.append(request.text);
            return true;
        });
        Ui::Application::setErrorReporter([this](const QString &text) { fouten.append(text); });
    }

    void TearDown() override
    {
        backup.reset();
        planwacht.reset();
        TTrayIcon::setAvailability({});
        Launcher::setInstance(nullptr);
        Ui::Messages::setHook({});
        Ui::Application::setErrorReporter({});
    }

    // Planwacht with its data and a stand-in alarm program in the folder `map`.
    TPlanwachtForm &startPlanwacht()
    {
        Core::LineFile::save(QDir(map).filePath("Belmelder"), {"#!/bin/sh"});
        QFile::setPermissions(QDir(map).filePath("Belmelder"), QFile::ReadOwner | QFile::ExeOwner);
        planwacht = std::make_unique<PlanwachtProgramma>(PlanwachtOmgeving{&klok, map, map, {}});
        planwacht->PlanwachtForm.Opstarten();
        planwacht->maakDialogen();
        return planwacht->PlanwachtForm;
    }

    // PlanwachtBackup started in `map`, so that its source pane opens Planwacht's file.
    TBackupForm &startBackup()
    {
        const QString vorige = QDir::currentPath();
        QDir::setCurrent(map);
        backup = std::make_unique<TBackupForm>();
        backup->show();
        QDir::setCurrent(vorige);
        return *backup;
    }

    // True when the last action was refused because what it named was gone.
    bool weg()
    {
        const bool gone = std::any_of(meldingen.begin(), meldingen.end(), [](const QString &m) {
            return m.startsWith(QStringLiteral("Een ander programma heeft"));
        });
        meldingen.clear();
        return gone;
    }

    // What the program's event loop does with an error: the central error box shows it.
    template<typename F> auto alsGebeurtenis(F actie)
    {
        try {
            return actie();
        } catch (const Core::PlatformError &error) {
            Ui::Application::reportError(error.text());
        }
        return decltype(actie())();
    }

    QTemporaryDir dir;
    QString map = dir.path();
    SetClock klok;
    NoLaunch launch;
    QStringList meldingen;
    QStringList fouten;
    std::unique_ptr<PlanwachtProgramma> planwacht;
    std::unique_ptr<TBackupForm> backup;
};
