// The display on a desktop whose programs always have one (Windows, macOS).
#include "display.h"

namespace Ui {

bool displayReachable()
{
    return true;
}

} // namespace Ui
