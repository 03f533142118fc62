// The position dialog: sliders that move the main window live, centre, corners, OK and Annuleren.
#include "PositieFrm.h"
#include "planwachtfixture.h"
#include "qtprint.h"

#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Plays the user against a running main window and its position dialog, and checks that the
// window's place, the sliders with their labels and the bytes of the appointments file agree. Each
// test writes a file with a known place, starts the program on it and works the dialog with clicks
// and keys. Moves show on the window at once but reach the file only when the dialog is accepted;
// cancelling restores the starting place.
const QString Afspraken = QStringLiteral("Planwacht.dat");

class PositieTest : public PlanwachtFixture
{
protected:
    // Opens the dialog as the menu command does, without blocking: the test is the user.
    TPositieBox &open(QPoint place = {200, 150})
    {
        write(Afspraken, {QString::number(place.y()), QString::number(place.x()), "07-03-2004",
                          "09:45", "10:00", "Tandarts", "0"});
        // The file has to exist before the start, since the window takes its place from it; screen
        // and frame are measured afterwards.
        start();
        screenRect = form->screen()->geometry();
        window = form->frameGeometry().size();
        TPositieBox &box = *programInstance->PositieBox;
        box.prepare();
        box.show();
        return box;
    }

    QRect screenRect;
    // Size with the frame, not just the contents: screen minus this is the furthest place that
    // keeps the whole window on screen.
    QSize window;
};

} // namespace

TEST_F(PositieTest, OpeningFitsTheSlidersToScreenAndWindowAndMovesNothing)
{
    TPositieBox &box = open({200, 150});
    EXPECT_EQ(form->pos(), QPoint(200, 150));
    EXPECT_EQ(box.H2->text(), QString::number(screenRect.width() - window.width()));
    EXPECT_EQ(box.V2->text(), QString::number(screenRect.height() - window.height()));
    EXPECT_NE(box.H2->text(), "100");
    EXPECT_EQ(box.H1->text(), "0");
    EXPECT_EQ(box.V1->text(), "0");
    // The maximum is the last place where the window still fits: a screen 1920 wide and a window
    // 300 wide give 1620.
    EXPECT_EQ(box.Horizontaal_TrackBar->maximum(), screenRect.width() - window.width());
    EXPECT_EQ(box.Verticaal_TrackBar->maximum(), screenRect.height() - window.height());
    EXPECT_EQ(box.Horizontaal_TrackBar->value(), 200);
    EXPECT_EQ(box.Verticaal_TrackBar->value(), 150);
    EXPECT_EQ(box.H_Lbl->text(), "200");
    EXPECT_EQ(box.V_Lbl->text(), "150");
}

TEST_F(PositieTest, SlidersMoveTheWindowLive)
{
    TPositieBox &box = open({200, 150});
    box.Horizontaal_TrackBar->setFocus();
    QTest::keyClick(box.Horizontaal_TrackBar, Qt::Key_Right);
    EXPECT_EQ(form->pos(), QPoint(201, 150));
    EXPECT_EQ(box.H_Lbl->text(), "201");
    // 0 is at the top of the vertical slider: Down moves the window down.
    QTest::keyClick(box.Verticaal_TrackBar, Qt::Key_Down);
    EXPECT_EQ(form->pos(), QPoint(201, 151));
    EXPECT_EQ(box.V_Lbl->text(), "151");
}

TEST_F(PositieTest, CentreThenAnnulerenPutsTheWindowBackWithoutWriting)
{
    TPositieBox &box = open({200, 150});
    const QByteArray before = bytes(Afspraken);
    QTest::mouseClick(box.Centreer_Btn, Qt::LeftButton);
    // 10 pixels above the true centre.
    const QPoint middle((screenRect.width() - window.width()) / 2,
                        (screenRect.height() - 20 - window.height()) / 2);
    // On a screen 1080 high, a window of 300 comes at (1080 - 20 - 300) / 2 = 380, where the true
    // centre is 390.
    EXPECT_EQ(form->pos(), middle);
    EXPECT_EQ(box.Horizontaal_TrackBar->value(), middle.x());
    EXPECT_EQ(box.Verticaal_TrackBar->value(), middle.y());
    EXPECT_EQ(box.H_Lbl->text(), QString::number(middle.x()));
    EXPECT_EQ(box.V_Lbl->text(), QString::number(middle.y()));
    QTest::mouseClick(box.Annuleren_Btn, Qt::LeftButton);
    EXPECT_EQ(form->pos(), QPoint(200, 150));
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(bytes(Afspraken), before);
}

