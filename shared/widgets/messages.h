// Message and input boxes with the programs' own titles, buttons and texts, and a test hook.
// Their texts are shown exactly as given, never read as markup: many name what a user typed.
#pragma once

#include "inputchecks.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

namespace Ui {

struct MessageRequest
{
    enum Kind { Information, Warning, YesNo, Input, Password, Choice };
    Kind kind;
    QString title;
    QString text;
    QString value;       // the input box's starting text
    QStringList choices; // the buttons of a Choice, in order
};

class Messages
{
public:
    // A plain message box with one OK button under the application's title.
    static void information(QWidget *parent, const QString &text);
    // The same with a longer text behind the box's details button, scrolled there, for what
    // would make the box taller than the screen; without details, the plain box. A test hook
    // gets both, as one text.
    static void information(QWidget *parent, const QString &text, const QString &details);
    // The same with a warning icon.
    static void warning(QWidget *parent, const QString &text);
    // Shows the message of a check that did not pass; true when it passed.
    static bool passes(QWidget *parent, const Core::Check &check);
    // A Yes/No box without an icon; the title is the question and the text names the item.
    static bool yesNo(QWidget *parent, const QString &title, const QString &text);
    // A question with a button for each choice, left to right in the order given, and without
    // an icon; the title is the question. Escape and Enter give the last choice, which should
    // change nothing. Returns the index of the button chosen.
    static int choice(QWidget *parent, const QString &title, const QString &text,
                      const QStringList &choices);
    // The input box: title, prompt, OK and Annuleren; nothing when cancelled.
    static std::optional<QString> input(QWidget *parent, const QString &title,
                                        const QString &prompt, const QString &value = {});
    // The same for a password: what is typed shows as dots, and is never kept by the box.
    static std::optional<QString> password(QWidget *parent, const QString &title,
                                           const QString &prompt);

    // Texts use a CR alone as a line break; Qt wants LF.
    static QString toDisplayText(const QString &text);
    // Widens a box so that its title is not cut off in the title bar (Qt sizes a box by its
    // text alone, and some titles are questions longer than the text).
    static void fitTitle(QMessageBox &box);

    // Tests answer the boxes instead of a user: the hook gets each request and returns the
    // answer (a bool for Yes/No, a string or an invalid QVariant for cancel for the input box,
    // the index as an int for a choice, where anything else counts as Escape).
    using Hook = std::function<QVariant(const MessageRequest &)>;
    static void setHook(Hook hook);
};

} // namespace Ui
