// Planwacht and PlanwachtBackup in one test, on one folder: a set clock, no programs started,
// every question answered "Ja", and what the user was told kept.
#pragma once

#include "AfsprakenListModel.h"
#include "BackupFrm.h"
#include "PlanwachtProgram.h"
#include "TrayIcon.h"
#include "application.h"
#include "bookchange.h"
#include "clock.h"
#include "errors.h"
#include "launcher.h"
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

class TwoPrograms : public testing::Test
{
protected:
    void SetUp() override
    {
        TTrayIcon::setAvailability([] { return true; });
        Launcher::setInstance(&launch);
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) -> QVariant {
            messages.append(request.text);
            return true;
        });
        Ui::Application::setErrorReporter([this](const QString &text) { errors.append(text); });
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
        planwacht = std::make_unique<PlanwachtProgram>(PlanwachtEnvironment{&clock, map, map, {}});
        planwacht->PlanwachtForm.startUp();
        planwacht->makeDialogs();
        return planwacht->PlanwachtForm;
    }

    // A change as Planwacht's editors make it, through its book.
    bool saveAfspraken(const Core::RecordChange &change)
    {
        return saveChange(&planwacht->PlanwachtForm, planwacht->book,
                          Core::AppointmentBook::Afspraken, change);
    }
    // The lines of Planwacht's appointment list on the desktop.
    QStringList listed() const
    {
        return planwacht->PlanwachtForm.findChild<AfsprakenListModel *>()->stringList();
    }

    // PlanwachtBackup started in `map`, so that its source pane opens Planwacht's file.
    TBackupForm &startBackup()
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(map);
        backup = std::make_unique<TBackupForm>();
        backup->show();
        QDir::setCurrent(previous);
        return *backup;
    }

    // True when the last action was refused because what it named was gone.
    bool isGone()
    {
        const bool gone = std::any_of(messages.begin(), messages.end(), [](const QString &m) {
            return m.startsWith(QStringLiteral("Een ander programma heeft"));
        });
        messages.clear();
        return gone;
    }

    // What the program's event loop does with an error: the central error box shows it.
    template<typename F> auto asEvent(F action)
    {
        try {
            return action();
        } catch (const Core::PlatformError &error) {
            Ui::Application::reportError(error.text());
        }
        return decltype(action())();
    }

    QTemporaryDir dir;
    QString map = dir.path();
    SetClock clock;
    NoLaunch launch;
    QStringList messages;
    QStringList errors;
    std::unique_ptr<PlanwachtProgram> planwacht;
    std::unique_ptr<TBackupForm> backup;
};
