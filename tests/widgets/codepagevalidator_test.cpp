// Text fields take only characters that the data files can store.
#include "codepagevalidator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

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

TEST(CodePageValidator, TypedCharactersWithoutACodePageByteDoNotAppear)
{
    QLineEdit field;
    field.setValidator(new Ui::CodePageValidator(&field));
    typeText(field, QStringLiteral("Café € 5 ‘s avonds"));
    EXPECT_EQ(field.text(), QStringLiteral("Café € 5 ‘s avonds"));
    typeText(field, QStringLiteral("ł→😀"));
    EXPECT_EQ(field.text(), QStringLiteral("Café € 5 ‘s avonds"));
}

TEST(CodePageValidator, PastedTextKeepsEverythingElseAndTheCaretAfterIt)
{
    QLineEdit field;
    field.setValidator(new Ui::CodePageValidator(&field));
    field.setText(QStringLiteral("ab"));
    field.setCursorPosition(1);
    field.insert(QStringLiteral("x😀yŁz"));
    EXPECT_EQ(field.text(), QStringLiteral("axyzb"));
    EXPECT_EQ(field.cursorPosition(), 4);
}

} // namespace
