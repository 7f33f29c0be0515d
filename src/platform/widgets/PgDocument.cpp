#include "platform/widgets/PgDocument.h"

#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>

#include <cmath>
#include <functional>

namespace {

// The page size lives in the root frame's format beside the margins, so that
// one format change, and so one undo step, carries the whole geometry.
constexpr int kPageWidthProperty = QTextFormat::UserProperty + 0x150;
constexpr int kPageHeightProperty = QTextFormat::UserProperty + 0x151;
constexpr double kPointsPerInch = 72;
// A paragraph of a kept group carries the group's number (from 1); a page break
// that keepGroupsOnPages set carries the second property, so that it can be taken out.
constexpr int kKeptGroupProperty = QTextFormat::UserProperty + 0x152;
constexpr int kKeptBreakProperty = QTextFormat::UserProperty + 0x153;
// A picture that fits to the text carries its own size in inches, from which pagination
// sizes it again for the page and its question's text.
constexpr int kFitWidthProperty = QTextFormat::UserProperty + 0x154;
constexpr int kFitHeightProperty = QTextFormat::UserProperty + 0x155;
// A picture is made no shorter than this (inches) to stand beside its text: a question whose
// text leaves less room than that on a page runs on with its picture at the page's height.
constexpr double kSmallestFitHeight = 1.0;
// Kept groups placed as a batch writes them are laid out this many at a time: each layout walks
// again the pages before its change, and each group moved to a new page relays those after it.
constexpr qsizetype kGroupsLaidOutAtOnce = 8;

// Frame margins and picture sizes are lengths at the screen's logical
// resolution, which the layout scales to its device's: found once by laying
// out a probe, since Qt does not say what that resolution is.
double formatUnitsPerInch()
{
    static const double units = [] {
        QTextDocument probe;
        probe.documentLayout()->setPaintDevice(PgDocument::layoutDevice());
        QTextFrameFormat f = probe.rootFrame()->frameFormat();
        f.setMargin(0);
        f.setTopMargin(960);
        probe.rootFrame()->setFrameFormat(f);
        QTextCursor(&probe).insertText(QStringLiteral("x"));
        const double top = probe.documentLayout()->blockBoundingRect(probe.begin()).top();
        return top > 0 ? 960 * kPointsPerInch / top : 96.0;
    }();
    return units;
}

// Program-made edits: no undo step. Turning the history off is the only way
// QTextDocument has to make an edit without recording it, and it drops the history.
class Unrecorded
{
public:
    explicit Unrecorded(QTextDocument *doc) : m_doc(doc), m_was(doc->isUndoRedoEnabled())
    {
        if (m_was)
            m_doc->setUndoRedoEnabled(false);
    }
    ~Unrecorded()
    {
        if (m_was)
            m_doc->setUndoRedoEnabled(true);
    }

private:
    QTextDocument *m_doc;
    bool m_was;
};

// Gives to the pictures of from's paragraphs first to last (all when first is not valid).
void copyImageResources(const QTextDocument &from, QTextDocument &to, const QTextBlock &first = QTextBlock(),
                        const QTextBlock &last = QTextBlock())
{
    for (QTextBlock b = first.isValid() ? first : from.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl url(f.toImageFormat().name());
            to.addResource(QTextDocument::ImageResource, url, from.resource(QTextDocument::ImageResource, url));
        }
        if (b == last)
            break;
    }
}

// Appends the runs of b, text and pictures in their formats, at c.
void appendRuns(QTextCursor &c, const QTextBlock &b)
{
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment run = it.fragment();
        if (run.isValid())
            c.insertText(run.text(), run.charFormat());
    }
}

int keptGroupOf(const QTextBlock &b)
{
    return b.blockFormat().intProperty(kKeptGroupProperty);
}

