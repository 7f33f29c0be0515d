// ctest: half-busy full-stacks
// The error report window: exceptions that reach the event loop from a button,
// a paint and a timer, the report's text, sending it to a local aiosmtpd server
// or through a mailto link, and the ways out (Ignore, Continue, Quit, keys).

#include "platform/SmtpPeer.h"
#include "platform/WebServers.h"
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "maintenance/expReporterScrn.h"
#include "platform/Errors.h"
#include "platform/http/HttpClient.h"
#include "platform/mail/SmtpClient.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

using namespace Globals;

namespace {
// A widget whose first paint fails.
class FailingPaint : public QWidget
{
public:
    // Set by the first throwing paint. A test can also set it beforehand to get a widget that
    // paints without failing.
    bool failed = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The painter is already active when the exception is thrown, so unwinding has to end it
        // before the exception leaves paintEvent.
        QPainter g(this);
        if (!failed) {
            // Set before the throw; otherwise every later repaint would throw again and one fault
            // would give many reports.
            failed = true;
            throw NilObjectException(QStringLiteral("nothing to paint"));
        }
    }
};

// Headers arrive as pairs of name and value. The first pair whose name matches without regard to
// case wins, and a missing header gives an empty string.
QString header(const QJsonObject &message, const QString &name)
{
    for (const QJsonValue &h : message.value(QStringLiteral("headers")).toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    return QString();
}

// Keeps the plain messages and leaves out other kinds of prompts, in the order they were shown.
QStringList messages(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown())
        if (s.kind == "message")
            out << s.text;
    return out;
}

// How many report windows are up.
int openReports()
{
    // Counts by object name among visible top-level widgets, so a closed window that has not been
    // deleted yet does not count.
    const QWidgetList all = QApplication::topLevelWidgets();
    return int(std::count_if(all.begin(), all.end(),
                             [](QWidget *t) { return t->isVisible() && t->objectName() == "expReporterScrn"; }));
}

expReporterScrn *reporter(QWidget *w)
{
    return qobject_cast<expReporterScrn *>(w);
}
} // namespace

// Two tests throw real exceptions into the event loop and check what the report window makes of
// them; the others open it through withReport with a fixed text and try its buttons and keys. The
// base class supplies windowReports, the reports raised, and programEnds, which counts requests to
// end the program, so Quit can be tested while the process lives on.
class TestExpReporterScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void oneReportPerException_data();
    void oneReportPerException();
    void secondErrorIsCounted();
    void sentBySmtp();
    void sendFailure_data();
    void sendFailure();
    void mailtoLink();
    void quitWritesSettings();
    void keys();

private:
    // Opens a report window for a made-up report, runs steps in it once it is up.
    void withReport(std::function<void(expReporterScrn *)> steps)
    {
        // Registered first because showReport does not return until the window is closed. The
        // steps wait for exposure, since key presses and focus changes need a window that is
        // really up.
        expectModal(QStringLiteral("expReporterScrn"), [steps](QWidget *w) {
            QVERIFY(reporter(w));
            QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
            steps(reporter(w));
        });
        // The text is handed over directly and nothing is thrown, so these tests do not have to
        // announce an expected error report.
        expReporterScrn::showReport(QStringLiteral("Error: OutOfBoundsException\nqData::answer(int)"));
    }
    // Changes the settings in memory to a server on this machine. Authentication is off, so
    // sentBySmtp can expect a message without a login.
    void useMailServer(quint16 port)
    {
        gPrefs->prEmailServer = QStringLiteral("127.0.0.1");
        gPrefs->prEmailPort = port;
        gPrefs->prEmailUser = QStringLiteral("mary.teacher@school.example.org");
        gPrefs->prEmailAuth = false;
    }
};

// Each place throws a different exception type, so the kind in the report's first line also proves
// that the report came from the intended place.
void TestExpReporterScrn::oneReportPerException_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("kind");
    QTest::newRow("button handler") << "button"
                                    << "OutOfBoundsException";
    QTest::newRow("paint handler") << "paint"
                                   << "NilObjectException";
    QTest::newRow("timer") << "timer"
                           << "KeyNotFoundException";
}

