#include "controls/VendrelWindow.h"
#include "app/App.h"
#include "controls/menus/NamedMenuBar.h"
#include "platform/widgets/WindowStacking.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {
std::function<void()> &startWindowShower()
{
    static std::function<void()> show;
    return show;
}

std::function<void()> &programEnder()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

Qt::WindowFlags flagsFor(const VendrelWindow::Frame &f)
{
    Qt::WindowFlags flags;
    switch (f.kind) {
    case VendrelWindow::Kind::Document:
        flags = Qt::Window;
        break;
    case VendrelWindow::Kind::Modal:
    case VendrelWindow::Kind::Sheet:
        flags = Qt::Dialog;
        break;
    case VendrelWindow::Kind::Floating:
        flags = Qt::Tool;
        break;
    case VendrelWindow::Kind::Plain:
        return Qt::Window | Qt::FramelessWindowHint;
    }
    // The one frame hint every window manager honours: no title bar, and so none
    // of the buttons one would draw on it whatever the hints below ask.
    if (!f.titleBar)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (f.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (f.minimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (f.maximiseBox && f.resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}
} // namespace

// The content area: it paints the window's background and tells the window
// when the table has placed the controls for a new size.
class WindowContent : public QWidget
{
public:
    WindowContent(VendrelWindow *window) : QWidget(window), m_window(window) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_window->paintContent(g);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        m_window->relayout(size());
    }

private:
    VendrelWindow *m_window;
};

namespace {
// Keeps a floating window above the window it serves. A window manager raises a clicked window
// with its transients, but not always with the floating ones among them: openbox raises a modal
// dialog (the printed document's window) by raising the window it blocks with that window's
// transients, and stacks a utility window that belongs to the dialog under the dialog. It does
// so on every click on the dialog, its title bar included, when the dialog comes back from being
// minimised, and when a dialog of the dialog's own comes up, often more than once as it maps,
// focuses and activates that one. So the floating window is raised again whenever the window
// manager's stacking has it under its owner, and once its owner is active (where no stacking
// is told), without taking the keyboard.
class InFrontOfOwner : public QObject
{
public:
    InFrontOfOwner(QWidget *floating, QWidget *owner) : QObject(floating), m_floating(floating), m_owner(owner)
    {
        owner->installEventFilter(this);
        WindowStacking &stacking = WindowStacking::instance();
        connect(&stacking, &WindowStacking::changed, this, [this, &stacking] {
            if (m_owner && m_owner->isVisible() && !stacking.above(m_floating->windowHandle(), m_owner->windowHandle()))
                raiseFloating();
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate)
            raiseFloating();
        return false;
    }

private:
    void raiseFloating()
    {
        if (m_floating->isVisible())
            m_floating->raise();
    }

    QWidget *m_floating;
    QPointer<QWidget> m_owner;
};

// The edge of a sheet, which has no frame: a one-pixel line in the palette's dark colour along
// the inside of the sheet, over whatever lies there. It takes no mouse press and no room, so no
// control moves and the sheet keeps its size.
class SheetEdge : public QWidget
{
public:
    explicit SheetEdge(QWidget *sheet) : QWidget(sheet)
    {
        setObjectName(QStringLiteral("sheetEdge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        sheet->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            fit();
        else if (e->type() == QEvent::ChildAdded)
            raise(); // above every control, also those made after it
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setPen(palette().color(QPalette::Dark));
        g.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    void fit()
    {
        const QRect all = parentWidget()->rect();
        setGeometry(all);
        setMask(QRegion(all) - QRegion(all.adjusted(1, 1, -1, -1)));
        raise();
    }
};
} // namespace

VendrelWindow::VendrelWindow(const char *name, const Frame &frame, QWidget *parent)
    : QMainWindow(parent, flagsFor(frame)), m_frame(frame)
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
    // A window without title text passes a blank: the platform fills an empty title with the
    // program's name, which the window lists would then show.
    setWindowTitle(frame.title.isEmpty() ? QStringLiteral(" ") : frame.title);
    if (frame.kind == Kind::Modal)
        setWindowModality(Qt::ApplicationModal);
    else if (frame.kind == Kind::Sheet)
        setWindowModality(Qt::WindowModal);
    m_content = new WindowContent(this);
    m_content->setObjectName(QStringLiteral("content"));
    setCentralWidget(m_content);
    if (frame.resizable) {
        m_content->setMinimumSize(frame.minSize);
        m_content->setMaximumSize(frame.maxSize);
    } else {
        m_content->setFixedSize(frame.size);
        // The window itself keeps to its content and menu bar, so a window manager
        // offers no maximise button and no resize edges on a window of one size.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    resize(frame.size);
    m_content->resize(frame.size);
    m_controls = new ControlTable(m_content, frame.size);
    if (frame.kind == Kind::Floating && parent)
        new InFrontOfOwner(this, parent->window());
    // A window without a frame draws its own edge: a desktop without a compositor draws no shadow
    // around it, and its white would run into a white window below.
    if (frame.kind == Kind::Plain || (frame.kind == Kind::Sheet && !frame.titleBar))
        giveSheetEdge(this);
}

void VendrelWindow::buildControls(std::initializer_list<ControlSpec> specs)
{
    m_controls->build(specs);
    // The window is as large as its content at the built size, with the menu bar on top.
    resize(frame().size + QSize(0, m_bar ? m_bar->sizeHint().height() : 0));
    if (m_frame.centred) {
        QRect r(QPoint(), size());
        if (!m_frame.titleBar && parentWidget()) {
            placeSheet(this, parentWidget());
        } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

namespace {
// Keeps a sheet over the middle of its owner window, which the window manager may still move
// as it frames it when the sheet comes up, and the user may move later.
class SheetPlacer : public QObject
{
public:
    SheetPlacer(QWidget *sheet, QWidget *owner) : QObject(sheet), m_sheet(sheet), m_owner(owner)
    {
        owner->installEventFilter(this);
        place();
    }
    void place()
    {
        QRect r(QPoint(), m_sheet->size());
        r.moveCenter(m_owner->geometry().center());
        m_sheet->move(r.topLeft());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_owner && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
            place();
        return false;
    }

private:
    QWidget *m_sheet;
    QPointer<QWidget> m_owner;
};
} // namespace

void VendrelWindow::giveSheetEdge(QWidget *sheet)
{
    new SheetEdge(sheet);
}

void VendrelWindow::placeSheet(QWidget *sheet, QWidget *owner)
{
    new SheetPlacer(sheet, owner->window());
}

void VendrelWindow::place(const QString &name, const QRect &builtGeometry)
{
    m_controls->require<QWidget>(name);
    m_controls->place(name, builtGeometry);
}

void VendrelWindow::setFrameButton(Qt::WindowType button, bool on)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(button, on);
    QWindow *native = windowHandle();
    if (!native || !isVisible()) {
        setWindowFlags(flags);
        return;
    }
    // QWidget::setWindowFlags would hide the shown window and make it a new native
    // one, put back at pos(), the old frame's corner, but placed by the window manager
    // as its inside's: under a window manager the window jumps up by its title bar
    // and left by its border. The native window takes the new buttons as it is.
    overrideWindowFlags(flags);
    native->setFlags(flags);
}

bool VendrelWindow::quitFromHere()
{
    App::instance().quitFromSecondaryScrn = true;
    const bool closedNow = close();
    if (!closedNow)
        App::instance().quitFromSecondaryScrn = false;
    return closedNow;
}

void VendrelWindow::closeEvent(QCloseEvent *e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    if (!canClose()) {
        e->ignore();
        return;
    }
    m_closing = true;
    e->accept();
    closed();
    // Shown before this window goes, so the program never sees its last window close.
    if (m_frame.showsStartOnClose)
        showStartWindow();
}

void VendrelWindow::setStartWindowShower(std::function<void()> show)
{
    startWindowShower() = std::move(show);
}

void VendrelWindow::showStartWindow()
{
    if (startWindowShower())
        startWindowShower()();
}

void VendrelWindow::endProgram()
{
    if (programEnder())
        programEnder()();
}

QWidget *VendrelWindow::raiseFrontWindow()
{
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    if (!front) {
        // The last top-level window still shown: the one opened most recently.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (auto it = windows.crbegin(); it != windows.crend() && !front; ++it)
            if ((*it)->isVisible() && (*it)->isWindow() && !(*it)->windowFlags().testFlag(Qt::ToolTip) &&
                (*it)->windowType() != Qt::Popup)
                front = *it;
    }
    if (!front)
        return nullptr;
    if (front->isMinimized())
        front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    front->raise();
    front->activateWindow();
    return front;
}

void VendrelWindow::setEndProgram(std::function<void()> end)
{
    programEnder() = std::move(end);
}
