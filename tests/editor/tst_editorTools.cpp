// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "EditorWindow.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ghostEF.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/SelectCopiedQScrn.h"
#include "editor/create2.h"
#include "editor/findScrn.h"
#include "editor/selectTestScrn.h"
#include "editor/viewFiltersScrn.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "model/viewFilter.h"
#include "panels/MultCtr.h"
#include "platform/Resources.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace Globals;

namespace {
// Goes along with the queued answer to the question asked when a search runs past the last
// question. It has to match the program's wording character for character.
const QString kEndOfQuiz = QStringLiteral("End of quiz. Do you want to continue searching from the beginning?");

// Returns what the field's cursor has selected, in the casing of the text itself, so a search for
// "cat" may give back "Cat". With nothing selected the result is empty, which is how a test sees
// that a search found nothing.
QString selectedIn(QTextEdit *field)
{
    return field->textCursor().selectedText();
}

// Reads a field from the quiz and not from the editor's widget. Comparing this with the widget's
// own text tells whether an edit has already been stored.
QString plainField(vdrQuiz &quiz, qint64 question, int field)
{
    return quiz.getQuizFldTextByIndex(question, field, true);
}

// The explanation line of the last question asked.
QString lastQuestionExplanation(const ScriptedPrompter &p)
{
    // Walks back from the newest entry, so the first hit is the latest question. The index is
    // signed: with an empty log it starts at -1 and the loop body does not run.
    for (qsizetype i = p.shown().size() - 1; i >= 0; --i)
        if (p.shown().at(i).kind == QLatin1String("question"))
            return p.shown().at(i).explanation;
    // With no question in the log the result is empty, so a comparison with an expected
    // explanation fails instead of crashing.
    return QString();
}

// Sets the check box of column 0 directly, without a mouse click. The row must exist, because
// topLevelItem() returns null beyond the list and the pointer is used unchecked.
void tick(printingLB *list, int row)
{
    list->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

// Whether the button shows the named picture as its icon.
bool showsIcon(QPushButton *button, const QString &picture)
{
    // Both go through a pixmap, as the icon's picture did.
    const QImage want = QPixmap::fromImage(Resources::picture(picture)).toImage();
    // An icon can hand out a smaller pixmap than asked for but does not enlarge one, so asking for
    // the picture's own size avoids scaling, and an icon made from a smaller picture differs in
    // size.
    const QImage shown = button->icon().pixmap(want.size()).toImage();
    // QImage comparison also looks at the pixel format, so the icon's image is converted to the
    // format of the wanted one first. The null check keeps a picture that could not be loaded from
    // equalling an icon that is also empty.
    return !want.isNull() && shown.convertToFormat(want.format()) == want;
}

// Clicks row of a list in the middle of its cell, as the mouse does.
void clickRow(printingLB *list, int row)
{
    // visualItemRect() answers in the coordinates of the viewport, so the click has to go to the
    // viewport and not to the list, whose frame or header would shift the position.
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    WindowTest::clickAt(list->viewport(), r.center());
}
} // namespace

// Drives the editor's tool windows (find and replace, view filters with sub-test creation, and the
// copied-question picker) through their real widgets. Most tests open the editor, put a small
// built quiz into it, work a tool window and then check the screen, the quiz behind gCurQuiz, the
// prompter's log or the written files. Answers to modal windows and prompts are queued before the
// action that raises them, since that action returns only after they are answered. The prompter's
// log grows during a test, so later checks count the earlier messages too.
class TestEditorTools : public WindowTest
{
    Q_OBJECT

private:
    // Puts quiz into the editor and shows its question at index.
    static void show(create2 *e, std::shared_ptr<vdrQuiz> quiz, qint64 index)
    {
        // The pointer came in by value, so moving it on leaves a caller's own copy intact;
        // subTestAsksBeforeReplacing still has its source afterwards.
        showInEditor(e, std::move(quiz), index);
    }
    static findScrn *openFind(create2 *e)
    {
        // The editor keeps the new window in findWin. A refused command leaves that null, the cast
        // then gives null as well, and callers get nullptr to check before they touch the window.
        // The same answer comes when the window is not exposed within the time limit.
        e->openFindWindow();
        auto *w = qobject_cast<findScrn *>(e->findWin.data());
        if (!w || !QTest::qWaitForWindowExposed(w, eventLimitMs()))
            return nullptr;
        // Runs the events still pending after the window was exposed, so that focus and layout
        // have settled before a test types into it.
        QTest::qWait(0);
        return w;
    }
    // Types text into the search field as the author does, after a click into it.
    static void typeSearch(findScrn *w, const QString &text)
    {
        // The click gives the field the focus before the keys arrive. In findWindowOpening the
        // field holds its hint as real text at this point, and the search typed here must still be
        // just "cat".
        WindowTest::click(w->findFld());
        QTest::keyClicks(w->findFld(), text);
    }
    // A quiz of three choice questions for the find scenario.
    static std::shared_ptr<vdrQuiz> catQuiz()
    {
        // The three questions cover one case each for the search "cat": a different casing in the
        // first, the word only in the explanation of the second, and the word inside "concatenate"
        // in the third.
        auto quiz = quizOf({0, 0, 0});
        // The setters write to the question at curQNum, so the index has to be moved before each
        // group of calls. It is left at 2 here; show() then chooses the question to display.
        quiz->curQNum = 0;
        quiz->setQuizFlds(0, QStringLiteral("The Cat sat"));
        quiz->curQNum = 1;
        quiz->setQuizFlds(0, QStringLiteral("A dog barked"));
        quiz->setExplData(QStringLiteral("Not a cat at all"));
        quiz->curQNum = 2;
        quiz->setQuizFlds(0, QStringLiteral("Please concatenate"));
        return quiz;
    }
    // Answers the next modal view filters window with steps.
    void onFilters(std::function<void(viewFiltersScrn *)> steps)
    {
        // The steps are copied into the handler because it runs after onFilters() has returned. A
        // failed check inside them leaves only the lambda, not the test function. The steps end
        // with Apply or Cancel, which lets the waiting call return.
        expectModal(QStringLiteral("viewFiltersScrn"), [steps](QWidget *w) {
            auto *v = qobject_cast<viewFiltersScrn *>(w);
            QVERIFY(v);
            steps(v);
        });
    }
    // The view filters window shown without a modal loop, for driving sub-test creation.
    static viewFiltersScrn *openFiltersWindow()
    {
        viewFiltersScrn *w = viewFiltersScrn::instance();
        // Modality has to be set before show(), since Qt does not apply a change to a window that
        // is already visible. Non-modal, the window leaves the test in control, so it can click,
        // check and click again in one straight line.
        w->setWindowModality(Qt::NonModal);
        w->show();
        return QTest::qWaitForWindowExposed(w, eventLimitMs()) ? w : nullptr;
    }
    // Answers the sub-test's name prompt with answer (empty: Cancel), checking the proposal.
    void answerName(const QString &proposal, const QString &answer)
    {
        // The proposal must match exactly, but of the question only the beginning is checked, so
        // the rest of its wording may change without breaking these tests.
        answerTextPrompt(proposal, answer, [](const QString &question) {
            QVERIFY(
                question.startsWith(QStringLiteral("This action will create a new quiz from the selected questions.")));
        });
    }
    static QString quizzesFolder() { return gPrefs->getDefaultLocations(0); }
    // A quiz of kinds 0, 2, 2, 2, 5, 0 with a category set, difficulties 3 except the
    // last two (7); the quiz's file lies in a sub-folder of the quizzes folder.
    static std::shared_ptr<vdrQuiz> subTestSource()
    {
        // Indexes 1 to 3 are one matching group and index 4 is the only essay. The tests rely on
        // these positions, for example when they expect the copy to come from questions 1, 2, 3
        // and 4.
        auto quiz = quizOf({0, 2, 2, 2, 5, 0});
        quiz->quizName = QStringLiteral("Animals.vdr2");
        // The source lies one level below the quizzes folder so that a sub-test saved beside its
        // source can be told from one saved in the quizzes folder itself.
        quiz->curFileLocation = quizzesFolder() + QStringLiteral("/Term 1");
        QDir().mkpath(quiz->curFileLocation);
        QFile set(quiz->myCurCats.catFolder() + QStringLiteral("/Zoo.txt"));
        if (set.open(QIODevice::WriteOnly))
            set.write("None\nMammals\nBirds\n");
        // Closing flushes the buffered text to disk before initNewCat() is given the set's name,
        // which is the file name without its extension.
        set.close();
        quiz->myCurCats.initNewCat(QStringLiteral("Zoo"), QString());
        // getTotalQs() is the index of the last question, not the count: it is 5 for these six
        // questions. Hence the loop includes the upper bound.
        for (qint64 i = 0; i <= quiz->getTotalQs(); ++i) {
            quiz->curQNum = i;
            quiz->setQuesDiff(i >= 4 ? 7 : 3);
            quiz->setQuesCat(i == 0 || i == 4 ? 2 : 1);
            // Points run from 1 to 6, one value per question, so a copy taken from the wrong
            // source question shows up when points are compared.
            quiz->setQuesPts(quint8(i + 1));
        }
        // The notes are stored while the first item of the group is current, but
        // subTestOfAFilteredView reads them at the last item of the copy. One explanation
        // therefore serves the whole group.
        quiz->curQNum = 1;
        quiz->setExplData(QStringLiteral("{\\rtf1 Group notes}"));
        quiz->curQNum = 4;
        quiz->setMediaNames(QStringLiteral("lion.jpg"));
        quiz->curQNum = 0;
        return quiz;
    }

