// ctest: busy
#include "MediaFixture.h"
#include "panels/WebAddress.h"
#include "panels/addURLScrn.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

// The web-address dialog writing and reading a question's web address record,
// its ways out, its "Test URL", and where a record's link is shown.
class TestWebAddress : public PanelTest
{
    Q_OBJECT
public:
    // Filled by openUrl() in the order the addresses are opened and emptied by prepare().
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to stay a slot: QDesktopServices calls the handler by its name, given as a string in
    // prepare().
    void openUrl(const QUrl &url) { opened << url; }

private:
    // Returns a QPointer because the tests wait for it to turn null, which shows that the dialog
    // object was destroyed and not merely hidden.
    QPointer<addURLScrn> openDialog(QWidget &editor)
    {
        QPointer<addURLScrn> d = addURLScrn::instance(&editor);
        d->show();
        return d;
    }

    // Reads the current question rather than the dialog, so it still works once the dialog is
    // gone.
    static QString record() { return Globals::gCurQuiz->getURLData(); }

    void prepare() override
    {
        opened.clear();
        // With these handlers set, an http or https address passed to QDesktopServices::openUrl()
        // lands in `opened` instead of starting a browser. Other schemes are not caught here.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        // The handlers belong to the whole process, not to one test, so they are removed after the
        // last one has run.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void addWritesTheRecord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("display");
        QTest::addColumn<QString>("expected");
        QTest::newRow("host and path") << "example.org/a" << 1 << "http://example.org/a,2";
        QTest::newRow("http typed") << "http://example.org/a" << 1 << "http://example.org/a,2";
        QTest::newRow("capital scheme") << "HTTP://Example.org" << 0 << "http://Example.org,1";
        QTest::newRow("https kept") << "https://secure.example.org" << 3 << "https://secure.example.org,4";
        QTest::newRow("scheme alone") << "http://" << 2 << "http://,3";
        QTest::newRow("empty removes the link") << "" << 3 << "";
    }

    void addWritesTheRecord()
    {
        QFETCH(QString, typed);
        QFETCH(int, display);
        QFETCH(QString, expected);
        // Starting from an existing link makes the "empty removes the link" row meaningful; with
        // no link beforehand it would pass even if nothing were written.
        Globals::gCurQuiz->setURLData(QStringLiteral("http://old.example.org,1"));
        QWidget editor;
        editor.show();
        auto d = openDialog(editor);
        QSignalSpy updates(d.data(), &addURLScrn::updateURLBtn);
        // The dialog opens with the old address in its field, and the typed text would otherwise
        // be added to it.
        d->urlFld()->clear();
        QTest::keyClicks(d->urlFld(), typed);
        // Clicks near the left edge, where the indicator is: a radio button ignores clicks outside
        // its indicator and label, so the centre of a wide one could miss.
        QTest::mouseClick(d->dispType(display), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(d->dispType(display)->isChecked());
        if (QByteArray(QTest::currentDataTag()) == "host and path")
            VERIFY_SCREENSHOT(d.data(), QStringLiteral("add-url"));
        QTest::keyClick(d->urlFld(), Qt::Key_Return); // the default button, "Add"
        QCOMPARE(record(), expected);
        QCOMPARE(updates.count(), 1);
        VTRY_VERIFY(d.isNull());
    }

    void setupReadsTheRecord_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("display");
        QTest::newRow("written by the dialog") << "http://example.org/a,2"
                                               << "example.org/a" << 1;
        QTest::newRow("all of the above") << "http://example.org,4"
                                          << "example.org" << 3;
        QTest::newRow("https") << "https://example.org,3"
                               << "https://example.org" << 2;
        QTest::newRow("no choice") << "http://example.org"
                                   << "example.org" << 0;
        QTest::newRow("choice too high") << "http://example.org,7"
                                         << "example.org" << 0;
        QTest::newRow("choice zero") << "http://example.org,0"
                                     << "example.org" << 0;
        QTest::newRow("fraction") << "http://example.org,2.9"
                                  << "example.org" << 1;
        QTest::newRow("empty") << ""
                               << "" << 0;
    }

    void setupReadsTheRecord()
    {
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(int, display);
        Globals::gCurQuiz->setURLData(stored);
        QWidget editor;
        auto d = openDialog(editor);
        QCOMPARE(d->urlFld()->text(), field);
        QVERIFY(d->dispType(display)->isChecked());
        QCOMPARE(d->selectedDisplay(), display);
        d->close();
        VTRY_VERIFY(d.isNull());
        // Opening and closing must not rewrite the record, not even one whose number is missing or
        // out of range.
        QCOMPARE(record(), stored);
    }

