// ctest: half-busy cost 8
// The question import window driven as a teacher drives it: a text file opened
// and taken through the six steps into the open editor's quiz, an RTF file whose
// styling shows until the line ends are marked, files dropped on the text area,
// a text without line ends, a bad block that leaves the quiz as it was, the
// window's ties to its editor, and the spelling marks on its text area.

#include "editor/EditorWindow.h"
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "editor/create2.h"
#include "exchange/importAddCtr.h"
#include "exchange/importStartCtr.h"
#include "exchange/importStartScrn.h"
#include "model/QuestionImporter.h"
#include "model/vdrQuiz.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QUrl>

using namespace Globals;

namespace {
const QString kMark = QStringLiteral("\u21A9");
const QString kScenario = QStringLiteral("1) What is the capital of France?\na) Berlin\n*b) Paris\nc) Rome\n\n"
                                         "2) Which are prime numbers?\n*A) 2\nB) 4\n*C) 5");

// Each question as "text/answers | correct | kind".
QStringList questions(vdrQuiz &quiz)
{
    QStringList out;
    for (const qData &q : quiz.getMyData()) {
        QStringList fields;
        for (int f = 0; f < qData::kFieldCount; ++f)
            if (!q.getQorATextOnly(f).isEmpty())
                fields << q.getQorATextOnly(f);
        out << QStringLiteral("%1 | %2 | %3").arg(fields.join(u'/'), q.CorAns()).arg(q.QType());
    }
    return out;
}

const QStringList kScenarioQuestions = {"What is the capital of France?/Berlin/Paris/Rome | 0,1,0,x,x,x,x | 0",
                                        "Which are prime numbers?/2/4/5 | 1,0,1,x,x,x,x | 1"};
} // namespace

class TestImportStartScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void sixSteps();
    void rtfFile();
    void noLineEnd();
    void badBlockLeavesTheQuiz();
    void drops();
    void openCancelled();
    void closingAfterImport_data();
    void closingAfterImport();
    void closesWithItsEditor();
    void finishShowsTheFirstQuestionAsStored();
    void helpOpensTheImportTopic();
    void lineEnds_data();
    void lineEnds();
    void marksMisspelledWords();
    void hugeOneLineFileStaysResponsive();

protected:
    void setUpTest() override { QVERIFY(m_dir.isValid()); }
    // An import window still open hands its questions to the editor as it closes;
    // the editor then goes without asking to save them.
    void tearDownTest() override
    {
        while (QWidget *w = topWindow("importStartScrn"))
            w->close();
        QTest::qWait(0);
        if (create2 *editor = create2::openEditor()) {
            editor->quizDirty = false;
            editor->questionDirty = false;
        }
    }

private:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    // The editor with its new quiz, and an import window opened from it.
    importStartScrn *openWindow()
    {
        create2 *editor = openEditorAtBuiltSize();
        if (!editor)
            return nullptr;
        importStartScrn *w = importStartScrn::openImport();
        if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
            return nullptr;
        return w;
    }
    // Opens path through Open and the file dialog.
    void openFile(importStartScrn *w, const QString &path)
    {
        env->prompter.queuePath(path);
        click(w->myImportStartCtr()->OpenBtn());
        QCOMPARE(env->prompter.shown().size(), 1);
        QCOMPARE(env->prompter.shown().constFirst().kind, QStringLiteral("open"));
        QCOMPARE(env->prompter.shown().constFirst().text, QStringLiteral("Select an RTF or Text file"));
        env->prompter.clear();
    }
    static void chooseKind(importStartScrn *w, int row)
    {
        QComboBox *menu = w->myImportAddCtr()->typeMenu();
        menu->setFocus();
        while (menu->currentIndex() < row)
            QTest::keyClick(menu, Qt::Key_Down);
    }
    static QString step(importStartScrn *w) { return w->myImportAddCtr()->instrFld()->toPlainText().left(13); }
    static void next(importStartScrn *w) { click(w->myImportAddCtr()->nextBtn()); }
    // Next from step 1 to step 6.
    static void toStep6(importStartScrn *w)
    {
        for (int i = 0; i < 5; ++i)
            next(w);
    }
    static void drop(importStartScrn *w, const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QWidget *target = w->mainTA()->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }

    // The words of block the display marks with the spelling underline.
    static QStringList markedWords(const QTextBlock &block)
    {
        QStringList words;
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(r.start, r.length);
        return words;
    }

    QTemporaryDir m_dir;
};

