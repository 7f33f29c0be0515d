#include "support/WindowAudit.h"
#include "support/PaintedText.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/nwsLabel.h"
#include "platform/Contrast.h"
#include "platform/Fonts.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <optional>

namespace WindowAudit {
namespace {

// Where each window was when it was last shown.
class PlacementWatch : public QObject
{
public:
    QHash<QWidget *, QPoint> shownAt;
    // Where each control stood when the mouse was last pressed on it.
    struct Press
    {
        QPointer<QWidget> control;
        QPoint at;
    };
    QHash<const QWidget *, Press> pressedAt;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (!w->isWindow())
                pressedAt.insert(w, {w, w->pos()});
        }
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow()) {
                if (!shownAt.contains(w))
                    connect(w, &QObject::destroyed, this, [this, w] { shownAt.remove(w); });
                // Where the window stands once its showing is done (a dialog centres itself as it shows).
                shownAt.insert(w, w->pos());
                QTimer::singleShot(0, w, [this, w] {
                    if (w->isVisible())
                        shownAt.insert(w, w->pos());
                });
            }
        }
        return false;
    }
};

PlacementWatch *g_watch = nullptr;

QString nameOf(const QWidget *w)
{
    QString n = w->objectName();
    if (n.isEmpty()) {
        // A control without a name of its own is named through its parent.
        const QWidget *p = w->parentWidget();
        while (p && p->objectName().isEmpty() && !p->isWindow())
            p = p->parentWidget();
        n = (p ? p->objectName() : QString()) + QStringLiteral("/") + QString::fromLatin1(w->metaObject()->className());
    }
    return n;
}

QString withoutMnemonic(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(u'\x01', u'&');
    return s;
}

int maxLineAdvance(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(u'\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// A part of a composite control (a spin box's field, a list's viewport or
// scroll bars, a combo box's popup) is audited through the control it belongs to.
bool isInnerPart(const QWidget *w, const QWidget *window)
{
    if (qobject_cast<const QScrollBar *>(w) || qobject_cast<const QHeaderView *>(w))
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QTabBar *>(p))
            return true;
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()))
        if (area->viewport() != w->parentWidget())
            return true; // the area's own corner and scroll bar containers
    return false;
}

// A control the program draws itself: a widget of the program's own class that
// stands on QWidget alone (none of Qt's controls beneath it) and holds no shown
// child but such controls (the plus and minus pair holds its canvas).
bool isPainted(const QWidget *w)
{
    const QMetaObject *m = w->metaObject();
    if (m == &QWidget::staticMetaObject)
        return false;
    for (; m && m != &QWidget::staticMetaObject; m = m->superClass())
        if (m->className()[0] == 'Q')
            return false;
    if (!m)
        return false;
    for (const QObject *o : w->children())
        if (o->isWidgetType()) {
            const auto *c = static_cast<const QWidget *>(o);
            if (!c->isWindow() && !c->isHidden() && !isPainted(c))
                return false;
        }
    return true;
}

bool isControl(const QWidget *w)
{
    return isPainted(w) || qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractScrollArea *>(w) ||
           qobject_cast<const QTabBar *>(w) || qobject_cast<const newCnvBtn *>(w) ||
           qobject_cast<const nwsLabel *>(w) || qobject_cast<const nwsCheckBox *>(w);
}

// The control's rectangle in window's coordinates, cut to what its parents show.
QRect visiblePart(QWidget *w, const QWidget *window)
{
    const QRect part = WindowTest::visiblePart(w);
    return part.isEmpty() ? QRect() : part.translated(w->mapTo(window, QPoint()));
}

// Whether w lies in content that scrolls (it may then reach past its panel).
bool inScrolledContent(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
            if (area->viewport() == p)
                return true;
    return false;
}

struct Need
{
    int width = 0;  // what the text needs
    int room = 0;   // what the control gives it
    int height = 0; // 0: not judged
    int roomHeight = 0;
};

