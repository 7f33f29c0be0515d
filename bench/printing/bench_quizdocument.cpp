// Prints how long the printed document window takes to write a 500-question
// test with pictures into its document, and to export that test with 20
// pictures of about a megabyte as RTF, each beside a floor measured in the
// same run: the same formatted content (the build's own fragments and pictures)
// put into a bare QTextDocument by one cursor and laid out in pages by Qt, and
// saving the exported file's bytes as they are. The goals are ratios to them.
#include "../BenchEnvironment.h"
#include "model/vdrQuiz.h"
#include "panels/MediaFiles.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "printing/printerRTFScrn.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kQuestions = 500;
constexpr int kPictures = 20;
constexpr int kExportRuns = 7; // the disk is shared: more turns to find its quiet moments
constexpr int kBuildPairs = 9; // the build and its floor, taking turns

const QString kQuestion = QStringLiteral("Which of the following best explains why the leaves of a deciduous tree "
                                         "change colour in the autumn, and what happens to the chlorophyll?");
QString answer(int a)
{
    return QStringLiteral("Answer %1: the days grow shorter and the tree stops making it.").arg(a + 1);
}

// Pictures of noise, so that their PNG files stay about a megabyte.
QStringList makePictures(const QString &folder)
{
    QStringList names;
    QRandomGenerator gen(3);
    for (int i = 0; i < kPictures; ++i) {
        QImage image(600, 580, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = gen.generate() | 0xff000000;
        }
        const QString name = QStringLiteral("picture%1.png").arg(i);
        image.save(folder + u'/' + name);
        names << name;
    }
    return names;
}

std::shared_ptr<vdrQuiz> makeQuiz(const QStringList &pictures)
{
    auto q = std::make_shared<vdrQuiz>(QStringLiteral("Biology Unit 3.vdr2"));
    q->setParamsDefault();
    for (int i = 0; i < kQuestions; ++i) {
        q->newQues();
        q->setQuesType(0);
        q->setQuizFlds(0, Rtf::fromPlainText(kQuestion));
        for (int a = 0; a < 4; ++a)
            q->setQuizFlds(quint8(a + 1), Rtf::fromPlainText(answer(a)));
        q->setCorAns(QStringLiteral("0,1,0,0,x,x,x"));
        // One question in 25 shows a picture: 20 pictures in the test.
        if (i % (kQuestions / kPictures) == 0)
            q->setMediaNames(pictures.at(i / (kQuestions / kPictures)));
    }
    q->myParams.giveMethod = 0;
    q->myParams.seqLo = 0;
    q->myParams.seqHi = kQuestions - 1;
    return q;
}

// The floor's document: a bare QTextDocument laid out as the window's is (same
// device, metrics, font and page size), holding the pictures the built one uses,
// so that the floor lays out the very same content.
void prepareFloor(QTextDocument &bare, const QTextDocument &built)
{
    bare.documentLayout()->setPaintDevice(PgDocument::layoutDevice());
    bare.setUseDesignMetrics(true);
    bare.setDefaultFont(built.defaultFont());
    bare.setDocumentMargin(built.documentMargin());
    bare.setPageSize(built.pageSize());
    for (QTextBlock b = built.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl name(f.toImageFormat().name());
            bare.addResource(QTextDocument::ImageResource, name, built.resource(QTextDocument::ImageResource, name));
        }
}

// The floor: the built content, inserted whole by one cursor and laid out in pages.
void insertAndLayOut(QTextDocument &bare, const QTextDocumentFragment &content)
{
    bare.clear();
    QTextCursor c(&bare);
    c.insertFragment(content);
    bare.pageCount();
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<QApplication> environment(argc, argv);
    ScriptedPrompter &prompter = environment.prompter();
    const QString media = MediaFiles::mediaFolder();
    QDir().mkpath(media);
    const QStringList pictures = makePictures(media);
    qint64 pictureBytes = 0;
    for (const QString &name : pictures)
        pictureBytes += QFileInfo(media + u'/' + name).size();

    // The heading dialog of the first build is answered at once (no heading).
    QTimer::singleShot(0, [] {
        if (QWidget *d = QApplication::activeModalWidget())
            d->close();
    });
    const std::shared_ptr<vdrQuiz> quiz = makeQuiz(pictures);
    printerRTFScrn *w = nullptr;
    const double firstMs = Bench::msOf([&] { w = printerRTFScrn::openOn(quiz); });
    w->qHeaderTxt = QStringLiteral("Question #^:");

    // Building: the window's whole rebuild (as Create does), with one full layout at its end,
    // taking turns with its floor, so that both meet the machine in the same state; the figures
    // are the medians, the ratio the median of the pairs'.
    w->initTest(true, std::nullopt);
    const int pages = w->mainTA()->pageCount();
    const QTextDocument &built = *w->mainTA()->getDoc()->textDocument();
    const QTextDocumentFragment content(&built);
    QTextDocument bare;
    prepareFloor(bare, built);
    std::vector<double> builds, floors, ratios;
    for (int i = 0; i < kBuildPairs; ++i) {
        builds.push_back(Bench::msOf([&] { w->initTest(true, std::nullopt); }));
        floors.push_back(Bench::msOf([&] { insertAndLayOut(bare, content); }));
        ratios.push_back(builds.back() / floors.back());
    }
    const double buildMs = Bench::median(builds), floorMs = Bench::median(floors), ratio = Bench::median(ratios);
    std::printf("document: %d questions, %d pictures (%.1f MB of files), %d pages (the floor's %d)\n", kQuestions,
                kPictures, pictureBytes / 1e6, pages, bare.pageCount());
    std::printf("open the window and build the test, reading the pictures: %8.1f ms\n", firstMs);
    std::printf("build the test:     %8.1f ms   floor, the same formatted content laid out in pages by Qt: %8.1f ms   "
                "(medians of %d turns; %.2f x, the median of the pairs; goal <= 1.5 x: %s)\n",
                buildMs, floorMs, kBuildPairs, ratio, Bench::verdict(ratio <= 1.5));

    // Exporting: the window's RTF export to a file, beside a plain write of the same bytes
    // through a QSaveFile, as the export writes (syncing the file to disk). The two take
    // turns, best of each, as the disk is shared.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("Biology Unit 3.rtf"));
    prompter.queuePath(path);
    w->HndlRTFExport();
    QByteArray exported;
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        exported = f.readAll();
    }
    const QString plainPath = out.filePath(QStringLiteral("floor.rtf"));
    double exportMs = 1e18, writeMs = 1e18;
    for (int i = 0; i < kExportRuns; ++i) {
        exportMs = std::min(exportMs, Bench::msOf([&] {
                                prompter.queuePath(path);
                                w->HndlRTFExport();
                            }));
        writeMs = std::min(writeMs, Bench::msOf([&] {
                               QSaveFile f(plainPath);
                               f.open(QIODevice::WriteOnly);
                               f.write(exported);
                               f.commit();
                           }));
    }
    if (QFileInfo(path).size() != exported.size())
        std::printf("the exports differ in size\n");
    std::printf("export as RTF:      %8.1f ms   floor, saving its %.1f MB as they are (QSaveFile): %8.1f ms   "
                "(%.2f x; goal <= 2 x: %s)\n",
                exportMs, exported.size() / 1e6, writeMs, exportMs / writeMs,
                Bench::verdict(Bench::ratioMet(exportMs, writeMs, 2)));
    w->close();
    return 0;
}
