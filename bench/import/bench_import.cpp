// The question import of a large text (5,000 questions, about 1 MB) into an empty
// quiz, and its start-over, beside the floor of merely splitting the same text
// into its lines; and the opening of a 19 MB file of one line (which the import
// window refuses, rather than lay it out), beside the floor of reading the file.
// The opening's goal is a ratio to its floor; the import's, whose floor is a small
// part of its work, is the wait a user accepts for an import asked for.
#include "../BenchCore.h"
#include "model/QuestionImporter.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int kQuestions = 5000;
constexpr double kGoalMs = 2000, kOpenGoal = 18; // the import in milliseconds; the opening, times its floor

// Questions of four answers, one or two of them marked, with the usual line beginnings.
QString importText()
{
    QString text;
    for (int q = 1; q <= kQuestions; ++q) {
        if (q > 1)
            text += QStringLiteral("\n\n");
        text += QStringLiteral("%1) Which of these answers fits question %1 of the test best?\n").arg(q);
        for (int a = 0; a < 4; ++a)
            text += QStringLiteral("%1%2) Answer %2 of question %3, caf\u00e9%4")
                        .arg(a == q % 4 || (q % 3 == 0 && a == 0) ? QStringLiteral("*") : QString())
                        .arg(QChar(u'a' + a))
                        .arg(q)
                        .arg(a < 3 ? QStringLiteral("\n") : QString());
    }
    return text;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);

    const QString text = importText();
    const QStringList style = {QStringLiteral("DejaVu Sans"), QStringLiteral("False"), QStringLiteral("False"),
                               QStringLiteral("False"),       QStringLiteral("14"),    QStringLiteral("&c000000")};

    qsizetype lines = 0;
    const double splitMs = Bench::bestMs([] {}, [&] { lines = text.split(u'\n').size(); });

    std::shared_ptr<vdrQuiz> quiz;
    std::unique_ptr<QuestionImporter> importer;
    bool ok = true;
    const auto prepare = [&] {
        quiz = std::make_shared<vdrQuiz>(QStringLiteral("bench.vdr2"));
        importer = std::make_unique<QuestionImporter>(quiz, style);
        importer->myEOL = QStringLiteral("\n");
        importer->curSelQType = 1;
    };
    const double importMs = Bench::bestMs(prepare, [&] { ok = importer->importLoop(text) && ok; });
    const bool imported = ok && quiz->getTotalQs() == kQuestions - 1 && quiz->getMyData(2).QType() == 1 &&
                          quiz->getQuizFldTextByIndex(kQuestions - 1, 4, true) ==
                              QStringLiteral("Answer d of question %1, caf\u00e9").arg(kQuestions);
    const double startOverMs = Bench::bestMs(
        [&] {
            prepare();
            importer->importLoop(text);
        },
        [&] { importer->ReinitToStartOver(); });
    const bool undone = quiz->getTotalQs() == -1;

    std::printf("%d questions, %lld lines, %.2f MB of text (UTF-16 in memory: %.2f MB)\n", kQuestions,
                static_cast<long long>(lines), text.toUtf8().size() / 1e6, text.size() * 2 / 1e6);
    std::printf("(the floor: QString::split into lines)\n");
    Bench::reportPerceived("import into an empty quiz", importMs, splitMs, kGoalMs,
                           "the wait a user accepts for an import asked for", 34);
    std::printf("%-34s %9.1f ms\n", "start-over of that import", startOverMs);

    // A file of one 19 MB line, as a file saved without its line ends reads.
    QTemporaryDir dir;
    const QString hugePath = dir.filePath(QStringLiteral("huge.txt"));
    {
        QByteArray line;
        line.reserve(19 << 20);
        while (line.size() < (19 << 20))
            line += "What is the capital of France? Paris is the answer. ";
        QFile f(hugePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(line) != line.size())
            return 1;
    }
    const double readMs = Bench::bestMs(3, [&] {
        QFile f(hugePath);
        if (f.open(QIODevice::ReadOnly))
            (void)QString::fromUtf8(f.readAll()).size();
    });
    bool refused = true;
    const double openMs = Bench::bestMs(3, [&] {
        QuestionImporter opener(nullptr, {});
        refused = !opener.HndlOpeningFile(hugePath) && refused;
    });
    Bench::reportRatio("opening a 19 MB one-line file", openMs, readMs, kOpenGoal, 34);
    std::printf("results checked: %s\n", imported && undone && refused
                                             ? "questions imported and taken out again, the line refused"
                                             : "WRONG RESULT");
    return imported && undone && refused ? 0 : 1;
}
