// The alarm window's snooze controls: how long to put an alarm off, and the button that does it.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QShortcut;
class QToolButton;

class SluimerPanel : public QWidget
{
    Q_OBJECT
public:
    // The key of the button works in every part of `window`.
    explicit SluimerPanel(QWidget *window);

    // The minutes chosen in the list.
    int minutes() const;

    // Asked before the button's key counts. The alarm window passes its wait for stray keys:
    // typing meant for another program must not put an alarm off unseen, any more than close it.
    using KeyGuard = std::function<bool()>;
    void setKeyGuard(KeyGuard guard);

    // The button and `other` (the button above it) both take the wider of their widths, so the
    // two stand as one column.
    void alignWith(QWidget *other);

Q_SIGNALS:
    // The button was clicked, or its key pressed and let through.
    void snoozeRequested();

private:
    void keyPressed();

    QToolButton *Sluimer_Btn = nullptr;
    QLabel *SluimerLbl = nullptr;
    QComboBox *SluimerTijd = nullptr;
    QShortcut *m_key = nullptr;
    KeyGuard m_guard;
};
