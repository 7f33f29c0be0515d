#pragma once

#include "model/categoryClass.h"
#include "model/qData.h"
#include "model/qParams.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;
class BinaryReader;
class tester;

// One quiz in memory: its questions in stored order, its parameters, its
// category set, the folder and name of its file, the editor's current question
// and the state of one take. It also saves itself as a quiz file and reads one.
class vdrQuiz
{
    friend class MatchTakeAnswers; // the matching panel's take answers

public:
    // Result codes of readFile.
    enum ReadResult : quint8 {
        ReadOk = 0,
        NoFileGiven = 1,
        CannotOpen = 2,
        Damaged = 6,
        CategorySetMissing = 8,
    };

    bool paramsSet = false;

private:
    QList<qint64> takeArray;

public:
    qint64 takeCount = 0;

private:
    QStringList ansMade;

public:
    qint64 reviewCount = 0;
    QString curFileLocation; // the folder of the quiz file; empty: none
    qint64 curQNum = -1;
    QString quizName; // the file name with its extension
    qint64 takeCurNum = 0;

private:
    QList<qData> myData;

public:
    qParams myParams;
    categoryClass myCurCats;

private:
    QString missesOnlyTakeList;

public:
    bool univStyleChged = false;

    // An empty quiz called name (the file name with extension); no parameter defaults applied.
    explicit vdrQuiz(const QString &name);
    virtual ~vdrQuiz();

    // The index of the last question: the question count minus one (-1 when empty).
    virtual qint64 getTotalQs() const;
    // The questions in stored order, for the quiz's own editing and take operations.
    virtual QList<qData> &getMyData();
    // The kind of the question at index (OutOfBoundsException outside the list).
    virtual quint8 getType(qint64 question) const;
    // Text field of the question at index: plain text, or as stored; empty on any failure.
    virtual QString getQuizFldTextByIndex(qint64 question, qint64 field, bool plainOnly) const;

    // Checks the quiz, asks for a file when it has none or saveAs is set, and writes it.
    // True when the file was written.
    virtual bool beginSave(bool saveAs);
    // Reads the quiz file at path into the quiz (a result code). totalsOnly appends the
    // file's questions and keeps this quiz's name and parameters.
    virtual quint8 readFile(const QString &path, bool totalsOnly);
    // readFile over the bytes of a quiz file; fileName becomes the quiz's name on a full read.
    virtual quint8 readFromData(QByteArrayView data, const QString &fileName, bool totalsOnly);
    // Writes the whole quiz file to path, the one way every save writes it: the old file
    // stays whole until the new one is complete and on the disk, then the new one replaces
    // it. False, with nothing written, when the new file cannot be made; a failure after
    // that throws VendrelError, and path is left as it was.
    bool writeFile(const QString &path) const;
    // The bytes writeFile writes, in memory.
    QByteArray fileData() const;

    // Shows the open dialog and reads the chosen quiz file; false when cancelled, refused or unreadable.
    virtual bool openQuiz_Begin(bool append);
    // Reads the quiz file at path, reporting its faults. False for a previous-version file and
    // for a file that could not be read whole; the quiz then has no folder and no partial append.
    virtual bool openQuiz_setRead(const QString &path, bool append);
    // The quiz file inside curFileLocation, quizName first made a file name by quizFileName; empty with no folder.
    virtual QString getCurQuizPath();
    // True (after a caution naming it) when a question's text field 0 is empty.
    virtual bool hasEmptyQ();
    // The pre-save check: clamps the parameters to the questions and cautions about
    // incomplete questions. Never stops a save.
    virtual void flightCheck();

    // The answer string stored for the current question, unsplit; "" when none.
    virtual QString getAnsMadeRank() const;

