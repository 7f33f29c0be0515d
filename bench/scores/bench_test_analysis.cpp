// Times the test analysis panel of the scores-by-test window: choosing a test of
// 50,000 takes and 200 questions with 1,000,000 survey rows in the database (a
// quarter of them the test's own), beside the bare queries of the same rows; and
// printing a misses table of 1,000 rows to PDF, beside drawing the same strings
// on a bare PDF page. The choosing's goals are ratios to the bare queries; the
// printing's, whose bare drawing is a small part of its work, is the wait a user
// accepts for a print asked for. Prints the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "model/qData.h"
#include "model/scoresCalculator.h"
#include "model/surveyData.h"
#include "model/vdrQuiz.h"
#include "platform/PrintJob.h"
#include "scores/test_analysis/TestDetCtr.h"

#include <QApplication>
#include <QPainter>
#include <QTabWidget>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

// The survey questions are counted among the 200, as the last five, so they take the zero-based
// indexes 195 to 199 in both the quiz file and the survey rows.
constexpr int kTakes = 50000, kQuestions = 200, kSurveyRows = 1000000, kSurveyQuestions = 5;
constexpr int kPrintedRows = 1000;
constexpr double kAnalysisGoal = 26, kSurveyGoal = 9.8, kPrintGoalMs = 3000; // times the floors; milliseconds
const char *const kTest = "Unit 3.vdr2";
const char *const kLongTest = "Long test.vdr2";

// Stores takes of one test under its name without the extension, the form in which ScoreData is
// queried below. lastIndex is the index of the last question, so a test of 200 questions passes
// 199. Each take has a student of its own, and firstTake must lie past the IDs already stored: the
// first test uses 1 to 50,000, the long one starts at 50,001.
void fillScores(sqlite3 *db, const char *test, int takes, int lastIndex, int firstTake)
{
    const QByteArray name = Globals::gStripFileExt(QString::fromLatin1(test)).toUtf8();
    Bench::insertScores(db, takes, [&](int i) {
        QByteArray misses;
        const int missed = i % 12;
        // Misses run from 0 to 11 a take, as question numbers from 1. Take i = 14 of 200 questions
        // misses two: 434 mod 200 + 1 = 35 and 451 mod 200 + 1 = 52, stored as "35, 52, " beside
        // "198 of 200". The step of 17 shares no factor with 200 or 1,000, so no number comes
        // twice within a take.
        for (int k = 0; k < missed; ++k)
            misses += QByteArray::number(1 + (i * 31 + k * 17) % (lastIndex + 1)) + ", ";
        return Bench::ScoreRow{.takeID = firstTake + i,
                               .studentID = firstTake + i,
                               .lastIndex = lastIndex,
                               .test = name,
                               .rawScore = QByteArray::number(lastIndex + 1 - missed) + " of " +
                                           QByteArray::number(lastIndex + 1),
                               .missList = misses};
    });
}

// A quarter of the rows answer the test's five survey questions; the rest are other tests'.
void fillSurveys(sqlite3 *db)
{
    Bench::insertRows(db, "INSERT INTO SurveyData (testNm, QNum, AnsMade) VALUES (?, ?, ?)", kSurveyRows,
                      [](sqlite3_stmt *st, int i) {
                          const bool own = i % 4 == 0;
                          // Own rows go round the indexes 195 to 199: row 8 gives 195 + 2 % 5 =
                          // 197. These must be the questions that writeQuiz makes of type 7.
                          const int q = own ? kQuestions - kSurveyQuestions + (i / 4) % kSurveyQuestions : i % 50;
                          // Unlike the score rows, survey rows keep the .vdr2 extension in the
                          // test's name.
                          Bench::bindText(
                              st, 1, own ? QByteArray(kTest) : "Other test " + QByteArray::number(i % 97) + ".vdr2");
                          sqlite3_bind_int64(st, 2, q);
                          // The answer is a digit from 0 to 4; every tenth row has text after a
                          // caret as well, so row 10 stores "0^Well done".
                          Bench::bindText(st, 3, QByteArray::number(i % 5) + (i % 10 == 0 ? "^Well done" : ""));
                      });
}

// Writes a quiz whose last surveys questions are of type 7 and the others of type 0; with surveys
// at 0 the comparison holds for no index. Text 0 is the question, texts 1 to 5 its answers.
void writeQuiz(const QString &folder, const char *name, int questions, int surveys)
{
    vdrQuiz quiz(QString::fromLatin1(name));
    for (int i = 0; i < questions; ++i) {
        qData q{quint8(i >= questions - surveys ? 7 : 0)};
        q.setCurrentText(0, QStringLiteral("Question %1").arg(i + 1));
        for (int a = 1; a <= 5; ++a)
            q.setCurrentText(a, QStringLiteral("Answer %1").arg(a));
        q.setCorAns(QStringLiteral("1"));
        quiz.getMyData().append(q);
    }
    quiz.writeFile(folder + u'/' + QString::fromLatin1(name));
}