// Lines of the text in a label that does not wrap, and the width they need.
Need labelNeed(const QLabel *l)
{
    Need n;
    const QRect cr = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    const QFontMetrics fm(l->font());
    int indent = l->indent();
    if (indent < 0)
        indent = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
    const bool rich =
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    n.room = cr.width() - ((l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0);
    n.roomHeight = cr.height();
    if (l->wordWrap()) {
        // Wrapped text is judged by the height it takes at the label's width.
        n.room = n.width = 0;
        n.height = l->heightForWidth(l->width());
        n.roomHeight = l->height();
        return n;
    }
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        n.width = int(std::ceil(doc.idealWidth()));
        doc.setTextWidth(n.width);
        n.height = int(std::ceil(doc.size().height()));
    } else {
        const QString text = l->buddy() ? withoutMnemonic(l->text()) : l->text();
        n.width = maxLineAdvance(fm, text);
        const int lines = int(text.count(u'\n')) + 1;
        n.height = fm.ascent() + fm.descent() + (lines - 1) * fm.lineSpacing();
    }
    return n;
}

Need buttonNeed(const QAbstractButton *b)
{
    Need n;
    const QFontMetrics fm(b->font());
    const QString text = withoutMnemonic(b->text());
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
        n.width = b->sizeHint().width();
        n.room = b->width();
        return n;
    }
    QStyle *s = b->style();
    const int margin = s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    const int frame = s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    n.width = fm.horizontalAdvance(text) + margin + 2 * frame;
    if (!b->icon().isNull())
        n.width += b->iconSize().width() + 4;
    n.room = b->width();
    return n;
}

Need fieldNeed(const QLineEdit *f)
{
    Need n;
    const QFontMetrics fm(f->font());
    const QString text = f->text().isEmpty() ? f->placeholderText() : f->displayText();
    const QMargins m = f->textMargins();
    const int frame = f->hasFrame() ? f->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, f) : 0;
    // The field's own horizontal margin and its cursor.
    n.width = fm.horizontalAdvance(text) + m.left() + m.right() + 2 * frame + 2 * 2 + 1;
    n.room = f->width();
    return n;
}

Need comboNeed(const QComboBox *c)
{
    Need n;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.currentText = c->currentText();
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    n.width = QFontMetrics(c->font()).horizontalAdvance(c->currentText());
    n.room = field.width();
    return n;
}

void checkHeadings(const QAbstractItemView *view, QStringList &out)
{
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const QHeaderView *h = tree ? tree->header() : nullptr;
    if (!h || h->isHidden() || !view->model())
        return;
    const QFontMetrics fm(h->font());
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const int mark = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
            continue;
        const QString text = view->model()->headerData(i, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        int need = fm.horizontalAdvance(text) + 2 * margin;
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
            need += mark + margin;
        // A section cut by the list's right edge shows only as much as lies inside.
        const int shown = std::min(h->sectionSize(i), h->width() - h->sectionViewportPosition(i));
        if (shown > 0 && need > shown)
            out << QStringLiteral("%1: heading \"%2\" needs %3 px, has %4")
                       .arg(nameOf(view), text)
                       .arg(need)
                       .arg(shown);
    }
}

