#include "support/WindowTest.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/Prev_NextCtr.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "editor/UpDownArrows.h"
#include "editor/create2.h"
#include "model/vdrQuiz.h"
#include "panels/ExplCtr.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MatchList.h"
#include "panels/MultCtr.h"
#include "panels/RankSubCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/ScriptedPrompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"
#include "styles/StyleCtr.h"
#include "testing/StartButton.h"
#include "testing/StartScrn.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

using namespace Globals;

namespace {
// A styled field as a question stores it: a plain word, a bold word, then what follows.
QString styled(const QString &plain, const QString &bold, const QString &tail = QString())
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 ") + plain + QStringLiteral(" {\\b ") +
           bold + QStringLiteral("}") + tail + QStringLiteral("}");
}

// Whether the field shows the word in bold.
bool showsBold(QTextEdit *field, const QString &word)
{
    const int at = int(field->toPlainText().indexOf(word));
    if (at < 0)
        return false;
    QTextCursor c(field->document());
    c.setPosition(at + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

// The window-content position of a column control (its offsets are kept from the column).
QRect inContent(QWidget *w, create2 *e)
{
    return QRect(w->mapTo(e->content(), QPoint(0, 0)), w->size());
}

// One question record as stored: its eight fields, its key, points, difficulty and category.
struct Stored
{
    QStringList fields;
    QString key;
    qint64 points = 0;
    qint64 difficulty = 0;
    qint64 category = 0;
    bool operator==(const Stored &) const = default;
};

Stored storedOf(vdrQuiz &quiz, qint64 question)
{
    const qint64 here = quiz.curQNum;
    quiz.curQNum = question;
    Stored s;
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

class TestEditor : public WindowTest
{
    Q_OBJECT

private:
    create2 *openEditor()
    {
        create2 *e = create2::instance();
        e->show();
        if (!QTest::qWaitForWindowExposed(e))
            return nullptr;
        // Opening sized the window for the screen; the tests look at it at its built size.
        e->resize(QSize(960, 800) + (e->size() - e->content()->size()));
        QTest::qWait(0);
        return e;
    }
    // Replaces the editor's quiz by one question of kind with the given record, then a choice question.
    void putQuestion(create2 *e, quint8 kind, const QStringList &fields, const QString &key, quint8 points,
                     quint8 difficulty)
    {
        auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Kinds.vdr2"));
        quiz->setParamsDefault();
        quiz->newQues();
        quiz->setQuesType(kind);
        for (int i = 0; i < fields.size(); ++i)
            quiz->setQuizFlds(quint8(i), fields[i]);
        quiz->setCorAns(key);
        quiz->setQuesPts(points);
        quiz->setQuesDiff(difficulty);
        quiz->newQues();
        quiz->setQuesType(0);
        quiz->setQuizFlds(0, QStringLiteral("Second question"));
        quiz->curQNum = 0;
        gCurQuiz = quiz;
        e->setUpCatMenu();
        e->displayNextQuestion();
    }
    // Saves the quiz as name through the model's save, reads the file into a new quiz
    // and shows its question at index; false when either step failed.
    bool saveAndReopen(create2 *e, const QString &name, qint64 index)
    {
        const QString path = env->home() + u'/' + name;
        env->prompter.queuePath(path);
        if (!gCurQuiz->beginSave(true))
            return false;
        auto reopened = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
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
        if (create2 *e = create2::openEditor())
            e->quizDirty = false;
    }
    // Types into a field of the choice panel as the author does.
    static void type(QTextEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    static void clickUpper(UpDownArrows *a) { QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(a->width() / 2, 3)); }
    static void clickLower(UpDownArrows *a)
    {
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(a->width() / 2, a->height() - 3));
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
};

void TestEditor::newQuizAsBuilt()
{
    create2 *e = openEditor();
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), QStringLiteral("Create Quiz: Untitled"));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 1"));
    QVERIFY(e->QCtFld()->isReadOnly());
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("1"));
    QCOMPARE(e->diffFld()->text(), QStringLiteral("1"));
    QVERIFY(!e->prevBtn()->isVisible());
    QVERIFY(!e->nextBtn()->isVisible());
    QVERIFY(!e->paramWarning()->isVisible());
    QVERIFY(!e->isWindowModified());
    QVERIFY(!e->quizDirty && !e->questionDirty);
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Untitled.vdr2"));
    QCOMPARE(gCurQuiz->getTotalQs(), 0);
    QVERIFY(!gIsTesting);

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
    QCOMPARE(e->MultTab()->geometry(), QRect(20, 50, 750, 730));
    QCOMPARE(e->backingCnv()->geometry(), QRect(782, 5, 180, 720));
    QCOMPARE(inContent(e->PtsFld(), e), QRect(887, 527, 26, 22));
    QCOMPARE(inContent(e->closeBtn(), e), QRect(810, 664, 120, 29));
    QCOMPARE(inContent(e->titleCnv(), e), QRect(782, 6, 180, 36));
    QCOMPARE(e->StaticText1()->text(), QStringLiteral("Question #"));
    QCOMPARE(e->ptsPrompt()->text(), QStringLiteral("Points"));
    QCOMPARE(e->closeBtn()->myCaption, QStringLiteral("Close"));
    QCOMPARE(e->ExplBtn()->myText, QStringLiteral("Has Explanation"));
    QCOMPARE(e->urlBtn()->myText, QStringLiteral("Include URL"));
    QCOMPARE(e->pictBtn()->myText, QStringLiteral("Attach Media"));
    QVERIFY(!e->pictBtn()->value);
    QVERIFY(!e->defaultMediaPic.isNull()); // the no-media picture

    // The commands of steps still to come are shown but disabled.
    for (QWidget *w :
         std::initializer_list<QWidget *>{e->paramBtn(), e->filtersBtn2(), e->ExplBtn(), e->pictBtn(), e->urlBtn()})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(e->closeBtn()->isEnabled() && e->NewBtn()->isEnabled());
    QVERIFY(!e->initTimer()->isActive());
}

void TestEditor::userOpensAndClosesTheEditor()
{
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QVERIFY(s->startBtn(1)->isEnabled());
    click(s->startBtn(1));
    QTRY_VERIFY(topWindow(QStringLiteral("create2")));
    create2 *e = create2::openEditor();
    QVERIFY(e);
    QVERIFY(QTest::qWaitForWindowExposed(e));
    QTRY_VERIFY(!topWindow(QStringLiteral("StartScrn")));
    QCOMPARE(e->windowTitle(), QStringLiteral("Create Quiz: Untitled"));

    // An unchanged new quiz closes without a question; the start window comes back.
    click(e->closeBtn());
    QTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
    QVERIFY(!create2::openEditor());
    QVERIFY(!gCurQuiz);
    QVERIFY(!gPrefs->prRecentFiles.contains(QStringLiteral("Untitled")));
}

void TestEditor::kindsShownAndStored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("shown"); // the plain text each panel field shows
    QTest::addColumn<QStringList>("storedPlain");

