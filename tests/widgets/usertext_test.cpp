// User text is shown exactly as stored, never read as markup: every kind of place in the three
// programs that shows a description, a name or a file name, with the boxes really opened.
#include "BackupFrm.h"
#include "BelmelderFrm.h"
#include "planwachtfixture.h"
#include "testrecords.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

// Read as markup this would show "Vet & co" in bold.
const QString Markup = QStringLiteral("<b>Vet</b> &amp; co");
// The same in a file or folder name, which cannot hold a slash.
const QString MarkupName = QStringLiteral("<b>Vet<b> &amp; co");

// What a text looks like where it is shown as markup whenever it looks like markup.
QString shownAuto(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The characters a label shows; a label that shortened its text shows it whole in its hint.
QString shown(const QLabel *label)
{
    if (!label->toolTip().isEmpty())
        return shownAuto(label->toolTip());
    switch (label->textFormat()) {
    case Qt::PlainText:
        return label->text();
    case Qt::AutoText:
        return shownAuto(label->text());
    default:
        return QStringLiteral("(markup) ") + shownAuto(label->text());
    }
}

// Runs `action`, which opens a message or input box; gives what the box's text shows and
// closes the box without its OK or Yes.
QString shownInBox(const std::function<void()> &action)
{
    QString text = QStringLiteral("(no box)");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        const QLabel *label = qobject_cast<QMessageBox *>(box)
                                  ? box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))
                                  : box->findChild<QLabel *>();
        text = label ? shown(label) : QStringLiteral("(no text)");
        box->reject();
    });
    poll.start(5);
    action();
    return text;
}

class UserText;

struct Place
{
    const char *name;
    QString text; // the user text this place is given
    QString (*show)(UserText &test, const QString &text);
};

void PrintTo(const Place &place, std::ostream *os)
{
    *os << place.name;
}

class UserText : public PlanwachtFixture, public testing::WithParamInterface<Place>
{
protected:
    void SetUp() override
    {
        PlanwachtFixture::SetUp();
        // The boxes themselves are looked at.
        Ui::Messages::setHook({});
        m_oldCurrent = QDir::currentPath();
    }

    void TearDown() override
    {
        backup.reset();
        belmelder.reset();
        QDir::setCurrent(m_oldCurrent);
        PlanwachtFixture::TearDown();
    }

public:
    // Planwacht with one appointment whose time line and description are `text`.
    TPlanwachtForm &planwacht(const QString &text)
    {
        QStringList record = TestRecords::afspraak(text, "0", "07-03-2004", "09:30", "09:00");
        record[Core::AfspraakRecord::Tijd] = text;
        write(QStringLiteral("Planwacht.dat"), TestRecords::afsprakenBestand({record}));
        return start();
    }

    // The list dialog of Planwacht's appointments, filled.
    TAlleAfsprakenForm &afsprakenListDialog(const QString &text)
    {
        planwacht(text);
        TAlleAfsprakenForm &list = *programInstance->AlleAfsprakenForm;
        list.fillWith(Core::fillAfspraken(programInstance->book.afspraken()));
        list.show();
        return list;
    }

    // The alarm window with one entry whose date and description are `text`.
    TBelmelderForm &alarm(const QString &text)
    {
        write(QStringLiteral("~Afspraken.tmp"),
              {text, QStringLiteral("09:00"), QStringLiteral("09:30"), text});
        belmelder = std::make_unique<TBelmelderForm>(dir.path());
        belmelder->setBeeper([] {});
        belmelder->show();
        return *belmelder;
    }

    // The backup tool started in a folder named `name`, with one appointment whose time line and
    // description are `text` in its "Planwacht.dat".
    TBackupForm &backupTool(const QString &text, const QString &name = QStringLiteral("map"))
    {
        const QString folder = dir.filePath(name);
        QDir().mkpath(folder);
        QStringList record = TestRecords::afspraak(text, "0", "07-03-2004", "09:30", "09:00");
        record[Core::AfspraakRecord::Tijd] = text;
        Core::LineFile::save(QDir(folder).filePath(QStringLiteral("Planwacht.dat")),
                             TestRecords::afsprakenBestand({record}));
        QDir::setCurrent(folder);
        Ui::Application::setTitle(QStringLiteral("PlanwachtBackup"));
        backup = std::make_unique<TBackupForm>();
        backup->show();
        return *backup;
    }