// The top of a paragraph's first or last line in the layout (pages one under another); the
// paragraph's own top when it has no lines.
double lineTop(const QTextBlock &b, bool last)
{
    const QTextLayout *layout = b.layout();
    if (!layout || layout->lineCount() == 0)
        return b.document()->documentLayout()->blockBoundingRect(b).top();
    const QTextLine line = layout->lineAt(last ? layout->lineCount() - 1 : 0);
    return layout->position().y() + line.y();
}

int pageAt(double y, double pageHeight)
{
    return int(std::floor(y / pageHeight + 1e-6));
}

// True when nothing but empty paragraphs stands above b on its page.
bool startsPage(const QTextBlock &b, int page, double pageHeight)
{
    for (QTextBlock p = b.previous(); p.isValid(); p = p.previous()) {
        if (pageAt(lineTop(p, true), pageHeight) < page)
            return true;
        if (!p.text().isEmpty())
            return false;
    }
    return true;
}

// True when the paragraphs first to last stand on one page: Qt moves a line that would
// reach into the bottom margin to the next page, so one ending on the first's page fits it.
bool standsOnOnePage(const QTextBlock &first, const QTextBlock &last, double pageHeight)
{
    const QTextLayout *layout = last.layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    const double bottom = layout->position().y() + line.y() + line.height();
    return pageAt(bottom - 0.01, pageHeight) == pageAt(lineTop(first, false), pageHeight);
}

// A picture of a kept group that fits to the text: where it stands, its own size in inches
// and the size it is shown at (format units).
struct FitPicture
{
    int position;
    QSizeF own;
    QSizeF shown;
};

QList<FitPicture> fitPicturesOf(const QTextBlock &first, const QTextBlock &last)
{
    QList<FitPicture> pictures;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            const QTextCharFormat f = run.charFormat();
            if (!f.isImageFormat() || !f.hasProperty(kFitWidthProperty))
                continue;
            // The same picture twice in a row is one run.
            for (int i = 0; i < run.length(); ++i)
                pictures.append({run.position() + i,
                                 QSizeF(f.doubleProperty(kFitWidthProperty), f.doubleProperty(kFitHeightProperty)),
                                 QSizeF(f.toImageFormat().width(), f.toImageFormat().height())});
        }
        if (b == last)
            break;
    }
    return pictures;
}

// A kept group laid out alone on a sheet as wide as the page and of no end: the height it
// needs of a page, for sizes of its pictures tried in turn.
class GroupSheet
{
public:
    GroupSheet(const QTextDocument &doc, const QTextBlock &first, const QTextBlock &last) : m_offset(first.position())
    {
        m_sheet.documentLayout()->setPaintDevice(PgDocument::layoutDevice());
        m_sheet.setUseDesignMetrics(true);
        m_sheet.setDefaultFont(doc.defaultFont());
        m_sheet.setDefaultTextOption(doc.defaultTextOption());
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        frame.setTopMargin(0);
        frame.setBottomMargin(0);
        m_sheet.rootFrame()->setFrameFormat(frame);
        m_sheet.setPageSize(QSizeF(doc.pageSize().width(), -1));
        QTextCursor c(&m_sheet);
        // Laid out once, when it is whole.
        c.beginEditBlock();
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            QTextBlockFormat f = b.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            if (b == first) {
                c.setBlockFormat(f);
                c.setBlockCharFormat(b.charFormat());
            } else {
                c.insertBlock(f, b.charFormat());
            }
            appendRuns(c, b);
            if (b == last)
                break;
        }
        c.endEditBlock();
        // Without its pictures the sheet would look for each as a file, at every layout.
        copyImageResources(doc, m_sheet, first, last);
    }

    // The group's height in points with the pictures at sizes (format units), in the order given.
    double heightWith(const QList<FitPicture> &pictures, const QList<QSizeF> &sizes)
    {
        QTextCursor c(&m_sheet);
        c.beginEditBlock();
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            c.setPosition(pictures.at(i).position - m_offset);
            c.setPosition(pictures.at(i).position - m_offset + 1, QTextCursor::KeepAnchor);
            QTextImageFormat f;
            f.setWidth(sizes.at(i).width());
            f.setHeight(sizes.at(i).height());
            c.mergeCharFormat(f);
        }
        c.endEditBlock();
        return m_sheet.documentLayout()->blockBoundingRect(m_sheet.lastBlock()).bottom();
    }

