#pragma once

#include "platform/widgets/WidgetPrompter.h"

// The running program's prompter: messages in the program's own message box.
class MsgBoxPrompter : public WidgetPrompter
{
public:
    void showMessage(bool caution, const QString &message, const QString &explanation) override;
};
