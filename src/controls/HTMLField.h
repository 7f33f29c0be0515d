#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QStringList>
#include <QTextEdit>

// A read-only styled text area that shows a page written in a small subset of
// HTML as styled text. The page is always taken as text: nothing in it is run,
// fetched or opened; a click on a link is reported to the owner (`LinkClicked`),
// and a link to a named anchor of the page scrolls to it.
class HTMLField : public QTextEdit
{
    Q_OBJECT
public:
    explicit HTMLField(QWidget *parent = nullptr);

    // Replaces the whole content with the page made of html: its text at 12 points,
    // its colours and its styles, the lists below, and an empty selection at the
    // top. Raises `GotTitle` once.
    void Render(const QString &html);
    // Empties the text and the eight lists and resets the style of what comes
    // next to the area's own; the link colour stays.
    void ClearAll();

    // The area's own text size in points, from which relative font sizes count;
    // 12 at construction.
    int textSize() const { return m_textSize; }
    void setTextSize(int points);

    // The page last rendered, as entries of fields joined by tabs: start, end and
    // a third field where the run has one (level, face, colour, points, target);
    // an anchor is its position and name. Positions count characters from 0.
    const QStringList &bolds() const { return m_bolds; }
    const QStringList &italics() const { return m_italics; }
    const QStringList &headers() const { return m_headers; }
    const QStringList &fonts() const { return m_fonts; }
    const QStringList &colors() const { return m_colors; }
    const QStringList &sizes() const { return m_sizes; }
    const QStringList &links() const { return m_links; }
    const QStringList &anchors() const { return m_anchors; }

    // Shows picture on a line of its own after position (at most maxWidth pixels
    // wide, its proportions kept); every list position from there on moves past it.
    void insertPicture(int position, const QImage &picture, int maxWidth);
    // The colour link text takes; black until the first page is rendered.
    QColor linkColor() const { return m_linkColor; }
    // True while `Render` builds the content.
    bool nowRendering() const { return m_nowRendering; }

Q_SIGNALS:
    // The title of the page being rendered (empty when it has none).
    void GotTitle(const QString &title);
    // The caret was put inside a link (a click or a key); the target as written in the page.
    void LinkClicked(const QString &target);
    // The pointer moved onto a link (its target) or off every link (a null text).
    void LinkHovered(const QString &target);
    // The area is about to be shown for the first time.
    void Open();

protected:
    void showEvent(QShowEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    // Nothing is ever fetched for the area.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void Event_Open();
    void Event_SelChange();
    void DoStyles();
    void scrollToLineAt(int position);
    int linkAt(QPoint viewportPos) const;
    void setHovered(int link);

    QStringList m_bolds, m_italics, m_headers, m_fonts, m_colors, m_sizes, m_links, m_anchors;
    QColor m_linkColor = Qt::black;
    bool m_nowRendering = false;
    bool m_opened = false;
    int m_textSize = 12;
    int m_testedCaret = -1;
    int m_hovered = -1;
    int m_pictures = 0; // the pictures inserted, for their resource names
    QCursor m_pointerShape;
};
