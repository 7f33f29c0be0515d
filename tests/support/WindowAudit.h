#pragma once

#include "support/WindowTest.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// One audit that every window passes in each of its main states, as a user meets it:
// - each visible control is on top at the centre of its visible part; the
//   controls the program paints itself (its buttons, canvases, check boxes and
//   labels) are controls as much as Qt's;
// - its text is whole: the width (and height) the text needs in the control's font,
//   with the style's margins, against the room the control gives it, for labels,
//   buttons, check boxes, radio buttons, fields, tabs, list headings and the rows
//   the list shows; and every piece of text a painted control or a list's rows
//   draw lies inside the control (its cell, for a row), none cut at an edge;
// - it lies inside its window (and inside the panel that holds it);
// - a control the mouse pressed is back at its place once the press is over; each
//   button clicked (pressed and let go over it, the program not told) and each
//   pressed and let go away from it springs back;
// - text over a picture or colour keeps a contrast of at least 4.5 : 1 against
//   what lies under it (the painted text too, piece by piece, over all that was
//   drawn before it); where the window's colours are fixed, the contrast is
//   recorded in the test's log instead;
// - the window stays where it was placed when it was shown, and its frame has
//   the title-bar buttons its layout gives.
namespace WindowAudit {

// The title-bar buttons a window's layout gives it.
struct TitleButtons
{
    bool close = true;
    bool minimise = false;
    bool maximise = false;
};

struct Expect
{
    TitleButtons buttons;
    // The program moves this window itself after it was shown (beside the media viewer).
    bool mayMove = false;
    // Object names of fields whose text the user typed and may scroll.
    QStringList userText;
    // Object names of controls whose text and background colours are both fixed
    // by the window's design: their contrast is recorded, not judged.
    QStringList fixedColours;
    // Object names of pictures the window lays other controls on (a panel drawn
    // behind a group of controls): they need not be on top.
    QStringList backdrops;
};

// Starts recording where each window is shown and which controls are pressed
// (once per test program, before its first window opens).
void watchWindows();

// What is wrong with window in its present state, one line each, naming the control.
QStringList faults(QWidget *window, const Expect &expect);

// Audits window, saves its picture as <build>/screenshots/audit_<name>.png and
// fails the running test with every fault found.
void verify(QWidget *window, const Expect &expect, const QString &name);

// The window's object name, or its class's where it has none (a dialog of Qt's own kind).
QString windowName(const QWidget *window);

// The contrast ratio of two colours (1 .. 21).
double contrast(const QColor &a, const QColor &b);

} // namespace WindowAudit

// A row of an audit table: the steps that bring a window into a state and audit it there.
using AuditSteps = std::function<void()>;
Q_DECLARE_METATYPE(AuditSteps)

// A window test whose one test function is the audit table: each row (added by
// rows()) brings a window into a state and audits it there with WindowAudit::verify.
class AuditTable : public WindowTest
{
    Q_OBJECT
protected:
    // Adds the table's rows: QTest::newRow(name) << AuditSteps(...).
    virtual void rows() = 0;
    // Runs steps on the modal window of that name that call opens; fails when it never came.
    void onModal(const QString &name, std::function<void(QWidget *)> steps, const std::function<void()> &call);

private Q_SLOTS:
    void initTestCase() { WindowAudit::watchWindows(); }
    void audit_data()
    {
        QTest::addColumn<AuditSteps>("steps");
        rows();
    }
    void audit()
    {
        QFETCH(AuditSteps, steps);
        steps();
    }
};
