// ctest: busy
// The dialog seam: what the strict scripted prompter refuses, and the widget
// prompter's own dialogs (folder chooser, print dialog) driven offscreen.

#include "platform/PageSetup.h"
#include "platform/PrintJob.h"
#include "platform/widgets/PrinterJob.h"
#include "platform/widgets/WidgetPrompter.h"
#include "support/PrintChecks.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using PrintChecks::letterSetup;

namespace {
// Builds the two-button question that the scripted cases ask. Only the message and two captions
// are set, so alternate and escape keep the defaults of Prompter::Question; escapeAnswer() fills
// those two in itself.
Prompter::Question question(const QString &message)
{
    Prompter::Question q;
    q.message = message;
    q.action = QStringLiteral("Delete");
    q.cancel = QStringLiteral("Keep");
    return q;
}

// Runs f on the modal dialog of type D that the next event loop turn shows.
template <typename D, typename F> void onNextDialog(F f)
{
    // Must be armed before the call that opens the dialog, because that call blocks: the zero
    // timer fires inside the dialog's own event loop. The callers capture their locals by
    // reference, which works since they are still blocked in that call when f runs.
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        // QVERIFY returns from this lambda, not from the test function, so f is not handed a null
        // dialog when the modal widget is missing or of another type.
        QVERIFY(d);
        f(d);
    });
}

// Has pdftotext write to its standard output ("-") and returns that. A tool that does not start,
// runs past 30 seconds or exits with an error gives a null string, which the caller sees as a
// count of 0 pages.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Answers for the scripted prompter are queued before the question is asked, then its records
// (unexpected, leftOver, shown) are compared. Cases that ask through Prompter::instance() first
// create a TestEnvironment, whose prompter is the one that answers. Cases with a WidgetPrompter
// arm onNextDialog before each blocking call, gather what they need while the dialog is open, and
// compare after it has closed.
class TestPrompters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersMustMeetTheirQuestions_data();
    void answersMustMeetTheirQuestions();
    void answersLeftOverAreReported();
    void escapeAnswer_data();
    void escapeAnswer();
    void colourAndFolderRequestsAreRecorded();
    void scriptedPrintWritesThePdf();
    void folderDialogShowsItsPromptAndActionCaption();
    void openDialogShowsItsPromptAndActionCaption();
    void saveDialogAddsTheExtensionBeforeAskingToReplace();
    void printDialogYieldsThePrinterAsSetUp();
};

void TestPrompters::answersMustMeetTheirQuestions_data()
{
    QTest::addColumn<QString>("expected"); // empty: any question
    // True queues an Escape instead of the Action answer; the answer column then holds what that
    // Escape comes to for the question asked.
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refused");
    QTest::newRow("any question") << QString() << false << int(Prompter::Action) << false;
    QTest::newRow("the question expected") << "Delete it?" << false << int(Prompter::Action) << false;
    // Another question gets its safe answer, not the one meant for a different question.
    QTest::newRow("another question") << "Save it?" << false << int(Prompter::Cancel) << true;
    QTest::newRow("Escape, the question expected") << "Delete it?" << true << int(Prompter::Cancel) << false;
}

void TestPrompters::answersMustMeetTheirQuestions()
{
    QFETCH(QString, expected);
    QFETCH(bool, escape);
    QFETCH(int, answer);
    QFETCH(bool, refused);
    ScriptedPrompter p;
    // The one-argument queueAnswer accepts whichever question comes, so an empty expected text has
    // to take that branch rather than be passed on as a text to match.
    if (escape)
        p.queueEscape(expected);
    else if (expected.isEmpty())
        p.queueAnswer(Prompter::Action);
    else
        p.queueAnswer(Prompter::Action, expected);
    // The table holds answers as int, so the enum is converted to give QCOMPARE two operands of
    // one type.
    QCOMPARE(int(p.ask(question(QStringLiteral("Delete it?")))), answer);
    QCOMPARE(p.unexpected().size(), refused ? 1 : 0);
    // A refused answer is used up as well: in the "another question" row the queue is empty
    // afterwards, and the mismatch shows in unexpected() alone.
    QVERIFY(p.leftOver().isEmpty());
}

