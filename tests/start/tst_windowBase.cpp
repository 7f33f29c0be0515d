// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "controls/VendrelWindow.h"
#include "platform/Errors.h"
#include "start/StartScrn.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>

namespace {
// A small window on the base: a field, a label locked to both sides and one
// locked to the bottom right corner.
class ProbeWindow : public VendrelWindow
{
public:
    explicit ProbeWindow(Frame f = probeFrame()) : VendrelWindow("ProbeWindow", f)
    {
        buildControls({
            {"field", make<QLineEdit>(), QRect(10, 10, 100, 20)},
            {"wide", make<QLabel>(), QRect(10, 40, 280, 20), Lock::Left | Lock::Right | Lock::Top},
            {"corner", make<QLabel>(), QRect(250, 170, 40, 20), Lock::Right | Lock::Bottom},
        });
    }

    static Frame probeFrame()
    {
        Frame f;
        f.title = QStringLiteral("Probe");
        f.size = QSize(300, 200);
        f.showsStartOnClose = true;
        return f;
    }

    // The one probe window, made when none is open.
    static ProbeWindow *instance()
    {
        static QPointer<ProbeWindow> slot;
        return oneAtATime(slot, [] { return new ProbeWindow; });
    }

    using VendrelWindow::control;
    using VendrelWindow::place;
    bool refuse = false;
    int relayouts = 0;
    QSize lastSize;

    // Builds a second control under a name the table already holds.
    void addTwice() { controls().add({"field", make<QLineEdit>(), QRect(0, 0, 10, 10)}); }

protected:
    void relayout(QSize now) override
    {
        ++relayouts;
        lastSize = now;
        // A window that moves a control itself does it through the table.
        if (now.width() > 400)
            place(QStringLiteral("field"), QRect(10, 10, 200, 20));
    }
    bool canClose() override { return !refuse; }
};
} // namespace

class TestWindowBase : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void controlTableFailsLoudly();
    void failureInAnEventIsReported();
    void relayoutMovesThroughTheTable();
    void kinds_data();
    void kinds();
    void oneAtATime();
    void closingShowsTheStartWindow();
    void quitFromAWindowThatRefuses();
    void linksAreRecorded();

protected:
    void setUpTest() override { App::instance().isNewLaunch = false; }
};

void TestWindowBase::controlTableFailsLoudly()
{
    ProbeWindow w;
    QVERIFY(w.control<QLineEdit>("field"));
    QVERIFY(w.control<QWidget>("wide")); // a base type is the same control
    QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, w.control<QLineEdit>("nothing"));
    QVERIFY_THROWS_EXCEPTION(TypeMismatchException, w.control<QLineEdit>("wide"));
    QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, w.place("nothing", QRect(0, 0, 5, 5)));
    QVERIFY_THROWS_EXCEPTION(VendrelError, w.addTwice());
    // The first control of that name is untouched.
    QCOMPARE(w.control<QLineEdit>("field")->geometry(), QRect(10, 10, 100, 20));
}

void TestWindowBase::failureInAnEventIsReported()
{
    // A wrong name met while the program runs reaches the error report, which
    // fails a window test unless the test expects it.
    ProbeWindow w;
    QTimer::singleShot(0, &w, [&w] { w.control<QLabel>("field"); });
    VTRY_COMPARE(errorReports.size(), 1);
    QVERIFY(errorReports.first().contains(QLatin1String("TypeMismatchException")));
    errorReports.clear();
}

void TestWindowBase::relayoutMovesThroughTheTable()
{
    ProbeWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, eventLimitMs()));
    QCOMPARE(w.content()->size(), QSize(300, 200));
    w.resize(500, 260);
    VTRY_COMPARE(w.content()->size(), QSize(500, 260));
    QCOMPARE(w.lastSize, QSize(500, 260));
    QVERIFY(w.relayouts > 0);
    QCOMPARE(w.control<QLabel>("wide")->geometry(), QRect(10, 40, 480, 20));
    QCOMPARE(w.control<QLabel>("corner")->geometry(), QRect(450, 230, 40, 20));
    QCOMPARE(w.control<QLineEdit>("field")->geometry(), QRect(10, 10, 200, 20));
    // The table keeps the place the window gave: back at the built size it stays.
    w.resize(300, 200);
    VTRY_COMPARE(w.content()->size(), QSize(300, 200));
    QCOMPARE(w.controls().builtGeometry("field"), QRect(10, 10, 200, 20));
    QCOMPARE(w.control<QLabel>("corner")->geometry(), QRect(250, 170, 40, 20));
}

