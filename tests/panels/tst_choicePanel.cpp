// ctest: busy
#include "ChoiceHost.h"
#include "MediaFixture.h"
#include "controls/newCnvBtn.h"
#include "model/findClass.h"
#include "panels/RankListBox.h"
#include "panels/RankSubCtr.h"
#include "platform/widgets/Canvas.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

// The choice panel in its editing role: its controls at creation, their placement
// for a size, the set-up per kind, the answer key from the answer buttons, the
// entry checks, and the styled-text operations on the fields.
class TestChoicePanel : public PanelTest
{
    Q_OBJECT

    static void fill(MultCtr *p, const QStringList &texts)
    {
        // Field 0 is the question and 1 to 7 are the answers. Fields beyond the given texts are
        // emptied, so nothing of an earlier fill stays behind.
        for (int n = 0; n < 8; ++n)
            p->quizFld(n)->setPlainText(n < texts.size() ? texts.at(n) : QString());
    }
    // A cursor reports the format of the character before its position, so it is moved to pos + 1
    // to describe the character at pos. It is a cursor of its own, which leaves the selection in
    // the field alone.
    static QTextCharFormat formatAt(QTextEdit *f, int pos)
    {
        QTextCursor c(f->document());
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        return c.charFormat();
    }
    // Sets the field's own cursor, so the panel hears of the new selection as it would from a
    // user. Equal start and end only place the caret.
    static void selectIn(QTextEdit *f, int start, int end)
    {
        QTextCursor c = f->textCursor();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        f->setTextCursor(c);
    }
    // The click goes to the viewport, where a QTextEdit takes its mouse events. A failed
    // comparison leaves only this helper; the calling test runs on, but is marked as failed.
    static void enter(ChoiceHost &host, int field)
    {
        QTest::mouseClick(host.panel->quizFld(field)->viewport(), Qt::LeftButton);
        QCOMPARE(int(host.panel->curEFNum()), field);
    }
    static void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, eventLimitMs()));
    }
    // The search position lives in a global object. A new one for each test function makes
    // findAString start at the top of the first field.
    void prepare() override { Globals::gMyFind = std::make_shared<findClass>(); }

