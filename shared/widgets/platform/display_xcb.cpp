// The display on an X11 desktop (and XWayland, which the programs use under Wayland): reachable
// when a connection to it can be made, as Qt's own platform will make one.
#include "display.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace Ui {

bool displayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

} // namespace Ui
