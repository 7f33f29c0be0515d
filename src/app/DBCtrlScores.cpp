// Finished takes and survey answers.
#include "app/DBCtrl.h"
#include "app/DBCtrlQuery.h"
#include "app/Globals.h"
#include "platform/Prompter.h"

#include <QLocale>

#include <limits>

using namespace Globals;

namespace DBCtrl {

namespace {

// The whole part of the leading decimal number of a text (blanks before it allowed): the number
// cut toward zero; 0 when there is none.
qint64 leadingWholeNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Digits are read until the first other character, so " -3.7" gives 3 here and -3 on return,
    // and "abc" gives 0.
    qint64 whole = 0;
    // The bound leaves room for one more digit: multiplying by ten and adding up to 9 cannot
    // overflow while whole is below it. Once whole reaches it, further digits are passed over and
    // the value stays as it is.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        whole = whole < (std::numeric_limits<qint64>::max() - 9) / 10 ? whole * 10 + (text[i].unicode() - u'0') : whole;
    return negative ? -whole : whole;
}

// The sql must hold exactly one placeholder, which takes the take number; the caller still has to
// run the statement.
SqlStatement byTakeNumber(const char *sql, qint64 takeID)
{
    SqlStatement st = VDRData().prepare(sql);
    st.bind(1, takeID);
    return st;
}

} // namespace

