// Keeps characters out of text fields that the data files cannot store.
#include "codepagevalidator.h"

#include "linefile.h"

#include <algorithm>

namespace Ui {

CodePageValidator::CodePageValidator(QObject *parent)
    : QValidator(parent)
{}

namespace {

// A line break or a NUL byte has a code page byte, but stored inside a line it would split the
// record or end the file early when it is read back.
bool isStorable(QChar c)
{
    return c != u'\r' && c != u'\n' && c != QChar(0) && Core::LineFile::isEncodable(c);
}

} // namespace

QValidator::State CodePageValidator::validate(QString &input, int &pos) const
{
    if (std::all_of(input.cbegin(), input.cend(), isStorable))
        return Acceptable;
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // A character outside the basic plane comes as two halves, neither of which encodes.
        if (!isStorable(c))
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
