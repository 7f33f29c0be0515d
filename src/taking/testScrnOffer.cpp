// The test window's offer of the countdown game in practice mode.
#include "app/Globals.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"
#include "countdown/countdownScrn.h"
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
    // The questions the game would play are counted in the take order itself,
    // not over the whole quiz: a range or a random cut may leave most out.
    quiz.initForTake();
    return countdownScrn::playableInTake(quiz) >= kGameQuestions;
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
