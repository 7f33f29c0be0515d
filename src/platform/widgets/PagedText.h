#pragma once

#include "platform/widgets/PgInsertionOffset.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>

#include <memory>

class PgDocument;
class QMimeData;
class PgPage;
class PgPrintJob;
class PgScrollbar;
class PgUndoManager;
class QPageLayout;
class QTextCharFormat;
class QTextDocument;

// A rich-text control that shows its document as pages of paper, edits it in
// place and prints it. Lengths are inches; on screen an inch is 72 pixels
// times the display scale. Pages stand one under another with a gap around each.
class PagedText : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PagedText(QWidget *parent = nullptr);
    ~PagedText() override;

    // The document shown.
    PgDocument *getDoc() const { return m_doc; }
    // Margins and page size in inches: nothing when unchanged, else one undo step and a new layout.
    void setMargins(double left, double right, double top, double bottom);
    void setPageSize(double width, double height);
    // While set, nothing is redrawn and the document's changes are laid out once,
    // when it is cleared; they are no undo steps. Clearing it reports the selection
    // (SelectionChanged) as the text under it is new. Returns the former setting.
    bool setInhibitUpdates(bool inhibit);
    bool inhibitsUpdates() const { return m_inhibit; }
    // Empties the document.
    void deleteAll();
    // Brings the layout, the scroll bars and the picture up to date.
    void updateFull();
    // The document's undo history.
    PgUndoManager *getUndoManager() const { return m_undo.get(); }
    // Fits the view to the control's size after it changed.
    using QWidget::resize;
    void resize();
    // Recomposes (brings the layout and the scroll bars up to date) and redraws, as asked.
    using QWidget::update;
    void update(bool recompose, bool redraw);
    // Selects the whole document.
    void selectAll();
    // Prints pages first to last (from 1; -1 for both takes the print dialog's
    // range) into the job, laid out on the paper of setup for this call; raises
    // PostPageDraw after each page with a painter in the job's device pixels from
    // the paper's corner. False when the job is not active or a page failed.
    bool print(PgPrintJob &job, const QPageLayout &setup, int first, int last);
    // Page view (the default) shows pages; otherwise the document is one sheet as wide as a page.
    bool isPageViewMode() const;
    void setPageViewMode(bool on);
    // Display pixels a point; 1 by default.
    double getDisplayScale() const { return m_scale; }
    void setDisplayScale(double scale);
    // The number of pages the document is laid out on.
    int pageCount() const;
    // The page (from 0) under a point of the control and the point's place on
    // it in display pixels; false when there is no page at all.
    bool convertDisplayToPageCoordinates(QPoint point, int &page, int &pageX, int &pageY) const;
    // The document position under a point of the control; with exact, -1 unless the point is on text.
    int positionAt(QPoint point, bool exact) const;
    // A page's rectangle in the control's coordinates.
    QRect pageRect(int page) const;
    // The insertion point's rectangle in the control's coordinates.
    QRect caretRect() const;

    // The style of the selection (or of the text typed at the insertion point).
    // A style the selection has only in part reads as mixed.
    QString selectionFontName() const;
    bool selectionBold(bool mixed = false) const;
    bool selectionItalic(bool mixed = false) const;
    bool selectionUnderline(bool mixed = false) const;
    int selectionFontSize() const;
    // Restyle the selection: bold, italic and underline are switched off when
    // the whole selection has them, else on; plain switches all three off.
    void changeBoldStyle();
    void changeItalicStyle();
    void changeUnderlineStyle();
    void changePlainStyle();
    void changeTextColor(const QColor &color);
    void changeSize(int points);
    void changeFont(const QString &family);
    // Align the paragraphs the selection touches.
    void changeLeftAlignment();
    void changeCenterAlignment();
    void changeRightAlignment();

    // Finds text forward from start to end (nullptr: the document's end), within
    // paragraphs and ignoring letter case; true with the match's ends set.
    bool search(const QString &text, const PgInsertionOffset &start, const PgInsertionOffset *end,
                PgInsertionOffset &foundStart, PgInsertionOffset &foundEnd) const;
    // Selects from start to end.
    void selectSegment(const PgInsertionOffset &start, const PgInsertionOffset &end);
    // Scrolls so that the insertion point and as much of the selection as fits are in view.
    void scrollToSelection();
    // Replaces the selection with text in the style found there; no undo step.
    void insertText(const QString &text);
    // Replaces the selection with text in the style found there as one undo step
    // (an empty text deletes the selection).
    void replaceSelection(const QString &text);
    // The edits made between the two undo as one step; pairs may nest.
    void beginUndoStep();
    void endUndoStep();

    // Takes a window's scroll bars as the control's own: it places, sizes and ranges them.
    void setVerticalScrollbar(PgScrollbar *bar);
    void setHorizontalScrollbar(PgScrollbar *bar);

    // The default text style, the colour behind the pages, the margin guides and editing.
    void setDefaultFont(const QString &family, int points);
    void setBackgroundColor(const QColor &color);
    void setShowMarginGuides(bool on, const QColor &color = QColor(0xCA, 0xCA, 0xCA));
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    // Whether the Edit commands have something to act on.
    bool canUndo() const;
    bool canRedo() const;
    bool hasSelection() const;

