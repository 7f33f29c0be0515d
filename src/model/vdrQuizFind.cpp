// Searching the quiz's text as the reader sees it, and replacing in every question.
#include "model/vdrQuiz.h"

#include "model/StyledFind.h"

#include <QTextDocument>
#include <QThread>

#include <thread>
#include <vector>

bool vdrQuiz::findString(const QString &text)
{
    if (!hasQuestion(curQNum) || text.isEmpty())
        return false;
    const qData &q = myData.at(curQNum);
    for (int f = 0; f < qData::kFieldCount; ++f) {
        const QString stored = q.getQorA(quint8(f));
        // A group's marker is not shown, so it is never a match.
        if (f == 3 && q.QType() == 2 && (isMatchMarker(stored, true) || isMatchMarker(stored, false)))
            continue;
        if (StyledFind::contains(stored, text))
            return true;
    }
    return false;
}

void vdrQuiz::doReplaceAll(const QString &find, const QString &replace)
{
    if (find.isEmpty())
        return;
    // Each question is rewritten by one worker with a document of its own; the
    // questions are independent, so a large quiz is shared out over the cores the
    // process may run on (its CPU set, not every core of the machine).
    const auto replaceIn = [&](qsizetype from, qsizetype to) {
        QTextDocument scratch;
        for (qsizetype i = from; i < to; ++i) {
            qData &q = myData[i];
            q.DoReplaceTxt(find, replace, qData::kFieldCount - 1, &scratch);
            q.setExplanation(StyledFind::replaceAll(q.getExplanation(), find, replace, &scratch));
        }
    };
    constexpr qsizetype kPerWorker = 256;
    const qsizetype n = myData.size();
    const qsizetype workers = qBound<qsizetype>(1, n / kPerWorker, qsizetype(qMax(1, QThread::idealThreadCount())));
    if (workers == 1) {
        replaceIn(0, n);
        return;
    }
    myData.detach();
    std::vector<std::thread> pool;
    const qsizetype chunk = (n + workers - 1) / workers;
    for (qsizetype start = chunk; start < n; start += chunk)
        pool.emplace_back(replaceIn, start, qMin(n, start + chunk));
    replaceIn(0, qMin(n, chunk));
    for (std::thread &t : pool)
        t.join();
}
