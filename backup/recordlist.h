// The list of one pane: one line per record, item i belonging to record i.
#pragma once

#include "keepselection.h"

#include <QListView>

class RecordListModel;

// A list box that keeps up with files of a hundred thousand records: the lines live in one
// plain list behind the view, without an object per item. It never sorts itself, its items are not
// edited in place, and the user cannot take its selection away.
class RecordList : public Ui::KeepSelection<QListView>
{
    Q_OBJECT
public:
    explicit RecordList(QWidget *parent = nullptr);

    int count() const;
    QString text(int row) const;
    QStringList texts() const;

    // Replaces every item; none is current afterwards.
    void setTexts(const QStringList &texts);

    // The current item, -1 for none; setting it also selects it.
    int currentRow() const;
    void setCurrentRow(int row);
    // The selected item, -1 for none.
    int selectedRow() const;

Q_SIGNALS:
    // Another item is selected, by a click, a key or the program. A click makes its item current
    // before it selects it, so this is what tells that the click is complete.
    void selectedRowChanged(int row);

private:
    RecordListModel *m_model;
};
