// Keys typed while a dialog opens: window systems other than X11 give a new dialog the keyboard
// before they send it any key, so there is nothing to keep.
#include "typeahead.h"

namespace Ui {

void keepTypeAhead() {}

} // namespace Ui
