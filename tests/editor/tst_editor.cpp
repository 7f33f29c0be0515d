// ctest: busy cost 14
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "EditorWindow.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/PlusMinusContainer.h"
#include "controls/Prev_NextCtr.h"
#include "controls/getCountScrn.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "editor/ParamsScrn2.h"
#include "editor/UpDownArrows.h"
#include "editor/create2.h"
#include "model/vdrQuiz.h"
#include "panels/ExplCtr.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MatchList.h"
#include "panels/MultCtr.h"
#include "panels/RankListBox.h"
#include "panels/RankSubCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "styles/StyleCtr.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

using namespace Globals;

namespace {
// A styled field as a question stores it: a plain word, a bold word, then what follows.
QString styled(const QString &plain, const QString &bold, const QString &tail = QString())
{
    // The blank before the inner group is text, while the blank after \b only ends the control
    // word, so styled("Paris", "city", "   ") reads "Paris city" plus three blanks. The bold word
    // has its own group, so the bold ends before the tail. An empty bold word still leaves the
    // blank: styled("Mars", "") reads "Mars" and one blank.
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 ") + plain + QStringLiteral(" {\\b ") +
           bold + QStringLiteral("}") + tail + QStringLiteral("}");
}

// The window-content position of a column control (its offsets are kept from the column).
QRect inContent(QWidget *w, create2 *e)
{
    // mapTo needs the content widget to be an ancestor of w, so this works for controls nested in
    // the column at whatever depth, but not for a widget of another window.
    return QRect(w->mapTo(e->content(), QPoint(0, 0)), w->size());
}

// One question record as stored: its eight fields, its key, points, difficulty and category.
struct Stored
{
    // Position gives a field its meaning and the meaning changes with the kind. Field 0 holds the
    // question text, or the item's text in a match question; the fields after it hold answers,
    // survey responses or match data.
    QStringList fields;
    // What counts as right, in a form that depends on the kind: "0,1,0,x,x,x,x" for choices,
    // "match case" or nothing for a short answer, a letter for a match item, tab-separated items
    // for a rank question.
    QString key;
    qint64 points = 0;
    qint64 difficulty = 0;
    qint64 category = 0;
    // Compares member by member, so a value added to this struct takes part in each
    // before-and-after comparison as soon as storedOf fills it.
    bool operator==(const Stored &) const = default;
};

// Reads a whole record without changing which question is current, so a test can take a snapshot
// in the middle of its steps.
Stored storedOf(vdrQuiz &quiz, qint64 question)
{
    // The field, difficulty and category getters are used on the current question, so curQNum is
    // moved there for the reading and put back at the end. Without the restore, the next editor
    // action in a test would work on the wrong question.
    const qint64 here = quiz.curQNum;
    quiz.curQNum = question;
    Stored s;
    // With false the text comes back as stored, styles included, so two records that differ only
    // in their RTF do not compare equal. Callers that want bare text run it through Rtf::plainText
    // themselves.
    for (int i = 0; i < 8; ++i)
        s.fields << quiz.getQuizFldText(i, false);
    s.key = quiz.getMyData(question).CorAns();
    s.points = quiz.getMyData(question).QPts();
    s.difficulty = quiz.getDifficulty(question);
    s.category = quiz.getQuesCatIdx(question);
    quiz.curQNum = here;
    return s;
}

} // namespace

// Drives the real editor window with clicks and keys and checks the result at three levels: what
// the panels show, what the quiz in gCurQuiz holds, and what a saved file gives back. Tests share
// the global quiz, the preferences and the scripted prompter, so answers and file paths must be
// queued before the action that asks for them. A slot ending in _data supplies the rows for the
// slot of the same name. Kinds appear as their bare numbers, 0 to 10, which are also the positions
// in the kind menu.
class TestEditor : public WindowTest
{
    Q_OBJECT

private:
    // Not to be confused with create2::openEditor(), which the tests use to look up the window
    // already open and which yields null once the editor is gone.
    static create2 *openEditor() { return openEditorAtBuiltSize(); }
    // Replaces the editor's quiz by one question of kind with the given record, then a choice question.
    void putQuestion(create2 *e, quint8 kind, const QStringList &fields, const QString &key, quint8 points,
                     quint8 difficulty)
    {
        // A fresh quiz on each call keeps records of an earlier call out of the test. The second
        // question is there so that the first one has a neighbour: the counter reads "1 of 2" and
        // the next arrow shows.
        auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Kinds.vdr2"));
        quiz->setParamsDefault();
        // newQues makes the added question the current one, and the setters that follow write to
        // the current question. Type, fields, key and points therefore have to be set before the
        // next newQues.
        quiz->newQues();
        quiz->setQuesType(kind);
        // The list may be shorter than eight; the fields it does not reach stay as the new
        // question has them, which the stored checks expect to be empty.
        for (int i = 0; i < fields.size(); ++i)
            quiz->setQuizFlds(quint8(i), fields[i]);
        quiz->setCorAns(key);
        quiz->setQuesPts(points);
        quiz->setQuesDiff(difficulty);
        quiz->newQues();
        quiz->setQuesType(0);
        quiz->setQuizFlds(0, QStringLiteral("Second question"));
        // Has to come after the second question is filled and before the display:
        // displayNextQuestion shows the question at curQNum and does not step on by itself,
        // whatever its name suggests.
        quiz->curQNum = 0;
        gCurQuiz = quiz;
        e->setUpCatMenu();
        e->displayNextQuestion();
    }
    // Saves the quiz as name through the model's save, reads the file into a new quiz
    // and shows its question at index; false when either step failed.
    bool saveAndReopen(create2 *e, const QString &name, qint64 index)
    {
        // The file goes into the test's own home folder, and the same path serves for writing and
        // for reading back.
        const QString path = env->home() + u'/' + name;
        // The save asks for a file, and the prompter answers from its queue, so the path must be
        // waiting before beginSave runs.
        env->prompter.queuePath(path);
        if (!gCurQuiz->beginSave(true))
            return false;
        // The file is read into a new object under another name, so a value that was kept in
        // memory but not written cannot pass for a saved one.
        auto reopened = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
        // On a failed read gCurQuiz still points to the old quiz and the editor is left as it was;
        // callers wrap this function in QVERIFY so the test stops there.
        if (!reopened->openQuiz_setRead(path, false))
            return false;
        reopened->curQNum = index;
        gCurQuiz = reopened;
        e->setUpCatMenu();
        e->displayNextQuestion();
        return true;
    }
    // Changes a test leaves behind are not asked about when the harness closes the windows.
    void tearDownTest() override
    {
        // A closed editor gives null here, as after the tests that close the window themselves.
        // For an open one, clearing the flag keeps the close from asking whether to save, a
        // question for which no answer is queued.
        if (create2 *e = create2::openEditor())
            e->quizDirty = false;
    }
    // Types into a field of the choice panel as the author does.
    static void type(QTextEdit *field, const QString &text)
    {
        // The keys go in at the field's cursor and add to the text already there, as when " again"
        // is typed into a filled question. A test that needs an empty field has to empty it first.
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // Three pixels from the top edge here and three from the bottom edge in clickLower, so the two
    // clicks land in different halves whatever height the control has.
    static void clickUpper(UpDownArrows *a) { WindowTest::clickAt(a, QPoint(a->width() / 2, 3)); }
    static void clickLower(UpDownArrows *a) { WindowTest::clickAt(a, QPoint(a->width() / 2, a->height() - 3)); }
    // The plus and the minus half of a stepper.
    static void clickPlus(PlusMinusContainer *c) { WindowTest::clickAt(c, QPoint(11, 11)); }
    // The two halves lie side by side: x 11 falls in the plus, x 34 in the minus. These are fixed
    // places, so a change to the control's width or layout has to be followed here and in
    // matchSteppersTakeTheirClicks.
    static void clickMinus(PlusMinusContainer *c) { WindowTest::clickAt(c, QPoint(34, 11)); }

    // What the editor shows of the current question: counter, kind, points, difficulty
    // and the texts of the panel on screen.
    static QStringList shown(create2 *e)
    {
        // The list starts with the same four entries whatever the kind, the counter first. A
        // caller can therefore drop the counter with mid(1) when a save changes the number of
        // records.
        QStringList v{e->QCtFld()->text(), QString::number(e->QTypeMenu()->currentIndex()), e->PtsFld()->text(),
                      e->diffFld()->text()};
        // isVisibleTo(e) asks whether the panel would show if the editor does, so the answer does
        // not depend on the window itself being on screen. The panels share one area, and the
        // first one found visible decides what is listed.
        if (e->MultTab()->isVisibleTo(e)) {
            for (int i = 0; i < 8; ++i)
                if (e->MultTab()->quizFld(i)->isVisibleTo(e))
                    v << e->MultTab()->quizFld(i)->toPlainText();
        } else if (e->MatchTab()->isVisibleTo(e)) {
            // Both lists go in, questions before answers, a row as label|text such as "b|Rome". A
            // changed label, a changed text and a changed order all make two views differ.
            for (MatchList *list : {e->MatchTab()->QuesList(), e->MatchTab()->AnsList()})
                for (int r = 0; r < list->rowCount(); ++r)
                    v << list->cellText(r, 0) + u'|' + list->cellText(r, 1);
            v << e->myMatchInstr()->InstrFld()->toPlainText();
        } else {
            v << e->SurveyTab()->quesFld()->toPlainText();
            // There are ten response fields, two columns of five. Hidden ones are left out, so a
            // survey kind that shows fewer gives a shorter list.
            for (int i = 0; i < 10; ++i)
                if (e->SurveyTab()->respEF(i)->isVisibleTo(e))
                    v << e->SurveyTab()->respEF(i)->toPlainText();
        }
        return v;
    }
    // Saves through the editor (which stores the question on screen without its entry
    // check), reads the file into a new quiz and shows the same question from it.
    QStringList reopenedView(create2 *e, const QString &name)
    {
        // Taken before the save, because storing a match group leaves its last item current; read
        // afterwards, the index would be that of another record.
        const qint64 here = gCurQuiz->curQNum;
        env->prompter.queuePath(env->home() + u'/' + name);
        // A failure comes back as a list of one entry. A real view has at least four, so the
        // caller's comparison fails and prints the reason.
        if (!e->hndlSave(true))
            return {QStringLiteral("not saved")};
        auto reopened = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
        if (!reopened->openQuiz_setRead(env->home() + u'/' + name, false))
            return {QStringLiteral("not read")};
        reopened->curQNum = here;
        gCurQuiz = reopened;
        e->setUpCatMenu();
        e->displayNextQuestion();
        return shown(e);
    }
    // Shows the question at index of quiz in the editor.
    static void showQuiz(create2 *e, std::shared_ptr<vdrQuiz> quiz, qint64 index)
    {
        // Must come before the move in the next statement, which empties the parameter. A caller
        // that kept its own pointer still shares the object, until reopenedView puts another quiz
        // in its place.
        quiz->curQNum = index;
        gCurQuiz = std::move(quiz);
        e->setUpCatMenu();
        // Unlike putQuestion, this also resets the editor's own settings before the display, so a
        // test can swap in a second quiz halfway through.
        e->initSettings(false);
        e->displayNextQuestion();
    }
    // The match markers of the quiz, one letter a question: F first, L last, - an inner
    // item, . no matching item.
    static QString markers(vdrQuiz &quiz)
    {
        // Kinds 5, 2, 2, 2, 5 with a sound group read ".F-L.". One string comparison thus checks
        // the length of the quiz, where its groups lie and that each is opened and closed in the
        // right place.
        QString out;
        // getTotalQs gives the index of the last question, not a count: a quiz with one question
        // returns 0. Hence the <=; with < the last question would be missed.
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i)
            out += quiz.getMyData(i).QType() != 2                             ? u'.'
                   : quiz.getQuizFldTextByIndex(i, 3, true) == u"First Match" ? u'F'
                   : quiz.getQuizFldTextByIndex(i, 3, true) == u"Last Match"  ? u'L'
                                                                              : u'-';
        return out;
    }

private Q_SLOTS:
    void newQuizAsBuilt();
    void userOpensAndClosesTheEditor();
    void kindsShownAndStored_data();
    void kindsShownAndStored();
    void matchGroupShownAndStored();
    void shortAnswerKeepsStylesAndLosesTrailingBlanks();
    void pointsAndDifficultySteppers();
    void digitFilterForKeysAndPastes();
    void pointsLock();
    void surveyFieldsLocked();
    void categoryWithoutRowStoresZero();
    void resizingKeepsEdges();
    void closingAsksAboutChanges();
    void screenshots();
    void entryCheckOnEveryKind_data();
    void entryCheckOnEveryKind();
    void steppingOverMatchGroups();
    void steppingAlongTheViewFilter();
    void optionClickJumpsToANumber();
    void kindChanges_data();
    void kindChanges();
    void matchGroupGrownShrunkAndMovedOver();
    void matchSteppersTakeTheirClicks();
    void unfilledMatchRowsDoNotBlock_data();
    void unfilledMatchRowsDoNotBlock();
    void pressedButtonsComeBack();
    void surveyOfEachKind_data();
    void surveyOfEachKind();
    void insertDuplicateDeleteClear();
    void deletingAMatchGroup();
    void rankItemBeingTypedIsStored_data();
    void rankItemBeingTypedIsStored();
};

void TestEditor::newQuizAsBuilt()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // The title shows the name without its extension, while quizName, checked below, keeps
    // ".vdr2".
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Untitled"));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 1"));
    QVERIFY(e->QCtFld()->isReadOnly());
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("1"));
    QCOMPARE(e->diffFld()->text(), QStringLiteral("1"));
    // With a single question there is nowhere to go in either direction, so both arrows are
    // hidden.
    QVERIFY(!e->prevBtn()->isVisible());
    QVERIFY(!e->nextBtn()->isVisible());
    QVERIFY(!e->paramWarning()->isVisible());
    QVERIFY(!e->isWindowModified());
    QVERIFY(!e->quizDirty && !e->questionDirty);
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Untitled.vdr2"));
    // Index of the last question, so 0 stands for the one question that "1 of 1" shows.
    QCOMPARE(gCurQuiz->getTotalQs(), 0);
    QVERIFY(!gIsTesting);

    // The rows are the kinds 0 to 10 in order. The tests pass a kind number straight to
    // setCurrentIndex, so a row put in between would shift their meaning.
    QCOMPARE(e->QTypeMenu()->count(), 11);
    QCOMPARE(e->QTypeMenu()->currentIndex(), 0);
    QCOMPARE(e->QTypeMenu()->itemText(10), QStringLiteral("Rank_Order"));
    QCOMPARE(e->QCatMenu()->count(), 2);
    QCOMPARE(e->QCatMenu()->itemText(0), QStringLiteral("No Categories"));
    QCOMPARE(e->QCatMenu()->itemText(1), QStringLiteral("Select/Edit a Set"));

    // The panels that share the question area: only the choice panel shows, with the style bar.
    QVERIFY(e->MultTab()->isVisible());
    QVERIFY(!e->MatchTab()->isVisible() && !e->SurveyTab()->isVisible() && !e->ExplTab()->isVisible());
    QVERIFY(e->myStyleCtr()->isVisible());
    QVERIFY(!e->myMatchInstr()->isVisible());

    // Places at the built size, column controls in window coordinates.
    QCOMPARE(e->content()->size(), QSize(960, 800));
    // The panel's right edge is at 20 + 750 = 770, 12 pixels left of the column at 782, and its
    // lower edge at 50 + 730 = 780. resizingKeepsEdges checks that the same margins hold in a
    // larger window.
    QCOMPARE(e->MultTab()->geometry(), QRect(20, 50, 750, 730));
    // 782 + 180 = 962, two pixels more than the content is wide. The title canvas below is
    // therefore 178 wide and ends exactly at 960.
    QCOMPARE(e->backingCnv()->geometry(), QRect(782, 5, 180, 720));
    QCOMPARE(inContent(e->PtsFld(), e), QRect(887, 527, 26, 22));
    QCOMPARE(inContent(e->closeBtn(), e), QRect(810, 664, 120, 29));
    QCOMPARE(inContent(e->titleCnv(), e), QRect(782, 6, 178, 36)); // inside the window the column overhangs
    QCOMPARE(e->StaticText1()->text(), QStringLiteral("Question #"));
    QCOMPARE(e->ptsPrompt()->text(), QStringLiteral("Points"));
    QCOMPARE(e->closeBtn()->myCaption, QStringLiteral("Close"));
    QCOMPARE(e->ExplBtn()->myText, QStringLiteral("Has Explanation"));
    QCOMPARE(e->urlBtn()->myText, QStringLiteral("Include URL"));
    QCOMPARE(e->pictBtn()->myText, QStringLiteral("Attach Media"));
    QVERIFY(!e->pictBtn()->value);
    QVERIFY(!e->defaultMediaPic.isNull()); // the no-media picture

    QVERIFY(e->paramBtn()->isEnabled() && e->filtersBtn2()->isEnabled());
    QVERIFY(e->closeBtn()->isEnabled() && e->NewBtn()->isEnabled());
    // A running timer would bring up the quiz chooser on top of the window in the middle of a
    // test.
    QVERIFY(!e->initTimer()->isActive());
}

