#pragma once

#include "app/DbFixture.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"

#include "support/TestBase.h"

#include <QRandomGenerator>

#include <memory>

// Quizzes for the take and grading tests, written as a text of kinds: one
// character per question ("0" to "9", "R" rank order), and "[", "m", "]" for
// the first, middle and last item of a match group.
namespace TakeQuiz {

inline std::shared_ptr<vdrQuiz> make(const QString &layout, const QString &name = QStringLiteral("Unit 3.vdr2"))
{
    auto quiz = std::make_shared<vdrQuiz>(name);
    quiz->myParams.seqHi = quint16(qMax<qsizetype>(layout.size() - 1, 0));
    quiz->myParams.randomTot = quiz->myParams.seqHi;
    for (const QChar c : layout) {
        qData q;
        q.setCurrentText(0, QStringLiteral("question"));
        if (c == QLatin1Char('[') || c == QLatin1Char('m') || c == QLatin1Char(']')) {
            q.setQType(2);
            if (c == QLatin1Char('['))
                q.setCurrentText(3, QStringLiteral("First Match"));
            if (c == QLatin1Char(']'))
                q.setCurrentText(3, QStringLiteral("Last Match"));
        } else if (c == QLatin1Char('R')) {
            q.setQType(10);
        } else {
            q.setQType(quint8(c.digitValue()));
        }
        quiz->getMyData().append(q);
    }
    return quiz;
}

// Seeds the shared generator, so that a shuffle can be repeated.
inline void seed(quint32 s)
{
    Globals::r = std::make_shared<QRandomGenerator>(s);
}

// Makes a fresh current taker: student 12 of "Room 4" taking the quiz.
inline std::shared_ptr<tester> takeAs(const QString &quizName, qint64 id = 12)
{
    Globals::gCurTester = std::make_shared<tester>(id, QStringLiteral("Ann Lee"), QStringLiteral("Room 4"),
                                                   QStringLiteral("U-77"), quizName);
    return Globals::gCurTester;
}

// Preferences and a new database in the running test's own home.
inline void freshData()
{
    Globals::gPrefs = std::make_shared<vdrPrefs>();
    DbFixture::freshDatabase();
}

} // namespace TakeQuiz

// A test class whose every test function starts from a fresh environment with
// preferences and a new database of its own, and fails on unexpected dialogs.
class TakeTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<TestEnvironment> env;
private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        TakeQuiz::freshData();
    }
    void cleanup()
    {
        env->checkNoUnexpectedDialogs();
        env.reset();
    }
};