void TestWindowBase::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<int>("modality");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("maximise");

    using K = VendrelWindow::Kind;
    QTest::newRow("document") << int(K::Document) << true << int(Qt::NonModal) << int(Qt::Window) << true;
    QTest::newRow("document, fixed size") << int(K::Document) << false << int(Qt::NonModal) << int(Qt::Window) << false;
    QTest::newRow("modal") << int(K::Modal) << false << int(Qt::ApplicationModal) << int(Qt::Dialog) << false;
    QTest::newRow("sheet") << int(K::Sheet) << false << int(Qt::WindowModal) << int(Qt::Dialog) << false;
    QTest::newRow("floating") << int(K::Floating) << false << int(Qt::NonModal) << int(Qt::Tool) << false;
}

void TestWindowBase::kinds()
{
    QFETCH(int, kind);
    QFETCH(bool, resizable);
    QFETCH(int, modality);
    QFETCH(int, type);
    QFETCH(bool, maximise);

    VendrelWindow::Frame f = ProbeWindow::probeFrame();
    f.kind = VendrelWindow::Kind(kind);
    f.resizable = resizable;
    ProbeWindow w(f);
    QCOMPARE(int(w.windowModality()), modality);
    QCOMPARE(int(w.windowType()), type);
    QCOMPARE(bool(w.windowFlags() & Qt::WindowMaximizeButtonHint), maximise);
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w.windowTitle(), QStringLiteral("Probe"));
    QCOMPARE(w.content()->size(), QSize(300, 200));
    if (!resizable)
        QCOMPARE(w.content()->minimumSize(), w.content()->maximumSize());
    QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
    // What a window manager reads from the window: one of one size offers no
    // maximise button and no resize edges.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, eventLimitMs()));
    QCOMPARE(w.windowHandle()->minimumSize() == w.windowHandle()->maximumSize(), !resizable);
    w.hide();

    VendrelWindow::Frame plain = f;
    plain.kind = VendrelWindow::Kind::Plain;
    ProbeWindow bare(plain);
    QVERIFY(bare.windowFlags() & Qt::FramelessWindowHint);
}

void TestWindowBase::oneAtATime()
{
    ProbeWindow *a = ProbeWindow::instance();
    QCOMPARE(ProbeWindow::instance(), a);
    a->show();
    QVERIFY(a->close());
    QVERIFY(a->isClosing());
    // Closed, it is on its way out: the accessor makes a new one at once.
    ProbeWindow *b = ProbeWindow::instance();
    QVERIFY(b != a);
    QVERIFY(!b->isClosing());
    delete b;
}

void TestWindowBase::closingShowsTheStartWindow()
{
    auto *w = new ProbeWindow;
    w->show();
    QVERIFY(!topWindow("StartScrn"));
    QVERIFY(w->close());
    QWidget *start = topWindow("StartScrn");
    QVERIFY(start);
    QCOMPARE(start, StartScrn::instance());
    QCOMPARE(programEnds, 0);

    // A window that does not take the start window's place leaves it as it is.
    VendrelWindow::Frame f = ProbeWindow::probeFrame();
    f.showsStartOnClose = false;
    auto *beside = new ProbeWindow(f);
    beside->show();
    QVERIFY(beside->close());
    QCOMPARE(topWindow("StartScrn"), start);
}

void TestWindowBase::quitFromAWindowThatRefuses()
{
    App &app = App::instance();
    auto *w = new ProbeWindow;
    w->show();
    w->refuse = true;
    // Quit chosen, the window refuses to close: it stays, and no later start
    // window ends the program behind the user's back.
    QVERIFY(!w->quitFromHere());
    QVERIFY(w->isVisible());
    QVERIFY(!app.quitFromSecondaryScrn);
    QVERIFY(!topWindow("StartScrn"));

    w->refuse = false;
    QVERIFY(w->quitFromHere());
    QVERIFY(app.quitFromSecondaryScrn);
    QVERIFY(topWindow("StartScrn"));
    VTRY_COMPARE(programEnds, 1); // the new start window's quit timer
    QVERIFY(!app.quitFromSecondaryScrn);
}

void TestWindowBase::linksAreRecorded()
{
    // Nothing a window test opens reaches the desktop's browser or mail program.
    QVERIFY(QDesktopServices::openUrl(QUrl("https://example.org/help")));
    QVERIFY(QDesktopServices::openUrl(QUrl("mailto:teacher@example.org")));
    QCOMPARE(LinkRecorder::instance().opened(),
             (QList<QUrl>{QUrl("https://example.org/help"), QUrl("mailto:teacher@example.org")}));
}

VENDREL_WINDOW_TEST_MAIN(TestWindowBase)
#include "tst_windowBase.moc"