// Goes through the start window's button rather than the helper, so the hand-over between the two
// windows is covered in both directions.
void TestEditor::userOpensAndClosesTheEditor()
{
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    QVERIFY(s->startBtn(1)->isEnabled());
    click(s->startBtn(1));
    VTRY_VERIFY(topWindow(QStringLiteral("create2")));
    create2 *e = create2::openEditor();
    QVERIFY(e);
    // Stopped before the wait that follows: waiting runs the event loop, in which the timer could
    // fire.
    e->initTimer()->stop(); // the quiz chooser is another test's
    QVERIFY(QTest::qWaitForWindowExposed(e, eventLimitMs()));
    VTRY_VERIFY(!topWindow(QStringLiteral("StartScrn")));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Untitled"));

    // An unchanged new quiz closes without a question; the start window comes back.
    click(e->closeBtn());
    // The start window may come back a little after the click, so this waits for it. The checks
    // below rely on the close being complete by then.
    VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
    QVERIFY(!create2::openEditor());
    QVERIFY(!gCurQuiz);
    // A quiz that was not saved has no file to reopen, so it must not enter the recent list.
    QVERIFY(!gPrefs->prRecentFiles.contains(QStringLiteral("Untitled")));
}

// Holds ten of the eleven kinds. Kind 2 has no row because a match question is a group of records
// shown in two lists, which matchGroupShownAndStored covers.
void TestEditor::kindsShownAndStored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("shown"); // the plain text each panel field shows
    QTest::addColumn<QStringList>("storedPlain");

    const QString q = styled(QStringLiteral("Which"), QStringLiteral("one"), QStringLiteral("?"));
    // Field 0 is the question and fields 1 to 7 are the answers. The key has seven places in the
    // same order: 1 for right, 0 for wrong, x where there is no answer, so "0,1,0,x,x,x,x" marks
    // green as the one right answer of three.
    const QStringList choice{q, styled("red", "R"), styled("green", "G"), styled("blue", "B"), "", "", "", ""};
    const QStringList choicePlain{"Which one?", "red R", "green G", "blue B", "", "", "", ""};
    QTest::newRow("choice") << 0 << choice << "0,1,0,x,x,x,x" << choicePlain << choicePlain;
    QTest::newRow("choice-mult") << 1 << choice << "1,0,1,x,x,x,x" << choicePlain << choicePlain;
    const QStringList sa{q, styled("Paris", "France"), "", "", "", "", "", ""};
    const QStringList saPlain{"Which one?", "Paris France", "", "", "", "", "", ""};
    // A short answer's key carries an option instead of an answer: "match case" has to come up as
    // a ticked box, and the accepted answers are in the fields.
    QTest::newRow("short-answer") << 3 << sa << "match case" << saPlain << saPlain;
    QTest::newRow("short-answer-pts") << 4 << sa << "" << saPlain << saPlain;
    QTest::newRow("essay") << 5 << sa << "" << saPlain << saPlain;
    QTest::newRow("essay-rubric") << 6 << sa << "" << saPlain << saPlain;
    QTest::newRow("survey-scale") << 7 << QStringList{q, "never", "rarely", "sometimes", "often", "always"} << ""
                                  << QStringList{"Which one?", "never", "rarely", "sometimes", "often", "always"}
                                  << QStringList{"Which one?", "never",  "rarely", "sometimes",
                                                 "often",      "always", "",       ""};
    // A field holds a left and a right response with a tab between them. "a\tf" goes to response
    // fields 0 and 5, "b\tg" to 1 and 6, and "\t" leaves both 3 and 8 empty. Shown, the left
    // column comes first, so "f" stands sixth after the question; stored, the tabs remain even
    // around empty halves.
    QTest::newRow("survey-choices") << 8 << QStringList{q, "a\tf", "b\tg", "c\t", "\t", "e\tj"} << ""
                                    << QStringList{"Which one?", "a", "b", "c", "", "e", "f", "g", "", "", "j"}
                                    << QStringList{"Which one?", "a\tf", "b\tg", "c\t", "\t", "e\tj", "", ""};
    QTest::newRow("survey-comment") << 9 << QStringList{q} << "" << QStringList{"Which one?"}
                                    << QStringList{"Which one?", "", "", "", "", "", "", ""};
    // The items to rank are in the key, separated by tabs, and not in the answer fields, which
    // stay empty.
    QTest::newRow("rank-order") << 10 << QStringList{q} << "first\tsecond\tthird" << QStringList{"Which one?"}
                                << QStringList{"Which one?", "", "", "", "", "", "", ""};
}