    void clearAndEscapeKeepTheLink()
    {
        const QString kept = QStringLiteral("http://example.org/a,2");
        Globals::gCurQuiz->setURLData(kept);
        QWidget editor;
        auto d = openDialog(editor);
        QSignalSpy updates(d.data(), &addURLScrn::updateURLBtn);
        QTest::keyClicks(d->urlFld(), QStringLiteral("changed"));
        QTest::keyClick(d->urlFld(), Qt::Key_Escape);
        VTRY_VERIFY(d.isNull());
        // The signal is sent on Escape too, though nothing was saved. The spy is an object of its
        // own, so its count can be read after the dialog is destroyed.
        QCOMPARE(updates.count(), 1);
        QCOMPARE(record(), kept);

        d = openDialog(editor);
        // Adding with an empty field would remove the link, so this shows that cancelling discards
        // even that change.
        d->urlFld()->clear();
        QTest::mouseClick(d->cancelBtn(), Qt::LeftButton);
        VTRY_VERIFY(d.isNull());
        QCOMPARE(record(), kept);
    }

    void explanationChoiceNeedsAnExplanation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("choice") << 0 << true;
        QTest::newRow("essay") << 6 << true;
        QTest::newRow("survey") << 7 << false;
        QTest::newRow("rank order") << 10 << false;
    }

    void explanationChoiceNeedsAnExplanation()
    {
        QFETCH(int, kind);
        QFETCH(bool, enabled);
        MediaFixture::reset(QString(), quint8(kind));
        env->prompter.clear();
        // The 3 selects button 2, the choice under test.
        Globals::gCurQuiz->setURLData(QStringLiteral("http://example.org,3"));
        QWidget editor;
        auto d = openDialog(editor);
        QCOMPARE(d->dispType(2)->isEnabled(), enabled);
        // Holds for the disabled rows too: a stored choice stays selected although the user could
        // not pick it for this kind of question.
        QVERIFY(d->dispType(2)->isChecked());
        for (int i : {0, 1, 3})
            QVERIFY(d->dispType(i)->isEnabled());
        d->close();
    }

    void testUrlOpensOnlyWebAddresses()
    {
        // With no record the field starts empty, so the first click below tests an empty address:
        // nothing is opened and, as checked further down, no message appears.
        Globals::gCurQuiz->setURLData(QString());
        QWidget editor;
        auto d = openDialog(editor);
        QTest::mouseClick(d->testURLBtn(), Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        QTest::keyClicks(d->urlFld(), QStringLiteral("example.org/page"));
        QTest::mouseClick(d->testURLBtn(), Qt::LeftButton);
        d->urlFld()->setText(QStringLiteral("https://secure.example.org"));
        QTest::mouseClick(d->testURLBtn(), Qt::LeftButton);
        QCOMPARE(opened, (QList<QUrl>{QUrl("http://example.org/page"), QUrl("https://secure.example.org")}));
        QVERIFY(env->prompter.messages().isEmpty());

        d->urlFld()->setText(QStringLiteral("javascript:alert(1)"));
        QTest::mouseClick(d->testURLBtn(), Qt::LeftButton);
        // The size alone would not prove a refusal, since the handlers catch just http and https;
        // the message checked next does.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(env->prompter.messages(), QStringList{"This address cannot be opened."});
        // Neither a successful test nor a refused one closes the dialog or writes the record.
        QVERIFY(d);
        QCOMPARE(record(), QString());
        d->close();
    }

    // The number decides the places: 1 is the panel while taking, revisiting and reviewing, 2 the
    // review, 3 the explanation, 4 all of them. Here a fraction is not cut as in the dialog: 2.5
    // counts as above 2 and shows with the explanation. A record without a usable number shows
    // nowhere, although the dialog would preselect its first button for one with no number.
    void whereTheLinkShows_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("taking");
        QTest::addColumn<bool>("revisiting");
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("explanation");
        QTest::newRow("none") << "" << false << false << false << false;
        QTest::newRow("with question") << "http://a.org,1" << true << true << true << false;
        QTest::newRow("review only") << "http://a.org,2" << false << false << true << false;
        QTest::newRow("explanation only") << "http://a.org,3" << false << false << false << true;
        QTest::newRow("all") << "http://a.org,4" << true << true << true << true;
        QTest::newRow("fraction above 2") << "http://a.org,2.5" << false << false << false << true;
        QTest::newRow("no number") << "http://a.org,x" << false << false << false << false;
        QTest::newRow("no choice") << "http://a.org" << false << false << false << false;
    }

    void whereTheLinkShows()
    {
        QFETCH(QString, record);
        QFETCH(bool, taking);
        QFETCH(bool, revisiting);
        QFETCH(bool, review);
        QFETCH(bool, explanation);
        QCOMPARE(WebAddress::showsInPanel(record, 0), taking);
        // Unanswered questions revisited before grading (mode 4) are still part of the take.
        QCOMPARE(WebAddress::showsInPanel(record, 4), revisiting);
        // Modes 12 and 13 are both held to the review column, so they must always agree.
        QCOMPARE(WebAddress::showsInPanel(record, 12), review);
        QCOMPARE(WebAddress::showsInPanel(record, 13), review);
        QCOMPARE(WebAddress::showsWithExplanation(record), explanation);
    }
};

VENDREL_TEST_MAIN(TestWebAddress, QApplication)
#include "tst_webAddress.moc"
