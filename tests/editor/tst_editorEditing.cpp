// ctest: waits cost 9
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "EditorWindow.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/Prev_NextCtr.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "editor/create2.h"
#include "editor/selectTestScrn.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "panels/ExplCtr.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MatchList.h"
#include "panels/MediaClip.h"
#include "panels/MediaFiles.h"
#include "panels/MultCtr.h"
#include "panels/SurveyCtr.h"
#include "panels/addURLScrn.h"
#include "panels/mediaManager.h"
#include "platform/Resources.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "printing/printerRTFScrn.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "styles/MacroButton.h"
#include "styles/PaletteCell.h"
#include "styles/StyleCtr.h"
#include "styles/specCharPallet.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using namespace Globals;

namespace {
// Selects the characters [from, from + length) of field, with the focus in it.
void selectIn(QTextEdit *field, int from, int length)
{
    field->setFocus();
    QTextCursor c(field->document());
    c.setPosition(from);
    c.setPosition(from + length, QTextCursor::KeepAnchor);
    field->setTextCursor(c);
    QCoreApplication::processEvents();
}

QString selectedIn(QTextEdit *field)
{
    return field->textCursor().selectedText();
}

// One question of a quiz in every stored field, for comparing a quiz before and after.
QStringList recordOf(vdrQuiz &quiz, qint64 index)
{
    const qint64 here = quiz.curQNum;
    quiz.curQNum = index;
    QStringList r{QString::number(quiz.getType())};
    for (int f = 0; f < 8; ++f)
        r << quiz.getQuizFldText(quint8(f), false);
    r << quiz.getMyData(index).CorAns() << QString::number(quiz.getQuesCatIdx(index));
    quiz.curQNum = here;
    return r;
}
} // namespace

class TestEditorEditing : public WindowTest
{
    Q_OBJECT

private:
    static create2 *openEditor() { return openEditorAtBuiltSize(); }
    create2 *openEditorFromTheStartWindow() { return ::openEditorFromTheStartWindow(*this); }
    // Puts quiz into the editor and shows its question at index.
    static void show(create2 *e, std::shared_ptr<vdrQuiz> quiz, qint64 index)
    {
        showInEditor(e, std::move(quiz), index);
    }
    // A fresh search, as the find window starts one.
    static void newSearch(const QString &text, const QString &replace, bool wholeQuiz)
    {
        gMyFind = std::make_shared<findClass>();
        gMyFind->setSearchParams(text, replace, wholeQuiz);
    }
    void tearDownTest() override
    {
        if (create2 *e = create2::openEditor())
            e->quizDirty = false;
        gMyFind.reset();
    }

private Q_SLOTS:
    void categoryMenuRowsAndStorage_data();
    void categoryMenuRowsAndStorage();
    void missingCategorySet();
    void modifierAloneChangesNothing_data();
    void modifierAloneChangesNothing();
    void explanationPane();
    void explanationOnMatchGroup();
    void webAddressToggle();
    void styleBarReachesTheVisiblePane();
    void stylesApplyToWhatIsTypedNext();
    void colourAtTheCaretSurvivesTheChooser();
    void newQuizTypesInTheDefaultStyle();
    void findInOneQuestion();
    void findThroughTheQuiz();
    void findInMatchGroupThenSave();
    void replaceAllShowsTheQuiz();
    void changeCaseKeepsStyles();
    void specialCharactersAndMacros();
    void speakTheQuestion_data();
    void speakTheQuestion();
    void mediaColumn();
    void printOpensTheDocumentWindow();
};

// ---- Categories ----------------------------------------------------------------------------

void TestEditorEditing::categoryMenuRowsAndStorage_data()
{
    QTest::addColumn<quint8>("kind");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<bool>("marks");
    QTest::newRow("choice with a question") << quint8(0) << true << true;
    QTest::newRow("choice without a question") << quint8(0) << false << false;
    QTest::newRow("essay") << quint8(5) << true << true;
    QTest::newRow("matching") << quint8(2) << true << true;
    QTest::newRow("survey") << quint8(8) << true << false;
    QTest::newRow("rank order") << quint8(10) << true << false;
}

void TestEditorEditing::categoryMenuRowsAndStorage()
{
    QFETCH(quint8, kind);
    QFETCH(bool, withText);
    QFETCH(bool, marks);
    create2 *e = openEditor();
    QVERIFY(e);
    QCOMPARE(e->QCatMenu()->count(), 2); // a new quiz has no set
    QCOMPARE(e->QCatMenu()->itemText(0), QStringLiteral("No Categories"));
    QCOMPARE(e->QCatMenu()->itemText(1), QStringLiteral("Select/Edit a Set"));
    QCOMPARE(e->QCatMenu()->currentIndex(), 0);

    auto quiz = quizOf({0, kind, kind, 0});
    QFile set(quiz->myCurCats.catFolder() + QStringLiteral("/Science.txt"));
    QVERIFY(set.open(QIODevice::WriteOnly));
    set.write("None\nPhysics\nChemistry\n");
    set.close();
    QVERIFY(quiz->myCurCats.initNewCat(QStringLiteral("Science"), QString()));
    quiz->curQNum = 1;
    quiz->setQuesCat(2);
    if (!withText)
        quiz->setQuizFlds(0, QString());
    show(e, quiz, 1);
    QCOMPARE(e->QCatMenu()->count(), 3);
    QCOMPARE(e->QCatMenu()->itemText(2), QStringLiteral("Chemistry"));
    QCOMPARE(e->QCatMenu()->currentIndex(), 2); // the question's own category
    QVERIFY(!e->questionDirty);

    // Rebuilding the menu is no choice of the author's.
    e->setUpCatMenu();
    QVERIFY(!e->questionDirty && !e->quizDirty);

    e->QCatMenu()->setCurrentIndex(1);
    QCOMPARE(e->questionDirty, marks);
    QCOMPARE(e->quizDirty, marks);
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getQuesCatIdx(1), qint64(1));
}

