#include "support/FrameAudit.h"
#include "support/EventLimit.h"
#include "support/EventWatch.h"
#include "support/WindowManager.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace FrameAudit {
namespace {

QString nameOf(const QWidget *w)
{
    return QStringLiteral("window ") + WindowAudit::windowName(w);
}

bool isModal(const QWidget *w)
{
    return w->windowModality() != Qt::NonModal;
}

bool shownNormally(QWidget *w)
{
    return w && w->isVisible() && WindowManager::state(w) == WindowManager::State::Normal;
}

// Whether modal blocks other: every window for an application-modal one, else the
// windows it belongs to.
bool blocks(const QWidget *modal, const QWidget *other)
{
    if (modal->windowModality() == Qt::ApplicationModal) {
        // A modal window shown over this one is above it, not under it.
        const QWindow *handle = other->windowHandle();
        return !(isModal(other) && handle && handle->transientParent() == modal->windowHandle());
    }
    for (const QWindow *owner = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr; owner;
         owner = owner->transientParent())
        if (owner == other->windowHandle())
            return true;
    return false;
}

// The modal windows still hidden once the program had its moment to answer the window
// manager: it learns of a minimise only after the window manager has made it, and a
// modal window that must come back comes back then.
QStringList modalsLeftHidden()
{
    (void)waitForEvent([] { return hiddenModals().isEmpty(); });
    return hiddenModals();
}

// The windows of the program's that the window manager may know: a number names one of them.
QWidget *programWindow(quint32 id)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->internalWinId() && quint32(top->internalWinId()) == id)
            return top;
    return nullptr;
}

// A floating window belongs to the window it serves, and says so, so that the window manager
// keeps it above that one; one that floats over the whole program names none of its windows.
QStringList ownerFaults(QWidget *window, const Expect &expect)
{
    const QString name = nameOf(window);
    QWidget *owner = expect.owner ? expect.owner->window() : nullptr;
    QWidget *named = nullptr;
    if (WindowManager::running()) {
        named = programWindow(WindowManager::transientFor(window));
    } else if (const QWindow *handle = window->windowHandle(); handle && handle->transientParent()) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle->transientParent())
                named = top;
    }
    if (named == owner)
        return {};
    if (!owner)
        return {
            name +
            QStringLiteral(": floats over the whole program but belongs to %1 (WM_TRANSIENT_FOR)").arg(nameOf(named))};
    return {name + QStringLiteral(": floats over %1 but names %2 as the window it belongs to (WM_TRANSIENT_FOR)")
                       .arg(nameOf(owner), named ? nameOf(named) : QStringLiteral("none of the program's windows"))};
}

// A sheet has no frame: the line along its edge, in its palette's dark colour, tells it from
// the window under it. Read from the screen under a window manager, from the window without one.
QStringList edgeFaults(QWidget *sheet)
{
    QImage shot;
    if (WindowManager::running()) {
        const QRect g = sheet->geometry();
        if (QScreen *screen = sheet->screen())
            shot = screen->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
    } else {
        shot = sheet->grab().toImage();
    }
    if (shot.isNull())
        return {nameOf(sheet) + QStringLiteral(": no picture of it to read its edge from")};
    const QRgb dark = sheet->palette().color(QPalette::Dark).rgb();
    QList<QPoint> edge;
    for (int x = 0; x < shot.width(); ++x)
        edge << QPoint(x, 0) << QPoint(x, shot.height() - 1);
    for (int y = 1; y + 1 < shot.height(); ++y)
        edge << QPoint(0, y) << QPoint(shot.width() - 1, y);
    qsizetype off = 0;
    QPoint first;
    for (const QPoint &p : std::as_const(edge))
        if ((shot.pixel(p) & RGB_MASK) != (dark & RGB_MASK) && off++ == 0)
            first = p;
    if (off == 0)
        return {};
    return {nameOf(sheet) + QStringLiteral(": has no edge of its own: %1 of the %2 points along it are not the "
                                           "palette's dark colour %3 (at (%4, %5): %6)")
                                .arg(off)
                                .arg(edge.size())
                                .arg(QColor(dark).name())
                                .arg(first.x())
                                .arg(first.y())
                                .arg(QColor(shot.pixel(first)).name())};
}

