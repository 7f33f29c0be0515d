// The test window's offer of the countdown game in practice mode.
#include "app/Globals.h"
#include "countdown/countdownScrn.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"
#include "taking/testScrn.h"

using namespace Globals;

namespace {
constexpr qint64 kGameQuestions = 5;
} // namespace

bool testScrn::qualifyForCDGame()
{
    if (!gCurQuiz)
        return false;
    vdrQuiz &quiz = *gCurQuiz;
    const qParams &p = quiz.myParams;
    if (p.giveMethod == 0 && quint16(p.seqHi - p.seqLo) < kGameQuestions)
        return false;
    if (p.giveMethod == 1 && p.randomTot < kGameQuestions)
        return false;
    // Five single-answer questions in the whole quiz make it a game, also where the take's
    // range or random cut leaves fewer of them: the game is then that much shorter.
    qint64 singleAnswer = 0;
    for (qint64 q = 0; q <= quiz.getTotalQs() && singleAnswer < kGameQuestions; ++q)
        if (quiz.getType(q) == 0)
            ++singleAnswer;
    if (singleAnswer < kGameQuestions)
        return false;
    // But a take that holds none of them would offer a game with nothing to ask: the take
    // order built here is the one the game plays.
    quiz.initForTake();
    return countdownScrn::playableInTake(quiz) > 0;
}

bool testScrn::offerCountdown()
{
    if (!gPracticeMode || !qualifyForCDGame())
        return false;
    Prompter::Question q;
    q.message = QStringLiteral("Would you like to practice this test using the Countdown Challenge Game instead?");
    q.explanation = QStringLiteral("The game will use ONLY the single answer Multiple Choice questions from this test");
    q.action = QStringLiteral("Play Countdown");
    q.cancel = QStringLiteral("Regular 'Take'");
    // Escape keeps the take the student came for.
    q.escape = Prompter::Cancel;
    if (Prompter::instance().ask(q) != Prompter::Action)
        return false;
    // The game plays the very take order that qualified.
    if (!countdownScrn::play(countdownScrn::Take::AsBuilt))
        return false;
    supressStartSrn = true;
    closeWindow();
    return true;
}