private:
    QTextDocument m_sheet;
    int m_offset;
};

// Sizes the fitting pictures of the kept group first to last for the page: as large as the
// text area allows, and where the group would then be taller than room (points), no taller
// than the room its text leaves (but never under kSmallestFitHeight). resize sets a picture's size.
// fitsAsShown tells that the group as laid out now stands within room: shown at their largest,
// its pictures then stay as they are, without the group being laid out again on its own.
void fitGroupPictures(const QTextDocument &doc, const QTextBlock &first, const QTextBlock &last, double room,
                      bool fitsAsShown, const std::function<void(int position, const QSizeF &size)> &resize)
{
    const QList<FitPicture> pictures = fitPicturesOf(first, last);
    if (pictures.isEmpty())
        return;
    const double units = formatUnitsPerInch();
    const QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    const double textWidth =
        doc.pageSize().width() / kPointsPerInch - (frame.leftMargin() + frame.rightMargin()) / units;
    const double textHeight =
        doc.pageSize().height() / kPointsPerInch - (frame.topMargin() + frame.bottomMargin()) / units;
    const auto sizesFor = [&](double tallest) {
        QList<QSizeF> sizes;
        for (const FitPicture &p : pictures)
            sizes << PgPicture::fitted(p.own, textWidth, std::min(textHeight, tallest)) * units;
        return sizes;
    };
    QList<QSizeF> best = sizesFor(textHeight);
    const auto shownAt = [&pictures](qsizetype i, const QSizeF &size) {
        const QSizeF now = pictures.at(i).shown;
        return qAbs(now.width() - size.width()) <= 0.01 && qAbs(now.height() - size.height()) <= 0.01;
    };
    if (fitsAsShown) {
        qsizetype i = 0;
        while (i < pictures.size() && shownAt(i, best.at(i)))
            ++i;
        if (i == pictures.size())
            return;
    }
    GroupSheet sheet(doc, first, last);
    double tallest = 0;
    for (const QSizeF &size : std::as_const(best))
        tallest = std::max(tallest, size.height() / units);
    if (sheet.heightWith(pictures, best) > room && tallest > kSmallestFitHeight) {
        // The tallest picture height that leaves the group on one page, found to a point.
        double low = kSmallestFitHeight;
        double high = tallest;
        const QList<QSizeF> smallest = sizesFor(low);
        if (sheet.heightWith(pictures, smallest) <= room) {
            best = smallest;
            while (high - low > 1 / kPointsPerInch) {
                const double middle = (low + high) / 2;
                const QList<QSizeF> sizes = sizesFor(middle);
                if (sheet.heightWith(pictures, sizes) <= room) {
                    low = middle;
                    best = sizes;
                } else {
                    high = middle;
                }
            }
        }
    }
    for (qsizetype i = 0; i < pictures.size(); ++i)
        if (!shownAt(i, best.at(i)))
            resize(pictures.at(i).position, best.at(i));
}

// The last paragraph of the kept group that first begins.
QTextBlock lastOfGroup(const QTextBlock &first)
{
    const int group = keptGroupOf(first);
    QTextBlock last = first;
    while (last.next().isValid() && keptGroupOf(last.next()) == group)
        last = last.next();
    return last;
}

// True when doc holds a kept group or a page break set for one.
bool holdsKept(const QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        if (f.hasProperty(kKeptGroupProperty) || f.hasProperty(kKeptBreakProperty))
            return true;
    }
    return false;
}