void TestExpReporterScrn::oneReportPerException()
{
    QFETCH(QString, where);
    QFETCH(QString, kind);
    QWidget host;
    host.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Go"), &host);
    QObject::connect(button, &QPushButton::clicked, [] { throw OutOfBoundsException(QStringLiteral("row 7")); });
    auto *painter = new FailingPaint;
    painter->setParent(&host);
    painter->setGeometry(100, 0, 100, 100);
    // The rows "button" and "timer" switch the failing paint off, so that they produce one
    // exception and not two.
    painter->failed = where != "paint";
    // Hidden explicitly, because a child that is not would be shown together with its parent and
    // the paint row would throw during host.show(), before the report is expected.
    painter->hide();
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));

    QString shown;
    int windows = 0;
    // Announced before anything is thrown.
    expectErrorReports(1);
    expectModal(QStringLiteral("expReporterScrn"), [&](QWidget *w) {
        expReporterScrn *r = reporter(w);
        QVERIFY(r);
        QVERIFY(r->isModal());
        // Kept in a variable and compared after the window has closed. A check that fails inside
        // this handler leaves the handler and not the test function, so an early exit shows up
        // outside as a count of 0.
        windows = openReports();
        shown = r->errFld()->toPlainText();
        QCOMPARE(r->windowTitle(), QStringLiteral("Error Reporting"));
        QCOMPARE(r->errVersTxt()->text(), QStringLiteral("Vendrel v. 2019.1"));
        QVERIFY(!(r->windowFlags() & Qt::WindowCloseButtonHint));
        if (where == "button")
            screenshot(r, QStringLiteral("expReporterScrn"));
        click(r->ignoreBtn());
    });
    if (where == "button") {
        click(button);
    } else if (where == "paint") {
        painter->show();
        // repaint() paints at once instead of waiting for the event loop, so the exception passes
        // through paintEvent within this call.
        painter->repaint();
    } else {
        QTimer::singleShot(0, [] { throw KeyNotFoundException(QStringLiteral("no such key")); });
    }
    // The timer row throws once the event loop runs, which happens while this line waits. The
    // other two rows may already have their report by now.
    VTRY_COMPARE(windowReports.size(), 1);
    VTRY_VERIFY(!topWindow("expReporterScrn"));
    QCOMPARE(windows, 1);
    QCOMPARE(programEnds, 0);

    // "Error: " and the kind, the cleaned frames, then the versions, date and request.
    const QStringList lines = shown.split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("Error: ") + kind);
    // One line for the error and three at the end leave room for at least one frame only when
    // there are more than four lines.
    QVERIFY2(lines.size() > 4, qPrintable(shown));
    QCOMPARE(shown, windowReports.first() + "\nVendrel v. 2019.1\n" +
                        QLocale().toString(gToday().date(), QLocale::ShortFormat) +
                        "\n *Please feel free to add your comments.");
    // Drops the first line and the last three. With ten lines, mid(1, 6) keeps the six frames in
    // between.
    const QStringList frames = lines.mid(1, lines.size() - 4);
    for (const QString &f : frames) {
        QVERIFY2(!f.trimmed().isEmpty(), qPrintable(shown));
        QVERIFY2(!f.contains("_Z"), qPrintable(f)); // demangled, not raw symbols
    }
}

// An exception while the report is open is counted in it; no second window stacks up.
void TestExpReporterScrn::secondErrorIsCounted()
{
    // All three exceptions count as reports, the one that opens the window and the two that arrive
    // while it is open.
    expectErrorReports(3);
    // Starts at a value the window cannot give, so a handler that did not run fails the comparison
    // at the end.
    int moreErrors = -1;
    int windows = 0;
    expectModal(QStringLiteral("expReporterScrn"), [&](QWidget *w) {
        // Both timers fire while VTRY_COMPARE below runs the event loop, which is when the report
        // window is already open.
        QTimer::singleShot(0, [] { throw RegExException(); });
        QTimer::singleShot(0, [] { throw TypeMismatchException(); });
        VTRY_COMPARE(reporter(w)->moreErrors(), 2);
        QVERIFY(reporter(w)->moreErrLbl()->isVisible());
        QCOMPARE(reporter(w)->moreErrLbl()->text(),
                 QStringLiteral("2 more errors occurred while this window was open."));
        moreErrors = reporter(w)->moreErrors();
        windows = openReports();
        click(reporter(w)->ignoreBtn());
    });
    QTimer::singleShot(0, [] { throw OutOfBoundsException(); });
    VTRY_COMPARE(windowReports.size(), 3);
    VTRY_VERIFY(!topWindow("expReporterScrn"));
    QCOMPARE(moreErrors, 2);
    QCOMPARE(windows, 1);
}

