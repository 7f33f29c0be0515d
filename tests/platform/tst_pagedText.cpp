// ctest: busy
#include "support/EventLimit.h"
#include "support/PrintChecks.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include "platform/PageSetup.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/PgPage.h"
#include "platform/widgets/PgPicture.h"
#include "platform/widgets/PgPrintJob.h"
#include "platform/widgets/PgScrollbar.h"
#include "platform/widgets/PgUndoManager.h"
#include "platform/widgets/PgUtilities.h"
#include "support/PdfPrintJob.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

using PrintChecks::toolOutput;

namespace {

QPageLayout paper(QPageSize::PageSizeId id)
{
    // No margins here: the document's own margins place the text, as
    // printsOnTheSetupsPaperAndRestores checks.
    return QPageLayout(QPageSize(id), QPageLayout::Portrait, QMarginsF());
}

// A job that prints to a PDF file on paper of that size, with the printable area inside margins (points).
std::unique_ptr<PdfPrintJob> pdfJob(const QString &path, QPageSize::PageSizeId id, int from = 0, int to = 0,
                                    const QMarginsF &margins = QMarginsF())
{
    // The paper and the printable area reach the job as page-setup text, so each print here also
    // passes through PageSetup. A from and to of 0 leave the job without a page range.
    PageSetup::Setup setup;
    setup.layout = QPageLayout(QPageSize(id), QPageLayout::Portrait, margins, QPageLayout::Point);
    return std::make_unique<PdfPrintJob>(path, QStringLiteral("test"), PageSetup::toText(setup), from, to);
}

// n one-line paragraphs "Line 1" ... "Line n".
QString numberedLines(int n)
{
    // The line ends go between the lines only, so n lines make exactly n paragraphs with no empty
    // one at the end. The page counts computed in the tests depend on that.
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    return lines.join(u'\n');
}

// Where a paragraph's first line stands in the document. (A block's bounding
// rectangle starts where the block began, before a line moved on to the next page.)
double firstLineTop(const QTextBlock &b)
{
    // The result is in document coordinates, which run on over the pages: page p, counted from 0,
    // starts at p times the page height.
    return b.layout()->position().y() + b.layout()->lineAt(0).y();
}

// The text of each page of a PDF, as pdftotext reads it.
QStringList pdfTextByPage(const QString &pdf)
{
    // pdftotext closes each page with a form feed, so two pages split into three pieces, the last
    // one empty. That piece is dropped below to leave one entry a page.
    QStringList pages = toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(u'\f');
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Draws "Page n" at the foot of every page, as the document window's footer does.
void drawFooters(PagedText &ta)
{
    // The control is both sender and context, so the connection ends with the control, or earlier
    // through a disconnect that names it twice. A second call without such a disconnect would draw
    // each footer twice.
    QObject::connect(
        &ta, &PagedText::PostPageDraw, &ta, [&ta](QPainter &g, const PgPage &page, bool printing, double scale) {
            // While printing, the scale is that of the paper and comes with the signal; on screen
            // it is the control's display scale.
            const double s = printing ? scale : ta.getDisplayScale();
            const PgDocument *doc = ta.getDoc();
            QFont f(QStringLiteral("arial"));
            // The size is set in pixels, so that only the scale counts and not the device's own
            // resolution: 12 at scale 1, 3 at a quarter.
            f.setPixelSize(qRound(12 * s));
            g.setFont(f);
            g.setPen(Qt::black);
            // Margins are in inches. On a letter page with half-inch margins the footer starts at
            // 0.5 + 7.5 - 0.75 = 7.25 inches from the left, and its baseline lies 0.5 + 10 + 0.15
            // = 10.65 inches down, just below the text area.
            const double x = PgUtilities::getScaledLength(doc->getLeftMargin() + doc->getMarginWidth() - 0.75, s, 72);
            const double y = PgUtilities::getScaledLength(doc->getTopMargin() + doc->getMarginHeight() + 0.15, s, 72);
            // Pages are counted from 0 in the code and from 1 on paper.
            g.drawText(QPointF(x, y), QStringLiteral("Page %1").arg(page.getAbsolutePage() + 1));
        });
}

// The pages a control reports drawn, in order, while it lives.
class PageRecorder
{
public:
    // One entry for each PostPageDraw signal; page counts from 0.
    struct Drawn
    {
        int page;
        bool printing;
        double scale;
    };
    explicit PageRecorder(PagedText &ta)
    {
        // The connected function holds this recorder's address, so a recorder must stay where it
        // was made and must not be copied.
        m_connection = QObject::connect(&ta, &PagedText::PostPageDraw, &ta,
                                        [this](QPainter &, const PgPage &page, bool printing, double scale) {
                                            drawn.append({page.getAbsolutePage(), printing, scale});
                                        });
    }
    // The control may outlive the recorder, as in printsToPdf, where each run has a new one on the
    // same control. Left connected, the next page drawn would append to a list that is gone.
    ~PageRecorder() { QObject::disconnect(m_connection); }
    QList<Drawn> drawn;

private:
    QMetaObject::Connection m_connection;
};

// How a document stands on its pages: each paragraph's start with the top of each of its lines,
// and the size of each picture in it.
QStringList pagesOf(const QTextDocument &doc)
{
    // The layout is put into strings so that two documents can be compared paragraph by paragraph,
    // and a mismatch shows the text it belongs to.
    QStringList pages;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString line = b.text().left(24);
        const QTextLayout *layout = b.layout();
        // The tops are in document coordinates, so a line that lands on another page, or lower on
        // the same one, gives another string.
        for (int i = 0; i < layout->lineCount(); ++i)
            line += QStringLiteral(" %1").arg(layout->position().y() + layout->lineAt(i).y());
        // A picture is a character whose format is an image format. Its size is listed because a
        // picture may be fitted to the room on its page, which the line tops alone might not show.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                line += QStringLiteral(" [%1 x %2]").arg(f.toImageFormat().width()).arg(f.toImageFormat().height());
        pages << line;
    }
    return pages;
}

// What a test of kept questions is written with, and what happens while it is written.
struct KeptWriting
{
    // The data rows fill these members by position, so a new member belongs at the end:
    // KeptWriting{true, false, 0, 22} means pictures, not joined, no lines above, and larger text
    // before question 22.
    bool pictures = false;  // every fourth question shows a picture, of heights 1 to 10 inches
    bool joined = false;    // text written after each question continues its last paragraph
    // Questions are counted from 1, so 0 here and in the two members below means never.
    int editAboveAt = 0;    // before this question, lines are added at the top of the document
    int restyleAboveAt = 0; // before this question, the first third of the text is set larger
    int newMarginsAt = 0;   // before this question, the margins change
};

// Writes 30 questions, each kept on one page, on half-letter pages in one batch; askedFirst: the
// pages are asked for before the questions are written, else after.
void writeKeptQuestions(PagedText &ta, const KeptWriting &w, bool askedFirst)
{
    PgDocument *doc = ta.getDoc();
    ta.setPageSize(5.5, 8.5);
    doc->beginBatch();
    // This call's place is the one difference between the two documents compared: here groups are
    // placed while the text grows, at the end of the function all of them at once.
    if (askedFirst)
        doc->keepGroupsOnPages();
    doc->setText(QStringLiteral("Unit 3   (Version A)\nStudent Name: ______"));
    doc->moveInsertionPointToEnd();
    for (int q = 1; q <= 30; ++q) {
        // The lines go in front of everything written so far and push the questions already placed
        // down. The last of them ends in a line break, which keeps the heading a paragraph of its
        // own.
        if (q == w.editAboveAt) {
            doc->moveInsertionPointToBeginning();
            doc->insertPlain(QStringLiteral("Read every question twice.\n").repeated(8));
            // The questions are written at the insertion point, so it has to go back to the end
            // before the next one.
            doc->moveInsertionPointToEnd();
        }
        if (q == w.restyleAboveAt) {
            const QTextDocument *text = doc->textDocument();
            ta.selectSegment(PgInsertionOffset::fromPosition(text, 0),
                             PgInsertionOffset::fromPosition(text, text->characterCount() / 3));
            // The new size applies to the selection just made. Moving to the end afterwards also
            // drops that selection, which the next insert might otherwise replace.
            ta.changeSize(15);
            doc->moveInsertionPointToEnd();
        }
        // In the order left, right, top, bottom this leaves a text area of 5.5 - 1.5 = 4 by 8.5 -
        // 2.25 = 6.25 inches for the questions before and after.
        if (q == w.newMarginsAt)
            ta.setMargins(0.75, 0.75, 1.25, 1);
        // Taken before the two line ends that open the question, so the kept range starts at the
        // very end of the paragraph before it.
        const int start = doc->cursor().position();
        QString text = QStringLiteral("\n\nQuestion %1: which of these holds for the figure or the passage?").arg(q);
        // From one answer to forty: one question is taller than a page.
        const int answers = q == 17 ? 40 : 1 + (q * 7) % 9;
        // The letters start over after Z: answer 27 is A again, and answer 40 is N.
        for (int a = 1; a <= answers; ++a)
            text += QStringLiteral("\n%1) answer %2 of question %3").arg(QChar(u'A' + (a - 1) % 26)).arg(a).arg(q);
        doc->insertPlain(text);
        if (w.pictures && q % 4 == 0) {
            // At 96 pixels an inch the picture is one inch wide. For question 4 the height is 1 +
            // 28 % 10 = 9 inches, more than the whole 8.5 inch page; for question 20 it is a
            // single inch.
            QImage picture(96, 96 * (1 + (q * 7) % 10), QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((q * 6) % 360, 200, 200));
            doc->insertPlain(QStringLiteral("\n"));
            doc->insertPicture(PgPicture(&ta, picture, true, true));
        }
        // The range is closed after the picture, so question and picture stay together, and before
        // the joined text, which is no part of the group.
        doc->keepTogether(start, doc->cursor().position());
        // There is no line end in front, so this text goes on in the group's last paragraph. The
        // range then ends in the middle of a paragraph, which grows by several lines after the
        // group was recorded.
        if (w.joined)
            doc->insertPlain(
                QStringLiteral(" Explanation %1:").arg(q) +
                QStringLiteral(" the figure shows it, as the passage says in its second line.").repeated(5));
    }
    // Still inside the batch, but with all text, pictures and margins already in place.
    if (!askedFirst)
        doc->keepGroupsOnPages();
    doc->endBatch();
}

} // namespace