// The whole way: the file opened, the kind chosen, the marks at step 3, "*" on
// the clipboard at step 5, "Import" at step 6, then "Finish" back to the editor.
void TestImportStartScrn::sixSteps()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    importAddCtr *steps = w->myImportAddCtr();
    QVERIFY(w->myImportStartCtr()->isVisible());
    QVERIFY(!steps->isVisible());
    screenshot(w, "import-start");

    openFile(w, file("capitals.txt", kScenario.toUtf8()));
    QVERIFY(!w->myImportStartCtr()->isVisible());
    QVERIFY(steps->isVisible());
    QCOMPARE(w->mainTA()->toPlainText(), kScenario);
    QCOMPARE(step(w), QStringLiteral("Step 1 of 6: "));
    QVERIFY(!steps->nextBtn()->isEnabled());
    QVERIFY(!steps->prevBtn()->isEnabled());

    chooseKind(w, 1);
    QCOMPARE(w->curSelQType, quint8(1));
    QVERIFY(steps->nextBtn()->isEnabled());
    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 2 of 6: "));
    QVERIFY(steps->prevBtn()->isEnabled());

    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 3 of 6: "));
    QCOMPARE(w->myEOL, QStringLiteral("\n"));
    QString marked = kScenario;
    marked.replace(u'\n', kMark + u'\n');
    QCOMPARE(w->mainTA()->toPlainText(), marked);
    screenshot(w, "import-step3-marks");

    next(w);
    QCOMPARE(w->mainTA()->toPlainText(), kScenario);
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 5 of 6: "));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("*"));
    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 6 of 6: "));
    QCOMPARE(steps->nextBtn()->text(), QStringLiteral("Import"));
    QVERIFY(env->prompter.shown().isEmpty());

    next(w);
    QCOMPARE(questions(*gCurQuiz), kScenarioQuestions);
    QVERIFY(steps->instrFld()->toPlainText().startsWith(QStringLiteral("The importing was successful!\n")));
    QCOMPARE(steps->nextBtn()->text(), QStringLiteral("Finish"));
    QVERIFY(w->hasImported());
    screenshot(w, "import-done");

    create2 *editor = create2::openEditor();
    editor->quizDirty = false;
    next(w);
    VTRY_VERIFY(!topWindow("importStartScrn"));
    QCOMPARE(gCurQuiz->curQNum, qint64(0));
    QCOMPARE(gCurQuiz->myParams.seqHi, quint16(1));
    QVERIFY(editor->quizDirty);
    QVERIFY(!gCurQuiz->paramsSet);
    QCOMPARE(editor->QCtFld()->text().contains(u'2'), true);
    screenshot(editor, "import-editor-after-finish");
}

// An RTF file shows its styling until the marks come; its questions import like text.
void TestImportStartScrn::rtfFile()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    openFile(w, file("prime.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 {\\b Which are prime?}\\par "
                                  "*A) 2\\par B) 4\\par *C) 5\\par }"));
    QTextEdit *area = w->mainTA();
    QCOMPARE(area->toPlainText().trimmed(), QStringLiteral("Which are prime?\n*A) 2\nB) 4\n*C) 5"));
    QTextCursor c(area->document());
    c.setPosition(2);
    QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    screenshot(w, "import-rtf-styled");

    chooseKind(w, 2);
    next(w);
    next(w);
    QVERIFY(area->toPlainText().startsWith(QStringLiteral("Which are prime?") + kMark + u'\n'));
    c = QTextCursor(area->document());
    c.setPosition(2);
    QVERIFY(c.charFormat().fontWeight() < QFont::Bold);
    for (int i = 0; i < 4; ++i)
        next(w);
    QCOMPARE(questions(*gCurQuiz), QStringList{"Which are prime?/2/4/5 | 1,0,1,x,x,x,x | 4"});
}

