// The icon in the desktop's system tray that stands in for Planwacht's window.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QSystemTrayIcon;
class QTimer;

class TTrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TTrayIcon(QObject *owner);
    ~TTrayIcon() override;

    static constexpr int MaxTipLength = 63;

    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }
    // A longer tip is cut to 63 characters, after a whole word, and ends in "…".
    void setTip(const QString &tip);
    QString tip() const { return m_tip; }
    // Opened at the cursor on a right-click on the icon.
    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const { return m_popupMenu; }

    // Puts the icon into the tray; false when the desktop has no tray now.
    bool ShowIcon();
    bool isShown() const;
    // Like ShowIcon, but without a tray it keeps trying for two minutes (the desktop's panel
    // may start after Planwacht) and says Geplaatst once the icon is in.
    bool showIconWhenPossible();

    // Whether the desktop offers a tray now. Tests replace the answer.
    static bool available();
    static void setAvailability(std::function<bool()> probe);

Q_SIGNALS:
    void OnClick();
    void OnDblClick();
    void placed();

private:
    QIcon shownIcon() const;
    void retry();

    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_attempt = nullptr;
    int m_attempts = 0;
    QIcon m_icon;
    QString m_tip;
    QMenu *m_popupMenu = nullptr;
};
