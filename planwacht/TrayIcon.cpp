// The icon in the desktop's system tray that stands in for Planwacht's window.
#include "TrayIcon.h"

#include "textforms.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
// Keeps the icon, tip and menu as members, so they can be set before or after the tray object
// exists; ShowIcon creates that object on its first success and hands it all three. Without a
// tray, showIconWhenPossible leaves further tries to a timer, and retry emits placed once one
// succeeds. While g_probe is empty, Qt itself is asked whether there is a tray.
std::function<bool()> g_probe;
constexpr int RetryMs = 2000;
// 60 tries, 2000 ms apart, make 120 seconds.
constexpr int Retries = 60;
} // namespace

TTrayIcon::TTrayIcon(QObject *owner)
    : QObject(owner)
{
}

TTrayIcon::~TTrayIcon()
{
    if (m_tray)
        m_tray->hide();
}

bool TTrayIcon::available()
{
    return g_probe ? g_probe() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::setAvailability(std::function<bool()> probe)
{
    g_probe = std::move(probe);
}

void TTrayIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    if (m_tray)
        m_tray->setIcon(shownIcon());
}

void TTrayIcon::setTip(const QString &tip)
{
    m_tip = Core::shortened(tip, MaxTipLength);
    if (m_tray)
        m_tray->setToolTip(m_tip);
}

void TTrayIcon::setPopupMenu(QMenu *menu)
{
    // The menu is owned neither here nor by the tray icon, so its owner must keep it alive while
    // the icon can open it.
    m_popupMenu = menu;
    if (m_tray)
        m_tray->setContextMenu(menu);
}

QIcon TTrayIcon::shownIcon() const
{
    // An icon without a picture would leave an empty spot in the tray.
    return m_icon.isNull() ? qApp->style()->standardIcon(QStyle::SP_ComputerIcon) : m_icon;
}

bool TTrayIcon::ShowIcon()
{
    if (!available())
        return false;
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(this);
        m_tray->setObjectName(QStringLiteral("TrayIcon1"));
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // A right-click arrives as Context and emits neither signal; the popup menu
                    // answers it.
                    if (reason == QSystemTrayIcon::DoubleClick)
                        Q_EMIT OnDblClick();
                    else if (reason == QSystemTrayIcon::Trigger ||
                             reason == QSystemTrayIcon::MiddleClick)
                        Q_EMIT OnClick();
                });
    }
    m_tray->setIcon(shownIcon());
    m_tray->setToolTip(m_tip);
    m_tray->setContextMenu(m_popupMenu);
    m_tray->show();
    return true;
}

bool TTrayIcon::isShown() const
{
    return m_tray && m_tray->isVisible();
}

bool TTrayIcon::showIconWhenPossible()
{
    if (isShown() || ShowIcon())
        return true;
    // One timer serves repeated calls: calling again while it runs neither restarts the interval
    // nor connects retry twice.
    if (!m_attempt) {
        m_attempt = new QTimer(this);
        connect(m_attempt, &QTimer::timeout, this, &TTrayIcon::retry);
        m_attempt->start(RetryMs);
    }
    return false;
}

void TTrayIcon::retry()
{
    if (ShowIcon()) {
        m_attempt->stop();
        Q_EMIT placed();
    } else if (++m_attempts >= Retries) {
        m_attempt->stop();
    }
}