// Returns the new take number when the row is stored. 0 means that it stopped before the insertion
// was tried, and -1 that the insertion or the commit failed, so callers have to test for both.
qint64 sc_InsertScore(const TakerInfo &taker, const QString &missList)
{
    renewToday();
    SqlDatabase &db = VDRData();
    // The largest take number and the new row are read and written under one lock.
    if (!db.begin()) {
        DisplayDatabaseError();
        return 0;
    }
    SqlStatement max = db.prepare("SELECT MAX(TakeID) FROM ScoreData");
    const std::optional<qint64> largest = Query::single(max);
    if (!largest) {
        DisplayDatabaseError();
        return 0;
    }
    // With 41 as the largest stored number the new take gets 42. The number is worked out here and
    // not by the database, which is why the reading has to share the transaction with the
    // insertion.
    const qint64 takeID = *largest + 1;
    SqlStatement st = db.prepare("INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, "
                                 "rawScore, missList) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The positions follow the column list above, so a column added there shifts each binding
    // after it. The quiz name goes in without its extension, and the searches by QName rely on
    // that form. The date is stored as text in the short format of the default locale, so its text
    // order is not the order of the days.
    st.bind(1, takeID)
        .bind(2, taker.ID)
        .bind(3, taker.quizTotalQs)
        .bind(4, gStripFileExt(taker.quizName))
        .bind(5, taker.name)
        .bind(6, taker.stClass)
        .bind(7, QLocale().toString(gToday().date(), QLocale::ShortFormat))
        .bind(8, taker.rawScore)
        .bind(9, missList);
    if (!Query::change(st))
        return -1;
    if (!db.commit()) {
        DisplayDatabaseError();
        return -1;
    }
    return takeID;
}

bool sc_UpdateSingleScore(qint64 takeID, const QString &rawScore, const QString &missList)
{
    // Serial is selected along with the rest because the editable set is opened with it as its key
    // column. No move follows the opening, so the fields set below belong to the row the set opens
    // on.
    SqlStatement st = byTakeNumber("SELECT * FROM ScoreData WHERE TakeID = ? ORDER BY Serial", takeID);
    std::optional<RecordSet> set = Query::editableRows(st, QStringLiteral("ScoreData"), QStringLiteral("Serial"));
    if (!set || !set->edit()) {
        Prompter::instance().alert(QStringLiteral("Unable to update record"));
        return false;
    }
    set->setField(QStringLiteral("rawScore"), rawScore);
    set->setField(QStringLiteral("missList"), missList);
    if (!set->update()) {
        DisplayDatabaseError();
        return false;
    }
    return true;
}

void sc_DeleteSingleScore(const QString &takeID)
{
    const std::optional<qint64> number = Query::number(takeID);
    if (!number)
        return; // not a number: no take has it
    SqlStatement st = byTakeNumber("DELETE FROM ScoreData WHERE TakeID = ?", *number);
    Query::change(st);
}

// The numbers are deleted in one transaction, so either the whole list takes effect or none of it.
// A text that is no number is skipped without failing the others, and an empty list commits
// nothing and returns true.
bool sc_DeleteScores(const QStringList &takeIDs)
{
    SqlDatabase &db = VDRData();
    if (!db.begin()) {
        DisplayDatabaseError();
        return false;
    }
    SqlStatement st = db.prepare("DELETE FROM ScoreData WHERE TakeID = ?");
    for (const QString &takeID : takeIDs) {
        const std::optional<qint64> number = Query::number(takeID);
        if (!number)
            continue;
        // The one prepared statement serves the whole list. SQLite refuses new bindings on a
        // statement that has been stepped and not reset, so this comes before bind.
        st.reset();
        st.bind(1, *number);
        if (!Query::change(st)) // rolls the whole deletion back
            return false;
    }
    if (!db.commit()) {
        DisplayDatabaseError();
        return false;
    }
    return true;
}

// The name is compared as given, unlike in sc_CheckForATest: pass it as stored, without the
// extension.
std::optional<RecordSet> sc_GetScoresByTest(const QString &testName)
{
    SqlStatement st = VDRData().prepare("SELECT * FROM ScoreData WHERE QName = ? ORDER BY Serial");
    st.bind(1, testName);
    return Query::rows(st);
}

std::optional<RecordSet> sc_GetScoresByTestAndClass(const QString &testName, const QString &className)
{
    SqlStatement st = VDRData().prepare("SELECT * FROM ScoreData WHERE QName = ? AND StClass = ? ORDER BY Serial");
    st.bind(1, testName).bind(2, className);
    return Query::rows(st);
}

// An empty className stands for all classes. Rows go to the callback straight from the statement,
// so it must copy any bytes it wants to keep after it returns. A test without scores gives true
// with no call; false means that the query failed.
bool forEachScoreOfTest(
    const QString &testName, const QString &className,
    const std::function<void(QByteArrayView rawScore, QByteArrayView stName, QByteArrayView takeID,
                             QByteArrayView missList, QByteArrayView takeDate, QByteArrayView stID, qint64 totQs)> &row)
{
    SqlStatement st = VDRData().prepare(
        className.isEmpty() ? "SELECT rawScore, StName, TakeID, missList, TakeDate, StID, TotQs FROM ScoreData "
                              "WHERE QName = ? ORDER BY Serial"
                            : "SELECT rawScore, StName, TakeID, missList, TakeDate, StID, TotQs FROM ScoreData "
                              "WHERE QName = ? AND StClass = ? ORDER BY Serial");
    if (!st.isValid())
        return false;
    st.bind(1, testName);
    // The second placeholder exists only in the text with StClass, so this condition must stay the
    // same as the one that chose the query.
    if (!className.isEmpty())
        st.bind(2, className);
    while (st.next())
        row(st.textBytes(0), st.textBytes(1), st.textBytes(2), st.textBytes(3), st.textBytes(4), st.textBytes(5),
            st.int64(6));
    return !st.failed();
}

// The set can hold several rows, one for each take the student made of this quiz, in Serial order.
std::optional<RecordSet> sc_GetSingleScore(const QString &studentNumber, const QString &testName)
{
    SqlStatement st = VDRData().prepare("SELECT * FROM ScoreData WHERE StID = ? AND QName = ? ORDER BY Serial");
    // A text that is no number matches no row, as no stored number has that text.
    st.bind(1, Query::number(studentNumber) ? QVariant(*Query::number(studentNumber)) : QVariant(studentNumber))
        .bind(2, testName);
    return Query::rows(st);
}

// All three values must match, so a take number that belongs to another student or quiz finds no
// row.
std::optional<RecordSet> sc_GetTakeScore(qint64 takeID, qint64 studentNumber, const QString &testName)
{
    SqlStatement st =
        VDRData().prepare("SELECT * FROM ScoreData WHERE TakeID = ? AND StID = ? AND QName = ? ORDER BY Serial");
    st.bind(1, takeID).bind(2, studentNumber).bind(3, testName);
    return Query::rows(st);
}

// Each line holds quiz name, raw score, percentage, date and take number, parted by tabs. The
// query sets no order, so callers must not count on one. A failed query gives nullopt just as a
// student without takes does.
std::optional<QStringList> sc_GetScoresByStID(qint64 studentNumber)
{
    SqlStatement st = VDRData().prepare("SELECT QName, rawScore, TakeDate, TakeID FROM ScoreData WHERE StID = ?");
    st.bind(1, studentNumber);
    QStringList lines;
    while (st.next()) {
        const QString raw = st.text(1);
        QString line = st.text(0);
        // The 32 characters are an estimate for the four tabs, percentage, date and take number; a
        // longer line still fits, at the cost of another allocation.
        line.reserve(line.size() + raw.size() + 32);
        line += u'\t' + raw + u'\t' + getStAverage(raw) + u'\t' + st.text(2) + u'\t' + QString::number(st.int64(3));
        lines.append(std::move(line));
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

// The order is date, raw score, missed list, which differs from the lines of sc_GetScoresByStID. A
// text that is no number and a take that is not found both give an empty string.
QString sc_getScoresByTakeID(const QString &takeID)
{
    const std::optional<qint64> number = Query::number(takeID);
    if (!number)
        return QString();
    SqlStatement st = byTakeNumber("SELECT TakeDate, rawScore, missList FROM ScoreData WHERE TakeID = ?", *number);
    if (!st.next())
        return QString();
    return st.text(0) + QLatin1Char('\t') + st.text(1) + QLatin1Char('\t') + st.text(2);
}

namespace {
// The quiz file names (with ".vdr2") of the rows sql selects, or nullopt for none.
std::optional<QStringList> quizFileNames(const char *sql)
{
    SqlStatement st = VDRData().prepare(sql);
    QStringList tests;
    while (st.next())
        tests.append(gAddExt(st.text(0), QStringLiteral(".vdr2")));
    if (tests.isEmpty())
        return std::nullopt;
    return tests;
}
} // namespace

// One entry comes from each stored take, so a quiz taken five times is listed five times;
// sc_getScoredTests lists it once.
std::optional<QStringList> sc_getAllTests()
{
    return quizFileNames("SELECT QName FROM ScoreData");
}

std::optional<QStringList> sc_getScoredTests()
{
    // One seek on the QName index a test, from each name to the next one above it,
    // so the time grows with the tests and not with their takes. MIN skips a
    // missing name, which is looked for apart; comparing the stored values as they
    // are keeps names stored as bytes in the walk.
    SqlStatement missing = VDRData().prepare("SELECT 1 FROM ScoreData WHERE QName IS NULL LIMIT 1");
    // For the stored names A, A, B the walk yields A, then B, then NULL, as nothing lies above B.
    // The inner condition ends the recursion there and the outer one drops that NULL; an empty
    // table starts with NULL and gives no name.
    SqlStatement named =
        VDRData().prepare("WITH RECURSIVE names(n) AS (SELECT MIN(QName) FROM ScoreData UNION ALL "
                          "SELECT (SELECT MIN(QName) FROM ScoreData WHERE QName > n) FROM names WHERE n IS NOT NULL) "
                          "SELECT n FROM names WHERE n IS NOT NULL");
    QStringList tests;
    // Rows without a name share one entry, made from the extension alone and placed ahead of the
    // named tests.
    if (missing.next())
        tests.append(gAddExt(QString(), QStringLiteral(".vdr2")));
    while (named.next())
        tests.append(gAddExt(named.text(0), QStringLiteral(".vdr2")));
    if (tests.isEmpty())
        return std::nullopt;
    return tests;
}

// The extension is removed first because ScoreData stores names without it, so a quiz file name
// can be passed directly.
bool sc_CheckForATest(const QString &testName)
{
    SqlStatement st = VDRData().prepare("SELECT Serial FROM ScoreData WHERE QName = ? LIMIT 1");
    st.bind(1, gStripFileExt(testName));
    return Query::anyRow(st);
}

bool sc_CheckPrevTake(const QString &studentNumber, const QString &testName)
{
    const std::optional<qint64> number = Query::number(studentNumber);
    SqlStatement st = VDRData().prepare("SELECT Serial FROM ScoreData WHERE QName = ? AND StID = ? LIMIT 1");
    st.bind(1, gStripFileExt(testName));
    // A numeric text is bound as an integer, so "007" looks for student 7; other text is bound
    // unchanged.
    if (number)
        st.bind(2, *number);
    else
        st.bind(2, studentNumber);
    if (st.next())
        return true;
    // next() is false both when no row is left and when the query fails. The two are told apart
    // here, and only a failure alerts the user, while the caller gets false for both.
    if (st.failed() || !st.isValid()) {
        Prompter::instance().alert(QStringLiteral("SQL error"));
        return false;
    }
    return false;
}

// For "7 of 10" the separator is at 1, so "7" is read as earned and the text from 5, "10", as
// possible. Without " of " the whole text is the earned part and possible is 0. Fractions are cut
// before the division, so "7.9 of 10" counts as 7.
QString getStAverage(const QString &rawScore)
{
    const qsizetype of = rawScore.indexOf(QLatin1String(" of "));
    const QStringView raw(rawScore);
    const qint64 earned = leadingWholeNumber(of < 0 ? raw : raw.left(of));
    const qint64 possible = of < 0 ? 0 : leadingWholeNumber(raw.mid(of + 4));
    return QString::number(qint64(calcPercent(earned, possible))) + QLatin1Char('%');
}

// The test name is stored as passed, with no extension removed, so readers must search with the
// same form.
void sv_InsertSurvey(const QString &testName, qint64 questionNumber, const QString &answer)
{
    SqlStatement st = VDRData().prepare("INSERT INTO SurveyData (testNm, QNum, AnsMade) VALUES (?, ?, ?)");
    st.bind(1, testName).bind(2, questionNumber).bind(3, answer);
    Query::change(st);
}

// An upper bound without counting the rows: the Serials 1, 2 and 5 give 5 for three rows. An empty
// table and a failed query both give 0.
qint64 surveyRowsAtMost()
{
    SqlStatement st = VDRData().prepare("SELECT ifnull(max(Serial), 0) FROM SurveyData");
    return Query::single(st).value_or(0);
}

std::optional<RecordSet> getAllSurveys()
{
    SqlStatement st = VDRData().prepare("SELECT * FROM SurveyData ORDER BY Serial");
    return Query::rows(st);
}

} // namespace DBCtrl
