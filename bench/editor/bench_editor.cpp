// Prints how long the quiz editor takes to show a question and to store it
// again, for questions of eight styled fields of about 2 KB each in a quiz of
// 2,000 questions, beside the quiz model's own get and set of the same fields;
// then how long the view filter's list takes to build and each step along it in
// a quiz of 5,000 questions, and the store of a match group grown by 100 rows;
// last, the open and save of the 2,000-question quiz through the editor beside
// the model's own read and write of the same file. Where the floor is Qt's own
// work of the same kind (rich text shown and stored, a file read and written), the
// goal is a ratio to it; the filter's, whose model work is a small part of its own,
// are the times a user's eye sets: a response seen as instant, a frame at 60 Hz.
#include "../BenchEnvironment.h"
#include "app/widgets/Application.h"
#include "editor/create2.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MatchList.h"
#include "panels/MultCtr.h"
#include "platform/rtf/Rtf.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>

namespace {
// The goals: times the floors, and the filter's in milliseconds.
constexpr double kShowGoal = 5.4, kStoreGoal = 40, kOpenGoal = 17, kSaveGoal = 2;
constexpr double kBuildGoalMs = 50, kStepGoalMs = 16, kGrowGoalMs = 50;
const char *const kInstant = "a response seen as instant";

// A field of about 2 KB as a teacher's styled question leaves it.
QString styledField(int seed)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::darkBlue);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    for (int i = 0; doc.characterCount() < 1500; ++i) {
        c.insertText(QStringLiteral("Which of these caf\u00E9s (%1) is nearest the station? ").arg(seed + i),
                     i % 3 == 0   ? bold
                     : i % 3 == 1 ? italic
                                  : QTextCharFormat());
        if (i % 5 == 4)
            c.insertBlock();
    }
    return Rtf::fromDocument(doc);
}
} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<Application> environment(argc, argv);
    environment.startProgram();

    create2 *editor = create2::instance();
    editor->initTimer()->stop(); // no quiz chooser: the benchmark puts its quizzes in itself
    editor->show();

    const int kQuestions = 2000, kRuns = 40;
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Bench.vdr2"));
    quiz->setParamsDefault();
    QStringList fields;
    for (int i = 0; i < 8; ++i)
        fields << styledField(i * 100);
    std::printf("field size: %lld chars of RTF\n", qlonglong(fields.first().size()));
    for (int q = 0; q < kQuestions; ++q) {
        quiz->newQues();
        quiz->setQuesType(quint8(q % 2 == 0 ? 0 : 5)); // choice and essay questions
        for (int i = 0; i < 8; ++i)
            quiz->setQuizFlds(quint8(i), fields[i]);
        quiz->setCorAns(QStringLiteral("1,0,0,0,0,0,0"));
    }
    Globals::gCurQuiz = quiz;
    editor->setUpCatMenu();

    QList<double> show, store, modelGet, modelSet, rtfRead, rtfWrite, qtShow, qtStore;
    QTextEdit bareFields[8];
    for (QTextEdit &f : bareFields)
        f.resize(editor->MultTab()->quizFld(0)->size());
    QElapsedTimer t;
    for (int r = 0; r < kRuns; ++r) {
        quiz->curQNum = 25 + r * 47; // across the quiz, choice and essay in turn
        t.start();
        editor->displayNextQuestion();
        show << t.nsecsElapsed() / 1e6;
        t.start();
        editor->setCurQuestion();
        store << t.nsecsElapsed() / 1e6;

        // The floor: the model's own get and set of the same eight fields.
        QStringList got;
        t.start();
        for (int i = 0; i < 8; ++i)
            got << quiz->getQuizFldText(i, false);
        modelGet << t.nsecsElapsed() / 1e6;
        t.start();
        for (int i = 0; i < 8; ++i)
            quiz->setQuizFlds(quint8(i), got.at(i));
        modelSet << t.nsecsElapsed() / 1e6;

        // And the styled-text layer's own read and write of them, without any widget.
        QTextDocument docs[8];
        t.start();
        for (int i = 0; i < 8; ++i)
            Rtf::toDocument(got.at(i), docs[i]);
        rtfRead << t.nsecsElapsed() / 1e6;
        t.start();
        for (int i = 0; i < 8; ++i)
            got[i] = Rtf::fromDocument(docs[i]);
        rtfWrite << t.nsecsElapsed() / 1e6;

        // The floor outside our code: Qt's own rich text, the same styled fields as
        // HTML set into bare text fields of the editor's size and written out again.
        QString html[8];
        for (int i = 0; i < 8; ++i)
            html[i] = docs[i].toHtml();
        t.start();
        for (int i = 0; i < 8; ++i)
            bareFields[i].setHtml(html[i]);
        qtShow << t.nsecsElapsed() / 1e6;
        t.start();
        for (int i = 0; i < 8; ++i)
            html[i] = bareFields[i].toHtml();
        qtStore << t.nsecsElapsed() / 1e6;
    }
    std::printf("%d questions of 8 styled fields, median of %d runs:\n", kQuestions, kRuns);
    std::printf(
        "  show a question (displayNextQuestion): %8.3f ms   model get: %6.3f ms   RTF to documents: %6.3f ms\n",
        Bench::median(show), Bench::median(modelGet), Bench::median(rtfRead));
    std::printf(
        "  store it (setCurQuestion):             %8.3f ms   model set: %6.3f ms   documents to RTF: %6.3f ms\n",
        Bench::median(store), Bench::median(modelSet), Bench::median(rtfWrite));
    std::printf("  floors: Qt's own rich text, setHtml of the same fields for the show, toHtml for the store\n");
    Bench::reportRatio("  show a question", Bench::median(show), Bench::median(qtShow), kShowGoal, 40);
    Bench::reportRatio("  store it", Bench::median(store), Bench::median(qtStore), kStoreGoal, 40);

    // A quiz of 5,000 plain questions, essays and short-answer questions in turn, with
    // a match group of ten items in the middle; the filter shows the essays and the group.
    const int kLarge = 5000, kGroupAt = 2500, kGroupItems = 10, kSteps = 400;
    auto large = std::make_shared<vdrQuiz>(QStringLiteral("Large.vdr2"));
    large->setParamsDefault();
    for (int q = 0; q < kLarge; ++q) {
        large->newQues();
        const int item = q - kGroupAt;
        if (item >= 0 && item < kGroupItems) {
            large->setQuesType(2);
            large->setQuizFlds(0, QStringLiteral("Item %1").arg(item + 1));
            large->setQuizFlds(1, QStringLiteral("Answer %1").arg(item + 1));
            large->setQuizFlds(3, item == 0                 ? QStringLiteral("First Match")
                                  : item == kGroupItems - 1 ? QStringLiteral("Last Match")
                                                            : QString());
            large->setCorAns(MatchCtr::createAnsStr(item));
            continue;
        }
        large->setQuesType(quint8(q % 2 == 0 ? 5 : 3));
        large->setQuizFlds(0, QStringLiteral("Question %1").arg(q + 1));
        large->setQuizFlds(1, QStringLiteral("answer"));
    }
    large->curQNum = 0;
    Globals::gCurQuiz = large;
    editor->setUpCatMenu();
    editor->initSettings(false);
    editor->displayNextQuestion();
    editor->curViewFilter.typeViewList = {5, 2};

    QList<double> build, filterFloor;
    for (int r = 0; r < 20; ++r) {
        t.start();
        editor->rebuildFilterList();
        build << t.nsecsElapsed() / 1e6;
        t.start();
        const qsizetype passing = large->initFilterView({5, 2}, {}, {}).size();
        filterFloor << t.nsecsElapsed() / 1e6;
        Q_UNUSED(passing);
    }
    const qsizetype entries = editor->filteredViewList.size();
    editor->filteredViewCt = entries / 2 - kSteps / 2;
    large->curQNum = editor->filteredViewList.at(editor->filteredViewCt);
    editor->displayNextQuestion();
    QList<double> step, stepFloor;
    double slowest = 0;
    for (int r = 0; r < kSteps; ++r) {
        t.start();
        editor->changeQues(true);
        step << t.nsecsElapsed() / 1e6;
        slowest = std::max(slowest, step.last());
        t.start();
        const QString text = large->getQuizFldText(0, false) + large->getQuizFldText(1, false);
        stepFloor << t.nsecsElapsed() / 1e6;
        Q_UNUSED(text);
    }

    // The group grown by 100 rows on screen, then stored.
    large->curQNum = kGroupAt;
    editor->displayNextQuestion();
    MatchList *q = editor->MatchTab()->QuesList();
    MatchList *a = editor->MatchTab()->AnsList();
    t.start();
    editor->setCurQuestion();
    const double storeFloor = t.nsecsElapsed() / 1e6;
    large->curQNum = kGroupAt;
    for (int i = kGroupItems; i < kGroupItems + 100; ++i) {
        a->addRow(MatchCtr::createAnsStr(i), QStringLiteral("Answer %1").arg(i + 1));
        q->addRow(MatchCtr::createAnsStr(i), QStringLiteral("Item %1").arg(i + 1));
    }
    t.start();
    editor->setCurQuestion();
    const double grow = t.nsecsElapsed() / 1e6;
    t.start();
    editor->rebuildFilterList();
    const double rebuild = t.nsecsElapsed() / 1e6;

    std::printf("%d questions, a view filter of %lld entries (floors: the model's own filter, get and store):\n",
                kLarge, qlonglong(entries));
    Bench::reportPerceived("  build the list (rebuildFilterList)", Bench::median(build), Bench::median(filterFloor),
                           kBuildGoalMs, kInstant, 40);
    Bench::reportPerceived("  one step forward (changeQues), median", Bench::median(step), Bench::median(stepFloor),
                           kStepGoalMs, "a frame at 60 Hz: a held key steps without a stutter", 40);
    std::printf("  slowest step of %d: %6.3f ms\n", kSteps, slowest);
    Bench::reportPerceived("  store the group grown by 100 rows", grow, storeFloor, kGrowGoalMs, kInstant, 40);
    std::printf("  the list rebuilt after the growth:     %8.3f ms   the quiz now holds %lld questions\n", rebuild,
                qlonglong(large->getTotalQs() + 1));

    // Open and save of the 2,000-question quiz: through the editor (the recent-quiz
    // command opens by name, as the chooser's choice does) and by the model alone.
    const QString folder = Globals::gPrefs->getDefaultLocations(0);
    const QString file = folder + QStringLiteral("/BenchOpen.vdr2");
    if (!quiz->writeFile(file)) {
        std::printf("could not write %s\n", qPrintable(file));
        return 1;
    }
    QList<double> open, openFloor, save, saveFloor;
    for (int r = 0; r < 5; ++r) {
        t.start();
        auto read = std::make_shared<vdrQuiz>(QStringLiteral("BenchOpen.vdr2"));
        read->openQuiz_setRead(file, false);
        openFloor << t.nsecsElapsed() / 1e6;
        editor->quizDirty = false;
        t.start();
        editor->HndlOpenRecent(QStringLiteral("BenchOpen"));
        open << t.nsecsElapsed() / 1e6;
        t.start();
        editor->hndlSave(false);
        save << t.nsecsElapsed() / 1e6;
        t.start();
        Globals::gCurQuiz->beginSave(false);
        saveFloor << t.nsecsElapsed() / 1e6;
    }
    std::printf("a quiz file of %d questions (%lld KB), median of 5 runs:\n", int(Globals::gCurQuiz->getTotalQs() + 1),
                qlonglong(QFileInfo(file).size() / 1024));
    std::printf("  open it in the editor (HndlOpenRecent): %8.3f ms   model's openQuiz_setRead: %8.3f ms\n",
                Bench::median(open), Bench::median(openFloor));
    std::printf("  save it from the editor (hndlSave):     %8.3f ms   model's beginSave:        %8.3f ms\n",
                Bench::median(save), Bench::median(saveFloor));
    // The floors outside our code: the same bytes read, and (timed apart) written to a new
    // file through QSaveFile, which flushes it to the disk.
    QList<double> readFloor, copyFloor;
    for (int r = 0; r < 5; ++r) {
        t.start();
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        readFloor << t.nsecsElapsed() / 1e6;
        t.start();
        QSaveFile out(folder + QStringLiteral("/BenchCopy.bin"));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.commit();
        copyFloor << t.nsecsElapsed() / 1e6;
    }
    std::printf("  floors: a plain read of the file for the open, a write of its bytes (QSaveFile) for the save\n");
    Bench::reportRatio("  open it in the editor", Bench::median(open), Bench::median(readFloor), kOpenGoal, 40);
    Bench::reportRatio("  save it from the editor", Bench::median(save), Bench::median(copyFloor), kSaveGoal, 40);

    Globals::gCurQuiz.reset();
    Prompter::install(nullptr);
    return 0;
}
