/*
 * Shows a text document as white sheets in a scroll area and lets the user edit, style, drag,
 * search and print it. Document points run on from page to page; viewport pixels are what gets
 * painted; widget pixels are those plus the viewport's origin. positionAt turns widget pixels into
 * a text position and viewportRectOfDoc turns document points into viewport pixels, both using
 * m_scale (pixels per point) and the scroll values. Editing works on the one cursor PgDocument
 * holds, and cursorChanged then repaints and reports a changed selection.
 */
#include "platform/widgets/PagedText.h"

#include "platform/PrintJob.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/PgPage.h"
#include "platform/widgets/PgPicture.h"
#include "platform/widgets/PgPrintJob.h"
#include "platform/widgets/PgScrollbar.h"
#include "platform/widgets/PgUndoManager.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <cmath>

namespace {

// Display pixels around and between the pages.
constexpr int kGap = 16;
// Points to the inch: page geometry is kept in inches and the layout runs in points, so a margin
// of 1 inch is 72 layout units.
constexpr double kPoints = 72;

// Medium (500) is the heaviest weight that is not bold, so DemiBold (600) already counts and the
// bold command turns it off.
bool isBold(const QTextCharFormat &f)
{
    return f.fontWeight() > QFont::Medium;
}

bool isItalic(const QTextCharFormat &f)
{
    return f.fontItalic();
}

bool isUnderlined(const QTextCharFormat &f)
{
    return f.fontUnderline();
}

} // namespace

PagedText::PagedText(QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(new PgDocument(this)),
      m_undo(std::make_unique<PgUndoManager>(m_doc->textDocument()))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // Without tracking, move events come only while a button is down, and MouseMove would stay
    // silent on plain hovering.
    viewport()->setMouseTracking(true);
    // paintEvent fills the damaged area with the background itself, so a fill by Qt would only be
    // painted over.
    viewport()->setAutoFillBackground(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    QTextDocument *doc = m_doc->textDocument();
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::update, viewport(), [this] { viewport()->update(); });
    // While updates are inhibited the document grows unseen: the scroll bars follow at the end.
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        if (!m_inhibit)
            updateScrollBars();
    });
    // Covers cursor moves made inside PgDocument. The handlers here that move the cursor directly
    // call cursorChanged themselves; a second call for the same position emits nothing.
    connect(m_doc, &PgDocument::cursorMoved, this, &PagedText::cursorChanged);
}

PagedText::~PagedText() = default;

// ---- geometry of the view

double PagedText::pageWidthPx() const
{
    return m_doc->textDocument()->pageSize().width() * m_scale;
}

// In page view a sheet is one page high. Otherwise there is a single sheet that grows with the
// text but is never shorter than a page: with an 11-inch page (792 points) and 1000 points of text
// it is 1000 points high, times the scale.
double PagedText::sheetHeightPx() const
{
    const QTextDocument *doc = m_doc->textDocument();
    if (m_doc->isPaged())
        return doc->pageSize().height() * m_scale;
    const double page = m_doc->getPageHeight() * kPoints;
    return std::max(page, doc->documentLayout()->documentSize().height()) * m_scale;
}

// Never below 1, so the last page index used as a bound in pageAtY and viewportRectOfDoc cannot
// become negative.
int PagedText::pageCount() const
{
    return m_doc->isPaged() ? std::max(1, m_doc->textDocument()->pageCount()) : 1;
}

// Centres a sheet that fits with a gap on both sides: 600 pixels in a view of 800 start at 100. A
// wider one starts at the gap and follows the horizontal bar. updateScrollBars uses the same width
// plus two gaps, so the bar has a range only in the second case.
int PagedText::sheetLeft() const
{
    const int w = int(std::ceil(pageWidthPx()));
    const int room = viewport()->width();
    if (w + 2 * kGap <= room)
        return (room - w) / 2;
    return kGap - horizontalScrollBar()->value();
}

// Rounds the whole offset once instead of adding up rounded page heights, so the error does not
// grow with the page number.
int PagedText::sheetTop(int page) const
{
    return kGap + int(std::lround(page * (sheetHeightPx() + kGap))) - verticalScrollBar()->value();
}

// Splits the gap between two sheets in the middle. With sheets of 1000 pixels and no scrolling,
// page 0 ends at 1016; y 1023 still gives page 0 and y 1024 gives page 1. Points above the first
// or below the last sheet give the nearest page.
int PagedText::pageAtY(int y) const
{
    const double step = sheetHeightPx() + kGap;
    const int page = int(std::floor((y + verticalScrollBar()->value() - kGap + kGap / 2.0) / step));
    return qBound(0, page, pageCount() - 1);
}

QRect PagedText::pageRect(int page) const
{
    const QRect r(sheetLeft(), sheetTop(page), int(std::ceil(pageWidthPx())), int(std::ceil(sheetHeightPx())));
    return r.translated(viewport()->geometry().topLeft());
}

// Sizes the ranges from the sheets and the gaps around them. Two sheets of 1000 pixels need 16 + 2
// * 1016 = 2048, so a view 800 high scrolls from 0 to 1248. It has to run after each change of
// scale, page size, page count or view size, as the sheet positions are read from the bars.
void PagedText::updateScrollBars()
{
    const int contentW = int(std::ceil(pageWidthPx())) + 2 * kGap;
    const int contentH = kGap + int(std::ceil(pageCount() * (sheetHeightPx() + kGap)));
    const QSize room = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, contentH - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, contentW - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(20);
    viewport()->update();
}

