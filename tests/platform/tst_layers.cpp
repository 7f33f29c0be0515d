// ctest: busy
#include "platform/PageSetup.h"
#include "platform/widgets/ControlTable.h"
#include "support/TestBase.h"

#include <QApplication>
#include <QLabel>

// The control table's edge-lock rule and the storable page-setup text.
class TestLayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lockRule_data();
    void lockRule();
    void tableFollowsResizes();
    void pageSetupRoundTrip();
    void pageSetupRefusesOtherTexts_data();
    void pageSetupRefusesOtherTexts();
};

void TestLayers::lockRule_data()
{
    QTest::addColumn<unsigned>("locks");
    QTest::addColumn<QRect>("expected");
    // Built in a 400 x 300 host at (10, 20, 100, 30); the host grows to 500 x 360.
    QTest::newRow("top left stays") << unsigned(Lock::TopLeft) << QRect(10, 20, 100, 30);
    // Without the left lock the control keeps its size and follows the right edge: the host grows
    // by 500 - 400 = 100, so x goes from 10 to 110.
    QTest::newRow("right moves") << unsigned(Lock::Top | Lock::Right) << QRect(110, 20, 100, 30);
    // Both sides keep their distance to the host, so the 100 of growth goes into the width and x
    // stays.
    QTest::newRow("left and right widen") << unsigned(Lock::Top | Lock::Left | Lock::Right) << QRect(10, 20, 200, 30);
    // The height grows by 360 - 300 = 60, which takes y from 20 to 80.
    QTest::newRow("bottom moves") << unsigned(Lock::Left | Lock::Bottom) << QRect(10, 80, 100, 30);
    QTest::newRow("all four stretch") << unsigned(Lock::All) << QRect(10, 20, 200, 90);
    // With no lock at all the result is that of the top left lock, neither moved nor stretched.
    QTest::newRow("none stays") << 0u << QRect(10, 20, 100, 30);
}

void TestLayers::lockRule()
{
    QFETCH(unsigned, locks);
    QFETCH(QRect, expected);
    QCOMPARE(ControlTable::locked(QRect(10, 20, 100, 30), locks, QSize(400, 300), QSize(500, 360)), expected);
}

void TestLayers::tableFollowsResizes()
{
    QWidget host;
    host.resize(400, 300);
    ControlTable table(&host, QSize(400, 300));
    table.build({
        {"title", make<QLabel>(), QRect(10, 10, 380, 20), Lock::Left | Lock::Top | Lock::Right, "Hello"},
        {"ok", make<QLabel>(), QRect(300, 260, 90, 30), Lock::Right | Lock::Bottom, "OK", 0, true, true, false},
    });
    // Qt holds back resize events while a widget is hidden, so the host has to be shown before the
    // resize below can reach the table.
    host.show();
    auto *title = table.get<QLabel>(QStringLiteral("title"));
    QVERIFY(title);
    QCOMPARE(title->objectName(), QStringLiteral("title"));
    QCOMPARE(title->text(), QStringLiteral("Hello"));
    QVERIFY(table.get<QLabel>(QStringLiteral("ok"))->font().bold());
    QVERIFY(!table.get<QLabel>(QStringLiteral("ok"))->isEnabled());
    // The host grows by 200 x 100 over the size given to the table: the title widens from 380 to
    // 580, and the other label moves from (300, 260) to (500, 360).
    host.resize(600, 400);
    QCOMPARE(title->geometry(), QRect(10, 10, 580, 20));
    QCOMPARE(table.control(QStringLiteral("ok"))->geometry(), QRect(500, 360, 90, 30));
    // The rectangle is meant for the original 400 x 300 host. With the host now at 600 x 400, the
    // right and bottom locks turn (200, 200) into (400, 300).
    table.place(QStringLiteral("ok"), QRect(200, 200, 90, 30));
    QCOMPARE(table.control(QStringLiteral("ok"))->geometry(), QRect(400, 300, 90, 30));
}

void TestLayers::pageSetupRoundTrip()
{
    PageSetup::Setup in;
    in.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(36, 48, 36, 72),
                            QPageLayout::Point);
    // The name holds a semicolon and an equals sign, the characters that part the fields of the
    // text, so it comes back whole only if they are escaped.
    in.printerName = QStringLiteral("Room 12; colour=yes");
    const QString text = PageSetup::toText(in);
    PageSetup::Setup out;
    QVERIFY(PageSetup::fromText(text, out));
    QCOMPARE(out.printerName, in.printerName);
    QCOMPARE(out.layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(out.layout.pageSize().size(QPageSize::Point), in.layout.pageSize().size(QPageSize::Point));
    QCOMPARE(out.layout.margins(QPageLayout::Point), QMarginsF(36, 48, 36, 72));
    // Writing the parsed setup again must give the same text, which also covers fields not
    // compared above.
    QCOMPARE(PageSetup::toText(out), text);
}

void TestLayers::pageSetupRefusesOtherTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("another program's") << "PMPageFormat:abcdef";
    QTest::newRow("bad size") << "vendrel-page-setup/1;size=axb";
    QTest::newRow("negative margin") << "vendrel-page-setup/1;size=612x792;margins=-1,0,0,0";
    QTest::newRow("no size") << "vendrel-page-setup/1;orientation=portrait";
}

void TestLayers::pageSetupRefusesOtherTexts()
{
    QFETCH(QString, text);
    PageSetup::Setup s;
    // A refused text must leave the caller's setup as it was; this name would show a partial
    // write.
    s.printerName = QStringLiteral("kept");
    QVERIFY(!PageSetup::fromText(text, s));
    QCOMPARE(s.printerName, QStringLiteral("kept"));
}

VENDREL_TEST_MAIN(TestLayers, QApplication)
#include "tst_layers.moc"