void TestEditorEditing::missingCategorySet()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({0, 0});
    QVERIFY(!quiz->myCurCats.initNewCat(QStringLiteral("Gone"), QString()));
    quiz->myParams.categorySet = QStringLiteral("Gone");
    quiz->paramsSet = true;
    quiz->setQuesCat(2);
    show(e, quiz, 0);
    QCOMPARE(env->prompter.messages(),
             QStringList{"The category set: Gone was not available. Categories have been removed from this test"});
    QCOMPARE(e->QCatMenu()->count(), 2);
    QCOMPARE(e->QCatMenu()->currentIndex(), 0);
    QVERIFY(gCurQuiz->myParams.categorySet.isEmpty());
    QVERIFY(gCurQuiz->myCurCats.getSetName().isEmpty());
    QVERIFY(!gCurQuiz->paramsSet);
    QCOMPARE(gCurQuiz->getQuesCatIdx(0), qint64(2)); // the question keeps its index
    QVERIFY(!e->quizDirty);
}

// ---- Keys in the question text ---------------------------------------------------------------

void TestEditorEditing::modifierAloneChangesNothing_data()
{
    QTest::addColumn<quint8>("kind");
    QTest::addColumn<Qt::Key>("key");
    using Keys = std::initializer_list<std::pair<const char *, Qt::Key>>;
    const Keys modifiers{{"Control", Qt::Key_Control}, {"Shift", Qt::Key_Shift}, {"Alt", Qt::Key_Alt}};
    // The survey panel marks the quiz changed at every key its question text takes; the
    // other panels at every key that types something.
    const Keys locks{
        {"Caps Lock", Qt::Key_CapsLock}, {"Num Lock", Qt::Key_NumLock}, {"Scroll Lock", Qt::Key_ScrollLock}};
    const Keys capsLock{{"Caps Lock", Qt::Key_CapsLock}};
    for (quint8 kind : {quint8(0), quint8(3), quint8(5), quint8(7), quint8(8), quint8(9), quint8(10)}) {
        const bool survey = kind >= 7 && kind <= 9;
        for (const Keys &keys : {modifiers, survey ? locks : capsLock})
            for (const auto &[name, key] : keys)
                QTest::addRow("kind %d, %s", int(kind), name) << kind << key;
    }
}

// Control, Shift, Alt or a lock key pressed and released alone in the question text types
// nothing and so changes nothing: the quiz is not marked (no "*" in the title, no question
// on closing). The next letter typed there marks it.
void TestEditorEditing::modifierAloneChangesNothing()
{
    QFETCH(quint8, kind);
    QFETCH(Qt::Key, key);
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({kind, kind}), 0);
    QTextEdit *question = kind >= 7 && kind <= 9 ? e->SurveyTab()->quesFld() : e->MultTab()->quizFld(0);
    QVERIFY(question->isVisible());
    WindowTest::clickAt(question->viewport(), question->viewport()->rect().center());
    QVERIFY(question->hasFocus());
    QVERIFY(!e->quizDirty && !e->isWindowModified());

    QTest::keyClick(e->windowHandle(), key);
    QVERIFY(!e->questionDirty);
    QVERIFY(!e->quizDirty);
    QVERIFY(!e->isWindowModified());

    WindowTest::clickAt(question->viewport(), question->viewport()->rect().center());
    QVERIFY(question->hasFocus());
    QTest::keyClick(e->windowHandle(), Qt::Key_K);
    QVERIFY(question->toPlainText().contains(u'k'));
    QVERIFY(e->quizDirty);
    QVERIFY(e->isWindowModified());
}

// ---- Explanation and web address -----------------------------------------------------------

