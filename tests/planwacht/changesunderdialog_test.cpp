// The list dialog while the file changes under it: another program removes a record, the alarm
// marks another through a merge with that write, and the user then deletes or changes a record.
// Only the record the user confirmed is touched.
#include "AlleAfsprakenFrm.h"
#include "editorfixture.h"
#include "testrecords.h"

using namespace TestRecords;

namespace {

const QString Afspraken = QStringLiteral("Planwacht.dat");
const QStringList Alfa = afspraak("Alfa", "0", "07-03-2004", "09:30", "09:07");
const QStringList Bravo = afspraak("Bravo", "0", "08-03-2004", "09:30", "09:00");
const QStringList Charlie = afspraak("Charlie", "0", "09-03-2004", "09:30", "09:00");
const QStringList AlfaGemeld = afspraak("Alfa", "1", "07-03-2004", "09:30", "09:07");

class ChangesUnderDialog : public EditorFixture
{
protected:
    TPlanwachtForm &begin()
    {
        write(Afspraken, afsprakenBestand({Alfa, Bravo, Charlie}));
        clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 6, 35));
        return EditorFixture::begin();
    }

    QListWidget *list() { return programInstance->AlleAfsprakenForm->AfsprakenList; }

    // Another program removes Bravo (a new file renamed into place), then Alfa's alarm is due:
    // its mark is written through a merge with that write.
    void removeBravoAndAlarm()
    {
        write(Afspraken, afsprakenBestand({Alfa, Charlie}));
        clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 7, 1));
        form->Minuten_TimerTimer();
    }
};

} // namespace

TEST_F(ChangesUnderDialog, WisAfterAMergeDeletesTheItemShownAndOnlyThat)
{
    TPlanwachtForm &f = begin();
    onceOpen("AlleAfsprakenForm", [&](QWidget *) {
        list()->setCurrentRow(1); // Bravo
        removeBravoAndAlarm();
        // The dialog shows the file as it is now; Bravo is gone, so the selection moved.
        EXPECT_EQ(items(list()), QStringList({"Alfa", "Charlie"}));
        list()->setCurrentRow(1);
        pressKey(Qt::Key_D, Qt::ControlModifier);
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().text, "Charlie");                 // what the user confirmed ...
    EXPECT_EQ(read(Afspraken), afsprakenBestand({AlfaGemeld})); // ... and only that went
}

TEST_F(ChangesUnderDialog, WijzigAfterAMergeChangesTheItemShownAndOnlyThat)
{
    TPlanwachtForm &f = begin();
    onceOpen("AlleAfsprakenForm", [&](QWidget *) {
        removeBravoAndAlarm();
        list()->setCurrentRow(1); // Charlie
        onceOpen("AfspraakInvoerenForm", [&](QWidget *) {
            fillIn(programInstance->AfspraakInvoerenForm->Beschrijving, "Charlie2");
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_W, Qt::ControlModifier);
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_EQ(read(Afspraken), afsprakenBestand({AlfaGemeld, afspraak("Charlie2", "0", "09-03-2004", "09:30", "09:00")}));
}

// The change happens while the user looks at the question or the entry dialog: the record the
// question named is gone, so nothing is deleted or changed and the user is told so.
TEST_F(ChangesUnderDialog, AConfirmedRecordThatIsGoneMeanwhileChangesNothingElse)
{
    const QString gone = "Een ander programma heeft 'Planwacht.dat' intussen gewijzigd, en wat je "
                         "wilde wijzigen of verwijderen staat er niet meer in. Er is niets "
                         "opgeslagen; de lijst toont nu wat er in het bestand staat.";
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "Wijzig" : "Wis");
        requests.clear();
        messages.clear();
        TPlanwachtForm &f = begin();
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) {
            messages.append(request.text);
            if (request.kind == Ui::MessageRequest::YesNo)
                removeBravoAndAlarm();
            return QVariant(true);
        });
        onceOpen("AlleAfsprakenForm", [&](QWidget *) {
            list()->setCurrentRow(1); // Bravo
            if (change) {
                onceOpen("AfspraakInvoerenForm", [&](QWidget *) {
                    removeBravoAndAlarm();
                    fillIn(programInstance->AfspraakInvoerenForm->Beschrijving, "Bravo2");
                    pressKey(Qt::Key_Return);
                });
                pressKey(Qt::Key_W, Qt::ControlModifier);
            } else {
                pressKey(Qt::Key_D, Qt::ControlModifier);
            }
            pressKey(Qt::Key_Escape);
        });
        f.Lijstmetafsprakenbewerken_MnuClick();
        EXPECT_EQ(messages.last(), gone);
        EXPECT_EQ(read(Afspraken), afsprakenBestand({AlfaGemeld, Charlie}));
    }
}