    const QString q = styled(QStringLiteral("Which"), QStringLiteral("one"), QStringLiteral("?"));
    const QStringList choice{q, styled("red", "R"), styled("green", "G"), styled("blue", "B"), "", "", "", ""};
    const QStringList choicePlain{"Which one?", "red R", "green G", "blue B", "", "", "", ""};
    QTest::newRow("choice") << 0 << choice << "0,1,0,x,x,x,x" << choicePlain << choicePlain;
    QTest::newRow("choice-mult") << 1 << choice << "1,0,1,x,x,x,x" << choicePlain << choicePlain;
    const QStringList sa{q, styled("Paris", "France"), "", "", "", "", "", ""};
    const QStringList saPlain{"Which one?", "Paris France", "", "", "", "", "", ""};
    QTest::newRow("short-answer") << 3 << sa << "match case" << saPlain << saPlain;
    QTest::newRow("short-answer-pts") << 4 << sa << "" << saPlain << saPlain;
    QTest::newRow("essay") << 5 << sa << "" << saPlain << saPlain;
    QTest::newRow("essay-rubric") << 6 << sa << "" << saPlain << saPlain;
    QTest::newRow("survey-scale") << 7 << QStringList{q, "never", "rarely", "sometimes", "often", "always"} << ""
                                  << QStringList{"Which one?", "never", "rarely", "sometimes", "often", "always"}
                                  << QStringList{"Which one?", "never",  "rarely", "sometimes",
                                                 "often",      "always", "",       ""};
    QTest::newRow("survey-choices") << 8 << QStringList{q, "a\tf", "b\tg", "c\t", "\t", "e\tj"} << ""
                                    << QStringList{"Which one?", "a", "b", "c", "", "e", "f", "g", "", "", "j"}
                                    << QStringList{"Which one?", "a\tf", "b\tg", "c\t", "\t", "e\tj", "", ""};
    QTest::newRow("survey-comment") << 9 << QStringList{q} << "" << QStringList{"Which one?"}
                                    << QStringList{"Which one?", "", "", "", "", "", "", ""};
    QTest::newRow("rank-order") << 10 << QStringList{q} << "first\tsecond\tthird" << QStringList{"Which one?"}
                                << QStringList{"Which one?", "", "", "", "", "", "", ""};
}

