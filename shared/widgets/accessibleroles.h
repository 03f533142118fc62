// What screen readers are told a widget is, where Qt's own answer does not fit: a main window
// built on a plain widget is a window, a label that opens a page is a link.
#pragma once

#include <functional>

class QLabel;
class QWidget;

namespace Ui {

// `window` is announced as a window of its own (a frame), as a main window is; a top-level
// plain widget is otherwise taken for an unnamed filler.
void announceAsWindow(QWidget *window);

// `label` is announced as a link named by its text; its press action runs `follow`, as a click
// on the label does, so the link can be followed without a mouse.
void announceAsLink(QLabel *label, std::function<void()> follow);

} // namespace Ui
