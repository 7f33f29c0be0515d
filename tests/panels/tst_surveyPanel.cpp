// ctest: busy
#include "MediaFixture.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "model/findClass.h"
#include "panels/SurveyCtr.h"
#include "platform/Speaker.h"
#include "platform/rtf/Rtf.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>

// The survey panel answering, showing a given answer again, and editing.
class TestSurveyPanel : public PanelTest
{
    Q_OBJECT

    // A take of one survey question of kind, with the usual responses.
    void prepareQuestion(quint8 kind)
    {
        vdrQuiz &q = *Globals::gCurQuiz;
        q.setQuesType(kind);
        q.setQuizFlds(0, Rtf::fromPlainText("How was the course?"));
        const QStringList left = {"Excellent", "Good", "Medium", "Poor", "Bad"};
        const QStringList right = {"Six", "Seven", "Eight", "Nine", "Other: Please Explain..."};
        // A several-choice question (kind 8) packs two responses into each field, split by a tab:
        // field 1 is "Excellent\tSix". The left halves become responses 0 to 4 and the right
        // halves 5 to 9, so "Other: Please Explain..." is response 9.
        for (int n = 0; n < 5; ++n)
            q.setQuizFlds(n + 1, kind == 8 ? left[n] + "\t" + right[n] : left[n]);
        q.myParams.giveMethod = 0;
        q.initForTake();
        // The take must hold just question 0, because the tests read back the answer of the
        // current question.
        QCOMPARE(q.getTakeArray(), QList<qint64>{0});
    }

    // Empty both when no answer is stored and when the stored one is the empty string, so a test
    // that must tell these apart also counts the signals.
    static QString given() { return Globals::gCurQuiz->getAnsMade(true).join(','); }

    // Shows the panel and waits until it is active before the question is set, since setTestQues()
    // gives the keyboard focus to a child and hasFocus() needs an active window. It runs
    // prepareQuestion() itself, so changes to giveMethod made before it are lost.
    void present(SurveyCtr &w, quint8 kind, quint8 mode = 0)
    {
        prepareQuestion(kind);
        Globals::gIsTesting = true;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, eventLimitMs()));
        w.setTestQues(mode);
    }

