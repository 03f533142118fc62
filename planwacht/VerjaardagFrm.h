// The list dialog of the birthdays, with new, change and delete.
#pragma once

#include "Dialoogdelen.h"
#include "trackedfile.h"

class QLabel;

class TVerjaardagForm : public TLijstDialoog
{
    Q_OBJECT
public:
    explicit TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    void VerjaardagenListClick();

public Q_SLOTS:
    void Nieuw_BtnClick() override;
    void Wijzig_BtnClick() override;
    void Verwijderen_BtnClick() override;

protected:
    void LijstClick() override { VerjaardagenListClick(); }

private:
    // Sorts by month and day, saves and fills the list again after a change.
    void bewaar(const Core::RecordChange &wijziging);

public:
    QListWidget *VerjaardagenList = nullptr;
    QLabel *Datum = nullptr;
};
