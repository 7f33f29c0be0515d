// Searching the quiz's text as the reader sees it, and replacing in every question.
#include "model/vdrQuiz.h"

#include "model/StyledFind.h"

#include <QTextDocument>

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
    QTextDocument scratch;
    for (qData &q : myData) {
        q.DoReplaceTxt(find, replace, qData::kFieldCount - 1, &scratch);
        q.setExplanation(StyledFind::replaceAll(q.getExplanation(), find, replace, &scratch));
    }
}
