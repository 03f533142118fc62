// Whether the desktop's display can be reached before a window program starts: without one Qt
// would end the program with its own error in English.
#pragma once

namespace Ui {

// True when the platform the application will use can show windows now. A platform chosen with
// QT_QPA_PLATFORM other than the desktop's own (offscreen, for tests) answers for itself. How a
// display is reached is the platform's (platform/display_*.cpp).
bool displayReachable();

} // namespace Ui