void TestEditor::kindsShownAndStored()
{
    QFETCH(int, kind);
    QFETCH(QStringList, fields);
    QFETCH(QString, key);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, storedPlain);
    create2 *e = openEditor();
    QVERIFY(e);
    putQuestion(e, quint8(kind), fields, key, 5, 7);
    const bool survey = kind >= 7 && kind <= 9;

    // Shown: the kind's panel, field for field, styles and all.
    QCOMPARE(e->QTypeMenu()->currentIndex(), kind);
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 2"));
    QVERIFY(!e->prevBtn()->isVisible());
    QVERIFY(e->nextBtn()->isVisible());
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
    for (const QString &f : first.fields)
        plain << (Rtf::isRtf(f) ? Rtf::plainText(f).remove(u'\n') : f);
    QCOMPARE(plain, storedPlain);
    QVERIFY(first.fields[0].contains(QStringLiteral("\\b")));
    QCOMPARE(first.key, survey ? QString() : key);
    QCOMPARE(first.points, survey ? 0 : 5);
    QCOMPARE(first.difficulty, survey ? 0 : 7);

    QVERIFY(saveAndReopen(e, QStringLiteral("Kinds.vdr2"), 0));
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
    QCOMPARE(gCurQuiz->curQNum, 1);
    QCOMPARE(e->ptsPrompt()->text(), QStringLiteral("Points per item"));
    MatchCtr *m = e->MatchTab();
    QCOMPARE(m->QuesList()->rowCount(), 3);
    QCOMPARE(m->AnsList()->rowCount(), 5);
    QCOMPARE(m->QuesList()->cellText(1, 0), QStringLiteral("b"));
    QCOMPARE(m->QuesList()->cellText(2, 1), QStringLiteral("Oslo"));
    QCOMPARE(m->AnsList()->cellText(4, 1), QStringLiteral("Peru"));
    QCOMPARE(e->myMatchInstr()->InstrFld()->toPlainText(), QStringLiteral("Match the capitals"));
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("2"));

    Stored before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = storedOf(*gCurQuiz, i + 1);
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->curQNum, 3); // storing leaves the group's last item current
    for (int i = 0; i < 3; ++i)
        QCOMPARE(storedOf(*gCurQuiz, i + 1), before[i]);

    // A row added on screen becomes a record of the group; what follows moves down.
    gCurQuiz->curQNum = 1;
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
    QCOMPARE(m->AnsList()->rowCount(), 5);
    QCOMPARE(m->QuesList()->cellText(3, 0), QStringLiteral("d"));
}