// No line end at step 3: the caution, the text untouched, and Next refused until
// the teacher has put line ends in.
void TestImportStartScrn::noLineEnd()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    openFile(w, file("one.txt", "One line only"));
    chooseKind(w, 3);
    next(w);
    next(w);
    QCOMPARE(env->prompter.shown().size(), 1);
    QCOMPARE(env->prompter.shown().constFirst().text,
             QStringLiteral("Vendrel was unable to determine the line endings of your text."));
    QCOMPARE(env->prompter.shown().constFirst().explanation,
             QStringLiteral("Try creating your text with another word editor."));
    QCOMPARE(w->mainTA()->toPlainText(), QStringLiteral("One line only"));
    QVERIFY(w->myEOL.isEmpty());
    env->prompter.clear();

    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 3 of 6: "));
    QCOMPARE(env->prompter.shown().size(), 1);
    env->prompter.clear();

    w->mainTA()->setPlainText(QStringLiteral("Discuss\nthe text"));
    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 3 of 6: "));
    QCOMPARE(w->mainTA()->toPlainText(), QStringLiteral("Discuss") + kMark + QStringLiteral("\nthe text"));
    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 4 of 6: "));
    QVERIFY(env->prompter.shown().isEmpty());
}

// Too many answers: the caution, the quiz as it was, "Import" still there; the
// mended text then imports once, with nothing of the failed run left behind.
void TestImportStartScrn::badBlockLeavesTheQuiz()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    const QByteArray bad = "Q one\n*a\nb\n\nQ two\n1\n2\n3\n4\n5\n6\n7\n8";
    openFile(w, file("bad.txt", bad));
    chooseKind(w, 1);
    toStep6(w);
    const QByteArray before = gCurQuiz->fileData();
    next(w);
    QCOMPARE(env->prompter.shown().size(), 1);
    QCOMPARE(env->prompter.shown().constFirst().text,
             QStringLiteral("There are too many answers for question 2. Line endings may be in the wrong place or you "
                            "may simply have an extra <Return> at the end of the answer list."));
    QCOMPARE(env->prompter.shown().constFirst().explanation,
             QStringLiteral("Please fix this problem then click 'Import' again."));
    env->prompter.clear();
    QCOMPARE(gCurQuiz->fileData(), before);
    QCOMPARE(w->myImportAddCtr()->nextBtn()->text(), QStringLiteral("Import"));
    QCOMPARE(step(w), QStringLiteral("Step 6 of 6: "));

    w->mainTA()->setPlainText(QString::fromUtf8(bad).replace(QStringLiteral("\n8"), QString()));
    next(w);
    QVERIFY(env->prompter.shown().isEmpty());
    QCOMPARE(questions(*gCurQuiz),
             QStringList({"Q one/a/b | 1,0,x,x,x,x,x | 0", "Q two/1/2/3/4/5/6/7 | 0,0,0,0,0,0,0 | 0"}));
}

// Drops: another type leaves the text and says so; only the first of two files
// is read; a file dropped at a later step starts the steps again.
void TestImportStartScrn::drops()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    w->mainTA()->setPlainText(QStringLiteral("typed"));
    drop(w, {file("notes.doc", "Q\nA")});
    QCOMPARE(w->mainTA()->toPlainText(), QStringLiteral("typed"));
    QCOMPARE(env->prompter.shown().size(), 1);
    QCOMPARE(env->prompter.shown().constFirst().text, QStringLiteral("The file was not in RTF or TEXT format."));
    env->prompter.clear();
    QVERIFY(w->myImportStartCtr()->isVisible());

    drop(w, {file("first.txt", "First\n*a"), file("second.txt", "Second")});
    QCOMPARE(w->mainTA()->toPlainText(), QStringLiteral("First\n*a"));
    QVERIFY(w->myImportAddCtr()->isVisible());

    chooseKind(w, 1);
    for (int i = 0; i < 3; ++i)
        next(w);
    QCOMPARE(step(w), QStringLiteral("Step 4 of 6: "));
    drop(w, {file("big.txt", QByteArray(20 * 1024 * 1024 + 1, 'x'))});
    QCOMPARE(env->prompter.shown().size(), 1);
    QCOMPARE(env->prompter.shown().constFirst().text, QStringLiteral("This file is too large to import."));
    env->prompter.clear();
    QCOMPARE(step(w), QStringLiteral("Step 4 of 6: "));

    drop(w, {file("third.txt", "Third\n*b")});
    QCOMPARE(w->mainTA()->toPlainText(), QStringLiteral("Third\n*b"));
    QCOMPARE(step(w), QStringLiteral("Step 1 of 6: "));
    QCOMPARE(w->curSelQType, quint8(1));
    QVERIFY(w->myImportAddCtr()->nextBtn()->isEnabled());
    QCOMPARE(w->myImportAddCtr()->nextBtn()->text(), QStringLiteral("Next ->"));
}

