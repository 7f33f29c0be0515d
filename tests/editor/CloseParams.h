#pragma once

#include "app/Globals.h"
#include "editor/ParamsScrn2.h"
#include "editor/giveTypeBtn.h"
#include "model/vdrQuiz.h"

#include <QCheckBox>
#include <QLineEdit>

// Sets the quiz parameters so that a save goes through without asking anything more:
// a title ("Closing"), no timers, no e-mail, the questions given in order.
inline void readyToSave(ParamsScrn2 *p)
{
    p->titleTxt()->setText(QStringLiteral("Closing"));
    for (QCheckBox *b : {p->quesTimeBtn(), p->TotTimeBtn(), p->AllowNotBtn(), p->emailBtn()})
        b->setChecked(false);
    p->giveTypeBtnAt(3)->setChecked(true);
    Globals::gCurQuiz->myParams.customOrder = QStringLiteral("0");
}

// Saves and closes the quiz parameters, if still open, ready to save as above.
inline void closeParams(ParamsScrn2 *p)
{
    if (!p || !p->isVisible())
        return;
    readyToSave(p);
    p->saveAndClose();
}
