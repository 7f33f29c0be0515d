#pragma once

class QTextDocument;

// The undo history of a paged document.
class PgUndoManager
{
public:
    explicit PgUndoManager(QTextDocument *doc) : m_doc(doc) {}

    // Empties the undo and the redo history.
    void clear();
    // Whether there is a step to undo, or to redo.
    bool canUndo() const;
    bool canRedo() const;

private:
    QTextDocument *m_doc;
};
