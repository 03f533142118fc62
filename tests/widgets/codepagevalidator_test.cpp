// Text fields take only characters that the data files can store, and say which they left out.
#include "codepagevalidator.h"
#include "messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <utility>

namespace {

// Types each character as the keyboard delivers it: one key event carrying its text.
void typeText(QLineEdit &field, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, length));
        QApplication::sendEvent(&field, &press);
        i += length - 1;
    }
}

// Every test here answers the boxes and counts the beeps.
class CodePageValidatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) -> QVariant {
            said << request.text;
            return {};
        });
        Ui::CodePageValidator::setBeeper([this] { said << "beep"; });
    }
    void TearDown() override
    {
        Ui::Messages::setHook({});
        Ui::CodePageValidator::setBeeper({});
    }
    // What was said once the edits so far are done.
    QStringList saidAfterwards()
    {
        QTest::qWait(0);
        return std::exchange(said, {});
    }

    QStringList said;
};

TEST_F(CodePageValidatorTest, TypedCharactersWithoutACodePageByteDoNotAppear)
{
    QLineEdit field;
    field.setValidator(new Ui::CodePageValidator(&field));
    typeText(field, QStringLiteral("Café € 5 ‘s avonds"));
    EXPECT_EQ(field.text(), QStringLiteral("Café € 5 ‘s avonds"));
    typeText(field, QStringLiteral("ł→😀"));
    EXPECT_EQ(field.text(), QStringLiteral("Café € 5 ‘s avonds"));
}

TEST_F(CodePageValidatorTest, PastedTextKeepsEverythingElseAndTheCaretAfterIt)
{
    QLineEdit field;
    field.setValidator(new Ui::CodePageValidator(&field));
    field.setText(QStringLiteral("ab"));
    field.setCursorPosition(1);
    field.insert(QStringLiteral("x😀yŁz"));
    EXPECT_EQ(field.text(), QStringLiteral("axyzb"));
    EXPECT_EQ(field.cursorPosition(), 4);
}

// Nothing vanishes unsaid: each edit that leaves characters out beeps once and names each of
// them once; what the files hold, and the line breaks a one-line field drops, say nothing.
TEST_F(CodePageValidatorTest, BeepsAndSaysOnceWhichCharactersWereLeftOut)
{
    const QString prefix =
        "Deze tekens kunnen niet in de bestanden worden bewaard en zijn weggelaten: ";
    QLineEdit field;
    field.setValidator(new Ui::CodePageValidator(&field));

    typeText(field, QStringLiteral("Etentje € café"));
    field.insert(QStringLiteral("\r\n"));
    EXPECT_EQ(saidAfterwards(), QStringList());

    typeText(field, QStringLiteral(" 😀"));
    EXPECT_EQ(saidAfterwards(), QStringList({"beep", prefix + "😀"}));

    field.insert(QStringLiteral(" Ω中Ω 😀 mega"));
    EXPECT_EQ(field.text(), QStringLiteral("Etentje € café    mega"));
    EXPECT_EQ(saidAfterwards(), QStringList({"beep", prefix + "Ω 中 😀"}));

    // A character with no shape of its own is named by its number.
    field.insert(QString(QChar(0x200D)) + QChar(0x0301));
    EXPECT_EQ(saidAfterwards(), QStringList({"beep", prefix + "U+200D U+0301"}));
    EXPECT_EQ(field.text(), QStringLiteral("Etentje € café    mega"));
}

} // namespace