    // Clears state that would outlast the test. The replace tests leave quizDirty set on purpose,
    // and gMyFind is a global, so without the reset the next test would begin with this one's
    // search. The editor may already be closed, hence the null check.
    void tearDownTest() override
    {
        if (create2 *e = create2::openEditor())
            e->quizDirty = false;
        gMyFind.reset();
    }

private Q_SLOTS:
    void findWindowOpening();
    void findThroughTheWholeQuiz();
    void replaceUsesTheTextAsTyped();
    void replaceAllOutOfMemoryIsReported();
    void filtersLoadApplyAndCancel();
    void filterNeedsATickedRow();
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // for each row. Both must stay slots, and renaming one means renaming the other.
    void difficultyRangeIsHeldWithinTheLevels_data();
    void difficultyRangeIsHeldWithinTheLevels();
    void editorShowsTheFilteredView();
    void openingOrAppendingEndsTheFilteredView();
    void subTestNeedsTwoQuestions();
    void subTestOfAFilteredView();
    void subTestAsksBeforeReplacing();
    void pickerReturnsTheFileBehindTheRow();
    void pickerCancelPicksNothing();
};

// ---- Find and replace window ---------------------------------------------------------------

void TestEditorTools::findWindowOpening()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    show(e, catQuiz(), 0);

    // While a view filter is in force the command refuses and opens nothing.
    e->filteredViewList = {0, 2};
    e->openFindWindow();
    QCOMPARE(env->prompter.messages(), QStringList{"Turn off filtered view to use FIND"});
    QVERIFY(!e->findWin);
    // Emptying the list by hand lifts the refusal; otherwise openFind() below would get no window.
    e->filteredViewList.clear();

    // Holding a copy keeps the earlier find state alive, if there is one, so the new one cannot be
    // allocated at the same address and the inequality below is meaningful.
    auto before = gMyFind;
    findScrn *w = openFind(e);
    QVERIFY(w);
    QVERIFY(gMyFind && gMyFind != before); // a fresh find state
    QCOMPARE(w->windowTitle(), QStringLiteral("Find"));
    QCOMPARE(w->pos(), QPoint(0, 40));
    QCOMPARE(w->content()->size(), QSize(450, 170));
    QVERIFY(!w->findFld()->setToValue);
    // The hint may be shown as the placeholder of an empty field or as the field's own text, and
    // both are accepted. Only setToValue tells a hint from typed text, which is why it is checked
    // first.
    QVERIFY(w->findFld()->text().isEmpty() || w->findFld()->text() == QStringLiteral("Enter search term"));
    QCOMPARE(w->findFld()->placeholderText(), QStringLiteral("Enter search term"));
    QVERIFY(!w->globalSearchBox()->isChecked());
    QVERIFY(!w->replaceAllBtn()->isEnabled() && !w->replaceBtn()->isEnabled());
    QVERIFY(w->nextBtn()->isEnabled() && w->nextBtn()->isDefault());
    // In a button's text a single ampersand marks the shortcut letter, so it is doubled here to
    // show one "&".
    QCOMPARE(w->replaceBtn()->text(), QStringLiteral("Replace && Find"));
    screenshot(w, QStringLiteral("findScrn_new"));

