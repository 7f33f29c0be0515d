/*
 * Builds an nwsMsgBox on the stack for each message and runs it.
 */
#include "controls/MsgBoxPrompter.h"
#include "controls/nwsMsgBox.h"

void MsgBoxPrompter::showMessage(bool caution, const QString &message, const QString &explanation)
{
    nwsMsgBox box(caution, message, explanation, activeWindow());
    box.exec();
}
