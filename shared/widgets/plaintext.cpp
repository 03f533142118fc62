// User text in hints, shown exactly as stored.
#include "plaintext.h"

#include <QTextDocument>

namespace Ui {

QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

} // namespace Ui