    // ---- The current question and match groups --------------------------------
    // Stores text as field (0 to 7) of the current question; false when there is none.
    virtual bool setQuizFlds(quint8 field, const QString &text);
    // Field (0 to 7) of the current question, plain or as stored; empty on any failure.
    virtual QString getQuizFldText(qint64 field, bool plainOnly) const;
    virtual void setCorAns(const QString &text);
    // The current question's correct answers split at ",".
    virtual QStringList getCorAnsArray() const;
    virtual void setExplData(const QString &text);
    // The current question's explanation (a match group's, from its first item); empty on failure.
    virtual QString getExplData();
    // The current question's media names joined by tabs; empty when there is none.
    virtual QString getMediaNames() const;
    // The kind of the current question; 255 when there is none.
    virtual quint8 getType() const;
    virtual void setQuesType(quint8 kind);
    virtual void setQuesPts(quint8 points);
    // The current question's points; 1 when there is none.
    virtual qint64 getQuesPts() const;
    // Appends a question of the current kind (0 on an empty quiz) and makes it current.
    virtual void newQues();
    // Removes the current question; curQNum then designates the one that followed.
    virtual void deleteCurQ();
    virtual void changeCt(qint64 step);
    // True when the current question is the last one (or beyond it).
    virtual bool isLastQ() const;
    virtual void setCurrentToMax();
    // Editing: moves curQNum to the first item of its match group (or of the group just
    // before a non-matching question). Taking: moves takeCurNum to its group's first position.
    virtual void decMatchCount(bool inTake);
    // Editing: moves curQNum to the last item of its group. Taking: moves takeCurNum one
    // past its group's last position (takeCount + 1 at the end of the take).
    virtual void incMatchCount(bool inTake);
    // True when the current question's group reaches the last question.
    virtual bool isTopMatchGroup();
    // The defaults of a new quiz: parameters, the quizzes folder, paramsSet.
    virtual void setParamsDefault();
    // Keeps seqHi and randomTot within the questions (small values stay as they are),
    // and seqLo no later than the first item of seqHi's group.
    virtual void limitHiRange();
    // False when index is a matching item other than its group's last.
    virtual bool verifyHiQwithMatch(qint64 index) const;
    // False when index is a matching item other than its group's first.
    virtual bool verifyLoQwithMatch(qint64 index) const;
    // Widens randomTot (isRandom) or seqHi so that the give order splits no match group.
    virtual void checkMatchTotalsErr(bool isRandom);
    // What one point of totalPoints is worth, as "33.3%" (digits cut, not rounded).
    virtual QString calcValPerPt(qint64 totalPoints) const;

    // Match-group helpers. A group is a run of kind-2 questions from a "First Match"
    // item to a "Last Match" item; a group that lost a marker ends where its run of
    // kind-2 questions ends or the next group begins, never beyond.
    static bool isMatchMarker(const QString &stored, bool first);
    // True when question is a matching item whose field 3 is the group's first/last marker.
    bool isFirstMatch(qint64 question) const;
    bool isLastMatch(qint64 question) const;
    // The first and last item of the group that holds question (question itself when
    // it is no matching item; matchGroupStart of a question just after a group is its start).
    qint64 matchGroupStart(qint64 question) const;
    qint64 matchGroupEnd(qint64 question) const;
    // The number of matching items in the quiz.
    qint64 countMatchItems() const;
    // Removes the whole group that holds the current question (only that question when it
    // is no matching item); curQNum then designates the question that followed the group.
    virtual void deleteCurMatchGroup();

    // Replaces the take order (take builders; tests); takeCount follows it.
    void setTakeOrder(const QList<qint64> &order)
    {
        takeArray = order;
        takeCount = order.size() - 1;
    }