    // The grey hint is never searched for: Find Next only beeps.
    w->replaceFld()->setFocus();
    // Forces the state in which the hint is the field's actual text. text() then returns the hint
    // while typedSearch() is empty, and it is the latter that Find Next must go by.
    w->findFld()->setMyText(QString(), QStringLiteral("Enter search term"));
    QCOMPARE(w->findFld()->text(), QStringLiteral("Enter search term"));
    QCOMPARE(w->typedSearch(), QString());
    click(w->nextBtn());
    QCOMPARE(env->prompter.beeps(), 1);
    QVERIFY(selectedIn(e->MultTab()->quizFld(0)).isEmpty());

    // One character of replacement enables both replace buttons; none disables them.
    QTest::keyClicks(w->replaceFld(), QStringLiteral("x"));
    QVERIFY(w->replaceAllBtn()->isEnabled() && w->replaceBtn()->isEnabled());
    QTest::keyClick(w->replaceFld(), Qt::Key_Backspace);
    QVERIFY(!w->replaceAllBtn()->isEnabled() && !w->replaceBtn()->isEnabled());

    // Return in the search field is Find Next.
    typeSearch(w, QStringLiteral("cat"));
    QTest::keyClick(w->findFld(), Qt::Key_Return);
    // The search ignores case: "cat" was typed and the "Cat" of the first question is selected.
    QCOMPARE(selectedIn(e->MultTab()->quizFld(0)), QStringLiteral("Cat"));

    // A second Find starts afresh and the earlier window goes; the editor's closing takes the last.
    QPointer<findScrn> first = w;
    findScrn *second = openFind(e);
    QVERIFY(second && second != first.data());
    // A QPointer turns null when its window is destroyed, so a deleted and a merely hidden window
    // both pass, and isVisible() is not called on a deleted one. The check is retried because the
    // window may go only once later events have run.
    VTRY_VERIFY(!first || !first->isVisible());
    QVERIFY(!second->findFld()->setToValue);
    QPointer<findScrn> last = second;
    e->close();
    VTRY_VERIFY(!last || !last->isVisible());
}

void TestEditorTools::findThroughTheWholeQuiz()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    show(e, catQuiz(), 0);
    findScrn *w = openFind(e);
    QVERIFY(w);
    // The editor reuses this one widget for whichever question is on screen, so the pointer stays
    // good while the search moves from question 1 to question 3.
    QTextEdit *question = e->MultTab()->quizFld(0);

    typeSearch(w, QStringLiteral("cat"));
    click(w->globalSearchBox());
    QVERIFY(w->globalSearchBox()->isChecked());
    click(w->nextBtn());
    QCOMPARE(selectedIn(question), QStringLiteral("Cat"));
    // The search starts in the question on screen, so its first hit does not move the editor.
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 3"));
    QVERIFY(gMyFind->isGlobal());
    QCOMPARE(gMyFind->searchText(), QStringLiteral("cat"));

    // Question 2 holds the word only in its explanation, which a search does not visit.
    click(w->nextBtn());
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("3 of 3"));
    QCOMPARE(question->toPlainText(), QStringLiteral("Please concatenate"));
    QCOMPARE(selectedIn(question), QStringLiteral("cat"));
    // "Please " takes positions 0 to 6 and "con" 7 to 9, so the match inside "concatenate" starts
    // at 10.
    QCOMPARE(question->textCursor().selectionStart(), 10);
    screenshot(e, QStringLiteral("findScrn_foundInQuestion3"));

    // Has to be queued before the click, because the question is asked and answered while Find
    // Next is still running. Cancel declines the restart, so the search ends with its note and
    // stays on question 3.
    env->prompter.queueAnswer(Prompter::Cancel, kEndOfQuiz);
    click(w->nextBtn());
    QCOMPARE(env->prompter.messages(), QStringList{"Search is complete."});
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("3 of 3"));

    // Replace All asks first; Cancel changes nothing.
    QTest::keyClicks(w->replaceFld(), QStringLiteral("dog"));
    const QString confirm = QStringLiteral("You are about to replace all instances of cat with dog throughout the "
                                           "entire test (incl. Explanations).");
    env->prompter.queueAnswer(Prompter::Cancel, confirm);
    click(w->replaceAllBtn());
    QCOMPARE(lastQuestionExplanation(env->prompter), QStringLiteral("This action is NOT undoable."));
    QCOMPARE(plainField(*gCurQuiz, 0, 0), QStringLiteral("The Cat sat"));
    QVERIFY(!e->quizDirty);

    env->prompter.queueAnswer(Prompter::Action, confirm);
    click(w->replaceAllBtn());
    // The replacement goes in as typed and does not take over the capital of "Cat". In the third
    // question "con" + "cat" + "enate" becomes "condogenate".
    QCOMPARE(plainField(*gCurQuiz, 0, 0), QStringLiteral("The dog sat"));
    QCOMPARE(plainField(*gCurQuiz, 2, 0), QStringLiteral("Please condogenate"));
    // getExplData() reads the question at curQNum, so the index is moved to the second question
    // and put back afterwards. Unlike Find Next, Replace All does reach explanations.
    gCurQuiz->curQNum = 1;
    QCOMPARE(gCurQuiz->getExplData(), QStringLiteral("Not a dog at all"));
    gCurQuiz->curQNum = 2;
    QCOMPARE(question->toPlainText(), QStringLiteral("Please condogenate")); // shown again from the quiz
    QVERIFY(e->quizDirty && e->questionDirty);
}

