#pragma once

#include "support/WindowAudit.h"

// What the window audit is to expect of the windows whose own design it must
// excuse, written once for every table that audits them (the window's own folder's
// audit and the frame table), so the two never judge one window differently.
namespace WindowDesigns {

// The countdown game: all three title-bar buttons. Its points boxes stand on the
// control panel's picture; the current points' band colours and its dark figure
// are the game's own.
inline WindowAudit::Expect countdownScrn()
{
    WindowAudit::Expect expect{{true, true, true}};
    expect.backdrops << QStringLiteral("ControlBkgCnv");
    expect.fixedColours << QStringLiteral("PtsAvailCnv");
    return expect;
}

// The class comparison: a close box only. The averages' bars and the black figure
// over them are the report's own colours.
inline WindowAudit::Expect classCompareScrn()
{
    WindowAudit::Expect expect{{true, false, false}};
    expect.fixedColours << QStringLiteral("dataBox");
    return expect;
}

} // namespace WindowDesigns