// Follows one record round the whole way: from the quiz to the panel, back into the quiz, into a
// file, and from the file through the panel again.
void TestEditor::kindsShownAndStored()
{
    QFETCH(int, kind);
    QFETCH(QStringList, fields);
    QFETCH(QString, key);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, storedPlain);
    create2 *e = openEditor();
    QVERIFY(e);
    // Points 5 and difficulty 7 differ from each other and from the default 1, so a mix-up of the
    // two or a fall back to the default shows.
    putQuestion(e, quint8(kind), fields, key, 5, 7);
    const bool survey = kind >= 7 && kind <= 9;

    // Shown: the kind's panel, field for field, styles and all.
    QCOMPARE(e->QTypeMenu()->currentIndex(), kind);
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 2"));
    QVERIFY(!e->prevBtn()->isVisible());
    QVERIFY(e->nextBtn()->isVisible());
    // Surveys are not scored. The record was given 5 and 7, yet the fields show zeros, and the
    // zeros are what gets stored further down.
    QCOMPARE(e->PtsFld()->text(), survey ? QStringLiteral("0") : QStringLiteral("5"));
    QCOMPARE(e->diffFld()->text(), survey ? QStringLiteral("0") : QStringLiteral("7"));
    QCOMPARE(e->SurveyTab()->isVisible(), survey);
    QCOMPARE(e->MultTab()->isVisible(), !survey);
    QCOMPARE(e->ExplBtn()->isVisible(), !survey);
    QCOMPARE(e->pictBtn()->isVisible(), !survey);
    if (survey) {
        SurveyCtr *s = e->SurveyTab();
        QCOMPARE(s->quesFld()->toPlainText(), shown[0]);
        QVERIFY(showsBold(s->quesFld(), QStringLiteral("one")));
        // shown[0] is the question, so entry i belongs to response field i - 1.
        for (int i = 1; i < shown.size(); ++i)
            QCOMPARE(s->respEF(i - 1)->toPlainText(), shown[i]);
    } else {
        MultCtr *m = e->MultTab();
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(m->quizFld(i)->toPlainText(), shown[i]);
        QVERIFY(showsBold(m->quizFld(0), QStringLiteral("one")));
        if (kind <= 1)
            QCOMPARE(m->setAnsArray(), key);
        if (kind == 10)
            QCOMPARE(m->RankTab()->getAnsArray(), key.split(u'\t'));
        if (kind == 3)
            QVERIFY(m->matchCaseBox()->isChecked());
    }

    // Stored, then saved and opened again through the model's file: the same record.
    e->setCurQuestion();
    const Stored first = storedOf(*gCurQuiz, 0);
    QStringList plain;
    // Styled fields are reduced to their words and lose the line breaks of the conversion;
    // unstyled ones are compared as they are, because the tabs inside survey fields are part of
    // the data.
    for (const QString &f : first.fields)
        plain << (Rtf::isRtf(f) ? Rtf::plainText(f).remove(u'\n') : f);
    QCOMPARE(plain, storedPlain);
    // The comparison above ignores styles, so the bold of the question text is checked on its own
    // here.
    QVERIFY(first.fields[0].contains(QStringLiteral("\\b")));
    QCOMPARE(first.key, survey ? QString() : key);
    QCOMPARE(first.points, survey ? 0 : 5);
    QCOMPARE(first.difficulty, survey ? 0 : 7);

    QVERIFY(saveAndReopen(e, QStringLiteral("Kinds.vdr2"), 0));
    // Stored a second time from the reopened quiz. Equality with the first record shows that a
    // file trip followed by another store changes nothing, which would not be so if a save added
    // or trimmed something each time round.
    e->setCurQuestion();
    QCOMPARE(storedOf(*gCurQuiz, 0), first);
}

void TestEditor::matchGroupShownAndStored()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Match.vdr2"));
    quiz->setParamsDefault();
    quiz->newQues();
    quiz->setQuizFlds(0, QStringLiteral("Before the group"));
    // Field 0 is the item and field 1 its answer. The extra answers that belong to no item sit in
    // field 2 of the last record, separated by tabs, the place in the group is marked in field 3,
    // and the instructions are in field 5 of the first record.
    const QStringList items[3] = {{"Paris", "France", "", "First Match", "", "Match the capitals"},
                                  {"Rome", "Italy", "", "", "", ""},
                                  {"Oslo", "Norway", "Spain\tPeru", "Last Match", "", ""}};
    const char *keys[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        quiz->newQues();
        quiz->setQuesType(2);
        for (int f = 0; f < items[i].size(); ++f)
            quiz->setQuizFlds(quint8(f), items[i][f]);
        quiz->setCorAns(QString::fromLatin1(keys[i]));
        quiz->setQuesPts(2);
        quiz->setQuesDiff(3);
    }
    quiz->newQues();
    quiz->setQuizFlds(0, QStringLiteral("After the group"));
    quiz->curQNum = 2; // inside the group: it is shown from its first item
    gCurQuiz = quiz;
    e->setUpCatMenu();
    e->displayNextQuestion();
    // The display moved the current question from 2 back to 1, the group's first record, because
    // the whole group is shown at once.
    QCOMPARE(gCurQuiz->curQNum, 1);
    QCOMPARE(e->ptsPrompt()->text(), QStringLiteral("Points per item"));
    MatchCtr *m = e->MatchTab();
    QCOMPARE(m->QuesList()->rowCount(), 3);
    // Three answers that belong to items plus the two extra ones, Spain and Peru, which follow as
    // rows 3 and 4.
    QCOMPARE(m->AnsList()->rowCount(), 5);
    QCOMPARE(m->QuesList()->cellText(1, 0), QStringLiteral("b"));
    QCOMPARE(m->QuesList()->cellText(2, 1), QStringLiteral("Oslo"));
    QCOMPARE(m->AnsList()->cellText(4, 1), QStringLiteral("Peru"));
    QCOMPARE(e->myMatchInstr()->InstrFld()->toPlainText(), QStringLiteral("Match the capitals"));
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("2"));

    Stored before[3];
    // The question before the group has index 0, so item i is record i + 1.
    for (int i = 0; i < 3; ++i)
        before[i] = storedOf(*gCurQuiz, i + 1);
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->curQNum, 3); // storing leaves the group's last item current
    for (int i = 0; i < 3; ++i)
        QCOMPARE(storedOf(*gCurQuiz, i + 1), before[i]);

    // A row added on screen becomes a record of the group; what follows moves down.
    gCurQuiz->curQNum = 1;
    // The label "d" names the fourth answer, Spain, until now an extra. Storing makes Lima record
    // 4 with Spain as its answer, leaves Peru as the one extra, hands the "Last Match" mark from
    // record 3 to record 4 and pushes the question after the group from index 4 to 5.
    m->QuesList()->addRow(QStringLiteral("d"), QStringLiteral("Lima"));
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getTotalQs(), 5);
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(4, 0, true), QStringLiteral("Lima"));
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(4, 1, true), QStringLiteral("Spain"));
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(4, 2, true), QStringLiteral("Peru"));
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(4, 3, true), QStringLiteral("Last Match"));
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(3, 3, true), QString());
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(5, 0, true), QStringLiteral("After the group"));

    // Through the quiz file and back, the group reads as it was stored.
    QVERIFY(saveAndReopen(e, QStringLiteral("Match.vdr2"), 1));
    QCOMPARE(m->QuesList()->rowCount(), 4);
    // Still five answers, now four that belong to items and one extra: the new item took over an
    // answer that was already in the list.
    QCOMPARE(m->AnsList()->rowCount(), 5);
    QCOMPARE(m->QuesList()->cellText(3, 0), QStringLiteral("d"));
}

void TestEditor::shortAnswerKeepsStylesAndLosesTrailingBlanks()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // Two answers with different endings, three blanks and a tab, so one store shows both sides of
    // the rule. The empty key stands for "match case" not being ticked.
    putQuestion(e, 3, {styled("Capital", "of France"), styled("Paris", "city", "   "), styled("x", "y", "\t")}, "", 1,
                1);
    // The blanks are still there on display; it is the store below that takes them away.
    QCOMPARE(e->MultTab()->quizFld(1)->toPlainText(), QStringLiteral("Paris city   "));
    e->setCurQuestion();
    const Stored s = storedOf(*gCurQuiz, 0);
    QCOMPARE(Rtf::plainText(s.fields[1]).remove(u'\n'), QStringLiteral("Paris city"));
    QVERIFY(s.fields[1].contains(QStringLiteral("\\b")));
    // A trailing tab is no blank: it stays.
    QVERIFY(Rtf::plainText(s.fields[2]).remove(u'\n').endsWith(u'\t'));
    QVERIFY(s.fields[2].contains(QStringLiteral("\\b")));
    // The store also puts the trimmed text back on screen, so the field and the record agree
    // without the question being shown again.
    QCOMPARE(e->MultTab()->quizFld(1)->toPlainText(), QStringLiteral("Paris city"));
    QVERIFY(showsBold(e->MultTab()->quizFld(1), QStringLiteral("city")));
    QCOMPARE(s.key, QString()); // no "match case" tick
}

void TestEditor::pointsAndDifficultySteppers()
{
    create2 *e = openEditor();
    QVERIFY(e);
    QLineEdit *pts = e->PtsFld(), *diff = e->diffFld();

    // Points: no stop going up (the store limits them), none below 1 going down.
    pts->setText(QStringLiteral("99"));
    // The stepper lets the field reach 100, but the store cuts it to 99, and showing the question
    // again brings that 99 into the field. Until then the field and the record may differ.
    clickUpper(e->PtsUpDown());
    QCOMPARE(pts->text(), QStringLiteral("100"));
    QVERIFY(e->questionDirty && e->quizDirty && e->isWindowModified());
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getQuesPts(), 99);
    e->displayNextQuestion();
    QCOMPARE(pts->text(), QStringLiteral("99"));
    pts->setText(QStringLiteral("1"));
    clickLower(e->PtsUpDown());
    QCOMPARE(pts->text(), QStringLiteral("1"));
    // Zero is below the lowest value. Stepping down neither raises it nor makes it negative; the
    // store is what turns it into 1.
    pts->setText(QStringLiteral("0"));
    clickLower(e->PtsUpDown());
    QCOMPARE(pts->text(), QStringLiteral("0"));
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getQuesPts(), 1);

    // Difficulty: 1 to 10; a typed 12 steps down but not up.
    struct Step
    {
        const char *from;
        bool up;
        const char *to;
    };
    // 9 goes up to 10 and 10 stays. 12 is beyond the range: up leaves it alone, down gives 11 and
    // not 10, so the stepper moves by one and does not pull the value into range.
    for (const Step &s : {Step{"10", true, "10"}, Step{"9", true, "10"}, Step{"1", false, "1"}, Step{"12", true, "12"},
                          Step{"12", false, "11"}}) {
        diff->setText(QString::fromLatin1(s.from));
        s.up ? clickUpper(e->DiffUpDown()) : clickLower(e->DiffUpDown());
        QCOMPARE(diff->text(), QString::fromLatin1(s.to));
    }
    // The limits are applied when storing: 12 is stored as 10 and 0 as 1, while the field itself
    // accepts both.
    diff->setText(QStringLiteral("12"));
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getQuesDiff(), 10);
    diff->setText(QStringLiteral("0"));
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getQuesDiff(), 1);
}

