// Planwacht marks an appointment reported while PlanwachtBackup shows it: the record is the same
// one, so deleting or editing it from the backup tool's keys is never refused for its flag.
#include "backupfixture.h"
#include "testrecords.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

using TestRecords::afsprakenBestand;

class OutsideMarks : public BackupFixture
{
protected:
    QStringList alfa = TestRecords::afspraak(QStringLiteral("Alfa"), "0", "07-03-2004", "09:30", "09:00");
    QStringList bravo = TestRecords::afspraak(QStringLiteral("Bravo"), "0", "07-03-2004", "09:30", "09:00");
    QStringList charlie = TestRecords::afspraak(QStringLiteral("Charlie"), "0", "07-03-2004", "09:30", "09:00");

    // What Planwacht's alarm check does to Bravo: a new file with its flag "1" put in place of
    // the old one.
    void markBravoFromOutside()
    {
        QStringList gemeld = bravo;
        gemeld[4] = QStringLiteral("1");
        write(QStringLiteral("Planwacht.dat.nieuw"), afsprakenBestand({alfa, gemeld, charlie}));
        ASSERT_EQ(std::rename(QFile::encodeName(path("Planwacht.dat.nieuw")).constData(),
                              QFile::encodeName(path("Planwacht.dat")).constData()),
                  0);
    }

    void startOnBravo()
    {
        write(QStringLiteral("Planwacht.dat"), afsprakenBestand({alfa, bravo, charlie}));
        start();
        ASSERT_EQ(items(bronList()), (QStringList{"Alfa", "Bravo", "Charlie"}));
        bronList()->setFocus();
        bronList()->setCurrentRow(1);
        markBravoFromOutside();
    }

    bool refused() const
    {
        return std::any_of(requests.begin(), requests.end(), [](const Ui::MessageRequest &r) {
            return r.text.startsWith(QStringLiteral("Een ander programma"));
        });
    }
};

TEST_F(OutsideMarks, CtrlDDeletesAnItemWhoseFlagChangedMeanwhile)
{
    startOnBravo();
    answers = {true};
    QTest::keyClick(bronList(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().title, QStringLiteral("Item verwijderen?"));
    EXPECT_EQ(requests.first().text, QStringLiteral("Bravo"));
    EXPECT_FALSE(refused());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(read(QStringLiteral("Planwacht.dat")), bytes(afsprakenBestand({alfa, charlie})));
    EXPECT_EQ(items(bronList()), (QStringList{"Alfa", "Charlie"}));
}

TEST_F(OutsideMarks, AltEnterEditsAnItemWhoseFlagChangedMeanwhile)
{
    startOnBravo();
    withOpenDialog(
        [](QWidget *dialog) {
            auto *beschrijving = dialog->findChild<QLineEdit *>(QStringLiteral("Beschrijving"));
            beschrijving->setText(QStringLiteral("Bravo bij de kapper"));
            QTest::keyClick(beschrijving, Qt::Key_Return);
        },
        [this] { QTest::keyClick(bronList(), Qt::Key_Return, Qt::AltModifier); });
    EXPECT_FALSE(refused());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QStringList lines = QString::fromLatin1(read(QStringLiteral("Planwacht.dat")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + 3 * 5);
    EXPECT_EQ(lines.mid(2, 5), alfa);
    QStringList edited = bravo.mid(0, 4);
    edited[3] = QStringLiteral("Bravo bij de kapper");
    EXPECT_EQ(lines.mid(7, 4), edited);
    // "Geweest" was left alone: Planwacht's mark stays, so its alarm is not given again.
    EXPECT_EQ(lines.at(11), QStringLiteral("1"));
    EXPECT_EQ(lines.mid(12, 5), charlie);
    EXPECT_EQ(items(bronList()), (QStringList{"Alfa", "Bravo bij de kapper", "Charlie"}));
}

} // namespace
