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
class EntryDialog;

// The pattern of the three list dialogs: the list of records on the left with a strip of details
// under it, the button column on the right and a popup menu with the same commands. Item k of the
// list is record k of the book's list; when the book's list changes under the open dialog (the
// alarm's marks, a merge with another program's write) the dialog is filled again and keeps its
// selection on the same record. Changes name their record by identity, never by its index. A list
// with items always has one selected item: no click on empty space takes it away. New and changed
// records are entered in the dialog's entry dialog.
class TListDialog : public QDialog
{
    Q_OBJECT
public:
    // Fills the list and the details and selects the first item.
    void fillWith(const Core::ListFill &fill);
    // The same with what the book's list holds now.
    void fillFromBook() { fillWith(fill()); }
    // Fills the list from the book and shows the dialog modally.
    void showList();
    // The selected item, -1 with an empty list.
    int selectedRow() const;
    QString selectedItem() const;
    // The selected record, named so that it is found again in a list that changed since.
    std::optional<Core::RecordRef> selectedRecord() const { return m_selectedRecord; }

public Q_SLOTS:
    // A new record, entered in the entry dialog, added to the book.
    void Nieuw_BtnClick();
    // The selected record changed in the entry dialog.
    void Wijzig_BtnClick();
    // Deletes the selected record after the pattern's confirmation.
    void Verwijderen_BtnClick();
    void Sluiten_BtnClick();

protected:
    // `word` names a record in the buttons' hints ("afspraak", "verjaardag"); `editor` enters
    // new and changed records.
    TListDialog(Core::AppointmentBook &book, Core::AppointmentBook::List list, EntryDialog &editor,
                const char *name, const QString &caption, const char *listName,
                const QString &word, QWidget *parent);

    // What the list shows of the book's list now.
    virtual Core::ListFill fill() const = 0;
    // Makes the user's change through the book; afterwards the dialog is filled again with the
    // first item selected, also when the write failed.
    void save(const Core::RecordChange &change);

    // A label pair in the strip under the list; `widest` is the widest text it will show.
    QLabel *detail(const char *labelName, const QString &caption, const char *name,
                   const QString &widest);
    // Once the details are in place: the dialog takes its fixed size.
    void finish();
    // Shows the selected item's details (the dialog's ...ListClick).
    virtual void ListClick() = 0;
    // The detail line of the selected item, or "n.v.t." with an empty list.
    QString detailOfSelected(int offset) const;
    // A detail label shows the text whole in its hint when it is too long for the strip.
    static void setDetail(QLabel *label, const QString &text);

    // A double-click anywhere in the list, also below its items, changes the selected item.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

    Core::AppointmentBook &m_book;
    Core::ListFill DetailLijst;

public:
    QListWidget *ItemList = nullptr;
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
    void showSelected();
    // The book's list changed under the open dialog.
    void followBook();

    Core::AppointmentBook::List m_list;
    EntryDialog &m_editor;
    std::optional<Core::RecordRef> m_selectedRecord;
    QHBoxLayout *m_strip = nullptr;
};