void TestEditorTools::replaceUsesTheTextAsTyped()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    auto quiz = quizOf({0, 0});
    quiz->setQuizFlds(0, QStringLiteral("black cat, white cat"));
    show(e, quiz, 0);
    findScrn *w = openFind(e);
    QVERIFY(w);
    QTextEdit *question = e->MultTab()->quizFld(0);

    // Replace & Find with blanks: the selected word becomes the blanks, the next one is selected.
    typeSearch(w, QStringLiteral("  cat "));
    QTest::keyClicks(w->replaceFld(), QStringLiteral("  "));
    click(w->replaceBtn()); // nothing selected yet: acts as Find Next
    // The blanks around the typed "  cat " are ignored when searching, so only the word itself is
    // selected.
    QCOMPARE(selectedIn(question), QStringLiteral("cat"));
    QCOMPARE(question->toPlainText(), QStringLiteral("black cat, white cat"));
    click(w->replaceBtn());
    // Blanks in the replacement count, unlike those in the search text: one blank before the word
    // plus the two typed make three before the comma.
    QCOMPARE(question->toPlainText(), QStringLiteral("black   , white cat"));
    QCOMPARE(selectedIn(question), QStringLiteral("cat"));
    QVERIFY(e->questionDirty);

    // An edit on screen not yet stored is kept by Replace All, which replaces in it too.
    question->moveCursor(QTextCursor::End);
    question->insertPlainText(QStringLiteral(" and a cat"));
    QCOMPARE(plainField(*gCurQuiz, 0, 0), QStringLiteral("black cat, white cat")); // not stored yet
    w->replaceFld()->setText(QStringLiteral("dog"));
    // The confirmation quotes the search text as typed, with its blanks: "of " followed by "  cat
    // " and " with" gives the three and two blanks seen here.
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("You are about to replace all instances of   cat  with dog throughout the "
                                             "entire test (incl. Explanations)."));
    click(w->replaceAllBtn());
    // Shows that the screen text was stored before replacing. Working on the stored "black cat,
    // white cat" would have lost both the earlier replacement by blanks and the appended "and a
    // cat".
    QCOMPARE(plainField(*gCurQuiz, 0, 0), QStringLiteral("black   , white dog and a dog"));
    QCOMPARE(question->toPlainText(), QStringLiteral("black   , white dog and a dog"));
}

void TestEditorTools::replaceAllOutOfMemoryIsReported()
{
    // Its own run (editor/tst_editorTools_outOfMemory) has every allocation past this bound fail.
    const int boundMb = qEnvironmentVariableIntValue("VENDREL_ALLOCATION_BOUND_MB");
    // The value is 0 when the variable is unset or no number, so an ordinary run skips this test.
    if (boundMb <= 0)
        QSKIP("run with allocations bounded");
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    // Enough questions to be shared out over several threads; the last one's replacement
    // takes more memory than there is, in a share of its own.
    QList<quint8> kinds(1200, 0);
    auto quiz = quizOf(kinds);
    // None of these texts contains an "x", the letter searched for later, so the last question is
    // the only one with anything to replace.
    for (qint64 i = 0; i <= quiz->getTotalQs(); ++i) {
        quiz->curQNum = i;
        quiz->setQuizFlds(0, QStringLiteral("A cat, question %1").arg(i + 1));
    }
    quiz->curQNum = quiz->getTotalQs();
    // Scales with the bound: 64 letters per megabyte, each replaced by 20000 characters of two
    // bytes, come to 2,560,000 bytes, about 2.4 times the bound. The text before replacing stays
    // small.
    quiz->setQuizFlds(0, QString(boundMb * 64, u'x') + QStringLiteral(" cat"));
    show(e, quiz, 0);
    findScrn *w = openFind(e);
    QVERIFY(w);
    typeSearch(w, QStringLiteral("x"));
    // The replacement pasted in: so many times over it outgrows the memory there is.
    const QString replacement(20000, u'y');
    // Pasting puts the 20000 characters in at one stroke instead of as single key presses. The
    // comparison below makes sure the field did not cut them short.
    QGuiApplication::clipboard()->setText(replacement);
    click(w->replaceFld());
    QTest::keyClick(w->replaceFld(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->replaceFld()->text(), replacement);
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("You are about to replace all instances of x with ") + replacement +
                                  QStringLiteral(" throughout the entire test (incl. Explanations)."));
    click(w->replaceAllBtn());
    // The failure of the one share reached the error report, and the program goes on.
    QCOMPARE(errorReports.size(), 1);
    QVERIFY2(errorReports.first().startsWith(QStringLiteral("Error: OutOfMemoryException")),
             qPrintable(errorReports.first()));
    // This report was expected, so it is taken off the list once its wording has been checked.
    errorReports.clear();
    QVERIFY(w->isVisible() && e->isVisible());
    // The first question has no match and must come through the failed run unchanged.
    QCOMPARE(plainField(*gCurQuiz, 0, 0), QStringLiteral("A cat, question 1"));
}

// ---- View filters window -------------------------------------------------------------------