void TestEditor::digitFilterForKeysAndPastes()
{
    create2 *e = openEditor();
    QVERIFY(e);
    QLineEdit *pts = e->PtsFld(), *diff = e->diffFld();
    pts->setFocus();
    pts->selectAll();
    // Beeps are counted from this base rather than from zero, so earlier ones do not disturb the
    // sums below.
    const int beeps = env->prompter.beeps();
    // A refused key leaves the selection as well as the text. That is why the 7 typed next
    // replaces the 1 instead of giving 17 or 71.
    QTest::keyClick(pts, Qt::Key_A);
    QCOMPARE(pts->text(), QStringLiteral("1"));
    QCOMPARE(env->prompter.beeps(), beeps + 1);
    QVERIFY(!e->questionDirty && !e->quizDirty);
    QTest::keyClick(pts, Qt::Key_7);
    QCOMPARE(pts->text(), QStringLiteral("7"));
    QVERIFY(e->questionDirty && e->quizDirty);

    diff->setFocus();
    // Puts the cursor behind the digit with nothing selected, so Backspace has a character it
    // could delete. That the 1 stays and a beep sounds shows the key is refused and not merely
    // without effect.
    diff->end(false);
    QTest::keyClick(diff, Qt::Key_Backspace);
    QCOMPARE(diff->text(), QStringLiteral("1"));
    QCOMPARE(env->prompter.beeps(), beeps + 2);
    QTest::keyClick(diff, Qt::Key_Return);
    QCOMPARE(env->prompter.beeps(), beeps + 3);
    // Tab is no key for the field: it moves the focus on, without a beep.
    QTest::keyClick(diff, Qt::Key_Tab);
    QVERIFY(!diff->hasFocus());
    QCOMPARE(env->prompter.beeps(), beeps + 3);

    // A paste goes through the same rule: letters beep and change nothing, digits go in.
    e->questionDirty = e->quizDirty = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("4x"));
    diff->selectAll();
    diff->paste();
    QCOMPARE(diff->text(), QStringLiteral("1"));
    QCOMPARE(env->prompter.beeps(), beeps + 4);
    QVERIFY(!e->questionDirty);
    QGuiApplication::clipboard()->setText(QStringLiteral("8"));
    // With the old digit selected, an accepted paste replaces it. Without the selection the 8
    // would join the 1 that is there.
    diff->selectAll();
    diff->paste();
    QCOMPARE(diff->text(), QStringLiteral("8"));
    QVERIFY(e->questionDirty && e->quizDirty);
}

void TestEditor::pointsLock()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // Parameter 8 is the lock that ties the points to the difficulty; a new quiz starts without
    // it.
    QVERIFY(!gCurQuiz->getBooleanParams(8));
    e->PtsFld()->setText(QStringLiteral("7"));
    e->diffFld()->setText(QStringLiteral("2"));
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("7")); // unlocked: points stay their own

    // The lock is found by its object name, so renaming the canvas breaks this lookup. A click
    // switches the lock over, and the test clicks three times: on, off, on.
    click(e->findChild<Canvas *>(QStringLiteral("showLockCnv")));
    QVERIFY(gCurQuiz->getBooleanParams(8));
    QVERIFY(!e->PtsUpDown()->isEnabled());
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("7")); // no copy until the difficulty changes
    QVERIFY(e->quizDirty && e->isWindowModified());     // the lock is saved with the quiz

    // The difficulty goes from 2 to 3 and the points follow from 7 to 3: they take the
    // difficulty's value and are not moved up by one.
    clickUpper(e->DiffUpDown());
    QCOMPARE(e->diffFld()->text(), QStringLiteral("3"));
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("3"));
    // Showing a question again fills the points first, then the difficulty they follow.
    gCurQuiz->setQuesPts(9);
    gCurQuiz->setQuesDiff(4);
    e->displayNextQuestion();
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("4"));
    QVERIFY(!e->PtsUpDown()->isEnabled());

    click(e->findChild<Canvas *>(QStringLiteral("showLockCnv")));
    QVERIFY(!gCurQuiz->getBooleanParams(8));
    QVERIFY(e->PtsUpDown()->isEnabled());

    // The lock travels with the quiz file.
    click(e->findChild<Canvas *>(QStringLiteral("showLockCnv")));
    auto copy = std::make_shared<vdrQuiz>(QStringLiteral("Copy.vdr2"));
    // Reads the quiz back from its file bytes in memory, so no path has to be queued and no file
    // is written.
    QCOMPARE(copy->readFromData(gCurQuiz->fileData(), QStringLiteral("Copy.vdr2"), false), quint8(vdrQuiz::ReadOk));
    QVERIFY(copy->getBooleanParams(8));
}

void TestEditor::surveyFieldsLocked()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // The record is given 5 and 6, so the zeros below come from the kind and not from the data.
    putQuestion(e, 7, {styled("How", "often")}, "", 5, 6);
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("0"));
    QCOMPARE(e->diffFld()->text(), QStringLiteral("0"));
    QVERIFY(e->PtsFld()->isReadOnly() && e->diffFld()->isReadOnly());
    QVERIFY(!e->PtsUpDown()->isEnabled() && !e->DiffUpDown()->isEnabled());
    e->PtsFld()->setFocus();
    // The field has the focus, so the key does reach it. Being read-only it takes no digit, and
    // the question must not count as changed.
    QTest::keyClick(e->PtsFld(), Qt::Key_5);
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("0"));
    QVERIFY(!e->questionDirty);
    // Filling the fields afresh must not undo the lock either: for a survey the value stays at
    // zero.
    e->initPts(true);
    e->initDiff(true);
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("0"));

    // From survey to choice through the kind menu: "1" and "1", editable.
    e->QTypeMenu()->setCurrentIndex(0);
    QCOMPARE(gCurQuiz->getType(), quint8(0));
    QVERIFY(e->MultTab()->isVisible() && !e->SurveyTab()->isVisible());
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("1"));
    QCOMPARE(e->diffFld()->text(), QStringLiteral("1"));
    QVERIFY(!e->PtsFld()->isReadOnly() && e->PtsUpDown()->isEnabled() && e->DiffUpDown()->isEnabled());
}

void TestEditor::categoryWithoutRowStoresZero()
{
    create2 *e = openEditor();
    QVERIFY(e);
    putQuestion(e, 0, {styled("Q", "one"), styled("a", "b")}, "1,x,x,x,x,x,x", 1, 1);
    // No category set is attached, so the menu has two rows. Category 1 would by its number land
    // on "Select/Edit a Set" and 5 lies past the end; both must fall back to row 0 and be stored
    // as 0.
    for (quint8 cat : {quint8(1), quint8(5)}) {
        gCurQuiz->setQuesCat(cat);
        e->displayNextQuestion();
        QCOMPARE(e->QCatMenu()->currentIndex(), 0);
        e->setCurQuestion();
        QCOMPARE(gCurQuiz->getQuesCatIdx(), 0);
    }
    // "Select/Edit a Set" opens the set editor; left without attaching, no category is stored.
    expectModal(QStringLiteral("editCatsScrn"), [](QWidget *w) { w->close(); });
    e->QCatMenu()->setCurrentIndex(1);
    QCOMPARE(e->QCatMenu()->currentIndex(), 0);
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getQuesCatIdx(), 0);
}

void TestEditor::resizingKeepsEdges()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // What the window needs around its content. Adding it to the wanted size makes the content
    // itself come out at 1060 by 900, whatever the frame parts take up.
    const QSize extra = e->size() - e->content()->size();
    e->resize(QSize(1060, 900) + extra);
    VTRY_COMPARE(e->content()->size(), QSize(1060, 900));
    // 100 pixels more each way: the column moves right by 100 and keeps its size and its distance
    // from the top.
    QCOMPARE(e->backingCnv()->geometry(), QRect(882, 5, 180, 720));
    // The panels grow by the added width, 750 to 850, and keep their left and upper edges. The
    // choice panel also takes the added height, 730 to 830, while the explanation panel ends up at
    // 300 high and the two bars at 40.
    QCOMPARE(e->MultTab()->geometry(), QRect(20, 50, 850, 830));
    QCOMPARE(e->MatchTab()->geometry(), QRect(20, 50, 850, 830));
    QCOMPARE(e->SurveyTab()->geometry(), QRect(20, 50, 850, 780));
    QCOMPARE(e->ExplTab()->geometry(), QRect(20, 50, 850, 300));
    QCOMPARE(e->myStyleCtr()->geometry(), QRect(20, 5, 850, 40));
    QCOMPARE(e->myMatchInstr()->geometry(), QRect(20, 5, 850, 40));
    QCOMPARE(inContent(e->PtsFld(), e), QRect(987, 527, 26, 22));
    QCOMPARE(inContent(e->QCtFld(), e), QRect(927, 56, 80, 22));

    // Never smaller than the built size.
    e->resize(500, 400);
    // Lets the refused or corrected resize take effect before the size is read. The check allows
    // more than the minimum, since only shrinking below it is ruled out.
    QCoreApplication::processEvents();
    QVERIFY(e->content()->width() >= 960 && e->content()->height() >= 800);
}

void TestEditor::closingAsksAboutChanges()
{
    create2 *e = openEditor();
    QVERIFY(e);
    const QString ask = QStringLiteral("Would you like to save your quiz before closing?");
    // A question and two answers, but no answer marked as right, which is enough to make the entry
    // check fail on the first close.
    type(e->MultTab()->quizFld(0), QStringLiteral("What is two plus two?"));
    type(e->MultTab()->quizFld(1), QStringLiteral("four"));
    type(e->MultTab()->quizFld(2), QStringLiteral("five"));
    QVERIFY(e->quizDirty);

    // A question that fails its entry check stays on screen; nothing else is asked.
    env->prompter.queueAnswer(Prompter::Action);
    // close() returns false when the window refuses, and that return value is how the test tells a
    // kept window from a closed one.
    QVERIFY(!e->close());
    QVERIFY(e->isVisible());
    QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("Select 'Exit Quiz' to disregard changes"));

    // Cancel keeps the window and its changes; "Don't Save" closes without writing.
    click(e->MultTab()->ansBtn(0));
    env->prompter.queueAnswer(Prompter::Cancel, ask);
    QVERIFY(!e->close());
    QVERIFY(e->quizDirty);
    // Escape must count as Cancel: the window stays and the changes with it.
    env->prompter.queueEscape(ask);
    QVERIFY(!e->close());
    env->prompter.queueAnswer(Prompter::Alternate, ask);
    QVERIFY(e->close());
    VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));

    // "Save" writes the quiz (asking for its file) and closes; its name heads the recent list.
    e = openEditor();
    QVERIFY(e);
    type(e->MultTab()->quizFld(0), QStringLiteral("Name a colour"));
    type(e->MultTab()->quizFld(1), QStringLiteral("blue"));
    type(e->MultTab()->quizFld(2), QStringLiteral("bread"));
    click(e->MultTab()->ansBtn(0));
    // Switches on the points lock, so the file read back below also has a parameter to show
    // besides the question.
    click(e->findChild<Canvas *>(QStringLiteral("showLockCnv")));
    env->prompter.queueAnswer(Prompter::Action, ask);
    const QString path = env->home() + QStringLiteral("/Colours.vdr2");
    // Two things are asked in this close, first whether to save and then where, so both answers
    // wait in the prompter before close() is called.
    env->prompter.queuePath(path);
    QVERIFY(e->close());
    vdrQuiz back(QStringLiteral("Colours.vdr2"));
    QVERIFY(back.openQuiz_setRead(path, false));
    back.curQNum = 0;
    QCOMPARE(Rtf::plainText(back.getQuizFldText(0, false)).trimmed(), QStringLiteral("Name a colour"));
    // Seven places: the first answer right, the second wrong and five that are empty.
    QCOMPARE(back.getMyData(0).CorAns(), QStringLiteral("1,0,x,x,x,x,x"));
    QVERIFY(back.getBooleanParams(8));
    // The list keeps the bare name, without folder and extension, with the newest entry first.
    QCOMPARE(gPrefs->prRecentFiles.value(0), QStringLiteral("Colours"));
}