void TestEditorEditing::explanationPane()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({0, 0});
    quiz->setExplData(QStringLiteral("Because water boils at 100 degrees."));
    show(e, quiz, 0);
    QVERIFY(e->ExplBtn()->isEnabled());
    QVERIFY(e->ExplBtn()->value);

    click(e->ExplBtn());
    QVERIFY(e->ExplTab()->isVisible());
    QVERIFY(!e->MultTab()->isVisible() && !e->MatchTab()->isVisible() && !e->SurveyTab()->isVisible());
    QVERIFY(!e->ExplBtn()->value); // the click's tick, until the pane closes
    QVERIFY(e->quizDirty);
    QCOMPARE(e->ExplTab()->explFld()->toPlainText(), QStringLiteral("Because water boils at 100 degrees."));
    QTest::keyClick(e->ExplTab()->explFld(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(e->ExplTab()->explFld(), " At sea level.");
    QVERIFY(e->myStyleCtr()->isVisible());
    screenshot(e, QStringLiteral("editor-explanation"));

    click(e->ExplTab()->ActionBtn());
    QVERIFY(!e->ExplTab()->isVisible());
    QVERIFY(e->MultTab()->isVisible());
    QVERIFY(e->ExplBtn()->value);
    QVERIFY(gCurQuiz->getExplData().contains(QStringLiteral("At sea level.")));

    // Cancel/Delete removes it, when the author agrees.
    click(e->ExplBtn());
    QVERIFY(e->ExplTab()->isVisible());
    env->prompter.queueAnswer(Prompter::Action, QStringLiteral("Delete this question's explanation?"));
    click(e->ExplTab()->CancelBtn());
    QVERIFY(!e->ExplTab()->isVisible() && e->MultTab()->isVisible());
    QVERIFY(!e->ExplBtn()->value);
    QVERIFY(gCurQuiz->getExplData().isEmpty());

    // Moving on with the pane open keeps the explanation with its own question.
    click(e->ExplBtn());
    QTest::keyClicks(e->ExplTab()->explFld(), "Steam rises.");
    chooseMenu(e, QStringLiteral("ControlNext"));
    QCOMPARE(gCurQuiz->curQNum, qint64(1));
    QVERIFY(!e->ExplTab()->isVisible() && e->MultTab()->isVisible());
    QVERIFY(!e->ExplBtn()->value);
    QVERIFY(gCurQuiz->getExplData().isEmpty());
    QVERIFY(gCurQuiz->getMyData(0).getExplanation().contains(QStringLiteral("Steam rises.")));
    chooseMenu(e, QStringLiteral("ControlPrevious"));
    QVERIFY(e->ExplBtn()->value);
    gCurQuiz->setExplData(QString());
    e->displayNextQuestion();

    // Without an explanation: the click ticks the box; Cancel/Delete unticks it.
    click(e->ExplBtn());
    QVERIFY(e->ExplBtn()->value);
    QVERIFY(e->ExplTab()->explFld()->toPlainText().isEmpty());
    click(e->ExplTab()->CancelBtn());
    QVERIFY(!e->ExplBtn()->value);
    QVERIFY(e->MultTab()->isVisible());
}

void TestEditorEditing::explanationOnMatchGroup()
{
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({2, 2, 0}), 0);
    QVERIFY(e->MatchTab()->isVisible() && e->myMatchInstr()->isVisible());
    QVERIFY(!e->myStyleCtr()->isVisible());
    click(e->ExplBtn());
    QVERIFY(e->ExplTab()->isVisible());
    QVERIFY(!e->MatchTab()->isVisible() && !e->myMatchInstr()->isVisible());
    QVERIFY(e->myStyleCtr()->isVisible()); // the explanation can be styled
    QTest::keyClicks(e->ExplTab()->explFld(), "Pairs");
    click(e->ExplTab()->ActionBtn());
    QVERIFY(e->MatchTab()->isVisible() && e->myMatchInstr()->isVisible());
    QVERIFY(!e->myStyleCtr()->isVisible());
    QVERIFY(e->ExplBtn()->value);
    QCOMPARE(gCurQuiz->curQNum, qint64(0));
}

void TestEditorEditing::webAddressToggle()
{
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({0, 0}), 0);
    QVERIFY(e->urlBtn()->isEnabled());
    QVERIFY(!e->urlBtn()->value);
    bool filled = false;
    expectModal(QStringLiteral("addURLScrn"), [&](QWidget *w) {
        auto *dialog = qobject_cast<addURLScrn *>(w);
        QVERIFY(dialog);
        dialog->urlFld()->setText(QStringLiteral("https://example.org/water"));
        click(dialog->ActionBtn());
        filled = true;
    });
    click(e->urlBtn());
    VTRY_VERIFY(filled);
    QVERIFY(e->quizDirty);
    QVERIFY(e->urlBtn()->value); // set from the question, not from the click
    QVERIFY(gCurQuiz->getURLData().contains(QStringLiteral("example.org")));
    // The next question has none: the box follows it.
    gCurQuiz->curQNum = 1;
    e->displayNextQuestion();
    QVERIFY(!e->urlBtn()->value);
}

// ---- Style bar -----------------------------------------------------------------------------

void TestEditorEditing::styleBarReachesTheVisiblePane()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({0, 2, 2});
    quiz->setExplData(QStringLiteral("Water boils"));
    show(e, quiz, 0);
    QTextEdit *question = e->MultTab()->quizFld(0);

    // A selection's style shows on the bar and changes nothing.
    selectIn(question, 0, 2);
    QVERIFY(!e->questionDirty && !e->quizDirty);

    click(e->myStyleCtr()->boldBtn());
    QVERIFY(showsBold(question, QStringLiteral("Q1")));
    QVERIFY(e->questionDirty && e->quizDirty);
    // The bar follows the selection: plain, then bold again.
    selectIn(question, 0, 0);
    selectIn(question, 0, 2);
    QVERIFY(e->myStyleCtr()->boldBtn()->isChecked());

    // With the explanation open only the explanation changes.
    click(e->ExplBtn());
    QTextEdit *expl = e->ExplTab()->explFld();
    selectIn(expl, 0, 5);
    click(e->myStyleCtr()->italicBtn());
    QTextCursor c(expl->document());
    c.setPosition(1);
    QVERIFY(c.charFormat().fontItalic());
    QTextCursor q(question->document());
    q.setPosition(1);
    QVERIFY(!q.charFormat().fontItalic());
    // "Add" shows only once a key is typed in the explanation: Enter stores it.
    QVERIFY(!e->ExplTab()->ActionBtn()->isVisible());
    QTest::keyClick(expl, Qt::Key_Enter);

    // A font chosen while the palette is open: applied, then the note.
    selectIn(question, 0, 2);
    click(e->myStyleCtr()->specCharBtn());
    QVERIFY(e->specWin && e->specWin->isVisible());
    QComboBox *fonts = e->myStyleCtr()->fontMenu();
    QVERIFY(fonts->count() > 1);
    const int row = fonts->currentIndex() == 1 ? 2 : 1;
    fonts->setCurrentIndex(row);
    VTRY_COMPARE(env->prompter.messages().size(), 1);
    QVERIFY(env->prompter.messages().first().startsWith(QStringLiteral("To see the font changes reflected")));
    e->specWin->close();
    QVERIFY(!e->specWin->isVisible());
    fonts->setCurrentIndex(row == 1 ? 2 : 1);
    QCOMPARE(env->prompter.messages().size(), 1); // no note with the palette closed

    // A match group has no styles: nothing changes, but the quiz is marked changed.
    e->setCurQuestion();
    gCurQuiz->curQNum = 1;
    e->displayNextQuestion();
    e->quizDirty = e->questionDirty = false;
    const QStringList before = recordOf(*gCurQuiz, 1);
    emit e->myStyleCtr()->setBold();
    QVERIFY(e->quizDirty);
    QCOMPARE(recordOf(*gCurQuiz, 1), before);
}

