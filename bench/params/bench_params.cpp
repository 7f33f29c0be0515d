// Prints how long the quiz parameters window takes to refresh its statistics
// (setTotalsVals, which runs for every digit typed into a range or total field)
// on a quiz of 10,000 questions, for the sequential and the difficulty give types,
// beside a bare sum of the same questions' points as the floor. The goal, of which
// that floor is a small part, is the time a user's typing sets: each digit's
// figures a small part of a keystroke's echo, so that typing never lags.
#include "../BenchEnvironment.h"
#include "app/widgets/Application.h"
#include "editor/ParamsScrn2.h"
#include "editor/giveTypeBtn.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

namespace {
// The median time of one digit typed into field, in milliseconds.
double typedDigitMs(QLineEdit *field, int runs)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        field->clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        times << Bench::msOf([&] {
            QCoreApplication::sendEvent(field, &press);
            QCoreApplication::sendEvent(field, &release);
        });
    }
    return Bench::median(times);
}
} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<Application> environment(argc, argv);
    environment.startProgram();

    const int kQuestions = 10000, kRuns = 200;
    Globals::gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Bench.vdr2"));
    vdrQuiz &quiz = *Globals::gCurQuiz;
    quiz.setParamsDefault();
    const QString text = Rtf::fromPlainText(QStringLiteral("Which of these is nearest the station?"));
    for (int q = 0; q < kQuestions; ++q) {
        qData d(0);
        d.setCurrentText(0, text);
        d.setQPts(quint8(1 + q % 5));
        d.setQDiff(1 + q % 10);
        quiz.getMyData().append(d);
    }
    quiz.curQNum = 0;
    quiz.myParams.lockRangeTop = true;

    auto *w = new ParamsScrn2;
    w->show();
    QCoreApplication::processEvents();

    // The floor: the points of every question summed once, as the statistics need at least.
    QList<double> floor;
    qint64 sink = 0;
    for (int i = 0; i < kRuns; ++i) {
        floor << Bench::msOf([&] {
            qint64 sum = 0;
            for (const qData &d : quiz.getMyData())
                sum += d.QPts();
            sink += sum;
        });
    }

    const char *const why = "a small part of a keystroke's echo: typing never lags";
    std::printf("%d questions, median of %d digits typed (floor: a bare sum of the points):\n", kQuestions, kRuns);
    Bench::reportPerceived("  sequential range, a digit in the range top", typedDigitMs(w->HiQFld(), kRuns),
                           Bench::median(floor), 5, why, 46);
    w->giveTypeBtnAt(4)->setChecked(true);
    quiz.myParams.diffRangeLo = 3;
    quiz.myParams.diffRangeHi = 7;
    w->giveTypeBtnAt(1)->setChecked(true);
    quiz.myParams.giveMethod = 4; // the difficulty filter, the heaviest count, behind the random field
    Bench::reportPerceived("  difficulty range, a digit in the total field", typedDigitMs(w->RndOrdFld(), kRuns),
                           Bench::median(floor), 5, why, 46);
    std::printf("  (statistics now: %s points)\n", qPrintable(w->totalPtsTxt()->text()));
    return sink > 0 ? 0 : 1;
}
