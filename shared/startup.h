// Start-up rules of Planwacht: the command-line switches and the stored window position.
#pragma once

#include <QStringList>
#include <optional>

namespace Core {

struct Schakelaars
{
    bool minimaliseren = false; // "/m": start hidden to the tray
    bool verbergen = false;     // "/v": start with the appointments covered
};

// "/m" counts as the first parameter; "/v" only as the sole parameter or as the second of
// exactly two. Letters a to z are compared without regard to case.
Schakelaars leesSchakelaars(const QStringList &parameters);

struct VensterPositie
{
    int top;
    int left;
};

// Where the main window stands on a first start: a new appointments file holds this position.
inline constexpr VensterPositie OntwerpPositie{107, 192};

// The two position lines of the appointments file: top, then left.
QStringList positieRegels(VensterPositie positie);

// The position stored in lines 0 (top) and 1 (left) of the appointments file; nothing when the
// file has fewer than two lines or a line is no whole number.
std::optional<VensterPositie> leesVensterPositie(const QStringList &afsprakenData);

// A damaged appointments file with fewer than two lines gets its missing position lines from
// `positie`, so every record line keeps its place after them.
void vulPositieregelsAan(QStringList &afsprakenData, VensterPositie positie);

} // namespace Core