// The scroll area takes ownership of the new bar and deletes the one it replaces, so pointers to
// the old bar must not be kept.
void PagedText::setVerticalScrollbar(PgScrollbar *bar)
{
    setVerticalScrollBar(bar);
    updateScrollBars();
}

void PagedText::setHorizontalScrollbar(PgScrollbar *bar)
{
    setHorizontalScrollBar(bar);
    updateScrollBars();
}

// Takes a point in widget pixels. With exact set, a point off the sheet or not on text gives -1;
// without it the point is pulled onto the nearest sheet and the nearest text position is returned,
// which lets a drag run outside the pages.
int PagedText::positionAt(QPoint point, bool exact) const
{
    const QPoint p = point - viewport()->geometry().topLeft();
    const QTextDocument *doc = m_doc->textDocument();
    const int page = pageAtY(p.y());
    const double sheetH = sheetHeightPx() / m_scale;
    double x = (p.x() - sheetLeft()) / m_scale;
    double y = (p.y() - sheetTop(page)) / m_scale;
    if (exact && (x < 0 || y < 0 || x > doc->pageSize().width() || y > sheetH))
        return -1;
    x = qBound(0.0, x, doc->pageSize().width());
    // Stops just short of the sheet's bottom edge, since in page view that edge is already the top
    // of the next page in the layout.
    y = qBound(0.0, y, sheetH - 0.01);
    const double pageStart = m_doc->isPaged() ? page * doc->pageSize().height() : 0;
    return doc->documentLayout()->hitTest(QPointF(x, pageStart + y), exact ? Qt::ExactHit : Qt::FuzzyHit);
}

// Gives the page counted from 0 and the offset from that sheet's corner in display pixels, not in
// document points. The offset is negative for a point left of or above the sheet, and is not
// limited to the sheet's size.
bool PagedText::convertDisplayToPageCoordinates(QPoint point, int &page, int &pageX, int &pageY) const
{
    const QPoint p = point - viewport()->geometry().topLeft();
    page = pageAtY(p.y());
    pageX = p.x() - sheetLeft();
    pageY = p.y() - sheetTop(page);
    return pageCount() > 0;
}

// The caret's place in document points, one unit wide. The position is held between 0 and
// characterCount() - 1, the last place a cursor can stand, because the count includes the final
// paragraph's end mark.
QRectF PagedText::docCaretRect(int position) const
{
    QTextCursor c(m_doc->textDocument());
    c.setPosition(qBound(0, position, m_doc->textDocument()->characterCount() - 1));
    const QTextBlock block = c.block();
    const QTextLayout *layout = block.layout();
    if (!layout)
        return {};
    const int rel = c.position() - block.position();
    const QTextLine line = layout->lineForTextPosition(rel);
    const QPointF at = layout->position();
    // With no line laid out at this position there is no line height to take, so the caret gets
    // the height of its font at the start of the block.
    if (!line.isValid()) {
        const QFontMetricsF fm(c.charFormat().font(), PgDocument::layoutDevice());
        return QRectF(at, QSizeF(1, fm.height()));
    }
    return QRectF(at.x() + line.cursorToX(rel), at.y() + line.y(), 1, line.height());
}

// Finds the page from the top edge and makes y relative to it. With pages of 792 points, y 800
// lies on page 1 at 8. The width is at least one pixel, or a caret would vanish at small scales,
// and the result is rounded outwards so that a repaint of it covers the whole caret.
QRect PagedText::viewportRectOfDoc(const QRectF &r) const
{
    const QTextDocument *doc = m_doc->textDocument();
    int page = 0;
    double y = r.top();
    if (m_doc->isPaged()) {
        const double h = doc->pageSize().height();
        page = qBound(0, int(std::floor(y / h)), pageCount() - 1);
        y -= page * h;
    }
    return QRectF(sheetLeft() + r.left() * m_scale, sheetTop(page) + y * m_scale, std::max(1.0, r.width() * m_scale),
                  r.height() * m_scale)
        .toAlignedRect();
}

QRectF PagedText::docCaretRect() const
{
    return docCaretRect(m_doc->cursor().position());
}

QRect PagedText::caretRect() const
{
    return viewportRectOfDoc(docCaretRect()).translated(viewport()->geometry().topLeft());
}

// Scrolls just far enough to bring r, in viewport pixels, into view with a gap to spare. A bottom
// at 830 in a view 800 high adds 830 - 800 + 16 = 46 to the bar. The rectangle is out of date once
// this has scrolled and must be worked out anew before further use.
void PagedText::ensureVisible(const QRect &r)
{
    const int h = viewport()->height();
    if (r.top() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top() - kGap);
    else if (r.bottom() > h)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - h + kGap);
    const int w = viewport()->width();
    if (r.left() < 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.left() - kGap);
    else if (r.right() > w)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.right() - w + kGap);
}

// ---- settings

void PagedText::setMargins(double left, double right, double top, double bottom)
{
    Rtf::PageGeometry g = m_doc->geometry();
    g.left = left;
    g.right = right;
    g.top = top;
    g.bottom = bottom;
    // The whole geometry is read, changed and set back, so the paper size stays as it was. The
    // bars are renewed only when setGeometry returns true.
    if (m_doc->setGeometry(g))
        updateScrollBars();
}

void PagedText::setPageSize(double width, double height)
{
    Rtf::PageGeometry g = m_doc->geometry();
    g.width = width;
    g.height = height;
    if (m_doc->setGeometry(g))
        updateScrollBars();
}