// Chosen with nothing selected, each style goes to what is typed next at the cursor;
// the text before it keeps its own.
void TestEditorEditing::stylesApplyToWhatIsTypedNext()
{
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({0}), 0);
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));
    StyleCtr *bar = e->myStyleCtr();
    QTextEdit *question = e->MultTab()->quizFld(0); // "Q1"
    WindowTest::clickAt(question->viewport(), question->viewport()->rect().bottomRight() - QPoint(4, 4));
    QVERIFY(question->hasFocus());
    QCOMPARE(question->textCursor().position(), 2);
    // The format of the character at position at.
    const auto at = [question](int at) {
        QTextCursor c(question->document());
        c.setPosition(at + 1);
        return c.charFormat();
    };
    const auto type = [question](const QString &text) { QTest::keyClicks(question, text); };

    click(bar->boldBtn());
    type(QStringLiteral("b"));
    click(bar->italicBtn());
    type(QStringLiteral("i"));
    click(bar->uLineBtn());
    type(QStringLiteral("u"));
    click(bar->plainBtn());
    type(QStringLiteral("p"));
    QCOMPARE(question->toPlainText(), QStringLiteral("Q1biup"));
    QVERIFY(at(1).fontWeight() < QFont::Bold);
    QVERIFY(at(2).fontWeight() >= QFont::Bold && !at(2).fontItalic());
    QVERIFY(at(3).fontWeight() >= QFont::Bold && at(3).fontItalic() && !at(3).fontUnderline());
    QVERIFY(at(4).fontWeight() >= QFont::Bold && at(4).fontItalic() && at(4).fontUnderline());
    QVERIFY(at(5).fontWeight() < QFont::Bold && !at(5).fontItalic() && !at(5).fontUnderline());
    // Bold clicked again turns it off for what follows.
    click(bar->boldBtn());
    type(QStringLiteral("B"));
    click(bar->boldBtn());
    type(QStringLiteral("n"));
    QVERIFY(at(6).fontWeight() >= QFont::Bold);
    QVERIFY(at(7).fontWeight() < QFont::Bold);

    // Size, font and colour, each picked in the bar.
    bar->sizeMenu()->setCurrentIndex(bar->sizeMenu()->findText(QStringLiteral("24")));
    type(QStringLiteral("s"));
    bar->fontMenu()->setCurrentIndex(bar->fontMenu()->findText(QStringLiteral("DejaVu Serif")));
    type(QStringLiteral("f"));
    env->prompter.queueColor(QColor(0xCC, 0, 0));
    click(bar->colorSel());
    type(QStringLiteral("c"));
    QCOMPARE(question->toPlainText(), QStringLiteral("Q1biupBnsfc"));
    QCOMPARE(at(8).fontPointSize(), 24.0);
    QVERIFY(at(7).fontPointSize() != 24.0);
    QCOMPARE(at(9).fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    QCOMPARE(at(9).fontPointSize(), 24.0);
    QCOMPARE(at(10).foreground().color(), QColor(0xCC, 0, 0));
    QVERIFY(at(9).foreground().color() != QColor(0xCC, 0, 0));
    QVERIFY(e->questionDirty);

    // Stored and shown again, the question keeps every style typed.
    e->setCurQuestion();
    e->displayNextQuestion();
    QVERIFY(at(2).fontWeight() >= QFont::Bold);
    QCOMPARE(at(8).fontPointSize(), 24.0);
    QCOMPARE(at(10).foreground().color(), QColor(0xCC, 0, 0));
}

// A colour chosen with nothing selected goes to what is typed next: after the colour
// chooser has come and gone and the author has clicked back where the caret stood.
void TestEditorEditing::colourAtTheCaretSurvivesTheChooser()
{
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({0}), 0);
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));
    QTextEdit *question = e->MultTab()->quizFld(0); // "Q1"
    const QPoint end = question->viewport()->rect().bottomRight() - QPoint(4, 4);
    WindowTest::clickAt(question->viewport(), end);
    QCOMPARE(question->textCursor().position(), 2);
    const QColor red(0xCC, 0, 0);
    chooseColourThroughTheChooser(e->myStyleCtr()->colorSel(), red);
    // The window manager gives the window its focus back once the chooser is gone.
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));
    WindowTest::clickAt(question->viewport(), end);
    QTest::keyClicks(question, QStringLiteral("red"));
    QCOMPARE(question->toPlainText(), QStringLiteral("Q1red"));
    screenshot(e, QStringLiteral("editor-colour-at-caret"));

    chooseMenu(e, QStringLiteral("FileSave"));
    vdrQuiz back(QStringLiteral("Flow.vdr2"));
    QVERIFY(back.openQuiz_setRead(gCurQuiz->curFileLocation + QStringLiteral("/Flow.vdr2"), false));
    QTextDocument stored;
    QVERIFY(Rtf::toDocument(back.getQuizFldTextByIndex(0, 0, false), stored));
    QCOMPARE(stored.toPlainText(), QStringLiteral("Q1red"));
    const auto colourAt = [&stored](int at) {
        QTextCursor c(&stored);
        c.setPosition(at + 1);
        return c.charFormat().foreground().color();
    };
    QVERIFY(colourAt(1) != red);
    for (int at : {2, 3, 4})
        QCOMPARE(colourAt(at), red);
}