void savePicture(QWidget *window, const QString &name)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect around = window->frameGeometry().adjusted(-12, -12, 12, 12) & screen->geometry();
    const QPixmap shot = screen->grabWindow(0, around.x(), around.y(), around.width(), around.height());
    const QString dir = QStringLiteral(VENDREL_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    if (!shot.save(dir + QStringLiteral("/frame_") + name + QStringLiteral(".png"), "PNG"))
        QTest::qFail(qPrintable(QStringLiteral("cannot save the picture of ") + name), __FILE__, __LINE__);
}

} // namespace

QStringList faults(QWidget *window, const Expect &expect)
{
    if (!window || !window->isVisible())
        return {QStringLiteral("the window is not shown")};
    QStringList out;
    const QString name = nameOf(window);
    QString shown;
    if (WindowManager::running()) {
        QMargins frame;
        (void)waitForEvent([&] {
            frame = WindowManager::frameExtents(window);
            return frame.top() >= 0;
        });
        if (frame.top() < 0)
            out << name + QStringLiteral(": the window manager never framed it");
        else if (expect.titleBar && frame.top() == 0)
            out << name + QStringLiteral(": has no title bar, where its layout gives one");
        else if (!expect.titleBar && !frame.isNull())
            out << name + QStringLiteral(": has a frame (%1, %2, %3, %4) where its layout gives no title bar")
                              .arg(frame.left())
                              .arg(frame.top())
                              .arg(frame.right())
                              .arg(frame.bottom());
        shown = WindowManager::title(window);
        // A modal window that names no window it belongs to is one the window manager may
        // minimise or send to another desktop on its own, leaving the window it blocks deaf.
        if (isModal(window) && WindowManager::transientFor(window) == 0)
            out << name + QStringLiteral(": is modal but names no window it belongs to (no WM_TRANSIENT_FOR)");
    } else {
        const bool frameless = window->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (expect.titleBar && frameless)
            out << name + QStringLiteral(": has no title bar, where its layout gives one");
        else if (!expect.titleBar && !frameless)
            out << name + QStringLiteral(": has a frame where its layout gives no title bar");
        shown = window->windowHandle() ? window->windowHandle()->title() : window->windowTitle();
    }
    // A window with no title text may stand on a blank: its title bar, and the window lists,
    // show nothing either way. A window without a title bar is named in the window lists too.
    const QString where =
        expect.titleBar ? QStringLiteral("the title bar shows") : QStringLiteral("window lists name it");
    if (expect.title.isEmpty() && !shown.trimmed().isEmpty())
        out << name + QStringLiteral(": %1 \"%2\", where the window has no title text").arg(where, shown);
    else if (!expect.title.isEmpty() && shown != expect.title)
        out << name + QStringLiteral(": %1 \"%2\", where its title is \"%3\"").arg(where, shown, expect.title);
    if (window->windowType() == Qt::Tool)
        out << ownerFaults(window, expect);
    if (expect.sheet)
        out << edgeFaults(window);
    return out;
}

QStringList clickOwner(QWidget *window, const Expect &expect)
{
    if (!WindowManager::running() || !window || window->windowType() != Qt::Tool || !expect.owner)
        return {};
    QWidget *owner = expect.owner->window();
    const QString name = nameOf(window);
    if (!WindowManager::clickTitleBar(owner, window->frameGeometry()))
        return {name + QStringLiteral(": no place on the title bar of %1 to click").arg(nameOf(owner))};
    // The window manager raises and activates the window the user clicked; the program answers.
    if (!waitForEvent([owner] { return QApplication::activeWindow() == owner; }))
        return {name + QStringLiteral(": a click on the title bar of %1 did not make it active").arg(nameOf(owner))};
    (void)WindowManager::sync();
    QStringList out;
    if (!waitForEvent([&] { return WindowManager::stackedAbove(window, owner); }))
        out << name + QStringLiteral(": went behind %1 when the user clicked it (stacking from the bottom: %2)")
                          .arg(nameOf(owner), WindowManager::describeStacking());
    // The user goes back to the floating window, as before pressing a button of its frame.
    WindowManager::askActivate(window);
    if (!waitForEvent([window] { return QApplication::activeWindow() == window; }))
        out << name + QStringLiteral(": does not come back to the front when asked");
    return out;
}