// Lets the struct be a column of test data. The macro specialises a template, so it stands outside
// the unnamed namespace and after the complete type.
Q_DECLARE_METATYPE(KeptWriting)

class TestPagedText : public VendrelTest
{
    Q_OBJECT

private:
    // A shown control with the document and its first page at the top.
    std::unique_ptr<PagedText> shown(const QString &text, QSize size = QSize(700, 600))
    {
        // Gives null when the window does not come up in time; every caller has to check for that,
        // since QVERIFY cannot be used in a function that returns a value.
        auto ta = std::make_unique<PagedText>();
        ta->setObjectName(QStringLiteral("mainTA"));
        ta->resize(size);
        ta->setDefaultFont(QStringLiteral("Arial"), 12);
        ta->setMargins(0.5, 0.5, 0.5, 0.5);
        ta->getDoc()->setText(text);
        ta->getDoc()->moveInsertionPointToBeginning();
        ta->show();
        // Key events and the caret need an active window that holds the focus.
        ta->activateWindow();
        ta->setFocus();
        if (!QTest::qWaitForWindowExposed(ta.get(), eventLimitMs()))
            return nullptr;
        ta->updateFull();
        return ta;
    }

    // Where the caret stands when it is at pos, in the viewport's coordinates.
    static QPoint pointAt(PagedText &ta, int pos)
    {
        // This is the document's own cursor and not a copy. It has to be moved because caretRect
        // tells only where the caret stands now. The copy made next keeps anchor and position, so
        // that a selection survives.
        QTextCursor &c = ta.getDoc()->cursor();
        const QTextCursor before = c;
        c.setPosition(pos);
        // caretRect is in the control's coordinates while mouse and drop events go to the
        // viewport, hence the shift by the viewport's corner.
        const QPoint p = ta.caretRect().center() - ta.viewport()->geometry().topLeft();
        c = before;
        return p;
    }
    // Clicks the control where the caret stands when it is at pos.
    void clickAt(PagedText &ta, int pos, Qt::KeyboardModifiers mods = {})
    {
        // The position must be in view: nothing is scrolled here, and a caret outside the viewport
        // would give a point outside it.
        QTest::mouseClick(ta.viewport(), Qt::LeftButton, mods, pointAt(ta, pos));
    }
    // Drags data from outside the program over the control and drops it at pos; true when taken.
    static bool dropAt(PagedText &ta, int pos, const QMimeData &data)
    {
        // Worked out before the first event, as pointAt moves the document's cursor for a moment.
        const QPoint p = pointAt(ta, pos);
        QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ta.viewport(), &enter);
        QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ta.viewport(), &move);
        // A drag that is refused while it moves gets no drop, as on a real desktop, so the text
        // cannot have changed.
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ta.viewport(), &drop);
        return drop.isAccepted();
    }

private Q_SLOTS:
    void pagesFillToTheBottomMargin_data();
    void pagesFillToTheBottomMargin();
    void marginsAndPageSizeRepaginateAsOneUndoStep();
    void unchangedGeometryIsNoUndoStep();
    void replacementsUndoAsOneStep();
    void inhibitedUpdatesLayOutOnceAndRecordNothing();
    void keptGroupsPlacedAsWrittenStandAsPaginatedWhole_data();
    void keptGroupsPlacedAsWrittenStandAsPaginatedWhole();
    void clicksPlaceTheCaretOnEveryPage();
    void keysMoveSelectTypeAndUndo();
    void mouseDragSelects();
    void dragAndDropOfTextAndPictures();
    void ownSelectionDragsMoveOrCopy();
    void lineEndsGiveAsManyBreaks_data();
    void lineEndsGiveAsManyBreaks();
    void rtfKeepsStylesAlignmentAndPictures();
    void rtfRoundTripWithPaperAndMargins();
    void searchStaysInParagraphsAndIgnoresCase();
    void styleOfTheSelection();
    void postPageDrawOncePerPaintedPage();
    void printsToPdf();
    void printsOnTheSetupsPaperAndRestores();
    void screenshot();
};

// Every page holds as many lines as fit between its margins, none crosses the
// bottom margin, and the page count follows.
void TestPagedText::pagesFillToTheBottomMargin_data()
{
    // Sizes and margins are in inches; the checks turn them into points at 72 an inch.
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QMarginsF>("margins"); // left, top, right, bottom
    QTest::addColumn<int>("lines");
    QTest::newRow("letter, half inch") << QSizeF(8.5, 11) << QMarginsF(0.5, 0.5, 0.5, 0.5) << 400;
    QTest::newRow("A4, one inch") << QSizeF(8.27, 11.69) << QMarginsF(1, 1, 1, 1) << 250;
    QTest::newRow("legal, tall top") << QSizeF(8.5, 14) << QMarginsF(0.25, 3, 0.25, 0.75) << 300;
    // Rounding up must give one page for one line, not none.
    QTest::newRow("one line") << QSizeF(8.5, 11) << QMarginsF(0.5, 0.5, 0.5, 0.5) << 1;
}