void TestEditor::shortAnswerKeepsStylesAndLosesTrailingBlanks()
{
    create2 *e = openEditor();
    QVERIFY(e);
    putQuestion(e, 3, {styled("Capital", "of France"), styled("Paris", "city", "   "), styled("x", "y", "\t")}, "", 1,
                1);
    QCOMPARE(e->MultTab()->quizFld(1)->toPlainText(), QStringLiteral("Paris city   "));
    e->setCurQuestion();
    const Stored s = storedOf(*gCurQuiz, 0);
    QCOMPARE(Rtf::plainText(s.fields[1]).remove(u'\n'), QStringLiteral("Paris city"));
    QVERIFY(s.fields[1].contains(QStringLiteral("\\b")));
    // A trailing tab is no blank: it stays.
    QVERIFY(Rtf::plainText(s.fields[2]).remove(u'\n').endsWith(u'\t'));
    QVERIFY(s.fields[2].contains(QStringLiteral("\\b")));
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
    for (const Step &s : {Step{"10", true, "10"}, Step{"9", true, "10"}, Step{"1", false, "1"}, Step{"12", true, "12"},
                          Step{"12", false, "11"}}) {
        diff->setText(QString::fromLatin1(s.from));
        s.up ? clickUpper(e->DiffUpDown()) : clickLower(e->DiffUpDown());
        QCOMPARE(diff->text(), QString::fromLatin1(s.to));
    }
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
    const int beeps = env->prompter.beeps();
    QTest::keyClick(pts, Qt::Key_A);
    QCOMPARE(pts->text(), QStringLiteral("1"));
    QCOMPARE(env->prompter.beeps(), beeps + 1);
    QVERIFY(!e->questionDirty && !e->quizDirty);
    QTest::keyClick(pts, Qt::Key_7);
    QCOMPARE(pts->text(), QStringLiteral("7"));
    QVERIFY(e->questionDirty && e->quizDirty);

    diff->setFocus();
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
    diff->selectAll();
    diff->paste();
    QCOMPARE(diff->text(), QStringLiteral("8"));
    QVERIFY(e->questionDirty && e->quizDirty);
}

void TestEditor::pointsLock()
{
    create2 *e = openEditor();
    QVERIFY(e);
    QVERIFY(!gCurQuiz->getBooleanParams(8));
    e->PtsFld()->setText(QStringLiteral("7"));
    e->diffFld()->setText(QStringLiteral("2"));
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("7")); // unlocked: points stay their own

    click(e->findChild<Canvas *>(QStringLiteral("showLockCnv")));
    QVERIFY(gCurQuiz->getBooleanParams(8));
    QVERIFY(!e->PtsUpDown()->isEnabled());
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("7")); // no copy until the difficulty changes
    QVERIFY(e->quizDirty && e->isWindowModified());     // the lock is saved with the quiz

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
    QCOMPARE(copy->readFromData(gCurQuiz->fileData(), QStringLiteral("Copy.vdr2"), false), quint8(vdrQuiz::ReadOk));
    QVERIFY(copy->getBooleanParams(8));
}

void TestEditor::surveyFieldsLocked()
{
    create2 *e = openEditor();
    QVERIFY(e);
    putQuestion(e, 7, {styled("How", "often")}, "", 5, 6);
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("0"));
    QCOMPARE(e->diffFld()->text(), QStringLiteral("0"));
    QVERIFY(e->PtsFld()->isReadOnly() && e->diffFld()->isReadOnly());
    QVERIFY(!e->PtsUpDown()->isEnabled() && !e->DiffUpDown()->isEnabled());
    e->PtsFld()->setFocus();
    QTest::keyClick(e->PtsFld(), Qt::Key_5);
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("0"));
    QVERIFY(!e->questionDirty);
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
    for (quint8 cat : {quint8(1), quint8(5)}) {
        gCurQuiz->setQuesCat(cat);
        e->displayNextQuestion();
        QCOMPARE(e->QCatMenu()->currentIndex(), 0);
        e->setCurQuestion();
        QCOMPARE(gCurQuiz->getQuesCatIdx(), 0);
    }
    // Choosing "Select/Edit a Set" opens nothing yet and stores no category.
    e->QCatMenu()->setCurrentIndex(1);
    QCOMPARE(e->QCatMenu()->currentIndex(), 0);
    e->setCurQuestion();
    QCOMPARE(gCurQuiz->getQuesCatIdx(), 0);
}

