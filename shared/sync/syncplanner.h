// The plan's own parts, shared by its two files: one step per event (its decision and what
// carrying it out needs) and the planner that decides the steps (syncplan.cpp) and carries them
// out here (synchere.cpp). Only those two include this.
#pragma once

#include "syncrun.h"

#include <optional>

namespace Core::Sync {

struct PlanStep
{
    PlanStep(Decision decision, QString href, QString etag, int local = -1, int removed = -1)
        : decision(decision)
        , href(std::move(href))
        , etag(std::move(etag))
        , local(local)
        , removed(removed)
    {}

    Decision decision = Decision::Unchanged;
    QString href;
    QString etag;
    int local = -1;   // the record here (snapshot index)
    int removed = -1; // or the removed entry
    std::optional<Ical::MappedRecord> there;
    bool pairedByMatch = false;
    bool ahead = true;      // dated today or later: what the guard counts
    bool rollBack = false; // a change of the server's after a listing from nothing
};

class Planner
{
public:
    explicit Planner(SyncRun &run)
        : m_run(run)
        , m_snapshot(run.snapshot)
    {}

    void decideObject(const QString &href, const Fetched *server, bool gone);
    void guard();
    void carryOut();

private:
    Sides thereSides(Sides sides, const Ical::MappedRecord *record) const;
    void pairNew(const QString &href, const Fetched &server, const Ical::MappedRecord &record);
    int unlinked(const Ical::MappedRecord &record, bool &byUid);
    void planFree(const QString &href, const Fetched &server, bool firstSeen);
    void carryOut(const PlanStep &step);
    void carryOutNew(const PlanStep &step);
    QStringList incoming(const Ical::MappedRecord &record, const Local *local) const;
    QJsonObject recordState(const QString &href, const QString &etag,
                            const QStringList &base) const;
    void addRecord(const PlanStep &step, const QStringList &lines);
    void reidentify(const Local &local, const CalendarIdentity &identity);
    void keepEtag(const PlanStep &step, const Local &local, const QStringList &base);

    SyncRun &m_run;
    Snapshot &m_snapshot;
    QList<PlanStep> m_steps;
    // The records here no sync knows yet, by list and calendar key, and by match key.
    std::optional<QHash<QString, int>> m_byKey;
    QHash<QString, QList<int>> m_byMatch;
};

} // namespace Core::Sync