void TestImportStartScrn::openCancelled()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    openFile(w, QString());
    QVERIFY(w->myImportStartCtr()->isVisible());
    QVERIFY(w->mainTA()->toPlainText().isEmpty());
    click(w->myImportStartCtr()->cancelBtn());
    VTRY_VERIFY(!topWindow("importStartScrn"));
}

void TestImportStartScrn::closingAfterImport_data()
{
    QTest::addColumn<bool>("imported");
    QTest::newRow("after Import") << true;
    QTest::newRow("before Import") << false;
}

// The close box after a successful Import hands the questions over as Finish does;
// before it, the editor is not told. The editor keeps its own question meanwhile.
void TestImportStartScrn::closingAfterImport()
{
    QFETCH(bool, imported);
    importStartScrn *w = openWindow();
    QVERIFY(w);
    create2 *editor = create2::openEditor();
    openFile(w, file("capitals.txt", kScenario.toUtf8()));
    chooseKind(w, 1);
    toStep6(w);
    if (imported) {
        next(w);
        QCOMPARE(gCurQuiz->curQNum, qint64(0));
    }
    editor->quizDirty = false;
    gCurQuiz->paramsSet = true;
    w->close();
    VTRY_VERIFY(!topWindow("importStartScrn"));
    QCOMPARE(editor->quizDirty, imported);
    QCOMPARE(gCurQuiz->paramsSet, !imported);
    QCOMPARE(gCurQuiz->getTotalQs(), qint64(imported ? 1 : 0));
    editor->quizDirty = false;
    editor->questionDirty = false;
}

void TestImportStartScrn::closesWithItsEditor()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    QPointer<importStartScrn> alive(w);
    create2 *editor = create2::openEditor();
    editor->quizDirty = false;
    editor->questionDirty = false;
    editor->close();
    VTRY_VERIFY(!alive);
}

// Finish shows the quiz's first question with its own points and difficulty, which the next
// store keeps, and a filtered view takes in the questions just added.
void TestImportStartScrn::finishShowsTheFirstQuestionAsStored()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    create2 *editor = create2::openEditor();
    qData existing(1);
    existing.setCurrentText(0, QStringLiteral("Which are even?"));
    existing.setCurrentText(1, QStringLiteral("2"));
    existing.setCurrentText(2, QStringLiteral("3"));
    existing.setCorAns(QStringLiteral("1,0,x,x,x,x,x"));
    existing.setQPts(5);
    existing.setQDiff(3);
    gCurQuiz->getMyData()[0] = existing;
    editor->displayNextQuestion();
    editor->curViewFilter.typeViewList = {1};
    editor->rebuildFilterList();
    QCOMPARE(editor->filteredViewList, QList<qint64>{0});

    openFile(w, file("capitals.txt", kScenario.toUtf8()));
    chooseKind(w, 1);
    toStep6(w);
    next(w);
    QCOMPARE(questions(*gCurQuiz).mid(1), kScenarioQuestions);
    next(w);
    VTRY_VERIFY(!topWindow("importStartScrn"));

    QCOMPARE(editor->QCtFld()->text(), QStringLiteral("1 of 3"));
    QCOMPARE(editor->PtsFld()->text(), QStringLiteral("5"));
    QCOMPARE(editor->diffFld()->text(), QStringLiteral("3"));
    QList<qint64> multipleAnswers;
    for (qint64 i = 0; i <= gCurQuiz->getTotalQs(); ++i)
        if (gCurQuiz->getType(i) == 1)
            multipleAnswers << i;
    QCOMPARE(multipleAnswers.size(), 2);
    QCOMPARE(editor->filteredViewList, multipleAnswers);
    editor->setCurQuestion();
    QCOMPARE(gCurQuiz->getMyData().at(0).QPts(), quint8(5));
    QCOMPARE(gCurQuiz->getMyData().at(0).QDiff(), qint64(3));
    editor->curViewFilter.reinitArrays();
    editor->rebuildFilterList();
}