// The rows the list shows now: each cell's text against its cell.
void checkRows(const QAbstractItemView *view, QStringList &out)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QWidget *vp = view->viewport();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const int columns = model->columnCount(view->rootIndex());
    const bool clippedRight =
        view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || !view->horizontalScrollBar()->isVisible();
    QStyleOptionViewItem base;
    base.initFrom(vp);
    base.font = view->font();
    base.fontMetrics = QFontMetrics(base.font);
    base.textElideMode = view->textElideMode();
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    base.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    base.features = QStyleOptionViewItem::HasDisplay;
    int reported = 0;
    for (int y = 1; y < vp->height() && reported < 3;) {
        const QModelIndex first = view->indexAt(QPoint(tree ? tree->header()->sectionViewportPosition(0) + 1 : 1, y));
        if (!first.isValid())
            break;
        int rowBottom = y;
        for (int c = 0; c < columns; ++c) {
            if (tree && tree->isColumnHidden(c))
                continue;
            const QModelIndex idx = first.siblingAtColumn(c);
            const QString text = idx.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(idx);
            rowBottom = std::max(rowBottom, cell.bottom());
            if (text.isEmpty() || cell.width() <= 0)
                continue;
            QStyleOptionViewItem opt = base;
            opt.rect = cell;
            const int need = view->itemDelegateForIndex(idx)->sizeHint(opt, idx).width();
            int room = cell.width();
            if (clippedRight)
                room = std::min(room, vp->width() - cell.left());
            if (room > 0 && need > room) {
                out << QStringLiteral("%1: row %2 column %3 \"%4\" needs %5 px, has %6")
                           .arg(nameOf(view))
                           .arg(idx.row())
                           .arg(c)
                           .arg(text)
                           .arg(need)
                           .arg(room);
                ++reported;
            }
        }
        y = rowBottom + 2;
    }
}

void checkTabs(const QTabBar *bar, QStringList &out)
{
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = withoutMnemonic(bar->tabText(i));
        QStyleOptionTab opt;
        opt.initFrom(bar);
        opt.text = text;
        opt.shape = bar->shape();
        const int need = bar->style()
                             ->sizeFromContents(QStyle::CT_TabBarTab, &opt,
                                                QSize(QFontMetrics(bar->font()).horizontalAdvance(text), 0), bar)
                             .width();
        if (need > bar->tabRect(i).width())
            out << QStringLiteral("%1: tab \"%2\" needs %3 px, has %4")
                       .arg(nameOf(bar), text)
                       .arg(need)
                       .arg(bar->tabRect(i).width());
    }
}

// The text check of one control: what it needs against what it gives.
void checkText(QWidget *w, const Expect &expect, QStringList &out)
{
    QString text;
    Need n;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->text().isEmpty() || l->pixmap().isNull() == false)
            return;
        text = l->text();
        n = labelNeed(l);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        if (b->text().isEmpty() || qobject_cast<QTabBar *>(w->parentWidget()))
            return;
        text = b->text();
        n = buttonNeed(b);
    } else if (auto *f = qobject_cast<QLineEdit *>(w)) {
        if (expect.userText.contains(f->objectName()) || (f->text().isEmpty() && f->placeholderText().isEmpty()))
            return;
        text = f->text().isEmpty() ? f->placeholderText() : f->text();
        n = fieldNeed(f);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->currentText().isEmpty())
            return;
        text = c->currentText();
        n = comboNeed(c);
    } else if (auto *area = qobject_cast<QTextEdit *>(w)) {
        // A text area that cannot scroll shows only what fits in it.
        if (expect.userText.contains(area->objectName()) || area->document()->isEmpty())
            return;
        text = area->toPlainText();
        const QSize view = area->viewport()->size();
        if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && area->lineWrapMode() == QTextEdit::NoWrap) {
            n.width = int(std::ceil(area->document()->idealWidth()));
            n.room = view.width();
        }
        if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
            // Down to the foot of its last line that holds text (a closing line end shows nothing).
            QTextBlock last = area->document()->lastBlock();
            while (last.isValid() && last.text().trimmed().isEmpty())
                last = last.previous();
            if (last.isValid())
                n.height = int(std::ceil(area->document()->documentLayout()->blockBoundingRect(last).bottom()));
            n.roomHeight = view.height();
        }
    } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
        checkHeadings(v, out);
        checkRows(v, out);
        return;
    } else if (auto *t = qobject_cast<QTabBar *>(w)) {
        checkTabs(t, out);
        return;
    } else if (auto *b = qobject_cast<newCnvBtn *>(w)) {
        if (b->myCaption.isEmpty())
            return;
        text = b->myCaption;
        QFont f = b->font();
        Fonts::setSize(f, int(b->myTxtSize != 0 ? b->myTxtSize : newCnvBtn::getSize(b->width())));
        // The caption and its shadow, two points apart, inside the button picture's rim.
        n.width = QFontMetrics(f).horizontalAdvance(text) + 2 + 2 * 2;
        n.room = b->width();
    } else if (auto *l = qobject_cast<nwsLabel *>(w)) {
        if (l->myTxt.isEmpty())
            return;
        text = l->myTxt;
        QFont f = l->font();
        Fonts::setSize(f, nwsLabel::textSizeFor(l->height()));
        // Inside the panel's frame of two points a side and the outline beyond it.
        n.width = QFontMetrics(f).horizontalAdvance(text) + 2 * 3 + 4;
        n.room = l->width();
    } else if (auto *c = qobject_cast<nwsCheckBox *>(w)) {
        if (c->myText.isEmpty())
            return;
        text = c->myText;
        QFont f = c->font();
        Fonts::setSize(f, 12);
        n.width = 42 + QFontMetrics(f).horizontalAdvance(text);
        n.room = c->width();
    } else {
        return;
    }
    // Blanks and control characters (a palette cell's tab) show nothing that could be cut.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace() || !c.isPrint(); }))
        return;
    const QString shown = text.left(60).replace(u'\n', QStringLiteral("\\n"));
    if (n.width > n.room)
        out << QStringLiteral("%1: text \"%2\" needs %3 px wide, has %4")
                   .arg(nameOf(w), shown)
                   .arg(n.width)
                   .arg(n.room);
    // A line may reach a pixel or two into the label's edge without losing anything a reader sees.
    if (n.height > 0 && n.height > n.roomHeight + 2)
        out << QStringLiteral("%1: text \"%2\" needs %3 px high, has %4")
                   .arg(nameOf(w), shown)
                   .arg(n.height)
                   .arg(n.roomHeight);
}

