// Times the essay grading window: opening it on an essay folder of 5,000 essay
// files (the list filled), and showing a 1 MB essay (file read, Base64 decoded,
// text shown). Each figure is set beside a floor measured in the same run: a bare
// QDir::entryList of the folder, and a bare QFile::readAll with
// QByteArray::fromBase64 of the essay file, and for the showing its goal's floor,
// setPlainText of the same text into a bare control of its kind: the showing's goal
// is a ratio to that; the opening's, whose listing is a small part of its work, is
// the second within which a user's train of thought goes on unbroken. Prints the
// figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "controls/printingLB.h"
#include "model/EssayFile.h"
#include "scores/gradeEssayScrn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <cstdio>
#include <memory>

namespace {

constexpr int kEssays = 5000;
constexpr qsizetype kLargeEssay = 1024 * 1024;

EssayFile essay(int question, const QString &text)
{
    EssayFile e;
    e.takeID = 1 + question / 10;
    e.studentNumber = 1000 + question % 300;
    e.points = 5;
    e.question = question;
    e.studentName = QStringLiteral("Student %1").arg(question % 300);
    e.className = QStringLiteral("Room 4");
    e.quizName = QStringLiteral("Unit %1.vdr2").arg(question % 40);
    e.takeDate = QStringLiteral("3/9/24");
    e.essay = text;
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<QApplication> environment(argc, argv);
    const QString folder = Globals::gPrefs->getDefaultLocations(2) + QStringLiteral("/Essays");
    QDir().mkpath(folder);
    const QString shortText = QStringLiteral("A short essay of a few lines.\nIt has two of them.");
    for (int i = 0; i < kEssays; ++i)
        essay(i, shortText).writeInto(folder);
    // One large essay among them: 1 MB of text.
    QString large;
    large.reserve(kLargeEssay);
    while (large.size() < kLargeEssay)
        large += QStringLiteral("The cell is the basic unit of life; every living thing is made of cells.\n");
    large.truncate(kLargeEssay);
    EssayFile big = essay(kEssays, large);
    const QString bigPath = big.writeInto(folder);
    const QString bigRow = QFileInfo(bigPath).fileName();
    std::printf("an essay folder of %d essay files and one essay of %lld bytes (file of %lld bytes)\n", kEssays + 1,
                qlonglong(kLargeEssay), qlonglong(QFileInfo(bigPath).size()));

    const auto none = [] {};
    const double listFloor = Bench::bestMs(
        none,
        [&] {
            volatile qsizetype n = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
            (void)n;
        },
        7);
    std::unique_ptr<gradeEssayScrn> window;
    const double listOurs =
        Bench::bestMs([&] { window.reset(); }, [&] { window = std::make_unique<gradeEssayScrn>(); }, 7);
    if (window->fileList()->ListCount() != kEssays + 1)
        std::printf("the list holds %d rows\n", window->fileList()->ListCount());
    Bench::reportPerceived("opening on 5,001 essay files", listOurs, listFloor, 1000,
                           "within 1 s a user's train of thought goes on unbroken");

    window->show();
    const double readFloor = Bench::bestMs(
        none,
        [&] {
            QFile f(bigPath);
            f.open(QIODevice::ReadOnly);
            volatile qsizetype n = QByteArray::fromBase64(f.readAll()).size();
            (void)n;
        },
        7);
    const double readOurs = Bench::bestMs([&] { window->essayFld()->clear(); }, [&] { window->showData(bigRow); }, 7);
    if (window->essayFld()->toPlainText().size() != kLargeEssay)
        std::printf("the essay shown holds %lld characters\n", qlonglong(window->essayFld()->toPlainText().size()));
    // The floor of the showing: the same text set into a bare control of the essay
    // field's own kind and size, shown in a window of its own.
    QPlainTextEdit bare;
    bare.resize(window->essayFld()->size());
    bare.show();
    QCoreApplication::processEvents();
    const double showFloor = Bench::bestMs([&] { bare.clear(); }, [&] { bare.setPlainText(large); }, 7);
    std::printf("showing a 1 MB essay: its file read and decoded bare %.2f ms; the floor, setPlainText of the same "
                "text into a bare QPlainTextEdit\n",
                readFloor);
    Bench::reportRatio("showing a 1 MB essay", readOurs, showFloor, 2);
    return 0;
}
