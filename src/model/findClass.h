#pragma once

#include <QString>

#include <functional>

// The progress of the quiz editor's find and replace: the texts, whether the
// search runs through the whole quiz, and where in the current question the
// next search starts. The question panels walk curField and curPosition through
// the fields on screen; searchMgr walks on through the quiz (gCurQuiz).
class findClass
{
public:
    // Has the editor show question and run its find on it with the two texts; returns the
    // question it shows. Set by the editor; without it the walk only makes the question current.
    using ShowMatch = std::function<qint64(const QString &search, const QString &replace)>;

    findClass();
    virtual ~findClass() = default;

    qint64 curField = 0;       // 0 the question, 1 to 7 the answers (or a row of a list)
    bool QuesFldsDone = false; // the first of a panel's two field groups is done
    qint64 curPosition = 0;    // where the next search in curField starts, from 1; 0 from the start

    // Back to the first field; a search limited to the question also forgets its texts.
    virtual void reinitVars();
    // Runs reinitVars.
    virtual void Constructor();
    // On to the next field, from its start.
    virtual void increFld();
    // Asks whether to search on from the beginning of the quiz; true for "Yes".
    virtual bool askContFromTop();
    virtual void setSearchParams(const QString &search, const QString &replace, bool isGlobal);
    // Continues the search after the current question: ends it, or shows the next question
    // holding the text, asking at the end of the quiz whether to start over.
    virtual void searchMgr();

    void setShowMatch(ShowMatch show) { showMatch = std::move(show); }
    QString searchText() const { return searchStr; }
    QString replaceText() const { return replaceStr; }
    bool isGlobal() const { return isGlobalFind; }
    qint64 lastShown() const { return lastQPos; }

private:
    // Walks from the current question to the next that holds the text; true when the
    // end of the quiz came first.
    bool hndlGlobalSearch();

    QString searchStr;
    QString replaceStr;
    bool isGlobalFind = false;
    qint64 lastQPos = 0;
    ShowMatch showMatch;
};
