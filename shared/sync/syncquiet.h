// A run with nothing to do reads no file: the last run that left nothing to do keeps what it knew
// (its token, the day and zone, the files as it left them), and while the files are as it left
// them and the server lists nothing since that token, there is nothing to compare.
#pragma once

#include "filestamp.h"

#include <QList>
#include <QString>

#include <optional>

namespace Core::Sync {

struct QuietRun
{
    QString account;
    QString token; // the sync-token the run kept
    QString ctag;  // or, for a server without tokens, the ctag
    QString day;
    QString zone;
    QList<FileStamp::Stamp> files; // the three data files and the UID file

    QString toText() const;
    static std::optional<QuietRun> fromText(const QString &text);
};

// The stamps of the data folder's three data files and UID file, in that order.
QList<FileStamp::Stamp> dataFileStamps(const QString &dataFolder);

} // namespace Core::Sync
