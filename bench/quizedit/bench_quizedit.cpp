// Replace-all and the whole-quiz find over a large quiz whose search word is
// also a control word of every stored text: first in the quiz model alone, then
// through the quiz editor's find window (its buttons pressed on a shown editor),
// which adds showing the question found or shown again, beside the goals, each a
// ratio to its floor: Replace All at most 22 times its floor, the find at most
// three times its own. The floors are QString's own search and replace over the
// fields' visible texts; the replace's is much lighter work than Replace All,
// which also reads each field's runs and writes them back as RTF. The find also
// walks on a thread with a small stack, which only a walk of constant depth survives.
#include "../BenchEnvironment.h"
#include "app/widgets/Application.h"
#include "controls/ghostEF.h"
#include "editor/create2.h"
#include "editor/findScrn.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {
constexpr int kQuestions = 5000;
constexpr double kReplaceGoal = 22; // Replace All through the window beside its (lighter) floor
constexpr double kFindGoal = 3;     // the window's whole-quiz find beside its floor
constexpr uint kSmallStack = 256 * 1024;

// A styled field of a few paragraphs; "par" is shown only when shown is set.
QString field(int q, int f, bool shown)
{
    QString body;
    for (int i = 0; i < 4; ++i)
        body += QStringLiteral("Question %1 field %2 line %3 with \\b bold\\b0  and \\i italic\\i0  caf\\u233?%4\\par ")
                    .arg(q)
                    .arg(f)
                    .arg(i)
                    .arg(shown && i == 2 ? QStringLiteral(" a parrot in part") : QString());
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}"
                          "\\pard\\plain\\f0\\fs24\\cf1 ") +
           body + u'}';
}

// Every question shows the word (replace) or only the last one does (find).
std::shared_ptr<vdrQuiz> makeQuiz(bool everyQuestionShows)
{
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("bench.vdr2"));
    QList<qData> &data = quiz->getMyData();
    for (int q = 0; q < kQuestions; ++q) {
        const bool shown = everyQuestionShows || q == kQuestions - 1;
        qData d(q % 7 == 3 ? 2 : quint8(q % 2));
        for (int f = 0; f < 8; ++f)
            d.setCurrentText(f, f == 3 && d.QType() == 2 ? QStringLiteral("Last Match") : field(q, f, shown && f < 3));
        d.setExplanation(field(q, 9, shown));
        if (d.QType() != 2)
            d.setCorAns(QStringLiteral("1,0,0,0,0,0,0")); // a question the editor lets go

        data.append(d);
    }
    quiz->curQNum = 0;
    return quiz;
}

void report(const char *what, double ms)
{
    std::printf("%-52s %9.1f ms\n", what, ms);
}

// Makes quiz the editor's, showing its first question.
void showInEditor(create2 *editor, std::shared_ptr<vdrQuiz> quiz)
{
    quiz->setParamsDefault();
    quiz->curQNum = 0;
    Globals::gCurQuiz = std::move(quiz);
    editor->setUpCatMenu();
    editor->initSettings(false);
    editor->displayNextQuestion();
    editor->questionDirty = false;
    QCoreApplication::processEvents();
}