private Q_SLOTS:
    void createdShowingOnlyTheQuestionControls()
    {
        ChoiceHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        QStringList shown;
        // Only direct children are listed, because the fields have inner widgets such as
        // viewports. isVisible says nothing about position, so the key field counts as shown
        // although it lies outside the panel.
        for (QWidget *w : p->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w->objectName();
        shown.sort();
        // The web link's label stays hidden while it has no link.
        QStringList expected{"quesNumFld", "OrigNumFld", "stlFocus"};
        // Buttons count from 0 and answer fields from 1: button i belongs to field i + 1. The same
        // shift runs through the other tests.
        for (int i = 0; i < 7; ++i)
            expected << QString("ansBtn%1").arg(i) << QString("quizFld%1").arg(i + 1);
        expected << "quizFld0";
        expected.sort();
        QCOMPARE(shown, expected);
        // The key field lies wholly left of the panel and is no Tab stop; the essay waits
        // below the panel and its notice above it.
        QCOMPARE(p->stlFocus()->geometry(), QRect(-70, 114, 60, 22));
        QVERIFY(!(p->stlFocus()->focusPolicy() & Qt::TabFocus));
        // The built height is 730, so a top of 743 puts the essay out of sight even while it is
        // not hidden.
        QCOMPARE(p->essayFld()->y(), 743);
        QCOMPARE(p->essayNotice()->y(), -20);
        QCOMPARE(p->ansBtn(6)->geometry(), QRect(48, 560, 33, 33));
        QCOMPARE(p->quizFld(7)->geometry(), QRect(89, 554, 646, 55));
        QCOMPARE(p->quizFld(2)->x(), 88);
        QCOMPARE(p->AnsPrpt(5)->x(), 13);
        QCOMPARE(p->enterBtn()->geometry(), QRect(305, 638, 140, 34));
        QCOMPARE(int(p->vertPos()[6]), 554);
        QCOMPARE(p->enterBtn()->myCaption, QString());
        QCOMPARE(p->essayNotice()->text(),
                 QString("Write your essay here. Click <Enter> or press cmd-Return when finished."));
    }

    // The expected rows start at 0.184 of the height and follow 0.092 apart, each cut to whole
    // pixels. For a height of 700 that is 128.8, 193.2 and 257.6, giving 128, 193 and 257. The
    // question takes 0.11 of the height and an answer 0.073, so 77 and 51.
    void placementForASize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<int>("quesHeight");
        QTest::addColumn<int>("ansHeight");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QPoint>("enter");
        QTest::addColumn<QPoint>("showAns");
        QTest::addColumn<int>("noticeTop");
        QTest::addColumn<int>("liftedTop");
        QTest::newRow("700x700") << QSize(700, 700) << true << 77 << 51 << QList<int>{128, 193, 257, 322, 386, 450, 515}
                                 << QPoint(280, 628) << QPoint(290, 666) << 668 << 108;
        QTest::newRow("750x729") << QSize(750, 729) << true << 80 << 53 << QList<int>{134, 201, 268, 335, 402, 469, 536}
                                 << QPoint(305, 657) << QPoint(315, 695) << 697 << 114;
        QTest::newRow("750x731") << QSize(750, 731) << true << 80 << 53 << QList<int>{134, 201, 269, 336, 403, 470, 538}
                                 << QPoint(305, 659) << QPoint(315, 697) << 699 << 114;
        QTest::newRow("900x1000") << QSize(900, 1000) << true << 110 << 73
                                  << QList<int>{184, 276, 368, 460, 552, 644, 736} << QPoint(380, 928)
                                  << QPoint(390, 966) << 968 << 164;
        // Half of the odd width 751 is cut to 375, and 375 - 70 = 305 is the same left edge as for
        // a width of 750.
        QTest::newRow("751x731 halves first")
            << QSize(751, 731) << true << 80 << 53 << QList<int>{134, 201, 269, 336, 403, 470, 538} << QPoint(305, 659)
            << QPoint(315, 697) << 699 << 114;
        // At a height of 730 nothing is to be moved, whatever the width. The rows are those of the
        // built panel, 70 apart instead of a share of the height, and the remaining columns are
        // not compared.
        QTest::newRow("built height records rows only")
            << QSize(900, 730) << false << 0 << 0 << QList<int>{134, 204, 274, 344, 414, 484, 554} << QPoint()
            << QPoint() << 0 << 0;
    }
    void placementForASize()
    {
        QFETCH(QSize, size);
        // 140 and 120 are the widths of the two buttons to be centred: (700 - 140) / 2 = 280 and
        // (700 - 120) / 2 = 290.
        const MultLayout l = MultCtr::layoutFor(size, 140, 120);
        QFETCH(bool, moves);
        QCOMPARE(l.moves, moves);
        QFETCH(QList<int>, rows);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(l.vertPos[i]), rows[i]);
        if (!moves)
            return;
        QFETCH(int, quesHeight);
        QFETCH(int, ansHeight);
        QFETCH(QPoint, enter);
        QFETCH(QPoint, showAns);
        QFETCH(int, noticeTop);
        QFETCH(int, liftedTop);
        QCOMPARE(l.quesHeight, quesHeight);
        QCOMPARE(l.ansHeight, ansHeight);
        QCOMPARE(l.enter, enter);
        QCOMPARE(l.showAns, showAns);
        QCOMPARE(l.bottomTop, size.height() - 72);
        QCOMPARE(l.sndNoticeTop, noticeTop);
        QCOMPARE(l.liftedTop, liftedTop);
    }

    void resizingPlacesTheRows()
    {
        ChoiceHost host(700);
        host.resize(700, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        QCOMPARE(p->size(), QSize(700, 700));
        // Each button sits 6 below the top of its field, 128 + 6 = 134, and each prompt another 8
        // below its button.
        const int buttons[7] = {134, 199, 263, 328, 392, 456, 521};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(p->quizFld(i + 1)->y(), int(p->vertPos()[i]));
            QCOMPARE(p->quizFld(i + 1)->height(), 51);
            QCOMPARE(p->ansBtn(i)->y(), buttons[i]);
            QCOMPARE(p->AnsPrpt(i)->y(), buttons[i] + 8);
        }
        // The question keeps a margin of 15 on both sides: 700 - 2 * 15 = 670.
        QCOMPARE(p->quizFld(0)->geometry(), QRect(15, 30, 670, 77));
        QCOMPARE(p->enterBtn()->pos(), QPoint(280, 628));
        QCOMPARE(p->matchCaseBox()->y(), 108);
        QCOMPARE(p->playSndNotice()->y(), 668);
        // An essay question takes its field under the first row on every size change.
        MediaFixture::reset(QString(), 5);
        // The reset before this line only swaps the current quiz; the panel looks at the kind of
        // its question when the size changes. The essay then starts at the first row, 0.184 * 1000
        // = 184, with its notice 18 above.
        host.resize(900, 1000);
        QVERIFY(p->essayFld()->isVisibleTo(p));
        QCOMPARE(p->essayFld()->y(), 184);
        QCOMPARE(p->essayFld()->height(), 510);
        QCOMPARE(p->essayNotice()->y(), 166);
        MediaFixture::reset(QString(), 0);
        host.resize(800, 900);
        QVERIFY(p->essayFld()->isVisibleTo(p)); // another kind leaves the essay as it stands
        Globals::gCurQuiz.reset();
        host.resize(800, 800);
        // Without a current quiz the essay is hidden and put below the lower edge again, at 806
        // for a height of 800.
        QVERIFY(!p->essayFld()->isVisibleTo(p));
        QCOMPARE(p->essayFld()->y(), 806);
    }

    // The numbers count the rows shown out of seven. The first prompt is compared only for kinds
    // that show prompts, so its text in the other rows has no effect.
    void setUpPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons"); // answer buttons shown
        QTest::addColumn<int>("fields");  // answer fields shown
        QTest::addColumn<int>("prompts"); // prompts shown
        QTest::addColumn<QString>("prompt0");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("rank");
        QTest::newRow("0 single choice") << 0 << 7 << 7 << 0 << "Poss. Answer" << false << false;
        QTest::newRow("1 several answers") << 1 << 7 << 7 << 0 << "Poss. Answer" << false << false;
        QTest::newRow("3 short answer") << 3 << 0 << 7 << 7 << "Poss. Answer" << true << false;
        QTest::newRow("4 required answers") << 4 << 0 << 7 << 7 << "Req. Answer" << true << false;
        QTest::newRow("5 essay") << 5 << 0 << 0 << 0 << "Poss. Answer" << false << false;
        QTest::newRow("6 essay with rubric") << 6 << 0 << 5 << 5 << "Point 1" << false << false;
        QTest::newRow("10 rank order") << 10 << 0 << 0 << 0 << "Poss. Answer" << false << true;
    }
    void setUpPerKind()
    {
        QFETCH(int, kind);
        ChoiceHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        // Every kind starts from the widest layout, so what it hides is its own doing.
        p->myCreateSetup(6);
        p->myCreateSetup(0);
        // Testing mode and a visible Enter button are set up on purpose, to prove that
        // myCreateSetup takes both back.
        Globals::gIsTesting = true;
        p->enterBtn()->show();
        p->myCreateSetup(quint8(kind));
        QVERIFY(!Globals::gIsTesting);
        QVERIFY(p->enterBtn()->isHidden());
        QFETCH(int, buttons);
        QFETCH(int, fields);
        QFETCH(int, prompts);
        QFETCH(QString, prompt0);
        QFETCH(bool, matchCase);
        QFETCH(bool, rank);
        int shownButtons = 0, shownFields = 0, shownPrompts = 0;
        for (int i = 0; i < 7; ++i) {
            // A bool adds 0 or 1, so each sum is the number of visible widgets of its sort.
            shownButtons += p->ansBtn(i)->isVisible();
            shownFields += p->quizFld(i + 1)->isVisible();
            shownPrompts += p->AnsPrpt(i)->isVisible();
        }
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(shownFields, fields);
        QCOMPARE(shownPrompts, prompts);
        if (prompts)
            QCOMPARE(p->AnsPrpt(0)->text(), prompt0);
        if (kind == 6) {
            QCOMPARE(p->AnsPrpt(4)->text(), QString("Point 5"));
            QVERIFY(!p->quizFld(6)->isVisible() && !p->quizFld(7)->isVisible());
        }
        QVERIFY(p->quizFld(0)->isVisible());
        QCOMPARE(p->matchCaseBox()->isVisible(), matchCase);
        QCOMPARE(p->matchCaseTxt()->isVisible(), matchCase);
        QCOMPARE(p->RankTab()->isVisible(), rank);
        // The set-up for kind 0 above left single selection on; of the kinds in the table only
        // kind 1 turns it off.
        QCOMPARE(p->singleSelection(), kind != 1); // only the choice kinds change it
        QCOMPARE(host.events, QStringList());
    }

    void matchCaseBoxFollowsTheQuestion()
    {
        ChoiceHost host;
        host.show();
        MultCtr *p = host.panel;
        // The key text holds the case rule for these kinds and is read during the set-up, so it
        // must be stored before myCreateSetup is called.
        Globals::gCurQuiz->setCorAns("match case");
        p->myCreateSetup(3);
        QVERIFY(p->matchCaseBox()->isChecked());
        QCOMPARE(host.events, QStringList()); // setting up is not a change
        Globals::gCurQuiz->setCorAns("any case");
        p->myCreateSetup(4);
        QVERIFY(!p->matchCaseBox()->isChecked());
        p->matchCaseBox()->click();
        QCOMPARE(host.events, QStringList{"makeQuizDirty"});
        // A kind without an editing layout leaves every control as it was.
        p->myCreateSetup(8);
        QVERIFY(p->matchCaseBox()->isVisible() && p->AnsPrpt(0)->isVisible());
    }

    // The key has seven parts, one for each row: 1 for marked, 0 for unmarked and x for a row
    // whose field is empty. Clicking B among three answers gives "0,1,0,x,x,x,x".
    void answerButtonsBuildTheKey_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QString>("key");
        QTest::newRow("B of three") << 0 << QList<int>{1} << 3 << "0,1,0,x,x,x,x";
        QTest::newRow("single choice keeps the last") << 0 << QList<int>{0, 2} << 4 << "0,0,1,0,x,x,x";
        // Even with single choice a click on the marked row removes the mark, so a key without a
        // correct answer is possible here; verifyAnsVsPts is what refuses it.
        QTest::newRow("second click takes it back") << 0 << QList<int>{1, 1} << 3 << "0,0,0,x,x,x,x";
        QTest::newRow("several answers") << 1 << QList<int>{0, 2, 3} << 7 << "1,0,1,1,0,0,0";
        // Row 4 is marked but its field is empty, so its part is written as x and the mark does
        // not reach the stored key.
        QTest::newRow("a mark on an empty answer is lost") << 1 << QList<int>{0, 4} << 2 << "1,0,x,x,x,x,x";
    }
    void answerButtonsBuildTheKey()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, clicks);
        QFETCH(int, answers);
        ChoiceHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        p->myCreateSetup(quint8(kind));
        QStringList texts{"Capital?"};
        for (int i = 0; i < answers; ++i)
            texts << QString("answer %1").arg(i + 1);
        fill(p, texts);
        for (int row : clicks)
            QTest::mouseClick(p->ansBtn(row), Qt::LeftButton);
        QTEST(p->setAnsArray(), "key");
        // One event for each click also shows that filling the fields from code does not count as
        // a change.
        QCOMPARE(host.count("makeQuizDirty"), int(clicks.size()));
        QCOMPARE(host.count("answerChosen"), 0);
        // The stored key read back marks the same rows.
        const QString key = p->setAnsArray();
        std::array<quint8, 7> before{};
        for (int i = 0; i < 7; ++i)
            before[i] = p->btnValue(i);
        // Marks and texts are both cleared first, so the values compared below can only come from
        // getAnsArray. Rows without an answer were stored as x and read back as 0, even if they
        // had been marked before.
        p->clearAll(true);
        fill(p, texts);
        p->getAnsArray(key.split(','));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(p->btnValue(i), i < answers ? before[i] : quint8(0));
    }

    // Parts missing at the end of a list count as unmarked, but an empty list leaves the present
    // marks alone. Text that is no number gives 0, "2.5" gives 2, and "1," gives 1.
    void keyReadBack()
    {
        ChoiceHost host;
        MultCtr *p = host.panel;
        p->getAnsArray({"1", "0", "1"});
        QCOMPARE(p->numBtnsSelected(), 2);
        QVERIFY(p->btnValue(0) && !p->btnValue(1) && p->btnValue(2) && !p->btnValue(3));
        p->getAnsArray({});
        QCOMPARE(p->numBtnsSelected(), 2);
        p->getAnsArray({"x", "2.5", "1,", " 0"});
        QCOMPARE(p->btnValue(0), quint8(0));
        QCOMPARE(p->btnValue(1), quint8(2));
        QCOMPARE(p->btnValue(2), quint8(1));
        // A field holding a blank is an answer.
        fill(p, {"Q", "a", " "});
        // The blank in field 2 keeps its row from becoming x, and the value 2 read for it above is
        // written out unchanged.
        QCOMPARE(p->setAnsArray(), QString("0,2,x,x,x,x,x"));
    }

    // The rules are tested in a fixed order: the question first, then the first two answers, then
    // gaps. Only the first rule that is broken gives its message.
    void choiceEntryChecks_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::newRow("no question") << QStringList{"", "a", "b"}
                                     << "Please delete this question or enter a question before continuing.";
        QTest::newRow("one answer") << QStringList{"Q", "a"} << "Each question must contain as least 2 answers";
        // The second answer is empty although a third exists. That breaks both answer rules, and
        // the one about two answers wins.
        QTest::newRow("two answers rule first")
            << QStringList{"Q", "a", "", "c"} << "Each question must contain as least 2 answers";
        QTest::newRow("gap") << QStringList{"Q", "a", "b", "", "d"} << "Blank answers MUST appear at the bottom only.";
        QTest::newRow("gap low down") << QStringList{"Q", "a", "b", "c", "d", "e", "", "g"}
                                      << "Blank answers MUST appear at the bottom only.";
        QTest::newRow("sound") << QStringList{"Q", "a", "b", "c"} << "";
        QTest::newRow("all seven") << QStringList{"Q", "a", "b", "c", "d", "e", "f", "g"} << "";
    }
    void choiceEntryChecks()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        ChoiceHost host;
        fill(host.panel, texts);
        QCOMPARE(host.panel->verifyMCEntry(), message);
        // A refused entry marks the quiz as changed once, although the check itself alters no
        // text.
        QCOMPARE(host.count("makeQuizDirty"), message.isEmpty() ? 0 : 1);
    }

    // Only kind 1 ties the points to the answers: with four answers, 1, 4 and 0 pass and 3 is
    // refused. Kind 0 accepts 3 as well. A question without a mark is refused even when its points
    // would fit.
    void pointsRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("marks");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("message");
        const QString none = "Please indicate a correct answer by clicking on the button beside the correct answer.";
        QTest::newRow("kind 1 points 3 of 4")
            << 1 << 1 << 3 << "The points for this question must be set to '1' or '4'";
        QTest::newRow("kind 1 points 4") << 1 << 1 << 4 << "";
        QTest::newRow("kind 1 points 1") << 1 << 1 << 1 << "";
        QTest::newRow("kind 1 points 0") << 1 << 1 << 0 << "";
        QTest::newRow("kind 0 points 3") << 0 << 1 << 3 << "";
        QTest::newRow("nothing marked") << 1 << 0 << 4 << none;
    }
    void pointsRules()
    {
        QFETCH(int, kind);
        QFETCH(int, marks);
        QFETCH(int, points);
        // The kind is given twice, in the current question of the quiz and in the panel's set-up
        // below, and the two have to agree.
        MediaFixture::reset(QString(), quint8(kind));
        ChoiceHost host;
        MultCtr *p = host.panel;
        p->myCreateSetup(quint8(kind));
        fill(p, {"Q", "a", "b", "c", "d"});
        for (int i = 0; i < marks; ++i)
            p->setAnsBtn(i);
        // Events raised by the marking are dropped, so that the last comparison covers the check
        // alone.
        host.events.clear();
        QTEST(p->verifyAnsVsPts(points), "message");
        QCOMPARE(host.events, QStringList());
    }

    void shortAnswerAndRankChecks()
    {
        ChoiceHost host;
        MultCtr *p = host.panel;
        const QString noQuestion = "Please delete this question or enter a question before continuing.";
        fill(p, {"", "a"});
        QCOMPARE(p->verifySAEntry(true), noQuestion);
        QCOMPARE(p->verifyRankEntry(), noQuestion);
        // Field 1 is empty while field 2 is filled. With true the check still asks for an answer
        // in the first field; with false it accepts the entry.
        fill(p, {"Q", "", "b"});
        QCOMPARE(p->verifySAEntry(true), QString("Each question must contain as least 1 correct answer"));
        QCOMPARE(p->verifySAEntry(false), QString());
        // The three refused checks each raised the event, and the accepted one raised none.
        QCOMPARE(host.count("makeQuizDirty"), 3);
        // Required answers against points: only kind 4 has the rule.
        fill(p, {"Q", "a", "b"});
        MediaFixture::reset(QString(), 4);
        // Two answers are filled in, so the points may be 1 or 2. The kind is taken from the
        // current quiz, which is why only the quiz is replaced between these checks.
        QCOMPARE(p->verifySAPts(3), QString("The points for this question must be set to '1' or '2'"));
        QCOMPARE(p->verifySAPts(2), QString());
        MediaFixture::reset(QString(), 3);
        QCOMPARE(p->verifySAPts(3), QString());
        // Rank order: empty items are dropped and fewer than three remain.
        p->RankTab()->setRankDisplay("one\ttwo");
        // Setting up the items may raise events of its own, so the list is emptied before the
        // check is made.
        host.events.clear();
        QCOMPARE(p->verifyRankEntry(), QString("Each rank order question must contain as least 3 answers"));
        QCOMPARE(host.events, QStringList{"makeQuizDirty"});
        p->RankTab()->setRankDisplay("one\ttwo\tthree");
        QCOMPARE(p->verifyRankEntry(), QString());
    }

    // clearAll empties the question, the answers and the essay in either case; its argument
    // decides whether the marks go too. It also reads the default style, and a faulty style list
    // stops it before any text is lost.
    void clearingAndDefaultStyle()
    {
        ChoiceHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        p->myCreateSetup(1);
        fill(p, {"Q", "a", "b"});
        p->essayFld()->setPlainText("essay");
        p->setAnsBtn(0);
        p->setAnsBtn(1);
        p->clearAll(false);
        QCOMPARE(p->numBtnsSelected(), 2);
        for (int n = 0; n < 8; ++n)
            QVERIFY(p->quizFld(n)->toPlainText().isEmpty());
        QVERIFY(p->essayFld()->toPlainText().isEmpty());
        p->clearAll(true);
        QCOMPARE(p->numBtnsSelected(), 0);
        // Entering an empty field gives it the preferences' default style; typing keeps it.
        Globals::gPrefs->getSettings() = QStringList{"Courier", "True", "False", "True", "18", "&c0000FF"};
        // The style list holds font, bold, italic, underline, size and colour in this order. The
        // colour is written as "&c" and six hex digits in the order red, green, blue, so
        // "&c0000FF" is pure blue.
        enter(host, 3);
        QTest::keyClicks(p->quizFld(3), "Hi");
        const QTextCharFormat f = formatAt(p->quizFld(3), 0);
        QVERIFY(f.fontWeight() >= QFont::Bold && !f.fontItalic() && f.fontUnderline());
        QCOMPARE(f.fontPointSize(), 18.0);
        QCOMPARE(f.foreground().color(), QColor(0, 0, 255));
        QCOMPARE(host.count("makeQuizDirty"), 2 + 2);
        QCOMPARE(host.count("answerChosen"), 2);
        // A style list cut short is reported and the fields keep their text.
        p->ClearAnswers();
        fill(p, {"Q", "a"});
        // Only five entries: the colour is missing.
        Globals::gPrefs->getSettings() = QStringList{"Courier", "True", "False", "True", "18"};
        p->clearAll(false);
        QCOMPARE(env->prompter.messages(), QStringList{"Please reset the styles for this question."});
        QCOMPARE(p->quizFld(1)->toPlainText(), QString("a"));
        // The message was expected, so it is removed before cleanup looks for unexpected dialogs.
        env->prompter.clear();
    }

    void stylesApplyToTheCurrentField()
    {
        ChoiceHost host;
        showActive(host);
        MultCtr *p = host.panel;
        fill(p, {"What is bold", "first answer", "second answer"});
        enter(host, 2);
        selectIn(p->quizFld(2), 0, 6);
        QCOMPARE(host.lastStyle.value(5).toInt() > 0, true);
        enter(host, 0);
        // Entering another field drops the selection in the one just left, so a style command
        // cannot reach text there.
        QVERIFY(!p->quizFld(2)->textCursor().hasSelection());
        selectIn(p->quizFld(0), 8, 12);
        QCOMPARE(host.count("setSelStyle"), 2);
        p->setSelBold();
        // "bold" covers positions 8 to 11. The blank at 7 and the other field are checked as well,
        // to show that the command stops at the selection.
        QVERIFY(formatAt(p->quizFld(0), 8).fontWeight() >= QFont::Bold);
        QVERIFY(formatAt(p->quizFld(0), 7).fontWeight() < QFont::Bold);
        QVERIFY(formatAt(p->quizFld(2), 0).fontWeight() < QFont::Bold);
        p->setSelColor(QColor(255, 0, 0));
        p->setSelItalic();
        p->setSelULine();
        p->setSelSize(20);
        p->setSelFont("Courier");
        QTextCharFormat f = formatAt(p->quizFld(0), 9);
        QVERIFY(f.fontItalic() && f.fontUnderline());
        QCOMPARE(f.fontPointSize(), 20.0);
        QCOMPARE(f.fontFamilies().toStringList().value(0), QString("Courier"));
        // The same selection set twice would be no change, so it is collapsed first to make the
        // panel report the style again.
        selectIn(p->quizFld(0), 0, 0);
        selectIn(p->quizFld(0), 8, 12); // the style bar hears the selection's style
        QCOMPARE(host.lastStyle, (QStringList{"Courier", "B", "I", "U", "#ff0000", "20"}));
        // Plain takes away bold, italic and underline only; colour and size stay as they were set.
        p->setSelPlain();
        f = formatAt(p->quizFld(0), 9);
        QVERIFY(f.fontWeight() < QFont::Bold && !f.fontItalic() && !f.fontUnderline());
        QCOMPARE(f.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(f.fontPointSize(), 20.0);
        // Selecting all fields lets one command restyle the whole question; again takes it back.
        p->setSelectAll(true);
        // With all fields selected, one command acts on the question and the answers alike. Bold
        // is a toggle, so the second call below removes it again.
        p->setSelBold();
        for (int n : {0, 1, 2})
            QVERIFY(formatAt(p->quizFld(n), 2).fontWeight() >= QFont::Bold);
        p->setSelBold();
        QVERIFY(formatAt(p->quizFld(1), 2).fontWeight() < QFont::Bold);
        // Insertion and the selection read back act on the current field.
        enter(host, 1);
        selectIn(p->quizFld(1), 0, 5);
        QCOMPARE(p->getSelection(), QString("first"));
        // The inserted character replaces the selected word, so "first answer" becomes "é answer".
        p->insertChar("é");
        QCOMPARE(p->quizFld(1)->toPlainText(), QString("é answer"));
        // Moving the caret alone says nothing to the style bar.
        const int styles = host.count("setSelStyle");
        selectIn(p->quizFld(1), 2, 2);
        QCOMPARE(host.count("setSelStyle"), styles);
        // Writes "True" and "False" into the first two answers and leaves the question alone.
        p->doTF();
        QCOMPARE(p->getQuizFldContents(1), QString("True"));
        QCOMPARE(p->getQuizFldContents(2), QString("False"));
        QCOMPARE(p->getQuizFldContents(0), QString("What is bold"));
    }

    // Values 0, 1 and 2 choose upper, lower and title case; another value leaves the text alone.
    // Equal start and end stand for nothing selected.
    void changeCase_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        const QString text = "the cAT's o'neil-type ßig";
        // The sharp s has no single capital here and becomes "SS", so the text grows by one
        // character. The selection checked at the end of the test must cover the longer text.
        QTest::newRow("upper, nothing selected") << 0 << 0 << 0 << "THE CAT'S O'NEIL-TYPE SSIG";
        QTest::newRow("upper, one word") << 0 << 4 << 9 << "the CAT'S o'neil-type ßig";
        QTest::newRow("lower") << 1 << 0 << 0 << "the cat's o'neil-type ßig";
        // A letter after a hyphen gets a capital, one after an apostrophe does not: "O'neil-Type".
        QTest::newRow("title") << 2 << 0 << 0 << "The Cat's O'neil-Type ßig";
        QTest::newRow("other value") << 3 << 0 << 0 << text;
    }
    void changeCase()
    {
        QFETCH(int, how);
        QFETCH(int, start);
        QFETCH(int, end);
        ChoiceHost host;
        MultCtr *p = host.panel;
        fill(p, {"the cAT's o'neil-type ßig"});
        selectIn(p->quizFld(0), start, end);
        // No field is entered in this test, so the command acts on field 0, which is current from
        // the start.
        p->hndlChangeCase(quint8(how));
        QTEST(p->quizFld(0)->toPlainText(), "result");
        if (start == end) // with nothing selected the whole field is taken
            QCOMPARE(p->getSelection(), p->quizFld(0)->toPlainText());
    }

    // The search ignores case and also finds "cat" inside "Category". Each call selects the next
    // match and makes its field the current one.
    void findStepsThroughTheFields()
    {
        ChoiceHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        fill(p, {"Cat", "cat", "Category", "", "aaaa"});
        const QList<int> fields{0, 1, 2};
        for (int field : fields) {
            QVERIFY(p->findAString("cat", ""));
            QCOMPARE(int(p->curEFNum()), field);
            QCOMPARE(p->getSelection().toLower(), QString("cat"));
            QCOMPARE(p->quizFld(field)->textCursor().selectionStart(), 0);
        }
        QVERIFY(!p->findAString("cat", ""));
        // After the last match the position goes back to the start, so the next search begins at
        // the first field again without further set-up.
        QCOMPARE(Globals::gMyFind->curField, qint64(0));
        QCOMPARE(Globals::gMyFind->curPosition, qint64(0));
        // Matches do not overlap: "aa" in "aaaa" at 1 and 3.
        QList<int> starts;
        while (p->findAString("aa", ""))
            starts << p->quizFld(4)->textCursor().selectionStart();
        QCOMPARE(starts, (QList<int>{0, 2}));
        // With an empty second argument findAString only selects and leaves the texts unchanged.
        QCOMPARE(host.count("makeQuizDirty"), 0);
    }

    void replaceGoesOnAfterTheInsertedText()
    {
        ChoiceHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        fill(p, {"a b a", "A"});
        int steps = 0;
        // The first call only selects a match. Each later call replaces the selected one and looks
        // for the next, so the call that returns false has still made the third replacement. The
        // limit of 20 ends the loop if the search should ever find the inserted "aa" again.
        if (p->findAString("a", "aa"))
            while (p->findAString("a", "aa") && ++steps < 20) {
            }
        QCOMPARE(p->quizFld(0)->toPlainText(), QString("aa b aa"));
        QCOMPARE(p->quizFld(1)->toPlainText(), QString("aa"));
        QCOMPARE(host.count("makeQuizDirty"), 3);
        QVERIFY(steps < 20);
        // A caret moved away from the match: nothing is replaced, the next match is selected.
        fill(p, {"x y x"});
        QVERIFY(p->findAString("x", "z"));
        // The selection now holds "y" instead of the match, so the next call must not overwrite
        // it. It goes on to the second "x" at position 4.
        selectIn(p->quizFld(0), 2, 3);
        QVERIFY(p->findAString("x", "z"));
        QCOMPARE(p->quizFld(0)->toPlainText(), QString("x y x"));
        QCOMPARE(p->quizFld(0)->textCursor().selectionStart(), 4);
    }

    // updateCurrentDisplay gives the default style to the complete text of the fields, not just to
    // the three selected characters, and leaves no selection behind.
    void defaultStyleOverTheWholeQuestion()
    {
        ChoiceHost host;
        MultCtr *p = host.panel;
        fill(p, {"Question", "one"});
        selectIn(p->quizFld(0), 0, 3);
        Globals::gPrefs->getSettings() = QStringList{"Courier", "False", "True", "False", "16", "&c00FF00"};
        p->updateCurrentDisplay();
        for (int n : {0, 1}) {
            const QTextCharFormat f = formatAt(p->quizFld(n), 1);
            QVERIFY(f.fontItalic());
            QCOMPARE(f.fontPointSize(), 16.0);
            QCOMPARE(f.foreground().color(), QColor(0, 255, 0));
            QVERIFY(!p->quizFld(n)->textCursor().hasSelection());
        }
        QCOMPARE(p->quizFld(0)->toPlainText(), QString("Question"));
    }

    void dropReplacesTheField()
    {
        ChoiceHost host;
        MultCtr *p = host.panel;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        const QString dir = env->home();
        QFile plain(dir + "/a.txt");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("plain words");
        plain.close();
        // The field starts with bold text, to show that the dropped text does not take over its
        // style.
        p->quizFld(2)->setHtml("<b>bold</b> text");
        // A drop has to follow a drag-enter, and both go to the viewport. Two files are offered
        // and only the text of the first arrives in the field. sendEvent returns after the event
        // is handled, so the local mime data lives long enough.
        auto drop = [&](const QString &path) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(dir + "/other.txt")});
            QWidget *target = p->quizFld(2)->viewport();
            QDragEnterEvent in(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &in);
            QDropEvent e(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &e);
        };
        drop(plain.fileName());
        QCOMPARE(p->quizFld(2)->toPlainText(), QString("plain words"));
        QVERIFY(formatAt(p->quizFld(2), 0).fontWeight() < QFont::Bold);
        QCOMPARE(host.events, QStringList{"makeQuizDirty"});
        // A file that cannot be read leaves the text as it was and raises no further event.
        drop(dir + "/missing.txt");
        QCOMPARE(host.events, QStringList{"makeQuizDirty"});
        QCOMPARE(p->quizFld(2)->toPlainText(), QString("plain words"));
    }

    // Each kind is drawn at the built size, where the rows keep their built places, and at a size
    // that moves them.
    void pictures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        for (int kind : {0, 4, 10})
            for (QSize size : {QSize(750, 730), QSize(900, 1000)})
                QTest::newRow(qPrintable(QString("kind %1 %2x%3").arg(kind).arg(size.width()).arg(size.height())))
                    << kind << size;
    }
    void pictures()
    {
        QFETCH(int, kind);
        QFETCH(QSize, size);
        ChoiceHost host;
        host.resize(size);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        MultCtr *p = host.panel;
        p->myCreateSetup(quint8(kind));
        fill(p, {"Which city is the capital of France?", "Paris", "Lyon", "Marseille"});
        if (kind == 0)
            p->setAnsBtn(0);
        if (kind == 10)
            p->RankTab()->setRankDisplay("first\tsecond\tthird");
        const QImage shot = host.grab().toImage();
        // grab returns device pixels, so the size is divided by the pixel ratio to compare it with
        // the logical window size.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), size);
        // Kind and size are part of the name, so each row of the table has a picture of its own to
        // be compared with.
        VERIFY_SCREENSHOT(&host, QString("choice-panel-kind%1-%2x%3").arg(kind).arg(size.width()).arg(size.height()));
    }
};

VENDREL_TEST_MAIN(TestChoicePanel, QApplication)
#include "tst_choicePanel.moc"