void TestPrompters::answersLeftOverAreReported()
{
    ScriptedPrompter p;
    p.queueAnswer(Prompter::Action, QStringLiteral("Delete it?"));
    p.queueEscape();
    p.queuePath(QStringLiteral("/tmp/a.vdr2"));
    // nullopt plays a colour dialog that the user cancels; it is still a queued answer and is
    // reported as "colour: cancel".
    p.queueColor(std::nullopt);
    p.queuePrint(QStringLiteral("/tmp/out.pdf"));
    p.queuePageSetup(QStringLiteral("setup"));
    QCOMPARE(p.ask(question(QStringLiteral("Delete it?"))), Prompter::Action);
    // The ask above took the first answer, so the Escape is what remains as "answer to: a
    // question", having named none. The list goes by kind and not by order of queueing: the page
    // setup was queued last but stands third, after the path.
    QCOMPARE(p.leftOver(), (QStringList{"answer to: a question", "path: /tmp/a.vdr2", "page setup: setup",
                                        "colour: cancel", "print: /tmp/out.pdf"}));
    p.clear();
    QVERIFY(p.leftOver().isEmpty());

    // An unasked dialog is answered safely and noted.
    QCOMPARE(p.ask(question(QStringLiteral("Delete it?"))), Prompter::Cancel);
    // With nothing queued, these calls return what a cancelled dialog would: an empty path, no
    // colour, no print job.
    QCOMPARE(p.openFile(QStringLiteral("Open"), QString(), QString(), QString()), QString());
    QCOMPARE(p.chooseColor(QStringLiteral("Colour"), Qt::red), std::nullopt);
    QVERIFY(!p.print(QStringLiteral("List"), QString(), true));
    // One entry for each of the four unanswered calls; the ask that met its queued answer added
    // none.
    QCOMPARE(p.unexpected().size(), 4);
}

void TestPrompters::escapeAnswer_data()
{
    // An empty caption means that the question has no such button. The escape column is the answer
    // that Escape is set to give, the answer column the one it must come to once missing buttons
    // are allowed for.
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << "Keep"
                            << "" << int(Prompter::Cancel) << int(Prompter::Cancel);
    QTest::newRow("the action keeps data") << "Continue to Save"
                                           << "" << int(Prompter::Action) << int(Prompter::Action);
    QTest::newRow("the third button") << "Delete"
                                      << "Keep" << int(Prompter::Alternate) << int(Prompter::Alternate);
    // Escape points at Cancel, but there is no such button, so it falls back to Action, the one
    // button left.
    QTest::newRow("no cancel button") << ""
                                      << "" << int(Prompter::Cancel) << int(Prompter::Action);
    // Escape points at a third button that is not there and falls back to Cancel, which is.
    QTest::newRow("no third button") << "Keep"
                                     << "" << int(Prompter::Alternate) << int(Prompter::Cancel);
}

// Checks the rule twice: from the question itself, and through a scripted prompter with a queued
// Escape, so that scripted tests get the answer the question promises.
void TestPrompters::escapeAnswer()
{
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(int, escape);
    QFETCH(int, answer);
    Prompter::Question q = question(QStringLiteral("Really?"));
    q.cancel = cancel;
    q.alternate = alternate;
    q.escape = Prompter::Answer(escape);
    QCOMPARE(int(q.escapeAnswer()), answer);
    ScriptedPrompter p;
    p.queueEscape();
    QCOMPARE(int(p.ask(q)), answer);
}