void TestImportStartScrn::helpOpensTheImportTopic()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    chooseMenu(w, "HelpHelp");
    VTRY_VERIFY(topWindow("helpScrn2"));
    QVERIFY(!menuEnabled(w, "FileSave"));
}

void TestImportStartScrn::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("eol");
    QTest::newRow("LF") << "one\ntwo"
                        << "\n";
    QTest::newRow("CR LF holds LF") << "one\r\ntwo"
                                    << "\n";
    QTest::newRow("CR") << "one\rtwo"
                        << "\r";
    QTest::newRow("one line") << "one"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestImportStartScrn::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QString, eol);
    QCOMPARE(importStartScrn::findLineEnd(text), eol);
}

// A misspelled word in the text area is marked and a right one is not, in an
// opened file, in what the teacher types, and still after the step-3 marks make
// the text plain; the marks never become the text's own formats.
void TestImportStartScrn::marksMisspelledWords()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    openFile(w, file("misspelled.txt", "1) What is the captial of France?\n*a) Paris"));
    QTextDocument *doc = w->mainTA()->document();
    QCOMPARE(markedWords(doc->findBlockByNumber(0)), QStringList{"captial"});
    QCOMPARE(markedWords(doc->findBlockByNumber(1)), QStringList());

    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    w->mainTA()->setTextCursor(end);
    QTest::keyClicks(w->mainTA(), " Berlinn Rome");
    QCOMPARE(markedWords(doc->findBlockByNumber(1)), QStringList{"Berlinn"});

    chooseKind(w, 1);
    next(w);
    next(w);
    QCOMPARE(step(w), QStringLiteral("Step 3 of 6: "));
    QVERIFY(w->mainTA()->toPlainText().contains(kMark));
    QCOMPARE(markedWords(doc->findBlockByNumber(0)), QStringList{"captial"});
    QCOMPARE(markedWords(doc->findBlockByNumber(1)), QStringList{"Berlinn"});
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
}

// A 19 MB file of one line (a file saved without its line ends): refused with a
// message at once, and the window goes on answering clicks. Laid out and spell-checked
// as one paragraph, such a line held the window for minutes.
void TestImportStartScrn::hugeOneLineFileStaysResponsive()
{
    importStartScrn *w = openWindow();
    QVERIFY(w);
    QByteArray line;
    line.reserve(19 << 20);
    while (line.size() < (19 << 20))
        line += "What is the captial of France? Paris is the answer. ";
    env->prompter.queuePath(file("huge.txt", line));
    click(w->myImportStartCtr()->OpenBtn());
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("This file has a line too long to import.")});
    QVERIFY(env->prompter.shown().last().caution);
    QVERIFY(w->mainTA()->toPlainText().isEmpty());
    QVERIFY(w->myImportStartCtr()->isVisible());
    QVERIFY(w->myImportAddCtr()->isHidden());
    env->prompter.clear();

    // The window answers: Open shows the dialog again, and a file of long but
    // possible lines loads.
    QByteArray longLines = QByteArray(QuestionImporter::kMaxLineChars, 'x') + "\n*a) Paris";
    env->prompter.queuePath(file("long.txt", longLines));
    click(w->myImportStartCtr()->OpenBtn());
    QVERIFY(env->prompter.messages().isEmpty());
    QCOMPARE(w->mainTA()->document()->characterCount() - 1, longLines.size());
    QVERIFY(w->myImportAddCtr()->isVisible());
}

VENDREL_WINDOW_TEST_MAIN(TestImportStartScrn)
#include "tst_importStartScrn.moc"
