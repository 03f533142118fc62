// User text in hints, shown exactly as stored.
#include "plaintext.h"

#include <QFontMetrics>
#include <QLabel>

#include <QTextDocument>

namespace Ui {

// Both functions keep user text literal, the second passing its hint through the first.
QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

void showShortened(QLabel *label, const QString &text, int width)
{
    const QFontMetrics metrics(label->font());
    if (metrics.horizontalAdvance(text) <= width) {
        label->setText(text);
        // Clears the hint of an earlier, longer text when the label is used again.
        label->setToolTip(QString());
        return;
    }
    label->setText(metrics.elidedText(text, Qt::ElideRight, width));
    label->setToolTip(plainToolTip(text));
}

} // namespace Ui