// A new quiz's empty field shows the default text style (12 point) from the first key,
// as the quiz file then stores it.
void TestEditorEditing::newQuizTypesInTheDefaultStyle()
{
    QCOMPARE(gPrefs->getSettings().value(4), QStringLiteral("12"));
    create2 *e = openEditorFromTheStartWindow();
    QVERIFY(e);
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));

    for (int field : {0, 1}) {
        QTextEdit *f = e->MultTab()->quizFld(field);
        WindowTest::clickAt(f->viewport(), f->viewport()->rect().center());
        QVERIFY(f->hasFocus());
        QTest::keyClicks(f, QStringLiteral("Why"));
        QTextCursor c(f->document());
        c.setPosition(1);
        QCOMPARE(c.charFormat().fontPointSize(), 12.0);
        QCOMPARE(QFontInfo(c.charFormat().font()).pointSizeF(), 12.0);
    }
    e->setCurQuestion();
    QTextDocument stored;
    QVERIFY(Rtf::toDocument(gCurQuiz->getQuizFldTextByIndex(0, 0, false), stored));
    QTextCursor c(&stored);
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontPointSize(), 12.0);
    screenshot(e, QStringLiteral("editor-new-quiz-typed"));
}

// ---- Find and replace ----------------------------------------------------------------------

void TestEditorEditing::findInOneQuestion()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({0, 0});
    quiz->setQuizFlds(0, QStringLiteral("Which cat is it?"));
    quiz->setQuizFlds(1, QStringLiteral("a dog"));
    quiz->setQuizFlds(2, QStringLiteral("no"));
    quiz->setQuizFlds(3, QStringLiteral("cat and CAT"));
    quiz->setCorAns(QStringLiteral("1,0,0,x,x,x,x"));
    show(e, quiz, 0);
    QTextEdit *question = e->MultTab()->quizFld(0);
    QTextEdit *third = e->MultTab()->quizFld(3);

    newSearch(QStringLiteral("cat"), QString(), false);
    e->hndlFind(QStringLiteral("cat"), QString());
    QCOMPARE(selectedIn(question), QStringLiteral("cat"));
    e->hndlFind(QStringLiteral("cat"), QString());
    QCOMPARE(third->textCursor().selectionStart(), 0);
    QCOMPARE(selectedIn(third), QStringLiteral("cat"));
    e->hndlFind(QStringLiteral("cat"), QString());
    QCOMPARE(selectedIn(third), QStringLiteral("CAT"));
    QVERIFY(env->prompter.messages().isEmpty());
    e->hndlFind(QStringLiteral("cat"), QString());
    QCOMPARE(env->prompter.messages(), QStringList{"End of question reached."});
    QCOMPARE(gCurQuiz->curQNum, qint64(0));
    // Find Next starts over at the question.
    QCOMPARE(e->myFindStr, QStringLiteral("cat"));
    chooseMenu(e, QStringLiteral("EditFindNext"));
    QCOMPARE(selectedIn(question), QStringLiteral("cat"));
    QVERIFY(!e->quizDirty);

    // Replace with the hit selected: replaced, marked, and the next hit selected.
    e->hndlFind(QStringLiteral("cat"), QStringLiteral("bird"));
    QCOMPARE(question->toPlainText(), QStringLiteral("Which bird is it?"));
    QVERIFY(e->quizDirty);
    QCOMPARE(selectedIn(third), QStringLiteral("cat"));
    // The author moved the selection: nothing replaced, the next hit selected.
    selectIn(third, 4, 3);
    e->hndlFind(QStringLiteral("cat"), QStringLiteral("bird"));
    QCOMPARE(third->toPlainText(), QStringLiteral("cat and CAT"));
    QCOMPARE(selectedIn(third), QStringLiteral("CAT"));
}