// Returns the former state so that a caller can put it back. Calls are not counted: asking for the
// state already in force does nothing, and the first call with false ends the batch however many
// asked for it.
bool PagedText::setInhibitUpdates(bool inhibit)
{
    const bool was = m_inhibit;
    if (inhibit == was)
        return was;
    // The flag has to change before the batch ends, because cursorChanged below returns at once
    // while it is set.
    m_inhibit = inhibit;
    if (inhibit) {
        m_doc->beginBatch();
        viewport()->setUpdatesEnabled(false);
    } else {
        m_doc->endBatch();
        viewport()->setUpdatesEnabled(true);
        updateScrollBars();
        // The text at the insertion point is new, wherever the point stands: reported again.
        m_lastPosition = m_lastAnchor = -1;
        cursorChanged();
    }
    return was;
}

void PagedText::deleteAll()
{
    m_doc->deleteAll();
}

void PagedText::updateFull()
{
    update(true, true);
}

void PagedText::resize()
{
    updateScrollBars();
}

// Does nothing during a batch, as setInhibitUpdates brings the bars and the view up to date at its
// end. Asking for the document size makes Qt finish a layout it may have done only in part, so the
// bars see the final height.
void PagedText::update(bool recompose, bool redraw)
{
    if (m_inhibit)
        return;
    if (recompose) {
        m_doc->textDocument()->documentLayout()->documentSize(); // the layout, finished
        updateScrollBars();
    }
    if (redraw)
        viewport()->update();
}

void PagedText::selectAll()
{
    m_doc->cursor().select(QTextCursor::Document);
    cursorChanged();
}

bool PagedText::isPageViewMode() const
{
    return m_doc->isPaged();
}

// The mode decides both the number of sheets and their height, so the scroll ranges must follow.
void PagedText::setPageViewMode(bool on)
{
    m_doc->setPaged(on);
    updateScrollBars();
}

// The scale is in pixels per point: 2 shows a page 600 points wide on 1200 pixels. Zero and
// negative values are refused, since positionAt divides by the scale.
void PagedText::setDisplayScale(double scale)
{
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    updateScrollBars();
}

// Text without a family or size of its own takes this font, and selectionFontName and
// selectionFontSize report it for such text.
void PagedText::setDefaultFont(const QString &family, int points)
{
    QFont f(family);
    f.setPointSizeF(points);
    m_doc->textDocument()->setDefaultFont(f);
}

void PagedText::setBackgroundColor(const QColor &color)
{
    m_background = color;
    viewport()->update();
}

void PagedText::setShowMarginGuides(bool on, const QColor &color)
{
    m_showGuides = on;
    m_guideColor = color;
    viewport()->update();
}

// ---- drawing

void PagedText::drawPage(QPainter &g, const QTextDocument &doc, int page, bool onScreen, bool withCaret) const
{
    const QSizeF size = doc.pageSize();
    // Without a page height in the document the sheet's pixel height is turned back into points
    // and used instead.
    const double h = size.height() > 0 ? size.height() : sheetHeightPx() / m_scale;
    g.save();
    // Shifts the page's slice of the running layout to the painter's origin: with pages of 792
    // points, page 2 (counted from 0) begins at 1584 and moves up by that much. The clip keeps
    // lines of neighbouring pages off this one.
    g.translate(0, -page * h);
    const QRectF view(0, page * h, size.width(), h);
    g.setClipRect(view, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = view;
    ctx.palette = palette();
    // Sheets are white whatever the theme, so text without a colour of its own must be black; the
    // light text colour of a dark theme would not show.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    // Carets and the selection belong to the view alone. print passes false, so neither reaches
    // the paper.
    if (onScreen) {
        const QTextCursor &c = m_doc->cursor();
        if (m_dropPosition >= 0)
            ctx.cursorPosition = m_dropPosition; // where a drag would land
        else if (withCaret)
            ctx.cursorPosition = c.position();
        if (c.hasSelection()) {
            QAbstractTextDocumentLayout::Selection sel;
            sel.cursor = c;
            sel.format.setBackground(palette().brush(QPalette::Highlight));
            sel.format.setForeground(palette().brush(QPalette::HighlightedText));
            ctx.selections.append(sel);
        }
    }
    doc.documentLayout()->draw(&g, ctx);
    g.restore();
}

void PagedText::paintEvent(QPaintEvent *e)
{
    QPainter g(viewport());
    g.fillRect(e->rect(), m_background);
    const QTextDocument &doc = *m_doc->textDocument();
    const double sheetH = sheetHeightPx();
    const int pages = pageCount();
    // Begins with the sheet at the top of the damaged area and stops at the first one below it, so
    // the cost of a repaint depends on what is in sight and not on the length of the document.
    const int first = pageAtY(e->rect().top());
    const bool caret = hasFocus() && m_caretOn && !m_readOnly;
    for (int page = first; page < pages; ++page) {
        // pageRect answers in widget pixels, but this painter's origin is the viewport's corner,
        // so the viewport's offset is taken off again.
        const QRect sheet = pageRect(page).translated(-viewport()->geometry().topLeft());
        if (sheet.top() > e->rect().bottom())
            break;
        g.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 60));
        g.fillRect(sheet, Qt::white);
        g.save();
        g.translate(sheet.topLeft());
        g.setClipRect(QRect(QPoint(0, 0), sheet.size()));
        if (m_showGuides) {
            const Rtf::PageGeometry m = m_doc->geometry();
            g.setPen(QPen(m_guideColor, 0));
            // Turns inches into pixels: at a scale of 1.5 a margin of 1 inch lies 108 pixels from
            // the sheet's edge. Outside page view the frame follows the grown sheet, so its height
            // is the sheet's less the two margins.
            const double k = kPoints * m_scale;
            g.drawRect(QRectF(m.left * k, m.top * k, m_doc->getMarginWidth() * k,
                              (m_doc->isPaged() ? m_doc->getMarginHeight() * k : sheetH - (m.top + m.bottom) * k)));
        }
        // From here on the painter works in document points, as drawPage expects; the guides above
        // were drawn in pixels.
        g.scale(m_scale, m_scale);
        drawPage(g, doc, m_doc->isPaged() ? page : 0, true, caret);
        g.restore();
        // The scaling of the text is undone first, so that receivers of PostPageDraw get a painter
        // in pixels, with its origin at the sheet's corner and clipped to the sheet.
        g.save();
        g.translate(sheet.topLeft());
        g.setClipRect(QRect(QPoint(0, 0), sheet.size()));
        Q_EMIT PostPageDraw(g, PgPage(page), false, m_doc->isPaged() ? m_scale : 1.0);
        g.restore();
    }
}