void TestEditorTools::filtersLoadApplyAndCancel()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    show(e, quizOf({0, 2, 2, 5}), 0);

    // An empty filter: three "Show All", no list, no range, no Create; Apply hands it back empty.
    viewFilter filter;
    onFilters([](viewFiltersScrn *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Apply View Filters"));
        QVERIFY(w->TypeFilterBtn(0)->isChecked() && w->CatFilterBtn(0)->isChecked() &&
                w->DiffFilterBtn(0)->isChecked());
        QVERIFY(!w->typesLB()->isVisible() && !w->catsLB()->isVisible() && !w->diffLoTxt()->isVisible());
        QVERIFY(!w->createNewTestBtn()->isVisible() && !w->createExplanationLbl()->isVisible());
        // Rows 0 to 10 stand for the question kinds of the same number, which is why the kinds 2
        // and 5 of a filter appear as ticks in rows 2 and 5.
        QCOMPARE(w->typesLB()->ListCount(), 11);
        QCOMPARE(w->typesLB()->Cell(10, 1), QStringLiteral("Rank_Order"));
        QCOMPARE(w->catsLB()->ListCount(), 0); // the quiz has no category set
        click(w->applyBtn());
    });
    // The filter is changed in place and the returned reference is the object passed in, so the
    // tests below ignore the result and look at their own variable.
    viewFilter &back = viewFiltersScrn::instance()->set_GetFilters(filter);
    QCOMPARE(&back, &filter);
    QVERIFY(!filter.isFilterActive());

    // A loaded filter ticks its rows and shows its groups; Apply writes it again unchanged.
    filter.typeViewList = {2, 5};
    filter.diffViewList = {3, 4, 5};
    onFilters([](viewFiltersScrn *w) {
        QVERIFY(w->TypeFilterBtn(1)->isChecked() && w->typesLB()->isVisible());
        QCOMPARE(w->typesLB()->topLevelItem(2)->checkState(0), Qt::Checked);
        QCOMPARE(w->typesLB()->topLevelItem(5)->checkState(0), Qt::Checked);
        QCOMPARE(w->typesLB()->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QVERIFY(w->DiffFilterBtn(1)->isChecked() && w->diffLoTxt()->isVisible());
        // The list of levels is shown as a range: 3, 4, 5 becomes a low of 3 and a high of 5, and
        // Apply spreads it out again.
        QCOMPARE(w->diffLoTxt()->text(), QStringLiteral("3"));
        QCOMPARE(w->diffHiTxt()->text(), QStringLiteral("5"));
        QVERIFY(w->createNewTestBtn()->isVisible() && w->createExplanationLbl()->isVisible());
        screenshot(w, QStringLiteral("viewFiltersScrn_loaded"));
        // Back to "Show All" hides the list but keeps its ticks; Apply stores nothing for it.
        click(w->TypeFilterBtn(0));
        QVERIFY(!w->typesLB()->isVisible());
        QCOMPARE(w->typesLB()->topLevelItem(2)->checkState(0), Qt::Checked);
        // Now all three groups are on "Show All", and the Create button disappears. It is offered
        // as long as at least one group restricts something.
        click(w->DiffFilterBtn(0));
        QVERIFY(!w->createNewTestBtn()->isVisible());
        click(w->DiffFilterBtn(1));
        QVERIFY(w->createNewTestBtn()->isVisible());
        click(w->applyBtn());
    });
    viewFiltersScrn::instance()->set_GetFilters(filter);
    // What counts is the group's radio button, not the ticks: rows 2 and 5 are still ticked in the
    // hidden list, yet nothing is stored for it.
    QVERIFY(filter.typeViewList.isEmpty());
    QCOMPARE(filter.diffViewList, (QList<qint64>{3, 4, 5}));

    // Cancel hands back an empty filter, whatever it was opened with.
    filter.typeViewList = {0};
    // With a kind and a range loaded, an empty result can come only from Cancel itself.
    onFilters([](viewFiltersScrn *w) { click(w->myCancelBtn()); });
    viewFiltersScrn::instance()->set_GetFilters(filter);
    QVERIFY(!filter.isFilterActive());
}

void TestEditorTools::filterNeedsATickedRow()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    auto quiz = quizOf({0, 5});
    QFile set(quiz->myCurCats.catFolder() + QStringLiteral("/Zoo.txt"));
    QVERIFY(set.open(QIODevice::WriteOnly));
    set.write("None\nMammals\nBirds\n");
    set.close();
    QVERIFY(quiz->myCurCats.initNewCat(QStringLiteral("Zoo"), QString()));
    show(e, quiz, 0);

    viewFilter filter;
    filter.catViewList = {QStringLiteral("Reptiles")}; // no longer in the set
    onFilters([this](viewFiltersScrn *w) {
        // The set's first line, "None", is a row like the others, so row 2 below is "Birds".
        QCOMPARE(w->catsLB()->ListCount(), 3);
        // The unknown category ticks no row but still opens the list, which leaves a visible list
        // with nothing chosen. Apply refuses exactly that.
        QVERIFY(w->CatFilterBtn(1)->isChecked() && w->catsLB()->isVisible());
        click(w->applyBtn());
        QCOMPARE(env->prompter.messages(), QStringList{"Please select at least 1 item in any visible list."});
        QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("To remove all filters, click 'Cancel'"));
        QVERIFY(w->isVisible());
        // The same refusal for a kinds list with nothing ticked.
        tick(w->catsLB(), 2);
        click(w->TypeFilterBtn(1));
        click(w->applyBtn());
        QCOMPARE(env->prompter.messages().size(), 2);
        QVERIFY(w->isVisible());
        tick(w->typesLB(), 5);
        click(w->applyBtn());
    });
    viewFiltersScrn::instance()->set_GetFilters(filter);
    // The vanished "Reptiles" is not carried along: the result is built from the ticked rows
    // alone.
    QCOMPARE(filter.catViewList, QStringList{"Birds"});
    QCOMPARE(filter.typeViewList, QList<qint64>{5});
}

void TestEditorTools::difficultyRangeIsHeldWithinTheLevels_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QList<qint64>>("levels");
    QTest::newRow("as typed") << "3"
                              << "5" << QList<qint64>{3, 4, 5};
    // Fractions are cut, not rounded: 2.9 counts as 2.
    QTest::newRow("fraction cut") << "2.9"
                                  << "3" << QList<qint64>{2, 3};
    // Levels start at 1, so zero and the negative number in the next row are raised to it.
    QTest::newRow("zero low") << "0"
                              << "2" << QList<qint64>{1, 2};
    QTest::newRow("negative low") << "-2"
                                  << "2" << QList<qint64>{1, 2};
    // Neither text is a number, so both ends fall to 1 and a single level remains.
    QTest::newRow("no number") << "abc"
                               << "" << QList<qint64>{1};
    // A high end below the low one is raised to it, so 6 and 4 give level 6 alone and not an empty
    // list or a swapped range.
    QTest::newRow("high below low") << "6"
                                    << "4" << QList<qint64>{6};
    // The number does not fit into 32 bits. It must be held at the top level, 10, without
    // overflowing and without a list being built up to it.
    QTest::newRow("huge high") << "9"
                               << "999999999999" << QList<qint64>{9, 10};
    // Both ends lie above the top level and are brought down to it, which leaves 10 alone.
    QTest::newRow("low above the top") << "12"
                                       << "40" << QList<qint64>{10};
}

