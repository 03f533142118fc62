// What screen readers are told a widget is, where Qt's own answer does not fit: a main window
// built on a plain widget is a window, a label that opens a page is a link.
#include "accessibleroles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace Ui {

namespace {

// Rides along with a widget and says what it is to be announced as.
class AccessibleKind : public QObject
{
public:
    AccessibleKind(QWidget *widget, QAccessible::Role role, std::function<void()> follow)
        : QObject(widget)
        , role(role)
        , follow(std::move(follow))
    {}

    const QAccessible::Role role;
    const std::function<void()> follow;
};

class AccessibleLink : public QAccessibleWidget
{
public:
    AccessibleLink(QLabel *label, std::function<void()> follow)
        : QAccessibleWidget(label, QAccessible::Link)
        , m_follow(std::move(follow))
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            m_follow();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<void()> m_follow;
};

// Asked before Qt's own factory (the one installed last is asked first), for each class of an
// object from the most derived one up; a marked widget is answered at its own class.
QAccessibleInterface *kindFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const AccessibleKind *kind = nullptr;
    for (const QObject *child : object->children()) {
        // A class without its own meta-object: findChild would take any child for it.
        if ((kind = dynamic_cast<const AccessibleKind *>(child)))
            break;
    }
    if (!kind)
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (kind->role == QAccessible::Link)
        return new AccessibleLink(static_cast<QLabel *>(widget), kind->follow);
    return new QAccessibleWidget(widget, kind->role);
}

void announceAs(QWidget *widget, QAccessible::Role role, std::function<void()> follow = {})
{
    static const bool installed = [] {
        QAccessible::installFactory(kindFactory);
        return true;
    }();
    Q_UNUSED(installed);
    new AccessibleKind(widget, role, std::move(follow));
    // An interface is made once per widget and kept. One may have been made already, while the
    // widget was being built (setting a window title reports it), and would keep Qt's kind.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
        made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void announceAsWindow(QWidget *window)
{
    announceAs(window, QAccessible::Window);
}

void announceAsLink(QLabel *label, std::function<void()> follow)
{
    announceAs(label, QAccessible::Link, std::move(follow));
}

} // namespace Ui
