// The entry dialog of one birthday: day and month, and name.
#pragma once

#include "EntryDialog.h"

class TVerjaardagInvoerenForm : public EntryDialog
{
    Q_OBJECT
public:
    explicit TVerjaardagInvoerenForm(QWidget *parent = nullptr);

    // Loads the fields; the focus goes to the date.
    void setFields(const QString &datum, const QString &name);
    void setRecord(const QStringList &record) override;
    // The two lines of the birthday as typed.
    QStringList record() const override;

public Q_SLOTS:
    void Ok_BtnClick() override;

private:
    bool DatumKeyDown(const QKeyEvent *key);

public:
    QLabel *DatumLbl = nullptr;
    Ui::MaskedField *Datum = nullptr;
    QLabel *BvLbl = nullptr;
    QLabel *NaamLbl = nullptr;
    QLineEdit *Naam = nullptr;
};
