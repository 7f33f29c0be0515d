#pragma once

#include "platform/widgets/ControlTable.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <initializer_list>

class NamedMenuBar;

// What every window of the program stands on: its kind and title-bar buttons,
// a content area at the built size whose controls come from a control table and
// move only through it, an optional menu bar above the content, a close
// sequence that may show the start window again, and the one-at-a-time
// accessor of windows that exist once.
class VendrelWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum class Kind {
        Document, // an ordinary window beside the others
        Modal,    // a dialog that blocks the whole program while it is open
        Sheet,    // a dialog that blocks only the window it belongs to
        Floating, // a small window that stays above its owner
        Plain     // no frame of its own (a welcome or splash window), a one-pixel edge instead
    };

    struct Frame
    {
        Kind kind = Kind::Document;
        QString title;
        QSize size; // the content's built size, the size the control table's places refer to
        QSize minSize = QSize(64, 64);
        QSize maxSize = QSize(32000, 32000);
        bool resizable = true;
        bool closeBox = true;
        bool minimiseBox = true;
        bool maximiseBox = true;
        bool centred = true;            // placed in the middle of the main screen when built (a sheet
                                        // without a title bar: over the middle of its parent's content)
        bool showsStartOnClose = false; // the start window comes back when this one closes
        bool titleBar = true;           // false: no title bar nor frame at all (a sheet that shows none)
    };

    // The area below the menu bar in which the controls lie.
    QWidget *content() const { return m_content; }
    ControlTable &controls() const { return *m_controls; }
    const Frame &frame() const { return m_frame; }
    // The installed menu bar, or nullptr.
    NamedMenuBar *bar() const { return m_bar; }
    // True once the window agreed to close; it is then on its way out and its
    // accessor makes a new one.
    bool isClosing() const { return m_closing; }

    // Gives the window's frame a button (close, minimise, maximise) or takes it away, where
    // the window stands: a shown window keeps its place and stays on the screen.
    void setFrameButton(Qt::WindowType button, bool on);

    // Quit chosen in this window: sets App::quitFromSecondaryScrn and closes the
    // window. A window that refuses to close clears the flag again. Returns whether it closed.
    bool quitFromHere();

    // What shows the start window (set by the start window itself).
    static void setStartWindowShower(std::function<void()> show);
    // Shows the start window through the registered shower; nothing when none is registered.
    static void showStartWindow();
    // Ends the program with exit status 0 (tests replace how).
    static void endProgram();
    static void setEndProgram(std::function<void()> end);
    // Brings the program's front window (a modal one first, else the active or the last
    // shown window) forward, restored when minimised; the window, or nullptr when none shows.
    static QWidget *raiseFrontWindow();
    // Puts sheet, a window without a title bar, over the middle of owner's window (its title
    // bar left out), there also after that window moves or changes size: a sheet cannot be
    // moved, so it stays within the window it belongs to.
    static void placeSheet(QWidget *sheet, QWidget *owner);
    // Gives sheet, a window without a title bar, an edge of its own that tells it from the
    // window under it: a one-pixel line in its palette's dark colour just inside it, over what
    // lies there. No control moves and the sheet keeps its size. (A sheet of this base without a
    // title bar, and a plain window, have it.)
    static void giveSheetEdge(QWidget *sheet);

protected:
    // name: the window's object name (its class name, by which tests find it).
    VendrelWindow(const char *name, const Frame &frame, QWidget *parent = nullptr);

    // Makes the window's controls from its table, in order, placed for the present size.
    void buildControls(std::initializer_list<ControlSpec> specs);
    // The control of that name; an unknown name or another type throws (see ControlTable::require).
    template <class T> T *control(const QString &name) const { return m_controls->require<T>(name); }
    // Moves a control to a new place at the built size; the lock rule goes on from there.
    void place(const QString &name, const QRect &builtGeometry);
    // Installs a menu bar of type Bar above the content and returns it for the handlers.
    template <class Bar> Bar *installMenuBar()
    {
        auto *b = Bar::install(this);
        m_bar = b;
        return b;
    }

    // Paints the content's background before the controls paint; the default paints nothing.
    virtual void paintContent(QPainter &g) {}
    // Runs after the table re-placed the controls for a new content size. A window
    // that moves controls itself does so here, through place().
    virtual void relayout(QSize now) {}
    // Asked before the window closes; false keeps it open.
    virtual bool canClose() { return true; }
    // Runs once the window has agreed to close, before the start window comes back.
    virtual void closed() {}

    // The one window held in slot, made by create when none is open or it is closing.
    template <class W, class Make> static W *oneAtATime(QPointer<W> &slot, Make create)
    {
        if (!slot || slot->isClosing())
            slot = create();
        return slot.data();
    }

    void closeEvent(QCloseEvent *e) override;

private:
    friend class WindowContent;

    Frame m_frame;
    QWidget *m_content;
    ControlTable *m_controls;
    NamedMenuBar *m_bar = nullptr;
    bool m_closing = false;
};