void TestEditor::screenshots()
{
    create2 *e = openEditor();
    QVERIFY(e);
    putQuestion(
        e, 0,
        {styled("Which planet is", "largest", "?"), styled("Mars", ""), styled("Jupiter", ""), styled("Venus", "")},
        "0,1,0,x,x,x,x", 2, 3);
    screenshot(e, QStringLiteral("editor-choice"));
    // A single match record with two extra answers, so the lists have one question against three
    // answers.
    putQuestion(e, 2, {"Paris", "France", "Spain\tPeru", "First Match", "", "Match each city with its country."}, "a",
                1, 1);
    screenshot(e, QStringLiteral("editor-matching"));
    // The instructions take the place of the style bar in a match question: both lie at the same
    // position, so one of them has to be hidden.
    QVERIFY(e->MatchTab()->isVisible() && e->myMatchInstr()->isVisible() && !e->myStyleCtr()->isVisible());
    QCOMPARE(e->ptsPrompt()->text(), QStringLiteral("Points per item"));
    putQuestion(e, 8, {styled("How do you", "travel", "?"), "walk\tbus", "bike\ttrain", "car\t", "\t", "\t"}, "", 0, 0);
    screenshot(e, QStringLiteral("editor-survey"));
    putQuestion(e, 10, {styled("Order these by", "size", ":")}, "atom\tcell\tplanet", 4, 5);
    screenshot(e, QStringLiteral("editor-rank"));
    QVERIFY(e->MultTab()->isVisible() && e->myStyleCtr()->isVisible());
}

void TestEditor::entryCheckOnEveryKind_data()
{
    QTest::addColumn<int>("kind");
    // One row per kind, match questions included, so a kind added to the menu needs this limit
    // raised.
    for (int kind = 0; kind <= 10; ++kind)
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind;
}

void TestEditor::entryCheckOnEveryKind()
{
    QFETCH(int, kind);
    create2 *e = openEditor();
    QVERIFY(e);
    // The question in the middle has no question text, which no kind lets pass.
    auto quiz = quizOf({5, quint8(kind), 5});
    quiz->curQNum = 1;
    // In a match question field 0 is an item's text and not the question's, so that kind stays as
    // built and gets a typed answer row below instead.
    if (kind != 2)
        quiz->setQuizFlds(0, QString());
    showQuiz(e, quiz, 1);
    if (kind == 2) {
        // Plus adds a row and opens its cell for typing; endEdit hands the typed text to the list,
        // from which shown() reads.
        clickPlus(e->MatchTab()->AnsPlusMin());
        QTest::keyClicks(e->MatchTab()->AnsList()->cellEditor(), QStringLiteral("typed"));
        e->MatchTab()->AnsList()->endEdit();
    } else if (kind >= 7 && kind <= 9) {
        type(e->SurveyTab()->respEF(0), QStringLiteral("typed"));
    } else {
        // Types into an answer and leaves the question text empty, so the question is changed but
        // still incomplete.
        type(e->MultTab()->quizFld(1), QStringLiteral("typed"));
    }
    QVERIFY(e->questionDirty);
    const QStringList typed = shown(e);

    // OK and Cancel keep the question on screen as it is, unstored.
    for (Prompter::Answer answer : {Prompter::Action, Prompter::Cancel}) {
        // The prompt comes up inside the click, so its answer must be queued first. The loop shows
        // that a refusal can be repeated without wearing anything away.
        env->prompter.queueAnswer(answer);
        click(e->nextBtn());
        QCOMPARE(gCurQuiz->curQNum, 1);
        QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("Select 'Exit Quiz' to disregard changes"));
        QVERIFY(env->prompter.shown().last().caution);
        QCOMPARE(shown(e), typed);
    }
    // "Exit Quiz" goes on and stores what is typed.
    env->prompter.queueAnswer(Prompter::Alternate);
    click(e->nextBtn());
    QCOMPARE(gCurQuiz->curQNum, 2);
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("3 of 3"));
    // Back is checked only on a match group.
    const qsizetype asked = env->prompter.shown().size();
    click(e->prevBtn());
    QCOMPARE(gCurQuiz->curQNum, 1);
    // The incomplete question was stored by "Exit Quiz" and must look the same when it is reached
    // again from the other side.
    QCOMPARE(shown(e), typed);
    if (kind == 2)
        env->prompter.queueAnswer(Prompter::Alternate);
    click(e->prevBtn());
    QCOMPARE(gCurQuiz->curQNum, 0);
    QCOMPARE(env->prompter.shown().size(), asked + (kind == 2 ? 1 : 0));
    QVERIFY(e->nextBtn()->isVisible() && !e->prevBtn()->isVisible());

    // Forward from the filled first essay passes without a prompt and leads back to the incomplete
    // question, which then has to survive the file as it stands.
    click(e->nextBtn());
    QCOMPARE(gCurQuiz->curQNum, 1);
    const QStringList before = shown(e);
    QCOMPARE(reopenedView(e, QStringLiteral("Check.vdr2")), before);
}

void TestEditor::steppingOverMatchGroups()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // The groups are records 4 to 6 and 8 to 9. A move enters a group at its first record and
    // leaves it past its last: 3, 4, 7 going forward, and from 7 back to 4 rather than 6.
    showQuiz(e, quizOf({5, 5, 5, 5, 2, 2, 2, 5, 2, 2}), 3);
    const struct
    {
        bool forward;
        qint64 index;
    } steps[] = {{true, 4}, {true, 7}, {false, 4}, {false, 3}, {true, 4}, {true, 7}, {true, 8}};
    for (const auto &step : steps) {
        click(step.forward ? e->nextBtn() : e->prevBtn());
        QCOMPARE(gCurQuiz->curQNum, step.index);
    }
    screenshot(e, QStringLiteral("editor-last-group"));
    // The group that ends the quiz hides the next arrow and disables Control > Next.
    QVERIFY(!e->nextBtn()->isVisible());
    QVERIFY(e->prevBtn()->isVisible());
    // Two rows show the whole last group on screen even though the current index is 8 and the quiz
    // ends at 9.
    QCOMPARE(e->MatchTab()->QuesList()->rowCount(), 2);
    QVERIFY(!menuEnabled(e, QStringLiteral("ControlNext")));
    QCOMPARE(gCurQuiz->curQNum, 8);
    chooseMenu(e, QStringLiteral("ControlPrevious"));
    QCOMPARE(gCurQuiz->curQNum, 7);
    // The counter counts records and not screens: index 7 reads as 8 of 10, although the three
    // records of the first group are shown together.
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("8 of 10"));
    QCOMPARE(env->prompter.shown().size(), 0);
}

void TestEditor::steppingAlongTheViewFilter()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // Kinds 1 and 2 pass the filter: indices 1, 4, 5, 6 (a group) and 9.
    auto quiz = quizOf({5, 0, 5, 5, 2, 2, 2, 5, 5, 0});
    // These two are built as kind 0 and then turned into kind 1, which gives the filter two kinds
    // to let through.
    for (qint64 i : {1, 9}) {
        quiz->curQNum = i;
        quiz->setQuesType(1);
    }
    showQuiz(e, quiz, 1);
    e->curViewFilter.typeViewList = {1, 2};
    e->rebuildFilterList();
    // The list holds record indices, with all three records of the group, so a step along it has
    // to pass over the inner ones by itself.
    QCOMPARE(e->filteredViewList, (QList<qint64>{1, 4, 5, 6, 9}));
    // The position counts along {1, 4, 5, 6, 9}. Going back from 9 stops at position 3, the
    // group's last record, while the question shown is the group's first, 4. The next step back
    // then has to reach 1 and not another record of the same group.
    const struct
    {
        bool forward;
        qint64 index;
        qint64 position;
    } steps[] = {{true, 4, 1}, {true, 9, 4}, {false, 4, 3}, {false, 1, 0}};
    for (const auto &step : steps) {
        click(step.forward ? e->nextBtn() : e->prevBtn());
        QCOMPARE(gCurQuiz->curQNum, step.index);
        QCOMPARE(e->filteredViewCt, step.position);
    }
    QVERIFY(!e->prevBtn()->isVisible() && e->nextBtn()->isVisible());
    // Control > Previous at the list's first entry shows the same question again.
    chooseMenu(e, QStringLiteral("ControlPrevious"));
    QCOMPARE(gCurQuiz->curQNum, 1);
    QCOMPARE(e->filteredViewCt, 0);

    // After a delete the list is built anew: no entry lies past the last question.
    e->filteredViewCt = 4;
    gCurQuiz->curQNum = 9;
    e->displayNextQuestion();
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("Are you sure you wish to delete the entire question #10"));
    chooseMenu(e, QStringLiteral("EditDelete"));
    // The last record is gone, so 8 is the last index. That question does not pass the filter, and
    // the position goes to the end of the shortened list, entry 3.
    QCOMPARE(gCurQuiz->curQNum, 8);
    QCOMPARE(e->filteredViewList, (QList<qint64>{1, 4, 5, 6}));
    QCOMPARE(e->filteredViewCt, 3);
    QVERIFY(!e->nextBtn()->isVisible());
    // The last question of the quiz offers no Next.
    QVERIFY(!menuEnabled(e, QStringLiteral("ControlNext")));
    QVERIFY(gCurQuiz->curQNum <= gCurQuiz->getTotalQs());
}