// ---- printing

bool PagedText::print(PgPrintJob &job, const QPageLayout &setup, int first, int last)
{
    if (!job.isActive())
        return false;
    PrintJob &target = job.job();
    const QRectF paper = setup.fullRect(QPageLayout::Inch);
    Rtf::PageGeometry g = m_doc->geometry();
    g.width = paper.width();
    g.height = paper.height();

    // The pages are laid out on the paper: the document itself when it already
    // is, else a copy, so that the view keeps its own layout. Kept groups find
    // their pages on a copy too, as the text may have been edited since.
    const QTextDocument *doc = m_doc->textDocument();
    // Owns the copy for the whole print run, since doc points into it until the last page is
    // drawn.
    std::unique_ptr<QTextDocument> copy;
    const QSizeF paperPoints = PgDocument::layoutPageSize(g.width, g.height);
    if (std::abs(doc->pageSize().width() - paperPoints.width()) > 0.01 ||
        std::abs(doc->pageSize().height() - paperPoints.height()) > 0.01 || PgDocument::hasKeptGroups(*doc)) {
        copy.reset(doc->clone());
        // Line breaks depend on the device that fonts are measured on, so the copy is given the
        // layout device explicitly.
        copy->documentLayout()->setPaintDevice(PgDocument::layoutDevice());
        copy->setUseDesignMetrics(true);
        copy->setPageSize(paperPoints);
        // Has to follow setPageSize, since where the pages break depends on that size.
        PgDocument::keepGroupsOnPages(*copy);
        doc = copy.get();
    }
    const int pages = std::max(1, doc->pageCount());
    int from = first;
    int to = last;
    // first and last count from 1. A negative value in either one drops both in favour of the
    // range set in the job, and where that has no start or end, the first or last page of the
    // document is taken.
    if (first < 0 || last < 0) {
        from = target.fromPage() > 0 ? target.fromPage() : 1;
        to = target.toPage() > 0 ? target.toPage() : pages;
    }
    // Cuts the range to the pages there are: 2 to 9 of a 5-page document prints 2 to 5. When
    // nothing is left, as with 8 to 9, the loop does not run and the result is still true.
    from = std::max(1, from);
    to = std::min(pages, to);

    // endPrinting must follow this call, which is why a page that cannot begin leaves the loop
    // with break instead of returning.
    m_doc->beginPrinting(g);
    // The job paints in points from its printable area; the pages are drawn from the paper's corner.
    const QPointF area = target.pageLayout().paintRect(QPageLayout::Point).topLeft();
    // Device dots per point: 300 dots per inch give about 4.17.
    const double scale = target.resolution() / kPoints;
    QPainter &painter = job.painter();
    bool ok = true;
    for (int page = from - 1; page < to; ++page) {
        if (!job.beginPage()) {
            ok = false;
            break;
        }
        painter.save();
        painter.translate(-area);
        drawPage(painter, *doc, page, false, false);
        painter.restore();
        painter.save();
        // Undoes the job's scaling, so that PostPageDraw works in device dots here as it works in
        // pixels on screen. The offset is scaled to match: a printable area that starts 18 points
        // in is moved back by 75 dots at 300 dots per inch.
        painter.scale(1 / scale, 1 / scale);
        painter.translate(-area * scale);
        Q_EMIT PostPageDraw(painter, PgPage(page), true, scale);
        painter.restore();
    }
    m_doc->endPrinting();
    return ok;
}

// ---- selection and style

QList<QTextCharFormat> PagedText::selectionFormats() const
{
    // Without a selection the caret's own format is the answer, which is what text typed next
    // would take.
    const QTextCursor &c = m_doc->cursor();
    if (!c.hasSelection())
        return {c.charFormat()};
    QList<QTextCharFormat> formats;
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    const QTextDocument *doc = m_doc->textDocument();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Counts a fragment that the selection only touches in part: for a selection from 5 to
            // 10, a fragment from 0 to 8 is included, while one that starts at 10 is not.
            if (f.position() + f.length() > start && f.position() < end)
                formats.append(f.charFormat());
        }
    }
    // Empty paragraphs hold no fragments, so a selection of nothing else ends up here. The list
    // therefore always has an entry, which constFirst in the font queries relies on.
    if (formats.isEmpty())
        formats.append(c.charFormat());
    return formats;
}

bool PagedText::allHave(bool (*has)(const QTextCharFormat &)) const
{
    const QList<QTextCharFormat> formats = selectionFormats();
    return std::all_of(formats.begin(), formats.end(), has);
}