// Places kept groups on the pages of a document laid out in pages, one at a time in document
// order. Each change is laid out before the next group is measured, so none may wait for an
// edit block's end; joinUndoStep: each becomes part of the undo step before it.
class GroupPlacer
{
public:
    GroupPlacer(QTextDocument &doc, bool joinUndoStep)
        : m_doc(doc), m_join(joinUndoStep), m_pageHeight(doc.pageSize().height())
    {
        // The height of a page's text area in points.
        const QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        m_bottomMargin = frame.bottomMargin() * kPointsPerInch / formatUnitsPerInch();
        m_pageRoom = m_pageHeight - frame.topMargin() * kPointsPerInch / formatUnitsPerInch() - m_bottomMargin;
    }

    bool paged() const { return m_pageHeight > 0; }

    // Takes out the page break that placing a group set before b, if there is one.
    void takeOutBreak(const QTextBlock &b)
    {
        QTextBlockFormat f = b.blockFormat();
        if (!f.boolProperty(kKeptBreakProperty))
            return;
        f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        f.clearProperty(kKeptBreakProperty);
        set(b, f);
    }

    // Sizes the pictures of the group first to last for the page and, when the group would run
    // onto a later page, starts it at the top of the next one; the text before it laid out as it
    // stands.
    void place(const QTextBlock &first, const QTextBlock &last)
    {
        const auto resize = [this](int position, const QSizeF &size) { resizePicture(position, size); };
        m_doc.documentLayout()->blockBoundingRect(last); // lays the text out up to the group's end
        fitGroupPictures(m_doc, first, last, m_pageRoom - kSpare, standsOnOnePage(first, last, m_pageHeight), resize);
        const double top = lineTop(first, false);
        const int page = pageAt(top, m_pageHeight);
        if (pageAt(lineTop(last, true), m_pageHeight) <= page)
            return;
        if (!startsPage(first, page, m_pageHeight)) {
            QTextBlockFormat f = first.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            f.setProperty(kKeptBreakProperty, true);
            set(first, f);
            return;
        }
        // Empty lines (what the question before leaves to write in) stand above it at the
        // page's top, and are kept: its pictures leave room for them too.
        const double below = (page + 1) * m_pageHeight - m_bottomMargin - top;
        if (below < m_pageRoom)
            fitGroupPictures(m_doc, first, last, below - kSpare, false, resize);
    }

private:
    // The page's lines are placed in fractions of a point: a group is sized with a little to spare.
    static constexpr double kSpare = 2;

    void set(const QTextBlock &b, const QTextBlockFormat &f)
    {
        QTextCursor c(b);
        if (m_join)
            c.joinPreviousEditBlock();
        c.setBlockFormat(f);
        if (m_join)
            c.endEditBlock();
    }

    void resizePicture(int position, const QSizeF &size)
    {
        QTextCursor c(&m_doc);
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        if (m_join)
            c.joinPreviousEditBlock();
        QTextImageFormat f;
        f.setWidth(size.width());
        f.setHeight(size.height());
        c.mergeCharFormat(f);
        if (m_join)
            c.endEditBlock();
    }

    QTextDocument &m_doc;
    bool m_join;
    double m_pageHeight;
    double m_bottomMargin;
    double m_pageRoom;
};

} // namespace

PgDocument::PgDocument(PagedText *view)
    : QObject(view), m_view(view), m_doc(new QTextDocument(this)), m_piece(new QTextDocument(this))
{
    m_piece->setUndoRedoEnabled(false);
    m_doc->documentLayout()->setPaintDevice(layoutDevice());
    // Positions from the fonts' design, so the pages print as they are laid out.
    m_doc->setUseDesignMetrics(true);
    QFont font(Rtf::defaultFontFamily());
    font.setPointSizeF(Rtf::defaultPointSize);
    m_doc->setDefaultFont(font);
    QTextOption tabs = m_doc->defaultTextOption();
    tabs.setTabStopDistance(0.5 * kPointsPerInch);
    m_doc->setDefaultTextOption(tabs);
    m_cursor = QTextCursor(m_doc);
    m_batch = QTextCursor(m_doc);
    QTextFrameFormat f = m_doc->rootFrame()->frameFormat();
    f.setMargin(0);
    f.setPadding(0);
    f.setBorder(0);
    f.setProperty(kPageWidthProperty, 8.5 * kPointsPerInch);
    f.setProperty(kPageHeightProperty, 11 * kPointsPerInch);
    m_doc->rootFrame()->setFrameFormat(f);
    syncPageSize();
    m_doc->clearUndoRedoStacks();
    // An undone or redone geometry change brings the page size back with the margins.
    connect(m_doc, &QTextDocument::contentsChanged, this, &PgDocument::syncPageSize);
    // An edit before the end of a group placed as it was written may move it on its page.
    connect(m_doc, &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (m_asWritten && !m_placing && position < m_asWritten->guard)
            m_asWritten.reset();
    });
}