void TestEditorEditing::findThroughTheQuiz()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({0, 0, 0, 0, 0, 0, 0, 0});
    quiz->curQNum = 4;
    quiz->setQuizFlds(0, QStringLiteral("A zebra in Q5"));
    show(e, quiz, 4);
    QTextEdit *question = e->MultTab()->quizFld(0);
    const QString endOfQuiz = QStringLiteral("End of quiz. Do you want to continue searching from the beginning?");

    newSearch(QStringLiteral("zebra"), QString(), true);
    e->hndlFind(QStringLiteral("zebra"), QString());
    QCOMPARE(selectedIn(question), QStringLiteral("zebra"));
    // Past the last hit: questions 6 to 8 hold nothing; Yes scans from question 1 to 5.
    env->prompter.queueAnswer(Prompter::Action, endOfQuiz);
    e->hndlFind(QStringLiteral("zebra"), QString());
    QCOMPARE(gCurQuiz->curQNum, qint64(4));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("5 of 8"));
    QCOMPARE(selectedIn(question), QStringLiteral("zebra"));
    QVERIFY(env->prompter.messages().isEmpty());
    // No: "Search is complete." and the editor stays on 5.
    env->prompter.queueAnswer(Prompter::Cancel, endOfQuiz);
    e->hndlFind(QStringLiteral("zebra"), QString());
    QCOMPARE(env->prompter.messages(), QStringList{"Search is complete."});
    QCOMPARE(gCurQuiz->curQNum, qint64(4));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("5 of 8"));
    QCOMPARE(question->toPlainText(), QStringLiteral("A zebra in Q5"));

    // From question 2 the scan shows question 5, even with a filter that hides it.
    gCurQuiz->curQNum = 1;
    e->displayNextQuestion();
    e->filteredViewList = {0, 1, 2};
    newSearch(QStringLiteral("zebra"), QString(), true);
    e->hndlFind(QStringLiteral("zebra"), QString());
    QCOMPARE(gCurQuiz->curQNum, qint64(4));
    QCOMPARE(selectedIn(question), QStringLiteral("zebra"));
    e->filteredViewList.clear();
}

void TestEditorEditing::findInMatchGroupThenSave()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({0, 0, 0, 0, 2, 2, 2, 0});
    show(e, quiz, 4);
    QVERIFY(e->MatchTab()->isVisible());
    QList<QStringList> before;
    for (qint64 i = 0; i < 8; ++i)
        before << recordOf(*gCurQuiz, i);
    const QString endOfQuiz = QStringLiteral("End of quiz. Do you want to continue searching from the beginning?");

    newSearch(QStringLiteral("Item 6"), QStringLiteral("Item six"), true);
    e->hndlFind(QStringLiteral("Item 6"), QStringLiteral("Item six"));
    QVERIFY(env->prompter.messages().isEmpty());
    // Replace, then nothing more in the group nor after it: No ends the search on the group.
    env->prompter.queueAnswer(Prompter::Cancel, endOfQuiz);
    e->hndlFind(QStringLiteral("Item 6"), QStringLiteral("Item six"));
    QCOMPARE(env->prompter.messages(), QStringList{"Search is complete."});
    QCOMPARE(e->MatchTab()->QuesList()->cellText(1, 1), QStringLiteral("Item six"));
    QCOMPARE(gCurQuiz->curQNum, qint64(4)); // the group's first item, as the editor shows it
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("5 of 8"));
    QVERIFY(e->quizDirty);

    const QString path = env->home() + QStringLiteral("/Found.vdr2");
    env->prompter.queuePath(path);
    QVERIFY(e->hndlSave(true));
    vdrQuiz back(QStringLiteral("Untitled.vdr2"));
    QVERIFY(back.openQuiz_setRead(path, false));
    QCOMPARE(back.getTotalQs(), qint64(7));
    before[5][1] = QStringLiteral("Item six");
    for (qint64 i = 0; i < 8; ++i)
        QCOMPARE(recordOf(back, i), before[i]);
}

void TestEditorEditing::replaceAllShowsTheQuiz()
{
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({0, 0}), 0);
    // The quiz-wide replacement is the model's; the editor shows its result, changed.
    gCurQuiz->setQuizFlds(0, QStringLiteral("Replaced text"));
    e->hndlReplaceAllDone();
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Replaced text"));
    QVERIFY(e->questionDirty && e->quizDirty && e->isWindowModified());
}

// ---- Case, characters, speech --------------------------------------------------------------

void TestEditorEditing::changeCaseKeepsStyles()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({0, 7});
    quiz->setQuizFlds(0, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 water {\\b boils} "
                                        "here}"));
    show(e, quiz, 0);
    QTextEdit *question = e->MultTab()->quizFld(0);
    const struct
    {
        const char *item;
        const char *text;
        const char *bold;
    } steps[] = {{"ChangeCaseUppercase", "WATER BOILS HERE", "BOILS"},
                 {"ChangeCaseLowercase", "water boils here", "boils"},
                 {"ChangeCaseTitlecase", "Water Boils Here", "Boils"}};
    for (const auto &step : steps) {
        selectIn(question, 0, int(question->toPlainText().size()));
        chooseMenu(e, QString::fromLatin1(step.item));
        QCOMPARE(question->toPlainText(), QString::fromLatin1(step.text));
        QVERIFY2(showsBold(question, QString::fromLatin1(step.bold)), step.item);
        QVERIFY(!showsBold(question, QString::fromLatin1(step.text).left(5)));
    }
    QVERIFY(e->quizDirty);

    // The survey panel converts its question field.
    e->setCurQuestion();
    gCurQuiz->curQNum = 1;
    e->displayNextQuestion();
    QTextEdit *survey = e->SurveyTab()->quesFld();
    selectIn(survey, 0, 2);
    e->passChangeCase(1);
    QCOMPARE(survey->toPlainText(), QStringLiteral("q2"));
}

