// The list dialog while the file changes under it: another program removes a record, the alarm
// marks another through a merge with that write, and the user then deletes or changes a record.
// Only the record the user confirmed is touched.
#include "AlleAfsprakenFrm.h"
#include "editorfixture.h"
#include "testrecords.h"

using namespace TestRecords;

namespace {

const QString Afspraken = QStringLiteral("Planwacht.dat");
const QStringList Alfa = afspraak("Alfa", "07-03-2004", "0", "09:30", "09:07");
const QStringList Bravo = afspraak("Bravo", "08-03-2004");
const QStringList Charlie = afspraak("Charlie", "09-03-2004");
const QStringList AlfaGemeld = afspraak("Alfa", "07-03-2004", "1", "09:30", "09:07");

class ChangesUnderDialog : public EditorFixture
{
protected:
    TPlanwachtForm &begin()
    {
        write(Afspraken, afsprakenBestand({Alfa, Bravo, Charlie}));
        clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 6, 35));
        return EditorFixture::begin();
    }

    QListWidget *lijst() { return programma->AlleAfsprakenForm->AfsprakenList; }

    // Another program removes Bravo (a new file renamed into place), then Alfa's alarm is due:
    // its mark is written through a merge with that write.
    void bravoWegEnAlarm()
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
    zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
        lijst()->setCurrentRow(1); // Bravo
        bravoWegEnAlarm();
        // The dialog shows the file as it is now; Bravo is gone, so the selection moved.
        EXPECT_EQ(items(lijst()), QStringList({"Alfa", "Charlie"}));
        lijst()->setCurrentRow(1);
        toets(Qt::Key_D, Qt::ControlModifier);
        toets(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    ASSERT_FALSE(verzoeken.isEmpty());
    EXPECT_EQ(verzoeken.last().text, "Charlie"); // what the user confirmed ...
    EXPECT_EQ(read(Afspraken), afsprakenBestand({AlfaGemeld})); // ... and only that went
}

TEST_F(ChangesUnderDialog, WijzigAfterAMergeChangesTheItemShownAndOnlyThat)
{
    TPlanwachtForm &f = begin();
    zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
        bravoWegEnAlarm();
        lijst()->setCurrentRow(1); // Charlie
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *) {
            vulIn(programma->AfspraakInvoerenForm->Beschrijving, "Charlie2");
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_W, Qt::ControlModifier);
        toets(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_EQ(read(Afspraken), afsprakenBestand({AlfaGemeld, afspraak("Charlie2", "09-03-2004")}));
}

// The change happens while the user looks at the question or the entry dialog: the record the
// question named is gone, so nothing is deleted or changed and the user is told so.
TEST_F(ChangesUnderDialog, AConfirmedRecordThatIsGoneMeanwhileChangesNothingElse)
{
    const QString weg = "Een ander programma heeft 'Planwacht.dat' intussen gewijzigd, en wat je "
                        "wilde wijzigen of verwijderen staat er niet meer in. Er is niets "
                        "opgeslagen; de lijst toont nu wat er in het bestand staat.";
    for (const bool wijzig : {false, true}) {
        SCOPED_TRACE(wijzig ? "Wijzig" : "Wis");
        verzoeken.clear();
        messages.clear();
        TPlanwachtForm &f = begin();
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) {
            messages.append(request.text);
            if (request.kind == Ui::MessageRequest::JaNee)
                bravoWegEnAlarm();
            return QVariant(true);
        });
        zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
            lijst()->setCurrentRow(1); // Bravo
            if (wijzig) {
                zodraOpen("AfspraakInvoerenForm", [&](QWidget *) {
                    bravoWegEnAlarm();
                    vulIn(programma->AfspraakInvoerenForm->Beschrijving, "Bravo2");
                    toets(Qt::Key_Return);
                });
                toets(Qt::Key_W, Qt::ControlModifier);
            } else {
                toets(Qt::Key_D, Qt::ControlModifier);
            }
            toets(Qt::Key_Escape);
        });
        f.Lijstmetafsprakenbewerken_MnuClick();
        EXPECT_EQ(messages.last(), weg);
        EXPECT_EQ(read(Afspraken), afsprakenBestand({AlfaGemeld, Charlie}));
    }
}
