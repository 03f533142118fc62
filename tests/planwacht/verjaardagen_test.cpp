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
    TVerjaardagForm &l = *programInstance->VerjaardagForm;
    TVerjaardagInvoerenForm &d = *programInstance->VerjaardagInvoerenForm;
    onceOpen("VerjaardagForm", [&](QWidget *) {
        EXPECT_EQ(l.windowTitle(), "Verjaardagen");
        EXPECT_EQ(l.Nieuw_Btn->toolTip(), "Nieuwe verjaardag (Ctrl+N)");
        EXPECT_EQ(l.Wijzig_Btn->toolTip(), "Wijzig verjaardag (Ctrl+W / Enter)");
        EXPECT_EQ(l.Verwijderen_Btn->toolTip(), "Verwijder verjaardag (Ctrl+D)");
        EXPECT_EQ(items(l.VerjaardagenList), QStringList({"Bert", "Oud"}));
        EXPECT_EQ(l.Datum->text(), "15-03");
        pressKey(Qt::Key_Down);
        EXPECT_EQ(l.Datum->text(), "31-12");

        for (const QString &name : {QStringLiteral("zoë"), QStringLiteral("Anna")}) {
            onceOpen("VerjaardagInvoerenForm", [&](QWidget *) {
                EXPECT_EQ(d.windowTitle(), "Verjaardag invoeren");
                EXPECT_EQ(d.BvLbl->text(), "Bijv.: 31-01");
                EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
                EXPECT_EQ(d.Datum->value(), "  -  ");
                type("0101");
                pressKey(Qt::Key_Tab);
                typeCharacters(d.Naam, name);
                pressKey(Qt::Key_Return);
            });
            pressKey(Qt::Key_N, Qt::ControlModifier);
            EXPECT_EQ(l.VerjaardagenList->currentRow(), 0);
        }
        EXPECT_EQ(items(l.VerjaardagenList), QStringList({"Anna", "zoë", "Bert", "Oud"}));
        pressKey(Qt::Key_Escape);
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
        QString datum, name;
        QStringList saved; // empty when refused
        QString message, error;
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
    TVerjaardagInvoerenForm &d = *programInstance->VerjaardagInvoerenForm;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.datum.toStdString());
        write(Verjaardagen, {});
        book().reload(Core::AppointmentBook::Verjaardagen);
        messages.clear();
        errors.clear();
        onceOpen("VerjaardagForm", [&](QWidget *) {
            onceOpen("VerjaardagInvoerenForm", [&](QWidget *) {
                fillIn(d.Naam, c.name);
                fillIn(d.Datum, c.datum);
                pressKey(Qt::Key_Return);
                if (d.isVisible())
                    pressKey(Qt::Key_Escape);
            });
            pressKey(Qt::Key_N, Qt::ControlModifier);
            pressKey(Qt::Key_Escape);
        });
        f.Lijstmetverjaardagenbewerken_MnuClick();
        EXPECT_EQ(read(Verjaardagen), c.saved);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
    }
}

// A changed date moves the birthday to its place; deleting the last one leaves an empty file.
TEST_F(VerjaardagEditor, ChangeResortsAndTheLastDeleteEmptiesTheFile)
{
    write(Verjaardagen, {"15-03", "Bert", "20-05", "Carla"});
    TPlanwachtForm &f = begin();
    TVerjaardagForm &l = *programInstance->VerjaardagForm;
    onceOpen("VerjaardagForm", [&](QWidget *) {
        onceOpen("VerjaardagInvoerenForm", [&](QWidget *) {
            type("3012");
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_Return);
        EXPECT_EQ(read(Verjaardagen), QStringList({"20-05", "Carla", "30-12", "Bert"}));
        EXPECT_EQ(items(l.VerjaardagenList), QStringList({"Carla", "Bert"}));

        pressKey(Qt::Key_D, Qt::ControlModifier);
        QTest::mouseClick(l.Verwijderen_Btn, Qt::LeftButton);
        EXPECT_EQ(l.VerjaardagenList->count(), 0);
        EXPECT_EQ(l.Datum->text(), "n.v.t.");
        pressKey(Qt::Key_W, Qt::ControlModifier);
        pressKey(Qt::Key_D, Qt::ControlModifier);
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetverjaardagenbewerken_MnuClick();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).title, "Item verwijderen?");
    EXPECT_EQ(requests.at(0).text, "Carla");
    EXPECT_EQ(bytes(Verjaardagen), QByteArray());
}
