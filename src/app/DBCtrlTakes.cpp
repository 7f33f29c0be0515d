// Paused takes and review lists. A quiz name matches a stored one that differs
// only in the letter case of ASCII letters (NOCASE); finding and deleting use
// the same rule, so the paused take that is found is the one that is deleted.
#include "app/DBCtrl.h"
#include "app/DBCtrlQuery.h"
#include "platform/Prompter.h"

namespace DBCtrl {

namespace {

SqlStatement pausedTake(const char *sql, qint64 studentNumber, const QString &quiz)
{
    SqlStatement st = VDRData().prepare(sql);
    st.bind(1, studentNumber).bind(2, quiz);
    return st;
}

} // namespace

void insertTestInProg(qint64 studentNumber, const QString &quiz, const QString &takeOrder, const QString &answers)
{
    SqlStatement st = VDRData().prepare("INSERT INTO testsInProg (stID, quiz, takeQs, prevAns) VALUES (?, ?, ?, ?)");
    st.bind(1, studentNumber).bind(2, quiz).bind(3, takeOrder).bind(4, answers);
    Query::change(st);
}

bool replaceTestInProg(qint64 studentNumber, const QString &quiz, const QString &takeOrder, const QString &answers)
{
    SqlDatabase &db = VDRData();
    // The earlier pause goes and the new one comes together: a resume always finds the latest.
    if (!db.begin()) {
        DisplayDatabaseError();
        return false;
    }
    SqlStatement del =
        pausedTake("DELETE FROM testsInProg WHERE stID = ? AND quiz = ? COLLATE NOCASE", studentNumber, quiz);
    if (!Query::change(del))
        return false;
    SqlStatement ins = db.prepare("INSERT INTO testsInProg (stID, quiz, takeQs, prevAns) VALUES (?, ?, ?, ?)");
    ins.bind(1, studentNumber).bind(2, quiz).bind(3, takeOrder).bind(4, answers);
    if (!Query::change(ins))
        return false;
    if (!db.commit()) {
        DisplayDatabaseError();
        return false;
    }
    return true;
}

bool hasSavedTestInProg(qint64 studentNumber, const QString &quiz)
{
    SqlStatement st = pausedTake("SELECT Serial FROM testsInProg WHERE stID = ? AND quiz = ? COLLATE NOCASE LIMIT 1",
                                 studentNumber, quiz);
    return Query::anyRow(st);
}

std::optional<RecordSet> getSavedTestInProg(qint64 studentNumber, const QString &quiz)
{
    SqlStatement st =
        pausedTake("SELECT * FROM testsInProg WHERE stID = ? AND quiz = ? COLLATE NOCASE", studentNumber, quiz);
    return Query::rows(st);
}

void deleteSavedTake(const QString &studentNumber, const QString &quiz)
{
    const std::optional<qint64> number = Query::number(studentNumber);
    if (!number)
        return; // not a number: no paused take has it
    SqlStatement st = pausedTake("DELETE FROM testsInProg WHERE stID = ? AND quiz = ? COLLATE NOCASE", *number, quiz);
    Query::change(st);
}

int insertRevTest(qint64 studentNumber, const QString &testName, const QString &missList)
{
    SqlDatabase &db = VDRData();
    SqlStatement max = db.prepare("SELECT MAX(recID) FROM reviewTests");
    if (!Query::single(max)) {
        Prompter::instance().beep();
        return 0;
    }
    // The old list goes and the new one comes in one transaction: a failure keeps the old list.
    if (!db.begin()) {
        DisplayDatabaseError();
        return 0;
    }
    SqlStatement del =
        pausedTake("DELETE FROM reviewTests WHERE stID = ? AND testName = ? COLLATE NOCASE", studentNumber, testName);
    if (!Query::change(del))
        return 0;
    SqlStatement ins = db.prepare("INSERT INTO reviewTests (stID, testName, missList) VALUES (?, ?, ?)");
    ins.bind(1, studentNumber).bind(2, testName).bind(3, missList);
    if (!Query::change(ins))
        return 0;
    if (!db.commit()) {
        DisplayDatabaseError();
        return 0;
    }
    return 1;
}

QString hasReviewTest(qint64 studentNumber, const QString &testName)
{
    SqlStatement st = pausedTake("SELECT missList FROM reviewTests WHERE stID = ? AND testName = ? COLLATE NOCASE",
                                 studentNumber, testName);
    return st.next() ? st.text(0) : QString();
}

} // namespace DBCtrl