    template<typename T> static T *child(QWidget *window, const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::unique_ptr<TBelmelderForm> belmelder;
    std::unique_ptr<TBackupForm> backup;

private:
    QString m_oldCurrent;
};

const Place Places[] = {
    {"PlanwachtDeleteQuestion", Markup,
     [](UserText &t, const QString &text) {
         TAlleAfsprakenForm &list = t.afsprakenListDialog(text);
         return shownInBox([&] { list.Verwijderen_BtnClick(); });
     }},
    {"PlanwachtDetailMessage", Markup,
     [](UserText &t, const QString &text) {
         TPlanwachtForm &f = t.planwacht(text);
         auto *shown = f.findChild<QListView *>("AfsprakenList");
         shown->setCurrentIndex(shown->model()->index(0, 0));
         return shownInBox([&] { f.AfsprakenListDblClick(); });
     }},
    {"PlanwachtMainList", Markup,
     [](UserText &t, const QString &text) {
         TPlanwachtForm &f = t.planwacht(text);
         return f.findChild<QListView *>("AfsprakenList")->model()->index(0, 0).data().toString();
     }},
    {"PlanwachtListDialogItem", Markup,
     [](UserText &t, const QString &text) {
         return t.afsprakenListDialog(text).AfsprakenList->item(0)->text();
     }},
    {"PlanwachtListDialogDetail", Markup,
     [](UserText &t, const QString &text) {
         return shown(t.afsprakenListDialog(text).Tijd);
     }},
    {"BelmelderListItem", Markup,
     [](UserText &t, const QString &text) {
         return UserText::child<QListWidget>(&t.alarm(text), "AfsprakenList")->item(0)->text();
     }},
    {"BelmelderDescriptionBox", Markup,
     [](UserText &t, const QString &text) {
         return UserText::child<QLineEdit>(&t.alarm(text), "AfpraakTekst_Edit")->text();
     }},
    {"BelmelderDetail", Markup,
     [](UserText &t, const QString &text) {
         return shown(UserText::child<QLabel>(&t.alarm(text), "Datum"));
     }},
    {"BackupListItem", Markup,
     [](UserText &t, const QString &text) {
         return UserText::child<QListView>(&t.backupTool(text), "BronList")
             ->model()
             ->index(0, 0)
             .data()
             .toString();
     }},
    {"BackupListItemHint", Markup,
     [](UserText &t, const QString &text) {
         return shownAuto(UserText::child<QListView>(&t.backupTool(text), "BronList")
                              ->model()
                              ->index(0, 0)
                              .data(Qt::ToolTipRole)
                              .toString());
     }},
    {"BackupInfoBar", Markup,
     [](UserText &t, const QString &text) {
         return shown(UserText::child<QLabel>(&t.backupTool(text), "Tijd"));
     }},
    {"BackupDeleteQuestion", Markup,
     [](UserText &t, const QString &text) {
         TBackupForm &b = t.backupTool(text);
         return shownInBox([&] { b.VerwijderBron_BtnClick(); });
     }},
    {"BackupFileInformation", MarkupName,
     [](UserText &t, const QString &text) {
         TBackupForm &b = t.backupTool(QStringLiteral("Tandarts"), text);
         return shownInBox([&] { b.Info_Bron_BtnClick(); });
     }},
    {"BackupNewFilePrompt", MarkupName,
     [](UserText &t, const QString &text) {
         TBackupForm &b = t.backupTool(QStringLiteral("Tandarts"), text);
         return shownInBox([&] { b.Nieuw_BtnClick(); });
     }},
    {"CentralErrorBox", MarkupName,
     [](UserText &, const QString &text) {
         Ui::Application::setErrorReporter({});
         return shownInBox([&] {
             Ui::Application::reportError(QStringLiteral("Cannot create file /x/") + text);
         });
     }},
};

} // namespace

TEST_P(UserText, IsShownExactlyAsStored)
{
    const Place &place = GetParam();
    const QString shownText = place.show(*this, place.text);
    EXPECT_TRUE(shownText.contains(place.text))
        << "shows: " << shownText.toStdString() << "\nstored: " << place.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, UserText, testing::ValuesIn(Places),
                         [](const testing::TestParamInfo<Place> &info) {
                             return std::string(info.param.name);
                         });
