// Keeps characters out of text fields that the data files cannot store.
#include "codepagevalidator.h"

#include "linefile.h"

namespace Ui {

CodePageValidator::CodePageValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State CodePageValidator::validate(QString &input, int &pos) const
{
    if (Core::LineFile::isEncodable(input))
        return Acceptable;
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // A character outside the basic plane comes as two halves, neither of which encodes.
        if (!Core::LineFile::isEncodable(c))
            continue;
        kept += c;
        if (i < pos)
            ++keptBeforeCursor;
    }
    input = kept;
    pos = keptBeforeCursor;
    return Acceptable;
}

} // namespace Ui