void TestExpReporterScrn::sentBySmtp()
{
    SmtpPeer peer({});
    // Port 0 means that the server process did not come up. Stopping here gives a clear reason
    // instead of a later failure to send.
    QVERIFY2(peer.port(), "the SMTP test server did not start: is python3-aiosmtpd installed?");
    useMailServer(peer.port());
    QString before;
    withReport([&](expReporterScrn *r) {
        QTextEdit *field = r->errFld();
        field->moveCursor(QTextCursor::End);
        field->insertPlainText(QStringLiteral(" It happened after printing."));
        // Taken after the extra sentence is inserted, so the comparisons below prove that the
        // user's own comment is sent and also stays in the field.
        before = field->toPlainText();
        click(r->reportBtn());
        // Checked straight after the click, before the event loop gets a chance to finish the
        // sending.
        QVERIFY(!r->reportBtn()->isEnabled()); // no second report while this one goes
        VTRY_COMPARE(r->statusLbl()->text(), QStringLiteral("Your message was sent. Thank you."));
        QCOMPARE(field->toPlainText(), before); // the report stays
        QVERIFY(!r->reportBtn()->isVisible());
        QCOMPARE(r->ignoreBtn()->myCaption, QStringLiteral("Continue"));
        screenshot(r, QStringLiteral("expReporterScrn_sent"));
        click(r->ignoreBtn());
    });
    QCOMPARE(programEnds, 0);
    const QList<QJsonObject> sent = peer.records(QStringLiteral("message"));
    QCOMPARE(sent.size(), 1);
    const QJsonObject &m = sent.first();
    QCOMPARE(m.value("subject").toString(), QStringLiteral("Vendrel v. 2019.1 error"));
    QCOMPARE(header(m, "X-Mailer"), QStringLiteral("Vendrel Notification"));
    QCOMPARE(m.value("mail_from").toString(), gPrefs->prEmailUser);
    QCOMPARE(m.value("rcpt_tos").toArray().toVariantList(), QVariantList{expReporterScrn::supportMailbox()});
    QVERIFY(m.value("login").isNull());
    // Mail uses CRLF line ends and the body may end in a line break, so both are evened out before
    // comparing with the field's text.
    QCOMPARE(m.value("body").toString().trimmed().replace("\r\n", "\n"), before);
    QVERIFY(messages(env->prompter).isEmpty());
}

void TestExpReporterScrn::sendFailure_data()
{
    QTest::addColumn<QString>("server"); // "none": nothing listens; "refusing": the server rejects the recipient
    QTest::newRow("no server") << "none";
    QTest::newRow("server refuses") << "refusing";
}

void TestExpReporterScrn::sendFailure()
{
    QFETCH(QString, server);
    // Declared outside the branch so that the refusing server lives until the report window has
    // closed.
    std::unique_ptr<SmtpPeer> peer;
    if (server == "refusing") {
        peer = std::make_unique<SmtpPeer>(QStringList{"--reject-rcpt", "550 No such user"});
        QVERIFY(peer->port());
        useMailServer(peer->port());
    } else {
        // A port number just found to be free, so the connection attempt meets no listener.
        useMailServer(WebServers::freePort());
    }
    withReport([&](expReporterScrn *r) {
        const QString before = r->errFld()->toPlainText();
        click(r->reportBtn());
        // The button is disabled while sending, so its return to enabled marks the end of the
        // attempt. The message, the status and the caption are checked after that.
        VTRY_VERIFY(r->reportBtn()->isEnabled());
        QCOMPARE(messages(env->prompter),
                 QStringList{"There was an error sending the email. \nPlease copy the error message and send to " +
                             expReporterScrn::supportMailbox() + " using your email client.\nThank you."});
        QCOMPARE(r->statusLbl()->text(), QStringLiteral("The email was not sent."));
        // The message asks the user to copy the report into a mail of their own, so a failure must
        // not clear or change the text.
        QCOMPARE(r->errFld()->toPlainText(), before);
        QVERIFY(r->reportBtn()->isVisible());
        QCOMPARE(r->ignoreBtn()->myCaption, QStringLiteral("Ignore"));
        click(r->ignoreBtn());
    });
    QCOMPARE(programEnds, 0);
}

