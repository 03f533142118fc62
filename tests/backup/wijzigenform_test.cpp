// The edit dialog "Afspraak wijzigen": its fields, keys and what it gives back.
#include "backupfixture.h"

#include "WijzigenFrm.h"
#include "maskedfield.h"
#include "messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives one TWijzigenForm through a load, keystrokes and a read-back. A test fills the dialog
// from a record, usually shows it, sends keys to fields found by name, and then looks at result()
// and record(). Error texts and message boxes are diverted into two lists, so nothing waits for a
// user and a test can tell which of the two ways a refusal took.
class Change : public testing::Test
{
protected:
    void SetUp() override
    {
        Ui::Application::setTitle(QStringLiteral("PlanwachtBackup"));
        Ui::Application::setErrorReporter([this](const QString &text) { errors.append(text); });
        // The hook logs the title and text together and answers with an empty QVariant. The
        // refusal cases expect the application title set above in front of the message.
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) -> QVariant {
            messages.append(request.title + ": " + request.text);
            return {};
        });
    }
    // Both callbacks capture this fixture, so they are taken away before it is destroyed. Left in
    // place, a later report would write into lists that no longer exist.
    void TearDown() override
    {
        Ui::Application::setErrorReporter({});
        Ui::Messages::setHook({});
    }

    // Shows the dialog as exec() would, but leaves the test in charge.
    void show(const QStringList &record)
    {
        dialog.fill(record);
        dialog.setModal(true);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // A failed ASSERT leaves this helper alone; the calling test goes on. Focus checks depend
        // on the window being active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Finds a field by object name and type. The result is null when either does not match, and
    // callers use it unchecked.
    template<typename T> T *field(const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }

    TWijzigenForm dialog;
    QStringList errors;
    QStringList messages;
};

TEST_F(Change, FieldsFollowTheirOrderFromTheDate)
{
    show(afspraak("Tandarts"));
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        // The name is noted before Tab is pressed, so the first one is the field that has the
        // focus when the dialog opens.
        order += QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(order, (QStringList{"Datum", "Tijd", "AlarmTijd", "Beschrijving", "Geweest"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Change, HalfTypedDateKeepsTheFocusButEnterTakesItAsItStands)
{
    show(afspraak("Tandarts"));
    auto *datum = field<Ui::MaskedField>("Datum");
    // In "24-12-2001" position 9 lies just before the final 1, so Backspace blanks the second 0 of
    // the year and leaves "24-12-20 1".
    datum->setCursorPosition(9);
    QTest::keyClick(datum, Qt::Key_Backspace);
    QTest::keyClick(datum, Qt::Key_Tab);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::focusWidget(), datum);
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "Invalid input value.  Use escape key to abandon changes.")});

    // Enter takes the date as it stands, and the check refuses it as Planwacht's editor does.
    errors.clear();
    // -1 is neither Accepted nor Rejected, so finding it unchanged later proves that the key did
    // not finish the dialog.
    dialog.setResult(-1);
    QTest::keyClick(datum, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), -1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("'20 1' is not a valid integer value.")});
    EXPECT_EQ(dialog.record().at(0), QStringLiteral("24-12-20 1"));
}

