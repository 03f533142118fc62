// PlanwachtBackup's window in a process of its own, so that a test can make it write
// "Planwacht.dat" while another program does. Started with a folder, the name of a backup file
// there and the name of a stop file, it opens both files, says "klaar", and once it reads a line
// it copies the backup file's records into "Planwacht.dat" one after another, one write each,
// a few milliseconds apart, until the stop file appears. It says "begonnen" after its first
// write, and at the end "schreef" with the moment each write began (steady clock, nanoseconds).
// Every message or error it meets is printed instead of shown.
#include "BackupFrm.h"
#include "application.h"
#include "errors.h"
#include "messages.h"
#include "recordlist.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

namespace {

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void report(const char *what, const QString &text)
{
    std::cout << what << ' ' << text.toStdString() << std::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("PlanwachtBackup"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::cerr << "gebruik: backupwriter MAP BACKUPBESTAND STOPBESTAND" << std::endl;
        return 2;
    }
    Ui::Messages::setHook([](const Ui::MessageRequest &request) -> QVariant {
        report("melding", request.text);
        return true;
    });
    Ui::Application::setErrorReporter([](const QString &text) { report("fout", text); });

    // Started in the folder, as Planwacht starts it: the source pane opens "Planwacht.dat".
    QDir::setCurrent(arguments.at(1));
    TBackupForm form;
    form.show();
    auto *file1 = form.findChild<QListWidget *>(QStringLiteral("File1"));
    const QList<QListWidgetItem *> found = file1->findItems(arguments.at(2), Qt::MatchExactly);
    if (found.isEmpty()) {
        report("fout", QStringLiteral("geen ") + arguments.at(2));
        return 1;
    }
    file1->setCurrentItem(found.first());
    auto *backupList = form.findChild<RecordList *>(QStringLiteral("BackupList"));
    const QString stop = QDir(arguments.at(1)).filePath(arguments.at(3));

    std::cout << "klaar" << std::endl;
    std::string go;
    std::getline(std::cin, go);

    // A pause after each write, as between a person's clicks: a loop without one would hold the
    // lock nearly all the time, and a lock is waited for a few seconds only.
    std::string written;
    for (int copy = 0;; ++copy) {
        backupList->setCurrentRow(copy % backupList->count());
        written += ' ' + std::to_string(nowNs());
        try {
            form.Toevoegen2_BtnClick();
        } catch (const Core::PlatformError &error) {
            report("fout", error.text());
        }
        if (copy == 0)
            std::cout << "begonnen" << std::endl;
        if (QFileInfo::exists(stop))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::cout << "schreef" << written << std::endl;
    return 0;
}