// A new find window on the editor with the search typed and the whole-quiz box ticked.
findScrn *findWindow(create2 *editor, const QString &search, const QString &replacement)
{
    editor->openFindWindow();
    auto *w = qobject_cast<findScrn *>(editor->findWin.data());
    if (!w) {
        std::printf("the find window did not open\n");
        std::exit(1);
    }
    w->findFld()->setMyText(search, QString());
    w->replaceFld()->setText(replacement);
    w->globalSearchBox()->setChecked(true);
    QCoreApplication::processEvents();
    return w;
}
} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<Application> environment(argc, argv);
    environment.startProgram();
    ScriptedPrompter &prompter = environment.prompter();

    std::shared_ptr<vdrQuiz> quiz;
    const double replaceMs = Bench::bestMs([&] { quiz = makeQuiz(true); },
                                           [&] { quiz->doReplaceAll(QStringLiteral("par"), QStringLiteral("PAR-X")); });
    bool replaced = true;
    for (qint64 q = 0; q < kQuestions; ++q)
        replaced = replaced && quiz->getQuizFldTextByIndex(q, 0, true).contains(QStringLiteral("PAR-Xrot")) &&
                   quiz->getQuizFldTextByIndex(q, 0, false).contains(QStringLiteral("\\par")) &&
                   !quiz->getQuizFldTextByIndex(q, 0, false).contains(QStringLiteral("\\PAR"));
    std::printf("%d questions, 8 fields and an explanation each, the word also in \\par and \\pard\n", kQuestions);
    report("replace-all \"par\" (every question shows it)", replaceMs);

    findClass find;
    qint64 shownAt = -1;
    find.setShowMatch([&](const QString &, const QString &) { return shownAt = Globals::gCurQuiz->curQNum; });
    find.setSearchParams(QStringLiteral("par"), QString(), true);
    const double findMs = Bench::bestMs(
        [&] {
            Globals::gCurQuiz = makeQuiz(false);
            Globals::gCurQuiz->curQNum = 0;
            shownAt = -1;
        },
        [&] { find.searchMgr(); });
    report("whole-quiz find \"par\" (shown in the last only)", findMs);

    // The same walk on a thread whose stack a recursion through the quiz would overflow.
    Globals::gCurQuiz = makeQuiz(false);
    Globals::gCurQuiz->curQNum = 0;
    shownAt = -1;
    QThread *walker = QThread::create([&] { find.searchMgr(); });
    walker->setStackSize(kSmallStack);
    walker->start();
    walker->wait();
    delete walker;
    std::printf("%-46s %9s      stack %u KiB           %s\n", "whole-quiz find on a small-stack thread", "",
                kSmallStack / 1024, shownAt == kQuestions - 1 ? "met" : "MISSED");
    std::printf("results checked: %s\n", replaced ? "replacement in shown text only" : "WRONG REPLACEMENT");

    // The floors outside our own code: the same fields' visible texts (made once, not
    // timed) searched and replaced by QString alone.
    QStringList texts;
    {
        const std::shared_ptr<vdrQuiz> plain = makeQuiz(true);
        for (qint64 q = 0; q < kQuestions; ++q)
            for (int f = 0; f < 8; ++f)
                texts << plain->getQuizFldTextByIndex(q, f, true);
    }
    qsizetype hits = 0;
    const double plainFindMs = Bench::bestMs(5, [&] {
        hits = 0;
        for (const QString &text : std::as_const(texts))
            hits += text.indexOf(QLatin1String("par"), 0, Qt::CaseInsensitive) >= 0;
    });
    // The replace floor runs on as many threads as the model's Replace All takes on
    // the cores this process may use, each over its share of the texts.
    const int replaceThreads = qBound<int>(1, int(kQuestions / 256), qMax(1, QThread::idealThreadCount()));
    QStringList copies;
    const double plainReplaceMs =
        Bench::bestMs([&] { copies = texts; },
                      [&] {
                          const auto replaceIn = [&](qsizetype from, qsizetype to) {
                              for (qsizetype i = from; i < to; ++i)
                                  copies[i].replace(QLatin1String("par"), QLatin1String("PAR-X"), Qt::CaseInsensitive);
                          };
                          copies.detach();
                          const qsizetype n = copies.size();
                          const qsizetype chunk = (n + replaceThreads - 1) / replaceThreads;
                          std::vector<std::thread> pool;
                          for (qsizetype start = chunk; start < n; start += chunk)
                              pool.emplace_back(replaceIn, start, qMin(n, start + chunk));
                          replaceIn(0, qMin(n, chunk));
                          for (std::thread &t : pool)
                              t.join();
                      },
                      5);

    // Through the window: Find Next walks from the first question to the last and
    // shows it; Replace All, once confirmed, replaces and shows the question again.
    create2 *editor = create2::instance();
    editor->initTimer()->stop(); // no quiz chooser: the benchmark puts its quizzes in itself
    editor->show();
    QCoreApplication::processEvents();
    findScrn *w = nullptr;
    const double windowFindMs = Bench::bestMs(
        [&] {
            showInEditor(editor, makeQuiz(false));
            w = findWindow(editor, QStringLiteral("par"), QString());
        },
        [&] { w->nextBtn()->click(); });
    const bool foundLast = Globals::gCurQuiz->curQNum == kQuestions - 1 &&
                           editor->MultTab()->quizFld(0)->textCursor().selectedText() == QStringLiteral("par");
    report("find window: whole-quiz Find Next (the last shows it)", windowFindMs);
    std::printf("%-52s %9.1f ms   the model's walk\n", "", findMs);
    std::printf("%-52s %9.1f ms   floor: QString::indexOf over every field's text: %.1f x, goal at most %g x: %s\n", "",
                plainFindMs, windowFindMs / plainFindMs, kFindGoal,
                Bench::verdict(Bench::ratioMet(windowFindMs, plainFindMs, kFindGoal)));

    const double windowReplaceMs = Bench::bestMs(
        [&] {
            showInEditor(editor, makeQuiz(true));
            w = findWindow(editor, QStringLiteral("par"), QStringLiteral("PAR-X"));
            prompter.queueAnswer(Prompter::Action);
        },
        [&] { w->replaceAllBtn()->click(); });
    bool windowReplaced = editor->MultTab()->quizFld(0)->toPlainText().contains(QStringLiteral("PAR-Xrot"));
    for (qint64 q = 0; q < kQuestions; ++q)
        windowReplaced =
            windowReplaced && Globals::gCurQuiz->getQuizFldTextByIndex(q, 0, true).contains(QStringLiteral("PAR-Xrot"));
    report("find window: Replace All (every question shows it)", windowReplaceMs);
    std::printf("%-52s %9.1f ms   the model's replace-all\n", "", replaceMs);
    std::printf("%-52s %9.1f ms   floor: QString::replace in every field's text on %d threads, lighter work "
                "(no RTF read or written): %.1f x, goal at most %g x: %s\n",
                "", plainReplaceMs, replaceThreads, windowReplaceMs / plainReplaceMs, kReplaceGoal,
                Bench::verdict(Bench::ratioMet(windowReplaceMs, plainReplaceMs, kReplaceGoal)));
    std::printf("window results checked: %s, %s\n", foundLast ? "last question found" : "FIND WRONG",
                windowReplaced ? "every question replaced" : "REPLACEMENT WRONG");
    editor->quizDirty = false;
    editor->close();
    Globals::gCurQuiz.reset();
    return 0;
}