QStringList pressMissingButtons(QWidget *window, const Expect &expect, const WindowAudit::TitleButtons &buttons)
{
    if (!WindowManager::running() || !window)
        return {};
    QStringList out;
    QPointer<QWidget> w = window;
    const QString name = nameOf(window);
    const bool modal = isModal(window);
    // Where the window manager put it (its frame's corner, where the program asks for a
    // window's place): a button that does nothing leaves it there.
    const QRect placed(window->pos(), window->size());
    // Each press is judged once the window manager has carried it out (or refused it) and
    // the program has had its moment to answer what was done.
    const auto carriedOut = [&] {
        if (!WindowManager::sync())
            out << name + QStringLiteral(": the window manager did not answer a press on its frame");
    };
    if (!buttons.maximise) {
        WindowManager::askMaximise(w);
        carriedOut();
        if (!waitForEvent([&] { return !w || !(WindowManager::maximised(w) || w->isMaximized()); }))
            out << name + QStringLiteral(": maximised from its frame, where its layout gives no maximise");
    }
    if (w && !buttons.minimise) {
        WindowManager::askMinimise(w);
        carriedOut();
        if (!waitForEvent([&] { return shownNormally(w); }))
            out << name + QStringLiteral(": minimised from its frame and left so, where its layout gives no minimise");
        out << modalsLeftHidden();
    } else if (w && modal) {
        // A modal window that may be minimised goes down with the window it blocks and
        // comes back with it.
        WindowManager::askMinimise(w);
        carriedOut();
        out << modalsLeftHidden();
        if (w)
            WindowManager::askActivate(w);
        if (!waitForEvent([&] { return shownNormally(w); }))
            out << name + QStringLiteral(": does not come back after a minimise");
    }
    // The program learns where the window manager put the window back a moment after it did.
    (void)waitForEvent([&] { return !w || QRect(w->pos(), w->size()) == placed; });
    if (w && QRect(w->pos(), w->size()) != placed)
        out << name + QStringLiteral(": stood at (%1, %2) %3 x %4 before its frame's buttons were pressed, now at "
                                     "(%5, %6) %7 x %8")
                          .arg(placed.x())
                          .arg(placed.y())
                          .arg(placed.width())
                          .arg(placed.height())
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height());
    if (w && !buttons.close) {
        const QPointer<QWindow> handle = w->windowHandle();
        EventWatch request(
            [w, handle](QObject *o, QEvent *e) { return e->type() == QEvent::Close && o && (o == w || o == handle); });
        WindowManager::askClose(w);
        if (expect.close == Close::Closes) {
            if (!waitForEvent([&] { return !w || !w->isVisible(); }))
                out << name + QStringLiteral(": a close from its frame leaves it open, where it closes as its own "
                                             "way out does");
        } else {
            // Refused: the request reached the window, and the window is still there once it
            // has answered it (a close it leaves for the next turn of the event loop included).
            carriedOut();
            if (!waitForEvent([&] { return request.seen(); }))
                out << name + QStringLiteral(": the window manager's close request never reached it");
            (void)QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 50); // a close would come in this time
            if (!w || !w->isVisible())
                out << name + QStringLiteral(": closed from its frame, where its layout gives no way to close it so");
        }
    }
    return out;
}

QStringList hiddenModals()
{
    QStringList out;
    if (!WindowManager::running())
        return out;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *modal : windows) {
        if (!modal->isVisible() || !isModal(modal) || WindowManager::state(modal) != WindowManager::State::Minimised)
            continue;
        for (QWidget *other : windows)
            if (other != modal && other->isVisible() && other->windowType() != Qt::Popup &&
                other->windowType() != Qt::ToolTip && blocks(modal, other) && shownNormally(other))
                out << nameOf(modal) + QStringLiteral(": left minimised while %1, which it blocks, is on the screen")
                                           .arg(nameOf(other));
    }
    return out;
}

void verify(QWidget *window, const Expect &expect, const WindowAudit::TitleButtons &buttons, const QString &name)
{
    if (!window) {
        QTest::qFail(qPrintable(QStringLiteral("no window for ") + name), __FILE__, __LINE__);
        return;
    }
    QStringList found = faults(window, expect);
    // The picture shows the frame the faults were read from, before any button is pressed.
    if (WindowManager::running())
        savePicture(window, name);
    found << clickOwner(window, expect);
    found << pressMissingButtons(window, expect, buttons);
    if (!found.isEmpty())
        QTest::qFail(qPrintable(name + QStringLiteral(":\n  ") + found.join(QStringLiteral("\n  "))), __FILE__,
                     __LINE__);
}

} // namespace FrameAudit