// Without complete e-mail settings the report goes to the mail client, fully percent-encoded.
void TestExpReporterScrn::mailtoLink()
{
    gPrefs->prEmailServer = QStringLiteral("mail.example.org");
    // Port 0 makes the settings incomplete although a server is named, and that is what sends the
    // report to the mail client.
    gPrefs->prEmailPort = 0;
    withReport([&](expReporterScrn *r) {
        // Holds the characters that would break a mailto link if left as they are: & and = split
        // fields, ? and # end parts, and % starts an escape. The line break must become %0D%0A and
        // the accented letter its two UTF-8 bytes, %C3%A9.
        r->errFld()->setPlainText(QStringLiteral("a&b=c?d%e #1\nf\u00e9"));
        click(r->reportBtn());
        QVERIFY(!r->reportBtn()->isVisible());
        QCOMPARE(r->ignoreBtn()->myCaption, QStringLiteral("Continue"));
        QCOMPARE(r->errScrnSocket()->isSending(), false);
        click(r->ignoreBtn());
    });
    QCOMPARE(LinkRecorder::instance().opened().size(), 1);
    // Compared in encoded form, because a decoded URL would hide whether the special characters
    // were escaped.
    QCOMPARE(LinkRecorder::instance().opened().first().toEncoded(),
             "mailto:" + expReporterScrn::supportMailbox().toUtf8() +
                 "?subject=Vendrel%20v.%202019.1%20error&body=a%26b%3Dc%3Fd%25e%20%231%0D%0Af%C3%A9");
}

void TestExpReporterScrn::quitWritesSettings()
{
    const QString file = vdrPrefs::settingsFilePath();
    // Changed in memory and marked as unsaved, so Quit has something to write.
    gPrefs->prSkippedVersion = 20350;
    gPrefs->prefFileDirty = true;
    withReport([&](expReporterScrn *r) { click(r->quitBtn()); });
    QCOMPARE(programEnds, 1);
    QVERIFY(!gPrefs->prefFileDirty);
    // A new object loads its values from the settings file, so finding 20350 in it proves that the
    // value reached the disk and not just gPrefs.
    vdrPrefs reread;
    QCOMPARE(reread.prSkippedVersion, quint16(20350));
    QVERIFY(QFileInfo::exists(file));
}

// Return in the report field is a new line; Return or Escape elsewhere go on, never quit.
void TestExpReporterScrn::keys()
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        bool closed = false;
        withReport([&](expReporterScrn *r) {
            // Closing may delete the window, so the wait below accepts both a null pointer and a
            // hidden window.
            QPointer<expReporterScrn> w = r;
            if (key == Qt::Key_Return) {
                r->errFld()->setFocus();
                const int before = r->errFld()->document()->blockCount();
                QTest::keyClick(r->errFld(), Qt::Key_Return);
                QCOMPARE(r->errFld()->document()->blockCount(), before + 1);
                QVERIFY(w->isVisible());
            }
            // Takes the focus away from the text field first; there Return would add another line
            // instead of closing the window.
            r->errFld()->clearFocus();
            r->setFocus();
            QTest::keyClick(r, key);
            VTRY_VERIFY(!w || !w->isVisible());
            closed = true;
        });
        // Stays false when a check inside the steps failed and left them early, so each key has to
        // get through all of its steps.
        QVERIFY(closed);
        QCOMPARE(programEnds, 0);
    }
}

VENDREL_WINDOW_TEST_MAIN(TestExpReporterScrn)
#include "tst_expReporterScrn.moc"
