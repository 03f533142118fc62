// Lists whose user can move the selection but never take it away.
#pragma once

#include <QItemSelectionModel>

namespace Ui {

// A single-selection list view that behaves as the programs' list boxes were designed: a click on
// the empty space below the items, and Ctrl+click or Ctrl+Space on the selected item, leave the
// selection as it is. A list with items thus keeps its one selected item, and what the window
// shows of that item, and does with it, stays true.
template<typename View> class KeepSelection : public View
{
public:
    using View::View;

protected:
    QItemSelectionModel::SelectionFlags
    selectionCommand(const QModelIndex &index, const QEvent *event = nullptr) const override
    {
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        const QItemSelectionModel::SelectionFlags command = View::selectionCommand(index, event);
        if (command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }
};

} // namespace Ui