void TestEditorTools::difficultyRangeIsHeldWithinTheLevels()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QList<qint64>, levels);
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    show(e, quizOf({0, 0}), 0);
    viewFilter filter;
    // Capturing by reference works because the steps run inside set_GetFilters() below, while the
    // row's values still exist.
    onFilters([&](viewFiltersScrn *w) {
        click(w->DiffFilterBtn(1));
        QCOMPARE(w->diffLoTxt()->text(), QStringLiteral("1")); // filled in when empty
        // A widget has the keyboard focus only in the active window. On a desktop that did not
        // activate this one the focus cannot be judged, so the check lets that case pass.
        QVERIFY(w->diffLoTxt()->hasFocus() || !w->isActiveWindow());
        w->diffLoTxt()->setText(low);
        w->diffHiTxt()->setText(high);
        click(w->applyBtn());
    });
    viewFiltersScrn::instance()->set_GetFilters(filter);
    QCOMPARE(filter.diffViewList, levels);
}

void TestEditorTools::editorShowsTheFilteredView()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    // Starts on question index 2, which the filter will leave out, so that applying it has to move
    // the editor to a question that fits.
    show(e, quizOf({0, 5, 0, 5}), 2);

    onFilters([](viewFiltersScrn *w) {
        click(w->TypeFilterBtn(1));
        tick(w->typesLB(), 5);
        click(w->applyBtn());
    });
    e->applyViewFilters();
    QCOMPARE(e->filteredViewList, (QList<qint64>{1, 3}));
    QCOMPARE(gCurQuiz->curQNum, qint64(1));
    // The counter keeps to the whole quiz: the first fitting question is still number 2 of 4, not
    // 1 of 2.
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("2 of 4"));
    QVERIFY(!e->filtersBtn2()->icon().isNull());

    // No question fits: the note, and the question on screen stays.
    onFilters([](viewFiltersScrn *w) {
        QVERIFY(w->typesLB()->isVisible()); // the filter in force, loaded
        w->typesLB()->topLevelItem(5)->setCheckState(0, Qt::Unchecked);
        tick(w->typesLB(), 10);
        click(w->applyBtn());
    });
    e->applyViewFilters();
    QCOMPARE(env->prompter.messages(), QStringList{"There were no questions which fit the criteria."});
    // Without a fitting question no filtered view is in force, so the list is empty, although the
    // filter before it had found two questions.
    QVERIFY(e->filteredViewList.isEmpty());
    QCOMPARE(gCurQuiz->curQNum, qint64(1));

    // Cancel removes the filter and shows the first question.
    onFilters([](viewFiltersScrn *w) { click(w->myCancelBtn()); });
    e->applyViewFilters();
    QVERIFY(e->filteredViewList.isEmpty() && !e->curViewFilter.isFilterActive());
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 4"));
}

// Another quiz opened or appended ends the filtered view: the button shows it is off
// and the filter window then opens with nothing chosen.
void TestEditorTools::openingOrAppendingEndsTheFilteredView()
{
    auto other = quizOf({0, 5});
    other->quizName = QStringLiteral("Other.vdr2");
    QDir().mkpath(quizzesFolder());
    const QString path = quizzesFolder() + QStringLiteral("/Other.vdr2");
    // The quiz has to be a real file, as it is opened and appended by its path further down.
    QVERIFY(other->writeFile(path));

    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    show(e, quizOf({0, 5, 0, 5}), 0);
    QVERIFY(showsIcon(e->filtersBtn2(), QStringLiteral("FilterOff")));
    const auto filterOnEssays = [this, e] {
        onFilters([](viewFiltersScrn *w) {
            click(w->TypeFilterBtn(1));
            tick(w->typesLB(), 5);
            click(w->applyBtn());
        });
        click(e->filtersBtn2());
    };
    // Opens the filter window from the button and checks that nothing in it is chosen. The checks
    // sit in the modal handler and would be silently skipped if no window came, so seen records
    // that it did. The window is left by Cancel, which keeps the filter empty.
    const auto filterWindowIsEmpty = [this, e] {
        bool seen = false;
        onFilters([&seen](viewFiltersScrn *w) {
            seen = true;
            QVERIFY(w->TypeFilterBtn(0)->isChecked() && w->CatFilterBtn(0)->isChecked() &&
                    w->DiffFilterBtn(0)->isChecked());
            for (int row = 0; row < w->typesLB()->ListCount(); ++row)
                QCOMPARE(w->typesLB()->topLevelItem(row)->checkState(0), Qt::Unchecked);
            click(w->myCancelBtn());
        });
        click(e->filtersBtn2());
        QVERIFY(seen);
    };

    filterOnEssays();
    QCOMPARE(e->filteredViewList, (QList<qint64>{1, 3}));
    QVERIFY(showsIcon(e->filtersBtn2(), QStringLiteral("FilterOn")));
    // Stands in for choosing a row: the selection is set directly and the window closed, after
    // which the editor opens that path.
    expectModal(QStringLiteral("selectTestScrn"), [path](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        c->theSelQuiz = path;
        c->close();
    });
    chooseMenu(e, QStringLiteral("FileOpen"));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Other"));
    QVERIFY(e->filteredViewList.isEmpty() && !e->curViewFilter.isFilterActive());
    QVERIFY(showsIcon(e->filtersBtn2(), QStringLiteral("FilterOff")));
    filterWindowIsEmpty();

    filterOnEssays();
    QVERIFY(showsIcon(e->filtersBtn2(), QStringLiteral("FilterOn")));
    // The append command first asks for confirmation and then for a file, so it needs both an
    // answer and a path.
    env->prompter.queueAnswer(
        Prompter::Action, QStringLiteral("This action will ADD the questions of the opened quiz to the current quiz"));
    env->prompter.queuePath(path);
    chooseMenu(e, QStringLiteral("FileAppendQuiz"));
    // The same two-question file was opened and is now appended to itself: four questions, whose
    // last index is 3.
    QCOMPARE(gCurQuiz->getTotalQs(), 3);
    QVERIFY(e->filteredViewList.isEmpty() && !e->curViewFilter.isFilterActive());
    QVERIFY(showsIcon(e->filtersBtn2(), QStringLiteral("FilterOff")));
    filterWindowIsEmpty();
}

// ---- Sub-tests -----------------------------------------------------------------------------

