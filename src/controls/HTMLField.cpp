#include "controls/HTMLField.h"
#include "controls/HtmlRender.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>

#include <algorithm>
#include <functional>

namespace {

// The whole number a list field begins with (a fraction cut off); 0 when none.
qint64 htmlFieldNumber(QStringView field)
{
    qsizetype i = field.startsWith(u'-') ? 1 : 0;
    qint64 value = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9' && value < (qint64(1) << 40); ++i)
        value = value * 10 + (field[i].unicode() - u'0');
    return field.startsWith(u'-') ? -value : value;
}

// A list position as a place in a text whose last position is last.
int htmlPlace(QStringView field, int last)
{
    return int(std::clamp<qint64>(htmlFieldNumber(field), 0, last));
}

// Font sizes a page may ask for beyond these are left out: a huge size costs
// the layout and the printer as much memory as the page allows.
constexpr int kHtmlLargestPoints = 1000;

} // namespace

HTMLField::HTMLField(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    document()->setUndoRedoEnabled(false);
    viewport()->setMouseTracking(true);
    m_pointerShape = viewport()->cursor();
    setTextSize(m_textSize);
    connect(this, &QTextEdit::cursorPositionChanged, this, &HTMLField::Event_SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &HTMLField::Event_SelChange);
}

void HTMLField::setTextSize(int points)
{
    m_textSize = points;
    if (points > 0 && points <= kHtmlLargestPoints) {
        QFont f = font();
        f.setPointSize(points);
        setFont(f);
    }
}

void HTMLField::Render(const QString &html)
{
    m_nowRendering = true;
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);

    HtmlRender::Page page = HtmlRender::render(html, m_textSize);
    Q_EMIT GotTitle(page.title);
    ClearAll();
    m_bolds = std::move(page.bolds);
    m_italics = std::move(page.italics);
    m_headers = std::move(page.headers);
    m_fonts = std::move(page.fonts);
    m_colors = std::move(page.colors);
    m_sizes = std::move(page.sizes);
    m_links = std::move(page.links);
    m_anchors = std::move(page.anchors);

    // Inserted as text, so nothing in the page is ever read as markup; each
    // carriage return is one paragraph break, one position, as in the lists.
    QTextCursor(document()).insertText(page.text, QTextCharFormat());
    setTextSize(12);
    m_linkColor = page.linkColor;
    QPalette p = palette();
    p.setColor(QPalette::Base, page.background);
    p.setColor(QPalette::Text, page.textColor);
    setPalette(p);
    DoStyles();

    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    setUpdatesEnabled(updates);
    m_nowRendering = false;
}

void HTMLField::insertPicture(int position, const QImage &picture, int maxWidth)
{
    const int last = document()->characterCount() - 1;
    if (picture.isNull() || position < 0 || position > last)
        return;
    // Each picture is its own resource of the document: nothing is ever loaded
    // by name (loadResource answers nothing).
    const QUrl name(QStringLiteral("vendrel-picture:%1").arg(++m_pictures));
    document()->addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat format;
    format.setName(name.toString());
    const qreal scale = maxWidth > 0 && picture.width() > maxWidth ? qreal(maxWidth) / picture.width() : 1.0;
    format.setWidth(picture.width() * scale);
    format.setHeight(picture.height() * scale);
    QTextCursor c(document());
    c.setPosition(position);
    c.insertBlock(c.blockFormat(), QTextCharFormat());
    c.insertImage(format);
    const int inserted = c.position() - position;
    // The runs after the picture move with their text.
    const auto moved = [position, inserted](QStringList &list, bool withEnd) {
        for (QString &entry : list) {
            QStringList f = entry.split(u'\t');
            for (int i = 0; i < (withEnd ? 2 : 1) && i < f.size(); ++i)
                // A run that ends where the picture goes ends before it.
                if (htmlFieldNumber(f.at(i)) > position || (i == 0 && htmlFieldNumber(f.at(i)) == position))
                    f[i] = QString::number(htmlFieldNumber(f.at(i)) + inserted);
            entry = f.join(u'\t');
        }
    };
    for (QStringList *list : {&m_bolds, &m_italics, &m_headers, &m_fonts, &m_colors, &m_sizes, &m_links})
        moved(*list, true);
    moved(m_anchors, false);
}

void HTMLField::ClearAll()
{
    // The lists go first, so that the selection moves below find no link.
    setHovered(-1);
    for (QStringList *list : {&m_bolds, &m_italics, &m_headers, &m_fonts, &m_colors, &m_sizes, &m_links, &m_anchors})
        list->clear();
    clear();
    setCurrentCharFormat(QTextCharFormat());
}

