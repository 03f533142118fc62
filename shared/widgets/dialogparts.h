// What the dialogs of the three programs are built from: named labels, speed buttons, thin lines,
// their Enter and Escape keys, and the fixed window centred on its screen.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QScreen;
class QToolButton;
class QWidget;

namespace Ui {

// A label the program and its tests find by its name. It shows its text exactly as given, never
// read as markup: many labels show what a user typed or what a file holds. A label that captions
// a field names it for screen readers: `buddy` is that field, a sibling of the label.
QLabel *namedLabel(QWidget *parent, const QString &name, const QString &text = {},
                   QWidget *buddy = nullptr);

// A speed button: flat until the mouse is on it, and never taking the keyboard focus, so that
// Enter, Escape and a masked field's focus rules stay with the control being typed in. An "&" in
// the caption gives it its Alt key; a caption stands beside the button's picture.
// Screen readers name it by its caption; a button whose caption is no word (a picture alone, an
// arrow, an "X") is named by its hint without the keys, or by `accessibleName` where that hint
// would not tell it apart from a button like it.
QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption,
                         const QString &hint, const QString &picture = {},
                         const QString &accessibleName = {});

// A thin sunken line.
QFrame *line(QWidget *parent, const QString &name, Qt::Orientation orientation);

// Makes `dialog` a dialog window, once its layout is complete: a fixed border with a caption and
// a close box; the size its layout needs but at least `designed`, and wide enough that the window
// manager never cuts the caption; centred on its screen each time it is shown, fitted again
// then to what its controls show by that time.
void makeDialogWindow(QWidget *dialog, QSize designed = {});

// Moves `window`, its frame included, to the centre of the screen's free area (without the
// desktop's panels): of `screen`, or else of the screen the window is on.
void centreOnScreen(QWidget *window, const QScreen *screen = nullptr);

// The OK and Annuleren buttons of a dialog, side by side under its fields, connected to its
// Ok_BtnClick and Annuleren_BtnClick; each dialog keeps its own captions and hints.
struct OkCancelRow
{
    QToolButton *ok;
    QToolButton *cancel;
    QHBoxLayout *row;
};
struct OkCancelTexts
{
    QString okCaption;
    QString okHint;
    QString cancelCaption;
    QString cancelHint;
    QString okPicture;
    QString cancelPicture;
};
OkCancelRow okCancelRow(QWidget *dialog, const OkCancelTexts &texts,
                        const std::function<void()> &ok, const std::function<void()> &cancel);
template<typename Dialog> OkCancelRow okCancelRow(Dialog *dialog, const OkCancelTexts &texts)
{
    return okCancelRow(
        dialog, texts, [dialog] { dialog->Ok_BtnClick(); },
        [dialog] { dialog->Annuleren_BtnClick(); });
}

// The key presses of `controls` go to `handler` before the controls see them, and a key the
// handler takes (returns true for) goes no further. The filter belongs to `dialog`; the handler is
// the dialog's named key handler. A platform error the handler raises ends its action there and
// is shown in the central error box.
void filterKeyPresses(QWidget *dialog, std::initializer_list<QWidget *> controls,
                      std::function<bool(const QKeyEvent *)> handler);

// The Enter and Escape keys of a dialog, whatever the shift state: Enter (either key) runs `ok`
// and Escape runs `cancel`, and the key is taken; false for any other key.
bool okCancelKey(const QKeyEvent *key, const std::function<void()> &ok,
                 const std::function<void()> &cancel);

// The same for a dialog with OK and Annuleren: its Ok_BtnClick and its Annuleren_BtnClick.
template<typename Dialog> bool okCancelKey(const QKeyEvent *key, Dialog *dialog)
{
    return okCancelKey(
        key, [dialog] { dialog->Ok_BtnClick(); }, [dialog] { dialog->Annuleren_BtnClick(); });
}

} // namespace Ui
