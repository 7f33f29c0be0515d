// Prints how long the paged text control takes over a printed test of about
// 150 Letter pages, each figure beside QTextDocument doing the same work on the
// same document as the floor: laying it out, repainting one page in view, and
// printing it to a PDF at 300 dots an inch. The goals are ratios to the floors.
#include "../BenchCore.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/PgPrintJob.h"
#include "platform/widgets/PrinterJob.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>

#include <cstdio>
#include <memory>

namespace {

constexpr int kQuestions = 1100;

QString colouredRtf(const QString &text)
{
    QTextDocument d;
    QTextCharFormat f;
    f.setForeground(QColor(5, 0, 225));
    QTextCursor(&d).insertText(text, f);
    return Rtf::fromDocument(d);
}

// The pieces of a test as the document window inserts them, in order: for
// each question its breaks, heading, stored question text and lettered answers.
QStringList testPieces()
{
    const QString twoBreaks = Rtf::fromPlainText(QStringLiteral("\n\n"));
    const QString question = Rtf::fromPlainText(
        QStringLiteral("Which of the following best explains why the leaves of a deciduous tree change colour "
                       "in the autumn, and what happens to the chlorophyll?"));
    const QString answer = Rtf::fromPlainText(QStringLiteral("The days grow shorter and the tree stops making it."));
    QStringList pieces;
    for (int q = 1; q <= kQuestions; ++q) {
        pieces << twoBreaks << colouredRtf(QStringLiteral("Question #%1: ").arg(q)) << question;
        for (int a = 0; a < 4; ++a)
            pieces << Rtf::fromPlainText(QStringLiteral("\n%1) ").arg(QChar(u'A' + a))) << answer;
    }
    return pieces;
}

// Writes the test as the window does: a plain header, then every piece at the insertion point.
void writeTest(PgDocument &doc, const QStringList &pieces)
{
    doc.setText(QStringLiteral("Biology Unit 3   (Version A)\nStudent Name: _______________       Date: ________"));
    doc.moveInsertionPointToEnd();
    for (const QString &piece : pieces)
        doc.insertRtfString(piece);
}

// The same content in a bare QTextDocument with the same page and margins.
std::unique_ptr<QTextDocument> bareCopy(const QTextDocument &doc)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->documentLayout()->setPaintDevice(PgDocument::layoutDevice());
    copy->setUseDesignMetrics(true);
    copy->setPageSize(doc.pageSize());
    return copy;
}

QPrinter *pdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(300);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    return &printer;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    QApplication app(argc, argv);

    PagedText ta;
    ta.setDefaultFont(QStringLiteral("Arial"), 12);
    ta.setMargins(0.5, 0.5, 0.5, 0.5);
    PgDocument &doc = *ta.getDoc();

    // Building: what the window's build costs the control, written with updates inhibited and laid out once.
    const QStringList pieces = testPieces();
    int pages = 0;
    const double buildMs = Bench::msOf([&] {
        ta.setInhibitUpdates(true);
        writeTest(doc, pieces);
        ta.setInhibitUpdates(false);
        ta.updateFull();
        pages = ta.pageCount();
    });

    // Laying out: the whole document again (new margins), beside a bare document's first layout.
    int pagesAfter = 0;
    const double relayoutMs = Bench::msOf([&] {
        ta.setMargins(0.5, 0.5, 0.5, 0.75);
        ta.updateFull();
        pagesAfter = ta.pageCount();
    });
    ta.setMargins(0.5, 0.5, 0.5, 0.5);
    ta.updateFull();
    auto bare = bareCopy(*doc.textDocument());
    int barePages = 0;
    const double bareLayoutMs = Bench::msOf([&] { barePages = bare->pageCount(); });

    std::printf("document: %d questions in %lld pieces, %d pages (%d with a wider bottom margin; bare copy %d)\n",
                kQuestions, qlonglong(pieces.size()), pages, pagesAfter, barePages);
    std::printf("build and lay out:  %8.1f ms\n", buildMs);
    std::printf("floors: QTextDocument's layout of the same document, its drawing of one page\n");
    Bench::reportRatio("lay out again", relayoutMs, bareLayoutMs, 3.5, 18);

    // Repainting one page in view, in the middle of the document.
    ta.resize(612 + 40, 792 + 40);
    ta.verticalScrollBar()->setValue(ta.pageRect(pages / 2).top() - 16 + ta.verticalScrollBar()->value());
    QImage canvas(ta.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    ta.viewport()->render(&canvas);
    constexpr int kRepaints = 50;
    const auto repaint = [&] {
        for (int i = 0; i < kRepaints; ++i)
            ta.viewport()->render(&canvas);
    };
    const double repaintMs = Bench::msOf(repaint) / kRepaints;
    const double pageHeight = bare->pageSize().height();
    const auto bareRepaint = [&] {
        for (int i = 0; i < kRepaints; ++i) {
            QPainter g(&canvas);
            g.fillRect(canvas.rect(), Qt::white);
            g.translate(0, -(pages / 2) * pageHeight);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = QRectF(0, (pages / 2) * pageHeight, bare->pageSize().width(), pageHeight);
            g.setClipRect(ctx.clip);
            bare->documentLayout()->draw(&g, ctx);
        }
    };
    const double bareRepaintMs = Bench::msOf(bareRepaint) / kRepaints;
    Bench::reportRatio("repaint one page", repaintMs, bareRepaintMs, 19, 18);

    // Printing to PDF at 300 dots an inch.
    QTemporaryDir dir;
    double printMs = 0;
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdfPrinter(*printer, dir.filePath(QStringLiteral("job.pdf")));
        PrinterJob target(std::move(printer));
        printMs = Bench::msOf([&] {
            PgPrintJob job(target);
            ta.print(job, target.pageLayout(), -1, -1);
        });
    }
    double barePrintMs = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        pdfPrinter(printer, dir.filePath(QStringLiteral("bare.pdf")));
        barePrintMs = Bench::msOf([&] { bare->print(&printer); });
    }
    std::printf("print to PDF:       %8.1f ms   floor, QTextDocument::print:     %8.1f ms   (%d pages, 300 dpi)\n",
                printMs, barePrintMs, pages);
    return 0;
}