// Steps through the whole result of a statement with one text parameter and returns its row count.
// A statement that can't be prepared leaves st null, and the count is then 0.
qsizetype rowsOf(sqlite3 *db, const char *sql, const char *value)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, value, -1, SQLITE_TRANSIENT);
    qsizetype n = 0;
    // Reading the first column's size makes each row cost a column access; the size is 0 for NULL,
    // so every row still adds one.
    while (sqlite3_step(st) == SQLITE_ROW)
        n += sqlite3_column_bytes(st, 0) >= 0;
    sqlite3_finalize(st);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<QApplication> environment(argc, argv);
    ScriptedPrompter &prompter = environment.prompter();
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    // The scores, surveys and quiz files are all in place before the panel is made and given a
    // test.
    fillScores(db, kTest, kTakes, kQuestions - 1, 1);
    fillScores(db, kLongTest, 20, kPrintedRows - 1, kTakes + 1);
    fillSurveys(db);
    writeQuiz(quizzes, kTest, kQuestions, kSurveyQuestions);
    writeQuiz(quizzes, kLongTest, kPrintedRows, 0);

    TestDetCtr panel;
    panel.show();
    QCoreApplication::processEvents();
    const QString test = QString::fromLatin1(kTest);
    // The pending events are run inside the timed part, so that repaints the choice has queued
    // count towards it.
    const double analysisMs = Bench::bestMs(5, [&] {
        panel.setTheData(test);
        QCoreApplication::processEvents();
    });
    // The tab is changed outside the timing; the next figure is for choosing the test while this
    // tab is in front.
    panel.tabPanel1()->setCurrentIndex(2);
    const double surveyMs = Bench::bestMs(5, [&] {
        panel.setTheData(test);
        QCoreApplication::processEvents();
    });
    // Read now, because the panel is given the long test further down.
    const qsizetype takes = panel.locTotalTakes, surveyQuestions = panel.myQuesList.size();

    const QByteArray bare = Globals::gStripFileExt(test).toUtf8();
    qsizetype scoreRows = 0, surveyRows = 0;
    const double scoresFloorMs = Bench::bestMs(
        [] {},
        [&] { scoreRows = rowsOf(db, "SELECT * FROM ScoreData WHERE QName = ? ORDER BY Serial", bare.constData()); },
        5);
    const double surveysFloorMs = Bench::bestMs(
        [] {},
        [&] {
            surveyRows =
                rowsOf(db, "SELECT testNm, QNum, AnsMade FROM SurveyData WHERE testNm = ? COLLATE NOCASE", kTest);
        },
        5);

    // Built apart from the panel, these two objects show how much of the choosing is spent on the
    // statistics and on the survey totals.
    const double calculatorMs = Bench::bestMs(5, [&] { scoresCalculator calc(test, QString()); });
    const double surveyObjectMs = Bench::bestMs(5, [&] { surveyData survey(test); });

    panel.tabPanel1()->setCurrentIndex(0);
    panel.setTheData(QString::fromLatin1(kLongTest));
    Globals::gPrinterSettings = QStringLiteral("portrait");
    const QString pdf = environment.home().filePath(QStringLiteral("misses.pdf"));
    const double printMs = Bench::bestMs(3, [&] {
        // The path is queued again for each run, before the print that asks for it.
        prompter.queuePrint(pdf);
        panel.hndlPrint();
    });
    const QString barePdf = environment.home().filePath(QStringLiteral("bare.pdf"));
    const double printFloorMs = Bench::bestMs(3, [&] {
        prompter.queuePrint(barePdf);
        std::unique_ptr<PrintJob> job = Prompter::instance().print(QStringLiteral("bare"), QString(), false);
        QPainter g;
        job->begin(g);
        const int H = int(job->pageRect().height());
        int y = 80, x = 0;
        // Two columns a page, 16 units a row from y = 80. At a page height of 1,000 a column takes
        // 58 rows, since 80 + 58 * 16 = 1,008 is past the edge; the 1,000 rows then need nine
        // pages. A new page starts only when x returns to 0, after the second column.
        for (int k = 0; k < kPrintedRows; ++k) {
            g.drawText(x, y, QStringLiteral("# ") + QString::number(k + 1));
            g.drawText(x + 100, y, QString::number(k % 20));
            y += 16;
            if (y > H) {
                x = x == 0 ? 180 : 0;
                y = 80;
                if (x == 0)
                    job->newPage();
            }
        }
        // The painter has to finish while the job it draws on still exists; the job goes at the
        // end of each run.
        g.end();
    });

    std::printf("Test analysis panel: %d takes of %d questions, %d survey rows in the database\n", kTakes, kQuestions,
                kSurveyRows);
    std::printf("  floor: SELECT the test's score rows           %8.2f ms  (%lld rows)\n", scoresFloorMs,
                static_cast<long long>(scoreRows));
    std::printf("  floor: SELECT the test's survey rows          %8.2f ms  (%lld rows)\n", surveysFloorMs,
                static_cast<long long>(surveyRows));
    std::printf("  (%lld takes, %lld survey questions)\n", static_cast<long long>(takes),
                static_cast<long long>(surveyQuestions));
    Bench::reportRatio("  choosing the test, \"Test Analysis\" shown", analysisMs, scoresFloorMs, kAnalysisGoal, 48);
    Bench::reportRatio("  choosing the test, \"Survey Analysis\" shown", surveyMs, surveysFloorMs, kSurveyGoal, 48);
    std::printf("  of which: the statistics object over all takes %8.2f ms\n", calculatorMs);
    std::printf("  of which: the survey totals of the test        %8.2f ms\n", surveyObjectMs);
    const QByteArray printed = QStringLiteral("  printing a misses table of %1 rows to PDF").arg(kPrintedRows).toUtf8();
    Bench::reportPerceived(printed.constData(), printMs, printFloorMs, kPrintGoalMs,
                           "the wait a user accepts for a print asked for", 48);
    // A missed goal shows only in the printed report; the exit code is 1 only when the database
    // doesn't open.
    return 0;
}