void TestEditorTools::subTestNeedsTwoQuestions()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    show(e, subTestSource(), 0);
    viewFiltersScrn *w = openFiltersWindow();
    QVERIFY(w);

    // Criteria that cannot pass give their own note.
    click(w->TypeFilterBtn(1));
    // Create has its own refusal, worded differently from the one Apply gives for the same empty
    // list.
    click(w->createNewTestBtn());
    QCOMPARE(env->prompter.messages(), QStringList{"Please select criteria for the sub-test"});

    // One essay passes: too few, no prompt, no file.
    tick(w->typesLB(), 5);
    click(w->createNewTestBtn());
    QCOMPARE(env->prompter.messages().last(),
             QStringLiteral("There are not enough questions fitting the criteria to make a test."));
    // A match group two of whose items pass is no whole group: nothing of it is copied.
    gCurQuiz->curQNum = 3;
    // Takes the last item of the group out of the range 2 to 3 used below, while its items 1 and 2
    // stay at 3.
    gCurQuiz->setQuesDiff(9);
    gCurQuiz->curQNum = 0;
    click(w->TypeFilterBtn(0));
    click(w->DiffFilterBtn(1));
    w->diffLoTxt()->setText(QStringLiteral("2"));
    w->diffHiTxt()->setText(QStringLiteral("3"));
    // Questions 0, 1 and 2 have difficulty 3 and would pass singly, 3 has 9, and 4 and 5 have 7.
    // Since the group 1 to 3 passes only in part, it drops out as a whole and question 0 alone is
    // left, again too few for a test.
    QCOMPARE(viewFiltersScrn::wholeGroupsPassing(*gCurQuiz,
                                                 [] {
                                                     viewFilter f;
                                                     f.diffViewList = {2, 3};
                                                     return f;
                                                 }()),
             QList<qint64>{0});
    click(w->createNewTestBtn());
    QCOMPARE(env->prompter.messages().size(), 3);
    QVERIFY(w->isVisible());
    // Looks for quiz files of whatever name, so a file written before the refusal would be noticed
    // too.
    QCOMPARE(QDir(quizzesFolder()).entryList({QStringLiteral("*.vdr2")}, QDir::Files), QStringList());
}

void TestEditorTools::subTestOfAFilteredView()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    show(e, subTestSource(), 4);
    gCurQuiz->curQNum = 4;
    viewFiltersScrn *w = openFiltersWindow();
    QVERIFY(w);

    // Matching and essays of difficulty 3 to 7, not yet applied: the group and the essay.
    click(w->TypeFilterBtn(1));
    tick(w->typesLB(), 2);
    tick(w->typesLB(), 5);
    click(w->DiffFilterBtn(1));
    w->diffLoTxt()->setText(QStringLiteral("3"));
    w->diffHiTxt()->setText(QStringLiteral("7"));
    // The proposal is the open quiz's name with "_sub" before the extension. The answer leaves the
    // extension off, and the file is still expected with ".vdr2".
    answerName(QStringLiteral("Animals_sub.vdr2"), QStringLiteral("Animals_sub"));
    click(w->createNewTestBtn());
    QCOMPARE(env->prompter.messages(), QStringList{"The new test was successfully created."});
    QCOMPARE(env->prompter.shown().last().explanation,
             QStringLiteral("Please open the new test and check its Quiz Parameters"));
    QVERIFY(w->isVisible());
    QCOMPARE(gCurQuiz->curQNum, qint64(4)); // the editor's question is put back
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Animals.vdr2"));

    // Into the quizzes folder itself, not the quiz's own sub-folder; read back whole.
    const QString path = quizzesFolder() + QStringLiteral("/Animals_sub.vdr2");
    QVERIFY(QFileInfo::exists(path));
    vdrQuiz back(QStringLiteral("Untitled.vdr2"));
    QVERIFY(back.openQuiz_setRead(path, false));
    QCOMPARE(back.getTotalQs(), qint64(3));
    // The question range has to be set for the new quiz: four questions give 0 to 3, whatever the
    // source had.
    QCOMPARE(back.myParams.seqLo, quint16(0));
    QCOMPARE(back.myParams.seqHi, quint16(3));
    QCOMPARE(back.myParams.giveMethod, quint8(0));
    QCOMPARE(back.myParams.categorySet, QStringLiteral("Zoo"));
    // Position in the copy against index in the source: copy 0 to 2 is the matching group and copy
    // 3 the essay, in their original order.
    const QList<qint64> from{1, 2, 3, 4};
    for (qint64 i = 0; i < 4; ++i) {
        const qData &copy = back.getMyData(i);
        const qData &source = gCurQuiz->getMyData(from[i]);
        QCOMPARE(copy.QType(), source.QType());
        for (int f = 0; f < 8; ++f)
            QCOMPARE(copy.getQorA(quint8(f)), source.getQorA(quint8(f)));
        QCOMPARE(copy.CorAns(), source.CorAns());
        QCOMPARE(copy.QPts(), source.QPts());
        QCOMPARE(copy.QCat(), source.QCat());
        QCOMPARE(copy.QDiff(), source.QDiff());
        QCOMPARE(copy.getMediaAsString(), source.getMediaAsString());
    }
    // The copied group has to form a group of its own, beginning at the new index 0 and ending at
    // 2, although it lay at 1 to 3 in the source.
    QVERIFY(back.isFirstMatch(0) && back.isLastMatch(2));
    back.curQNum = 2;
    QCOMPARE(back.getExplData(), QStringLiteral("{\\rtf1 Group notes}"));

    // A typed name that would leave the folder stays one name inside it.
    answerName(QStringLiteral("Animals_sub.vdr2"), QStringLiteral("../Escaped.VDR2"));
    click(w->createNewTestBtn());
    QVERIFY(!QFileInfo::exists(quizzesFolder() + QStringLiteral("/../Escaped.VDR2")));
    // In "../Escaped.VDR2" the leading dot and the slash each become an underscore and the second
    // dot stays. The extension is recognised in capitals, so no second one is added.
    QCOMPARE(QDir(quizzesFolder()).entryList({QStringLiteral("*scaped*")}, QDir::Files),
             QStringList{"_._Escaped.VDR2"});
}

