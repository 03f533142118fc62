// The autostart of Linux and other XDG desktops.
#include "xdgautostart.h"

// Supplies the XDG kind of autostart, a fresh object at each call, and the texts that go with it,
// built once and shared by reference.
std::unique_ptr<Autostart> makeAutostartForThisComputer()
{
    return std::make_unique<XdgAutostart>();
}

const AutostartWords &autostartWords()
{
    static const AutostartWords words{QStringLiteral("bij het aanmelden"),
                                      QStringLiteral("bij het &aanmelden"),
                                      QStringLiteral("Verwijder opstartcommando uit de "
                                                     "autostart-map")};
    return words;
}