void TestPrompters::colourAndFolderRequestsAreRecorded()
{
    TestEnvironment env;
    env.prompter.queueColor(QColor(Qt::blue));
    env.prompter.queuePath(QStringLiteral("/tmp"));
    // Asked through the global instance as application code would do it; getting blue back shows
    // that the environment's prompter is the one installed.
    QCOMPARE(Prompter::instance().chooseColor(QStringLiteral("Choose a Text Color"), Qt::white), QColor(Qt::blue));
    QCOMPARE(Prompter::instance().chooseFolder(QStringLiteral("Backup"), QString(), QString(),
                                               QStringLiteral("Back Up Here")),
             QStringLiteral("/tmp"));
    const QList<ScriptedPrompter::Shown> &shown = env.prompter.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).kind, QStringLiteral("color"));
    // The detail of a colour request is the colour the dialog was to start from, here white, and
    // not the blue that was answered.
    QCOMPARE(shown.at(0).detail, QStringLiteral("#ffffff"));
    QCOMPARE(shown.at(1).kind, QStringLiteral("folder"));
    QCOMPARE(shown.at(1).text, QStringLiteral("Backup"));
    QCOMPARE(shown.at(1).detail, QStringLiteral("Back Up Here"));
}

void TestPrompters::scriptedPrintWritesThePdf()
{
    TestEnvironment env;
    const QString pdf = env.home() + QStringLiteral("/out.pdf");
    // The 2 and 3 come back as the job's fromPage and toPage, as if the user had typed that range
    // into the dialog.
    env.prompter.queuePrint(pdf, 2, 3);
    std::unique_ptr<PrintJob> job = Prompter::instance().print(QStringLiteral("Report"), letterSetup(), true);
    QVERIFY(job);
    QCOMPARE(job->fromPage(), 2);
    QCOMPARE(job->toPage(), 3);
    // In points: 8.5 by 11 inches is 612 by 792, and 36 off each side leaves 540 by 720. The
    // origin is the corner of the printable area, not of the sheet.
    QCOMPARE(job->pageRect(), QRectF(0, 0, 540, 720)); // letter less half-inch margins
    {
        // The painter lives in a block of its own so that it ends before the job, which owns the
        // device it paints on, is destroyed.
        QPainter g;
        QVERIFY(job->begin(g));
        g.drawText(QPointF(0, 20), QStringLiteral("First sheet"));
        QVERIFY(job->newPage());
        g.drawText(QPointF(0, 20), QStringLiteral("Second sheet"));
    }
    // Releases the job before pdftotext opens the file, so nothing of the print run still holds it
    // while it is read.
    job.reset();
    // pdftotext ends each page with a form feed; skipping empty parts drops the piece after the
    // last one, so two sheets count as 2 and not 3.
    const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    // The range is reported but does not filter: both sheets drawn come out, the first included,
    // although the range starts at page 2. Leaving out pages is up to the code that draws.
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).trimmed(), QStringLiteral("First sheet"));
    QCOMPARE(pages.at(1).trimmed(), QStringLiteral("Second sheet"));
}

// The widths of a file dialog's shown controls, by name, and the text of its prompt line
// with whether that line is whole (empty when it has none).
struct DialogLook
{
    // Keyed by object name; controls that are hidden or have no name are left out.
    QMap<QString, int> widths;
    QString prompt;
    bool promptWhole = false;
    QString title;
    QString caption;
    bool captionWhole = false;
};

// Copies plain values out of the dialog, so the result can be compared after the dialog is gone.
static DialogLook lookAt(QFileDialog *d)
{
    DialogLook look;
    look.title = d->windowTitle();
    look.caption = d->labelText(QFileDialog::Accept);
    // The accept button is found by its text, so captionWhole stays false when no visible button
    // carries the caption, as well as when the button is narrower than its size hint.
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->isVisible() && b->text() == look.caption)
            look.captionWhole = b->width() >= b->sizeHint().width();
    for (QWidget *c : d->findChildren<QWidget *>())
        if (c->isVisible() && !c->objectName().isEmpty() && c->objectName() != u"promptLine")
            look.widths.insert(c->objectName(), c->width());
    if (auto *line = d->findChild<QLabel *>(QStringLiteral("promptLine")); line && line->isVisible()) {
        look.prompt = line->text();
        // The line counts as whole when the label is tall enough for its text wrapped at the
        // present width and also wide enough for the first word, "Select" in the folder test.
        look.promptWhole = line->height() >= line->heightForWidth(line->width()) &&
                           line->width() >= line->fontMetrics().horizontalAdvance(line->text().section(u' ', 0, 0));
    }
    return look;
}