bool PagedText::anyHas(bool (*has)(const QTextCharFormat &)) const
{
    const QList<QTextCharFormat> formats = selectionFormats();
    return std::any_of(formats.begin(), formats.end(), has);
}

// Looks at the first selected run only, so a mixed selection gives the font it begins with.
QString PagedText::selectionFontName() const
{
    const QTextCharFormat f = selectionFormats().constFirst();
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() || families.constFirst().isEmpty() ? m_doc->textDocument()->defaultFont().family()
                                                                 : families.constFirst();
}

// With mixed false the whole selection must be bold; with mixed true one bold run is enough. The
// italic and underline queries follow the same rule.
bool PagedText::selectionBold(bool mixed) const
{
    return allHave(isBold) || (mixed && anyHas(isBold));
}

bool PagedText::selectionItalic(bool mixed) const
{
    return allHave(isItalic) || (mixed && anyHas(isItalic));
}

bool PagedText::selectionUnderline(bool mixed) const
{
    return allHave(isUnderlined) || (mixed && anyHas(isUnderlined));
}

// Reads the first run's size, or the default font's when the run sets none, and rounds it to whole
// points: 10.5 gives 11.
int PagedText::selectionFontSize() const
{
    const QTextCharFormat f = selectionFormats().constFirst();
    const double points = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                              ? f.fontPointSize()
                              : m_doc->textDocument()->defaultFont().pointSizeF();
    return qRound(points);
}

// The style commands end here, so this one test keeps them off a read-only text. Merging changes
// only the properties set in f: making a word bold keeps its colour and size. With no selection
// the format applies to what is typed next.
void PagedText::mergeStyle(const QTextCharFormat &f)
{
    if (m_readOnly)
        return;
    m_doc->cursor().mergeCharFormat(f);
}

// A partly bold selection becomes bold throughout, and only a wholly bold one goes back to normal,
// so using the command twice on mixed text ends with none of it bold. Italic and underline toggle
// in the same way.
void PagedText::changeBoldStyle()
{
    QTextCharFormat f;
    f.setFontWeight(allHave(isBold) ? QFont::Normal : QFont::Bold);
    mergeStyle(f);
}

void PagedText::changeItalicStyle()
{
    QTextCharFormat f;
    f.setFontItalic(!allHave(isItalic));
    mergeStyle(f);
}

void PagedText::changeUnderlineStyle()
{
    QTextCharFormat f;
    f.setFontUnderline(!allHave(isUnderlined));
    mergeStyle(f);
}

void PagedText::changePlainStyle()
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    mergeStyle(f);
}

void PagedText::changeTextColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeStyle(f);
}

void PagedText::changeSize(int points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeStyle(f);
}

void PagedText::changeFont(const QString &family)
{
    if (family.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    mergeStyle(f);
}

// Acts on whole paragraphs, namely those the selection touches or the one holding the caret, and
// leaves their other paragraph settings alone.
void PagedText::align(Qt::Alignment a)
{
    if (m_readOnly)
        return;
    QTextBlockFormat f;
    f.setAlignment(a);
    m_doc->cursor().mergeBlockFormat(f);
}

void PagedText::changeLeftAlignment()
{
    align(Qt::AlignLeft);
}

void PagedText::changeCenterAlignment()
{
    align(Qt::AlignHCenter);
}

void PagedText::changeRightAlignment()
{
    align(Qt::AlignRight);
}

// Finds the first match at or after start, ignoring case. Each paragraph is searched by itself, so
// a text that runs across a paragraph end is not found. Without end the search goes to the end of
// the document, and foundStart and foundEnd are written only when the result is true.
bool PagedText::search(const QString &text, const PgInsertionOffset &start, const PgInsertionOffset *end,
                       PgInsertionOffset &foundStart, PgInsertionOffset &foundEnd) const
{
    if (text.isEmpty())
        return false;
    const QTextDocument *doc = m_doc->textDocument();
    const int from = start.position();
    const int limit = end ? end->position() : doc->characterCount() - 1;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < limit; b = b.next()) {
        // Only the first paragraph is entered partway: from 120 in a block that begins at 100, the
        // search starts at 20. For later blocks the difference is negative and becomes 0.
        const int at = b.text().indexOf(text, std::max(0, from - b.position()), Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const int matchStart = b.position() + at;
        // Matches come in rising order and have the same length, so once one reaches past the
        // limit no later one can fit.
        if (matchStart + text.size() > limit)
            return false;
        foundStart = PgInsertionOffset::fromPosition(doc, matchStart);
        foundEnd = PgInsertionOffset::fromPosition(doc, matchStart + int(text.size()));
        return true;
    }
    return false;
}

void PagedText::selectSegment(const PgInsertionOffset &start, const PgInsertionOffset &end)
{
    m_doc->selectSegment(start, end);
}

void PagedText::scrollToSelection()
{
    const QTextCursor &c = m_doc->cursor();
    // The start first, so that a selection taller than the view shows its beginning.
    if (c.hasSelection())
        ensureVisible(viewportRectOfDoc(docCaretRect(c.selectionStart())));
    // Worked out afresh, because the call above may have scrolled and moved the caret in the
    // viewport.
    ensureVisible(viewportRectOfDoc(docCaretRect()));
}

void PagedText::insertText(const QString &text)
{
    m_doc->insertText(text);
}

void PagedText::replaceSelection(const QString &text)
{
    m_doc->replaceSelection(text);
}

void PagedText::beginUndoStep()
{
    m_doc->beginUndoStep();
}

void PagedText::endUndoStep()
{
    m_doc->endUndoStep();
}

// ---- editing

bool PagedText::canUndo() const
{
    return m_doc->textDocument()->isUndoAvailable();
}

bool PagedText::canRedo() const
{
    return m_doc->textDocument()->isRedoAvailable();
}

bool PagedText::hasSelection() const
{
    return m_doc->cursor().hasSelection();
}

void PagedText::undo()
{
    if (m_readOnly)
        return;
    // Passing the cursor lets Qt move it to the place of the undone change, so the caret shows
    // what was altered.
    m_doc->textDocument()->undo(&m_doc->cursor());
    cursorChanged();
}

void PagedText::redo()
{
    if (m_readOnly)
        return;
    m_doc->textDocument()->redo(&m_doc->cursor());
    cursorChanged();
}

// Offers the selection as plain text and as RTF. The RTF is made from a temporary document holding
// just the fragment. The caller receives a new object and must hand it on to an owner, as copy
// does with the clipboard and startDrag with the drag.
QMimeData *PagedText::selectionMimeData() const
{
    const QTextDocumentFragment fragment = m_doc->cursor().selection();
    QTextDocument piece;
    QTextCursor(&piece).insertFragment(fragment);
    auto *data = new QMimeData;
    data->setText(fragment.toPlainText());
    data->setData(QStringLiteral("text/rtf"), Rtf::fromDocument(piece).toLatin1());
    return data;
}

void PagedText::copy()
{
    if (!m_doc->cursor().hasSelection())
        return;
    QGuiApplication::clipboard()->setMimeData(selectionMimeData());
}

void PagedText::cut()
{
    if (m_readOnly || !hasSelection())
        return;
    // The copy has to come first, as it reads the selection that the next line removes.
    copy();
    deleteSelection();
}

void PagedText::paste()
{
    if (m_readOnly)
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && canInsert(data))
        insertFromMime(data);
}