PgDocument::~PgDocument() = default;

QPaintDevice *PgDocument::layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kPointsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

Rtf::PageGeometry PgDocument::geometry() const
{
    if (m_printing)
        return *m_printing;
    const QTextFrameFormat f = m_doc->rootFrame()->frameFormat();
    Rtf::PageGeometry g;
    g.width = f.doubleProperty(kPageWidthProperty) / kPointsPerInch;
    g.height = f.doubleProperty(kPageHeightProperty) / kPointsPerInch;
    const double units = formatUnitsPerInch();
    g.left = f.leftMargin() / units;
    g.right = f.rightMargin() / units;
    g.top = f.topMargin() / units;
    g.bottom = f.bottomMargin() / units;
    return g;
}

double PgDocument::getMarginWidth() const
{
    const Rtf::PageGeometry g = geometry();
    return g.width - g.left - g.right;
}

double PgDocument::getMarginHeight() const
{
    const Rtf::PageGeometry g = geometry();
    return g.height - g.top - g.bottom;
}

bool PgDocument::setGeometry(const Rtf::PageGeometry &page)
{
    const Rtf::PageGeometry now = geometry();
    const auto same = [](double a, double b) { return qAbs(a - b) < 1e-9; };
    if (same(now.width, page.width) && same(now.height, page.height) && same(now.left, page.left) &&
        same(now.right, page.right) && same(now.top, page.top) && same(now.bottom, page.bottom))
        return false;
    const double units = formatUnitsPerInch();
    QTextFrameFormat f = m_doc->rootFrame()->frameFormat();
    f.setLeftMargin(page.left * units);
    f.setRightMargin(page.right * units);
    f.setTopMargin(page.top * units);
    f.setBottomMargin(page.bottom * units);
    f.setProperty(kPageWidthProperty, page.width * kPointsPerInch);
    f.setProperty(kPageHeightProperty, page.height * kPointsPerInch);
    m_cursor.beginEditBlock();
    m_doc->rootFrame()->setFrameFormat(f);
    syncPageSize();
    m_cursor.endEditBlock();
    // The kept groups find their pages again, within the same undo step.
    if (m_inBatch) {
        m_keepPending = true;
        m_asWritten.reset();
    } else
        keepGroupsOnPages(*m_doc, true);
    return true;
}

QSizeF PgDocument::layoutPageSize(double width, double height)
{
    // The layout counts in 64ths of a unit: a page height it holds exactly keeps
    // the hundredth page's margins where the first page's are.
    const auto snap = [](double v) { return std::round(v * 64) / 64; };
    return QSizeF(snap(width * kPointsPerInch), height > 0 ? snap(height * kPointsPerInch) : -1);
}

void PgDocument::syncPageSize()
{
    const QTextFrameFormat f = m_doc->rootFrame()->frameFormat();
    const QSizeF size = layoutPageSize(f.doubleProperty(kPageWidthProperty) / kPointsPerInch,
                                       m_paged ? f.doubleProperty(kPageHeightProperty) / kPointsPerInch : -1);
    if (m_doc->pageSize() != size)
        m_doc->setPageSize(size);
}

void PgDocument::setPaged(bool paged)
{
    if (m_paged == paged)
        return;
    m_paged = paged;
    syncPageSize();
}