void TestEditor::optionClickJumpsToANumber()
{
    create2 *e = openEditor();
    QVERIFY(e);
    showQuiz(e, quizOf({0, 5, 5, 5, 5, 5, 5, 5, 5, 5}), 0);
    // The typed number counts from 1 and is cut to the quiz: 25 ends at index 9, 0 at index 0 and
    // 4 at index 3. The arrow does not decide the direction, as the previous arrow with 7 goes
    // from index 3 up to 6.
    const struct
    {
        bool forward;
        const char *typed;
        qint64 index;
    } jumps[] = {{true, "25", 9}, {false, "0", 0}, {true, "4", 3}, {false, "7", 6}};
    for (const auto &jump : jumps) {
        bool offered = false;
        // The box is modal and exists only while the click below is running, so what it offers is
        // read here and checked afterwards. It proposes the current number, and typing replaces
        // it: at question 1 a typed 4 gives index 3, where 14 would have ended at 9.
        expectModal(QStringLiteral("getCountScrn"), [&](QWidget *) {
            getCountScrn *d = getCountScrn::instance();
            offered = d->numfld()->text() == QString::number(gCurQuiz->curQNum + 1);
            QTest::keyClicks(d->numfld(), QString::fromLatin1(jump.typed));
            QTest::keyClick(d->numfld(), Qt::Key_Return);
        });
        click(jump.forward ? e->nextBtn() : e->prevBtn(), Qt::AltModifier);
        QVERIFY(offered);
        QCOMPARE(gCurQuiz->curQNum, jump.index);
    }
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("7 of 10"));
    // On a match group the Option key plays no part: the move passes over the group.
    showQuiz(e, quizOf({5, 2, 2, 5}), 1);
    // No dialog is announced here, because the Option key is expected to have no effect: the click
    // moves from the group at 1 and 2 straight to 3.
    click(e->nextBtn(), Qt::AltModifier);
    QCOMPARE(gCurQuiz->curQNum, 3);
    // The counter takes no focus: it goes on to the question text.
    e->activateWindow();
    // Focus can move only in an active window, so without this wait the last check could fail for
    // reasons outside the editor.
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));
    e->QCtFld()->setFocus();
    VTRY_VERIFY(e->MultTab()->quizFld(0)->hasFocus());
}

void TestEditor::kindChanges_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // -1: nothing asked
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("kindAfter");
    // The question under test has index 4, hence #5 in the prompt; a match group is asked about as
    // a whole, without a number.
    const QString clearNo5 = QStringLiteral("Are you sure you wish to clear the entire question #5");
    const QString clearMatch = QStringLiteral("Do you want to clear the entire matching question?");
    // The rows follow one rule: a prompt appears only if the question was changed and kind 2 is on
    // one side of the change. Between the other kinds, and for an unchanged question, the kind
    // changes without asking.
    QTest::newRow("choice to short answer, changed") << 0 << 3 << true << -1 << QString() << 3;
    QTest::newRow("choice to survey") << 0 << 7 << false << -1 << QString() << 7;
    QTest::newRow("survey to choice") << 8 << 1 << true << -1 << QString() << 1;
    QTest::newRow("survey to rank") << 9 << 10 << false << -1 << QString() << 10;
    QTest::newRow("choice to matching, unchanged") << 0 << 2 << false << -1 << QString() << 2;
    QTest::newRow("matching to choice, unchanged") << 2 << 0 << false << -1 << QString() << 0;
    QTest::newRow("matching to survey, unchanged") << 2 << 8 << false << -1 << QString() << 8;
    QTest::newRow("choice to matching, cleared") << 0 << 2 << true << int(Prompter::Action) << clearNo5 << 2;
    // Cancel must also put the menu back on the old kind, which is why the kind expected
    // afterwards is the one the row started from.
    QTest::newRow("choice to matching, cancelled") << 0 << 2 << true << int(Prompter::Cancel) << clearNo5 << 0;
    QTest::newRow("matching to essay, cleared") << 2 << 5 << true << int(Prompter::Action) << clearMatch << 5;
    QTest::newRow("matching to survey, cancelled") << 2 << 7 << true << int(Prompter::Cancel) << clearMatch << 2;
    QTest::newRow("survey to matching, cleared") << 7 << 2 << true << int(Prompter::Action) << clearNo5 << 2;
}

void TestEditor::kindChanges()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(int, kindAfter);
    create2 *e = openEditor();
    QVERIFY(e);
    // Four questions in front put the one under test at index 4 in both layouts, alone or as the
    // first of a group of three, so the later checks need no second index.
    QList<quint8> kinds{5, 5, 5, 5, quint8(from), 5};
    if (from == 2)
        kinds = {5, 5, 5, 5, 2, 2, 2, 5};
    showQuiz(e, quizOf(kinds), 4);
    // Marks the question as changed without typing, so what is shown stays the same and can be
    // compared after a refused change.
    if (changed)
        e->setDirtys();
    const QStringList before = shown(e);
    if (answer >= 0)
        env->prompter.queueAnswer(Prompter::Answer(answer), asked);
    e->QTypeMenu()->setCurrentIndex(to);
    QCOMPARE(gCurQuiz->getType(), kindAfter);
    QCOMPARE(e->QTypeMenu()->currentIndex(), kindAfter);
    // Nothing was converted, so the rest of the test, which fills the new kind, does not apply.
    if (kindAfter == from) {
        QCOMPARE(shown(e), before); // a refused change keeps everything typed
        return;
    }
    const bool survey = kindAfter >= 7 && kindAfter <= 9;
    // A new kind starts with its own default, 0 for surveys and 1 for the others, rather than the
    // points of the old kind.
    QCOMPARE(e->PtsFld()->text(), survey ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(e->PtsFld()->isReadOnly(), survey);
    QCOMPARE(e->PtsUpDown()->isEnabled(), !survey);
    QCOMPARE(e->SurveyTab()->isVisibleTo(e), survey);
    QCOMPARE(e->MatchTab()->isVisibleTo(e), kindAfter == 2);
    // Between two kinds of the choice panel the typed texts stay.
    if (from <= 1 && kindAfter != 2 && !survey)
        QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Q5"));
    // Fill the new kind so it passes its check, move on and back, then save and reopen.
    if (kindAfter == 2) {
        // In each round the answer goes in before the question, because a new question row gets
        // its label from the answers. Two rounds give a group of two complete pairs.
        for (const char *text : {"one", "two"}) {
            clickPlus(e->MatchTab()->AnsPlusMin());
            QTest::keyClicks(e->MatchTab()->AnsList()->cellEditor(), QString::fromLatin1(text));
            clickPlus(e->MatchTab()->QuesPlusMin());
            QTest::keyClicks(e->MatchTab()->QuesList()->cellEditor(), QString::fromLatin1(text));
        }
        // The last cell is still open for typing; closing it hands its text to the list before the
        // arrow is clicked.
        e->MatchTab()->QuesList()->endEdit();
    } else if (survey) {
        type(e->SurveyTab()->quesFld(), QStringLiteral("How?"));
        type(e->SurveyTab()->respEF(0), QStringLiteral("well"));
        type(e->SurveyTab()->respEF(1), QStringLiteral("badly"));
    } else if (kindAfter == 10) {
        gCurQuiz->setQuesType(5); // a rank question needs its rank list: stored as an essay here
        e->QTypeMenu()->setCurrentIndex(5);
        type(e->MultTab()->quizFld(0), QStringLiteral("Why?"));
    } else if (kindAfter <= 1) {
        for (int i = 0; i < 3; ++i)
            type(e->MultTab()->quizFld(i), QStringLiteral("now"));
        // A choice question needs an answer marked as right as well as its texts.
        click(e->MultTab()->ansBtn(0));
    } else {
        type(e->MultTab()->quizFld(0), QStringLiteral("Why?"));
        type(e->MultTab()->quizFld(1), QStringLiteral("because"));
    }
    click(e->nextBtn());
    // Checked before moving back, so a prompt nobody expected is reported with its text and not as
    // a puzzling wrong index later on.
    QVERIFY2(env->prompter.unexpected().isEmpty(), qPrintable(env->prompter.unexpected().join(u'\n')));
    click(e->prevBtn());
    QCOMPARE(gCurQuiz->curQNum, 4);
    const QString after = markers(*gCurQuiz);
    // Equal numbers of first and last marks: a group that was given up left no single mark behind,
    // and a newly made one is closed.
    QCOMPARE(after.count(u'F'), after.count(u'L'));
    const QStringList stored = shown(e);
    QCOMPARE(reopenedView(e, QStringLiteral("Kinds.vdr2")), stored);
}

void TestEditor::matchGroupGrownShrunkAndMovedOver()
{
    create2 *e = openEditor();
    QVERIFY(e);
    // Groups at 1 to 3 and 5 to 6, with an essay at 4. The second group is there to show that
    // moving records keeps later groups whole.
    showQuiz(e, quizOf({5, 2, 2, 2, 5, 2, 2, 5}), 1);
    MatchList *q = e->MatchTab()->QuesList();
    MatchList *a = e->MatchTab()->AnsList();
    // Grown by two rows: the records after the group move down by two.
    for (const char *text : {"four", "five"}) {
        clickPlus(e->MatchTab()->AnsPlusMin());
        QTest::keyClicks(a->cellEditor(), QString::fromLatin1(text));
        clickPlus(e->MatchTab()->QuesPlusMin());
        QTest::keyClicks(q->cellEditor(), QString::fromLatin1(text));
    }
    q->endEdit();
    click(e->nextBtn());
    // The first group now fills 1 to 5, so the essay that was at 4 is at 6. Its text, Q5, confirms
    // that it was moved and not overwritten.
    QCOMPARE(gCurQuiz->curQNum, 6);
    QCOMPARE(markers(*gCurQuiz), QStringLiteral(".F---L.FL."));
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Q5"));
    click(e->prevBtn());
    QCOMPARE(gCurQuiz->curQNum, 1);
    QCOMPARE(q->rowCount(), 5);

    // Shrunk: two rows emptied are taken away by the check, and their records with them.
    for (int row : {3, 1}) {
        // Opens the cell with its text selected, so that one Backspace empties it.
        q->editCell(row, 1, true);
        QTest::keyClick(q->cellEditor(), Qt::Key_Backspace);
        q->endEdit();
    }
    QCOMPARE(q->cellText(1, 1), QString());
    click(e->nextBtn());
    QVERIFY2(env->prompter.shown().isEmpty(), qPrintable(env->prompter.messages().join(u'\n')));
    // Five rows less two leave a group of three, and the records behind it move up by two again:
    // the essay is back at 4 and the second group at 5 and 6.
    QCOMPARE(markers(*gCurQuiz), QStringLiteral(".F-L.FL."));
    QCOMPARE(gCurQuiz->curQNum, 4);
    // Rows 1 and 3 were emptied, "Item 3" and "four". What is left is "Item 2", "Item 4" and
    // "five", so the second record of the group has to hold "Item 4".
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(2, 0, true), QStringLiteral("Item 4"));
    click(e->nextBtn());
    QCOMPARE(gCurQuiz->curQNum, 5);
    click(e->prevBtn());
    click(e->prevBtn());
    QCOMPARE(gCurQuiz->curQNum, 1);
    QCOMPARE(q->rowCount(), 3);
    const QStringList before = shown(e);
    QCOMPARE(reopenedView(e, QStringLiteral("Grown.vdr2")), before);

    // Save stores without the check: a shrunk group still leaves no records behind.
    q->removeRow(2);
    e->setDirtys();
    // The counter is left out of the comparison, because the save shortens the quiz from 8 records
    // to 7 while the rest of the view must stay the same.
    const QStringList two = shown(e).mid(1);
    QCOMPARE(reopenedView(e, QStringLiteral("Saved.vdr2")).mid(1), two);
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("2 of 7"));
    QCOMPARE(markers(*gCurQuiz), QStringLiteral(".FL.FL."));
}

