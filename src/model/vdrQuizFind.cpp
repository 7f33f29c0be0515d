// Searching the quiz's text as the reader sees it, and replacing in every question.
#include "model/vdrQuiz.h"

#include "model/StyledFind.h"

#include <QTextDocument>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <exception>
#include <utility>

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
    // Each question is rewritten with a document of its share's own; the questions are
    // independent, so a large quiz is shared out over Qt's threads, as many as the cores
    // the process may run on (its CPU set, not every core of the machine).
    const auto replaceIn = [&](qsizetype from, qsizetype to) {
        QTextDocument scratch;
        for (qsizetype i = from; i < to; ++i) {
            qData &q = myData[i];
            q.DoReplaceTxt(find, replace, qData::kFieldCount - 1, &scratch);
            q.setExplanation(StyledFind::replaceAll(q.getExplanation(), find, replace, &scratch));
        }
    };
    constexpr qsizetype kPerShare = 256;
    const qsizetype n = myData.size();
    const qsizetype shares = qBound<qsizetype>(1, n / kPerShare, qsizetype(qMax(1, QThread::idealThreadCount())));
    if (shares == 1) {
        replaceIn(0, n);
        return;
    }
    myData.detach();
    const qsizetype chunk = (n + shares - 1) / shares;
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype start = 0; start < n; start += chunk)
        ranges.append({start, qMin(n, start + chunk)});
    // A share that fails (out of memory, say) ends the replacing once the others have
    // ended; its exception is thrown again here as itself, for the caller's handling.
    try {
        QtConcurrent::blockingMap(ranges,
                                  [&](const std::pair<qsizetype, qsizetype> &r) { replaceIn(r.first, r.second); });
    } catch (const QUnhandledException &e) {
        if (e.exception())
            std::rethrow_exception(e.exception());
        throw;
    }
}
