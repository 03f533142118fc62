// Keys typed while a dialog opens, on X11 (and XWayland): the key events the X server addresses
// to a window that a new modal window blocks are taken out before Qt drops them, and sent again
// to the modal window once it has the keyboard, as events of the X server, so that Qt reads them
// as it reads any key. Later keys wait behind them, so that the order stays as typed.
#include "typeahead.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QWindow>

#include <xcb/xcb.h>

namespace Ui {

namespace {

// A dialog that has not got the keyboard after this long will not get it by itself; keys then
// go where they always went.
constexpr qint64 WaitMs = 3000;
constexpr qsizetype MostKept = 200;

class TypeAhead : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit TypeAhead(xcb_connection_t *connection)
        : m_connection(connection)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { send(); });
    }

    // A window blocked: a modal window appeared, which the window manager is to give the
    // keyboard.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            m_blockedAt.start();
        return QObject::eventFilter(watched, event);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // One of the keys sent again: Qt takes it, now that the dialog has the keyboard.
        if ((event->response_type & 0x80) && m_sent > 0) {
            if (--m_sent == 0)
                send();
            return false;
        }
        if (m_sent == 0 && !m_kept.isEmpty() && !blocked())
            send(); // the dialog has the keyboard by now, or waited too long for it
        if (!blocked() && m_kept.isEmpty() && m_sent == 0)
            return false;
        if (m_kept.size() >= MostKept)
            return false;
        m_kept.append(*reinterpret_cast<xcb_key_press_event_t *>(event));
        return true;
    }

private:
    // Whether a key now would reach a window that a modal window, just now appeared, blocks.
    bool blocked() const
    {
        QWindow *modal = QGuiApplication::modalWindow();
        return modal && !hasKeyboard(modal) && m_blockedAt.isValid() &&
               m_blockedAt.elapsed() < WaitMs;
    }

    static bool hasKeyboard(QWindow *modal)
    {
        const QWindow *focus = QGuiApplication::focusWindow();
        return focus == modal || (focus && modal->isAncestorOf(focus));
    }

    // The keys kept, to the modal window once it has the keyboard; otherwise, when it went or
    // waited too long, they are let go.
    void send()
    {
        if (m_kept.isEmpty() || m_sent > 0)
            return;
        QWindow *modal = QGuiApplication::modalWindow();
        if (!modal || !hasKeyboard(modal)) {
            if (!blocked())
                m_kept.clear();
            return;
        }
        const xcb_window_t target = xcb_window_t(modal->winId());
        for (xcb_key_press_event_t event : std::as_const(m_kept)) {
            event.event = target;
            event.child = XCB_NONE;
            event.same_screen = 1;
            xcb_send_event(m_connection, false, target,
                           XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&event));
        }
        m_sent = m_kept.size();
        m_kept.clear();
        xcb_flush(m_connection);
    }

    xcb_connection_t *m_connection;
    QElapsedTimer m_blockedAt;
    QList<xcb_key_press_event_t> m_kept;
    qsizetype m_sent = 0; // sent again and not yet come back
};

} // namespace

void keepTypeAhead()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return; // another platform (offscreen, for tests): nothing to keep
    auto *filter = new TypeAhead(x11->connection());
    filter->setParent(qGuiApp);
    qGuiApp->installNativeEventFilter(filter);
    qGuiApp->installEventFilter(filter);
}

} // namespace Ui
