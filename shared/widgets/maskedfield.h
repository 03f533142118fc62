// Entry field with a fixed edit mask for dates, times and days of the month.
#pragma once

#include <QLineEdit>
#include <QVector>

namespace Ui {

// A one-line field whose text always has the mask's full length: the separators stand in place
// and every unfilled position reads as a blank, so "  -  -    " is an empty date and " 9:30" a
// time without its first hour digit.
//
// The mask is written in the edit-mask notation the data files were designed with
// ("!90:00;1;_"): "0" is a required digit, "9" an optional one, "/" the date separator "-", ":"
// the time separator, "\" makes the next character a plain separator, and the part after the
// last ";" is the character that shows an unfilled position while editing.
//
// Only digits go into digit positions and the caret skips the separators; a blank typed there
// leaves the position unfilled, which is how a time without its first hour digit is typed. When the
// user changed the field and then moves the focus away with Tab or a click while a required
// position is still unfilled, the field beeps, takes the focus back and raises the platform error
// "Invalid input value.  Use escape key to abandon changes". Enter and buttons that take no focus
// leave the field as it stands.
class MaskedField : public QLineEdit
{
    Q_OBJECT
public:
    static const QString TijdMask;     // HH:MM, the first hour digit optional
    static const QString DatumMask;    // DD-MM-YYYY
    static const QString DagMaandMask; // DD-MM

    explicit MaskedField(const QString &editMask, QWidget *parent = nullptr);

    QString editMask() const { return m_editMask; }

    // The text as stored: full length, blanks for unfilled positions.
    QString value() const;
    // Loads a stored text; blanks leave their positions unfilled, an empty text blanks them all.
    // The field counts as unchanged afterwards.
    void setValue(const QString &value);

    // Whether every required position holds a digit.
    bool isComplete() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString m_editMask;
    QVector<bool> m_required; // per position of the text
    QChar m_blank;
};

} // namespace Ui
