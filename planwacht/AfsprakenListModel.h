// The lines of the main window's appointment list, made from the book's records as they are shown.
#pragma once

#include "appointmentbook.h"

#include <QAbstractListModel>

// Row i is the line of appointment record i (a partial last record included). Lines are made
// when the view asks for them, so a large file costs the window no second copy of itself.
class AfsprakenListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit AfsprakenListModel(const Core::AppointmentBook &book, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Every line, as the list shows them.
    QStringList stringList() const;

    // The book's appointments changed: every row is made anew.
    void refresh();

private:
    const Core::AppointmentBook &m_book;
    int m_rows = 0;
};