void TestEditorEditing::specialCharactersAndMacros()
{
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({0, 0}), 0);
    QTextEdit *answer = e->MultTab()->quizFld(1);
    selectIn(answer, 3, 0);
    click(e->myStyleCtr()->specCharBtn());
    auto *palette = qobject_cast<specCharPallet *>(e->specWin.data());
    QVERIFY(palette && palette->isVisible());
    QVERIFY(!e->createIsSetClick);
    const QString cell = palette->palet(100)->text();
    QVERIFY(!cell.isEmpty());
    answer->setFocus();
    click(palette->palet(100));
    QCOMPARE(answer->toPlainText(), QStringLiteral("yes") + cell);
    QVERIFY(e->quizDirty);

    // A second request opens another palette; the editor follows the newest.
    click(e->myStyleCtr()->specCharBtn());
    QVERIFY(e->specWin != palette);
    QVERIFY(palette->isVisible());

    // A contextual click on macro button 1 (the editor's bar shows the first ones), then a
    // palette cell: the button takes the cell.
    MacroButton *macro = e->myStyleCtr()->macroBtn(1);
    WindowTest::clickAt(macro, WindowTest::visibleCentre(macro), {}, Qt::RightButton);
    QVERIFY(e->createIsSetClick);
    auto *forMacro = qobject_cast<specCharPallet *>(e->specWin.data());
    QVERIFY(forMacro && forMacro->isVisible());
    int letter = 1;
    while (letter < 128 && !forMacro->palet(letter)->text().startsWith(QStringLiteral("A")))
        ++letter;
    const QString picked = forMacro->palet(letter)->text();
    click(forMacro->palet(letter));
    QCOMPARE(macro->text(), picked);
    QVERIFY(!e->createIsSetClick);
    QVERIFY(!forMacro->isVisible());

    // An ordinary click on a macro inserts its text where the author works.
    selectIn(answer, 0, 3);
    click(macro);
    QCOMPARE(answer->toPlainText(), picked + cell);

    // A blank cell picked for a macro gives "X".
    WindowTest::clickAt(e->myStyleCtr()->macroBtn(2), WindowTest::visibleCentre(e->myStyleCtr()->macroBtn(2)), {},
                        Qt::RightButton);
    e->insertSpecChar(QString());
    QCOMPARE(e->myStyleCtr()->macroBtn(2)->text(), QStringLiteral("X"));

    // Select All Fields while the explanation is open selects the explanation only.
    click(e->ExplBtn());
    QTest::keyClicks(e->ExplTab()->explFld(), "Steam");
    chooseMenu(e, QStringLiteral("EditSelectAllFields"));
    QCOMPARE(selectedIn(e->ExplTab()->explFld()), QStringLiteral("Steam"));
    QCOMPARE(e->getSelectedText(), QStringLiteral("Steam"));
    e->insertSpecChar(cell);
    QCOMPARE(e->ExplTab()->explFld()->toPlainText(), cell);
}

void TestEditorEditing::speakTheQuestion_data()
{
    QTest::addColumn<quint8>("kind");
    QTest::addColumn<QStringList>("spoken");
    // The pause between phrases: a full stop and a line end, which the speech engine reads as a pause.
    const QString P = QStringLiteral(". \n");
    QTest::newRow("choice") << quint8(0)
                            << QStringList{QStringLiteral("Question number 2") + P + "Q2" + P + "Answer A" + P + "yes" +
                                           P + "Answer B" + P + "no" + P};
    QTest::newRow("short answer") << quint8(3) << QStringList{QStringLiteral("Question number 2") + P + "Q2" + P};
    QTest::newRow("essay w/rubric") << quint8(6)
                                    << QStringList{QStringLiteral("Question number 2") + P + "Q2" + P + "Point 1" + P +
                                                   "Clear" + P};
    QTest::newRow("survey") << quint8(8)
                            << QStringList{QStringLiteral("Question number 2 is a survey question.") + P + "Q2",
                                           QStringLiteral("Response number 1") + P + "Often" + P + "Response number 6" +
                                               P + "Never" + P};
    QTest::newRow("rank order") << quint8(10) << QStringList{};
}

void TestEditorEditing::speakTheQuestion()
{
    QFETCH(quint8, kind);
    QFETCH(QStringList, spoken);
    // The editor as the start window opens it: its opening primes the speech (and the
    // button sound) before the quiz chooser comes; a new quiz is chosen there.
    create2 *e = openEditorFromTheStartWindow();
    QVERIFY(e);
    QCOMPARE(SoundCues::played(), QStringList{QStringLiteral("btnClick")});
    gSpeechOn = false; // the editor speaks whatever the switch says
    auto quiz = quizOf({0, kind});
    quiz->curQNum = 1;
    if (kind == 8)
        quiz->setQuizFlds(1, QStringLiteral("Often\tNever"));
    else if (kind == 6)
        quiz->setQuizFlds(1, QStringLiteral("Clear"));
    show(e, quiz, 1);
    Speaker::instance().clearSpoken();
    chooseMenu(e, QStringLiteral("ControlSpeakItem"));
    QCOMPARE(Speaker::instance().spoken(), spoken);
}

// ---- Media ---------------------------------------------------------------------------------

