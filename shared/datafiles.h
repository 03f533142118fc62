// Planwacht's three data files: created when missing, loaded and saved as this program last saw
// them, and watched for changes that another program makes.
#pragma once

#include "trackedfile.h"

#include <QFileSystemWatcher>
#include <QObject>

namespace Core {

class DataFiles : public QObject
{
    Q_OBJECT
public:
    enum Soort { Afspraken, Herhaald, Verjaardagen };

    explicit DataFiles(QObject *parent = nullptr);

    // The files lie in this folder from now on; watching it starts.
    void setFolder(const QString &folder);
    QString path(Soort soort) const { return m_files[soort].path(); }

    // Writes `lines` as the file when there is none yet.
    void maakAlsOntbreekt(Soort soort, const QStringList &lines);
    QStringList laad(Soort soort);

    // Writes `lines`, which hold `changes` already. The appointments and birthdays are put in
    // their order first when `sorteren` is set. When another program changed the file since it
    // was last read or written here, the changes are made again on its contents instead (see
    // writeChanges), and `lines` end up as what the file holds.
    WriteOutcome bewaar(Soort soort, QStringList &lines, const QList<RecordChange> &changes,
                        bool sorteren = true);

    // The files another program changed (or removed) since they were last read or written here.
    QList<Soort> gewijzigd();

Q_SIGNALS:
    // Something in the folder or in one of the files changed on disk; gewijzigd() tells whether
    // it was another program's doing.
    void mogelijkGewijzigd();

private:
    void volgBestanden();

    TrackedFile m_files[3];
    QFileSystemWatcher m_watcher;
};

} // namespace Core
