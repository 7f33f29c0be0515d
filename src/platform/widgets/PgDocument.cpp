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
#include <QUrl>

#include <cmath>

namespace {

// The page size lives in the root frame's format beside the margins, so that
// one format change, and so one undo step, carries the whole geometry.
constexpr int kPageWidthProperty = QTextFormat::UserProperty + 0x150;
constexpr int kPageHeightProperty = QTextFormat::UserProperty + 0x151;
constexpr double kPointsPerInch = 72;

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

void copyImageResources(const QTextDocument &from, QTextDocument &to)
{
    for (QTextBlock b = from.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl url(f.toImageFormat().name());
            to.addResource(QTextDocument::ImageResource, url, from.resource(QTextDocument::ImageResource, url));
        }
    }
}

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
    m_doc->rootFrame()->setFrameFormat(f);
    syncPageSize();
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
    m_batchUndo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_batch.beginEditBlock();
}

void PgDocument::endBatch()
{
    m_batch.endEditBlock();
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
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (run.isValid())
                m_cursor.insertText(run.text(), run.charFormat());
        }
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
