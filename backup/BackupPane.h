// One pane of the backup tool: an appointments file held line for line, its list of records and
// its half of the info bar. The source pane and the backup pane are two of these.
#pragma once

#include "recordfile.h"

#include <QString>

class QLabel;
class QWidget;
class RecordList;

class BackupPane
{
public:
    struct Widgets
    {
        RecordList *list;
        QLabel *loaded; // "Bestand geladen"
        QLabel *datum;
        QLabel *alarmTijd;
        QLabel *tijd;
        QLabel *geweest;
    };

    // `noFileText` is what the user is told when an action needs the pane's file and none is
    // open; messages go to `owner`.
    BackupPane(Core::RecordLayout layout, const Widgets &widgets, const QString &noFileText,
               QWidget *owner);

    // The open file; empty while the pane has none.
    const QString &fileName() const { return m_fileName; }
    // Whether a file is open; if not, the user is told so.
    bool isOpenOrSay() const;
    const QStringList &lines() const { return m_file.lines(); }
    Core::RecordLayout layout() const { return m_file.layout(); }
    // The listed items; a partial last record of a damaged file is one of them.
    int count() const;
    // The selected item: the current one when it is also selected, else -1.
    int selectedRow() const;
    QString item(int index) const;
    // The five lines of an item, and the item named so that a write finds it again.
    QStringList record(int index) const;
    Core::RecordRef ref(int index) const;

    // No file open: an empty list, no "Bestand geladen", "n.v.t." in the info bar.
    void close();
    // Reads the file and returns its lines. The pane shows them only after show(); until then it
    // stays closed. Throws PlatformError when the file cannot be read.
    const QStringList &read(const QString &path);
    // Shows the file just read with its first item selected.
    void show();
    // Shows the selected record in the info bar.
    void showDetails();

    // Makes the changes in the pane's file and writes it (with `arrange` applied) under its
    // lock, keeping what another program wrote meanwhile; then shows it with item `select`
    // selected (the nearest one that exists; -1 for none). A change whose record another program
    // removed is left out, and the user is told so. When the write fails the pane shows the
    // changes all the same, and the platform error goes on to the central error box.
    void write(const QList<Core::RecordChange> &changes, int select,
                 const Core::RecordFile::Arrange &arrange = {});

private:
    void fill(int select);

    Core::RecordFile m_file;
    Widgets m_widgets;
    QString m_noFileText;
    QWidget *m_owner;
    QString m_fileName;
};