private Q_SLOTS:
    void answerStrings_data()
    {
        // The chosen responses count from 0. A scale (kind 7) stores the bare index. Choices (kind
        // 8) store the indexes joined by commas, then ^ and the comment. A comment question (kind
        // 9) stores ^, the character U+0095, a space and the comment.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("answer");
        QTest::newRow("scale, third") << 7 << QList<int>{2} << QString() << "2";
        // The comment may hold commas and a ^ of its own: the first ^ is the one that ends the
        // indexes.
        QTest::newRow("choices with comment") << 8 << QList<int>{0, 3, 9} << "a, b^c"
                                              << "0,3,9^a, b^c";
        QTest::newRow("choices, nothing") << 8 << QList<int>{} << QString() << "^";
        // The comment is stored as typed, with its blanks and line break, even though response 9,
        // which brings up the comment field, is not chosen.
        QTest::newRow("choices, comment only") << 8 << QList<int>{} << " x\ny "
                                               << "^ x\ny ";
        // An empty comment is stored as the words "(no comment)", whereas the several-choice row
        // above stores nothing after its ^.
        QTest::newRow("comment, empty") << 9 << QList<int>{} << QString() << QStringLiteral("^\u0095 (no comment)");
        QTest::newRow("comment, fine") << 9 << QList<int>{} << "fine" << QStringLiteral("^\u0095 fine");
    }

    void answerStrings()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, chosen);
        QFETCH(QString, comment);
        QFETCH(QString, answer);
        SurveyCtr w;
        present(w, quint8(kind));
        QSignalSpy advanced(&w, &SurveyCtr::hndlEnterClicked);
        for (int n : chosen) {
            // Scale responses are radio buttons, pressed here with the mouse near their left edge;
            // the several-choice ones are check boxes.
            if (kind == 7)
                QTest::mouseClick(w.respBtn(n), Qt::LeftButton, {}, QPoint(5, 10));
            else
                w.respChk(n)->click();
        }
        if (!comment.isEmpty()) {
            w.commFld()->setFocus();
            w.commFld()->setPlainText(comment);
        }
        QVERIFY(w.enterBtn()->isVisible());
        QTest::mouseClick(w.enterBtn(), Qt::LeftButton);
        QCOMPARE(advanced.count(), 1);
        QCOMPARE(given(), answer);
        // U+0095 takes the two bytes C2 95 in UTF-8. Looking for both shows that it was stored as
        // one character and that the other kinds do not carry it.
        QCOMPARE(given().toUtf8().contains("\xC2\x95"), kind == 9);
        // Sending also resets the panel: the comment is emptied and the button hidden, ready for
        // the next setTestQues().
        QVERIFY(w.commFld()->toPlainText().isEmpty());
        QVERIFY(w.enterBtn()->isHidden());
    }

    void scaleNeedsAChoiceUnlessTimedOut()
    {
        SurveyCtr w;
        present(w, 7);
        QSignalSpy advanced(&w, &SurveyCtr::hndlEnterClicked);
        QSignalSpy chosen(&w, &SurveyCtr::answerChosen);
        // With nothing chosen, Return asks for an answer and stops there: nothing is stored and
        // hndlEnterClicked is not emitted, so the host stays on this question.
        QTest::keyClick(w.stlFocus(), Qt::Key_Return);
        QCOMPARE(env->prompter.messages(), QStringList{"Please enter an answer before continuing."});
        QCOMPARE(env->prompter.shown().at(0).explanation, QStringLiteral("Click 'Enter' again when ready."));
        QCOMPARE(advanced.count(), 0);
        QVERIFY(given().isEmpty());
        QVERIFY(w.enterBtn()->isVisible()); // shown again with the message
        // Emptied so that the check after the time-out sees only messages shown from here on.
        env->prompter.clear();

        QTest::keyClicks(w.stlFocus(), "4");
        // A choice made with a digit key does not emit answerChosen; showing a stored scale answer
        // again does, as a later test checks.
        QCOMPARE(chosen.count(), 0);
        // Digits count from 1 and responses from 0, so key 4 checks response 3, and "3" is what
        // gets stored.
        QVERIFY(w.respBtn(3)->isChecked());
        QTest::keyClick(w.stlFocus(), Qt::Key_Enter);
        QCOMPARE(given(), QStringLiteral("3"));
        QCOMPARE(advanced.count(), 1);

        w.setTestQues(0);
        w.sendAnswers(true); // a time-out: no message, the empty answer
        QVERIFY(env->prompter.shown().isEmpty());
        // The time-out replaces the "3" stored a moment ago, and it still advances, which makes
        // the second signal.
        QCOMPARE(given(), QString());
        QCOMPARE(advanced.count(), 2);
    }

    void digitKeysToggleResponses()
    {
        SurveyCtr w;
        present(w, 7);
        QVERIFY(w.stlFocus()->hasFocus());
        QTest::keyClicks(w.stlFocus(), "1");
        QVERIFY(w.respBtn(0)->isChecked());
        // On a scale another digit moves the choice, and the digit of the checked response clears
        // it, so the next "3" leaves all five unchecked.
        QTest::keyClicks(w.stlFocus(), "3");
        QVERIFY(!w.respBtn(0)->isChecked() && w.respBtn(2)->isChecked());
        QTest::keyClicks(w.stlFocus(), "3");
        for (int n = 0; n < 5; ++n)
            QVERIFY(!w.respBtn(n)->isChecked());
        // A scale has five responses, so 6 to 9 and 0 have no target; like the letter, the blank
        // and the arrow key they must change nothing.
        QTest::keyClicks(w.stlFocus(), "67890a ");
        QTest::keyClick(w.stlFocus(), Qt::Key_Down);
        for (int n = 0; n < 5; ++n)
            QVERIFY(!w.respBtn(n)->isChecked());

        SurveyCtr m;
        present(m, 8);
        // Choices toggle one by one: 2 and 5 check responses 1 and 4 together, and a second 2
        // clears response 1 without touching the other.
        QTest::keyClicks(m.stlFocus(), "25");
        QVERIFY(m.respChk(1)->isChecked() && m.respChk(4)->isChecked());
        QTest::keyClicks(m.stlFocus(), "2");
        QVERIFY(!m.respChk(1)->isChecked());
        QVERIFY(m.commFld()->isHidden());
        // Key 0 stands for the tenth response, index 9. Checking it shows the comment field and
        // moves the focus there, so the "12" that follows is text and no longer toggles responses.
        QTest::keyClicks(m.stlFocus(), "0");
        QVERIFY(m.respChk(9)->isChecked());
        QVERIFY(m.commFld()->isVisible() && m.commFld()->hasFocus());
        QVERIFY(m.showKeyTxt()->isVisible());
        QTest::keyClicks(m.commFld(), "12");
        QTest::keyClick(m.commFld(), Qt::Key_Return); // a new line
        QVERIFY(given().isEmpty());
        // Plain Return belongs to the comment as a line break, so Ctrl+Return is what sends from
        // this field. The stored "4,9^12\n" keeps that break.
        QTest::keyClick(m.commFld(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(given(), QStringLiteral("4,9^12\n"));
    }

    void givenAnswerComesBackAndStoresTheSame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("scale") << 7 << "3" << QList<int>{3};
        // The comment ends in a ^, which must come back as text and not be read as a second
        // separator.
        QTest::newRow("choices and comment") << 8 << "1,9^so, so^" << QList<int>{1, 9};
        QTest::newRow("choices, nothing") << 8 << "^" << QList<int>{};
        QTest::newRow("comment") << 9 << QStringLiteral("^\u0095  two  ") << QList<int>{};
        QTest::newRow("no comment") << 9 << QStringLiteral("^\u0095 (no comment)") << QList<int>{};
    }

    void givenAnswerComesBackAndStoresTheSame()
    {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        QFETCH(QList<int>, marked);
        prepareQuestion(quint8(kind));
        // Stored before present(), whose own prepareQuestion() and initForTake() have to leave the
        // answer in place for mode 2 to show it.
        Globals::gCurQuiz->setStudentAns(answer);
        SurveyCtr w;
        QSignalSpy chosen(&w, &SurveyCtr::answerChosen);
        present(w, quint8(kind), 2);
        for (int n = 0; n < 10; ++n) {
            // The scale uses radio buttons 0 to 4, so the index is limited for them; the check
            // boxes run from 0 to 9.
            if (kind == 7 && n < 5)
                QCOMPARE(w.respBtn(n)->isChecked(), marked.contains(n));
            if (kind == 8)
                QCOMPARE(w.respChk(n)->isChecked(), marked.contains(n));
        }
        // Showing a stored scale answer emits answerChosen once, while the other two kinds emit
        // nothing.
        QCOMPARE(chosen.count(), kind == 7 ? 1 : 0);
        // Cuts at the first ^: "1,9^so, so^" gives "so, so^", with the last ^ kept.
        const QString comment = answer.mid(answer.indexOf('^') + 1);
        if (kind == 8) {
            QCOMPARE(w.commFld()->toPlainText(), comment);
            QCOMPARE(w.commFld()->isVisible(), !comment.isEmpty());
        }
        // Three characters come before the comment, namely ^, U+0095 and a space. The field
        // therefore shows "  two  " with its blanks, or the words "(no comment)" as plain text.
        if (kind == 9)
            QCOMPARE(w.commFld()->toPlainText(), answer.mid(3));
        QVERIFY(w.enterBtn()->isVisible());
        w.sendAnswers(false);
        // Sending the unchanged panel must give the same string, so the prefix may not be added
        // twice, nor "(no comment)" be wrapped again.
        QCOMPARE(given(), answer);

        // Mode 4 (unanswered questions) restores nothing.
        SurveyCtr again;
        present(again, quint8(kind), 4);
        if (kind == 7)
            QVERIFY(!again.respBtn(3)->isChecked());
        QVERIFY(again.commFld()->toPlainText().isEmpty());
    }

    void labelsLinkAndSpeech()
    {
        Globals::gCurQuiz->setURLData("http://example.org/a,4");
        Globals::gSpeechOn = true;
        SurveyCtr w;
        present(w, 8);
        // Set after present(), which puts giveMethod back to 0. The question is then presented a
        // second time so that the panel picks the new value up.
        Globals::gCurQuiz->myParams.giveMethod = 1;
        w.setTestQues(0);
        QCOMPARE(w.quesNumFld()->text(), QStringLiteral("Question #1 of 1"));
        QCOMPARE(w.OrigNumFld()->text(), QStringLiteral("Orig #1"));
        // The number after the comma in the URL data decides whether the link is offered here:
        // with 4 it shows, and with 2, further down, it stays hidden.
        QVERIFY(w.myShowURL()->isVisible());
        const QStringList spoken = Speaker::instance().spoken();
        // Each presentation speaks two texts, the question and then all its responses, so two
        // presentations make four.
        QCOMPARE(spoken.size(), 4); // presented twice
        QVERIFY(spoken[0].startsWith("Question number 1 is a survey question."));
        QVERIFY(spoken[0].endsWith("How was the course?"));
        QVERIFY(spoken[1].startsWith("Response number 1" + Globals::gPause + "Excellent"));
        // The tenth response is announced as "zero", the digit key that chooses it.
        QVERIFY(spoken[1].contains("Response number zero" + Globals::gPause + "Other: Please Explain..."));
        w.respChk(2)->click();
        QCOMPARE(Speaker::instance().spoken().last(), QStringLiteral("Medium selected."));

        Globals::gCurQuiz->myParams.giveMethod = 0;
        Globals::gCurQuiz->setURLData("http://example.org/a,2");
        w.setTestQues(0);
        QVERIFY(w.OrigNumFld()->text().isEmpty());
        QVERIFY(w.myShowURL()->isHidden());
    }

    void pictures()
    {
        for (quint8 kind : {7, 8, 9}) {
            SurveyCtr w;
            w.resize(700, 730);
            present(w, kind);
            if (kind == 7)
                QTest::keyClicks(w.stlFocus(), "2");
            // Keys 1, 3 and 0 check responses 0, 2 and 9; the last one also opens the comment
            // field that is typed into next.
            if (kind == 8)
                QTest::keyClicks(w.stlFocus(), "130");
            if (kind != 7)
                QTest::keyClicks(w.commFld(), "More practical work, please.");
            VERIFY_SCREENSHOT(&w, QStringLiteral("survey-kind%1").arg(kind));
        }
    }

    void editingChecks_data()
    {
        // An empty message means that the entry passes the check.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("responses");
        QTest::addColumn<QString>("message");
        const QString noQuestion = "Please delete this question or enter a question before continuing.";
        const QString twoResponses = "Please enter at least 2 possible responses.";
        QTest::newRow("comment, empty") << 9 << "" << QStringList{} << noQuestion;
        // Blanks count as a question, just as the last row shows for responses.
        QTest::newRow("comment, blanks") << 9 << "  " << QStringList{} << "";
        // Question and responses are both missing; the question is the one reported.
        QTest::newRow("scale, empty before responses") << 7 << "" << QStringList{} << noQuestion;
        QTest::newRow("scale, two") << 7 << "Q" << QStringList{"a", "b"} << "";
        // Nine of the ten responses are filled in, yet the check fails: the first two fields
        // themselves must hold text, not just any two.
        QTest::newRow("choices, second missing")
            << 8 << "Q" << QStringList{"a", "", "c", "d", "e", "f", "g", "h", "i", "j"} << twoResponses;
        QTest::newRow("scale, blank responses count") << 7 << "Q" << QStringList{" ", " "} << "";
    }

    void editingChecks()
    {
        QFETCH(int, kind);
        QFETCH(QString, question);
        QFETCH(QStringList, responses);
        QFETCH(QString, message);
        SurveyCtr w;
        w.myCreateSetup(quint8(kind));
        w.quesFld()->setPlainText(question);
        for (int n = 0; n < responses.size(); ++n)
            w.respEF(n)->setPlainText(responses[n]);
        QCOMPARE(w.verifySurvEntry(quint8(kind)), message);
    }

    void editingLayoutAndDefaultScale()
    {
        SurveyCtr w;
        QSignalSpy styleBar(&w, &SurveyCtr::makeStyleVisible);
        QSignalSpy hideBar(&w, &SurveyCtr::hideStyleBar);
        QSignalSpy dirty(&w, &SurveyCtr::makeQuizDirty);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, eventLimitMs()));
        w.myCreateSetup(9);
        // A comment question has no responses to fill in, so the default scale button goes and the
        // comment field shows.
        QVERIFY(w.useDefaultBtn()->isHidden() && w.StaticText1()->isVisible() && w.commFld()->isVisible());
        w.myCreateSetup(8);
        QVERIFY(w.useDefaultBtn()->isVisible() && w.StaticText1()->isHidden());
        // Editing shows the ten text fields in place of the controls for answering. There are
        // radio buttons for the first five only, hence the n > 4 guard.
        for (int n = 0; n < 10; ++n)
            QVERIFY(w.respEF(n)->isVisible() && w.respChk(n)->isHidden() && (n > 4 || w.respBtn(n)->isHidden()));
        // Fields 5 to 8 get text of their own to show that the default scale leaves them alone: it
        // writes fields 0 to 4 and the last one.
        for (int n = 5; n < 9; ++n)
            w.respEF(n)->setPlainText("keep " + QString::number(n));
        QTest::mouseClick(w.useDefaultBtn(), Qt::LeftButton);
        const QStringList expected = {
            "5 - Excellent", "4 - Good", "3 - Medium/Moderate",     "2 - Poor", "1 - Very Bad", "keep 5", "keep 6",
            "keep 7",        "keep 8",   "Other: Please Explain..."};
        for (int n = 0; n < 10; ++n)
            QCOMPARE(w.respEF(n)->toPlainText(), expected[n]);

        QVERIFY(styleBar.count() >= 2);
        QTest::keyClicks(w.quesFld(), "Q");
        // The single signal comes from the typed letter; filling the fields from code and pressing
        // the default button gave none.
        QCOMPARE(dirty.count(), 1);
        w.respEF(4)->setFocus();
        // Entering a response field hides the style bar and makes that field curEF.
        QCOMPARE(hideBar.count(), 1);
        QCOMPARE(w.curEF.data(), w.respEF(4));
        w.respEF(5)->setFocus(); // leaving field 4 of a several-choice question stays in the responses
        QVERIFY(w.respEF(5)->hasFocus());

        // Style commands act on the question even while a response field is current.
        w.setSelectAll();
        w.setSelBold();
        QTextCursor c = w.quesFld()->textCursor();
        // charFormat() describes the character before the cursor, so position 1 reads the format
        // of the "Q".
        c.setPosition(1);
        QVERIFY(c.charFormat().font().bold());
        QCOMPARE(w.getSelection(), QStringLiteral("Q"));

        w.myCreateSetup(7);
        for (int n = 5; n < 10; ++n)
            QVERIFY(w.respEF(n)->isHidden());
        Globals::gCurQuiz->setQuesType(7);
        w.respEF(4)->setFocus();
        QTest::keyClick(w.respEF(4), Qt::Key_Tab);
        VTRY_VERIFY(w.quesFld()->hasFocus()); // leaving the last scale response returns to the question
        VERIFY_SCREENSHOT(&w, QStringLiteral("survey-editing"));
    }

    void findReplaceAndChangeCase()
    {
        // The search keeps its place between calls in this shared object, so it has to exist
        // before the first findAString().
        Globals::gMyFind = std::make_shared<findClass>();
        SurveyCtr w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, eventLimitMs()));
        w.myCreateSetup(7);
        w.quesFld()->setPlainText("Rate the Tea");
        w.respEF(1)->setPlainText("tea, more tea");
        w.respEF(6)->setPlainText("tea hidden"); // not a scale response: never searched
        QSignalSpy dirty(&w, &SurveyCtr::makeQuizDirty);
        // An empty replacement only finds. Letter case is ignored, and each call goes on from the
        // last hit: position 9 in the question, then 0 and 10 in response 1.
        QVERIFY(w.findAString("TEA", ""));
        QCOMPARE(w.quesFld()->textCursor().selectionStart(), 9);
        QVERIFY(w.findAString("tea", ""));
        QCOMPARE(w.respEF(1)->textCursor().selectionStart(), 0);
        QVERIFY(w.findAString("tea", ""));
        QCOMPARE(w.respEF(1)->textCursor().selectionStart(), 10);
        // With no hit left the call returns false and puts the search back to the start, so the
        // next one begins at the question again.
        QVERIFY(!w.findAString("tea", ""));
        QCOMPARE(Globals::gMyFind->curField, 0);
        QVERIFY(!Globals::gMyFind->QuesFldsDone);

        // The first call with a replacement only selects the hit; the text is changed by the next
        // call, which then selects the following hit. Two calls thus make one replacement and one
        // dirty signal.
        QVERIFY(w.findAString("tea", "Coffee"));
        QVERIFY(w.findAString("tea", "Coffee")); // replaces the hit in the question, then on
        QCOMPARE(w.quesFld()->toPlainText(), QStringLiteral("Rate the Coffee"));
        QCOMPARE(dirty.count(), 1);
        QCOMPARE(w.respEF(1)->textCursor().selectedText(), QStringLiteral("tea"));

        w.respEF(1)->setFocus();
        // Moving the cursor drops the selected "tea", so the case change works on the whole field.
        // Value 2 capitalises each word and 0 makes everything upper case.
        w.respEF(1)->moveCursor(QTextCursor::End);
        w.hndlChangeCase(2);
        QCOMPARE(w.respEF(1)->toPlainText(), QStringLiteral("Tea, More Tea"));
        w.hndlChangeCase(0);
        QCOMPARE(w.respEF(1)->toPlainText(), QStringLiteral("TEA, MORE TEA"));
        QCOMPARE(w.getSelection(), QString());
    }

    void layoutAtTheEditorsSize()
    {
        SurveyCtr w;
        w.resize(750, 680);
        w.show();
        QCOMPARE(w.quesFld()->height(), 260);
        QCOMPARE(w.respEF(0)->y(), 316);
        // Field 9 is the fifth row of the right column: 316 plus four steps of 34 is 452.
        QCOMPARE(w.respEF(9)->y(), 452);
        QCOMPARE(w.respEF(0)->width(), 300);
        QCOMPARE(w.respChk(5)->x(), 390);
        QCOMPARE(w.respEF(5)->x(), 413);
        QCOMPARE(w.useDefaultBtn()->y(), 486);
        QCOMPARE(w.StaticText1()->y(), 502);
        QCOMPARE(w.commFld()->y(), 524);
        QCOMPARE(w.enterBtn()->geometry().topLeft(), QPoint(315, 608));
        QCOMPARE(w.showKeyTxt()->y(), 640);
        QCOMPARE(w.quesNumFld()->x(), 180);
    }
};

VENDREL_TEST_MAIN(TestSurveyPanel, QApplication)
#include "tst_surveyPanel.moc"