    // ---- Question list editing, search and media -------------------------------
    // Inserts a new question of kind (-1: the current kind) after the current one and makes it
    // current. Never splits a match group: another kind goes after the whole group, and an item
    // added after a group's last item becomes the group's last.
    virtual void insertQues(qint64 kind);
    // Copies the current question (a matching item: its whole group) to the end of the quiz
    // and makes the copy (the group's first item) current.
    virtual void duplQues();
    // Removes one item of a match group, moving its markers and extra answers; the group's
    // first item becomes current. An index beyond the quiz does nothing.
    virtual void deleteSingleMatchItem(qint64 question);
    // Items of the group beginning at the current question plus its extra answers.
    virtual quint8 getSizeOfMatchGroup() const;
    // How many items must be inserted so the current group holds lastRow + 1 items.
    virtual quint16 wereMatchQsAdded(quint16 lastRow) const;
    // Moves curQNum back by one when it is beyond the last question; the current kind.
    virtual quint8 CheckUbound();
    // Clears the current question's texts, answers, explanation and media; kind 0.
    virtual void ClearMyData();
    // Appends a new question of kind; curQNum stays.
    virtual void subQ_appendQData(quint8 kind);
    // Before a take: leaves the questions whose text is empty (matching items excepted) out of
    // the take, one notice each, without renumbering the stored questions. True when no
    // question is left to give.
    virtual bool CheckForEmptyQs();
    // True when question was left out of the take by CheckForEmptyQs.
    bool isLeftOutOfTake(qint64 question) const;
    // True when the text (ignoring case) is in the plain text of a field of the current question.
    virtual bool findString(const QString &text);
    // Replaces find by replace (ignoring case) in the shown text of every field and explanation.
    virtual void doReplaceAll(const QString &find, const QString &replace);
    virtual void setMediaNames(const QString &names);
    // True when any question names a media file.
    virtual bool doIContainMedia() const;
    // Every media name of every question, in question order, repeats included.
    virtual QStringList getAllMedia() const;
    // The question record at index itself (OutOfBoundsException outside the list).
    virtual qData &getMyData(qint64 question);

    // ---- Categories, difficulty and the view filter ----------------------------
    // Category index of the current question / of question; -1 when it cannot be read.
    virtual qint64 getQuesCatIdx() const;
    virtual qint64 getQuesCatIdx(qint64 question) const;
    // Category index of the current question (OutOfBoundsException when there is none).
    virtual qint64 getCurCat() const;
    virtual void setQuesCat(quint8 category);
    // The current question's category name; "No Category" when it has none.
    virtual QString getQuesCatStr() const;
    // Questions per category index over the whole quiz, up to the highest index in use.
    virtual QList<qint64> getCatTotalsByItem() const;
    // Questions per category of the set over the take order, as decimal texts.
    virtual QStringList getCatTotals4LimitedTest() const;
    // Removes the category set: every question back to category 0, no set, no counts.
    virtual void deleteAllCats();
    // Sets the counts to give to the category totals (unless counts exist and reset is false).
    virtual void verifyCatGiveTotals(bool reset);
    virtual void setQuesDiff(qint64 difficulty);
    // The current question's difficulty, at least 1.
    virtual qint64 getQuesDiff() const;
    // The difficulty as stored of the current question / of question.
    virtual qint64 getDifficulty() const;
    virtual qint64 getDifficulty(qint64 question) const;
    // The difficulty range from the numbers the two texts begin with (0 when none).
    virtual void setDiffLoHi(const QString &low, const QString &high);
    // The difficulty range, each end at least 1.
    virtual QList<qint64> getDiffLoHI() const;
    // Indices of the questions passing all three criteria (an empty list passes all).
    virtual QList<qint64> initFilterView(const QList<qint64> &kinds, const QStringList &categories,
                                         const QList<qint64> &difficulties) const;

    // ---- Parameters ------------------------------------------------------------
    // Yes/no parameter by index: 1 allowExit, 2 allowPreGradeRev, 3 allowSeeRev,
    // 4 allowSeeScore, 5 enabled, 7 varyAns, 8 lockPtsToDiff; others store nothing, read false.
    virtual void setBooleanParams(quint8 index, bool value);
    virtual bool getBooleanParams(quint8 index) const;
    // The 16-bit setters clamp to 0..65535.
    virtual void setSeqLo(qint64 value);
    virtual qint64 getSeqLo() const;
    virtual void setSeqHi(qint64 value);
    virtual void setRndTotal(qint64 value);
    virtual qint64 getRndTotal() const;
    virtual void setQuesTime(qint64 seconds);
    virtual qint64 getQuesTime() const;
    virtual void setQuizTime(qint64 seconds);
    virtual qint64 getQuizTime() const;
    virtual void setNotice(const QString &text);
    virtual QString getNotice() const;
    virtual void setEmailDest(const QString &address);
    virtual QString getEmailDest() const;
    // Class names joined by tabs; replaces the list.
    virtual void setDisallowedClasses(const QString &names);
    virtual const QStringList &getDisallowedClasses() const;
    virtual void setLockingPW(const QString &password);
    virtual QString getLockingPW() const;
    // The custom order as items joined by ","; an empty list stores the empty text.
    virtual void setCustomOrder(const QStringList &items);
    // The custom order split at ","; empty when none is stored.
    virtual QStringList getCustomOrder() const;
    // The web address record of the current question (of its group's first item); empty when none.
    virtual QString getURLData();
    // Stores the record on the current question; nothing when there is none.
    virtual void setURLData(const QString &record);