void PgDocument::beginBatch()
{
    m_asWritten.reset();
    m_batchUndo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_batch.beginEditBlock();
    m_inBatch = true;
}

void PgDocument::endBatch()
{
    m_batch.endEditBlock();
    m_inBatch = false;
    if (m_keepPending) {
        m_keepPending = false;
        // Placed as they were written, the groups stand where the whole pass would put them.
        if (m_asWritten)
            placeMarkedGroups(true);
        if (!m_asWritten)
            keepGroupsOnPages(*m_doc);
        m_asWritten.reset();
    }
    m_doc->setUndoRedoEnabled(m_batchUndo);
}

// Replaces everything with text, in the default paragraph and character style.
void PgDocument::replaceAll(const QString &text)
{
    Unrecorded u(m_doc);
    m_cursor.beginEditBlock();
    m_cursor.select(QTextCursor::Document);
    m_cursor.removeSelectedText();
    m_cursor.setBlockFormat(QTextBlockFormat());
    m_cursor.setBlockCharFormat(QTextCharFormat());
    m_cursor.setCharFormat(QTextCharFormat());
    if (!text.isEmpty())
        m_cursor.insertText(text, QTextCharFormat());
    m_cursor.endEditBlock();
    Q_EMIT cursorMoved();
}

void PgDocument::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    plain.replace(u'\r', u'\n');
    replaceAll(plain);
}

void PgDocument::deleteAll()
{
    replaceAll(QString());
}

void PgDocument::insertFragmentOf(const QString &rtf)
{
    if (rtf.isEmpty())
        return;
    if (!Rtf::isRtf(rtf)) {
        m_cursor.insertText(rtf);
        return;
    }
    // Read into a document of its own, then inserted whole: its last paragraph
    // joins the text after the insertion point, so the breaks inserted are the
    // paragraphs read less one (each paragraph end of a styled text's lines).
    QTextDocument &piece = *m_piece;
    Rtf::toDocument(rtf, piece);
    if (piece.isEmpty() && piece.blockCount() == 1)
        return;
    copyImageResources(piece, *m_doc);
    if (m_cursor.hasSelection())
        m_cursor.removeSelectedText();
    // A paragraph that the piece begins takes the piece's first alignment; one
    // it joins in the middle keeps its own.
    const bool begins = m_cursor.positionInBlock() == 0;
    QTextCursor first(m_doc);
    first.setPosition(m_cursor.position());
    first.setKeepPositionOnInsert(true);
    // Copied run by run: the same text and formats as a QTextDocumentFragment
    // would carry, without copying the piece into a document of its own first.
    bool firstBlock = true;
    for (QTextBlock b = piece.begin(); b.isValid(); b = b.next()) {
        if (!firstBlock)
            m_cursor.insertBlock(b.blockFormat(), b.charFormat());
        firstBlock = false;
        appendRuns(m_cursor, b);
    }
    if (begins) {
        QTextBlockFormat bf = first.blockFormat();
        bf.setAlignment(piece.begin().blockFormat().alignment());
        first.setBlockFormat(bf);
    }
}

void PgDocument::insertRtfString(const QString &rtf)
{
    Unrecorded u(m_doc);
    insertFragmentOf(rtf);
    Q_EMIT cursorMoved();
}

void PgDocument::insertStyled(const QString &rtf)
{
    m_cursor.beginEditBlock();
    insertFragmentOf(rtf);
    m_cursor.endEditBlock();
    Q_EMIT cursorMoved();
}

