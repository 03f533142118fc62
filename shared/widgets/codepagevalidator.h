// Keeps characters out of text fields that the data files cannot store, and says which.
#pragma once

#include <QValidator>

#include <functional>

namespace Ui {

// The data files hold single bytes of the Windows-1252 code page. A character without a byte
// there would be changed on saving, so the field never takes it: typed, it does not appear;
// pasted with other text, the rest is taken without it. Either way the field beeps and a message
// names the characters left out, once for what one edit brought.
class CodePageValidator : public QValidator
{
    Q_OBJECT
public:
    explicit CodePageValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // The message a user gets for the characters left out.
    static QString refusedMessage(const QString &characters);

    // The beep that comes with the message; tests listen in. Pass nothing to restore it.
    using Beeper = std::function<void()>;
    static void setBeeper(Beeper beeper);

private:
    void announce();

    // What the edits since the last message left out, each character once.
    mutable QStringList m_refused;
};

} // namespace Ui
