#pragma once

#include "app/Globals.h"
#include "controls/newCnvBtn.h"
#include "editor/create2.h"
#include "editor/selectTestScrn.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <memory>

// The one editor as the program opens it, sized for the screen, shown and exposed;
// nullptr when it never showed. The tests put their own quiz in: no quiz chooser comes up.
inline create2 *showEditor()
{
    create2 *e = create2::instance();
    e->initTimer()->stop();
    e->show();
    return QTest::qWaitForWindowExposed(e, eventLimitMs()) ? e : nullptr;
}

// The one editor, shown and exposed, at its built size (opening sized it for the
// screen); nullptr when it never showed.
inline create2 *openEditorAtBuiltSize()
{
    create2 *e = showEditor();
    if (!e)
        return nullptr;
    e->resize(QSize(960, 800) + (e->size() - e->content()->size()));
    QTest::qWait(0);
    return e;
}

// The editor as the start window's "Create/Edit A Test" opens it, with "Create A New
// Quiz" chosen in the quiz chooser (its opening primes the button sound and speech's
// pause); nullptr when it did not come up.
inline create2 *openEditorFromTheStartWindow(WindowTest &test)
{
    test.expectModal(QStringLiteral("selectTestScrn"),
                     [](QWidget *w) { WindowTest::click(static_cast<selectTestScrn *>(w)->actionBtn()); });
    StartScrn *start = StartScrn::instance();
    if (!QTest::qWaitForWindowExposed(start, eventLimitMs()))
        return nullptr;
    WindowTest::click(start->startBtn(1));
    if (!waitForEvent([] { return create2::openEditor() && create2::openEditor()->isVisible(); }))
        return nullptr;
    create2 *e = create2::openEditor();
    if (!waitForEvent(
            [e] { return !e->initTimer()->isActive() && !WindowTest::topWindow(QStringLiteral("selectTestScrn")); }))
        return nullptr;
    return e;
}

// Puts quiz into the editor and shows its question at index.
inline void showInEditor(create2 *e, std::shared_ptr<vdrQuiz> quiz, qint64 index)
{
    quiz->curQNum = index;
    Globals::gCurQuiz = std::move(quiz);
    e->setUpCatMenu();
    e->initSettings(false);
    e->displayNextQuestion();
    QCoreApplication::processEvents();
}

// Whether the field shows the word in bold.
inline bool showsBold(QTextEdit *field, const QString &word)
{
    const int at = int(field->toPlainText().indexOf(word));
    if (at < 0)
        return false;
    QTextCursor c(field->document());
    c.setPosition(at + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

// A quiz of the given kinds: each question reads "Q<number>", a choice question has
// two answers with the first correct, a short answer one answer, and each run of kind-2 questions is one match group.
inline std::shared_ptr<vdrQuiz> quizOf(const QList<quint8> &kinds)
{
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Flow.vdr2"));
    quiz->setParamsDefault();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        quiz->newQues();
        quiz->setQuesType(kinds[i]);
        const QString n = QString::number(i + 1);
        if (kinds[i] != 2) {
            quiz->setQuizFlds(0, QStringLiteral("Q") + n);
            if (kinds[i] <= 1) {
                quiz->setQuizFlds(1, QStringLiteral("yes"));
                quiz->setQuizFlds(2, QStringLiteral("no"));
                quiz->setCorAns(QStringLiteral("1,0,x,x,x,x,x"));
            } else if (kinds[i] <= 4) {
                quiz->setQuizFlds(1, QStringLiteral("answer"));
            }
            continue;
        }
        const bool first = i == 0 || kinds[i - 1] != 2, last = i + 1 == kinds.size() || kinds[i + 1] != 2;
        qsizetype start = i;
        while (start > 0 && kinds[start - 1] == 2)
            --start;
        quiz->setQuizFlds(0, QStringLiteral("Item ") + n);
        quiz->setQuizFlds(1, QStringLiteral("Answer ") + n);
        quiz->setQuizFlds(3, first ? QStringLiteral("First Match") : last ? QStringLiteral("Last Match") : QString());
        quiz->setCorAns(MatchCtr::createAnsStr(i - start));
    }
    quiz->curQNum = 0;
    return quiz;
}