void PgDocument::insertPicture(const PgPicture &picture, bool recorded)
{
    if (picture.image().isNull())
        return;
    std::optional<Unrecorded> u;
    if (!recorded)
        u.emplace(m_doc);
    // Named by content: a rebuilt document that shows the same picture again
    // holds it once, as the document keeps every picture it was ever given.
    const QUrl name(picture.resourceName());
    m_doc->addResource(QTextDocument::ImageResource, name, picture.image());
    const QSizeF shown = picture.shownSize(getMarginWidth(), getMarginHeight());
    QTextImageFormat f;
    f.setName(name.toString());
    f.setWidth(shown.width() * formatUnitsPerInch());
    f.setHeight(shown.height() * formatUnitsPerInch());
    if (!picture.sourceBytes().isEmpty())
        f.setProperty(Rtf::pictureBytesProperty, picture.sourceBytes());
    if (const QSizeF own = picture.fitSize(); !own.isEmpty()) {
        f.setProperty(kFitWidthProperty, own.width());
        f.setProperty(kFitHeightProperty, own.height());
    }
    m_cursor.insertImage(f);
    Q_EMIT cursorMoved();
}

void PgDocument::insertPlain(const QString &text, const QColor &color)
{
    if (text.isEmpty())
        return;
    Unrecorded u(m_doc);
    if (m_cursor.hasSelection())
        m_cursor.removeSelectedText();
    QTextCharFormat f;
    if (color.isValid())
        f.setForeground(color);
    // A line end is a paragraph break, as it is in setText.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        if (!lines.at(i).isEmpty())
            m_cursor.insertText(lines.at(i), f);
    }
    Q_EMIT cursorMoved();
}

void PgDocument::replaceSelection(const QString &text)
{
    m_cursor.beginEditBlock();
    if (text.isEmpty())
        m_cursor.removeSelectedText();
    else
        m_cursor.insertText(text);
    m_cursor.endEditBlock();
    Q_EMIT cursorMoved();
}

void PgDocument::insertText(const QString &text)
{
    Unrecorded u(m_doc);
    const int start = m_cursor.selectionStart();
    QTextCursor at(m_doc);
    at.setPosition(qMin(start + 1, m_doc->characterCount() - 1));
    const QTextCharFormat style = m_cursor.hasSelection() ? at.charFormat() : m_cursor.charFormat();
    m_cursor.insertText(text, style);
    Q_EMIT cursorMoved();
}

