#pragma once

#include "app/Globals.h"
#include "editor/ParamsScrn2.h"
#include "editor/giveTypeBtn.h"
#include "model/vdrQuiz.h"

#include <QCheckBox>
#include <QLineEdit>

// Saves and closes the quiz parameters, if still open, with the settings that let the
// save go through without asking anything more: a title, no timers, no e-mail, the
// questions given in order.
inline void closeParams(ParamsScrn2 *p)
{
    if (!p || !p->isVisible())
        return;
    p->titleTxt()->setText(QStringLiteral("Closing"));
    for (QCheckBox *b : {p->quesTimeBtn(), p->TotTimeBtn(), p->AllowNotBtn(), p->emailBtn()})
        b->setChecked(false);
    p->giveTypeBtnAt(3)->setChecked(true);
    Globals::gCurQuiz->myParams.customOrder = QStringLiteral("0");
    p->saveAndClose();
}
