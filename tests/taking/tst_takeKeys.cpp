// ctest: waits
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "panels/RankSubCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/widgets/Canvas.h"
#include "taking/QuizFiles.h"
#include "taking/testScrn.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Globals;
using QuizFiles::kEveryKind;
using QuizFiles::Ques;

// The test window as a student at the keyboard meets it, every key typed into the window
// itself: from the first question on, the keys reach the panel of the question's kind
// however the take was begun, and a modifier pressed alone is no key.
class TestTakeKeys : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void firstQuestionTakesItsAnswerFromTheKeys_data();
    void firstQuestionTakesItsAnswerFromTheKeys();
    void modifierAloneIsNoKey_data();
    void modifierAloneIsNoKey();
    void altAloneLeavesTheKeysToTheQuestion_data();
    void altAloneLeavesTheKeysToTheQuestion();

protected:
    void setUpTest() override
    {
        m_ann = QuizFiles::setUpTakesForAnn();
        QVERIFY(m_ann > 0);
    }
    void tearDownTest() override { TestClock::uninstall(); }

private:
    qint64 m_ann = 0;

    // Keys pressed in the window, as the window system hands them to it: to the widget with the focus.
    static void press(testScrn *w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(w->windowHandle(), key, modifiers);
    }
    static void type(testScrn *w, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(w->windowHandle(), c.toLatin1());
    }
    static QString stored(qint64 q)
    {
        gCurQuiz->curQNum = q;
        return gCurQuiz->getAnsMadeRank();
    }
    // Where the panel of the kind keeps the keys while its question is answered.
    static QWidget *keysGoTo(testScrn *w, quint8 kind)
    {
        switch (kind) {
        case 3:
        case 4:
            return w->testMultCtr()->quizFld(1);
        case 5:
        case 6:
            return w->testMultCtr()->essayFld();
        case 7:
        case 8:
            return w->testSurvCtr()->stlFocus();
        default:
            return w->testMultCtr()->stlFocus();
        }
    }
};

namespace {
// One question of every kind that is answered in the choice or the survey panel, with what
// a student does there from the keyboard (after a click on a row, for the first) and the
// answer that is stored for it; an empty answer stands for the order the rank list shows.
struct KindSteps
{
    const char *name;
    Ques question;
    int clickedRow;
    QString typed;
    bool commandReturn;
    QString answer;
};
const QList<KindSteps> &kindSteps()
{
    static const QList<KindSteps> steps{
        {"one answer, B clicked", kEveryKind.at(0), 1, QString(), false, "1"},
        {"several answers, A and C typed", kEveryKind.at(1), -1, "ac", false, "0,2"},
        {"short answer", kEveryKind.at(4), -1, "cat", false, "cat"},
        {"essay", kEveryKind.at(6), -1, "Warm days.", true, "Warm days."},
        {"survey scale", kEveryKind.at(8), -1, "4", false, "3"},
        {"survey choices", kEveryKind.at(9), -1, "13", false, "0,2^"},
        {"rank order", kEveryKind.at(11), -1, QString(), false, QString()},
    };
    return steps;
}
} // namespace

void TestTakeKeys::firstQuestionTakesItsAnswerFromTheKeys_data()
{
    QTest::addColumn<QString>("wayIn");
    QTest::addColumn<int>("step");
    for (const char *way : {"mouse", "Return", "resumed", "misses only"}) {
        for (int s = 0; s < kindSteps().size(); ++s) {
            // A misses-only take leaves essays out.
            if (QByteArray(way) == "misses only" && kindSteps().at(s).question.kind == 5)
                continue;
            QTest::addRow("%s, %s", way, kindSteps().at(s).name) << QString::fromLatin1(way) << s;
        }
    }
}

