// The birthday editors: the day-and-month check, the order by month, day and name after every
// change, and the file emptied by the last delete.
#include "editorfixture.h"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace {

const QString Verjaardagen = QStringLiteral("Planwacht_Verjaardagen.dat");

} // namespace

using VerjaardagEditor = EditorFixture;

// Ctrl+V opens the list; a new birthday on 01-01 goes to the top, a second one on the same day
// next to it by name, and the selection is on the first item after each change.
TEST_F(VerjaardagEditor, NewBirthdaysAreStoredInOrder)
{
    write(Verjaardagen, {"15-03", "Bert", "31-12", "Oud"});
    TPlanwachtForm &f = begin();
    TVerjaardagForm &l = *programma->VerjaardagForm;
    TVerjaardagInvoerenForm &d = *programma->VerjaardagInvoerenForm;
    zodraOpen("VerjaardagForm", [&](QWidget *) {
        EXPECT_EQ(l.windowTitle(), "Verjaardagen");
        EXPECT_EQ(l.Nieuw_Btn->toolTip(), "Nieuwe verjaardag (Ctrl+N)");
        EXPECT_EQ(l.Wijzig_Btn->toolTip(), "Wijzig verjaardag (Ctrl+W / Enter)");
        EXPECT_EQ(l.Verwijderen_Btn->toolTip(), "Verwijder verjaardag (Ctrl+D)");
        EXPECT_EQ(items(l.VerjaardagenList), QStringList({"Bert", "Oud"}));
        EXPECT_EQ(l.Datum->text(), "15-03");
        toets(Qt::Key_Down);
        EXPECT_EQ(l.Datum->text(), "31-12");

        for (const QString &naam : {QStringLiteral("zoë"), QStringLiteral("Anna")}) {
            zodraOpen("VerjaardagInvoerenForm", [&](QWidget *) {
                EXPECT_EQ(d.windowTitle(), "Verjaardag invoeren");
                EXPECT_EQ(d.BvLbl->text(), "Bijv.: 31-01");
                EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
                EXPECT_EQ(d.Datum->value(), "  -  ");
                typ("0101");
                toets(Qt::Key_Tab);
                typTekens(d.Naam, naam);
                toets(Qt::Key_Return);
            });
            toets(Qt::Key_N, Qt::ControlModifier);
            EXPECT_EQ(l.VerjaardagenList->currentRow(), 0);
        }
        EXPECT_EQ(items(l.VerjaardagenList), QStringList({"Anna", "zoë", "Bert", "Oud"}));
        toets(Qt::Key_Escape);
    });
    QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(read(Verjaardagen),
              QStringList({"01-01", "Anna", "01-01", "zoë", "15-03", "Bert", "31-12", "Oud"}));
}

// What OK lets through is stored as typed: 29-02, a day without its first digit, an empty name.
// Everything else gets the system's message or error box and is not stored.
TEST_F(VerjaardagEditor, OkChecksTheDayAgainstTheMonth)
{
    const struct
    {
        QString datum, naam;
        QStringList opgeslagen; // empty when refused
        QString melding, fout;
    } cases[] = {
        {"2902", "Schrikkel", {"29-02", "Schrikkel"}, {}, {}},
        {" 505", "", {" 5-05", ""}, {}, {}},
        {"3002", "x", {}, "De datum klopt niet: er is een te hoog aantal dagen aangegeven.", {}},
        {"3104", "x", {}, "De datum klopt niet: er is een te hoog aantal dagen aangegeven.", {}},
        {"3106", "x", {}, "De datum klopt niet: er is een te hoog aantal dagen aangegeven.", {}},
        {"0113", "x", {}, "De datum klopt niet: er is een te hoog aantal maanden aangegeven.", {}},
        {"", "x", {}, {}, "'  ' is not a valid integer value."},
        {"3 05", "x", {}, {}, "'3 ' is not a valid integer value."},
    };
    TPlanwachtForm &f = begin();
    TVerjaardagInvoerenForm &d = *programma->VerjaardagInvoerenForm;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.datum.toStdString());
        write(Verjaardagen, {});
        f.book().reload(Core::AppointmentBook::Verjaardagen);
        messages.clear();
        errors.clear();
        zodraOpen("VerjaardagForm", [&](QWidget *) {
            zodraOpen("VerjaardagInvoerenForm", [&](QWidget *) {
                vulIn(d.Naam, c.naam);
                vulIn(d.Datum, c.datum);
                toets(Qt::Key_Return);
                if (d.isVisible())
                    toets(Qt::Key_Escape);
            });
            toets(Qt::Key_N, Qt::ControlModifier);
            toets(Qt::Key_Escape);
        });
        f.Lijstmetverjaardagenbewerken_MnuClick();
        EXPECT_EQ(read(Verjaardagen), c.opgeslagen);
        EXPECT_EQ(messages, c.melding.isEmpty() ? QStringList() : QStringList{c.melding});
        EXPECT_EQ(errors, c.fout.isEmpty() ? QStringList() : QStringList{c.fout});
    }
}

// A changed date moves the birthday to its place; deleting the last one leaves an empty file.
TEST_F(VerjaardagEditor, ChangeResortsAndTheLastDeleteEmptiesTheFile)
{
    write(Verjaardagen, {"15-03", "Bert", "20-05", "Carla"});
    TPlanwachtForm &f = begin();
    TVerjaardagForm &l = *programma->VerjaardagForm;
    zodraOpen("VerjaardagForm", [&](QWidget *) {
        zodraOpen("VerjaardagInvoerenForm", [&](QWidget *) {
            typ("3012");
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_Return);
        EXPECT_EQ(read(Verjaardagen), QStringList({"20-05", "Carla", "30-12", "Bert"}));
        EXPECT_EQ(items(l.VerjaardagenList), QStringList({"Carla", "Bert"}));

        toets(Qt::Key_D, Qt::ControlModifier);
        QTest::mouseClick(l.Verwijderen_Btn, Qt::LeftButton);
        EXPECT_EQ(l.VerjaardagenList->count(), 0);
        EXPECT_EQ(l.Datum->text(), "n.v.t.");
        toets(Qt::Key_W, Qt::ControlModifier);
        toets(Qt::Key_D, Qt::ControlModifier);
        toets(Qt::Key_Escape);
    });
    f.Lijstmetverjaardagenbewerken_MnuClick();
    ASSERT_EQ(verzoeken.size(), 2);
    EXPECT_EQ(verzoeken.at(0).title, "Item verwijderen?");
    EXPECT_EQ(verzoeken.at(0).text, "Carla");
    EXPECT_EQ(bytes(Verjaardagen), QByteArray());
}