// The folder chooser says what to choose above its controls, which keep the room they have
// without a prompt, and names its button as the caller asks, the caption whole.
void TestPrompters::folderDialogShowsItsPromptAndActionCaption()
{
    TestEnvironment env;
    QDir(env.home()).mkpath(QStringLiteral("Backups"));
    const QString folder = env.home() + QStringLiteral("/Backups");
    const QString prompt = QStringLiteral("Select the directory where the backed up folders should be stored.");
    // Created directly, so real dialogs open whatever prompter the environment has put in place.
    WidgetPrompter real;
    DialogLook plain, prompted;
    QString picture;
    onNextDialog<QFileDialog>([&](QFileDialog *d) {
        plain = lookAt(d);
        d->reject();
    });
    QCOMPARE(real.chooseFolder(QStringLiteral("Backup Location"), QString(), folder, QStringLiteral("Back Up Here")),
             QString());
    // Looked at while open, judged once closed: a failing check never leaves the dialog open.
    onNextDialog<QFileDialog>([&](QFileDialog *d) {
        prompted = lookAt(d);
        picture = saveScreenshot(d, QStringLiteral("folder-dialog-with-prompt"));
        // accept() is protected in QFileDialog and public in QDialog; as it is virtual, the cast
        // still reaches the file dialog's version.
        static_cast<QDialog *>(d)->accept(); // QFileDialog's own accept, as its button does
    });
    QCOMPARE(real.chooseFolder(QStringLiteral("Backup Location"), prompt, folder, QStringLiteral("Back Up Here")),
             folder);
    QCOMPARE(prompted.caption, QStringLiteral("Back Up Here"));
    QVERIFY(plain.captionWhole && prompted.captionWhole);
    QCOMPARE(prompted.title, QStringLiteral("Backup Location"));
    QCOMPARE(prompted.prompt, prompt);
    QVERIFY(prompted.promptWhole);
    QVERIFY(plain.prompt.isEmpty());
    // Runs over the controls of the dialog without a prompt: value() gives 0 for a name that is
    // missing, so a control that vanished fails just as one that shrank does. Controls that are
    // new with the prompt are not looked at.
    for (auto it = plain.widths.cbegin(); it != plain.widths.cend(); ++it)
        QVERIFY2(
            prompted.widths.value(it.key()) >= it.value(),
            qPrintable(it.key() + QStringLiteral(" %1 < %2").arg(prompted.widths.value(it.key())).arg(it.value())));
    // saveScreenshot returns an empty string on success, otherwise a message for the log.
    QVERIFY2(picture.isEmpty(), qPrintable(picture));
}