// Accepts the same three formats that insertFromMime handles; a format added to one must be added
// to the other, or data would be accepted and then not inserted.
bool PagedText::canInsert(const QMimeData *data)
{
    return data->hasFormat(QStringLiteral("text/rtf")) || data->hasImage() || data->hasText();
}

// Takes the richest form on offer: RTF before a picture, a picture before plain text. Text from a
// word processor often comes in several forms at once, and only the first match is used, so it is
// not inserted twice. There is no read-only test here, so callers have to make it first.
void PagedText::insertFromMime(const QMimeData *data)
{
    if (data->hasFormat(QStringLiteral("text/rtf"))) {
        m_doc->insertStyled(QString::fromLatin1(data->data(QStringLiteral("text/rtf"))));
    } else if (data->hasImage()) {
        // A picture keeps its own size, shrunk to the text area when larger.
        const PgPicture picture(this, qvariant_cast<QImage>(data->imageData()), true, true);
        m_doc->insertPicture(picture, true);
    } else if (data->hasText()) {
        m_doc->cursor().insertText(data->text());
    }
    cursorChanged();
}

void PagedText::deleteSelection()
{
    if (m_readOnly)
        return;
    m_doc->cursor().removeSelectedText();
    cursorChanged();
}

// The common last step after the cursor has moved or the text has changed. It repaints each time
// but emits SelectionChanged only when the position or the anchor differs from the last report.
// During a batch it does nothing; the end of the batch calls it again with the remembered values
// cleared.
void PagedText::cursorChanged()
{
    if (m_inhibit)
        return;
    const QTextCursor &c = m_doc->cursor();
    restartBlink();
    viewport()->update();
    if (c.position() != m_lastPosition || c.anchor() != m_lastAnchor) {
        m_lastPosition = c.position();
        m_lastAnchor = c.anchor();
        Q_EMIT SelectionChanged();
    }
}

// Shows the caret at once and starts a fresh blink, so it stays visible while the user types or
// moves.
void PagedText::restartBlink()
{
    m_caretOn = true;
    // Qt gives the time of a full on and off cycle, so the timer runs at half of it: 1000 ms
    // toggles the caret every 500 ms. A value of 0 means no blinking and leaves the caret steadily
    // on.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void PagedText::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != m_blink.timerId())
        return QAbstractScrollArea::timerEvent(e);
    m_caretOn = !m_caretOn;
    // Only the caret's own small area is repainted on each blink, with two pixels to spare around
    // it.
    viewport()->update(viewportRectOfDoc(docCaretRect()).adjusted(-2, -2, 2, 2));
}