void TestPagedText::pagesFillToTheBottomMargin()
{
    QFETCH(QSizeF, page);
    QFETCH(QMarginsF, margins);
    QFETCH(int, lines);
    PagedText ta;
    ta.setDefaultFont(QStringLiteral("Arial"), 12);
    ta.setPageSize(page.width(), page.height());
    // QMarginsF holds left, top, right, bottom, but setMargins takes left, right, top, bottom. The
    // legal row thus passes 0.25, 0.25, 3, 0.75.
    ta.setMargins(margins.left(), margins.right(), margins.top(), margins.bottom());
    ta.getDoc()->setText(numberedLines(lines));
    const QTextDocument *doc = ta.getDoc()->textDocument();
    // All lines have one font and one height, so the first stands for the rest.
    const double lineHeight = doc->begin().layout()->lineAt(0).height();
    const double textHeight = (page.height() - margins.top() - margins.bottom()) * 72;
    // Cut down to whole lines, as a line that fits only in part belongs on the next page.
    const int perPage = int(textHeight / lineHeight);
    // Rounds up. If 52 lines fit on a page, 400 lines need (400 + 51) / 52 = 8 pages.
    QCOMPARE(ta.pageCount(), (lines + perPage - 1) / perPage);
    const double pageHeight = doc->pageSize().height();
    // The page height is itself rounded to a 64th of a point, so it may be off by half of that:
    // 11.69 inches are 841.68 points, which is no whole number of 64ths.
    QVERIFY(qAbs(pageHeight - page.height() * 72) <= 1 / 128.0);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The whole part is the page, counted from 0; what is left is the distance from that
        // page's top edge.
        const int onPage = int(firstLineTop(b) / pageHeight);
        const double top = firstLineTop(b) - onPage * pageHeight;
        // Layout positions are whole 64ths of a point.
        QVERIFY2(top >= margins.top() * 72 - 0.016, qPrintable(b.text()));
        // The bottom of the line counts, not its top, so that no line hangs into the margin. The
        // allowance of 0.016 is just over 1/64 = 0.015625.
        QVERIFY2(top + lineHeight <= (page.height() - margins.bottom()) * 72 + 0.016, qPrintable(b.text()));
        // One paragraph is one line here, so with 52 lines a page paragraph 52, counted from 0,
        // must open the second page. A page left short would shift all that follow.
        QCOMPARE(onPage, b.blockNumber() / perPage);
    }
    QCOMPARE(ta.getDoc()->getMarginWidth(), page.width() - margins.left() - margins.right());
    QCOMPARE(ta.getDoc()->getMarginHeight(), page.height() - margins.top() - margins.bottom());
}

void TestPagedText::marginsAndPageSizeRepaginateAsOneUndoStep()
{
    PagedText ta;
    ta.setMargins(0.5, 0.5, 0.5, 0.5);
    ta.getDoc()->setText(numberedLines(300));
    const int halfInch = ta.pageCount();
    // The text area shrinks from 10 to 7 inches in height, so the same 300 lines need more pages.
    ta.setMargins(1, 1, 2, 2);
    QVERIFY(ta.pageCount() > halfInch);
    const int twoInch = ta.pageCount();
    // Taller paper with the margins kept: 14 - 4 = 10 inches of text height.
    ta.setPageSize(8.5, 14);
    QVERIFY(ta.pageCount() < twoInch);
    QCOMPARE(ta.getDoc()->textDocument()->pageSize(), QSizeF(8.5 * 72, 14 * 72));

    // Each change is one step; undone, the page size comes back with the margins.
    ta.undo();
    QCOMPARE(ta.getDoc()->getPageHeight(), 11.0);
    QCOMPARE(ta.getDoc()->textDocument()->pageSize(), QSizeF(8.5 * 72, 11 * 72));
    // The first undo takes back the paper only; the margins set before it still hold.
    QCOMPARE(ta.getDoc()->getTopMargin(), 2.0);
    QCOMPARE(ta.pageCount(), twoInch);
    // The second undo takes back all four margins, which were set in one call.
    ta.undo();
    QCOMPARE(ta.getDoc()->getTopMargin(), 0.5);
    QCOMPARE(ta.pageCount(), halfInch);
    ta.redo();
    ta.redo();
    QCOMPARE(ta.getDoc()->getPageHeight(), 14.0);
    QCOMPARE(ta.getDoc()->getLeftMargin(), 1.0);
    // Paper and margins never touch the text, whatever was undone and redone.
    QCOMPARE(ta.getDoc()->textDocument()->toPlainText(), numberedLines(300));
}

void TestPagedText::unchangedGeometryIsNoUndoStep()
{
    PagedText ta;
    ta.setMargins(0.5, 0.5, 0.5, 0.5);
    // The margins set above may be a step themselves; with the history empty, canUndo speaks only
    // of what follows.
    ta.getUndoManager()->clear();
    ta.setMargins(0.5, 0.5, 0.5, 0.5);
    ta.setPageSize(8.5, 11);
    QVERIFY(!ta.getUndoManager()->canUndo());
    // A single side that differs is enough for a step.
    ta.setMargins(0.5, 0.5, 0.5, 0.75);
    QVERIFY(ta.getUndoManager()->canUndo());
    ta.getUndoManager()->clear();
    QVERIFY(!ta.getUndoManager()->canUndo());
    QVERIFY(!ta.getUndoManager()->canRedo());
}

// A replacement keeps the history (unlike the program's inserts) and undoes as
// one step; replacements between beginUndoStep and endUndoStep undo together.
void TestPagedText::replacementsUndoAsOneStep()
{
    PagedText ta;
    PgDocument *doc = ta.getDoc();
    doc->setText(QStringLiteral("one two\none two"));
    const QTextDocument *text = doc->textDocument();
    // Positions count characters from the start of the document, and a paragraph's end counts as
    // one.
    auto select = [&](int from, int to) {
        ta.selectSegment(PgInsertionOffset::fromPosition(text, from), PgInsertionOffset::fromPosition(text, to));
    };
    select(0, 3);
    ta.replaceSelection(QStringLiteral("three"));
    QCOMPARE(text->toPlainText(), QStringLiteral("three two\none two"));
    // The first word is now two letters longer, so "two" stands at 6 to 9 and no longer at 4 to 7.
    select(6, 9);
    ta.replaceSelection(QString()); // an empty text deletes
    QCOMPARE(text->toPlainText(), QStringLiteral("three \none two"));
    ta.undo();
    QCOMPARE(text->toPlainText(), QStringLiteral("three two\none two"));
    ta.undo();
    QCOMPARE(text->toPlainText(), QStringLiteral("one two\none two"));

    ta.beginUndoStep();
    select(0, 3);
    ta.replaceSelection(QStringLiteral("1"));
    // With "one" already cut to "1", the second paragraph begins at 6. Before the first
    // replacement its first word stood at 8 to 11.
    select(6, 9);
    ta.replaceSelection(QStringLiteral("1"));
    ta.endUndoStep();
    QCOMPARE(text->toPlainText(), QStringLiteral("1 two\n1 two"));
    ta.undo();
    QCOMPARE(text->toPlainText(), QStringLiteral("one two\none two"));
    // The single undo emptied the history: both replacements were one step, and the setText at the
    // top had left none.
    QVERIFY(!ta.canUndo());
}

// The document window's build: inhibit, empty, write, restore, one full update.
void TestPagedText::inhibitedUpdatesLayOutOnceAndRecordNothing()
{
    auto ta = shown(QStringLiteral("old"));
    QVERIFY(ta);
    PageRecorder drawn(*ta);
    // The call returns the setting it replaces, so nested callers can put back what they found.
    const bool before = ta->setInhibitUpdates(true);
    QVERIFY(!before);
    QVERIFY(ta->setInhibitUpdates(true)); // still set: the former setting comes back
    ta->deleteAll();
    // Emptied before the writing starts, so that the canUndo check at the end tells whether the
    // writing recorded anything.
    ta->getUndoManager()->clear();
    PgDocument *doc = ta->getDoc();
    doc->setText(QStringLiteral("Header"));
    doc->moveInsertionPointToEnd();
    // Each piece begins with a line end, so every one adds a paragraph to the header's: 1 + 200 =
    // 201 blocks.
    for (int i = 0; i < 200; ++i)
        doc->insertRtfString(Rtf::fromPlainText(QStringLiteral("\nQuestion %1").arg(i)));
    // The wait runs the event loop, where a paint that was still asked for would arrive and reach
    // the recorder.
    QTest::qWait(30); // nothing is drawn in this time
    QCOMPARE(drawn.drawn.size(), 0);
    ta->setInhibitUpdates(false);
    ta->updateFull();
    QVERIFY(!ta->getUndoManager()->canUndo());
    QCOMPARE(doc->textDocument()->blockCount(), 201);
    QVERIFY(ta->pageCount() >= 4);
    // The paint comes later from the event loop, so this is tried again until it happens.
    VTRY_VERIFY(!drawn.drawn.isEmpty());
}

