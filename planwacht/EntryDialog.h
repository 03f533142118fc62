// What Planwacht's three entry dialogs have in common: captioned fields in one column, OK and
// Annuleren under them, their Enter and Escape keys, and the fixed window.
#pragma once

#include "dialogparts.h"

#include <QDialog>

class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
namespace Ui {
class MaskedField;
}

class EntryDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog modally; true when it closed with OK.
    bool toon();
    // Loads the fields from a record's lines in their order; no lines for a new record. The
    // focus goes to the first field.
    virtual void setRecord(const QStringList &record) = 0;
    // The record's lines as entered.
    virtual QStringList record() const = 0;

public Q_SLOTS:
    // Closes the dialog with OK once the fields pass the dialog's own checks.
    virtual void Ok_BtnClick() = 0;
    void Annuleren_BtnClick();

protected:
    EntryDialog(const char *name, const QString &caption, QWidget *parent);

    // A field for a date or a time, as wide as `widest` in its font.
    Ui::MaskedField *maskedField(const char *name, const QString &mask, const QString &widest);
    // A field for a description or a name; it takes only what the data files can hold.
    QLineEdit *textField(const char *name);
    // A caption over its field, or over a row of controls with its field, next in the column;
    // the caption names the field for screen readers.
    QLabel *addField(const char *labelName, const QString &caption, QWidget *field);
    QLabel *addField(const char *labelName, const QString &caption, QLayout *row, QWidget *field);
    // Once the fields are in: OK and Annuleren under them, the key presses of `fields` to
    // `keyHandler`, and the window at least `designed`.
    void finish(QSize designed, std::initializer_list<QWidget *> fields,
                std::function<bool(const QKeyEvent *)> keyHandler);

public:
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;

private:
    QLabel *addCaption(const char *labelName, const QString &caption, QWidget *field);

    QVBoxLayout *m_column;
};
