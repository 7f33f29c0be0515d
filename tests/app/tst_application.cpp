// ctest: busy
#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "app/widgets/Application.h"
#include "platform/Contrast.h"
#include "platform/Errors.h"
#include "support/EventLimit.h"
#include "support/TestBase.h"

#include <QListWidget>
#include <QStyle>
#include <QTimer>

using namespace Globals;

// An object whose event handler fails the way a bug in a window would.
class Faulty : public QObject
{
public:
    int handled = 0;
    bool event(QEvent *e) override
    {
        // The throw comes while Qt is delivering an event, so it leaves through the application's
        // event dispatch and not through the test function.
        if (e->type() == QEvent::User)
            failDeepInside();
        if (e->type() == QEvent::User + 1) {
            ++handled;
            return true;
        }
        // A standard exception, unlike the program's own NilObjectException, for the report of a
        // kind that has no name to show.
        if (e->type() == QEvent::User + 2)
            throw std::runtime_error("plain");
        return QObject::event(e);
    }
    // Kept out of line so that it has a stack frame of its own: the report is searched for this
    // function's name, which inlining could remove.
    [[gnu::noinline]] static void failDeepInside() { throw NilObjectException(QStringLiteral("nothing there")); }
};

class TestApplication : public VendrelTest
{
    Q_OBJECT
private Q_SLOTS:
    void startUpSequence();
    void unhandledExceptionIsReportedAndTheProgramGoesOn();
    void exceptionOfAnUnnamedKind();
    void selectionReads_data();
    void selectionReads();
};

void TestApplication::startUpSequence()
{
    App &app = App::instance();
    // Emptied first, so that the checks below show that Event_Open filled these globals and did
    // not just find them set.
    gPrefs.reset();
    r.reset();
    gActionBtn = QImage();
    app.Event_Open();
    QVERIFY(app.isNewLaunch);
    QVERIFY(qApp->quitOnLastWindowClosed());
    QVERIFY(r);
    QVERIFY(gToday().isValid());
    QVERIFY(!gActionBtn.isNull());
    QVERIFY(!gCancelBtn.isNull());
    QVERIFY(gPrefs);
    QVERIFY(gStrdScrnWdt > 0 && gStrdScrnHgt > 0);
    env->prompter.clear(); // the offscreen screen may be small enough for the caution
}

void TestApplication::unhandledExceptionIsReportedAndTheProgramGoesOn()
{
    Faulty target;
    // Both events are queued before either is handled, and Qt delivers them in posting order, so
    // the second is still waiting when the first one throws. Qt owns and deletes posted events,
    // which is why they are made with new.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    QCOMPARE(target.handled, 1); // the event after the failure was still delivered
    const QStringList shown = env->prompter.messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QLatin1String("Error: NilObjectException\n")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(QLatin1String("failDeepInside")), qPrintable(shown.first()));
    QVERIFY(!shown.first().endsWith(u'\n'));
}

void TestApplication::exceptionOfAnUnnamedKind()
{
    Faulty target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 2)));
    QCoreApplication::processEvents();
    // Comparing the whole list also proves that there was just one message. The kind is left empty
    // and the exception's own text, "plain", does not appear.
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("Error: \n")});
}

void TestApplication::selectionReads_data()
{
    QTest::addColumn<QColor>("highlight"); // a desktop's; invalid: the program's own palette
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("kept"); // it reads already and stays as it is
    // With an invalid highlight the kept column is not read; this row alone goes on to the drawn
    // list.
    QTest::newRow("the program's own") << QColor() << QColor() << false;
    // By the WCAG formula white on this blue is about 2.5 to 1, and on the grey below about 1.4,
    // so both must change; black on the yellow is about 17 and may stay.
    QTest::newRow("a light blue desktop") << QColor(0x3d, 0xae, 0xe9) << QColor(Qt::white) << false;
    QTest::newRow("pale grey with white text") << QColor(0xdd, 0xdd, 0xdd) << QColor(Qt::white) << false;
    QTest::newRow("pale yellow with black text") << QColor(0xff, 0xe6, 0x80) << QColor(Qt::black) << true;
}

void TestApplication::selectionReads()
{
    QFETCH(QColor, highlight);
    QFETCH(QColor, text);
    QFETCH(bool, kept);
    QPalette p = QApplication::palette();
    if (highlight.isValid()) {
        // A desktop's palette as the style is given it.
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Highlight, highlight);
            p.setColor(g, QPalette::HighlightedText, text);
        }
        // polish changes p in place. The application's own palette is not replaced.
        qApp->style()->polish(p);
    }
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        const QColor rowText = p.color(g, QPalette::HighlightedText);
        const QColor rowBack = p.color(g, QPalette::Highlight);
        // 4.5 to 1 is the WCAG AA minimum for text of normal size.
        QVERIFY2(Contrast::ratio(rowText, rowBack) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(rowText.name(), rowBack.name())));
        if (highlight.isValid()) {
            // The desktop's hue is kept; a highlight that reads already is not touched.
            QVERIFY(qAbs(rowBack.hsvHue() - highlight.hsvHue()) <= 2 || highlight.hsvSaturation() == 0);
            // This works both ways: where kept is false the highlight itself must differ, so
            // changing only the text colour would fail.
            QCOMPARE(rowBack == highlight, kept);
        }
    }
    // The desktop rows end here, since their palette exists only in p and a list would be drawn
    // with the application's.
    if (highlight.isValid())
        return;
    // A selected row as a list draws it.
    QListWidget list;
    list.addItems({QStringLiteral("Ann Lee"), QStringLiteral("Bob Ray")});
    list.item(0)->setSelected(true);
    list.resize(200, 100);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, eventLimitMs()));
    const QRect row = list.visualItemRect(list.item(0));
    // The sample is taken three pixels inside the row's right edge, clear of the short name at the
    // left, so it reads the background as really painted and not as the palette states it.
    const QColor drawn = list.viewport()->grab().toImage().pixelColor(row.right() - 3, row.center().y());
    QVERIFY2(Contrast::ratio(list.palette().color(QPalette::HighlightedText), drawn) >= 4.5, qPrintable(drawn.name()));
}

VENDREL_TEST_MAIN(TestApplication, Application)
#include "tst_application.moc"