// OK applies the checks of Planwacht's appointment editor with its messages and in its order
// (time, alarm time, date): the dialog stays open with the values as typed.
TEST_F(Change, OkRefusesWhatPlanwachtsEditorRefuses)
{
    const QString dagen = "De datum klopt niet: er is een te hoog aantal dagen aangegeven.";
    const struct
    {
        QStringList record; // as loaded: a file may hold anything
        // Each case fills one of these: message goes through the message hook, error through the
        // error reporter. The empty one means that its list must stay empty.
        QString message, error;
    } cases[] = {
        {afspraak("A", "0", "30-02-2027"), dagen, {}},
        {afspraak("A", "0", "29-02-2027"), dagen, {}},
        {afspraak("A", "0", "00-00-0000"),
         "De datum klopt niet: er is een te hoog aantal maanden aangegeven.",
         {}},
        {afspraak("A", "0", "24-12-2027", "25:61"),
         "De tijd klopt niet: er is een te hoog aantal uren aangegeven.",
         {}},
        {afspraak("A", "0", "30-02-2027", "20:00", "19:61"),
         "De alarmtijd klopt niet: er is een te hoog aantal minuten aangegeven.",
         {}},
        {afspraak("A", "0", ""), {}, "'  ' is not a valid integer value."},
        {afspraak("A", "0", "24-12-2027", ""), {}, "'  ' is not a valid integer value."},
    };
    // The case with date 30-02-2027 and alarm time 19:61 is wrong twice, yet expects the alarm
    // time message alone, which pins the order of the checks. An empty date or time fails on its
    // first two blanks, read as a number.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record.join(' ').toStdString());
        messages.clear();
        errors.clear();
        show(c.record);
        dialog.setResult(-1);
        QTest::keyClick(field<QWidget>("Beschrijving"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), -1);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList()
                                                : QStringList{"PlanwachtBackup: " + c.message});
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
        // The dialog is shared by all cases, so it is closed here before the next record is loaded
        // and shown.
        dialog.reject();
    }

    // What Planwacht takes, this takes: an hour of one digit, and 29 February of a leap year.
    messages.clear();
    errors.clear();
    show(afspraak("B", "1", "29-02-2028", " 9:30", " 9:15"));
    QTest::keyClick(field<QWidget>("Datum"), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.record(), afspraak("B", "1", "29-02-2028", " 9:30", " 9:15"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Runs 15 rounds, five fields by three keys. Key_Return is the main Enter key and Key_Enter the
// one on the numeric pad; both have to accept.
TEST_F(Change, EnterAcceptsAndEscapeCancelsInEveryField)
{
    for (const char *name : {"Datum", "Tijd", "AlarmTijd", "Beschrijving", "Geweest"}) {
        SCOPED_TRACE(name);
        for (const auto &[key, result] : {std::pair{Qt::Key_Return, QDialog::Accepted},
                                          std::pair{Qt::Key_Enter, QDialog::Accepted},
                                          std::pair{Qt::Key_Escape, QDialog::Rejected}}) {
            show(afspraak("Tandarts"));
            dialog.setResult(-1);
            QTest::keyClick(field<QWidget>(name), key);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), result);
        }
    }
    show(afspraak("Tandarts"));
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Loads records without showing the dialog and compares the visible texts and the returned record.
// A flag of "x", or none at all, shows as "Ja" and comes back as "1", while "0" shows as "Nee".
TEST_F(Change, GivesBackWhatTheFieldsShow)
{
    struct Case
    {
        QStringList loaded;
        QStringList shown; // date, time, alarm time, description, Geweest
        // In record order, where the alarm time precedes the time, unlike in shown. That is why
        // the lone "19:30" of the partial record appears as the third shown text but is the second
        // line given back.
        QStringList back;
    };
    // Longer than the 32767 characters a QLineEdit holds by default, so the text would come back
    // cut if that limit applied.
    const QString lang(40000, u'x');
    const Case cases[] = {
        {afspraak("A", "0"), {"24-12-2001", "20:00", "19:30", "A", "Nee"}, afspraak("A", "0")},
        {afspraak("A", "x"), {"24-12-2001", "20:00", "19:30", "A", "Ja"}, afspraak("A", "1")},
        {afspraak(lang, "1", "01-01-2002", " 9:05", " 8:50"),
         {"01-01-2002", " 9:05", " 8:50", lang, "Ja"},
         afspraak(lang, "1", "01-01-2002", " 9:05", " 8:50")},
        // A partial record's missing lines show as empty fields.
        {{"24-12-2001", "19:30"},
         {"24-12-2001", "  :  ", "19:30", "", "Ja"},
         {"24-12-2001", "19:30", "  :  ", "", "1"}},
    };
    for (const Case &c : cases) {
        dialog.fill(c.loaded);
        EXPECT_EQ((QStringList{field<Ui::MaskedField>("Datum")->value(),
                               field<Ui::MaskedField>("Tijd")->value(),
                               field<Ui::MaskedField>("AlarmTijd")->value(),
                               field<QLineEdit>("Beschrijving")->text(),
                               field<QComboBox>("Geweest")->currentText()}),
                  c.shown);
        EXPECT_EQ(dialog.record(), c.back);
    }
}

TEST_F(Change, DescriptionTakesOnlyWhatTheFileCanHold)
{
    show(afspraak("Tandarts"));
    auto *beschrijving = field<QLineEdit>("Beschrijving");
    beschrijving->setFocus();
    // Moves to the end without selecting, so the typed text is appended instead of replacing
    // "Tandarts".
    beschrijving->end(false);
    for (const QString &typed : {QStringLiteral(" €"), QStringLiteral("✓")}) {
        // A hand-made key event carries the text itself, with no key code. The euro sign has a
        // place in the Windows-1252 code page and the check mark has none, so just the first is
        // kept.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(beschrijving, &press);
    }
    EXPECT_EQ(dialog.record().at(3), QStringLiteral("Tandarts €"));
}

} // namespace