void TestEditorTools::subTestAsksBeforeReplacing()
{
    create2 *e = openEditorAtBuiltSize();
    QVERIFY(e);
    auto source = subTestSource();
    // Moves the source into the folder where sub-tests are written, so that its own name can
    // collide with the new file.
    source->curFileLocation = quizzesFolder();
    show(e, source, 0);
    const QString own = quizzesFolder() + QStringLiteral("/Animals.vdr2");
    QFile ownFile(own);
    QVERIFY(ownFile.open(QIODevice::WriteOnly));
    // This text is no quiz, so finding the very same bytes afterwards proves that the cancelled
    // run did not write to the file.
    ownFile.write("the open quiz's file");
    ownFile.close();
    viewFiltersScrn *w = openFiltersWindow();
    QVERIFY(w);
    click(w->DiffFilterBtn(1));
    // The low end fills itself with 1 when the range is chosen, so 1 to 3 holds and questions 0 to
    // 3 pass, the whole group among them. That is the last index of 3 checked below.
    w->diffHiTxt()->setText(QStringLiteral("3"));

    // The open quiz's own file: asked, and Cancel writes nothing.
    const QString ownQuestion =
        QStringLiteral("\"Animals\" is the quiz you are editing. Do you want to replace its file with the new test?");
    answerName(QStringLiteral("Animals_sub.vdr2"), QStringLiteral("Animals.vdr2"));
    env->prompter.queueAnswer(Prompter::Cancel, ownQuestion);
    click(w->createNewTestBtn());
    QVERIFY(env->prompter.messages().isEmpty());
    QVERIFY(ownFile.open(QIODevice::ReadOnly));
    QCOMPARE(ownFile.readAll(), QByteArray("the open quiz's file"));
    ownFile.close();

    // Another existing quiz: replaced once the author agrees.
    const QString other = quizzesFolder() + QStringLiteral("/Birds.vdr2");
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("x");
    otherFile.close();
    answerName(QStringLiteral("Animals_sub.vdr2"), QStringLiteral("Birds"));
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("A quiz named \"Birds\" already exists. Do you want to replace it?"));
    click(w->createNewTestBtn());
    QCOMPARE(env->prompter.messages(), QStringList{"The new test was successfully created."});
    vdrQuiz back(QStringLiteral("Untitled.vdr2"));
    // The old content was a single letter, so being able to read a quiz here shows that the file
    // was really replaced.
    QVERIFY(back.openQuiz_setRead(other, false));
    QCOMPARE(back.getTotalQs(), qint64(3));

    // Cancelling the name prompt writes nothing and says nothing.
    answerName(QStringLiteral("Animals_sub.vdr2"), QString());
    click(w->createNewTestBtn());
    // The one message is the success note from before; cancelling added none.
    QCOMPARE(env->prompter.messages().size(), 1);
    QVERIFY(!QFileInfo::exists(quizzesFolder() + QStringLiteral("/Animals_sub.vdr2")));
}

// ---- Copied-question picker ----------------------------------------------------------------

void TestEditorTools::pickerReturnsTheFileBehindTheRow()
{
    QDir folder(env->home());
    QVERIFY(folder.mkpath(QStringLiteral("copies")));
    QVERIFY(folder.cd(QStringLiteral("copies")));
    // Two of the paths differ only in the case of their extension and so show the same name in the
    // list. The test hands over paths only and does not create the files.
    const QStringList files{folder.filePath(QStringLiteral("Which planet.xml")),
                            folder.filePath(QStringLiteral("Which planet.XML")),
                            folder.filePath(QStringLiteral("Name the river.xml"))};
    // Begins with the second of the two equal names: a picker that looked the file up by its shown
    // name could return the first one instead. The row number has to decide.
    for (int pick : {1, 0, 2}) {
        expectModal(QStringLiteral("SelectCopiedQScrn"), [&, pick](QWidget *d) {
            auto *w = qobject_cast<SelectCopiedQScrn *>(d);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Select Question"));
            QCOMPARE(w->InstrLbl()->text(), QStringLiteral("Select the question to be pasted"));
            QCOMPARE(w->theQList()->ListCount(), 3);
            QCOMPARE(w->theQList()->Cell(0, 0), QStringLiteral("Which planet"));
            QCOMPARE(w->theQList()->Cell(1, 0), QStringLiteral("Which planet"));
            QCOMPARE(w->theQList()->Cell(2, 0), QStringLiteral("Name the river"));
            if (pick == 1)
                screenshot(w, QStringLiteral("SelectCopiedQScrn"));
            // A single click on the row both chooses the question and ends the window, so there is
            // no confirming step.
            clickRow(w->theQList(), pick);
        });
        QCOMPARE(SelectCopiedQScrn::pickCopy(files), files[pick]);
    }
}

void TestEditorTools::pickerCancelPicksNothing()
{
    const QStringList files{QStringLiteral("/tmp/none/A.xml"), QStringLiteral("/tmp/none/B.xml")};
    // Moving the selection with the keys picks nothing; Cancel then answers empty.
    expectModal(QStringLiteral("SelectCopiedQScrn"), [&](QWidget *d) {
        auto *w = qobject_cast<SelectCopiedQScrn *>(d);
        QVERIFY(w);
        w->theQList()->setFocus();
        // The arrow keys change the current row, which a picker listening for selection changes
        // would take for a choice. The window still being visible shows that it does not.
        QTest::keyClick(w->theQList(), Qt::Key_Down);
        QTest::keyClick(w->theQList(), Qt::Key_Down);
        QVERIFY(w->isVisible());
        // A larger window only shows more background.
        const QRect list = w->theQList()->geometry();
        w->resize(w->size() + QSize(100, 80));
        // Lets the resize take effect before the list's position is compared.
        QTest::qWait(0);
        QCOMPARE(w->theQList()->geometry(), list);
        click(w->xCancelBtn());
    });
    QCOMPARE(SelectCopiedQScrn::pickCopy(files), QString());
    // Escape is Cancel too, and an empty list offers nothing to pick.
    expectModal(QStringLiteral("SelectCopiedQScrn"), [&](QWidget *d) {
        auto *w = qobject_cast<SelectCopiedQScrn *>(d);
        QVERIFY(w);
        QCOMPARE(w->theQList()->ListCount(), 0);
        // The key goes to the window itself, since the list has no row that could be current.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(SelectCopiedQScrn::pickCopy({}), QString());
}

// The class is defined in this source file and not in a header, so the code that moc generates for
// it has to be included here, below the definition.
VENDREL_WINDOW_TEST_MAIN(TestEditorTools)
#include "tst_editorTools.moc"
