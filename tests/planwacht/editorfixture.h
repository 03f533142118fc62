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
inline QStringList items(const QListWidget *lijst)
{
    QStringList out;
    for (int i = 0; i < lijst->count(); ++i)
        out << lijst->item(i)->text();
    return out;
}

// The widget that has the keyboard focus. While a dialog is open the keys go to it, as a
// person's keys would, also in the moment after a dialog on top of it closed and before the
// offscreen platform (which has no window manager) gave it the keyboard back: a key sent to the
// main window then would start one of its own dialogs, which nobody closes.
inline QWidget *focusVeld()
{
    if (QWidget *boven = QApplication::activeModalWidget()) {
        if (!boven->isActiveWindow())
            QApplication::setActiveWindow(boven);
        return boven->focusWidget() ? boven->focusWidget() : boven;
    }
    if (!QApplication::focusWidget()) {
        if (QWidget *boven = QApplication::topLevelWidgets().value(0))
            QApplication::setActiveWindow(boven);
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000))
            return nullptr;
    }
    return QApplication::focusWidget();
}

// Types into the widget that has the keyboard focus, as the keyboard does.
inline void typ(const QString &tekst)
{
    if (QWidget *veld = focusVeld())
        QTest::keyClicks(veld, tekst);
    else
        ADD_FAILURE() << "no focus to type into";
}
inline void toets(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget *veld = focusVeld())
        QTest::keyClick(veld, key, modifiers);
    else
        ADD_FAILURE() << "no focus for a key";
}

// Types any text, also characters that have no key of their own, one key event each.
inline void typTekens(QWidget *veld, const QString &tekst)
{
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const qsizetype lengte = tekst.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent druk(QEvent::KeyPress, 0, Qt::NoModifier, tekst.mid(i, lengte));
        QApplication::sendEvent(veld, &druk);
        i += lengte - 1;
    }
}

// A double-click as a person makes it: the first click selects, the second one activates.
inline void dubbelklik(QWidget *widget, QPoint plek)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, plek);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, plek);
}

// Empties a field and types into it from its first position.
inline void vulIn(QLineEdit *veld, const QString &tekst)
{
    veld->setFocus(Qt::OtherFocusReason);
    veld->selectAll();
    veld->del();
    veld->setCursorPosition(0);
    QTest::keyClicks(veld, tekst);
}

class EditorFixture : public PlanwachtFixture
{
protected:
    void SetUp() override
    {
        PlanwachtFixture::SetUp();
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) {
            verzoeken.append(request);
            messages.append(request.text);
            return QVariant(ja);
        });
    }

    void TearDown() override
    {
        // A dialog left open by a failed test must not block the next one, and an action still
        // waiting for its dialog must not act in the next test.
        for (const QPointer<QTimer> &timer : m_wachtend) {
            if (timer && timer->isActive())
                ADD_FAILURE() << "a dialog the test waited for never opened";
            delete timer;
        }
        sluitAlles();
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
    QPointer<QTimer> zodraOpen(const QString &naam, std::function<void(QWidget *)> actie)
    {
        auto *timer = new QTimer;
        m_wachtend.append(timer);
        auto klok = std::make_shared<QElapsedTimer>();
        klok->start();
        QObject::connect(timer, &QTimer::timeout, [this, timer, klok, naam, actie] {
            QWidget *modaal = QApplication::activeModalWidget();
            if (modaal && modaal->objectName() == naam && modaal->isVisible()) {
                timer->stop();
                timer->deleteLater();
                if (!modaal->isActiveWindow())
                    QApplication::setActiveWindow(modaal);
                actie(modaal);
                return;
            }
            if (klok->elapsed() > 20000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "dialog never opened: " << naam.toStdString();
                sluitAlles();
            }
        });
        timer->start(5);
        return timer;
    }

    // For a dialog that must not open: if it does all the same, the action above closes it and
    // the test goes on; this ends the wait when it did not.
    static void stopWachten(QPointer<QTimer> timer) { delete timer; }

    static void sluitAlles()
    {
        for (int i = 0; i < 10; ++i) {
            auto *dialoog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialoog)
                break;
            dialoog->reject();
        }
    }

    QList<Ui::MessageRequest> verzoeken;
    bool ja = true; // the answer to Yes/No boxes

private:
    QList<QPointer<QTimer>> m_wachtend;
};
