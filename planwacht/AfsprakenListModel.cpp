// The lines of the main window's appointment list, made from the book's records as they are shown.
#include "AfsprakenListModel.h"

#include "sorting.h"

// Turns the book's appointments into list rows, keeping no text of its own: refresh() fixes the
// row count, and each line is built from the book's present records on request. So refresh() has
// to follow a change in the book.
AfsprakenListModel::AfsprakenListModel(const Core::AppointmentBook &book, QObject *parent)
    : QAbstractListModel(parent)
    , m_book(book)
{
}

int AfsprakenListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so the list stays flat.
    return parent.isValid() ? 0 : m_rows;
}

QVariant AfsprakenListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows)
        return {};
    return Core::afspraakListLine(m_book.afspraken(), index.row());
}

QStringList AfsprakenListModel::stringList() const
{
    QStringList lines;
    lines.reserve(m_rows);
    for (int row = 0; row < m_rows; ++row)
        lines.append(Core::afspraakListLine(m_book.afspraken(), row));
    return lines;
}

void AfsprakenListModel::refresh()
{
    beginResetModel();
    m_rows = Core::Layouts::Afspraken.recordCount(m_book.afspraken().size());
    endResetModel();
}
