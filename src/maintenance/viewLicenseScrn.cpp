/*
 * Shows the licence agreement in a fixed-size window that a click closes. showLicense reuses the
 * window held in g_viewer or makes one, whose constructor loads the text and sets the event filter
 * that handles the mouse. Closing deletes the window and so empties g_viewer.
 */
#include "maintenance/viewLicenseScrn.h"
#include "maintenance/LicenseText.h"
#include "platform/rtf/Rtf.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextEdit>

namespace {
QPointer<viewLicenseScrn> g_viewer;
}

viewLicenseScrn *viewLicenseScrn::showLicense()
{
    viewLicenseScrn *w = oneAtATime(g_viewer, [] { return new viewLicenseScrn; });
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

viewLicenseScrn::viewLicenseScrn()
    : VendrelWindow("viewLicenseScrn", [] {
          Frame f;
          f.kind = Kind::Document;
          f.title = QStringLiteral("EULA");
          f.size = QSize(400, 400);
          f.minSize = f.size;
          f.maxSize = f.size;
          f.resizable = false;
          f.minimiseBox = false;
          f.maximiseBox = false;
          f.centred = false;
          return f;
      }())
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls({
        {"mText", make<QTextEdit>(), QRect(0, 0, 400, 400), Lock::All},
    });
    QTextEdit *t = mText();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setStyleSheet(QStringLiteral("QTextEdit { color: black; background: #E5E7EB; }"));
    Rtf::toDocument(LicenseText::text(), *t->document());
    // The agreement is read from its beginning.
    t->moveCursor(QTextCursor::Start);
    // A scrolling text field gets its mouse events on its viewport, so a filter on the field
    // itself would miss them.
    t->viewport()->installEventFilter(this);
}

QTextEdit *viewLicenseScrn::mText() const
{
    return control<QTextEdit>(QStringLiteral("mText"));
}

// Mouse presses are swallowed and a release closes, whichever button it is. The scroll bars lie
// outside the viewport and wheel events pass through, so the text can still be scrolled.
bool viewLicenseScrn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mText()->viewport()) {
        // A press places no caret; the release closes the viewer.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            close();
            return true;
        }
    }
    return VendrelWindow::eventFilter(watched, event);
}