// The first question shown, whichever way the take came to it, takes its answer from the
// keys as the next one does: Return (Ctrl+Return in an essay) hands it in, after a click
// on an answer button too.
void TestTakeKeys::firstQuestionTakesItsAnswerFromTheKeys()
{
    QFETCH(QString, wayIn);
    QFETCH(int, step);
    const KindSteps &k = kindSteps().at(step);
    const QString name = QStringLiteral("Keys.vdr2");
    QuizFiles::writeQuiz(name, {k.question, k.question, k.question, k.question},
                         [](vdrQuiz &q) { q.setBooleanParams(1, true); });
    // The resumed take was paused after its first question, the misses-only one gives the
    // last three: both show the second question first.
    qint64 first = 0;
    if (wayIn == "resumed") {
        const QString given = k.answer.isEmpty() ? QStringLiteral("one\ttwo\tthree") : k.answer;
        QVERIFY(DBCtrl::replaceTestInProg(m_ann, name, "0,1,2,3", vdrQuiz::joinPausedAnswers({given})));
        env->prompter.queueAnswer(Prompter::Action); // "Resume"
        first = 1;
    } else if (wayIn == "misses only") {
        QCOMPARE(DBCtrl::insertRevTest(m_ann, name, "2, 3, 4"), 1);
        env->prompter.queueAnswer(Prompter::Action); // "Misses Only"
        first = 1;
    }
    gCurTester =
        std::make_shared<tester>(m_ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"), QStringLiteral("A-7"), name);
    QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
    QVERIFY(w && QTest::qWaitForWindowExposed(w.data(), eventLimitMs()));
    QVERIFY(waitForEvent([&] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }));
    QCOMPARE(w->isResumedTake, wayIn == "resumed");
    QCOMPARE(w->isMissesTake, wayIn == "misses only");
    if (wayIn == "Return")
        press(w, Qt::Key_Return);
    else
        click(w->beginTestBtn());
    QVERIFY(w->testInProgress);

    const qint64 position = gCurQuiz->takeCurNum;
    for (qint64 q = first; q < first + 2; ++q) {
        const QString at = QStringLiteral("question %1").arg(q + 1);
        QCOMPARE(gCurQuiz->takeCurNum, position + q - first);
        QCOMPARE(gCurQuiz->getTakeArray().at(gCurQuiz->takeCurNum), q);
        QVERIFY2(QApplication::focusWidget() == keysGoTo(w, k.question.kind),
                 qPrintable(at + QStringLiteral(": the focus is on ") + describe(QApplication::focusWidget())));
        const QString shownOrder = w->testMultCtr()->RankTab()->getAnsArray().join('\t');
        if (k.clickedRow >= 0)
            click(w->testMultCtr()->ansBtn(k.clickedRow));
        if (q == first && step == 0 && wayIn == "mouse")
            screenshot(w, QStringLiteral("testScrn_keys_firstQuestionClicked"));
        type(w, k.typed);
        press(w, Qt::Key_Return, k.commandReturn ? Qt::ControlModifier : Qt::NoModifier);
        QVERIFY2(gCurQuiz->takeCurNum == position + q - first + 1,
                 qPrintable(at + QStringLiteral(" is still on screen after Return")));
        QCOMPARE(stored(q), k.answer.isEmpty() ? shownOrder : k.answer);
    }
    QVERIFY(w->testInProgress);
}

void TestTakeKeys::modifierAloneIsNoKey_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("chosenRow"); // -1: none
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("beeps");
    const auto none = Qt::KeyboardModifiers();
    const QString mustFinish = QStringLiteral("You must finish the test before quitting");
    using Keys = std::initializer_list<std::pair<const char *, Qt::Key>>;
    const Keys modifiers{
        {"Control", Qt::Key_Control}, {"Shift", Qt::Key_Shift}, {"Alt", Qt::Key_Alt}, {"Meta", Qt::Key_Meta}};
    // The lock keys, as the modifiers, type nothing: a student who turns Caps Lock on to
    // type an answer is not beeped at.
    const Keys locks{
        {"Caps Lock", Qt::Key_CapsLock}, {"Num Lock", Qt::Key_NumLock}, {"Scroll Lock", Qt::Key_ScrollLock}};
    for (int kind : {0, 1}) {
        for (const Keys &keys : {modifiers, locks})
            for (const auto &[name, key] : keys)
                QTest::addRow("kind %d, %s alone", kind, name) << kind << key << none << -1 << QString() << 0;
        QTest::addRow("kind %d, Shift+B", kind)
            << kind << Qt::Key_B << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << QString() << 0;
        QTest::addRow("kind %d, Ctrl+Q", kind)
            << kind << Qt::Key_Q << Qt::KeyboardModifiers(Qt::ControlModifier) << -1 << mustFinish << 0;
        // A key that is no answer letter still beeps.
        QTest::addRow("kind %d, Z", kind) << kind << Qt::Key_Z << none << -1 << QString() << 1;
    }
    // Where a key is typed as an answer, a modifier or a lock key alone types nothing: the
    // Enter button that a typed key shows stays hidden.
    for (int kind : {3, 5})
        for (const auto &[name, key] :
             Keys{{"Control", Qt::Key_Control}, {"Shift", Qt::Key_Shift}, {"Caps Lock", Qt::Key_CapsLock}})
            QTest::addRow("kind %d, %s alone", kind, name) << kind << key << none << -1 << QString() << 0;
}

