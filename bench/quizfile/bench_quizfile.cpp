// Opens, saves and takes the plain text of a large quiz and prints the times
// beside their floors and goals, each goal a ratio to its floor: a plain read of
// the same bytes for the open (the two taking turns), a write of them (read
// beforehand) that replaces a file as the save does, flushed to the disk, for the
// save, and one pass over the fields' characters for the plain text.
#include "../BenchCore.h"
#include "model/vdrQuiz.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {
constexpr int kQuestions = 2000;
constexpr int kRuns = 5;
constexpr int kSaveRuns = 9; // the disk is shared: more turns to find its quiet moments
// The save makes the file's bytes and then writes them, one after the other on the calling
// thread: at most twice the write of the bytes alone. Making them on a second thread while
// the first parts are written saved a few milliseconds of a 16 MB quiz, not worth a thread.
constexpr double kSaveToWrite = 2.0;

// About 1 KB of styled text: a font table, colours and a few styled runs.
QString styledField(int q, int f)
{
    QString body;
    int i = 0;
    while (body.size() < 900) {
        body += QStringLiteral("Question %1 field %2 sentence %3 with \\b bold\\b0 , \\i italic\\i0 and "
                               "caf\\u233?\\'e9 words.\\par ")
                    .arg(q)
                    .arg(f)
                    .arg(i++);
    }
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}"
                          "\\f0\\fs24\\cf1 ") +
           body + u'}';
}

// The goals, as ratios to the floors.
constexpr double kOpenGoal = 3, kPlainGoal = 5.8;
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The save's caution about the rank-order questions below goes to a prompter that answers it.
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    QTemporaryDir dir;

    vdrQuiz quiz(QStringLiteral("Bench.vdr2"));
    quiz.myParams.init();
    quiz.curFileLocation = dir.path();
    for (int q = 0; q < kQuestions; ++q) {
        qData d(quint8(q % 11));
        for (int f = 0; f < qData::kFieldCount; ++f)
            d.setCurrentText(f, styledField(q, f));
        d.setCorAns(QStringLiteral("1,2"));
        d.setMediaAsArray(QStringLiteral("a.png\tb.mp3"));
        quiz.getMyData().append(d);
    }

    if (!quiz.beginSave(false))
        std::printf("save failed\n");
    const QString path = dir.filePath(QStringLiteral("Bench.vdr2"));
    const qint64 size = QFileInfo(path).size();

    // The floor of the save: the same bytes, read beforehand, written as a save must write
    // them (a new file beside the old, flushed to the disk and renamed over it, through
    // QSaveFile); only the write is timed. Each write replaces the file the one before it
    // made, as each save replaces the quiz file, and the saves and the writes take turns,
    // so that both meet the disk in the same state.
    QByteArray bytes;
    {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        bytes = in.readAll();
    }
    double saveMs = 1e18, copyMs = 1e18;
    for (int i = 0; i < kSaveRuns; ++i) {
        saveMs = std::min(saveMs, Bench::msOf([&] {
                              if (!quiz.beginSave(false))
                                  std::printf("save failed\n");
                          }));
        copyMs = std::min(copyMs, Bench::msOf([&] {
                              QSaveFile out(dir.filePath(QStringLiteral("copy")));
                              out.open(QIODevice::WriteOnly);
                              out.write(bytes);
                              out.flush();
                              ::fsync(out.handle());
                              out.commit();
                          }));
    }

    // Opening into a new quiz, taking turns with its floor: the same bytes read into
    // memory, nothing else. Dropping the quiz afterwards is not part of the open.
    double openMs = 1e18, readMs = 1e18;
    qint64 readBytes = 0;
    for (int i = 0; i < kRuns; ++i) {
        {
            vdrQuiz back(QStringLiteral("x"));
            QElapsedTimer t;
            t.start();
            back.readFile(path, false);
            openMs = std::min(openMs, t.nsecsElapsed() / 1e6);
            if (back.getTotalQs() != kQuestions - 1)
                std::printf("open read %lld questions\n", back.getTotalQs() + 1);
        }
        readMs = std::min(readMs, Bench::msOf([&] {
                              QFile in(path);
                              in.open(QIODevice::ReadOnly);
                              readBytes = in.readAll().size();
                          }));
    }

    qint64 chars = 0;
    const double plainMs = Bench::bestMs(kRuns, [&] {
        chars = 0;
        for (const qData &d : quiz.getMyData())
            for (int f = 0; f < qData::kFieldCount; ++f)
                chars += d.getQorATextOnly(f).size();
    });

    // Its floor: every character of the same fields read once, as any plain-text pass reads them.
    qint64 scanned = 0;
    const double scanMs = Bench::bestMs(kRuns, [&] {
        scanned = 0;
        for (const qData &d : quiz.getMyData())
            for (int f = 0; f < qData::kFieldCount; ++f)
                scanned += Bench::scanOutsideMarkup(d.getQorA(quint8(f)));
    });

    std::printf("quiz file: %d questions, %d styled fields, %lld bytes (%.1f MB)\n", kQuestions,
                kQuestions * qData::kFieldCount, size, size / 1e6);
    std::printf("floors: open, a plain read of the same bytes; save, a write of them; plain text, one pass over "
                "the fields' characters\n");
    Bench::reportRatio("open", openMs, readMs, kOpenGoal, 34);
    Bench::reportRatio("save", saveMs, copyMs, kSaveToWrite, 34);
    Bench::reportRatio("plain text of every field", plainMs, scanMs, kPlainGoal, 34);
    if (readBytes != size)
        std::printf("the plain read got %lld bytes\n", readBytes);
    std::printf("plain text characters: %lld of %lld outside the markup\n", chars, scanned);
    return 0;
}
