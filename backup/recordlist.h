// The list of one pane: one line per record, item i belonging to record i.
#pragma once

#include <QListView>

class RecordListModel;

// A list box that keeps up with files of a hundred thousand records: the lines live in one
// plain list behind the view, without an object per item. It never sorts itself and its items
// are not edited in place.
class RecordList : public QListView
{
    Q_OBJECT
public:
    explicit RecordList(QWidget *parent = nullptr);

    int count() const;
    QString text(int row) const;
    QStringList texts() const;

    // Replaces every item; none is current afterwards.
    void setTexts(const QStringList &texts);
    // Appends behind the last item; the current item stays as it was.
    void addTexts(const QStringList &texts);
    void setText(int row, const QString &text);
    void removeRow(int row);

    // The current item, -1 for none; setting it also selects it.
    int currentRow() const;
    void setCurrentRow(int row);
    // The current item when it is also selected, else -1.
    int selectedRow() const;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    RecordListModel *m_model;
};
