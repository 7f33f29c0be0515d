/*
 * Passes each call to the QTextDocument's own undo stacks, keeping no history itself.
 */
#include "platform/widgets/PgUndoManager.h"

#include <QTextDocument>

void PgUndoManager::clear()
{
    m_doc->clearUndoRedoStacks();
}

bool PgUndoManager::canUndo() const
{
    return m_doc->isUndoAvailable();
}

bool PgUndoManager::canRedo() const
{
    return m_doc->isRedoAvailable();
}
