// User text in hints, shown exactly as stored.
#pragma once

#include <QString>

class QLabel;

namespace Ui {

// The hint that shows `text` exactly as it is. A hint that looks like markup is read as markup,
// so such a text is given as markup that stands for it; any other text stays as it is.
QString plainToolTip(const QString &text);

// Shows `text` in `label`, shortened with an ellipsis when it is wider than `width` pixels in
// the label's font; its hint then shows it whole. A value a file holds may be longer than its
// place on the screen.
void showShortened(QLabel *label, const QString &text, int width);

} // namespace Ui