void TestEditorEditing::mediaColumn()
{
    create2 *e = openEditor();
    QVERIFY(e);
    const QString folder = MediaFiles::mediaFolder();
    QVERIFY(QDir().mkpath(folder));
    QImage wide(120, 40, QImage::Format_RGB32);
    wide.fill(QColor(30, 120, 200));
    QVERIFY(wide.save(folder + QStringLiteral("/lake.png")));
    auto quiz = quizOf({0, 0});
    quiz->setMediaNames(QStringLiteral("lake.png\tgone.png\tlake.png^^"));
    show(e, quiz, 0);
    Prev_NextCtr *bar = e->createPrevNext();
    QVERIFY(bar->isEnabled());
    QVERIFY(e->pictBtn()->value);
    QCOMPARE(e->mediaNmDisplay()->text(), QStringLiteral("lake.png"));
    QCOMPARE(bar->displayFld()->text(), QStringLiteral("1 of 3"));
    QVERIFY(bar->nextArrowCnv()->isVisibleTo(bar) && !bar->prevArrowCnv()->isVisibleTo(bar));
    QCOMPARE(e->defaultMediaPic.pixelColor(60, 20), QColor(30, 120, 200));
    const QImage thumb = e->seePict()->grab().toImage();
    QCOMPARE(thumb.pixelColor(2, 2), QColor(30, 120, 200)); // squeezed into the square, not letter-boxed
    screenshot(e, QStringLiteral("editor-media"));

    emit bar->nextClicked();
    QCOMPARE(e->mediaNmDisplay()->text(), QStringLiteral("File Not Found!"));
    QCOMPARE(bar->displayFld()->text(), QStringLiteral("2 of 3"));
    emit bar->nextClicked();
    QCOMPARE(e->mediaNmDisplay()->text(), QStringLiteral("lake.png")); // review-only items show too
    QCOMPARE(bar->displayFld()->text(), QStringLiteral("3 of 3"));
    QVERIFY(!bar->nextArrowCnv()->isVisibleTo(bar) && bar->prevArrowCnv()->isVisibleTo(bar));
    emit bar->prevClicked();
    QCOMPARE(bar->displayFld()->text(), QStringLiteral("2 of 3"));
    // A movie or a sound shows its symbol under the item's name; nothing plays.
    auto *media = e->findChild<mediaManager *>(QStringLiteral("myMediaMgr"));
    QVERIFY(media);
    emit media->displayMovie(MediaClip(), false, QStringLiteral("ignored"));
    QCOMPARE(e->mediaNmDisplay()->text(), QStringLiteral("gone.png"));
    QCOMPARE(e->defaultMediaPic, Resources::picture(QStringLiteral("movie1")));
    emit media->displaySnd(MediaClip(), false, QString());
    QCOMPARE(e->defaultMediaPic, Resources::picture(QStringLiteral("listen2")));

    // A question without media: clear box, empty name, the no-media picture.
    gCurQuiz->curQNum = 1;
    e->displayNextQuestion();
    QVERIFY(!e->pictBtn()->value);
    QVERIFY(e->mediaNmDisplay()->text().isEmpty());
    QCOMPARE(bar->displayFld()->text(), QStringLiteral("0 of 0"));
}

// ---- Printing ------------------------------------------------------------------------------

void TestEditorEditing::printOpensTheDocumentWindow()
{
    create2 *e = openEditor();
    QVERIFY(e);
    show(e, quizOf({0, 0, 0}), 1);
    QTextEdit *question = e->MultTab()->quizFld(0);
    question->setFocus();
    QTest::keyClick(question, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(question, " about lakes");
    QVERIFY(e->questionDirty);

    // The document window first asks for the question heading: Continue keeps none.
    auto continueHeading = [this] {
        expectModal(QStringLiteral("getQuesHeaderScrn"),
                    [](QWidget *d) { click(find<newCnvBtn>(d, QStringLiteral("contBtn"))); });
    };
    QString document;
    bool opened = false;
    continueHeading();
    expectModal(QStringLiteral("printerRTFScrn"), [&](QWidget *w) {
        auto *p = qobject_cast<printerRTFScrn *>(w);
        QVERIFY(p);
        document = p->mainTA()->getDoc()->textDocument()->toPlainText();
        opened = true;
        gCurQuiz->curQNum = 2; // as the window's reading moves it
        p->close();
    });
    chooseMenu(e, QStringLiteral("FilePrint"));
    QVERIFY(!opened); // the window comes from the event loop
    VTRY_VERIFY(opened);
    QVERIFY2(document.contains(QStringLiteral("Q2 about lakes")), qPrintable(document));
    // Every question of the quiz is printed, the last one too.
    QVERIFY2(document.contains(QStringLiteral("Q1")) && document.contains(QStringLiteral("Q3")), qPrintable(document));
    VTRY_COMPARE(gCurQuiz->curQNum, qint64(1));
    QCOMPARE(gCurQuiz->getQuizFldText(0, false).contains(QStringLiteral("about lakes")), true);

    // With a view filter the window prints the questions the filter shows.
    e->filteredViewList = {0, 2};
    opened = false;
    continueHeading();
    expectModal(QStringLiteral("printerRTFScrn"), [&](QWidget *w) {
        document = qobject_cast<printerRTFScrn *>(w)->mainTA()->getDoc()->textDocument()->toPlainText();
        opened = true;
        w->close();
    });
    chooseMenu(e, QStringLiteral("FilePrint"));
    VTRY_VERIFY(opened);
    QVERIFY2(document.contains(QStringLiteral("Q1")) && document.contains(QStringLiteral("Q3")), qPrintable(document));
    QVERIFY(!document.contains(QStringLiteral("Q2")));
    VTRY_COMPARE(gCurQuiz->curQNum, qint64(1));
    e->filteredViewList.clear();

    // A question that fails its entry check opens nothing.
    question->clear();
    env->prompter.queueAnswer(Prompter::Cancel);
    chooseMenu(e, QStringLiteral("FilePrint"));
    QTest::qWait(400); // no print window comes in this time
    QVERIFY(!topWindow(QStringLiteral("printerRTFScrn")));
    QCOMPARE(gCurQuiz->curQNum, qint64(1));
}

VENDREL_WINDOW_TEST_MAIN(TestEditorEditing)
#include "tst_editorEditing.moc"