void HTMLField::DoStyles()
{
    // A cursor of the document's own, not the area's selection: the runs are
    // styled in one edit, and no caret move can be taken for a click.
    QTextCursor c(document());
    const int last = document()->characterCount() - 1;
    c.beginEditBlock();
    const auto apply = [&](const QStringList &list, const std::function<bool(QStringView, QTextCharFormat &)> &style) {
        for (const QString &entry : list) {
            const QList<QStringView> f = QStringView(entry).split(u'\t');
            const int start = htmlPlace(f.value(0), last);
            const int end = htmlPlace(f.value(1), last);
            QTextCharFormat format;
            if (end <= start || !style(f.value(2), format))
                continue;
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            c.mergeCharFormat(format);
        }
    };
    apply(m_bolds, [](QStringView, QTextCharFormat &f) {
        f.setFontWeight(QFont::Bold);
        return true;
    });
    apply(m_italics, [](QStringView, QTextCharFormat &f) {
        f.setFontItalic(true);
        return true;
    });
    apply(m_headers, [](QStringView level, QTextCharFormat &f) {
        f.setFontWeight(QFont::Bold);
        const qint64 n = htmlFieldNumber(level);
        if (n >= 1 && n <= 3)
            f.setFontPointSize(n == 1 ? 24 : n == 2 ? 18 : 16);
        return true;
    });
    apply(m_fonts, [](QStringView face, QTextCharFormat &f) {
        f.setFontFamilies(QStringList{face.toString()});
        return true;
    });
    apply(m_sizes, [](QStringView points, QTextCharFormat &f) {
        const qint64 n = htmlFieldNumber(points);
        if (n < 1 || n > kHtmlLargestPoints)
            return false;
        f.setFontPointSize(qreal(n));
        return true;
    });
    apply(m_colors, [](QStringView colour, QTextCharFormat &f) {
        f.setForeground(HtmlRender::ColorFromHex(colour));
        return true;
    });
    const QColor linkColour = m_linkColor;
    apply(m_links, [linkColour](QStringView, QTextCharFormat &f) {
        f.setForeground(linkColour);
        f.setFontUnderline(true);
        return true;
    });
    c.endEditBlock();
}

void HTMLField::Event_Open()
{
    m_nowRendering = false;
    Q_EMIT Open();
}

void HTMLField::Event_SelChange()
{
    // A click can move the caret and end a selection at once; the link test runs
    // once for each new caret place, and a drag that starts in a link reports it once.
    const int caret = textCursor().selectionStart();
    if (caret == m_testedCaret)
        return;
    m_testedCaret = caret;
    for (const QString &entry : std::as_const(m_links)) {
        const QList<QStringView> f = QStringView(entry).split(u'\t');
        if (caret < htmlFieldNumber(f.value(0)) || caret > htmlFieldNumber(f.value(1)))
            continue;
        const QString target = f.value(2).toString();
        if (target.startsWith(u'#')) {
            for (const QString &anchor : std::as_const(m_anchors)) {
                const QList<QStringView> a = QStringView(anchor).split(u'\t');
                if (target.compare(u'#' + a.value(1).toString(), Qt::CaseInsensitive) == 0)
                    scrollToLineAt(htmlPlace(a.value(0), document()->characterCount() - 1));
            }
        } else if (!m_nowRendering) {
            Q_EMIT LinkClicked(target);
        }
    }
}

void HTMLField::scrollToLineAt(int position)
{
    const QTextBlock block = document()->findBlock(position);
    // Asking for the block's place lays the page out that far.
    qreal top = document()->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout *layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            top += line.y();
    }
    verticalScrollBar()->setValue(qRound(top));
}

int HTMLField::linkAt(QPoint viewportPos) const
{
    const QPoint inDocument = viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int p = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (p < 0)
        return -1;
    for (qsizetype i = 0; i < m_links.size(); ++i) {
        const QList<QStringView> f = QStringView(m_links.at(i)).split(u'\t');
        if (p >= htmlFieldNumber(f.value(0)) && p <= htmlFieldNumber(f.value(1)))
            return int(i);
    }
    return -1;
}

void HTMLField::setHovered(int link)
{
    if (link == m_hovered)
        return;
    m_hovered = link;
    viewport()->setCursor(link < 0 ? m_pointerShape : QCursor(Qt::PointingHandCursor));
    Q_EMIT LinkHovered(link < 0 ? QString() : m_links.at(link).section(u'\t', 2, 2));
}

void HTMLField::showEvent(QShowEvent *e)
{
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
    QTextEdit::showEvent(e);
}

void HTMLField::mouseMoveEvent(QMouseEvent *e)
{
    QTextEdit::mouseMoveEvent(e);
    setHovered(linkAt(e->position().toPoint()));
}

bool HTMLField::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::Leave)
        setHovered(-1);
    return QTextEdit::viewportEvent(e);
}

QVariant HTMLField::loadResource(int, const QUrl &)
{
    return {};
}