    // ---- One style for every text field ------------------------------------------
    // Rewrites the text fields of every choice-panel question in the preferences' default style.
    virtual void setUniversalStyle();

    // The fixed temporary name earlier saves wrote through; a save removes a file left under it.
    static QString tempFileName() { return QStringLiteral("Tmp12Quiz"); }
    // name as a quiz file name: "/" and "\" become "_", ".vdr2" is added when missing, and a name
    // that is empty or only the extension becomes "Untitled.vdr2".
    static QString quizFileName(const QString &name);
    // True when name (without or with ".vdr2") can be one quiz file's name as it stands:
    // not empty, no "/" or "\\", no "..", no leading "." and no control characters.
    static bool isSafeQuizName(const QString &name);

    // ==== Taking: take order, take position, paused takes, grading ====
    // (vdrQuizTake.cpp and vdrQuizGrade.cpp)

    // The question at the take position becomes current; past the end nothing changes.
    virtual void setTakeQues();
    // Stores the answer of the question at the take position; nothing past the take's end.
    virtual void setStudentAns(const QString &answer);
    // True once the take position has passed the last position.
    virtual bool endOfTest() const;
    // The current question's answer split by its kind ("," kinds 1 and 8, tab kind 4, else whole).
    virtual QStringList getAnsMade(bool setCurrent);
    // The points of the questions at every take position.
    virtual qint64 calcTestPoints() const;

    // Builds the take order from the give type, sizes the answers and starts at position 0.
    virtual void initForTake();
    // Questions 0 to lastIndex: the non-survey ones shuffled, the survey and rank-order ones after, in order.
    virtual QList<qint64> CreateShuffleWithSurveys(qint64 lastIndex);
    // Keeps only the take positions of single-answer choice questions (two entries or more).
    virtual void removeNonMC1Ques();
    // Makes a copy of the list the take order; nothing for none.
    virtual void initPrintWithFilter(const std::optional<QList<qint64>> &list);
    // The points the current parameters will give (0 when they cannot be told in advance).
    virtual qint64 calcTotPoints();
    // The points of the listed questions; 0 for none.
    virtual qint64 calcPointsByDiff(const std::optional<QList<qint64>> &list);
    // seqHi, first raised to the last question index when the range top is not locked.
    virtual qint64 getSeqHi();
    virtual void setSeqHiToMax();
    // True when a random take gives fewer than all questions.
    virtual bool rndHiLessThanTotal() const;
    // True when the quiz has a matching item.
    virtual bool containsMatchTypes() const;
    // The number of matching items in the category.
    virtual qint64 getCatTotalsForMatchTypes(qint64 category) const;

    virtual void incTakeNum() { ++takeCurNum; }
    virtual void decTakeNum() { --takeCurNum; }
    virtual void setTakeNumToCreateNum() { takeCurNum = curQNum; }
    // The first take position that holds the question; 0 when none does.
    virtual qint64 getTakeNumFromIndex(qint64 question) const;
    // getTakeNumFromIndex, also made the take position when found.
    virtual qint64 setTakeNumToMatchStart(qint64 question);
    // The question index at a take position, in decimal; empty outside the take.
    virtual QString getTakeArrayItemAsStr(quint16 position) const;
    // The take order itself.
    virtual const QList<qint64> &getTakeArray() const { return takeArray; }
    // The question number (from 1) at the take position; 0 outside the take.
    virtual qint64 getOrigQNum() const;
    // True at the last take position, a match group counting as one.
    virtual bool isLastTakeQ() const;
    // The questions, in take order, whose answer is empty.
    virtual QList<qint64> checkForUnansQs() const;
    // Records "*Time" for every position from the take position on; the take then has ended.
    virtual void finishRemainingQuestions();
    // Moves reviewCount forward to the review list's last entry of the current match group.
    virtual void incMatchForRev(const QList<qint64> &reviewList);
    // Moves reviewCount back to the review list's first entry of the current match group.
    virtual void decMatchForRev(const QList<qint64> &reviewList);
    // Stores the take in progress for the current taker, replacing their earlier pause of this quiz.
    virtual void saveCurrentState();
    // Deletes the current taker's paused take of this quiz ("Start Over", or a resumed take's end).
    virtual void deleteSavedState();
    // Rebuilds the latest paused take of the current taker; false (after a caution) when it cannot.
    virtual bool initForResume();
    virtual void setMissesOnlyList(const QString &misses) { missesOnlyTakeList = misses; }
    // Builds the take order from the missed question numbers, leaving out essays.
    virtual void initForMissesOnly();

