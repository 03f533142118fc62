// Keys typed while a dialog opens reach the dialog. Until the window manager has given the new
// dialog the keyboard, the window system sends keys to the window that had it, which the dialog
// blocks by then: Qt drops them, and the first letters of a quick typist are lost.
#pragma once

namespace Ui {

// Keeps such keys from the moment a modal window appears until it has the keyboard (a few
// seconds at most), and gives them to it then, in the order typed. Once per application; how
// the keys are kept is the window system's (platform/typeahead_*.cpp).
void keepTypeAhead();

} // namespace Ui