// Moves the cursor for a navigation key and tells whether the key was one. A move that cannot go
// further, such as Left at the start of the text, still counts as handled, so the key is not
// passed on to the scroll area.
bool PagedText::handleMoveKey(QKeyEvent *e)
{
    struct Move
    {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation op;
        QTextCursor::MoveMode mode;
    };
    // MoveAnchor rows drop the selection and KeepAnchor rows extend it. They use Qt's standard
    // keys, so the bindings follow the platform.
    static constexpr Move kMoves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToNextWord, QTextCursor::NextWord, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::NextWord, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
    };
    QTextCursor &c = m_doc->cursor();
    for (const Move &m : kMoves) {
        if (!e->matches(m.key))
            continue;
        // Left and Right without Shift first drop a selection at its own end.
        if (c.hasSelection() && m.mode == QTextCursor::MoveAnchor &&
            (m.op == QTextCursor::Left || m.op == QTextCursor::Right)) {
            // With 3 to 8 selected, Left puts the caret at 3 and Right at 8, whichever end the
            // cursor was on.
            c.setPosition(m.op == QTextCursor::Left ? c.selectionStart() : c.selectionEnd());
        } else {
            c.movePosition(m.op, m.mode);
        }
        return true;
    }
    const bool pageUp = e->matches(QKeySequence::MoveToPreviousPage) || e->matches(QKeySequence::SelectPreviousPage);
    const bool pageDown = e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage);
    if (pageUp || pageDown) {
        const int step = viewport()->height() * (pageUp ? -1 : 1);
        const QRect caret = caretRect();
        // Aims one view height above or below the caret's middle, at the same x. This has to be
        // done before the bar moves, because positionAt reads the scroll value and would otherwise
        // count the step twice. A target beyond the first or last page is pulled back onto it.
        const int pos = positionAt(QPoint(caret.left(), caret.center().y() + step), false);
        const bool select = e->modifiers() & Qt::ShiftModifier;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        if (pos >= 0)
            c.setPosition(pos, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        return true;
    }
    return false;
}

// The order of the tests matters. Copy and Select All must work in a read-only text, so they stand
// before that test; undo, redo, cut and paste check it for themselves. Whatever comes after it
// changes the text directly.
bool PagedText::handleEditKey(QKeyEvent *e)
{
    QTextCursor &c = m_doc->cursor();
    if (e->matches(QKeySequence::Undo))
        undo();
    else if (e->matches(QKeySequence::Redo))
        redo();
    else if (e->matches(QKeySequence::Cut))
        cut();
    else if (e->matches(QKeySequence::Copy))
        copy();
    else if (e->matches(QKeySequence::Paste))
        paste();
    else if (e->matches(QKeySequence::SelectAll))
        selectAll();
    else if (m_readOnly)
        return false;
    else if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier))
        c.deletePreviousChar();
    else if (e->matches(QKeySequence::Delete))
        c.deleteChar();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        (e->modifiers() & Qt::ShiftModifier) ? c.insertText(QString(QChar::LineSeparator)) : c.insertBlock();
    else if (!e->text().isEmpty() && (e->text().at(0).isPrint() || e->text().at(0) == u'\t') &&
             !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        c.insertText(e->text());
    else
        return false;
    return true;
}

// Handled keys end in cursorChanged and a scroll to the caret. The rest go to the base class, so
// the window still gets a chance at them.
void PagedText::keyPressEvent(QKeyEvent *e)
{
    if (handleMoveKey(e) || handleEditKey(e)) {
        e->accept();
        cursorChanged();
        ensureVisible(viewportRectOfDoc(docCaretRect()));
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

// Inserts only text that the input method has committed; text still being composed is not put into
// the document.
void PagedText::inputMethodEvent(QInputMethodEvent *e)
{
    if (!m_readOnly && !e->commitString().isEmpty()) {
        m_doc->cursor().insertText(e->commitString());
        cursorChanged();
    }
    e->accept();
}

// Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press, which then
// reaches keyPressEvent instead of triggering a shortcut of the window.
bool PagedText::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // The control's own keys go to it before the window's shortcuts.
        auto *k = static_cast<QKeyEvent *>(e);
        static constexpr QKeySequence::StandardKey kOwn[] = {
            QKeySequence::Undo,  QKeySequence::Redo,   QKeySequence::Cut,       QKeySequence::Copy,
            QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll,
        };
        for (QKeySequence::StandardKey key : kOwn) {
            if (k->matches(key)) {
                e->accept();
                return true;
            }
        }
        // Plain characters are claimed too, so a letter that serves as a window shortcut is not
        // taken away while the control has the focus.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// Refusing the focus change lets Tab arrive as a key press, and handleEditKey inserts it. In a
// read-only text Tab moves on to the next control as usual.
bool PagedText::focusNextPrevChild(bool next)
{
    return m_readOnly ? QAbstractScrollArea::focusNextPrevChild(next) : false;
}

void PagedText::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    // Mouse events carry viewport coordinates while positionAt expects widget ones, so the
    // viewport's origin is added. The other mouse and drag handlers do the same.
    const QPoint p = e->position().toPoint() + viewport()->geometry().topLeft();
    const int pos = positionAt(p, false);
    if (pos >= 0) {
        const bool extend = e->modifiers() & Qt::ShiftModifier;
        const QTextCursor &c = m_doc->cursor();
        if (!extend && c.hasSelection() && pos >= c.selectionStart() && pos < c.selectionEnd()) {
            // Perhaps the start of a drag of the selection: the selection stays until the release.
            m_pressInSelection = true;
            m_pressAt = e->position().toPoint();
            m_pressPosition = pos;
            return;
        }
        // Shift keeps the anchor, so a Shift click extends the selection to the clicked place; a
        // plain click sets both ends there, ready for a drag to open a selection.
        m_doc->cursor().setPosition(pos, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        m_dragging = true;
        cursorChanged();
    }
}

void PagedText::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint() + viewport()->geometry().topLeft();
    if (m_pressInSelection && (e->buttons() & Qt::LeftButton) &&
        (e->position().toPoint() - m_pressAt).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
        m_pressInSelection = false;
        startDrag();
        return;
    }
    // Extends the selection from the pressed place and scrolls after the pointer. m_dragging is
    // set only by a press that did not land in a selection.
    if (m_dragging && (e->buttons() & Qt::LeftButton)) {
        const int pos = positionAt(p, false);
        if (pos >= 0) {
            m_doc->cursor().setPosition(pos, QTextCursor::KeepAnchor);
            cursorChanged();
            ensureVisible(viewportRectOfDoc(docCaretRect()));
        }
    }
    Q_EMIT MouseMove(p.x(), p.y());
}

void PagedText::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(e);
    if (m_pressInSelection) {
        // A click inside the selection, not a drag: the caret goes where it was pressed.
        m_pressInSelection = false;
        m_doc->cursor().setPosition(m_pressPosition);
        cursorChanged();
    }
    m_dragging = false;
    e->accept();
}