// Kept groups asked for before they are written are placed on their pages as they are written;
// the pages are those the whole document gets when it is paginated after it was written,
// whatever was written after a group or before one already placed.
void TestPagedText::keptGroupsPlacedAsWrittenStandAsPaginatedWhole_data()
{
    // Each row is written twice, once with the groups placed on the way and once with all placed
    // at the end. From the second row on, each adds something that can upset groups already
    // placed.
    QTest::addColumn<KeptWriting>("writing");
    QTest::newRow("questions of every height") << KeptWriting{};
    QTest::newRow("pictures fitted beside their questions") << KeptWriting{true};
    QTest::newRow("text continuing a question's last line") << KeptWriting{true, true};
    QTest::newRow("lines added above questions placed") << KeptWriting{true, false, 22};
    QTest::newRow("questions placed set larger") << KeptWriting{true, false, 0, 22};
    QTest::newRow("margins changed while writing") << KeptWriting{true, false, 0, 0, 15};
}

void TestPagedText::keptGroupsPlacedAsWrittenStandAsPaginatedWhole()
{
    QFETCH(KeptWriting, writing);
    PagedText asWritten;
    writeKeptQuestions(asWritten, writing, true);
    PagedText afterwards;
    writeKeptQuestions(afterwards, writing, false);
    const QTextDocument *doc = asWritten.getDoc()->textDocument();
    bool moved = false;
    // A group moves to the next page through a break before its first paragraph. Unless at least
    // one has moved, the two documents would agree without the rule having done anything. The
    // policy is a set of flags, so the bit is tested and not the value.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        moved |= (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    QVERIFY(moved);
    const QStringList placed = pagesOf(*doc);
    const QStringList whole = pagesOf(*afterwards.getDoc()->textDocument());
    // The counts are compared first, as the loop below indexes both lists by the length of one.
    QCOMPARE(placed.size(), whole.size());
    for (qsizetype i = 0; i < placed.size(); ++i)
        QCOMPARE(placed.at(i), whole.at(i));
    QCOMPARE(asWritten.pageCount(), afterwards.pageCount());
}

void TestPagedText::clicksPlaceTheCaretOnEveryPage()
{
    auto ta = shown(numberedLines(120));
    QVERIFY(ta);
    // The window's own scroll bar, handed over: the control ranges it.
    auto *bar = new PgScrollbar(Qt::Vertical);
    ta->setVerticalScrollbar(bar);
    QCOMPARE(ta->verticalScrollBar(), bar);
    QCOMPARE(bar->pageStep(), ta->viewport()->height());
    // A letter page is 11 x 72 = 792 high, so the bar must reach at least the top of the last
    // page.
    QVERIFY(bar->maximum() >= (ta->pageCount() - 1) * 792);
    const QTextDocument *doc = ta->getDoc()->textDocument();
    // The tops grow from paragraph to paragraph, so the last match is the last paragraph that
    // starts on the first page.
    const int lastOnFirst = [&] {
        int n = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (firstLineTop(b) < doc->pageSize().height())
                n = b.blockNumber();
        return n;
    }();
    // There is such a paragraph only if the text runs over one page, which is checked next.
    const QTextBlock firstOnSecond = doc->findBlockByNumber(lastOnFirst + 1);
    QVERIFY(ta->pageCount() >= 2);

    struct Case
    {
        int pos;
        const char *what;
    };
    const Case cases[] = {
        {0, "start"},
        {doc->findBlockByNumber(3).position() + 4, "inside a line"},
        {doc->findBlockByNumber(lastOnFirst).position() + 2, "last line of page 1"},
        {firstOnSecond.position() + 3, "first line of page 2"},
        {doc->lastBlock().position() + doc->lastBlock().length() - 1, "end"},
    };
    for (const Case &c : cases) {
        ta->getDoc()->cursor().setPosition(c.pos);
        // The target is scrolled into view with the caret on it, since clickAt does not scroll.
        ta->scrollToSelection();
        // The caret is then sent elsewhere, so that a click that did nothing would be noticed.
        ta->getDoc()->cursor().setPosition(doc->findBlockByNumber(10).position());
        clickAt(*ta, c.pos);
        QVERIFY2(ta->getDoc()->cursor().position() == c.pos, c.what);
        QVERIFY2(!ta->getDoc()->isSelected(), c.what);
        // The second page begins 792 down, below the 600 high window, so the view must have
        // scrolled for this click.
        if (c.pos == firstOnSecond.position() + 3)
            QVERIFY(bar->value() > 0);
    }

    // The page under the pointer and the text position under it, in the control's coordinates.
    ta->verticalScrollBar()->setValue(0);
    ta->getDoc()->cursor().setPosition(doc->findBlockByNumber(2).position() + 1);
    // Two pixels right of the caret is still nearer to offset 1 than to offset 2.
    const QPoint onText = ta->caretRect().center() + QPoint(2, 0);
    // Starting at -1 shows that the call fills in the page.
    int page = -1, x = 0, y = 0;
    QVERIFY(ta->convertDisplayToPageCoordinates(onText, page, x, y));
    QCOMPARE(page, 0);
    QCOMPARE(x, onText.x() - ta->pageRect(0).left());
    QCOMPARE(y, onText.y() - ta->pageRect(0).top());
    const auto at = ta->getDoc()->findXYOffset(onText.x(), onText.y());
    QVERIFY(at.has_value());
    QCOMPARE(at->paragraph, 2);
    QCOMPARE(at->offset, 1);
    const QPoint besidePage(ta->pageRect(0).left() - 5, onText.y());
    // Beside the page there is no text position, yet the page conversion still answers, with an x
    // that is not positive.
    QVERIFY(!ta->getDoc()->findXYOffset(besidePage.x(), besidePage.y()).has_value());
    QVERIFY(ta->convertDisplayToPageCoordinates(besidePage, page, x, y));
    QVERIFY(x <= 0);
}