// The median contrast over the glyphs' cores (their opaque pixels inside rect)
// against the pixels of under beneath them; none when too few pixels to judge.
std::optional<double> medianContrast(const QImage &glyphs, const QImage &under, const QRect &rect)
{
    std::vector<double> ratios;
    const QRect r = rect & glyphs.rect() & under.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor g = QColor::fromRgba(glyphs.pixel(x, y));
            if (g.alpha() < 230)
                continue;
            ratios.push_back(contrast(g, QColor::fromRgb(under.pixel(x, y))));
        }
    if (ratios.size() < 8)
        return std::nullopt;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

// What lies under w in its window, w taken away, as an image of w's size.
QImage underneath(QWidget *w, QWidget *window, const QRect &part)
{
    QImage under(w->size(), QImage::Format_ARGB32_Premultiplied);
    under.fill(Qt::white);
    auto *hide = new QGraphicsOpacityEffect(w);
    hide->setOpacity(0.0);
    w->setGraphicsEffect(hide);
    window->render(&under, part.topLeft(), QRegion(QRect(w->mapTo(window, part.topLeft()), part.size())),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    w->setGraphicsEffect(nullptr);
    return under;
}

// A contrast below 4.5 : 1 is a fault, or a figure recorded where the colours are fixed.
void judgeContrast(const QWidget *named, double ratio, const QString &what, const Expect &expect, QStringList &out)
{
    if (ratio >= Contrast::kReadable)
        return;
    const QString line = QStringLiteral("%1: %2contrast %3 : 1 against what lies under it")
                             .arg(nameOf(named), what)
                             .arg(ratio, 0, 'f', 2);
    if (expect.fixedColours.contains(named->objectName()))
        qInfo("recorded, the colours being fixed: %s", qPrintable(line));
    else
        out << line + QStringLiteral(", below 4.5");
}

// The text's contrast against what lies under it: the control drawn alone on
// nothing gives the glyphs' pixels, the window drawn without the control gives
// the background under them; the median over the glyphs' cores must reach 4.5.
void checkContrast(QWidget *w, QWidget *window, const Expect &expect, QStringList &out)
{
    QRect textRect;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull() || l->autoFillBackground())
            return;
        textRect = l->contentsRect();
    } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        textRect = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(r);
        opt.text = r->text();
        textRect = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, r);
    } else {
        return;
    }
    if (!w->isEnabled() || w->graphicsEffect() || textRect.isEmpty())
        return;
    QImage glyphs(w->size(), QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    w->render(&glyphs, QPoint(), QRegion(textRect), QWidget::DrawChildren);
    const QImage under = underneath(w, window, textRect);
    if (const std::optional<double> median = medianContrast(glyphs, under, textRect))
        judgeContrast(w, *median, QStringLiteral("text "), expect, out);
}