public Q_SLOTS:
    // The Edit commands the control answers while it has the focus.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();

Q_SIGNALS:
    // The control is shown for the first time.
    void Open();
    // A page was drawn; g has its origin at the page's top-left corner and draws
    // in device pixels (72 × scale an inch). Printing, scale is the printer's resolution / 72.
    void PostPageDraw(QPainter &g, const PgPage &page, bool printing, double scale);
    void SelectionChanged();
    // The pointer moved over the control (its own coordinates), entered it or left it.
    void MouseMove(int x, int y);
    void MouseEnter();
    void MouseExit();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    // Selected text can be dragged to another place (moved, or copied with Ctrl) or out of the
    // control; styled text, plain text and pictures can be dropped in.
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    // Tab types a tab while the text can be edited.
    bool focusNextPrevChild(bool next) override;

private:
    double pageWidthPx() const;
    double sheetHeightPx() const;
    int sheetLeft() const;
    int sheetTop(int page) const;
    int pageAtY(int y) const;
    QRectF docCaretRect(int position) const;
    QRectF docCaretRect() const;
    QRect viewportRectOfDoc(const QRectF &docRect) const;
    // Draws a page of doc; on screen with the selection and, when asked, the caret.
    void drawPage(QPainter &g, const QTextDocument &doc, int page, bool onScreen, bool withCaret) const;
    void updateScrollBars();
    void ensureVisible(const QRect &r);
    void cursorChanged();
    void restartBlink();
    bool handleEditKey(QKeyEvent *e);
    bool handleMoveKey(QKeyEvent *e);
    void mergeStyle(const QTextCharFormat &f);
    bool allHave(bool (*has)(const QTextCharFormat &)) const;
    bool anyHas(bool (*has)(const QTextCharFormat &)) const;
    QList<QTextCharFormat> selectionFormats() const;
    void align(Qt::Alignment a);
    // The selection as the clipboard and a drag carry it: plain text and RTF.
    QMimeData *selectionMimeData() const;
    // Whether data holds something the control can take (RTF, a picture or text).
    static bool canInsert(const QMimeData *data);
    // Inserts data at the insertion point as one undo step, replacing a selection.
    void insertFromMime(const QMimeData *data);
    void startDrag();

    PgDocument *m_doc;
    std::unique_ptr<PgUndoManager> m_undo;
    double m_scale = 1;
    bool m_inhibit = false;
    bool m_readOnly = false;
    bool m_opened = false;
    bool m_caretOn = true;
    bool m_dragging = false;
    // A press inside the selection: a drag may start from it, else the release places the caret.
    bool m_pressInSelection = false;
    QPoint m_pressAt;
    int m_pressPosition = -1;
    // While something is dragged over the control, where it would land; -1 otherwise.
    int m_dropPosition = -1;
    // Set when the control's own drag was dropped back into it, which moved or copied the text itself.
    bool m_droppedHere = false;
    bool m_showGuides = true;
    QColor m_background = QColor(0xA0, 0xAD, 0xCD);
    QColor m_guideColor = QColor(0xCA, 0xCA, 0xCA);
    QBasicTimer m_blink;
    // Where the selection was last reported; -1 before the first report.
    int m_lastPosition = -1;
    int m_lastAnchor = -1;
};
