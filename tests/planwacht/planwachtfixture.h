// A main window in a temporary folder with a set clock, a recording launcher and answered boxes.
#pragma once

#include "AfsprakenListModel.h"
#include "bookchange.h"
#include "launcher.h"
#include "PlanwachtProgram.h"
#include "TrayIcon.h"
#include "application.h"
#include "clock.h"
#include "linefile.h"
#include "messages.h"
#include "minuteclock.h"
#include "passwordstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

struct SetClock : Core::Clock
{
    QDateTime moment;
    QDateTime now() const override { return moment; }
};

struct RecordingLauncher : Launcher
{
    struct Start
    {
        QString program;
        QStringList arguments;
        QString folder;
    };
    QList<Start> started;
    QStringList opened;
    bool starts = true; // false: the program fails to start
    bool opens = true;  // false: the desktop has no program to open a document with
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override
    {
        started.append({program, arguments, workingFolder});
        return starts;
    }
    bool openDocument(const QString &path) override
    {
        opened.append(path);
        return opens;
    }
};

class PlanwachtFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Ui::Application::setTitle(QStringLiteral("Planwacht"));
        clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 5, 30)); // a Sunday
        TTrayIcon::setAvailability([this] { return trayAvailable; });
        Launcher::setInstance(&launcher);
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) {
            messages.append(request.text);
            if (onMessage)
                onMessage(request);
            return QVariant(true);
        });
        Ui::Application::setErrorReporter([this](const QString &text) { errors.append(text); });
        setBelmelderPresent(true);
    }

    void TearDown() override
    {
        programInstance.reset();
        TTrayIcon::setAvailability({});
        Launcher::setInstance(nullptr);
        Ui::Messages::setHook({});
        Ui::Application::setErrorReporter({});
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    void write(const QString &name, const QStringList &lines)
    {
        Core::LineFile::save(path(name), lines);
    }

    QStringList read(const QString &name) const { return Core::LineFile::load(path(name)); }

    QByteArray bytes(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Every save fails from now on, as when the folder of the data files is gone.
    void makeFilesUnwritable() { QDir(dir.path()).removeRecursively(); }

    void setBelmelderPresent(bool present)
    {
        if (present) {
            write(QStringLiteral("Belmelder"), {QStringLiteral("stand-in")});
            QFile::setPermissions(path(QStringLiteral("Belmelder")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        else
            QFile::remove(path(QStringLiteral("Belmelder")));
    }

    // Creates all windows and shows the main window, as the program entry does.
    TPlanwachtForm &start(const QStringList &parameters = {})
    {
        programInstance.reset();
        programInstance = std::make_unique<PlanwachtProgram>(PlanwachtEnvironment{
            &clock, dir.path(), dir.path(), parameters, belmelderWait, keyring});
        form = &programInstance->PlanwachtForm;
        form->startUp();
        // The program does these as soon as the window is up.
        form->lookForTray();
        programInstance->makeDialogs();
        return *form;
    }

    // The program's book, as its dialogs and the window share it.
    Core::AppointmentBook &book() const { return programInstance->book; }

    // A control or part of the main window, by its name.
    template<typename T> T *child(const char *name) const
    {
        T *widget = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The lines of the appointment list on the desktop, top to bottom.
    QStringList listed() const { return form->findChild<AfsprakenListModel *>()->stringList(); }

    // A change as the editors make it: through the book, the user told when its record is gone.
    bool saveAfspraken(const Core::RecordChange &change)
    {
        return saveChange(form, book(), Core::AppointmentBook::Afspraken, change);
    }

    QTemporaryDir dir;
    SetClock clock;
    Core::Sync::MemoryPasswordStore passwords;
    Core::Sync::PasswordStore *keyring = &passwords; // the desktop's keyring, as the sync sees it
    RecordingLauncher launcher;
    bool trayAvailable = true;
    int belmelderWait = 10000;
    QStringList messages;
    QStringList errors;
    std::function<void(const Ui::MessageRequest &)> onMessage;
    std::unique_ptr<PlanwachtProgram> programInstance;
    TPlanwachtForm *form = nullptr;
};