void PgDocument::moveInsertionPointToBeginning(bool extend)
{
    m_cursor.movePosition(QTextCursor::Start, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    Q_EMIT cursorMoved();
}

void PgDocument::moveInsertionPointToEnd(bool extend)
{
    m_cursor.movePosition(QTextCursor::End, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    Q_EMIT cursorMoved();
}

std::optional<PgInsertionOffset> PgDocument::findXYOffset(int x, int y) const
{
    const int pos = m_view->positionAt(QPoint(x, y), true);
    if (pos < 0)
        return std::nullopt;
    return PgInsertionOffset::fromPosition(m_doc, pos);
}

void PgDocument::getSelectionRange(PgInsertionOffset &start, PgInsertionOffset &end) const
{
    start = PgInsertionOffset::fromPosition(m_doc, m_cursor.selectionStart());
    end = PgInsertionOffset::fromPosition(m_doc, m_cursor.selectionEnd());
}

PgInsertionOffset PgDocument::getInsertionOffset() const
{
    return PgInsertionOffset::fromPosition(m_doc, m_cursor.position());
}

void PgDocument::selectSegment(const PgInsertionOffset &start, const PgInsertionOffset &end)
{
    const int last = m_doc->characterCount() - 1;
    m_cursor.setPosition(qBound(0, start.position(), last));
    m_cursor.setPosition(qBound(0, end.position(), last), QTextCursor::KeepAnchor);
    Q_EMIT cursorMoved();
}

QString PgDocument::getRTF() const
{
    return Rtf::fromDocument(*m_doc, geometry());
}

bool PgDocument::writeRTF(QIODevice &out) const
{
    return Rtf::writeFile(*m_doc, geometry(), out);
}

void PgDocument::keepTogether(int from, int to)
{
    QTextBlock first = m_doc->findBlock(from);
    QTextBlock last = m_doc->findBlock(to);
    if (!first.isValid() || !last.isValid())
        return;
    // The paragraph from begins in the middle of belongs to what came before.
    if (from > first.position())
        first = first.next();
    while (first.isValid() && first.blockNumber() < last.blockNumber() && first.text().isEmpty())
        first = first.next();
    // Empty lines after the last one with text need no page of their own.
    while (first.isValid() && last.blockNumber() > first.blockNumber() && last.text().isEmpty())
        last = last.previous();
    if (!first.isValid() || first.blockNumber() > last.blockNumber() || first.text().isEmpty())
        return;
    Unrecorded u(m_doc);
    QTextBlockFormat mark;
    mark.setProperty(kKeptGroupProperty, ++m_keptGroups);
    for (QTextBlock b = first;; b = b.next()) {
        QTextCursor(b).mergeBlockFormat(mark);
        if (b == last)
            break;
    }
    if (m_inBatch && m_asWritten) {
        m_asWritten->marked.append({m_keptGroups, first.position(), last.position()});
        if (m_asWritten->marked.size() > kGroupsLaidOutAtOnce)
            placeMarkedGroups(false);
    }
}

void PgDocument::placeMarkedGroups(bool all)
{
    // The text written so far is laid out: the batch's edit block ends for it (and, but at the
    // batch's end, begins again).
    const bool inBatch = m_inBatch;
    if (inBatch)
        m_batch.endEditBlock();
    m_doc->documentLayout()->documentSize();
    if (m_asWritten && (m_doc->pageSize() != m_asWritten->pageSize || m_doc->defaultFont() != m_asWritten->font))
        m_asWritten.reset();
    if (m_asWritten) {
        const QList<MarkedGroup> marked = m_asWritten->marked;
        const qsizetype count = all ? marked.size() : marked.size() - 1;
        GroupPlacer placer(*m_doc, false);
        m_placing = true;
        for (qsizetype i = 0; i < count && m_asWritten; ++i) {
            const QTextBlock first = m_doc->findBlock(marked.at(i).firstPosition);
            const bool found =
                first.position() == marked.at(i).firstPosition && keptGroupOf(first) == marked.at(i).group;
            const QTextBlock last = found ? lastOfGroup(first) : first;
            // Moved or changed since it was marked, or not laid out (an edit block of someone
            // else's still open): the whole pass places them all.
            if (!found || last.position() != marked.at(i).lastPosition || last.layout()->lineCount() == 0) {
                m_asWritten.reset();
                break;
            }
            if (placer.paged())
                placer.place(first, last);
            m_asWritten->guard = last.position() + last.length();
        }
        m_placing = false;
        if (m_asWritten)
            m_asWritten->marked.remove(0, count);
    }
    if (inBatch)
        m_batch.beginEditBlock();
}

void PgDocument::keepGroupsOnPages()
{
    // Within a batch nothing is laid out yet: its end does this. Asked before any group is
    // marked, the groups are placed as they are written.
    if (m_inBatch) {
        if (!m_keepPending && !holdsKept(*m_doc)) {
            m_asWritten = PlacedAsWritten{m_doc->pageSize(), m_doc->defaultFont(), {}, -1};
        }
        m_keepPending = true;
        return;
    }
    Unrecorded u(m_doc);
    keepGroupsOnPages(*m_doc);
}

bool PgDocument::hasKeptGroups(const QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (keptGroupOf(b) != 0)
            return true;
    return false;
}

void PgDocument::keepGroupsOnPages(QTextDocument &doc, bool joinUndoStep)
{
    GroupPlacer placer(doc, joinUndoStep);
    if (!placer.paged())
        return;
    // Qt lays a long document out lazily, a piece at a time; a paragraph changed while
    // that is under way leaves the paragraphs not yet laid out without lines for good
    // (they would print as nothing). The whole layout first, so every change relays it all.
    doc.documentLayout()->documentSize();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        placer.takeOutBreak(b);
    // In document order, each group laid out after the breaks set before it.
    for (QTextBlock first = doc.begin(); first.isValid();) {
        if (keptGroupOf(first) == 0) {
            first = first.next();
            continue;
        }
        const QTextBlock last = lastOfGroup(first);
        placer.place(first, last);
        first = last.next();
    }
}
