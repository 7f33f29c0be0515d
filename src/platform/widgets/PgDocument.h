#pragma once

#include "platform/rtf/Rtf.h"
#include "platform/widgets/PgInsertionOffset.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QSizeF>
#include <QTextCursor>

#include <optional>

class PagedText;
class PgPicture;
class QTextDocument;

// The document of a paged text control: the text, its insertion point and
// selection, and the page geometry it is laid out on. Lengths are inches;
// the text is laid out at 72 units an inch, so a point is one unit.
//
// What the program writes into it (setText, insertRtfString, insertPicture,
// deleteAll, insertText) is not an undo step. A QTextDocument records every
// edit while its history is on, so these drop the undo history they follow;
// what the user types, restyles and lays out afterwards is undone step by step.
class PgDocument : public QObject
{
    Q_OBJECT
public:
    explicit PgDocument(PagedText *view);
    ~PgDocument() override;

    // The text as Qt holds it, and the insertion point with the selection.
    QTextDocument *textDocument() const { return m_doc; }
    QTextCursor &cursor() { return m_cursor; }
    const QTextCursor &cursor() const { return m_cursor; }

    // Replaces everything with plain paragraphs (one a line end) in the default style.
    void setText(const QString &text);
    // Inserts styled text at the insertion point, replacing a selection, and
    // leaves the point after it. RTF is read by our reader: n paragraph ends give
    // n breaks; text that is not RTF goes in as it is. Empty text inserts nothing.
    void insertRtfString(const QString &rtf);
    // Inserts a picture at the insertion point, replacing a selection, the point left after it.
    // A build's pictures are not undo steps; a picture the user pastes or drops is (recorded).
    void insertPicture(const PgPicture &picture, bool recorded = false);
    // Inserts plain text in the default style (in color when it is valid) at the
    // insertion point, as insertRtfString would insert its RTF: each line end a break.
    void insertPlain(const QString &text, const QColor &color = QColor());
    // Replaces the selection (or inserts at the point) with text in the style found there.
    void insertText(const QString &text);
    // Replaces the selection (or inserts at the point) with text in the style found
    // there as an edit the history records; an empty text deletes the selection.
    void replaceSelection(const QString &text);
    // Edits made between the two undo as one step; pairs may nest.
    void beginUndoStep() { m_cursor.beginEditBlock(); }
    void endUndoStep() { m_cursor.endEditBlock(); }
    // Empties the document.
    void deleteAll();
    // Moves the insertion point to the start or the end; extend keeps the other end of the selection.
    void moveInsertionPointToBeginning(bool extend = false);
    void moveInsertionPointToEnd(bool extend = false);

    // Margins and page size in inches (while printing, those of the paper being printed).
    double getLeftMargin() const { return geometry().left; }
    double getRightMargin() const { return geometry().right; }
    double getTopMargin() const { return geometry().top; }
    double getBottomMargin() const { return geometry().bottom; }
    double getPageWidth() const { return geometry().width; }
    double getPageHeight() const { return geometry().height; }
    // The page less its side margins, and less its top and bottom margins.
    double getMarginWidth() const;
    double getMarginHeight() const;
    // The page width in points (display pixels at scale 1).
    double getPageWidthLength() const { return geometry().width * 72; }
    Rtf::PageGeometry geometry() const;
    // Sets page size and margins: one undo step and a re-layout; false (nothing done) when unchanged.
    bool setGeometry(const Rtf::PageGeometry &page);

    // The text position under a point of the control (its own coordinates), or none.
    std::optional<PgInsertionOffset> findXYOffset(int x, int y) const;
    bool isSelected() const { return m_cursor.hasSelection(); }
    // The selection's start and end; both the insertion point when nothing is selected.
    void getSelectionRange(PgInsertionOffset &start, PgInsertionOffset &end) const;
    PgInsertionOffset getInsertionOffset() const;
    // Selects from start to end (the insertion point ends at end).
    void selectSegment(const PgInsertionOffset &start, const PgInsertionOffset &end);
    // The whole document as 7-bit RTF with its paper size and margins.
    QString getRTF() const;
    // Writes the same RTF to out as the bytes of an RTF file; false when a write fails.
    bool writeRTF(QIODevice &out) const;

