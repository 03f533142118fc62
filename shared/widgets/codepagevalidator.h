// Keeps characters out of text fields that the data files cannot store.
#pragma once

#include <QValidator>

namespace Ui {

// The data files hold single bytes of the Windows-1252 code page. A character without a byte
// there would be changed on saving, so the field never takes it: typed, it does not appear;
// pasted with other text, the rest is taken without it.
class CodePageValidator : public QValidator
{
    Q_OBJECT
public:
    explicit CodePageValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

} // namespace Ui
