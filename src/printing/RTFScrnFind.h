#pragma once

#include "controls/VendrelWindow.h"

#include <QPointer>

class PagedText;
class QLineEdit;
class QPushButton;

// The find and replace window of a printed document: searches its rich-text
// control forward from the selection, case ignored, within paragraphs, and
// replaces the match. It floats above the document window it belongs to and
// closes with it.
class RTFScrnFind : public VendrelWindow
{
    Q_OBJECT
public:
    // Builds and shows a find window on control, owned by owner (the document window).
    RTFScrnFind(PagedText *control, QWidget *owner);

    bool windowOpen = false;
    bool endOfDoc = false;

    QLineEdit *FindField() const;
    QLineEdit *ReplaceField() const;
    QPushButton *FindButton() const;
    QPushButton *ReplaceButton() const;
    QPushButton *ReplaceAllBtn() const;

    // Selects the next match after the selection; beeps and says so at the end of the document.
    void hndlFind();
    // Replaces the selection by the replacement text as one undo step (an empty one deletes it).
    void hndlReplace();
    // Replaces every match after the selection, as one undo step.
    void hndlReplaceAll();

private:
    // One find; true when a match was selected. At the end of the document it
    // sets endOfDoc and, when asked, beeps and says so.
    bool findNext(bool announceEnd);
    void announceEndOfDoc();
    void replaceSelected();

    QPointer<PagedText> m_parent;
};
