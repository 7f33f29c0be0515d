// ctest: half-busy
#include "editor/EditorWindow.h"
#include "platform/WebServers.h"
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/Globals.h"
#include "editor/create2.h"
#include "exchange/CreateXMLScrn.h"
#include "exchange/SampleDLScrn.h"
#include "exchange/importAddCtr.h"
#include "exchange/importStartCtr.h"
#include "exchange/importStartScrn.h"
#include "model/vdrQuiz.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Globals;

// The import window at each of its steps, the catalogue entry and the sample
// downloads pass the window audit.
class tst_exchangeAudit : public AuditTable
{
    Q_OBJECT

protected:
    void rows() override;
    void setUpTest() override { App::instance().isNewLaunch = false; }
    // An import window closed after a successful import hands its questions to the editor, which
    // marks the quiz dirty again. So the windows are closed and pending events run first, and the
    // flags are cleared last, letting the editor go without asking to save.
    void tearDownTest() override
    {
        while (QWidget *w = topWindow(QStringLiteral("importStartScrn")))
            w->close();
        QTest::qWait(0);
        if (create2 *editor = create2::openEditor()) {
            editor->quizDirty = false;
            editor->questionDirty = false;
        }
    }

private:
    // The import window, opened from the editor and taken to step (0: before a file is opened;
    // 7: after the import).
    importStartScrn *importAt(int step);
    QTemporaryDir m_dir;
    WebServers::PythonServer m_web;
};

// Gives null when the editor or window does not appear or the file cannot be written, so callers
// must check the result before using it.
importStartScrn *tst_exchangeAudit::importAt(int step)
{
    create2 *editor = openEditorAtBuiltSize();
    if (!editor)
        return nullptr;
    importStartScrn *w = importStartScrn::openImport();
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        return nullptr;
    if (step == 0)
        return w;
    const QString path = m_dir.filePath(QStringLiteral("capitals.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    // A blank line parts the two questions and "*" marks a right answer; the second question has
    // two.
    f.write("1) What is the capital of France?\na) Berlin\n*b) Paris\nc) Rome\n\n"
            "2) Which are prime numbers?\n*A) 2\nB) 4\n*C) 5");
    f.close();
    // The path is queued before the click because the click itself brings up the file dialog that
    // takes it.
    env->prompter.queuePath(path);
    click(w->myImportStartCtr()->OpenBtn());
    env->prompter.clear();
    QComboBox *menu = w->myImportAddCtr()->typeMenu();
    menu->setFocus();
    // Next stays disabled until a question kind is chosen, so the menu is moved to row 1 by
    // keyboard before any step is taken.
    while (menu->currentIndex() < 1)
        QTest::keyClick(menu, Qt::Key_Down);
    // Opening the file already shows step 1, so step - 1 clicks are needed: two for step 3, and
    // six for step 7, the sixth being the click on Import.
    for (int s = 1; s < step; ++s)
        click(w->myImportAddCtr()->nextBtn());
    return w;
}

void tst_exchangeAudit::rows()
{
    // Close and minimise; no zoom.
    const WindowAudit::Expect import{{true, true, false}};
    for (int step = 0; step <= 7; ++step) {
        const QString row = step == 0   ? QStringLiteral("import, opening")
                            : step == 7 ? QStringLiteral("import, done")
                                        : QStringLiteral("import, step %1").arg(step);
        // The steps run after this loop has ended, so step and import are captured by copy.
        QTest::newRow(qPrintable(row)) << AuditSteps([=, this] {
            importStartScrn *w = importAt(step);
            QVERIFY(w);
            WindowAudit::verify(w, import, QStringLiteral("importStartScrn_%1").arg(step));
        });
    }
    QTest::newRow("catalogue entry") << AuditSteps([] {
        // No editor is opened in this row, so the current quiz is made here.
        gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Fractions.vdr2"));
        gCurQuiz->setParamsDefault();
        CreateXMLScrn *w = CreateXMLScrn::showEntry();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        WindowAudit::verify(w, {{true, true, true}}, QStringLiteral("CreateXMLScrn"));
    });
    QTest::newRow("sample downloads") << AuditSteps([this] {
        QVERIFY2(m_web.start(), "python3 -m http.server did not start");
        m_web.put("Vendrel_Samples/samplesIndex.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Samples>\n"
                  "  <Quiz name=\"Capitals\" desc=\"World capitals\"/>\n"
                  "  <Quiz name=\"PlanetsCDC\" desc=\"The planets in order, for the countdown.\"/>\n</Samples>\n");
        // Set before the window opens, so that its catalogue request goes to the local server.
        qputenv("VENDREL_SERVER_URL", m_web.url().toString().toUtf8());
        SampleDLScrn::showSamples();
        SampleDLScrn *w = SampleDLScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        // The catalogue arrives asynchronously; until both entries are listed, item(1) below would
        // be null.
        QVERIFY(waitForEvent([&] { return w->quizList()->count() == 2; }));
        // Selecting a row fills in the description and reveals the download button, so the audit
        // covers them too.
        WindowTest::clickAt(w->quizList()->viewport(), w->quizList()->visualItemRect(w->quizList()->item(1)).center());
        WindowAudit::verify(w, {{true, true, true}}, QStringLiteral("SampleDLScrn"));
        // tearDownTest closes import windows only, so this one is closed here, before its server
        // stops.
        w->close();
        m_web.stop();
    });
}

VENDREL_WINDOW_TEST_MAIN(tst_exchangeAudit)
#include "tst_exchangeAudit.moc"