void TestPagedText::keysMoveSelectTypeAndUndo()
{
    auto ta = shown(QStringLiteral("alpha beta\ngamma delta\nepsilon"));
    QVERIFY(ta);
    // A reference to the control's own cursor, so it follows each key without being fetched again.
    QTextCursor &c = ta->getDoc()->cursor();
    QSignalSpy changed(ta.get(), &PagedText::SelectionChanged);
    QTest::keyClick(ta.get(), Qt::Key_Right);
    QCOMPARE(c.position(), 1);
    QCOMPARE(changed.count(), 1);
    QTest::keyClick(ta.get(), Qt::Key_Down);
    QCOMPARE(c.blockNumber(), 1);
    QTest::keyClick(ta.get(), Qt::Key_End);
    QCOMPARE(c.position(), c.block().position() + 11);
    QTest::keyClick(ta.get(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(c.selectedText(), QStringLiteral("gamma delta"));
    // Left with a selection goes to the selection's start and not one character further.
    QTest::keyClick(ta.get(), Qt::Key_Left);
    QVERIFY(!c.hasSelection());
    QCOMPARE(c.position(), c.block().position());

    // Tab must type a tab character and not hand the focus to the next widget.
    QTest::keyClick(ta.get(), Qt::Key_Tab);
    QCOMPARE(c.block().text(), QStringLiteral("\tgamma delta"));
    QVERIFY(ta->hasFocus());
    QTest::keyClick(ta.get(), Qt::Key_Backspace);
    QTest::keyClicks(ta.get(), QStringLiteral("new "));
    QCOMPARE(c.block().text(), QStringLiteral("new gamma delta"));
    // The caret stands after "new ", so Backspace takes the space and Return then splits the
    // paragraph into "new" and "gamma delta": four blocks instead of three.
    QTest::keyClick(ta.get(), Qt::Key_Backspace);
    QTest::keyClick(ta.get(), Qt::Key_Return);
    QCOMPARE(ta->getDoc()->textDocument()->blockCount(), 4);
    QCOMPARE(c.block().text(), QStringLiteral("gamma delta"));
    QVERIFY(ta->canUndo());
    // Takes back the Return alone; the typing before it is still there to undo.
    QTest::keyClick(ta.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ta->getDoc()->textDocument()->blockCount(), 3);
    while (ta->canUndo())
        ta->undo();
    QCOMPARE(ta->getDoc()->textDocument()->toPlainText(), QStringLiteral("alpha beta\ngamma delta\nepsilon"));
    // Everything was undone, so one redo brings back the first step, the tab. It stays in the text
    // to the end of the test.
    QTest::keyClick(ta.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ta->getDoc()->textDocument()->findBlockByNumber(1).text(), QStringLiteral("\tgamma delta"));

    // Copied and pasted through the clipboard with its styles.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    ta->changeBoldStyle();
    QTest::keyClick(ta.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(ta.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(ta.get(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(ta->getDoc()->textDocument()->lastBlock().text().endsWith(QLatin1StringView("epsilonalpha")));
    // Selects the last pasted letter, to see that the bold came along through the clipboard.
    QTest::keyClick(ta.get(), Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(ta->selectionBold());
    ta->undo();
    QCOMPARE(ta->getDoc()->textDocument()->lastBlock().text(), QStringLiteral("epsilon"));

    // A read-only control moves and selects but does not change.
    ta->setReadOnly(true);
    QTest::keyClick(ta.get(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(c.hasSelection());
    QTest::keyClicks(ta.get(), QStringLiteral("x"));
    QTest::keyClick(ta.get(), Qt::Key_Delete);
    QCOMPARE(ta->getDoc()->textDocument()->toPlainText(), QStringLiteral("alpha beta\n\tgamma delta\nepsilon"));
}

void TestPagedText::mouseDragSelects()
{
    auto ta = shown(QStringLiteral("one two three\nfour five"));
    QVERIFY(ta);
    QTextCursor &c = ta->getDoc()->cursor();
    const QTextDocument *doc = ta->getDoc()->textDocument();
    auto pointOf = [&](int pos) { return pointAt(*ta, pos); };
    // Position 4 is the start of "two", and the other end lies right after "four" in the second
    // paragraph.
    const int from = 4;
    const int to = doc->findBlockByNumber(1).position() + 4;
    // Both points are found before the button goes down, since pointAt moves the cursor and would
    // disturb a drag under way.
    const QPoint a = pointOf(from), b = pointOf(to);
    QTest::mousePress(ta->viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(ta->viewport(), b);
    QTest::mouseRelease(ta->viewport(), Qt::LeftButton, {}, b);
    QCOMPARE(c.selectionStart(), from);
    QCOMPARE(c.selectionEnd(), to);
    // QTextCursor gives a paragraph's end in selected text as U+2029 and not as a line feed.
    QCOMPARE(c.selectedText(), QStringLiteral("two three\u2029four"));
    // Shift keeps the anchor at 4 and moves only the other end, here to the end of the second
    // paragraph.
    clickAt(*ta, doc->findBlockByNumber(1).position() + 9, Qt::ShiftModifier);
    QCOMPARE(c.selectedText(), QStringLiteral("two three\u2029four five"));
    // Position 9 lies inside "three", which stands at 8 to 13.
    QTest::mouseDClick(ta->viewport(), Qt::LeftButton, {}, pointOf(9));
    QCOMPARE(c.selectedText(), QStringLiteral("three"));
}

void TestPagedText::dragAndDropOfTextAndPictures()
{
    auto ta = shown(QStringLiteral("alpha beta gamma"));
    QVERIFY(ta);
    QTextCursor &c = ta->getDoc()->cursor();
    const QTextDocument *doc = ta->getDoc()->textDocument();
    // In plain text a picture shows as this one character, so it can be counted and placed like a
    // letter.
    const QString object(QChar::ObjectReplacementCharacter);

    // Text from another program lands where it is dropped, as one undo step.
    QMimeData text;
    text.setText(QStringLiteral("new "));
    QVERIFY(dropAt(*ta, 6, text));
    QCOMPARE(doc->toPlainText(), QStringLiteral("alpha new beta gamma"));
    ta->undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("alpha beta gamma"));

    // A picture dropped, or pasted, goes in at its own size and comes out with one undo.
    QImage red(96, 48, QImage::Format_RGB32); // an inch by half an inch
    red.fill(Qt::red);
    QMimeData picture;
    picture.setImageData(red);
    QVERIFY(dropAt(*ta, 0, picture));
    QCOMPARE(doc->toPlainText(), object + QStringLiteral("alpha beta gamma"));
    const QTextImageFormat shown = doc->begin().begin().fragment().charFormat().toImageFormat();
    QVERIFY(shown.isValid());
    // Only the proportion is checked here, since the document measures in its own units and not in
    // the picture's pixels.
    QCOMPARE(shown.height() * 2, shown.width());
    ta->undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("alpha beta gamma"));
    QGuiApplication::clipboard()->setImage(red);
    // The text is 16 characters long, so the picture is pasted at its end.
    c.setPosition(16);
    ta->paste();
    QCOMPARE(doc->toPlainText(), QStringLiteral("alpha beta gamma") + object);
    ta->undo();

    // A click inside the selection (a drag that never started) only places the caret.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    clickAt(*ta, 2);
    QVERIFY(!c.hasSelection());
    QCOMPARE(c.position(), 2);

    // Nothing lands in a read-only control.
    ta->setReadOnly(true);
    // The same data was taken above, so the refusal comes from the read-only state alone.
    QVERIFY(!dropAt(*ta, 0, text));
    QCOMPARE(doc->toPlainText(), QStringLiteral("alpha beta gamma"));
}

// The control's own selection dragged to another place moves there, or is copied with Ctrl, as
// one undo step each. A drag needs the platform's drag loop, which the offscreen platform does not
// run: CTest runs this case again under Xvfb (platform/tst_pagedText_x11).
void TestPagedText::ownSelectionDragsMoveOrCopy()
{
    if (QGuiApplication::platformName() == u"offscreen")
        QSKIP("the offscreen platform runs no drag loop; platform/tst_pagedText_x11 runs this under Xvfb");
    auto ta = shown(QStringLiteral("alpha beta gamma"));
    QVERIFY(ta);
    QTextCursor &c = ta->getDoc()->cursor();
    const QTextDocument *doc = ta->getDoc()->textDocument();
    QWindow *window = ta->window()->windowHandle();
    // The events in this test go to the window and not to the viewport, so that they pass through
    // the platform; the points have to be in the window's coordinates.
    auto inWindow = [&](QPoint viewportPoint) { return ta->viewport()->mapTo(ta->window(), viewportPoint); };
    auto dragSelection = [&](int from, int to, int onto, Qt::KeyboardModifiers mods) {
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        // Found before the drag begins, as pointAt moves the cursor and the dragged selection must
        // stay as it is.
        const QPoint target = inWindow(pointAt(*ta, onto));
        // The drag runs its own event loop: once it has begun, the moves and the release come
        // from within it.
        auto *poll = new QTimer(ta.get());
        QObject::connect(poll, &QTimer::timeout, ta.get(), [poll, &ta, window, target, mods] {
            // The control has a QDrag among its children once the drag has begun. Until then the
            // timer just looks again.
            if (!ta->findChild<QDrag *>())
                return;
            // Stopped before anything else, as the waits below run the event loop and the timer
            // would otherwise send the moves and the release again.
            poll->stop();
            poll->deleteLater();
            QTest::mouseMove(window, target);
            QTest::qWait(100); // a hand's pause on the way: the gesture, not a wait
            QTest::mouseMove(window, target + QPoint(1, 0));
            QTest::qWait(100); // a hand's pause on the way: the gesture, not a wait
            QTest::mouseRelease(window, Qt::LeftButton, mods, target + QPoint(1, 0));
        });
        poll->start(20);
        // One character into the selection, so that the press takes hold of it and does not start
        // a new one.
        const QPoint start = inWindow(pointAt(*ta, from + 1));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // A drag starts only once the pointer is further from the press than the desktop's drag
        // distance. The call may not return until the drag is over, which is why the timer was
        // started first.
        QTest::mouseMove(window, start + QPoint(QGuiApplication::styleHints()->startDragDistance() + 4, 0));
    };
    // Position 16 is the end before the move. Taking out the six characters leaves "beta gamma",
    // with "alpha " behind it.
    dragSelection(0, 6, 16, {}); // "alpha " to the end
    VTRY_COMPARE(doc->toPlainText(), QStringLiteral("beta gammaalpha "));
    ta->undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("alpha beta gamma"));
    dragSelection(11, 16, 0, Qt::ControlModifier); // "gamma" copied to the start
    VTRY_COMPARE(doc->toPlainText(), QStringLiteral("gammaalpha beta gamma"));
    ta->undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("alpha beta gamma"));
}

// A styled text of n line ends inserted between two letters gives exactly n
// breaks, whichever way its RTF was written.
void TestPagedText::lineEndsGiveAsManyBreaks_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<int>("breaks");
    // From 0 on, so that a text without line ends must add no break. Each count is written in
    // three ways: as plain text, as a document of n + 1 paragraphs, and with a letter in front.
    for (int n = 0; n <= 4; ++n) {
        QTest::addRow("plain text, %d", n) << Rtf::fromPlainText(QString(n, u'\n')) << n;
        QTextDocument d;
        d.setPlainText(QString(n, u'\n'));
        QTest::addRow("document, %d", n) << Rtf::fromDocument(d) << n;
        QTest::addRow("text and %d", n) << Rtf::fromPlainText(QStringLiteral("x") + QString(n, u'\n')) << n;
    }
    // The last paragraph has no closing \par, so the one between "one" and "two" is the only
    // break.
    QTest::newRow("foreign, unterminated") << QStringLiteral("{\\rtf1\\ansi one\\par two}") << 1;
    QTest::newRow("empty") << QString() << 0;
}

void TestPagedText::lineEndsGiveAsManyBreaks()
{
    QFETCH(QString, rtf);
    QFETCH(int, breaks);
    PagedText ta;
    PgDocument *doc = ta.getDoc();
    doc->setText(QStringLiteral("ab"));
    // Between the two letters, so that a break too many on either side shows up in the count.
    doc->cursor().setPosition(1);
    doc->insertRtfString(rtf);
    const QString text = doc->textDocument()->toPlainText();
    QCOMPARE(text.count(u'\n'), breaks);
    QVERIFY(text.startsWith(u'a'));
    QVERIFY(text.endsWith(u'b'));
    // The insertion point is left after what was inserted.
    QCOMPARE(doc->cursor().position(), text.size() - 1);
    // What the program inserts leaves no undo step.
    QVERIFY(!ta.getUndoManager()->canUndo());
}

void TestPagedText::rtfKeepsStylesAlignmentAndPictures()
{
    PagedText ta;
    PgDocument *doc = ta.getDoc();
    // RTF gives sizes in half points, so \fs28 is 14 points, and \cf1 is the first colour after
    // the empty entry, here red 5, green 0, blue 225.
    doc->insertRtfString(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red5\\green0\\blue225;}"
                                        "\\pard\\f0\\fs28\\cf1\\b Heading \\b0 text\\par}"));
    // The \par that ends an inserted text adds no break of its own, so the break between the two
    // paragraphs has to be inserted.
    doc->insertRtfString(Rtf::fromPlainText(QStringLiteral("\n")));
    doc->insertRtfString(QStringLiteral("{\\rtf1\\ansi\\pard\\qc Centred\\par}"));
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    doc->insertPicture(PgPicture(&ta, picture, true, false));

    const QTextDocument *d = doc->textDocument();
    QCOMPARE(d->toPlainText(), QStringLiteral("Heading text\nCentred\uFFFC"));
    // A cursor takes only a document that can be changed; this one is used for reading.
    QTextCursor at(const_cast<QTextDocument *>(d));
    // charFormat tells the style of the character before the position: at 2 a letter of the bold
    // "Heading", at 10 one of the plain "text".
    at.setPosition(2);
    QVERIFY(at.charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(at.charFormat().fontPointSize(), 14.0);
    QCOMPARE(at.charFormat().foreground().color(), QColor(5, 0, 225));
    at.setPosition(10);
    QVERIFY(at.charFormat().fontWeight() < QFont::Bold);
    QCOMPARE(d->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The picture is an inch wide on a 72-points-an-inch page.
    const QTextBlock last = d->lastBlock();
    // 96 pixels at 96 an inch are one inch, which is 72 points.
    QVERIFY(last.layout()->lineAt(0).naturalTextWidth() >= 72);
    const QString rtf = doc->getRTF();
    // The pixel size is written as it is, and the wanted size in twentieths of a point: one inch
    // is 1440, half an inch 720.
    QVERIFY(rtf.contains(QLatin1StringView("\\pict\\pngblip\\picw96\\pich48\\picwgoal1440\\pichgoal720")));
    QVERIFY(rtf.contains(QLatin1StringView("\\qc")));
}

void TestPagedText::rtfRoundTripWithPaperAndMargins()
{
    PagedText ta;
    ta.setPageSize(8.27, 11.69);
    ta.setMargins(1, 0.75, 0.5, 1.25);
    PgDocument *doc = ta.getDoc();
    // The accent, the braces and the backslash all have to be escaped, as RTF uses the last two
    // for its own syntax and the file must stay within ASCII.
    doc->setText(QStringLiteral("First paragraph\nCaf\u00E9 {braces} \\ back"));
    doc->cursor().setPosition(0);
    doc->cursor().setPosition(5, QTextCursor::KeepAnchor);
    ta.changeBoldStyle();
    const QString rtf = doc->getRTF();
    for (QChar ch : rtf)
        QVERIFY(ch.unicode() < 0x80);
    // Inches times 1440, rounded: 8.27 gives 11908.8 and so 11909, 11.69 gives 16833.6 and so
    // 16834. The margins of 1, 0.75, 0.5 and 1.25 give 1440, 1080, 720 and 1800.
    QVERIFY2(rtf.contains(QLatin1StringView("\\paperw11909\\paperh16834\\margl1440\\margr1080\\margt720\\margb1800")),
             qPrintable(rtf.left(300)));

    // Another reader sees the text; the paper words do not get in its way.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf.toLatin1());
    // Closed before the other program reads it, so that everything has been written out.
    file.close();
    const QString unrtf = toolOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    QVERIFY2(unrtf.contains(QLatin1StringView("First paragraph")), qPrintable(unrtf));
    QVERIFY2(unrtf.contains(QLatin1StringView("{braces} \\ back")), qPrintable(unrtf));

    // Read back by the kit: the same text and styles.
    PagedText back;
    back.getDoc()->insertRtfString(rtf);
    QCOMPARE(back.getDoc()->textDocument()->toPlainText(), doc->textDocument()->toPlainText());
    back.getDoc()->cursor().setPosition(2);
    QVERIFY(back.selectionBold());
    // Only "First" was made bold, so a position in the second word must be plain again.
    back.getDoc()->cursor().setPosition(8);
    QVERIFY(!back.selectionBold());
    // The document as the writer wrote it, apart from the paper, which belongs to the control.
    back.setPageSize(8.27, 11.69);
    back.setMargins(1, 0.75, 0.5, 1.25);
    // Equal only when nothing was lost or added on the way through the reader and the writer.
    QCOMPARE(back.getDoc()->getRTF(), rtf);
}

void TestPagedText::searchStaysInParagraphsAndIgnoresCase()
{
    PagedText ta;
    PgDocument *doc = ta.getDoc();
    doc->setText(QStringLiteral("The cat sat.\nA CAT and a cat\nend of the ca\nt"));
    const QTextDocument *d = doc->textDocument();
    PgInsertionOffset s, e;
    // The null pointer stands for no limit, so the search may run to the end of the document.
    QVERIFY(ta.search(QStringLiteral("cat"), PgInsertionOffset(d, 0, 0), nullptr, s, e));
    QCOMPARE(s, PgInsertionOffset(d, 0, 4));
    QCOMPARE(e, PgInsertionOffset(d, 0, 7));
    // The end of the last match is where the next search starts, and the same variable receives
    // the new end.
    QVERIFY(ta.search(QStringLiteral("cat"), e, nullptr, s, e));
    QCOMPARE(s, PgInsertionOffset(d, 1, 2));
    QVERIFY(ta.search(QStringLiteral("cat"), e, nullptr, s, e));
    QCOMPARE(s, PgInsertionOffset(d, 1, 12));
    QVERIFY(!ta.search(QStringLiteral("cat"), e, nullptr, s, e)); // "ca" + "t" spans two paragraphs
    const PgInsertionOffset limit(d, 1, 13);
    // The match at 12 starts before the limit of 13 but ends at 15, so it is not taken.
    QVERIFY(!ta.search(QStringLiteral("cat"), PgInsertionOffset(d, 1, 5), &limit, s, e));

    // Find, then replace the match: the replacement is selected and the next find goes on after it.
    QVERIFY(ta.search(QStringLiteral("cat"), PgInsertionOffset(d, 0, 0), nullptr, s, e));
    ta.selectSegment(s, e);
    ta.insertText(QStringLiteral("dog"));
    // An offset is a paragraph and a place in it, so the start still holds after the replacement,
    // and "dog" ends three further on.
    doc->selectSegment(s, s + 3);
    QCOMPARE(doc->cursor().selectedText(), QStringLiteral("dog"));
    PgInsertionOffset selStart, selEnd;
    doc->getSelectionRange(selStart, selEnd);
    QCOMPARE(selEnd, PgInsertionOffset(d, 0, 7));
    // "The dog sat." has 12 characters: from 11 the first step reaches its end, the second the
    // start of the next paragraph, the third offset 1. The next line goes the same way back.
    QCOMPARE(PgInsertionOffset(d, 0, 11) + 3, PgInsertionOffset(d, 1, 1)); // a paragraph end counts one
    QCOMPARE(PgInsertionOffset(d, 1, 1) + -3, PgInsertionOffset(d, 0, 11));
    QVERIFY(!ta.getUndoManager()->canUndo());
}

void TestPagedText::styleOfTheSelection()
{
    PagedText ta;
    PgDocument *doc = ta.getDoc();
    doc->insertRtfString(
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\pard\\f0\\fs28\\b bold\\b0 "
                       "\\f1\\fs20 plain\\par}"));
    doc->selectSegment(PgInsertionOffset(doc->textDocument(), 0, 0), PgInsertionOffset(doc->textDocument(), 0, 4));
    QVERIFY(ta.selectionBold());
    QCOMPARE(ta.selectionFontName(), QStringLiteral("Arial"));
    QCOMPARE(ta.selectionFontSize(), 14);
    // The text reads "boldplain", as the space after each control word belongs to the word. The
    // range 2 to 7 is "ld" in bold and "pla" in plain.
    doc->selectSegment(PgInsertionOffset(doc->textDocument(), 0, 2), PgInsertionOffset(doc->textDocument(), 0, 7));
    // With false the whole selection must be bold, with true a part of it is enough.
    QVERIFY(!ta.selectionBold(false));
    QVERIFY(ta.selectionBold(true));
    ta.changeBoldStyle(); // partly bold: all of it becomes bold
    QVERIFY(ta.selectionBold());
    // Now all of it is bold, so the same call switches it off.
    ta.changeBoldStyle();
    QVERIFY(!ta.selectionBold(true));
    ta.changeItalicStyle();
    ta.changeUnderlineStyle();
    QVERIFY(ta.selectionItalic() && ta.selectionUnderline());
    ta.changePlainStyle();
    QVERIFY(!ta.selectionItalic(true) && !ta.selectionUnderline(true));
    ta.changeSize(18);
    ta.changeFont(QStringLiteral("Courier"));
    ta.changeTextColor(Qt::red);
    QCOMPARE(ta.selectionFontSize(), 18);
    QCOMPARE(ta.selectionFontName(), QStringLiteral("Courier"));
    ta.changeCenterAlignment();
    QCOMPARE(doc->textDocument()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    ta.changeRightAlignment();
    QCOMPARE(doc->textDocument()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Each change is an undo step of its own.
    ta.undo();
    QCOMPARE(doc->textDocument()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestPagedText::postPageDrawOncePerPaintedPage()
{
    auto ta = shown(numberedLines(400), QSize(500, 900));
    QVERIFY(ta);
    // A letter page is then 792 / 4 = 198 high, so several fit into the 900 high window.
    ta->setDisplayScale(0.25);
    QVERIFY(ta->pageCount() >= 5);
    PageRecorder drawn(*ta);
    // repaint draws at once, so the recorder can be read without waiting.
    ta->viewport()->repaint();
    QList<int> pages;
    for (const PageRecorder::Drawn &d : drawn.drawn) {
        pages << d.page;
        QCOMPARE(d.printing, false);
        QCOMPARE(d.scale, 0.25);
    }
    int visible = 0;
    for (int p = 0; p < ta->pageCount(); ++p)
        if (ta->pageRect(p).intersects(ta->viewport()->geometry()))
            ++visible;
    QVERIFY(visible >= 3);
    QCOMPARE(pages.size(), visible);
    // The view is at the top, so the pages drawn are the first ones, in order and each once.
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(pages.at(i), i);

    // Scrolled to the last page, only the pages in view are drawn.
    drawn.drawn.clear();
    ta->verticalScrollBar()->setValue(ta->verticalScrollBar()->maximum());
    ta->viewport()->repaint();
    QVERIFY(!drawn.drawn.isEmpty());
    QCOMPARE(drawn.drawn.constLast().page, ta->pageCount() - 1);
    // The first page is out of view by now and must not be drawn.
    QVERIFY(drawn.drawn.constFirst().page > 0);

    // Out of page view the document is one sheet, drawn once, at scale 1.
    ta->setDisplayScale(1);
    ta->setPageViewMode(false);
    QVERIFY(!ta->isPageViewMode());
    QCOMPARE(ta->pageCount(), 1);
    ta->verticalScrollBar()->setValue(0);
    drawn.drawn.clear();
    ta->viewport()->repaint();
    QCOMPARE(drawn.drawn.size(), 1);
    QCOMPARE(drawn.drawn.constFirst().page, 0);
    QCOMPARE(drawn.drawn.constFirst().scale, 1.0);
    // 400 lines of at least 14 each come to 5600, far above one page's 792, so the whole text is
    // on the single sheet.
    QVERIFY(ta->pageRect(0).height() > 400 * 14);
    ta->setPageViewMode(true);
    QVERIFY(ta->pageCount() >= 5);
}

void TestPagedText::printsToPdf()
{
    PagedText ta;
    ta.setDefaultFont(QStringLiteral("Arial"), 12);
    ta.setMargins(1, 1, 1, 1);
    ta.getDoc()->setText(numberedLines(300));
    drawFooters(ta);
    const int pages = ta.pageCount();
    QVERIFY(pages >= 5);
    QTemporaryDir dir;

    struct Run
    {
        // Here first and last are what print is given, counted from 1, with -1 for not given;
        // fromPage and toPage are the range the job carries, with 0 for none.
        const char *name;
        int first, last, fromPage, toPage, copies;
        QList<int> expected; // footer numbers, in print order
    };
    QList<int> all;
    for (int p = 1; p <= pages; ++p)
        all << p;
    const Run runs[] = {
        {"all", -1, -1, 0, 0, 1, all},
        {"dialog's range", -1, -1, 2, 3, 1, {2, 3}},
        {"given range", 3, 4, 0, 0, 1, {3, 4}},
        {"two copies on one job", 4, 5, 0, 0, 2, {4, 5, 4, 5}},
        {"range past the end", pages, pages + 3, 0, 0, 1, {pages}},
    };
    for (const Run &run : runs) {
        const QString pdf = dir.filePath(QString::fromLatin1(run.name) + QStringLiteral(".pdf"));
        // Made outside the block below because its resolution is still needed after the job has
        // ended.
        const auto target = pdfJob(pdf, QPageSize::Letter, run.fromPage, run.toPage);
        PageRecorder drawn(ta);
        {
            // The block ends the job before the PDF is read.
            PgPrintJob job(*target);
            QVERIFY(job.isActive());
            // Each copy is a print call of its own on the same job, so the copies follow each
            // other in one file.
            for (int copy = 0; copy < run.copies; ++copy)
                QVERIFY(ta.print(job, paper(QPageSize::Letter), run.first, run.last));
        }
        const QStringList texts = pdfTextByPage(pdf);
        QCOMPARE(texts.size(), run.expected.size());
        QCOMPARE(drawn.drawn.size(), run.expected.size());
        for (int i = 0; i < texts.size(); ++i) {
            // The line end keeps "Page 1" from matching "Page 10".
            QVERIFY2(texts.at(i).contains(QStringLiteral("Page %1\n").arg(run.expected.at(i))), run.name);
            QVERIFY(drawn.drawn.at(i).printing);
            QCOMPARE(drawn.drawn.at(i).page + 1, run.expected.at(i));
            // The document has 72 units an inch, so a target of 600 dots an inch would draw at 600
            // / 72, about 8.33.
            QCOMPARE(drawn.drawn.at(i).scale, target->resolution() / 72.0);
        }
        // Only the run of all pages starts at 1, so its first and last sheets must hold the first
        // and last lines.
        if (run.expected.constFirst() == 1) {
            QVERIFY(texts.constFirst().contains(QLatin1StringView("Line 1\n")));
            QVERIFY(texts.constLast().contains(QLatin1StringView("Line 300\n")));
        }
    }

    // What is selected on screen prints as plain text: no highlight on paper.
    ta.getDoc()->selectSegment(PgInsertionOffset(ta.getDoc()->textDocument(), 0, 0),
                               PgInsertionOffset(ta.getDoc()->textDocument(), 20, 0));
    const QString pdf = dir.filePath(QStringLiteral("selected.pdf"));
    {
        const auto target = pdfJob(pdf, QPageSize::Letter);
        PgPrintJob job(*target);
        QVERIFY(ta.print(job, paper(QPageSize::Letter), 1, 1));
    }
    // Twenty dots an inch are enough to see a highlight and keep the sheet small, 170 x 220
    // pixels.
    toolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                                            dir.filePath(QStringLiteral("selected"))});
    const QImage sheet(dir.filePath(QStringLiteral("selected-1.png")));
    QVERIFY(!sheet.isNull());
    // Black text on white gives only greys, whose saturation is 0, so a pixel counted here would
    // come from a highlight.
    int coloured = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            coloured += sheet.pixelColor(x, y).saturation() > 60;
    QCOMPARE(coloured, 0);
}

void TestPagedText::printsOnTheSetupsPaperAndRestores()
{
    PagedText ta;
    ta.setMargins(0.5, 0.5, 0.5, 0.5);
    ta.getDoc()->setText(numberedLines(400));
    const int letterPages = ta.pageCount();
    QList<double> heightsSeen;
    // Reads the page height at the moment a page is drawn, which shows the paper in use during the
    // print and not the one before or after it.
    connect(&ta, &PagedText::PostPageDraw, &ta,
            [&](QPainter &, const PgPage &, bool, double) { heightsSeen << ta.getDoc()->getPageHeight(); });
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("legal.pdf"));
    {
        const auto target = pdfJob(pdf, QPageSize::Legal);
        PgPrintJob job(*target);
        QVERIFY(ta.print(job, paper(QPageSize::Legal), -1, -1));
    }
    const QStringList texts = pdfTextByPage(pdf);
    // Legal paper is three inches taller, so the 400 lines take fewer sheets; without a new layout
    // the count would be that of the letter pages.
    QVERIFY(texts.size() < letterPages);
    QCOMPARE(heightsSeen.size(), texts.size());
    QCOMPARE(heightsSeen.constFirst(), 14.0);
    // Every line printed once, in order.
    const QString joined = texts.join(QString());
    qsizetype at = 0;
    // Steps of 37 pick eleven lines, from 1 to 371. Each search starts where the last one hit, so
    // a line out of order is not found.
    for (int i = 1; i <= 400; i += 37) {
        at = joined.indexOf(QStringLiteral("Line %1\n").arg(i), at);
        QVERIFY2(at >= 0, qPrintable(QString::number(i)));
    }
    // The text stands where the document's margins put it on the paper,
    // whatever printable area the job has; so does the footer.
    QList<QString> places;
    // First the whole sheet is printable, then an area 18 points in from the sides and 36 from top
    // and bottom.
    for (const QMarginsF &area : {QMarginsF(), QMarginsF(18, 36, 18, 36)}) {
        const QString path = dir.filePath(QStringLiteral("area%1.pdf").arg(area.top()));
        {
            const auto target = pdfJob(path, QPageSize::Letter, 0, 0, area);
            PgPrintJob job(*target);
            drawFooters(ta);
            QVERIFY(ta.print(job, paper(QPageSize::Letter), 1, 1));
            // Without this the second round would draw two footers. It also drops the height
            // reader connected above, whose list has been checked by then.
            disconnect(&ta, &PagedText::PostPageDraw, &ta, nullptr);
        }
        const QString boxes =
            toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        // Captures the left and top edge, in points from the sheet's corner, of the words "Line"
        // and "Page", so both the text and the footer are compared.
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>(Line|Page)</word>"));
        QStringList found;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Rounded to whole points, so that tiny differences between the two files do not
            // count.
            found << QStringLiteral("%1 %2,%3")
                         .arg(m.captured(3))
                         .arg(qRound(m.captured(1).toDouble()))
                         .arg(qRound(m.captured(2).toDouble()));
        }
        QVERIFY(found.size() > 10);
        // The left margin of half an inch is 36 points, measured from the paper's edge and not
        // from the printable area.
        QVERIFY2(found.constFirst().startsWith(QLatin1StringView("Line 36,")), qPrintable(found.constFirst()));
        places << found.join(u';');
    }
    QCOMPARE(places.at(1), places.at(0));

    // The view keeps its own page.
    QCOMPARE(ta.getDoc()->getPageHeight(), 11.0);
    QCOMPARE(ta.pageCount(), letterPages);
    QCOMPARE(ta.getDoc()->textDocument()->pageSize(), QSizeF(612, 792));
}

void TestPagedText::screenshot()
{
    QString text;
    for (int i = 1; i <= 60; ++i)
        text += QStringLiteral("Question %1: which of these is the odd one out, and why would a student choose it?\n\n"
                               "A) the first  B) the second  C) the third\n\n")
                    .arg(i);
    auto ta = shown(text, QSize(1000, 700));
    QVERIFY(ta);
    drawFooters(*ta);
    ta->setDisplayScale(0.5);
    PgDocument *doc = ta->getDoc();
    doc->moveInsertionPointToBeginning();
    doc->insertRtfString(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red5\\green0\\blue225;}"
                                        "\\pard\\qc\\f0\\fs40\\cf1\\b Biology Unit 3   (Version A)\\par}"));
    // The heading's closing \par adds no break, so this one keeps it apart from the first
    // question.
    doc->insertRtfString(Rtf::fromPlainText(QStringLiteral("\n")));
    doc->selectSegment(PgInsertionOffset(doc->textDocument(), 3, 0), PgInsertionOffset(doc->textDocument(), 3, 12));
    ta->updateFull();
    VERIFY_SCREENSHOT(&*ta, QStringLiteral("pagedText"));
    const QString dirPath = QStringLiteral(VENDREL_BINARY_DIR "/screenshots");
    const auto target = pdfJob(dirPath + QStringLiteral("/pagedText.pdf"), QPageSize::Letter);
    // Declared after its target and so destroyed before it, when the function ends; only then is
    // the file finished.
    PgPrintJob job(*target);
    QVERIFY(ta->print(job, paper(QPageSize::Letter), 1, 2));
}

VENDREL_TEST_MAIN(TestPagedText, QApplication)
#include "tst_pagedText.moc"