void TestEditor::matchSteppersTakeTheirClicks()
{
    create2 *e = openEditor();
    QVERIFY(e);
    showQuiz(e, quizOf({5, 2, 2, 2, 5}), 1);
    MatchCtr *m = e->MatchTab();
    MatchList *q = m->QuesList();
    // The web link's label, empty, is not there to catch the steppers' clicks.
    QVERIFY(!m->myShowURL()->isVisible());
    QCOMPARE(q->rowCount(), 3);
    clickPlus(m->QuesPlusMin());
    QCOMPARE(q->rowCount(), 4);
    QVERIFY(q->cellEditor());
    QTest::keyClicks(q->cellEditor(), QStringLiteral("four"));
    q->endEdit();
    // Read before the removal: when row 1 goes, this text must move up into its place, which shows
    // that the selected row was taken and not the last one.
    const QString third = q->cellText(2, 1);
    // Item rectangles are relative to the list's viewport, so the click has to go to the viewport
    // and not to the list.
    clickAt(q->viewport(), q->visualItemRect(q->item(1, 1)).center());
    QCOMPARE(q->currentRow(), 1);
    clickMinus(m->QuesPlusMin());
    QCOMPARE(q->rowCount(), 3);
    QCOMPARE(q->cellText(1, 1), third);
    clickPlus(m->AnsPlusMin());
    QCOMPARE(m->AnsList()->rowCount(), 4);
    m->AnsList()->endEdit();
    screenshot(e, QStringLiteral("editor_match_after_plus_minus"));
    QVERIFY2(env->prompter.shown().isEmpty(), qPrintable(env->prompter.messages().join(u'\n')));

    // A link shown lies under the steppers, and a click on an empty label opens nothing.
    m->myShowURL()->setMyText(QStringLiteral("https://example.org"));
    QVERIFY(m->myShowURL()->isVisible());
    // Tries both halves of both steppers while the label is visible. An empty string means the
    // point can be reached; otherwise the text names what is in the way and ends up in the failure
    // message.
    for (PlusMinusContainer *c : {m->QuesPlusMin(), m->AnsPlusMin()})
        for (QPoint half : {QPoint(11, 11), QPoint(34, 11)})
            QCOMPARE(whyNotReachable(c, half), QString());
    m->myShowURL()->setMyText(QString());
    m->myShowURL()->setText(QString());
    // Sends the click to the label itself, so what is tested is the label's handling of an empty
    // address and not what lies above it.
    QTest::mouseClick(m->myShowURL(), Qt::LeftButton);
    QVERIFY(env->prompter.shown().isEmpty());
    QVERIFY(LinkRecorder::instance().opened().isEmpty());
}

void TestEditor::pressedButtonsComeBack()
{
    create2 *e = openEditor();
    QVERIFY(e);
    showQuiz(e, quizOf({5}), 0);
    QCOMPARE(e->QTypeMenu()->currentIndex(), 5);
    // The places come from the built layout and not from the buttons' present position, so a
    // button already out of place at the start is noticed too.
    const QPoint newAt = e->controls().builtGeometry(QStringLiteral("NewBtn")).topLeft();
    const QPoint paramsAt = e->controls().builtGeometry(QStringLiteral("paramBtn")).topLeft();
    QCOMPARE(e->NewBtn()->pos(), newAt);
    QCOMPARE(e->paramBtn()->pos(), paramsAt);
    // Ten new essays, each pressed through the window where the button stands.
    for (int n = 2; n <= 11; ++n) {
        click(e->NewBtn());
        // Both places of the text are filled with the same number, "2 of 2" up to "11 of 11": the
        // new question goes to the end and becomes current.
        QCOMPARE(e->QCtFld()->text(), QStringLiteral("%1 of %1").arg(n));
        // A button that moves while pressed has to return to its exact place. Repeated ten times,
        // even a drift of one pixel per click would add up.
        QCOMPARE(e->NewBtn()->pos(), newAt);
        QVERIFY(!e->NewBtn()->isDepr);
        QCOMPARE(e->QTypeMenu()->currentIndex(), 5);
        QCOMPARE(gCurQuiz->getType(), 5);
        // Gives the question its text; with none it would fail the entry check at the next click
        // on the button.
        type(e->MultTab()->quizFld(0), QStringLiteral("Essay %1").arg(n));
    }
    screenshot(e, QStringLiteral("editor_after_ten_new_questions"));
    for (int n = 0; n < 10; ++n) {
        // Announced anew in each round, before the click that opens the modal window. Closing the
        // window straight away leaves the button's own behaviour as the thing tested.
        expectModal(QStringLiteral("ParamsScrn2"), [](QWidget *w) { w->close(); });
        click(e->paramBtn());
        QCOMPARE(e->paramBtn()->pos(), paramsAt);
        QVERIFY(!e->paramBtn()->isDepr);
    }
    QCOMPARE(e->NewBtn()->pos(), newAt);
    QCOMPARE(e->QTypeMenu()->currentIndex(), 5);
}

void TestEditor::surveyOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("stored"); // text fields 1 to 5
    QTest::newRow("scale") << 7 << QStringList{"never", "rarely", "often", "", ""};
    // The second column begins with response 5, which gets "no\ttab". Its inner tab is turned into
    // a blank, as a second tab in the field would no longer split into two columns. The three rows
    // without a right half still end in a tab.
    QTest::newRow("choices") << 8 << QStringList{"never\tno tab", "rarely\t", "often\t", "\t", "\t"};
    QTest::newRow("comment") << 9 << QStringList{"", "", "", "", ""};
}

void TestEditor::surveyOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, stored);
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({5, 0, 5});
    quiz->curQNum = 1;
    quiz->setQuesType(quint8(kind));
    for (int f = 1; f <= 5; ++f)
        quiz->setQuizFlds(quint8(f), QStringLiteral("old"));
    showQuiz(e, quiz, 1);
    SurveyCtr *s = e->SurveyTab();
    type(s->quesFld(), QStringLiteral("How often?"));
    if (kind != 9) {
        for (int i = 0; i < 3; ++i)
            s->respEF(i)->setPlainText(QStringList{"never", "rarely", "often"}[i]);
        s->respEF(5)->setFocus();
        // insertPlainText puts the tab into the text, where a pressed Tab key might move the focus
        // instead. For the scale kind this text must not be stored at all.
        s->respEF(5)->insertPlainText(QStringLiteral("no\ttab")); // a pasted tab
        for (int i = 3; i < 5; ++i)
            s->respEF(i)->clear();
    }
    click(e->nextBtn());
    QCOMPARE(gCurQuiz->curQNum, 2);
    QStringList fields;
    for (int f = 1; f <= 5; ++f)
        fields << gCurQuiz->getQuizFldTextByIndex(1, f, true);
    QCOMPARE(fields, stored);
    // The question was built as a choice question; a survey has no right answer, so storing it has
    // to leave the key empty.
    QVERIFY(gCurQuiz->getMyData(1).CorAns().isEmpty());
    click(e->prevBtn());
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("0"));
    const QStringList before = shown(e);
    QCOMPARE(reopenedView(e, QStringLiteral("Survey.vdr2")), before);
}

void TestEditor::insertDuplicateDeleteClear()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({5, 1, 5, 5, 3});
    // Set beforehand so that the insert further down has something to undo: a new question makes
    // the parameters count as not set and shows the warning.
    quiz->paramsSet = true;
    showQuiz(e, quiz, 2);
    const QString delete3 = QStringLiteral("Are you sure you wish to delete the entire question #3");

    // Delete, cancelled, then done: the former number 4 is number 3.
    env->prompter.queueAnswer(Prompter::Cancel, delete3);
    chooseMenu(e, QStringLiteral("EditDelete"));
    // Still 4, the index of the last of five questions, so the cancelled delete took nothing away.
    QCOMPARE(gCurQuiz->getTotalQs(), 4);
    QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("Click Cancel to leave the question intact."));
    env->prompter.queueAnswer(Prompter::Action, delete3);
    chooseMenu(e, QStringLiteral("EditDelete"));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("3 of 4"));
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Q4"));
    QVERIFY(e->quizDirty);

    // Insert on number 2 (kind 1): a blank kind-1 question becomes number 3.
    click(e->prevBtn());
    chooseMenu(e, QStringLiteral("EditInsert"));
    // After the delete the order is Q1, Q2, Q4, Q5. The blank goes in behind Q2 as number 3, and
    // Q4 moves to index 3.
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("3 of 5"));
    QCOMPARE(gCurQuiz->getType(), 1);
    QCOMPARE(e->QTypeMenu()->currentIndex(), 1);
    QVERIFY(e->MultTab()->quizFld(0)->toPlainText().isEmpty());
    QVERIFY(e->paramWarning()->isVisible() && !gCurQuiz->paramsSet);
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(3, 0, true), QStringLiteral("Q4"));

    // Clear All on a changed question blanks the editor; the record keeps what was stored.
    type(e->MultTab()->quizFld(0), QStringLiteral("Inserted"));
    type(e->MultTab()->quizFld(1), QStringLiteral("a"));
    type(e->MultTab()->quizFld(2), QStringLiteral("b"));
    click(e->MultTab()->ansBtn(1));
    // Moving off the question and back stores "Inserted", which is the text that must survive the
    // clearing below.
    click(e->nextBtn());
    click(e->prevBtn());
    // An addition that is not stored yet. It makes the question changed, so Clear All asks, and it
    // has to be gone when the record is shown again.
    type(e->MultTab()->quizFld(0), QStringLiteral(" again"));
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("Are you sure you wish to clear the entire question #3"));
    chooseMenu(e, QStringLiteral("EditClearAll"));
    QVERIFY(e->MultTab()->quizFld(0)->toPlainText().isEmpty() && !e->questionDirty);
    // The cleared question no longer counts as changed, so leaving it does not write the blank
    // fields over the record.
    click(e->prevBtn());
    click(e->nextBtn());
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Inserted"));

    // Duplicate: the copy goes to the end with what the editor shows, stored at the next move.
    chooseMenu(e, QStringLiteral("EditDuplicate"));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("6 of 6"));
    // The copy is marked as changed at once, so the next move stores it although nothing was
    // typed.
    QVERIFY(e->questionDirty);
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Inserted"));
    click(e->prevBtn());
    // The copy has index 5 and its source index 2; the marked answer must have been copied along
    // with the texts.
    QCOMPARE(gCurQuiz->getMyData(5).CorAns(), gCurQuiz->getMyData(2).CorAns());
    click(e->nextBtn());

    // New Question appends a blank question of the last question's kind.
    click(e->NewBtn());
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("7 of 7"));
    QCOMPARE(gCurQuiz->getType(), 1);
    // Filled so that it is complete, with a second answer and one marked as right, before the
    // delete takes it away again.
    type(e->MultTab()->quizFld(0), QStringLiteral("Last"));
    type(e->MultTab()->quizFld(1), QStringLiteral("x"));
    type(e->MultTab()->quizFld(2), QStringLiteral("y"));
    click(e->MultTab()->ansBtn(0));
    // Delete of the last question makes the new last one current.
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("Are you sure you wish to delete the entire question #7"));
    chooseMenu(e, QStringLiteral("EditDelete"));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("6 of 6"));
    const QStringList before = shown(e);
    QCOMPARE(reopenedView(e, QStringLiteral("Added.vdr2")), before);
    QCOMPARE(gCurQuiz->getTotalQs(), 5);
}

