// ctest: waits
#include "support/EventLimit.h"
#include "support/FrameAudit.h"
#include "support/WindowAudit.h"
#include "support/WindowManager.h"
#include "support/WindowTest.h"

#include "controls/VendrelWindow.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "platform/widgets/Canvas.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

// The audit finds the faults a user meets: each row puts one fault into a small
// window that is otherwise whole, and the audit must name it (the first row
// checks the whole window passes).
namespace {
// A button that slides on a press and never comes back.
class DriftingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // The move comes with the press itself, so a button at (140, 60) is at (144, 64) before any
    // release arrives.
    void mousePressEvent(QMouseEvent *e) override
    {
        move(x() + 4, y() + 4);
        QPushButton::mousePressEvent(e);
    }
};

// A button that slides when a click on it is completed, and never comes back.
class SlidingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Only a release inside the button moves it; a press dragged off and let go outside leaves
        // it in place. Both the rectangle and the event's position are in the button's own
        // coordinates, so the move does not stop the base class from counting the click.
        if (rect().contains(e->position().toPoint()))
            move(x() + 4, y() + 4);
        QPushButton::mouseReleaseEvent(e);
    }
};

// The small window each row damages. It is built whole, and a row then changes either the window
// or what the audit is told to expect of it, through the public members. Positions and object
// names are quoted in the expected reports, so changing one here means changing the rows that name
// it.
class AuditFixture : public VendrelWindow
{
public:
    // What the audit is told of the window; a row may change it.
    WindowAudit::Expect expect{{true, false, false}};
    // The painted button's caption and its colour, on a dark blue face.
    QString caption = QStringLiteral("Begin");
    QColor ink = Qt::white;

    AuditFixture() : VendrelWindow("AuditFixture", fixtureFrame())
    {
        buildControls({
            {"titleLbl", make<QLabel>(), QRect(20, 20, 260, 20), Lock::TopLeft, QStringLiteral("A window to audit")},
            {"saveBtn", make<QPushButton>(), QRect(20, 60, 100, 30), Lock::TopLeft, QStringLiteral("Save")},
            {"driftBtn", make<QPushButton>(), QRect(140, 60, 100, 30), Lock::TopLeft, QStringLiteral("Next")},
            {"list", make<QTreeWidget>(), QRect(20, 110, 260, 120)},
            {"paintedBtn", make<Canvas>(), QRect(20, 245, 100, 30)},
        });
        // Caption and ink are read at each paint, not when the connection is made, so a row that
        // changes them after the window is shown affects the next paint.
        connect(control<Canvas>(QStringLiteral("paintedBtn")), &Canvas::Paint, this, [this](QPainter &g) {
            g.fillRect(QRect(0, 0, 100, 30), QColor(30, 60, 140));
            g.setFont(captionFont());
            g.setPen(ink);
            g.drawText(QPointF(kCaptionLeft, 20), caption);
        });
        auto *list = control<QTreeWidget>(QStringLiteral("list"));
        list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Score")});
        // Leaves less than 110 of the list's 260 pixels for the Score column: enough for "90", too
        // little for the long heading and the long figure that later rows put there.
        list->setColumnWidth(0, 150);
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Ann"), QStringLiteral("90")}));
    }

    // Shared by the painting and by the row that sizes the button to its caption; the two must
    // agree for that row to leave exactly the room needed.
    static constexpr int kCaptionLeft = 6;
    // Sized in pixels rather than points, so the caption's size does not follow the screen's
    // resolution.
    static QFont captionFont()
    {
        QFont f;
        f.setPixelSize(16);
        return f;
    }

    // Static because its result is handed to the base class's constructor, before the fixture's
    // own members exist. The size holds every control: the widest end at 280 of 300 and the lowest
    // at 275 of 290.
    static Frame fixtureFrame()
    {
        Frame f;
        f.title = QStringLiteral("Audit");
        f.size = QSize(300, 290);
        f.resizable = false;
        f.minimiseBox = false;
        f.maximiseBox = false;
        return f;
    }

