// The backup tool's edit dialog "Afspraak wijzigen": one appointment, field by field.
#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QToolButton;
namespace Ui {
class MaskedField;
}

class TWijzigenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWijzigenForm(QWidget *parent = nullptr);

    // Fills every field from a record's five lines (date, alarm time, time, description, flag),
    // so nothing carries over from an earlier edit.
    void fill(const QStringList &record);
    // The five lines as the fields give them; the flag is "0" for "Nee" and "1" for "Ja".
    QStringList record() const;
    // Whether the user changed "Geweest" from what the record showed.
    bool geweestChanged() const;

public Q_SLOTS:
    void Ok_BtnClick();
    void Annuleren_BtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool DatumKeyDown(const QKeyEvent *key);

    Ui::MaskedField *Datum = nullptr;
    Ui::MaskedField *Tijd = nullptr;
    Ui::MaskedField *AlarmTijd = nullptr;
    QLineEdit *Beschrijving = nullptr;
    QComboBox *Geweest = nullptr;
    int m_shownGeweest = 0;
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;
};