    // Grades the whole take into the current taker.
    virtual void gradeTheTest();
    // Grades the whole take into taker: points, misses, essays and survey answers.
    virtual void gradeTheTest(tester &taker);
    // "earned of possible" for the current taker (or the given one).
    virtual QString getRawScore() const;
    virtual QString getRawScore(const tester &taker) const;
    // The rounded percentage and "%", or "---" when the take's questions carry no points.
    virtual QString getPercent() const;
    virtual QString getPercent(const tester &taker) const;
    // True when the current question index is in the list.
    virtual bool isMatchMiss(const QList<qint64> &missed) const;
    // The non-empty plain texts of the current question's answer fields, in field order.
    virtual QStringList getSAAnswerArray() const;
    // True when a one-answer short answer equals an accepted answer of the current
    // question, by the rule grading uses (both trimmed; letter case only with "match case").
    bool isSA1Right(const QString &answer) const;
    // True when the current question's correct answer says "match case".
    virtual bool matchCaseReq() const;
    // The current question's correct-answer string (rank order: the items joined by tabs).
    virtual QString getCorAnsForRank() const;
    // The current question's points; 0 without a current question.
    virtual qint64 getCurPts() const;

    // The answers text of a paused take: one entry per take position passed or,
    // with a position, one per take position and the position the take resumes at.
    static QString joinPausedAnswers(const QStringList &answers, qint64 position = -1);
    // The answers of a paused take's text, in any stored form; position gets the
    // stored take position, or -1 when the text carries none (the answers then end there).
    static QStringList splitPausedAnswers(const QString &text, qint64 *position = nullptr);

private:
    QList<qint64> createShuffleWithMatches(qint64 lastIndex);
    std::optional<QList<qint64>> filterByCategory(const QList<qint64> &list);
    std::optional<QList<qint64>> filterByDifficulty(const QList<qint64> &list);
    void shuffleIndices(QList<qint64> &list) const;
    // A question a take may give: in the quiz and not left out as empty.
    bool isGivable(qint64 question) const { return hasQuestion(question) && !isLeftOutOfTake(question); }
    QList<qint64> validIndices(const QList<qint64> &list) const;
    void finishBuild();
    QString currentAnswer() const;
    void gradeMult1(tester &taker);
    void gradeMult5(tester &taker);
    qint64 gradeMatch(tester &taker);
    void gradeSA1(tester &taker);
    void gradeSA5(tester &taker);
    void gradeRank(tester &taker);
    // ==== end of the taking block ====

private:
    // Questions CheckForEmptyQs left out of the take (stored indices, ascending).
    QList<qint64> leftOutOfTake;

    bool saveFile(const QString &target);
    bool hasQuestion(qint64 question) const { return question >= 0 && question < myData.size(); }
    bool isMatchItem(qint64 question) const { return hasQuestion(question) && myData.at(question).QType() == 2; }
    // The current question; OutOfBoundsException when there is none.
    qData &current();
    const qData &current() const;
    bool isTargetType() const;
    // The parameters block, then every question record; false when out refused any byte.
    bool writeTo(QIODevice &out) const;
    quint8 readFrom(BinaryReader &in, const QString &fileName, bool totalsOnly);
};