// The dialog's close box cancels as Annuleren does.
TEST_F(PositieTest, TheCloseBoxPutsTheWindowBackWithoutWriting)
{
    TPositieBox &box = open({200, 150});
    const QByteArray before = bytes(Afspraken);
    QTest::mouseClick(box.Centreer_Btn, Qt::LeftButton);
    // Without this the check after close() would also pass if the button had moved nothing.
    EXPECT_NE(form->pos(), QPoint(200, 150));
    EXPECT_TRUE(box.close());
    EXPECT_EQ(form->pos(), QPoint(200, 150));
    EXPECT_EQ(box.result(), QDialog::Rejected);
    EXPECT_EQ(bytes(Afspraken), before);
}

TEST_F(PositieTest, CornersGoToFixedPlacesWithinTheSlidersRange)
{
    TPositieBox &box = open();
    const int maxH = screenRect.width() - window.width();
    const int maxV = screenRect.height() - window.height();
    // The right and lower places are capped at the slider's maximum. On a screen 1920 wide, a
    // window of 300 goes to 1520, below its maximum of 1620; a window of 500 stops at 1420.
    const QList<QPair<QToolButton *, QPoint>> corners = {
        {box.LinksBoven_Btn, {40, 40}},
        {box.RechtsBoven_Btn, {std::min(screenRect.width() - 400, maxH), 40}},
        {box.LinksOnder_Btn, {40, std::min(screenRect.height() - 190, maxV)}},
        {box.RechtsOnder_Btn,
         {std::min(screenRect.width() - 400, maxH), std::min(screenRect.height() - 190, maxV)}},
    };
    for (const auto &[button, place] : corners) {
        SCOPED_TRACE(button->objectName().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(form->pos(), place);
        EXPECT_EQ(box.H_Lbl->text(), QString::number(place.x()));
        EXPECT_EQ(box.V_Lbl->text(), QString::number(place.y()));
    }
}

TEST_F(PositieTest, EnterOnASliderStoresLinesZeroAndOneOnly)
{
    TPositieBox &box = open({200, 150});
    QTest::mouseClick(box.LinksBoven_Btn, Qt::LeftButton);
    // Read after the click and before Enter: the click must not have written, so the file still
    // starts with 150 and 200. Those 10 bytes become 8, and all that follows must stay the same.
    QByteArray expected = bytes(Afspraken);
    expected.replace(0, QByteArray("150\r\n200\r\n").size(), "40\r\n40\r\n");
    QTest::keyClick(box.Verticaal_TrackBar, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(bytes(Afspraken), expected);
    EXPECT_EQ(book().afspraken().mid(0, 2), QStringList({"40", "40"}));
}

TEST_F(PositieTest, EscOnASliderPutsTheWindowBackAndStoresNothing)
{
    TPositieBox &box = open({200, 150});
    const QByteArray before = bytes(Afspraken);
    QTest::keyClick(box.Horizontaal_TrackBar, Qt::Key_End);
    EXPECT_NE(form->pos(), QPoint(200, 150));
    QTest::keyClick(box.Horizontaal_TrackBar, Qt::Key_Escape);
    EXPECT_EQ(form->pos(), QPoint(200, 150));
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(bytes(Afspraken), before);
}

TEST_F(PositieTest, AFailedSaveIsReportedAndTheDialogStaysOpen)
{
    TPositieBox &box = open({200, 150});
    // Only after open(), which itself has to write the file.
    makeFilesUnwritable();
    QTest::mouseClick(box.Centreer_Btn, Qt::LeftButton);
    QTest::mouseClick(box.Ok_Btn, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Cannot create file ")) << errors.first().toStdString();
    EXPECT_TRUE(box.isVisible());
    EXPECT_NE(form->pos(), QPoint(200, 150)); // the window stays at its new place
}

TEST_F(PositieTest, AWindowLargerThanTheScreenKeepsThePreviousMaximum)
{
    TPositieBox &box = open();
    const int previous = box.Horizontaal_TrackBar->maximum();
    form->setFixedSize(screenRect.width() + 50, window.height());
    box.prepare();
    EXPECT_EQ(box.Horizontaal_TrackBar->maximum(), previous);
    // The label shows the plain difference, width - (width + 50) = -50, but a negative number does
    // not become the slider's maximum.
    EXPECT_EQ(box.H2->text(), "-50");
}

// The menu command opens the dialog modally; Esc on the focused slider closes it.
TEST_F(PositieTest, TheMenuCommandOpensItModally)
{
    write(Afspraken, {"150", "200"});
    start();
    bool seen = false;
    // Queued before the menu command because that call blocks: the timer fires inside the dialog's
    // own event loop, and its Escape lets the call return.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        seen = modal == programInstance->PositieBox.get();
        if (modal)
            QTest::keyClick(programInstance->PositieBox->Horizontaal_TrackBar, Qt::Key_Escape);
    });
    form->Positie_MnuClick();
    EXPECT_TRUE(seen);
    EXPECT_EQ(programInstance->PositieBox->windowTitle(), "Planwacht - Positie");
}
