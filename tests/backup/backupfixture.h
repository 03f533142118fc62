// The backup tool's window started in a temporary working folder, with its boxes answered.
#pragma once

#include "BackupFrm.h"
#include "application.h"
#include "filelist.h"
#include "folderlist.h"
#include "messages.h"
#include "recordlist.h"
#include "testrecords.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The match is exact: a trailing space or lower-case letters make a file invalid. As an inline
// variable it is one object, however many test files include this header.
inline const QString Header = QStringLiteral("[Korvelstade PlanwachtBackup-bestand]");

using TestRecords::afspraak;

// Tests write their files first and then call start(), since the window opens what it finds in the
// current folder. Each message box ends up in requests and takes the next entry of answers; errors
// collects what reaches the error reporter. GoogleTest builds a new fixture for each test, so none
// of this carries over.
class BackupFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Ui::Application::setTitle(QStringLiteral("PlanwachtBackup"));
        // Must be read before the next line changes it; TearDown goes back to it.
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(dir.path());
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) -> QVariant {
            requests.append(request);
            // With no answer queued, a box gets the same invalid value that the tests use for
            // Cancel.
            if (answers.isEmpty())
                return QVariant();
            return answers.takeFirst();
        });
        Ui::Application::setErrorReporter([this](const QString &text) { errors.append(text); });
    }

    void TearDown() override
    {
        // The window goes first, while the hooks still work. They capture this fixture and must be
        // removed before it is destroyed.
        form.reset();
        Ui::Messages::setHook({});
        Ui::Application::setErrorReporter({});
        // Leaves the temporary folder before dir removes it; some systems refuse to remove the
        // current folder of a running process.
        QDir::setCurrent(m_oldCurrent);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Files are written and compared as raw bytes, independent of the program's own reading
    // and writing.
    static QByteArray bytes(const QStringList &lines)
    {
        // The last line gets its CR LF too: {"a", "b"} becomes "a\r\nb\r\n", and an empty list
        // gives no bytes.
        QByteArray result;
        for (const QString &line : lines)
            result += line.toLatin1() + "\r\n";
        return result;
    }
    void write(const QString &name, const QStringList &lines) { writeBytes(name, bytes(lines)); }
    void writeBytes(const QString &name, const QByteArray &content)
    {
        QFile file(path(name));
        // WriteOnly empties an existing file, so a second write replaces the content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        // The marker keeps a missing file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void start()
    {
        // On a repeated call the new window is built before the old one is destroyed.
        form = std::make_unique<TBackupForm>();
        form->show();
    }

    template<typename T> T *child(const char *name) const
    {
        // Both the object name and the type must match. A failed search is reported by name, but
        // null is still returned.
        T *widget = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    RecordList *bronList() const { return child<RecordList>("BronList"); }
    RecordList *backupList() const { return child<RecordList>("BackupList"); }
    FileList *file1() const { return child<FileList>("File1"); }

    // Selects a file in File1 as a click does.
    void chooseBackup(const QString &name)
    {
        const QList<QListWidgetItem *> items = file1()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Choosing the file that is already current changes nothing and so triggers no reload.
        file1()->setCurrentItem(items.first());
    }

    static QStringList items(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    static QStringList items(const RecordList *list) { return list->texts(); }

    // The four values of one half of the info bar ("" or "2").
    QStringList infoBar(const char *suffix = "") const
    {
        // The suffix is glued to each name, so "2" reads Datum2 to Geweest2. The order is date,
        // alarm time, time, flag.
        QStringList values;
        for (const char *name : {"Datum", "AlarmTijd", "Tijd", "Geweest"})
            values.append(child<QLabel>(QByteArray(QByteArray(name) + suffix).constData())->text());
        return values;
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Ui::MessageRequest &request : requests)
            result.append(request.text);
        return result;
    }

    // Runs `action` while `withDialog` handles the modal dialog it opens.
    static void withOpenDialog(const std::function<void(QWidget *)> &withDialog,
                               const std::function<void()> &action)
    {
        bool handled = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                // Stopped before the handler runs, so that a nested event loop in it cannot call
                // it again. The handler has to close the dialog, or action() does not return.
                poll.stop();
                handled = true;
                withDialog(dialog);
            }
        });
        poll.start(10);
        action();
        poll.stop();
        EXPECT_TRUE(handled) << "no dialog was shown";
    }

    QTemporaryDir dir;
    std::unique_ptr<TBackupForm> form;
    QList<Ui::MessageRequest> requests;
    QVariantList answers;
    QStringList errors;

private:
    QString m_oldCurrent;
};