// The text a painted control, or the rows of a list (painted on its viewport),
// draw: each piece whole inside the control (its cell, for a row: a row the list
// scrolls half out of sight is not judged), and readable against the background
// drawn beneath it. A caption drawn twice, a few points apart (a shadow and the
// caption over it), is read by the copy that stands out the more. (A label's
// contrast has its own check: only its lines' places are judged here, so a word
// too long for a wrapped line, which runs past the label's edge, is found.)
enum class Judge { PlaceAndContrast, PlaceOnly };
void checkPaintedText(QWidget *painted, QWidget *named, QWidget *window, const Expect &expect, QStringList &out,
                      Judge judge = Judge::PlaceAndContrast)
{
    const bool rows = painted != named;
    const QList<PaintedPiece> pieces = PaintedText::pieces(painted);
    const QRectF shown = rows ? QRectF(painted->rect()) : QRectF(WindowTest::visiblePart(painted));
    struct Read
    {
        QString text;
        QPointF at;
        double best;
    };
    QList<Read> reads;
    QImage under;
    int cuts = 0;
    for (int k = 0; k < pieces.size(); ++k) {
        const PaintedPiece &piece = pieces.at(k);
        if (piece.text.trimmed().isEmpty() || piece.ink.isEmpty())
            continue;
        if (rows && (piece.ink.top() < 0 || piece.ink.bottom() > painted->height()))
            continue;
        QRectF room = piece.clip & QRectF(painted->rect());
        if (!rows)
            room &= shown;
        // Glyphs may reach a pixel into an edge without losing anything a reader sees.
        const QRectF slack = room.adjusted(-1, -1, 1, 1);
        const bool cut =
            rows ? piece.ink.left() < slack.left() || piece.ink.right() > slack.right() : !slack.contains(piece.ink);
        const QString text = piece.text.left(60);
        if (cut) {
            if (cuts++ < 3) {
                const QRect ink = piece.ink.toAlignedRect(), r = room.toAlignedRect();
                out << QStringLiteral("%1: text \"%2\" is cut: drawn over (%3, %4) %5 x %6, shown in (%7, %8) %9 x %10")
                           .arg(nameOf(named), text)
                           .arg(ink.x())
                           .arg(ink.y())
                           .arg(ink.width())
                           .arg(ink.height())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height());
            }
            continue;
        }
        if (judge == Judge::PlaceOnly || !named->isEnabled() || painted->graphicsEffect())
            continue;
        if (under.isNull())
            under = underneath(painted, window, painted->rect());
        QImage beneath = under, glyph;
        PaintedText::paintUpTo(painted, k, beneath, glyph);
        const std::optional<double> ratio = medianContrast(glyph, beneath, piece.ink.toAlignedRect());
        if (!ratio)
            continue;
        const auto same = std::find_if(reads.begin(), reads.end(), [&](const Read &r) {
            const QPointF d = r.at - piece.ink.topLeft();
            return r.text == piece.text && std::abs(d.x()) <= 4 && std::abs(d.y()) <= 4;
        });
        if (same != reads.end())
            same->best = std::max(same->best, *ratio);
        else
            reads.append({piece.text, piece.ink.topLeft(), *ratio});
    }
    int faint = 0;
    for (const Read &r : std::as_const(reads))
        if (r.best < 4.5 && faint++ < 3)
            judgeContrast(named, r.best, QStringLiteral("text \"%1\" ").arg(r.text.left(60)), expect, out);
}

