// A run with nothing to do reads no file: the last run that left nothing to do keeps what it knew
// (its token, the day and zone, the files as it left them), and while the files are as it left
// them and the server lists nothing since that token, there is nothing to compare.
#include "syncquiet.h"

#include "programfolder.h"
#include "records.h"
#include "uidfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Core::Sync {

QString QuietRun::toText() const
{
    QJsonArray stamps;
    for (const FileStamp::Stamp &stamp : files)
        stamps.append(QJsonArray{stamp.exists, QString::number(stamp.size),
                                 QString::number(stamp.modifiedNs),
                                 QString::number(stamp.changedNs),
                                 QString::number(stamp.identity)});
    const QJsonObject json{{QStringLiteral("account"), account},
                           {QStringLiteral("token"), token},
                           {QStringLiteral("ctag"), ctag},
                           {QStringLiteral("day"), day},
                           {QStringLiteral("zone"), zone},
                           {QStringLiteral("files"), stamps}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::optional<QuietRun> QuietRun::fromText(const QString &text)
{
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    if (json.isEmpty())
        return std::nullopt;
    QuietRun quiet;
    quiet.account = json.value(QStringLiteral("account")).toString();
    quiet.token = json.value(QStringLiteral("token")).toString();
    quiet.ctag = json.value(QStringLiteral("ctag")).toString();
    quiet.day = json.value(QStringLiteral("day")).toString();
    quiet.zone = json.value(QStringLiteral("zone")).toString();
    for (const QJsonValue &value : json.value(QStringLiteral("files")).toArray()) {
        const QJsonArray fields = value.toArray();
        FileStamp::Stamp stamp;
        stamp.exists = fields.at(0).toBool();
        stamp.size = fields.at(1).toString().toLongLong();
        stamp.modifiedNs = fields.at(2).toString().toLongLong();
        stamp.changedNs = fields.at(3).toString().toLongLong();
        stamp.identity = fields.at(4).toString().toULongLong();
        quiet.files.append(stamp);
    }
    if (quiet.account.isEmpty() || (quiet.token.isEmpty() && quiet.ctag.isEmpty()) ||
        quiet.files.size() != 4)
        return std::nullopt;
    return quiet;
}

QList<FileStamp::Stamp> dataFileStamps(const QString &dataFolder)
{
    QList<FileStamp::Stamp> stamps;
    for (const QString &name : {DataFiles::Afspraken, DataFiles::Herhaald, DataFiles::Verjaardagen,
                                UidFile::FileName})
        stamps.append(FileStamp::of(ProgramFolder::pathIn(dataFolder, name)));
    return stamps;
}

} // namespace Core::Sync
