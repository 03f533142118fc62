// What the dialogs of the three programs are built from: named labels, speed buttons, thin lines,
// their Enter and Escape keys, and the fixed window centred on its screen.
#include "dialogparts.h"

#include "application.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace Ui {

namespace {

// The size of the dialog: what its layout needs, at least the designed size, and room for the
// caption, which the window manager draws in a larger bold font between the window's icon and
// its close box.
QSize fittedSize(QWidget *dialog, QSize designed)
{
    dialog->adjustSize();
    QSize size = dialog->sizeHint().expandedTo(dialog->minimumSizeHint()).expandedTo(designed);
    QFont caption = dialog->font();
    caption.setBold(true);
    caption.setPointSizeF(caption.pointSizeF() * 1.45);
    size.setWidth(std::max(size.width(),
                           QFontMetrics(caption).horizontalAdvance(dialog->windowTitle()) + 72));
    // Word-wrapped text takes the height it needs at the width the dialog now has.
    if (const QLayout *layout = dialog->layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(designed.height(), layout->totalHeightForWidth(size.width())));
    return size;
}

// Fits and centres its dialog before each showing; the dialog's own placement is not needed then.
class DialogWindow : public QObject
{
public:
    DialogWindow(QWidget *dialog, QSize designed)
        : QObject(dialog)
        , m_dialog(dialog)
        , m_designed(designed)
    {
        dialog->installEventFilter(this);
    }

    void fit() { m_dialog->setFixedSize(fittedSize(m_dialog, m_designed)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show && !event->spontaneous()) {
            fit();
            centreOnScreen(m_dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_dialog;
    QSize m_designed;
};

class KeyPressFilter : public QObject
{
public:
    KeyPressFilter(QObject *owner, std::function<bool(const QKeyEvent *)> handler)
        : QObject(owner)
        , m_handler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            bool taken = true; // a key whose action failed goes no further
            runGuarded([&] { taken = m_handler(static_cast<const QKeyEvent *>(event)); });
            return taken;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QKeyEvent *)> m_handler;
};

// A caption a screen reader can say for what the button does: two letters at least ("OK", "Nu").
bool isWord(const QString &caption)
{
    const auto isLetter = [](QChar c) {
        return c.isLetter();
    };
    return std::count_if(caption.cbegin(), caption.cend(), isLetter) >= 2;
}

// A hint ends with the keys that do the same, "Nieuwe afspraak (Ctrl+N)"; the name is what the
// button does, and the hint, keys included, stays the button's description.
QString withoutKeys(const QString &hint)
{
    static const QRegularExpression keys(
        QStringLiteral(R"(\s*\((Ctrl|Alt|Shift|Esc|Enter|F\d)[^()]*\)$)"));
    return QString(hint).remove(keys);
}

} // namespace

QLabel *namedLabel(QWidget *parent, const QString &name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Also the Alt key of a caption with an "&"; the captions of fields have none so far.
    label->setBuddy(buddy);
    return label;
}

QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption,
                         const QString &hint, const QString &picture, const QString &accessibleName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    if (!accessibleName.isEmpty())
        button->setAccessibleName(accessibleName);
    else if (!isWord(caption))
        button->setAccessibleName(withoutKeys(hint));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (!picture.isEmpty())
        button->setIcon(QIcon(picture));
    if (!picture.isEmpty() && !caption.isEmpty())
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QFrame *line(QWidget *parent, const QString &name, Qt::Orientation orientation)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

void makeDialogWindow(QWidget *dialog, QSize designed)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    (new DialogWindow(dialog, designed))->fit();
}

void centreOnScreen(QWidget *window, const QScreen *screen)
{
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place = window->frameGeometry();
    place.moveCenter(screen->availableGeometry().center());
    window->move(place.topLeft());
}

OkCancelRow okCancelRow(QWidget *dialog, const OkCancelTexts &texts,
                        const std::function<void()> &ok, const std::function<void()> &cancel)
{
    OkCancelRow row;
    row.ok = speedButton(dialog, QStringLiteral("Ok_Btn"), texts.okCaption, texts.okHint,
                         texts.okPicture);
    row.cancel = speedButton(dialog, QStringLiteral("Annuleren_Btn"), texts.cancelCaption,
                             texts.cancelHint, texts.cancelPicture);
    QObject::connect(row.ok, &QToolButton::clicked, dialog, guard(ok));
    QObject::connect(row.cancel, &QToolButton::clicked, dialog, guard(cancel));
    row.row = new QHBoxLayout;
    row.row->addWidget(row.ok);
    row.row->addWidget(row.cancel);
    row.row->addStretch(1);
    return row;
}

void filterKeyPresses(QWidget *dialog, std::initializer_list<QWidget *> controls,
                      std::function<bool(const QKeyEvent *)> handler)
{
    auto *filter = new KeyPressFilter(dialog, std::move(handler));
    for (QWidget *control : controls)
        control->installEventFilter(filter);
}

bool okCancelKey(const QKeyEvent *key, const std::function<void()> &ok,
                 const std::function<void()> &cancel)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ok();
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        return false;
    }
}

} // namespace Ui
