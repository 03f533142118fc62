// User text in hints, shown exactly as stored.
#pragma once

#include <QString>

namespace Ui {

// The hint that shows `text` exactly as it is. A hint that looks like markup is read as markup,
// so such a text is given as markup that stands for it; any other text stays as it is.
QString plainToolTip(const QString &text);

} // namespace Ui
