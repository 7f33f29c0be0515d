#include "countdown/blockedAnsMgr.h"
#include "app/Globals.h"

#include <QRandomGenerator>

void blockedAnsMgr::addToBlocked(qint64 position)
{
    m_blocked.append(position);
}

void blockedAnsMgr::setTotAns(qint64 count)
{
    m_totAnswers = count;
}

bool blockedAnsMgr::isBlocked(qint64 position) const
{
    return m_blocked.contains(position);
}

void blockedAnsMgr::reinit()
{
    m_blocked.clear();
}

qint64 blockedAnsMgr::getDoorToClose(qint64 door, qint64 correctPosition)
{
    if (door + m_totAnswers <= 5)
        return -1;
    // Every open wrong row is a candidate; drawing among them alone keeps each
    // equally likely and can never run on without end.
    QList<qint64> open;
    for (qint64 p = 0; p < m_totAnswers; ++p)
        if (p != correctPosition && !isBlocked(p))
            open.append(p);
    // One wrong row is always left open.
    if (open.size() < 2)
        return -1;
    QRandomGenerator *gen = Globals::r ? Globals::r.get() : QRandomGenerator::global();
    const qint64 chosen = open.at(qsizetype(gen->bounded(quint32(open.size()))));
    addToBlocked(chosen);
    return chosen;
}
