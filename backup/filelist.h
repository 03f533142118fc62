// The backup tool's file list: the "*.bak" files of one folder, one of them selectable.
#pragma once

#include "keepselection.h"

#include <QListWidget>

// The names are read when the folder is set or on `reread`, in alphabetical order, with none
// selected; they are not watched, so a file changed or removed by another program never moves
// the selection by itself. Once a file is chosen, only the choice of another one changes it.
class FileList : public Ui::KeepSelection<QListWidget>
{
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    QString directory() const { return m_directory; }
    void setDirectory(const QString &path);
    // Reads the folder's names anew; none is selected afterwards.
    void reread();

    // The full path of the selected file; empty when none is selected.
    QString fileName() const;
    // Selects the listed file with this path, without reporting it.
    void setFileName(const QString &path);

    // The window gives it its size; it asks for no more than its minimum.
    QSize sizeHint() const override { return minimumSize(); }

Q_SIGNALS:
    // The user selected another file.
    void fileChanged();

private:
    QString m_directory;
    QString m_reported;
};