void TestEditor::deletingAMatchGroup()
{
    create2 *e = openEditor();
    QVERIFY(e);
    const QString ask = QStringLiteral("Do you want to delete the entire matching group?");
    showQuiz(e, quizOf({5, 5, 2, 2, 2, 5, 5}), 2);
    // Insert and Duplicate would land inside the group: Insert says so, Duplicate is off.
    chooseMenu(e, QStringLiteral("EditInsert"));
    // value(0) gives an empty string if no message came, so a missing message fails the comparison
    // instead of stopping the program.
    QCOMPARE(env->prompter.messages().value(0),
             QStringLiteral("To 'insert' Match Questions, just add to the Questions and/or Answers lists."));
    QVERIFY(!menuEnabled(e, QStringLiteral("EditDuplicate")));
    QCOMPARE(gCurQuiz->getTotalQs(), 6);
    env->prompter.queueAnswer(Prompter::Action, ask);
    chooseMenu(e, QStringLiteral("EditDelete"));
    QCOMPARE(env->prompter.shown().last().explanation,
             QStringLiteral("Use the '-' button to delete individual items."));
    // Index of the last question: 6 less the three records of the group. The question that was at
    // 5 has moved to 2 and is shown.
    QCOMPARE(gCurQuiz->getTotalQs(), 3);
    QCOMPARE(gCurQuiz->curQNum, 2);
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Q6"));
    const QStringList before = shown(e);
    QCOMPARE(reopenedView(e, QStringLiteral("NoGroup.vdr2")), before);

    // A group that is the whole quiz is blanked, never removed.
    showQuiz(e, quizOf({2, 2}), 0);
    env->prompter.queueAnswer(Prompter::Action, ask);
    chooseMenu(e, QStringLiteral("EditDelete"));
    // Both records stay, so the last index is still 1, but they hold no rows any more: a quiz
    // keeps something to show.
    QCOMPARE(gCurQuiz->getTotalQs(), 1);
    QCOMPARE(e->MatchTab()->QuesList()->rowCount(), 0);
}

// The generated code included after this needs only the class declaration above, so test functions
// may still be defined below it, as the remaining ones are.
VENDREL_WINDOW_TEST_MAIN(TestEditor)
#include "tst_editor.moc"

void TestEditor::unfilledMatchRowsDoNotBlock_data()
{
    QTest::addColumn<QString>("extra");   // the group's extra answers: the new rows get labels from them
    QTest::addColumn<QString>("typed");   // typed into the second new row, labelled Q
    QTest::addColumn<QString>("message"); // the entry check's, at New Question
    QTest::newRow("no answers to label the rows") << QString() << QString() << QString();
    QTest::newRow("labelled rows") << QStringLiteral("Extra 1\tExtra 2\tExtra 3") << QString() << QString();
    // Two of the three added rows stay empty and are removed first. The filled one moves up from
    // row 5 to row 4, and that is the number the message has to give.
    QTest::newRow("one row filled, with a label of no answer")
        << QString() << QStringLiteral("Ocean") << QStringLiteral("Row 4 of the question list has an invalid answer.");
}

// Return in a label cell adds a row numbered after the selected one; three of them left
// as added are tidied away at New Question like empty rows, whatever label they were given,
// and a row the teacher did fill is named by its place in the list.
void TestEditor::unfilledMatchRowsDoNotBlock()
{
    QFETCH(QString, extra);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    create2 *e = openEditor();
    QVERIFY(e);
    auto quiz = quizOf({3, 2, 2, 2, 3});
    quiz->paramsSet = true;
    // The extra answers belong in the group's last record, so that one is made current for the
    // setter; the display then starts from index 1.
    quiz->curQNum = 3;
    quiz->setQuizFlds(2, extra);
    showQuiz(e, quiz, 1);
    MatchList *q = e->MatchTab()->QuesList();
    QCOMPARE(q->rowCount(), 3);
    // The click goes to the label cell of the last row, since Return adds its row after the
    // selected one.
    clickAt(q->viewport(), q->visualRect(q->model()->index(2, 0)).center());
    QVERIFY(q->cellEditor());
    QTest::keyClicks(q->cellEditor(), QStringLiteral("c"));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(q->cellEditor(), Qt::Key_Return);
        // At this point the second new row, row 4, is open. The text goes in behind the number
        // already there, "6) ".
        if (i == 1 && !typed.isEmpty()) {
            // The row's question typed, then a label naming no answer, and on from there.
            QTest::keyClicks(q->cellEditor(), typed);
            clickAt(q->viewport(), q->visualRect(q->model()->index(4, 0)).center());
            QTest::keyClicks(q->cellEditor(), QStringLiteral("q"));
        }
    }
    QCOMPARE(q->rowCount(), 6);
    // The number is the question's number in the quiz: the group starts at number 2, so row 3
    // becomes 5 and row 5 becomes 7.
    QCOMPARE(q->cellText(3, 1), QStringLiteral("5) "));
    QCOMPARE(q->cellText(5, 1), QStringLiteral("7) "));
    if (!extra.isEmpty())
        QCOMPARE(q->cellText(5, 0), QStringLiteral("F"));

    if (!message.isEmpty())
        env->prompter.queueAnswer(Prompter::Cancel, message);
    click(e->NewBtn());
    if (!message.isEmpty()) {
        QCOMPARE(env->prompter.shown().size(), 1);
        QCOMPARE(env->prompter.shown().last().text, message);
        QCOMPARE(gCurQuiz->curQNum, 1);
        // The two empty rows are gone even though the check stopped the move: three old rows and
        // the filled one remain, which keeps its number 6 and its label in capitals.
        QCOMPARE(q->rowCount(), 4);
        QCOMPARE(q->cellText(3, 1), QStringLiteral("6) ") + typed);
        QCOMPARE(q->cellText(3, 0), QStringLiteral("Q"));
        return;
    }
    QVERIFY2(env->prompter.shown().isEmpty(), qPrintable(env->prompter.messages().join(u'\n')));
    // The group is back to records 1 to 3 and the question after it is at 4, so the new one has
    // index 5.
    QCOMPARE(gCurQuiz->curQNum, 5);
    QCOMPARE(markers(*gCurQuiz), QStringLiteral(".F-L.."));
    // The last original item still ends the group, with its label as typed and put in capitals:
    // the added rows left no trace.
    QCOMPARE(gCurQuiz->getQuizFldTextByIndex(3, 0, true), QStringLiteral("Item 4"));
    QCOMPARE(gCurQuiz->getMyData(3).CorAns(), QStringLiteral("C"));
}

void TestEditor::rankItemBeingTypedIsStored_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("changed"); // an item already there, opened by a double click, else a new one
    // Each of these six leaves or stores the question in a different way, and for each the cell is
    // still open when it happens.
    for (const char *route : {"Quiz Parameters", "New Question", "next arrow", "previous arrow", "Save", "close box"})
        QTest::newRow(route) << QString::fromLatin1(route) << false;
    QTest::newRow("changed, next arrow") << QStringLiteral("next arrow") << true;
    QTest::newRow("changed, Save") << QStringLiteral("Save") << true;
}

// The item in the rank list's open cell is the author's as soon as it is typed: every
// way off the question stores it, and a changed item marks the question changed.
void TestEditor::rankItemBeingTypedIsStored()
{
    QFETCH(QString, route);
    QFETCH(bool, changed);
    // Qt warns about commitData when a cell editor is handed to a view it does not belong to. The
    // warning is made a failure, since the test could otherwise pass in spite of it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData")));
    create2 *e = openEditor();
    QVERIFY(e);
    e->activateWindow();
    // The typing below goes to whatever has the focus, and that is dependable only while the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));
    auto quiz = quizOf({0, 10, 0});
    quiz->curQNum = 1;
    quiz->setCorAns(changed ? QStringLiteral("Red\tGreen\tBlue") : QStringLiteral("Red\tGreen"));
    showQuiz(e, quiz, 1);
    // Worked out now, because the close box route lets go of the quiz before the path is needed.
    const QString path = gCurQuiz->curFileLocation + QStringLiteral("/Flow.vdr2");
    RankListBox *list = e->MultTab()->RankTab()->RankOrderLB();
    if (changed) {
        const QPoint green = list->visualItemRect(list->item(1)).center();
        clickAt(list->viewport(), green);
        doubleClickAt(list->viewport(), green);
        QVERIFY(list->isEditing());
        // Selects the old text so that "Lime" replaces "Green" instead of being added to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lime"));
    } else {
        clickPlus(e->MultTab()->RankTab()->rankPlusMinus());
        QVERIFY(list->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Blue"));
    }
    const QString key = changed ? QStringLiteral("Red\tLime\tBlue") : QStringLiteral("Red\tGreen\tBlue");

    // Becomes null by itself when the window is deleted, so the close route can ask about the
    // window without touching a dead pointer.
    QPointer<create2> editor = e;
    if (route == u"Quiz Parameters") {
        // Its Save stores the parameters and has the editor save the quiz.
        expectModal(QStringLiteral("ParamsScrn2"), [](QWidget *w) { click(static_cast<ParamsScrn2 *>(w)->saveBtn()); });
        click(e->paramBtn());
        // The file may appear a little after the click returns, so its existence is waited for
        // before it is read.
        VTRY_VERIFY(QFileInfo::exists(path));
    } else if (route == u"New Question") {
        click(e->NewBtn());
        QCOMPARE(gCurQuiz->curQNum, 3);
    } else if (route == u"next arrow" || route == u"previous arrow") {
        click(route == u"next arrow" ? e->nextBtn() : e->prevBtn());
        QVERIFY(gCurQuiz->curQNum != 1);
        // The arrow stores the item in the quiz in memory and marks the quiz as unsaved; the Save
        // that follows is what brings it into the file read below.
        QVERIFY(e->quizDirty && shownTitle(e).endsWith(u'*'));
        chooseMenu(e, QStringLiteral("FileSave"));
    } else if (route == u"Save") {
        chooseMenu(e, QStringLiteral("FileSave"));
    } else {
        env->prompter.queueAnswer(Prompter::Action, QStringLiteral("Would you like to save your quiz before closing?"));
        QVERIFY(e->close());
        // The window may be deleted already or still be on its way out; either counts as closed.
        VTRY_VERIFY(!editor || editor->isClosing());
    }
    // One prompt on the close route, about saving. On the other routes a prompt would mean that
    // the entry check had not yet seen the typed item, or had objected to it.
    QCOMPARE(env->prompter.shown().size(), route == u"close box" ? 1 : 0);
    if (route == u"New Question") {
        // A new blank question cannot be saved yet: what was typed is in the quiz.
        QCOMPARE(gCurQuiz->getMyData(1).CorAns(), key);
        return;
    }
    vdrQuiz back(QStringLiteral("Flow.vdr2"));
    QVERIFY(back.openQuiz_setRead(path, false));
    QCOMPARE(back.getMyData(1).CorAns(), key);
}
