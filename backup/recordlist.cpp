// The list of one pane: one line per record, item i belonging to record i.
#include "recordlist.h"

#include "plaintext.h"

#include <QAbstractListModel>

class RecordListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A valid parent is a row, and rows have no children; only the invalid root index counts
        // the lines.
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_lines.at(index.row());
        if (role == Qt::ToolTipRole)
            return Ui::plainToolTip(m_lines.at(index.row()));
        return {};
    }

    const QStringList &lines() const { return m_lines; }
    void reset(const QStringList &lines)
    {
        // The reset makes the view drop its current item and selection without a selectionChanged
        // signal, so selectedRowChanged stays silent until a row is set again.
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }

private:
    QStringList m_lines;
};

RecordList::RecordList(QWidget *parent)
    : KeepSelection(parent)
    , m_model(new RecordListModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT selectedRowChanged(selectedRow()); });
}

int RecordList::count() const
{
    return m_model->rowCount();
}

QString RecordList::text(int row) const
{
    // A row out of range, such as the -1 of selectedRow(), gives an empty string.
    return m_model->lines().value(row);
}

QStringList RecordList::texts() const
{
    return m_model->lines();
}

void RecordList::setTexts(const QStringList &texts)
{
    m_model->reset(texts);
}

int RecordList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RecordList::setCurrentRow(int row)
{
    // Clearing takes away both the current item and the selection. BackupPane::fill relies on it
    // for an empty list, where min(0, 0 - 1) passes -1.
    if (row < 0 || row >= count()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}

int RecordList::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}