void TestEditor::resizingKeepsEdges()
{
    create2 *e = openEditor();
    QVERIFY(e);
    const QSize extra = e->size() - e->content()->size();
    e->resize(QSize(1060, 900) + extra);
    QTRY_COMPARE(e->content()->size(), QSize(1060, 900));
    QCOMPARE(e->backingCnv()->geometry(), QRect(882, 5, 180, 720));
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
    QCoreApplication::processEvents();
    QVERIFY(e->content()->width() >= 960 && e->content()->height() >= 800);
}

void TestEditor::closingAsksAboutChanges()
{
    create2 *e = openEditor();
    QVERIFY(e);
    const QString ask = QStringLiteral("Would you like to save your quiz before closing?");
    type(e->MultTab()->quizFld(0), QStringLiteral("What is two plus two?"));
    type(e->MultTab()->quizFld(1), QStringLiteral("four"));
    type(e->MultTab()->quizFld(2), QStringLiteral("five"));
    QVERIFY(e->quizDirty);

    // A question that fails its entry check stays on screen; nothing else is asked.
    env->prompter.queueAnswer(Prompter::Action);
    QVERIFY(!e->close());
    QVERIFY(e->isVisible());
    QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("Select 'Exit Quiz' to disregard changes"));

    // Cancel keeps the window and its changes; "Don't Save" closes without writing.
    click(e->MultTab()->ansBtn(0));
    env->prompter.queueAnswer(Prompter::Cancel, ask);
    QVERIFY(!e->close());
    QVERIFY(e->quizDirty);
    env->prompter.queueEscape(ask);
    QVERIFY(!e->close());
    env->prompter.queueAnswer(Prompter::Alternate, ask);
    QVERIFY(e->close());
    QTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));

    // "Save" writes the quiz (asking for its file) and closes; its name heads the recent list.
    e = openEditor();
    QVERIFY(e);
    type(e->MultTab()->quizFld(0), QStringLiteral("Name a colour"));
    type(e->MultTab()->quizFld(1), QStringLiteral("blue"));
    type(e->MultTab()->quizFld(2), QStringLiteral("bread"));
    click(e->MultTab()->ansBtn(0));
    click(e->findChild<Canvas *>(QStringLiteral("showLockCnv")));
    env->prompter.queueAnswer(Prompter::Action, ask);
    const QString path = env->home() + QStringLiteral("/Colours.vdr2");
    env->prompter.queuePath(path);
    QVERIFY(e->close());
    vdrQuiz back(QStringLiteral("Colours.vdr2"));
    QVERIFY(back.openQuiz_setRead(path, false));
    back.curQNum = 0;
    QCOMPARE(Rtf::plainText(back.getQuizFldText(0, false)).trimmed(), QStringLiteral("Name a colour"));
    QCOMPARE(back.getMyData(0).CorAns(), QStringLiteral("1,0,x,x,x,x,x"));
    QVERIFY(back.getBooleanParams(8));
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
    putQuestion(e, 2, {"Paris", "France", "Spain\tPeru", "First Match", "", "Match each city with its country."}, "a",
                1, 1);
    screenshot(e, QStringLiteral("editor-matching"));
    QVERIFY(e->MatchTab()->isVisible() && e->myMatchInstr()->isVisible() && !e->myStyleCtr()->isVisible());
    QCOMPARE(e->ptsPrompt()->text(), QStringLiteral("Points per item"));
    putQuestion(e, 8, {styled("How do you", "travel", "?"), "walk\tbus", "bike\ttrain", "car\t", "\t", "\t"}, "", 0, 0);
    screenshot(e, QStringLiteral("editor-survey"));
    putQuestion(e, 10, {styled("Order these by", "size", ":")}, "atom\tcell\tplanet", 4, 5);
    screenshot(e, QStringLiteral("editor-rank"));
    QVERIFY(e->MultTab()->isVisible() && e->myStyleCtr()->isVisible());
}

VENDREL_WINDOW_TEST_MAIN(TestEditor)
#include "tst_editor.moc"