void PagedText::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(selectionMimeData());
    m_droppedHere = false;
    const Qt::DropActions allowed = m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    // exec returns only when the drag is over. A drop on this control runs dropEvent in the
    // meantime, which sets m_droppedHere.
    const Qt::DropAction done = drag->exec(allowed, Qt::MoveAction);
    // Dropped elsewhere as a move: the text has left this document.
    if (done == Qt::MoveAction && !m_droppedHere && !m_readOnly)
        deleteSelection();
    m_droppedHere = false;
    m_dropPosition = -1;
    viewport()->update();
}

void PagedText::dragEnterEvent(QDragEnterEvent *e)
{
    if (m_readOnly || !canInsert(e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void PagedText::dragMoveEvent(QDragMoveEvent *e)
{
    if (m_readOnly || !canInsert(e->mimeData())) {
        e->ignore();
        return;
    }
    // The place is worked out anew for each move and kept in m_dropPosition, where drawPage picks
    // it up to draw the landing caret in place of the normal one.
    const int pos = positionAt(e->position().toPoint() + viewport()->geometry().topLeft(), false);
    if (pos < 0) {
        e->ignore();
        return;
    }
    if (pos != m_dropPosition) {
        m_dropPosition = pos;
        viewport()->update();
    }
    // Text of this document moves unless Ctrl asks for a copy.
    if (e->source() == this)
        e->setDropAction(e->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
    else
        e->setDropAction(e->proposedAction());
    e->accept();
}

void PagedText::dragLeaveEvent(QDragLeaveEvent *e)
{
    m_dropPosition = -1;
    viewport()->update();
    e->accept();
}

// Places dropped data at the pointer. For a move within this document it takes out the source text
// itself, so startDrag must not remove anything afterwards.
void PagedText::dropEvent(QDropEvent *e)
{
    m_dropPosition = -1;
    const int pos = positionAt(e->position().toPoint() + viewport()->geometry().topLeft(), false);
    if (m_readOnly || pos < 0 || !canInsert(e->mimeData())) {
        viewport()->update();
        e->ignore();
        return;
    }
    QTextCursor &c = m_doc->cursor();
    const bool own = e->source() == this;
    const bool move = own && !(e->modifiers() & Qt::ControlModifier);
    if (own && c.hasSelection() && pos >= c.selectionStart() && pos <= c.selectionEnd()) {
        // Dropped onto itself: nothing moves.
        m_droppedHere = true;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        viewport()->update();
        return;
    }
    // One undo step: the text leaves its place (for a move) and lands at the drop.
    QTextCursor landing(m_doc->textDocument());
    // A second cursor marks the drop, because Qt shifts it when text before it goes. In "abcdef"
    // with "bc" moved to 5, removing it turns 5 into 3, and the result is "adebcf". The plain
    // number would point two characters too far.
    landing.setPosition(pos);
    c.beginEditBlock();
    if (move)
        c.removeSelectedText();
    c.setPosition(landing.position());
    insertFromMime(e->mimeData());
    c.endEditBlock();
    m_droppedHere = own;
    // An own drop is reported as a copy even when it was a move, since the source text is already
    // gone; together with m_droppedHere this keeps startDrag from deleting what is now selected.
    e->setDropAction(own ? Qt::CopyAction : e->proposedAction());
    e->accept();
    setFocus(Qt::MouseFocusReason);
}

// The caret is set first because WordUnderCursor selects around the cursor's present position.
void PagedText::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const QPoint p = e->position().toPoint() + viewport()->geometry().topLeft();
    const int pos = positionAt(p, false);
    if (pos < 0)
        return;
    QTextCursor &c = m_doc->cursor();
    c.setPosition(pos);
    c.select(QTextCursor::WordUnderCursor);
    cursorChanged();
}

void PagedText::focusInEvent(QFocusEvent *e)
{
    restartBlink();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(e);
}

// Stopping the timer is enough to hide the caret, as paintEvent draws it only with the focus. A
// selection drag ends here too, in case its release never arrives.
void PagedText::focusOutEvent(QFocusEvent *e)
{
    m_blink.stop();
    m_dragging = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(e);
}

void PagedText::enterEvent(QEnterEvent *e)
{
    Q_EMIT MouseEnter();
    QAbstractScrollArea::enterEvent(e);
}

void PagedText::leaveEvent(QEvent *e)
{
    Q_EMIT MouseExit();
    QAbstractScrollArea::leaveEvent(e);
}

void PagedText::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// Open is emitted once, on the first show only, and after the bars have been set for the real
// size; hiding and showing the control again does not repeat it.
void PagedText::showEvent(QShowEvent *e)
{
    QAbstractScrollArea::showEvent(e);
    if (!m_opened) {
        m_opened = true;
        updateScrollBars();
        Q_EMIT Open();
    }
}

// The sheets take their places from the bar values while painting, so a scroll needs only a
// repaint.
void PagedText::scrollContentsBy(int, int)
{
    viewport()->update();
}
