// Start-up rules of Planwacht: the command-line switches and the stored window position.
#pragma once

#include <QStringList>
#include <optional>

namespace Core {

struct Switches
{
    bool minimise = false;   // "/m": start hidden to the tray
    bool hideWindow = false; // "/v": start with the appointments covered
};

// "/m" counts as the first parameter; "/v" only as the sole parameter or as the second of
// exactly two. Letters a to z are compared without regard to case.
Switches readSwitches(const QStringList &parameters);

struct WindowPosition
{
    int top;
    int left;
};

// Where the main window stands on a first start: a new appointments file holds this position.
inline constexpr WindowPosition DesignPosition{107, 192};

// The two position lines of the appointments file: top, then left.
QStringList positionLines(WindowPosition position);

// The position stored in lines 0 (top) and 1 (left) of the appointments file; nothing when the
// file has fewer than two lines or a line is no whole number.
std::optional<WindowPosition> readWindowPosition(const QStringList &afsprakenData);

// A damaged appointments file with fewer than two lines gets its missing position lines from
// `position`, so every record line keeps its place after them.
void completePositionLines(QStringList &afsprakenData, WindowPosition position);

} // namespace Core
