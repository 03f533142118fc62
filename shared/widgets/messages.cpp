// Message and input boxes with the programs' own titles, buttons and texts, and a test hook.
#include "messages.h"

#include "application.h"

#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace Ui {

namespace {
// Every box here follows one route: with g_hook set, the request goes to it and no window opens;
// without it, a modal Qt box is built and run. The hook receives texts with their line breaks as
// given, while the message and question boxes convert them with toDisplayText first. Titles are
// measured by fitTitle after the texts and buttons are in place, just before the box runs.
Messages::Hook g_hook;

// Serves the information and warning boxes, which differ in icon and details only. It blocks until
// the box is closed.
void plainBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
              const QString &details = {})
{
    QMessageBox box(icon, Application::title(), Messages::toDisplayText(text), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // A path or an address in a message can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!details.isEmpty())
        box.setDetailedText(Messages::toDisplayText(details));
    Messages::fitTitle(box);
    // Ctrl+C copies the box's title and text, as message boxes do on the desktop the programs
    // come from, so a message can be passed on whole.
    QAction copy(&box);
    copy.setShortcut(QKeySequence::Copy);
    // With details the clipboard gets three parts, title, text and details, each on a new line;
    // without them, no line break follows the text.
    QObject::connect(&copy, &QAction::triggered, &box, [&box] {
        QGuiApplication::clipboard()->setText(
            box.windowTitle() + u'\n' + box.text() +
            (box.detailedText().isEmpty() ? QString() : u'\n' + box.detailedText()));
    });
    // A shortcut works only once its action belongs to a widget; being the box's child is not
    // enough.
    box.addAction(&copy);
    box.exec();
}
} // namespace

void Messages::setHook(Hook hook)
{
    // An empty Hook brings the real boxes back.
    g_hook = std::move(hook);
}

void Messages::fitTitle(QMessageBox &box)
{
    // The window manager draws the title in a bold face of about the application's size, with
    // its buttons beside it.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // A tenth extra covers a title font wider than the estimate, and 110 pixels are left for the
    // buttons: a title of 200 pixels needs 200 * 11 / 10 + 110 = 330.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) * 11 / 10 + 110;
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout || needed <= box.sizeHint().width())
        return;
    // An empty row of no height across all columns forces the width through the layout, which
    // takes ownership of the spacer.
    layout->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

QString Messages::toDisplayText(const QString &text)
{
    QString shown = text;
    // The pair goes first: replacing a lone CR first would turn CR LF into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void Messages::information(QWidget *parent, const QString &text)
{
    if (g_hook) {
        g_hook({MessageRequest::Information, Application::title(), text, {}, {}});
        return;
    }
    plainBox(parent, QMessageBox::NoIcon, text);
}

void Messages::information(QWidget *parent, const QString &text, const QString &details)
{
    // Leaving here also spares the hook a text that ends in a stray line break.
    if (details.isEmpty())
        return information(parent, text);
    if (g_hook) {
        g_hook({MessageRequest::Information, Application::title(), text + u'\n' + details, {}, {}});
        return;
    }
    plainBox(parent, QMessageBox::NoIcon, text, details);
}

void Messages::warning(QWidget *parent, const QString &text)
{
    if (g_hook) {
        g_hook({MessageRequest::Warning, Application::title(), text, {}, {}});
        return;
    }
    plainBox(parent, QMessageBox::Warning, text);
}

bool Messages::passes(QWidget *parent, const Core::Check &check)
{
    if (!check.ok)
        information(parent, check.message);
    return check.ok;
}

bool Messages::yesNo(QWidget *parent, const QString &title, const QString &text)
{
    // An invalid answer converts to false, so a hook that returns nothing says No.
    if (g_hook)
        return g_hook({MessageRequest::YesNo, title, text, {}, {}}).toBool();
    QMessageBox box(QMessageBox::NoIcon, title, toDisplayText(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nee"));
    box.setDefaultButton(QMessageBox::Yes);
    fitTitle(box);
    // Closing the box in another way than with Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

int Messages::choice(QWidget *parent, const QString &title, const QString &text,
                    const QStringList &choices)
{
    const int last = int(choices.size()) - 1;
    if (g_hook) {
        const QVariant answer = g_hook({MessageRequest::Choice, title, text, {}, choices});
        // With three choices an int 1 gives 1, while 7, -1, a string or an invalid answer gives 2,
        // the last.
        const int chosen = answer.typeId() == QMetaType::Int ? answer.toInt() : last;
        return chosen >= 0 && chosen <= last ? chosen : last;
    }
    QMessageBox box(QMessageBox::NoIcon, title, toDisplayText(text), QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> buttons;
    // One role for all keeps them in the order given, whatever the desktop's button order.
    for (const QString &label : choices)
        buttons.append(box.addButton(label, QMessageBox::ActionRole));
    // Without choices no box opens and the result is -1, as buttons.last() needs an element.
    if (buttons.isEmpty())
        return last;
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.last()));
    box.setEscapeButton(buttons.last());
    fitTitle(box);
    box.exec();
    // Buttons were added in the order of the choices, so a button's position is the choice's
    // index.
    const int chosen = int(buttons.indexOf(box.clickedButton()));
    return chosen < 0 ? last : chosen;
}

namespace {

std::optional<QString> inputBox(QWidget *parent, MessageRequest::Kind kind, const QString &title,
                                const QString &prompt, const QString &value)
{
    if (g_hook) {
        const QVariant answer = g_hook({kind, title, prompt, value, {}});
        // Only an invalid answer is a cancel; an empty string is a valid entry, just as OK on an
        // empty field is.
        if (!answer.isValid())
            return std::nullopt;
        return answer.toString();
    }
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    // The prompt names a folder or a server, whatever characters its name holds.
    if (auto *label = dialog.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (kind == MessageRequest::Password)
        dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuleren"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

std::optional<QString> Messages::input(QWidget *parent, const QString &title,
                                       const QString &prompt, const QString &value)
{
    return inputBox(parent, MessageRequest::Input, title, prompt, value);
}

std::optional<QString> Messages::password(QWidget *parent, const QString &title,
                                          const QString &prompt)
{
    // The field starts empty, so no earlier password is filled in.
    return inputBox(parent, MessageRequest::Password, title, prompt, {});
}

} // namespace Ui