    // While a control prints, the geometry reads as that of the paper.
    void beginPrinting(const Rtf::PageGeometry &paper) { m_printing = paper; }
    void endPrinting() { m_printing.reset(); }
    // Paged: laid out in pages; otherwise in one sheet of the page's width.
    void setPaged(bool paged);
    bool isPaged() const { return m_paged; }
    // One edit that is not an undo step, laid out at its end; kept groups marked in it after
    // keepGroupsOnPages was asked find their pages as they are written (see there).
    void beginBatch();
    void endBatch();
    // Inserts RTF or plain text at the insertion point as an edit of its own (the user's paste).
    void insertStyled(const QString &rtf);
    // Marks the paragraphs from the first one with text that starts at or after from, through
    // the last one with text up to the one holding to, as one group that pagination keeps on
    // one page (keepGroupsOnPages); not an undo step. Nothing when no paragraph with text lies
    // between them.
    void keepTogether(int from, int to);
    // Lays out the document and starts each kept group that would run onto a later page
    // at the top of the next one; a group taller than a page then runs on. A group's pictures
    // inserted to fit the text are first sized again: as large as the text area allows, and
    // no taller than the room the group's text leaves on a page when together they would not
    // fit (down to an inch). Not an undo step. Within a batch, done by its end; asked before any
    // group is marked, the groups are placed while the batch writes them, the text laid out a few
    // groups at a time instead of again after each group moved, unless something is changed
    // before a group already placed: the batch's end then paginates the whole document.
    void keepGroupsOnPages();
    // The same on any document laid out in pages (a copy laid out for printing): first the
    // breaks it set before are taken out. joinUndoStep: each change joins the undo step before it.
    static void keepGroupsOnPages(QTextDocument &doc, bool joinUndoStep = false);
    // True when doc holds a kept group.
    static bool hasKeptGroups(const QTextDocument &doc);
    // The layout's page size for a page in inches (a height of 0 or less: one unbroken sheet).
    static QSizeF layoutPageSize(double width, double height);
    // A 72-dots-an-inch device the text is measured on.
    static QPaintDevice *layoutDevice();

Q_SIGNALS:
    // The insertion point or the selection was moved by one of the calls above.
    void cursorMoved();

private:
    void syncPageSize();
    void placeMarkedGroups(bool all);
    void replaceAll(const QString &text);
    void insertFragmentOf(const QString &rtf);

    PagedText *m_view;
    QTextDocument *m_doc;
    QTextDocument *m_piece; // where inserted RTF is read, before it goes in whole
    QTextCursor m_cursor;
    QTextCursor m_batch;
    std::optional<Rtf::PageGeometry> m_printing;
    bool m_paged = true;
    bool m_batchUndo = false;
    int m_keptGroups = 0;
    bool m_inBatch = false;
    bool m_keepPending = false;
    // Kept groups placed on their pages as a batch writes them: those marked and not yet placed,
    // and the page and default font they are placed for. The last one marked waits for the next, as
    // what is written after it may still join its last paragraph. An edit before the end of a group
    // placed, a new page or a new default font ends it: the batch's end then paginates the whole
    // document.
    struct MarkedGroup
    {
        int group;
        int firstPosition; // where its first and last paragraphs start
        int lastPosition;
    };
    struct PlacedAsWritten
    {
        QSizeF pageSize;
        QFont font;
        QList<MarkedGroup> marked;
        int guard; // the end of the last group placed
    };
    std::optional<PlacedAsWritten> m_asWritten;
    bool m_placing = false;
};