    using VendrelWindow::control;
    using VendrelWindow::place;

    // What the frame part of the audit expects of the window: its title, in a title bar.
    FrameAudit::Expect frame{QStringLiteral("Audit")};
    // The fault shows only under a window manager (the X run of this test).
    bool needsWindowManager = false;
    // The frame's buttons the layout lacks are pressed too, through the window manager.
    bool pressFrame = false;

protected:
    // The dark green behind the controls is what the title label's colour is judged against: white
    // stands out on it, the blue of a later row does not.
    void paintContent(QPainter &g) override { g.fillRect(content()->rect(), QColor(40, 120, 60)); }
};
} // namespace

using Fault = std::function<void(AuditFixture *)>;
// Lets the test table carry a function as a column's value. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class tst_auditSelfTest : public WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before any fixture is made, so the watch is in place when each row's window is shown.
    void initTestCase() { WindowAudit::watchWindows(); }
    void findsTheFault_data();
    void findsTheFault();
};

// Nothing here touches a window: each row only stores a function, which findsTheFault() calls
// later on a fresh fixture that is already on the screen. The second column is the start of the
// report expected, so measured widths that vary with the font are left out of it.
void tst_auditSelfTest::findsTheFault_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("found"); // what the audit's report must say; empty: nothing

    // The whole window: a white title on the dark green, each caption with room.
    QTest::newRow("whole") << Fault([](AuditFixture *w) {
        auto *t = w->control<QLabel>(QStringLiteral("titleLbl"));
        t->setStyleSheet(QStringLiteral("color: white"));
    }) << QString();
    QTest::newRow("a label laid over a button")
        << Fault([](AuditFixture *w) {
               // An empty label, as a link label without its link, made after the button and so above it.
               auto *cover = new QLabel(w->content());
               cover->setObjectName(QStringLiteral("linkLbl"));
               // Covers x 10 to 150 and y 50 to 100, and so the centre of saveBtn at (70, 75). It
               // also overlaps the left edge of driftBtn, but that button's centre at x 190 stays
               // clear, so only saveBtn is reported.
               cover->setGeometry(10, 50, 140, 50);
               cover->show();
           })
        << QStringLiteral("saveBtn: not on top at the centre of its visible part: QPushButton saveBtn \"Save\" lies "
                          "under QLabel linkLbl");
    QTest::newRow("caption one character too long") << Fault([](AuditFixture *w) {
        auto *b = w->control<QPushButton>(QStringLiteral("saveBtn"));
        // The button gets exactly the room its caption needs, then one more letter.
        const QFontMetrics fm(b->font());
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const QString caption = QStringLiteral("Save Everything");
        // The width is the text's advance plus the style's button margin and a frame on either
        // side. The caption set next is one letter longer than the one measured, which is the
        // whole fault.
        w->place(QStringLiteral("saveBtn"), QRect(20, 60, fm.horizontalAdvance(caption) + margin + 2 * frame, 30));
        b->setText(caption + u's');
    }) << QStringLiteral("saveBtn: text \"Save Everythings\" needs");
    QTest::newRow("label one character too long") << Fault([](AuditFixture *w) {
        auto *t = w->control<QLabel>(QStringLiteral("titleLbl"));
        t->setStyleSheet(QStringLiteral("color: white"));
        // Placed from the old text's advance before the exclamation mark is added; the other order
        // would make room for it.
        w->place(QStringLiteral("titleLbl"), QRect(20, 20, QFontMetrics(t->font()).horizontalAdvance(t->text()), 20));
        t->setText(t->text() + u'!');
    }) << QStringLiteral("titleLbl: text \"A window to audit!\" needs");
    QTest::newRow("a button moved on press") << Fault([](AuditFixture *w) {
        auto *old = w->control<QPushButton>(QStringLiteral("driftBtn"));
        auto *b = new DriftingButton(QStringLiteral("Next"), w->content());
        b->setGeometry(old->geometry());
        b->setObjectName(QStringLiteral("drifter"));
        b->show();
        old->hide();
        // The row does the pressing itself, so the button has already drifted when the audit
        // looks. The report must still give the place where it was pressed.
        WindowTest::click(b);
    }) << QStringLiteral("drifter: pressed at (140, 60), now at (144, 64)");
    QTest::newRow("a check box laid over a painted button")
        << Fault([](AuditFixture *w) {
               auto *cover = new QCheckBox(QStringLiteral("Practice"), w->content());
               cover->setObjectName(QStringLiteral("practiceBox"));
               cover->setStyleSheet(QStringLiteral("color: white"));
               // Spans x 10 to 150 and y 240 to 280, over the painted button's centre at (70,
               // 260). The white caption set above keeps the box from adding a contrast fault of
               // its own.
               cover->setGeometry(10, 240, 140, 40);
               cover->show();
           })
        << QStringLiteral("paintedBtn: not on top at the centre of its visible part: Canvas paintedBtn lies under "
                          "QCheckBox practiceBox");
    QTest::newRow("a button moved by a completed click") << Fault([](AuditFixture *w) {
        auto *old = w->control<QPushButton>(QStringLiteral("driftBtn"));
        // Unlike the drifting button, this one is not clicked here: it stands still until the
        // audit clicks it, which the expected "clicked at" relies on.
        auto *b = new SlidingButton(QStringLiteral("Next"), w->content());
        b->setGeometry(old->geometry());
        b->setObjectName(QStringLiteral("slider"));
        b->show();
        old->hide();
    }) << QStringLiteral("slider: clicked at (140, 60), now at (144, 64)");
    QTest::newRow("a painted caption one character too long") << Fault([](AuditFixture *w) {
        // The button gets exactly the room its caption's glyphs take, then one more letter.
        QPainterPath outline;
        // Takes the glyphs' real outline rather than their advance, since the cut is judged by
        // what is drawn. If the outline ended at 40.3, the button would be 6 + 41 + 1 = 48 wide,
        // and the added W would run past it.
        outline.addText(QPointF(), AuditFixture::captionFont(), w->caption);
        const QRectF ink = outline.boundingRect();
        w->place(QStringLiteral("paintedBtn"),
                 QRect(20, 245, AuditFixture::kCaptionLeft + int(std::ceil(ink.right())) + 1, 30));
        w->caption += u'W';
    }) << QStringLiteral("paintedBtn: text \"BeginW\" is cut");
    // The ink is only 30 lighter in each channel than the face, (60, 90, 170) on (30, 60, 140).
    QTest::newRow("faint painted text") << Fault([](AuditFixture *w) { w->ink = QColor(60, 90, 170); })
                                        << QStringLiteral("paintedBtn: text \"Begin\" contrast");
    QTest::newRow("faint painted text in fixed colours is recorded") << Fault([](AuditFixture *w) {
        w->ink = QColor(60, 90, 170);
        // The same faint ink as the row before, but the control is listed as having fixed colours,
        // so the report must stay empty.
        w->expect.fixedColours << QStringLiteral("paintedBtn");
    }) << QString();
    QTest::newRow("a list row's painted text cut") << Fault([](AuditFixture *w) {
        auto *old = w->control<QTreeWidget>(QStringLiteral("list"));
        auto *list = new printingLB(w->content());
        list->setObjectName(QStringLiteral("scoresList"));
        list->setGeometry(old->geometry());
        list->setColumnCount(2);
        list->setHeading(0, QStringLiteral("Name"));
        list->setHeading(1, QStringLiteral("Score"));
        // The second cell has no text of its own, so the figure painted below is the only thing
        // there to be found cut.
        list->AddRow({QStringLiteral("Ann"), QString()});
        // A bar's figure drawn beside the bar, past the cell's end.
        list->setCellPainter([](QPainter &g, const QRect &cell, int, int column) {
            // Starts 10 pixels before the cell's right edge, too little room for three characters.
            if (column == 1)
                g.drawText(cell.width() - 10, 14, QStringLiteral("90%"));
        });
        list->show();
        old->hide();
    }) << QStringLiteral("scoresList: text \"90%\" is cut");
    QTest::newRow("a wrapped label's word too long for its line") << Fault([](AuditFixture *w) {
        auto *t = w->control<QLabel>(QStringLiteral("titleLbl"));
        t->setWordWrap(true);
        w->place(QStringLiteral("titleLbl"), QRect(20, 20, 260, 36));
        // The four repeats join into one word of 44 characters with no space to break at. Wrapping
        // can move it to the second line but not shorten it, so the report names that word and not
        // the whole text.
        t->setText(QStringLiteral("Saved as ") + QStringLiteral("Class_list_").repeated(4));
    }) << QStringLiteral("titleLbl: text \"Class_list_Class_list_Class_list_Class_list_\" is cut");
    QTest::newRow("a text area that cannot scroll, its last line cut") << Fault([](AuditFixture *w) {
        auto *area = new QTextEdit(w->content());
        area->setObjectName(QStringLiteral("sampleArea"));
        // With the bar off, the second line cannot be brought into view in an area 30 pixels high,
        // so the text counts as cut rather than scrollable.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setPlainText(QStringLiteral("First line\nSecond line"));
        area->setGeometry(140, 245, 140, 30);
        area->show();
    }) << QStringLiteral("sampleArea: text \"First line\\nSecond line\" needs");
    QTest::newRow("a clipped heading") << Fault([](AuditFixture *w) {
        w->control<QTreeWidget>(QStringLiteral("list"))
            ->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Percent who missed this question")});
    }) << QStringLiteral("list: heading \"Percent who missed this question\" needs");
    QTest::newRow("a clipped row") << Fault([](AuditFixture *w) {
        w->control<QTreeWidget>(QStringLiteral("list"))->topLevelItem(0)->setText(1, QStringLiteral("100.0000000000"));
    }) << QStringLiteral("list: row 0 column 1 \"100.0000000000\" needs");
    QTest::newRow("faint text on the picture") << Fault([](AuditFixture *w) {
        w->control<QLabel>(QStringLiteral("titleLbl"))->setStyleSheet(QStringLiteral("color: rgb(20, 60, 200)"));
    }) << QStringLiteral("titleLbl: text contrast");
    QTest::newRow("outside the window") << Fault([](AuditFixture *w) {
        // Its right edge falls at 240 + 100 = 340, past the window's width of 300.
        w->place(QStringLiteral("driftBtn"), QRect(240, 60, 100, 30));
    }) << QStringLiteral("driftBtn: reaches outside its window");
    QTest::newRow("a minimise button too many")
        << Fault([](AuditFixture *w) { w->setFrameButton(Qt::WindowMinimizeButtonHint, true); })
        << QStringLiteral("window AuditFixture: has a minimise button");
    QTest::newRow("a window that moved after it was shown")
        << Fault([](AuditFixture *w) { w->move(w->pos() + QPoint(0, -20)); })
        << QStringLiteral("window AuditFixture: shown at");
    QTest::newRow("a title with text added")
        << Fault([](AuditFixture *w) { w->setWindowTitle(QStringLiteral("Audit — Vendrel")); })
        << QStringLiteral("window AuditFixture: the title bar shows \"Audit — Vendrel\", where its title is \"Audit\"");
    QTest::newRow("a title the platform adds to") << Fault([](AuditFixture *w) {
        // The X platform appends an application display name to every title it shows.
        w->needsWindowManager = true;
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vendrel"));
        // Setting a title equal to the present one does nothing in Qt, so it is emptied first; the
        // second call then sends the title again, now with the display name in force.
        w->setWindowTitle(QString());
        w->setWindowTitle(QStringLiteral("Audit"));
    }) << QStringLiteral("window AuditFixture: the title bar shows \"Audit — Vendrel\"");
    QTest::newRow("no title text, the title bar showing the program's name") << Fault([](AuditFixture *w) {
        // An empty title is one the X platform fills with the application's name.
        w->needsWindowManager = true;
        // The expected title is emptied along with the real one, so the fault left is the name the
        // platform puts in. The expected report stops at the opening quote because that name is
        // the running program's.
        w->frame.title.clear();
        w->setWindowTitle(QString());
    }) << QStringLiteral("window AuditFixture: the title bar shows \"");
    QTest::newRow("closed from a frame whose layout gives no close box") << Fault([](AuditFixture *w) {
        w->needsWindowManager = w->pressFrame = true;
        // The button is taken from the frame and from the expectation together, so its absence is
        // no fault. What remains to be found is that the window still closes when asked through
        // the window manager.
        w->setFrameButton(Qt::WindowCloseButtonHint, false);
        w->expect.buttons.close = false;
    }) << QStringLiteral("window AuditFixture: closed from its frame");
    // Here the window stays as it was and the expectation changes: a frame is now one too many.
    QTest::newRow("a frame where the layout gives no title bar")
        << Fault([](AuditFixture *w) { w->frame.titleBar = false; })
        << QStringLiteral("window AuditFixture: has a frame");
}