void reportMoved(const QWidget *w, const char *how, QPoint before, QStringList &out)
{
    out << QStringLiteral("%1: %2 at (%3, %4), now at (%5, %6)")
               .arg(nameOf(w), QLatin1String(how))
               .arg(before.x())
               .arg(before.y())
               .arg(w->x())
               .arg(w->y());
}

// Clicks each button as a user does, pressing and letting go over it, with what
// it tells the program held back so the window does nothing; then presses it and
// lets go away from it (so nothing is clicked). Either way it must be back where
// it was. (A painted control tells the program of every press and release, so
// the window's own handling of those is judged on the clicks the test made.)
void checkPresses(const QList<QWidget *> &controls, QStringList &out)
{
    for (QWidget *w : controls) {
        auto *push = qobject_cast<QPushButton *>(w);
        const bool painted = isPainted(w) && !qobject_cast<nwsCheckBox *>(w) && !qobject_cast<nwsLabel *>(w);
        if (!(push && !push->menu()) && !painted)
            continue;
        if (!w->isEnabled())
            continue;
        QPointer<QWidget> guard = w;
        const QPoint before = w->pos();
        const QPoint centre = w->rect().center();
        const bool checked = push && push->isChecked();
        {
            const QSignalBlocker quiet(w);
            QTest::mousePress(w, Qt::LeftButton, {}, centre);
            if (guard)
                QTest::mouseRelease(w, Qt::LeftButton, {}, centre);
            if (guard && push)
                push->setChecked(checked);
        }
        if (!guard)
            continue;
        if (w->pos() != before) {
            reportMoved(w, "clicked", before, out);
            continue;
        }
        if (painted && !qobject_cast<newCnvBtn *>(w))
            continue;
        QTest::mousePress(w, Qt::LeftButton, {}, centre);
        if (guard)
            QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-40, -40));
        if (guard && w->pos() != before)
            reportMoved(w, "pressed", before, out);
    }
}

// A control the mouse pressed stands where it stood at the press once the press is over.
void checkPressed(QWidget *window, QStringList &out)
{
    if (!g_watch || QApplication::mouseButtons() != Qt::NoButton)
        return;
    for (const PlacementWatch::Press &p : std::as_const(g_watch->pressedAt)) {
        QWidget *w = p.control;
        if (w && w->window() == window && w->isVisible() && w->pos() != p.at)
            reportMoved(w, "pressed", p.at, out);
    }
}

void checkFrame(QWidget *window, const Expect &expect, QStringList &out)
{
    const Qt::WindowFlags f = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    bool close = true, min = type == Qt::Window, max = type == Qt::Window;
    if (f & Qt::FramelessWindowHint) {
        close = min = max = false;
    } else if (f & Qt::CustomizeWindowHint) {
        close = f & Qt::WindowCloseButtonHint;
        min = f & Qt::WindowMinimizeButtonHint;
        max = f & Qt::WindowMaximizeButtonHint;
    }
    // A window of fixed size offers nothing to maximise.
    if (window->minimumSize() == window->maximumSize())
        max = false;
    auto one = [&](const char *what, bool has, bool wanted) {
        if (has != wanted)
            out << QStringLiteral("window %1: %2 %3 button")
                       .arg(windowName(window), has ? "has a" : "lacks the", QLatin1String(what));
    };
    one("close", close, expect.buttons.close);
    one("minimise", min, expect.buttons.minimise);
    one("maximise", max, expect.buttons.maximise);
}

} // namespace

