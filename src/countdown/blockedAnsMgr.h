#pragma once

#include <QList>

// The answer rows shut behind a door during one question of the countdown
// game, and the choice of the row the next door shuts. Rows are display
// positions: 0 is the top row.
class blockedAnsMgr
{
public:
    virtual ~blockedAnsMgr() = default;

    // Records the row as shut.
    virtual void addToBlocked(qint64 position);
    // The number of answers the current question shows.
    virtual void setTotAns(qint64 count);
    // True when the row has been shut on this question.
    virtual bool isBlocked(qint64 position) const;
    // Opens every row again; the answer count stays until the next setTotAns.
    virtual void reinit();
    // The row door 1, 2 or 3 shuts, drawn evenly from the open wrong rows with
    // the shared generator and recorded; -1 when that door stays open on a
    // question of this many answers (at least one wrong row always stays open).
    virtual qint64 getDoorToClose(qint64 door, qint64 correctPosition);

    const QList<qint64> &blockedList() const { return m_blocked; }
    qint64 totAnswers() const { return m_totAnswers; }

private:
    QList<qint64> m_blocked;
    qint64 m_totAnswers = 0;
};