// The open dialog says what to choose and names its button as the caller asks.
void TestPrompters::openDialogShowsItsPromptAndActionCaption()
{
    TestEnvironment env;
    // An empty file is enough: the dialog needs it to exist, and its content is not read here.
    QFile picture(env.home() + QStringLiteral("/Leaf.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    WidgetPrompter real;
    QString caption, title;
    QStringList labels;
    onNextDialog<QFileDialog>([&](QFileDialog *d) {
        caption = d->labelText(QFileDialog::Accept);
        title = d->windowTitle();
        for (QLabel *l : d->findChildren<QLabel *>())
            if (l->isVisible())
                labels << l->text();
        // The suffix is added once per visible button with that text, so the comparison with
        // "Select on its button" below also fails if there are two.
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->isVisible() && b->text() == QStringLiteral("Select"))
                caption += QStringLiteral(" on its button");
        d->selectFile(QStringLiteral("Leaf.png"));
        VERIFY_SCREENSHOT(d, QStringLiteral("open-dialog-with-prompt"));
        static_cast<QDialog *>(d)->accept();
    });
    QCOMPARE(real.openFile(QStringLiteral("Select a Sound"), QStringLiteral("Select a picture, sound, or video file."),
                           env.home(), QStringLiteral("Pictures (*.png)"), QStringLiteral("Select")),
             env.home() + QStringLiteral("/Leaf.png"));
    QCOMPARE(title, QStringLiteral("Select a Sound"));
    QCOMPARE(caption, QStringLiteral("Select on its button"));
    QVERIFY2(labels.contains(QStringLiteral("Select a picture, sound, or video file.")), qPrintable(labels.join('|')));

    // The scripted prompter keeps both for the windows' tests.
    env.prompter.queuePath(QStringLiteral("/tmp/a.png"));
    Prompter::instance().openFile(QStringLiteral("Title"), QStringLiteral("Prompt"), QString(), QString(),
                                  QStringLiteral("Select"));
    QCOMPARE(env.prompter.shown().last().kind, QStringLiteral("open"));
    QCOMPARE(env.prompter.shown().last().explanation, QStringLiteral("Prompt"));
    QCOMPARE(env.prompter.shown().last().detail, QStringLiteral("Select"));
}

// A name typed without the filter's extension gets it, and a file of the longer
// name is asked about before it is replaced.
void TestPrompters::saveDialogAddsTheExtensionBeforeAskingToReplace()
{
    TestEnvironment env;
    const QString folder = env.home();
    // Typing "Key" can meet this file only once ".rtf" has been added, which is what makes the
    // replace question appear.
    QFile existing(folder + QStringLiteral("/Key.rtf"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    WidgetPrompter real;
    const QString filter = QStringLiteral("RTF (*.rtf *.RTF)");
    QString suggested, replaceQuestion;
    onNextDialog<QFileDialog>([&](QFileDialog *d) {
        // Read before selectFile replaces the suggested name; value(0) gives an empty string if
        // nothing is selected.
        suggested = d->selectedFiles().value(0);
        d->selectFile(QStringLiteral("Key"));
        // Armed before accept(), which blocks in the message box until Yes is clicked; set
        // afterwards, it would come too late.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            replaceQuestion = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog *>(d)->accept();
    });
    QCOMPARE(real.saveFile(QStringLiteral("Export As RTF"), QString(), folder, QStringLiteral("Biology.rtf"), filter),
             folder + QStringLiteral("/Key.rtf"));
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Biology.rtf"));
    // The question names the longer file, which shows that the extension was added before the
    // check for an existing file.
    QVERIFY2(replaceQuestion.contains(QStringLiteral("Key.rtf")), qPrintable(replaceQuestion));

    // A name with an extension of its own is taken as typed; a new file is not asked about.
    onNextDialog<QFileDialog>([&](QFileDialog *d) {
        d->selectFile(QStringLiteral("Notes.txt"));
        static_cast<QDialog *>(d)->accept();
    });
    QCOMPARE(real.saveFile(QStringLiteral("Export As RTF"), QString(), folder, QStringLiteral("Biology.rtf"), filter),
             folder + QStringLiteral("/Notes.txt"));
}

void TestPrompters::printDialogYieldsThePrinterAsSetUp()
{
    TestEnvironment env;
    WidgetPrompter real;
    onNextDialog<QPrintDialog>([](QPrintDialog *d) { d->reject(); });
    // A rejected dialog gives a null job, so callers must test the pointer before they draw.
    QVERIFY(!real.print(QStringLiteral("Class List"), letterSetup(), true));

    bool offersRange = false;
    onNextDialog<QPrintDialog>([&](QPrintDialog *d) {
        offersRange = d->testOption(QAbstractPrintDialog::PrintPageRange);
        // Sends the output to a file in the test's home, so accepting the dialog does not put
        // anything on a real printer.
        d->printer()->setOutputFileName(env.home() + QStringLiteral("/dialog.pdf"));
        d->accept();
    });
    std::unique_ptr<PrintJob> job = real.print(QStringLiteral("Class List"), letterSetup(), true);
    QVERIFY(job);
    QVERIFY(offersRange);
    // QPrinter is no QObject, so the paint device is narrowed with dynamic_cast, not qobject_cast.
    auto *printer = dynamic_cast<QPrinter *>(job->device());
    QVERIFY(printer);
    QCOMPARE(printer->docName(), QStringLiteral("Class List"));
    // Read after the dialog: the page that was set up.
    QCOMPARE(job->pageRect().size().toSize(), QSize(540, 720));
}

VENDREL_TEST_MAIN(TestPrompters, QApplication)
#include "tst_prompters.moc"
