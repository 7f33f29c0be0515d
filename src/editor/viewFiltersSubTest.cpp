// Sub-test creation: the questions of the quiz being edited that pass the view
// filters window's criteria, written as a new quiz file of their own.

#include "editor/viewFiltersScrn.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/getStrInput.h"
#include "model/vdrQuiz.h"
#include "model/viewFilter.h"
#include "platform/Prompter.h"
#include "scores/test_analysis/TestAnalysis.h"

#include <QDir>
#include <QFileInfo>

using namespace Globals;

namespace {
const QString kSubTestExt = QStringLiteral(".vdr2");

// The prompt of the name question.
QString subTestPrompt()
{
    return QStringLiteral("This action will create a new quiz from the selected questions.") + EOL +
           QStringLiteral("After the new test is created, please open it and check the Parameters") + EOL + EOL +
           QStringLiteral("Provide a name for your new test.");
}

// The typed name as one quiz file name in the quizzes folder: nothing in it can
// lead out of the folder, and it ends in the quiz extension.
QString subTestFileName(const QString &typed)
{
    QString name = TestAnalysis::safeFileComponent(typed);
    if (!name.endsWith(kSubTestExt, Qt::CaseInsensitive))
        name += kSubTestExt;
    return vdrQuiz::quizFileName(name);
}

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : fa.absoluteFilePath() == fb.absoluteFilePath();
}
} // namespace

QList<qint64> viewFiltersScrn::wholeGroupsPassing(const vdrQuiz &quiz, const viewFilter &filter)
{
    const QList<qint64> passing = quiz.initFilterView(filter.typeViewList, filter.catViewList, filter.diffViewList);
    QList<qint64> whole;
    whole.reserve(passing.size());
    for (qsizetype i = 0; i < passing.size();) {
        const qint64 q = passing.at(i);
        if (quiz.getType(q) != 2) {
            whole << q;
            ++i;
            continue;
        }
        // The passing list is ascending: a whole group is one unbroken run in it.
        const qint64 start = quiz.matchGroupStart(q), end = quiz.matchGroupEnd(q);
        qsizetype j = i;
        while (j < passing.size() && passing.at(j) <= end)
            ++j;
        if (q == start && passing.at(j - 1) == end && j - i == end - start + 1)
            for (qsizetype k = i; k < j; ++k)
                whole << passing.at(k);
        i = j;
    }
    return whole;
}

void viewFiltersScrn::createNewSubQuiz()
{
    if (!gCurQuiz)
        return;
    if (!setUserValues()) {
        gShowMsg(false, QStringLiteral("Please select criteria for the sub-test"), QString());
        return;
    }
    vdrQuiz &quiz = *gCurQuiz;
    const QList<qint64> passing = wholeGroupsPassing(quiz, *locView);
    if (passing.size() < 2) {
        gShowMsg(false, QStringLiteral("There are not enough questions fitting the criteria to make a test."),
                 QStringLiteral("Please broaden your cirteria."));
        return;
    }
    const QString proposal = subTestFileName(gStripFileExt(quiz.quizName) + QStringLiteral("_sub") + kSubTestExt);
    const QString typed = getStrInput::instance()->getInfo(subTestPrompt(), proposal);
    if (typed.isEmpty())
        return;

    mySubQuiz = std::make_unique<vdrQuiz>(subTestFileName(typed));
    vdrQuiz &sub = *mySubQuiz;
    sub.curFileLocation = gPrefs ? gPrefs->getDefaultLocations(0) : QString();
    sub.curQNum = -1;
    // Whole records: every field, answer key, category, points, web address,
    // difficulty, explanation and media names, a match group's marks included.
    QList<qData> &records = sub.getMyData();
    records.reserve(passing.size());
    for (qint64 q : passing)
        records.append(quiz.getMyData(q));

    sub.myParams.init();
    sub.setSeqHi(sub.getTotalQs());
    sub.myParams.categorySet = quiz.myCurCats.getSetName();

    if (saveSubQuiz())
        gShowMsg(false, QStringLiteral("The new test was successfully created."),
                 QStringLiteral("Please open the new test and check its Quiz Parameters"));
}

bool viewFiltersScrn::saveSubQuiz()
{
    vdrQuiz &sub = *mySubQuiz;
    const QString bare = gStripFileExt(sub.quizName);
    // An untitled name goes through the save dialog, which asks on its own.
    if (!sub.curFileLocation.isEmpty() && bare.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) != 0) {
        const QString target = QDir(sub.curFileLocation).filePath(sub.quizName);
        if (QFileInfo::exists(target)) {
            const bool ownFile = gCurQuiz && sameFile(target, gCurQuiz->getCurQuizPath());
            Prompter::Question q;
            q.caution = true;
            q.message = ownFile ? QStringLiteral("\"") + bare +
                                      QStringLiteral("\" is the quiz you are editing. Do you want to replace its file "
                                                     "with the new test?")
                                : QStringLiteral("A quiz named \"") + bare +
                                      QStringLiteral("\" already exists. Do you want to replace it?");
            q.explanation = QStringLiteral("The file it replaces cannot be recovered.");
            q.action = QStringLiteral("Replace");
            q.cancel = QStringLiteral("Cancel");
            q.escape = Prompter::Cancel;
            if (Prompter::instance().ask(q) != Prompter::Action)
                return false;
        }
    }
    if (sub.beginSave(false))
        return true;
    gShowMsg(true, QStringLiteral("There was an error in creating the new file."),
             QStringLiteral("Please check the criteria and try again."));
    return false;
}