void TestTakeKeys::modifierAloneIsNoKey()
{
    QFETCH(int, kind);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, chosenRow);
    QFETCH(QString, message);
    const Ques question = kind == 0   ? kEveryKind.at(0)
                          : kind == 1 ? kEveryKind.at(1)
                          : kind == 3 ? kEveryKind.at(4)
                                      : kEveryKind.at(6);
    testScrn *w = QuizFiles::openTakeFor(m_ann, QStringLiteral("Modifiers.vdr2"), {question, question}, false);
    QVERIFY(w);
    click(w->beginTestBtn());
    QVERIFY(w->testInProgress);
    MultCtr *mult = w->testMultCtr();
    press(w, key, modifiers);
    QTEST(env->prompter.beeps(), "beeps");
    QCOMPARE(env->prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(gCurQuiz->takeCurNum, 0);
    if (kind <= 1) {
        for (int row = 0; row < 3; ++row)
            QCOMPARE(mult->btnValue(row) != 0, row == chosenRow);
    }
    QCOMPARE(mult->enterBtn()->isVisible(), chosenRow >= 0);
}

void TestTakeKeys::altAloneLeavesTheKeysToTheQuestion_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("keys");   // pressed and released one after the other
    QTest::addColumn<qint64>("handedIn");   // questions handed in afterwards
    QTest::addColumn<QString>("answer");    // stored for the first question when handed in
    QTest::addColumn<QStringList>("shown"); // the messages the keys brought up
    const int alt = Qt::Key_Alt, ret = Qt::Key_Return;
    const QString noAnswer = QStringLiteral("Please enter an answer before continuing.");
    QTest::newRow("one answer: Alt, B, Return")
        << 0 << QList<int>{alt, Qt::Key_B, ret} << qint64(1) << "1" << QStringList();
    // Each Return reaches the question, which asks for an answer first.
    QTest::newRow("one answer: Alt, Return, Return")
        << 0 << QList<int>{alt, ret, ret} << qint64(0) << QString() << QStringList{noAnswer, noAnswer};
    QTest::newRow("short answer: Alt, C, A, T, Return")
        << 2 << QList<int>{alt, Qt::Key_C, Qt::Key_A, Qt::Key_T, ret} << qint64(1) << "cat" << QStringList();
    QTest::newRow("survey scale: Alt, 4, Return")
        << 4 << QList<int>{alt, Qt::Key_4, ret} << qint64(1) << "3" << QStringList();
}

// Alt pressed and released alone hands the keyboard to no menu while a take runs: the
// keys after it answer the question, and Return never runs File > Close of a quiz that
// allows leaving.
void TestTakeKeys::altAloneLeavesTheKeysToTheQuestion()
{
    QFETCH(int, step);
    QFETCH(QList<int>, keys);
    QFETCH(qint64, handedIn);
    const KindSteps &k = kindSteps().at(step);
    QPointer<testScrn> w =
        QuizFiles::openTakeFor(m_ann, QStringLiteral("Alt.vdr2"), {k.question, k.question, k.question}, true);
    QVERIFY(w);
    click(w->beginTestBtn());
    QVERIFY(w->testInProgress);
    QVERIFY(w->bar()->item(u"FileClose")->isEnabled());
    // The bar keeps the program's own style (its drawn icons and colours), which answers it about Alt.
    QCOMPARE(w->bar()->style(), qApp->style());
    QWidget *keysField = keysGoTo(w, k.question.kind);
    QCOMPARE(QApplication::focusWidget(), keysField);
    for (int key : keys) {
        press(w, Qt::Key(key));
        QVERIFY2(w && !w->isClosing(), "the take was closed");
        if (QAction *highlighted = w->bar()->activeAction())
            QFAIL(qPrintable(QStringLiteral("the menu \"%1\" is highlighted").arg(highlighted->text())));
        if (gCurQuiz->takeCurNum == 0)
            QVERIFY2(QApplication::focusWidget() == keysField,
                     qPrintable(QStringLiteral("the focus is on ") + describe(QApplication::focusWidget())));
    }
    QVERIFY(w->testInProgress);
    QCOMPARE(gCurQuiz->takeCurNum, handedIn);
    if (handedIn > 0)
        QTEST(stored(0), "answer");
    QTEST(env->prompter.messages(), "shown");
    // The menus are still the mouse's.
    QMenu *file = w->bar()->menu(u"FileMenu");
    clickAt(w->bar(), w->bar()->actionGeometry(file->menuAction()).center());
    QVERIFY(waitForEvent([file] { return file->isVisible(); }));
    file->close();
}

VENDREL_WINDOW_TEST_MAIN(TestTakeKeys)
#include "tst_takeKeys.moc"
