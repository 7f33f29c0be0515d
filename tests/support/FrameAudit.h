#pragma once

#include "support/WindowAudit.h"

#include <QString>
#include <QStringList>

class QWidget;

// The window audit's part that looks at a window as the window manager frames it:
// - the title bar, and the window lists, show exactly the window's own title, nothing added;
//   a window without title text shows a blank there, never the program's name;
// - a window whose layout gives no title bar has no frame at all, every other one has one;
//   a sheet has an edge of its own instead, a line in its palette's dark colour;
// - each button a window manager draws though the layout lacks it (openbox draws
//   close, minimise and maximise on every framed window) leads where the layout
//   says: a maximise leaves the window at its size, a minimise of a window that
//   offers none leaves it on the screen, and neither moves it; a close request is
//   refused or closes the window as its own way out does;
// - no modal window is left minimised while a window it blocks is on the screen, and
//   each names the window it belongs to (WM_TRANSIENT_FOR), so that the window manager
//   keeps it with that window;
// - a floating window names the window it serves (WM_TRANSIENT_FOR), or none of the
//   program's when it floats over all of them, and stays above the one it serves when
//   the user clicks that one.
// Under a window manager (WindowManager::running()) it reads and presses through
// it; without one it reads what Qt asks the platform for and presses nothing.
namespace FrameAudit {

// What a close request from the frame does to a window whose layout has no close box.
enum class Close {
    Refused, // nothing: the window stays as it is
    Closes   // the window closes as its own way out closes it (its Part's "only way")
};

struct Expect
{
    QString title;        // what the title bar and the window lists show, exactly (empty: no text at all)
    bool titleBar = true; // false: the layout gives the window no title bar
    Close close = Close::Refused;
    // A floating window's owner, the window it serves and stays above; nullptr: it floats
    // over all the program's windows.
    QWidget *owner = nullptr;
    bool sheet = false; // a sheet: no title bar, an edge of its own
};

// What is wrong with window's title and frame, one line each.
QStringList faults(QWidget *window, const Expect &expect);

// Clicks a floating window's owner on its title bar, as the user's pointer does, and returns
// what is wrong with the stacking then: the floating window must stay above it.
QStringList clickOwner(QWidget *window, const Expect &expect);

// Presses through the window manager each frame button that buttons lack (maximise,
// then minimise, then close, which may close the window) and a modal window's own
// minimise, and returns what did not lead where expect and buttons say.
QStringList pressMissingButtons(QWidget *window, const Expect &expect, const WindowAudit::TitleButtons &buttons);

// Modal windows the window manager keeps minimised while a window they block is on the screen.
QStringList hiddenModals();

// Saves the screen around window, frame included, as <build>/screenshots/frame_<name>.png,
// then fails the running test with the faults and the presses that went wrong.
void verify(QWidget *window, const Expect &expect, const WindowAudit::TitleButtons &buttons, const QString &name);

} // namespace FrameAudit