void tst_auditSelfTest::findsTheFault()
{
    QFETCH(Fault, fault);
    QFETCH(QString, found);
    // The pointer turns null if the window is destroyed, which closing it from its frame may bring
    // about.
    QPointer<AuditFixture> w = new AuditFixture;
    // Set before the window is shown, so no row reports the title's contrast unless that is its
    // own fault.
    w->control<QLabel>(QStringLiteral("titleLbl"))->setStyleSheet(QStringLiteral("color: white"));
    w->show();
    // The fault goes in only after the window is on the screen, as the moved-window row needs.
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    fault(w);
    if (w->needsWindowManager && !WindowManager::running()) {
        // Closed by hand because QSKIP leaves the function at once, before the close at its end.
        w->close();
        QSKIP("a fault only a window manager shows (the X run of this test shows it)");
    }
    // These checks come before the frame's buttons are pressed, as a press may close the window
    // they look at.
    QStringList faults = WindowAudit::faults(w, w->expect) + FrameAudit::faults(w, w->frame);
    if (w->pressFrame)
        faults << FrameAudit::pressMissingButtons(w, w->frame, w->expect.buttons);
    // What the window manager shows of the application is the whole program's: put back.
    QGuiApplication::setApplicationDisplayName(QString());
    if (found.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    } else {
        // Every fault found is the one put in (a fault may show in more than one check).
        const QString control = found.section(u':', 0, 0) + u':';
        // The prefix is the text up to the first colon, such as "saveBtn:" or "window
        // AuditFixture:". Keeping the colon stops "list:" from matching a control whose name
        // merely begins with "list".
        const bool onlyIt =
            std::all_of(faults.begin(), faults.end(), [&](const QString &f) { return f.startsWith(control); });
        // The first fault must begin with the full expected text; the others need only name the
        // same control. The test for an empty list comes first because first() may not be called
        // on one.
        QVERIFY2(
            !faults.isEmpty() && faults.first().startsWith(found) && onlyIt,
            qPrintable(QStringLiteral("wanted only \"") + found + QStringLiteral("\", found:\n") + faults.join(u'\n')));
    }
    if (w)
        w->close();
}

VENDREL_WINDOW_MANAGER_TEST_MAIN(tst_auditSelfTest)
#include "tst_auditSelfTest.moc"
