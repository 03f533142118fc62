// The pattern of Planwacht's three list dialogs: the list of records with its detail strip, the
// button column and the popup menu with the same commands.
#pragma once

#include "appointmentbook.h"
#include "editing.h"

#include <QDialog>
#include <optional>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class TPlanwachtForm;

// The pattern of the three list dialogs: the list of records on the left with a strip of details
// under it, the button column on the right and a popup menu with the same commands. Item k of the
// list is record k of the book's list; when the book's list changes under the open dialog (the
// alarm's marks, a merge with another program's write) the dialog is filled again and keeps its
// selection on the same record. Changes name their record by identity, never by its index. A list
// with items always has one selected item: no click on empty space takes it away.
class TLijstDialoog : public QDialog
{
    Q_OBJECT
public:
    // Fills the list and the details and selects the first item.
    void vul(const Core::Lijstvulling &vulling);
    // The same with what the book's list holds now.
    void vulUitBoek() { vul(vulling()); }
    // The selected item, -1 with an empty list.
    int gekozen() const;
    QString gekozenItem() const;
    // The selected record, named so that it is found again in a list that changed since.
    std::optional<Core::RecordRef> gekozenRecord() const { return m_gekozenRecord; }

public Q_SLOTS:
    virtual void Nieuw_BtnClick() = 0;
    virtual void Wijzig_BtnClick() = 0;
    // Deletes the selected record after the pattern's confirmation.
    void Verwijderen_BtnClick();
    void Sluiten_BtnClick();

protected:
    // `woord` names a record in the buttons' hints ("afspraak", "verjaardag").
    TLijstDialoog(TPlanwachtForm &planwacht, Core::AppointmentBook::List lijst, const char *naam,
                  const QString &caption, const char *lijstNaam, const QString &woord,
                  QWidget *parent);

    // What the list shows of the book's list now.
    virtual Core::Lijstvulling vulling() const = 0;
    // Makes the user's change through the main window; afterwards the dialog is filled again
    // with the first item selected, also when the write failed.
    void bewaar(const Core::RecordChange &wijziging);

    // A label pair in the strip under the list; `breedste` is the widest text it will show.
    QLabel *detail(const char *lblNaam, const QString &caption, const char *naam,
                   const QString &breedste);
    // Once the details are in place: the dialog takes its fixed size.
    void maakAf();
    // Shows the selected item's details (the dialog's ...ListClick).
    virtual void LijstClick() = 0;
    // The detail line of the selected item, or "n.v.t." with an empty list.
    QString detailVanGekozen(int offset) const;
    // A detail label shows the text whole in its hint when it is too long for the strip.
    static void zetDetail(QLabel *label, const QString &tekst);

    // A double-click anywhere in the list, also below its items, changes the selected item.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

    TPlanwachtForm &PlanwachtForm;
    Core::Lijstvulling DetailLijst;

public:
    QListWidget *Lijst = nullptr;
    QFrame *Bevel1 = nullptr;
    QFrame *B1 = nullptr;
    QFrame *B2 = nullptr;
    QFrame *B3 = nullptr;
    QToolButton *Sluiten_Btn = nullptr;
    QToolButton *Nieuw_Btn = nullptr;
    QToolButton *Wijzig_Btn = nullptr;
    QToolButton *Verwijderen_Btn = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Nieuw1 = nullptr;
    QAction *Wijzigen1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Verwijderen1 = nullptr;

private:
    // Remembers the selected record and shows its details.
    void toonGekozen();
    // The book's list changed under the open dialog.
    void volgBoek();

    Core::AppointmentBook::List m_lijst;
    std::optional<Core::RecordRef> m_gekozenRecord;
    QHBoxLayout *m_strook = nullptr;
};
