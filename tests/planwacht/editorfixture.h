// The editors' tests: a started Planwacht, answered boxes that are kept for inspection, and the
// means to act on a modal dialog once it is open and to type into it as a user does.
#pragma once

#include "maskedfield.h"
#include "planwachtfixture.h"
#include "qtprint.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

// The texts of a list's items, top to bottom.
inline QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The widget that has the keyboard focus. While a dialog is open the keys go to it, as a
// person's keys would, also in the moment after a dialog on top of it closed and before the
// offscreen platform (which has no window manager) gave it the keyboard back: a key sent to the
// main window then would start one of its own dialogs, which nobody closes.
inline QWidget *focusField()
{
    if (QWidget *top = QApplication::activeModalWidget()) {
        if (!top->isActiveWindow())
            QApplication::setActiveWindow(top);
        return top->focusWidget() ? top->focusWidget() : top;
    }
    if (!QApplication::focusWidget()) {
        if (QWidget *top = QApplication::topLevelWidgets().value(0))
            QApplication::setActiveWindow(top);
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000))
            return nullptr;
    }
    return QApplication::focusWidget();
}

// Types into the widget that has the keyboard focus, as the keyboard does.
inline void type(const QString &textValue)
{
    if (QWidget *field = focusField())
        QTest::keyClicks(field, textValue);
    else
        ADD_FAILURE() << "no focus to type into";
}
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget *field = focusField())
        QTest::keyClick(field, key, modifiers);
    else
        ADD_FAILURE() << "no focus for a key";
}

// Types any text, also characters that have no key of their own, one key event each.
inline void typeCharacters(QWidget *field, const QString &textValue)
{
    for (qsizetype i = 0; i < textValue.size(); ++i) {
        const qsizetype length = textValue.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, textValue.mid(i, length));
        QApplication::sendEvent(field, &press);
        i += length - 1;
    }
}

// A double-click as a person makes it: the first click selects, the second one activates.
inline void doubleClick(QWidget *widget, QPoint place)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, place);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, place);
}

// Empties a field and types into it from its first position.
inline void fillIn(QLineEdit *field, const QString &textValue)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    field->del();
    field->setCursorPosition(0);
    QTest::keyClicks(field, textValue);
}

class EditorFixture : public PlanwachtFixture
{
protected:
    void SetUp() override
    {
        PlanwachtFixture::SetUp();
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) {
            requests.append(request);
            messages.append(request.text);
            return QVariant(yes);
        });
    }

    void TearDown() override
    {
        // A dialog left open by a failed test must not block the next one, and an action still
        // waiting for its dialog must not act in the next test.
        for (const QPointer<QTimer> &timer : m_waiting) {
            if (timer && timer->isActive())
                ADD_FAILURE() << "a dialog the test waited for never opened";
            delete timer;
        }
        closeAll();
        PlanwachtFixture::TearDown();
    }

    TPlanwachtForm &begin()
    {
        TPlanwachtForm &f = start();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Runs `actie` once the modal dialog `naam` is open and active (it polls, so nested dialogs
    // work too). If it never opens, the test fails and every modal dialog is closed.
    QPointer<QTimer> onceOpen(const QString &name, std::function<void(QWidget *)> action)
    {
        auto *timer = new QTimer;
        m_waiting.append(timer);
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(timer, &QTimer::timeout, [this, timer, clock, name, action] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == name && modal->isVisible()) {
                timer->stop();
                timer->deleteLater();
                if (!modal->isActiveWindow())
                    QApplication::setActiveWindow(modal);
                action(modal);
                return;
            }
            if (clock->elapsed() > 20000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "dialog never opened: " << name.toStdString();
                closeAll();
            }
        });
        timer->start(5);
        return timer;
    }

    // For a dialog that must not open: if it does all the same, the action above closes it and
    // the test goes on; this ends the wait when it did not.
    static void stopWaiting(QPointer<QTimer> timer) { delete timer; }

    static void closeAll()
    {
        for (int i = 0; i < 10; ++i) {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                break;
            dialog->reject();
        }
    }

    QList<Ui::MessageRequest> requests;
    bool yes = true; // the answer to Yes/No boxes

private:
    QList<QPointer<QTimer>> m_waiting;
};