QString windowName(const QWidget *window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

double contrast(const QColor &a, const QColor &b)
{
    return Contrast::ratio(a, b);
}

void watchWindows()
{
    if (g_watch)
        return;
    g_watch = new PlacementWatch;
    qApp->installEventFilter(g_watch);
}

QStringList faults(QWidget *window, const Expect &expect)
{
    QStringList out;
    if (!window || !window->isVisible())
        return {QStringLiteral("the window is not shown")};
    QCoreApplication::processEvents();

    if (g_watch && !expect.mayMove) {
        auto it = g_watch->shownAt.constFind(window);
        if (it != g_watch->shownAt.constEnd() && *it != window->pos())
            out << QStringLiteral("window %1: shown at (%2, %3), now at (%4, %5)")
                       .arg(windowName(window))
                       .arg(it->x())
                       .arg(it->y())
                       .arg(window->x())
                       .arg(window->y());
    }
    checkFrame(window, expect, out);

    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisible() || !isControl(w) || isInnerPart(w, window))
            continue;
        if (visiblePart(w, window).isEmpty())
            continue;
        controls << w;
    }
    for (QWidget *w : std::as_const(controls)) {
        const QRect part = visiblePart(w, window);
        const QRect whole(w->mapTo(window, QPoint()), w->size());
        if (!inScrolledContent(w, window)) {
            if (!window->rect().contains(whole))
                out << QStringLiteral("%1: reaches outside its window (%2, %3) %4 x %5")
                           .arg(nameOf(w))
                           .arg(whole.x())
                           .arg(whole.y())
                           .arg(whole.width())
                           .arg(whole.height());
            else if (part != whole)
                out << QStringLiteral("%1: reaches outside the panel that holds it").arg(nameOf(w));
        }
        // A control the mouse passes through is covered only by another widget laid over it.
        const QPoint centre = WindowTest::visibleCentre(w);
        QWidget *top = WindowTest::onTopAt(window, w->mapTo(window, centre));
        const bool passedThrough = w->testAttribute(Qt::WA_TransparentForMouseEvents) && top && top->isAncestorOf(w);
        const bool backdrop = expect.backdrops.contains(w->objectName());
        const QString why = passedThrough || backdrop ? QString() : WindowTest::whyNotReachable(w, centre);
        if (!why.isEmpty())
            out << QStringLiteral("%1: not on top at the centre of its visible part: %2").arg(nameOf(w), why);
        checkText(w, expect, out);
        checkContrast(w, window, expect, out);
        if (isPainted(w))
            checkPaintedText(w, w, window, expect, out);
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->pixmap().isNull())
            checkPaintedText(w, w, window, expect, out, Judge::PlaceOnly);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            checkPaintedText(view->viewport(), w, window, expect, out);
    }
    checkPressed(window, out);
    checkPresses(controls, out);
    // The presses are judged: a control the window moves later (a layout that
    // grows with its text) is not taken for one a press left out of place.
    if (g_watch)
        g_watch->pressedAt.removeIf([window](const auto &p) { return !p->control || p->control->window() == window; });
    return out;
}

void verify(QWidget *window, const Expect &expect, const QString &name)
{
    if (!window) {
        QTest::qFail(qPrintable(QStringLiteral("no window for ") + name), __FILE__, __LINE__);
        return;
    }
    // The picture is taken first, so it shows the state the faults were found in.
    saveScreenshot(window, QStringLiteral("audit_") + name);
    const QStringList found = faults(window, expect);
    if (!found.isEmpty())
        QTest::qFail(qPrintable(name + QStringLiteral(":\n  ") + found.join(QStringLiteral("\n  "))), __FILE__,
                     __LINE__);
}

} // namespace WindowAudit

void AuditTable::onModal(const QString &name, std::function<void(QWidget *)> steps, const std::function<void()> &call)
{
    bool seen = false;
    expectModal(name, [&seen, steps](QWidget *w) {
        seen = true;
        steps(w);
    });
    call();
    if (!seen)
        QTest::qFail(qPrintable(name + QStringLiteral(" never came")), __FILE__, __LINE__);
}
