#pragma once

#include "support/EventLimit.h"
#include "support/TestClock.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/QuizFolderTag.h"
#include "model/qData.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "taking/testScrn.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <functional>

// Quiz files for the take windows' tests, written into the quizzes folder as the editor would.
namespace QuizFiles {

// One question of a test quiz: kind, texts (question, then answers), key, category, difficulty.
struct Ques
{
    quint8 kind = 0;
    QStringList texts;
    QString key;
    quint8 category = 0;
    qint64 difficulty = 1;
};

inline const Ques kCapital{0, {"Capital of France?", "Rome", "Paris", "Oslo"}, "0,1,0,x,x,x,x"};

// One question of each kind (the matching one a group of two), in kind order.
inline const QList<Ques> kEveryKind = {
    kCapital,
    {1, {"Which are colours?", "red", "dog", "blue"}, "1,0,1,x,x,x,x"},
    {2, {"France", "Paris", "", "First Match", "", "Match the country with its capital."}, "A"},
    {2, {"Italy", "Rome", "", "Last Match"}, "B"},
    {3, {"Pet?", "cat"}, "x"},
    {4, {"Name two animals", "cat", "cow"}, "x"},
    {5, {"Write about spring."}, ""},
    {6, {"Essay with points", "Thesis", "", "Evidence"}, ""},
    {7, {"School is fun."}, ""},
    {8, {"Which do you like?", "Maths", "Art", "Music"}, ""},
    {9, {"Any comment?"}, ""},
    {10, {"Order them", "one", "two", "three"}, "one\ttwo\tthree"},
};

// Writes the quiz file name into the quizzes folder (or its sub-folder), without the
// review before grading unless setUp turns it on.
inline void writeQuiz(const QString &name, const QList<Ques> &questions,
                      const std::function<void(vdrQuiz &)> &setUp = {}, const QString &subFolder = QString())
{
    vdrQuiz quiz(name);
    quiz.setParamsDefault();
    for (const Ques &q : questions) {
        qData d(q.kind);
        for (int n = 0; n < q.texts.size(); ++n)
            d.setCurrentText(n, q.texts.at(n));
        d.setCorAns(q.key);
        d.setQCat(q.category);
        d.setQDiff(q.difficulty);
        quiz.getMyData().append(d);
    }
    quiz.myParams.seqLo = 0;
    quiz.myParams.seqHi = quint16(qMax<qsizetype>(questions.size() - 1, 0));
    // No review before grading unless a test asks for the prompt.
    quiz.setBooleanParams(2, false);
    if (setUp)
        setUp(quiz);
    QString folder = Globals::gPrefs->getDefaultLocations(0);
    if (!subFolder.isEmpty())
        folder += QLatin1Char('/') + subFolder;
    QDir().mkpath(folder);
    QVERIFY(quiz.writeFile(folder + QLatin1Char('/') + name));
}

// The student openTakeFor's windows are for: Ann Lee ("A-7") in the class "Math", stored,
// with the clock stopped at one moment (TestClock; TestClock::uninstall puts the real one
// back). Her student number; 0, the test failed, when the class was not stored.
inline qint64 setUpTakesForAnn()
{
    if (!DBCtrl::insertClass(QStringLiteral("Math"))) {
        QTest::qFail("the class Math was not stored", __FILE__, __LINE__);
        return 0;
    }
    const qint64 ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
    TestClock::install();
    return ann;
}

// Writes the quiz (taken once, or again and again) and opens its test window for
// the student of that number as the test selection does: on its begin screen, once
// its opening checks are done; nullptr when it never showed.
inline testScrn *openTakeFor(qint64 student, const QString &name, const QList<Ques> &questions, bool again,
                             bool review = false)
{
    writeQuiz(name, questions, [again, review](vdrQuiz &q) {
        q.setBooleanParams(1, again);
        q.setBooleanParams(2, review);
    });
    Globals::gCurTester = std::make_shared<tester>(student, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                                   QStringLiteral("A-7"), name);
    QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
    if (!w || !QTest::qWaitForWindowExposed(w.data(), eventLimitMs()))
        return nullptr;
    // The opening timer's checks, done once it has fired (the window may close on them).
    if (!waitForEvent([&] { return !w || !w->openTimer()->isActive(); }) || !w)
        return nullptr;
    return w.data();
}

} // namespace QuizFiles
