// The choice panel in a test and in the reviews after grading: presenting a
// question by panel mode, answering, the answer strings it stores, restoring and
// marking a given answer, speech and keys, and the media around the question.

#include "panels/MultCtr.h"

#include "app/Globals.h"
#include "controls/Prev_NextCtr.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "model/vdrQuiz.h"
#include "panels/PanelMedia.h"
#include "panels/RankSubCtr.h"
#include "panels/StyledField.h"
#include "panels/revActionCtr.h"
#include "panels/seeMediaScrn.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Globals;

namespace {

// Stands for an answer left empty: sendUserAnswers stores it in place of an empty string, and the
// marking methods look for it to show the time-out notice instead of a cross.
const QString kTimedOut = QStringLiteral("*Time");

// The number an answer element stands for (a stored position from 0), or -1 when
// the element is no number (the timed-out answer among them).
qint64 positionOf(const QString &element)
{
    // toLongLong gives 0 for text that is no number, and 0 is a real position, so only ok tells
    // them apart: "0" gives 0, " 3 " gives 3, "*Time" and "-2" give -1.
    bool ok = false;
    const qint64 n = element.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

} // namespace

// ---- Presenting ------------------------------------------------------------------

void MultCtr::setTestQues(quint8 mode)
{
    // The mode steers everything below. Under 10 counts as testing: 0 is a fresh question and 2
    // brings the stored answer back to be changed. Above 10 the question is graded and gets its
    // review bar and marks. The mode has to be set first, because setFieldsForTest and the showRev
    // methods read myRevStatus. The reset runs even without a question, so a panel with none still
    // loses the old one's marks and buttons.
    vdrQuiz *quiz = gCurQuiz.get();
    speakCorAns.clear();
    notFoundTxt()->hide();
    myRevStatus = mode;
    m_media->setMode(mode);
    gIsTesting = mode < 10;
    // Nothing of the question before carries over: its marks, its time-out notice,
    // its buttons, an answer it had stored through "Show Answer".
    answersSent = false;
    hideCnvsOnly();
    timeOutWarn()->hide();
    enterBtn()->hide();
    showAnsBtn()->hide();
    matchCaseBox()->hide();
    matchCaseTxt()->hide();
    unchooseAll();
    if (mode > 10)
        m_media->showReviewBar(*m_controls);
    if (!quiz)
        return;

    theType = quiz->getType();
    m_singleSelection = theType == 0;
    quesNumFld()->setText(QStringLiteral("Question #") + QString::number(quiz->takeCurNum + 1) +
                          QStringLiteral(" of ") + QString::number(quiz->takeCount + 1));
    if (quiz->myParams.giveMethod != 0)
        OrigNumFld()->setText(QStringLiteral("Orig #") + QString::number(quiz->getOrigQNum()));
    else
        OrigNumFld()->clear();

    const bool laidOut = theType <= 1 || theType == 3 || theType == 4 || theType == 5 || theType == 6 || theType == 10;
    if (laidOut) {
        setFieldsForTest(true);
        m_quizFld[0]->clear();
        loadField(0, quiz->getQuizFldText(0, false));
        if (theType != 10)
            RankTab()->hide();
    }
    switch (theType) {
    case 0:
    case 1:
        // The order must be drawn before the rows are filled. Row p, in field p + 1, shows stored
        // field ansOrder.at(p), and setUserAnswers, showRevBtns and showCorrectAnsMC use the same
        // list to translate between row and stored position.
        setAnsOrder();
        for (int p = 0; p < 7; ++p) {
            QTextEdit *f = m_quizFld[p + 1];
            f->clear();
            if (p < ansOrder.size())
                loadField(p + 1, quiz->getQuizFldText(ansOrder.at(p), false));
            const bool filled = !f->toPlainText().isEmpty();
            f->setVisible(filled);
            m_ansBtn[p]->setVisible(filled);
            m_ansPrpt[p]->hide();
        }
        showHideEssayFlds(false, false);
        if (myRevStatus > 0)
            showRevBtns();
        stlFocus()->setFocus();
        break;
    case 10: {
        for (int p = 0; p < 7; ++p) {
            m_quizFld[p + 1]->clear();
            m_quizFld[p + 1]->hide();
            m_ansBtn[p]->hide();
            m_ansPrpt[p]->hide();
        }
        RankTab()->show();
        RankTab()->setVisibles(false);
        QStringList items = quiz->getCorAnsForRank().split(QLatin1Char('\t'));
        gShuffle(items);
        RankTab()->setRankDisplay(items.join(QLatin1Char('\t')));
        // The order shown is already an answer.
        Q_EMIT answerChosen();
        enterBtn()->show();
        // After grading the stored answer stays as it is: no "Show Answer" in review.
        showAnsBtn()->setVisible(gPracticeMode && myRevStatus < 10);
        showHideEssayFlds(false, false);
        if (myRevStatus > 0)
            showRevBtns();
        stlFocus()->setFocus();
        break;
    }
    case 3:
    case 4:
        // One field to type the answer into, or one per required answer.
        for (int i = 1; i < 8; ++i) {
            QTextEdit *f = m_quizFld[i];
            f->clear();
            // A single typed answer uses field 1 only. Otherwise field i shows when required
            // answer i has text; that text is not loaded here, so the student sees an empty field.
            const bool shown = theType == 3 ? i == 1 : !quiz->getQuizFldText(i, true).isEmpty();
            f->setVisible(shown);
            m_ansPrpt[i - 1]->setText(theType == 3 ? QStringLiteral("Answer:") : QStringLiteral("Req. Answer"));
            m_ansPrpt[i - 1]->setVisible(shown);
        }
        hideAllBtns();
        showHideEssayFlds(false, false);
        m_quizFld[1]->setFocus();
        if (myRevStatus > 0)
            showRevAns();
        break;
    case 5:
        for (int i = 1; i < 8; ++i) {
            m_quizFld[i]->hide();
            m_ansPrpt[i - 1]->hide();
        }
        essayFld()->clear();
        showHideEssayFlds(true, false);
        hideAllBtns();
        if (myRevStatus > 0)
            showRevEssay();
        break;
    case 6:
        for (int k = 1; k < 8; ++k) {
            QTextEdit *f = m_quizFld[k];
            f->clear();
            loadField(k, quiz->getQuizFldText(k, false));
            const bool point = !quiz->getQuizFldText(k, true).isEmpty();
            f->setVisible(point);
            m_ansPrpt[k - 1]->setText(QStringLiteral("Point #") + QString::number(k));
            m_ansPrpt[k - 1]->setVisible(point);
        }
        essayFld()->clear();
        showHideEssayFlds(true, true);
        hideAllBtns();
        if (myRevStatus > 0)
            showRevEssay();
        break;
    default:
        break; // the other kinds have panels of their own
    }
    hndlShowingMedia(quiz->getMediaNames());
    setURL();
    // Speech comes last because it reads the text out of the filled fields, the choices restored
    // by showRevBtns and the correct answers that marking gathered in speakCorAns.
    doSpeakStart(false);
}

void MultCtr::setFieldsForTest(bool testing)
{
    // A student reads the question and the offered answers and types only where a
    // typed answer is asked for; nothing is dropped into a question being answered.
    const bool typed = testing && myRevStatus < 10 && (theType == 3 || theType == 4);
    // Field 0 is the question and fields 1 to 7 the rows below it. When testing with type 3 in
    // mode 0, field 0 is read-only and fields 1 to 7 take typing; in mode 12 all eight are
    // read-only.
    for (int n = 0; n < 8; ++n) {
        QTextEdit *f = m_quizFld[n];
        f->setReadOnly(testing && !(typed && n > 0));
        f->setAcceptDrops(!testing);
        f->viewport()->setAcceptDrops(!testing);
        f->setTextColor(QColor(0, 0, 0));
    }
    essayFld()->setReadOnly(testing && myRevStatus > 10);
    essayFld()->setAcceptDrops(!testing);
}

// Empty stored text leaves the field as it was. Callers therefore clear the field first, or the
// text of the question before would stay.
void MultCtr::loadField(int index, const QString &stored)
{
    if (!stored.isEmpty())
        StyledField::loadStored(m_quizFld[index], stored);
}

// Fills ansOrder with field numbers from 1; a stored answer is one less. Without the shuffle
// option the list is 1 to 7. With it, only filled fields are shuffled, so the filled rows stay
// together at the top: fields 1, 2 and 4 may come out as 4, 1, 2 and the list becomes 4, 1, 2, 3,
// 5, 6, 7.
void MultCtr::setAnsOrder()
{
    ansOrder.clear();
    vdrQuiz *quiz = gCurQuiz.get();
    if (!quiz || !quiz->getBooleanParams(7)) {
        for (qint64 i = 1; i <= 7; ++i)
            ansOrder.append(i);
        return;
    }
    for (qint64 i = 1; i <= 7; ++i)
        if (!quiz->getQuizFldText(i, true).isEmpty())
            ansOrder.append(i);
    if (ansOrder.isEmpty())
        return;
    gShuffle(ansOrder);
    // The empty fields follow in their stored order. Every number not yet listed is
    // added, so an answer stored after an empty field is neither lost nor shown twice.
    for (qint64 i = 1; i <= 7; ++i)
        if (!ansOrder.contains(i))
            ansOrder.append(i);
}

// ---- Answering --------------------------------------------------------------------

void MultCtr::hndlEnter()
{
    m_media->stopViewerPlaying();
    m_media->closeExplanation();
    enterBtn()->hide();
    showAnsBtn()->hide();
    if (myRevStatus == 0) {
        sendUserAnswers(false);
        if (gPracticeMode)
            hideCnvsOnly();
    } else if (myRevStatus == 2 || myRevStatus == 4) {
        sendUserAnswers(false);
    }
}

// Essays and ranking pass without a check: an empty essay is stored as the time-out answer, and
// the ranking on show already counts as an answer. A kind not listed fails and brings up the
// message.
bool MultCtr::verifyInput()
{
    bool ok = false;
    switch (theType) {
    case 0:
    case 1:
        ok = numBtnsSelected() > 0;
        break;
    case 3:
    case 4:
        ok = !m_quizFld[1]->toPlainText().isEmpty();
        break;
    case 5:
    case 6:
    case 10:
        ok = true;
        break;
    default:
        break;
    }
    if (!ok)
        gShowMsg(false, QStringLiteral("Please enter an answer before continuing."),
                 QStringLiteral("Each question must have a correct answer."));
    return ok;
}

// skipCheck lets an empty answer through; it is then stored as kTimedOut. The answer is read
// before clearAll runs, and the signal goes last so that its handlers find the answer already
// stored.
void MultCtr::sendUserAnswers(bool skipCheck)
{
    if (!skipCheck && !verifyInput())
        return;
    if (answersSent) {
        // "Show Answer" stored this question's answer before the right one was shown.
        answersSent = false;
    } else if (gCurQuiz) {
        // Reading the fields after "Show Answer" would store the key as the student's answer, so
        // only an answer not stored yet is built here.
        const QString answer = setUserAnswers();
        gCurQuiz->setStudentAns(answer.isEmpty() ? kTimedOut : answer);
    }
    clearAll(true);
    Q_EMIT hndlEnterClicked(true);
}

// Builds the stored form of the answer without changing anything. Choices become stored positions
// from 0, whatever the shuffled order: with ansOrder 4, 1, 2 and rows 0 and 2 chosen the result is
// "3,1". A kind without a case gives an empty string.
QString MultCtr::setUserAnswers() const
{
    switch (theType) {
    case 0:
    case 1: {
        QStringList chosen;
        for (int p = 0; p < 7; ++p)
            if (m_btnValue[p] == 1 && p < ansOrder.size())
                chosen << QString::number(ansOrder.at(p) - 1);
        return chosen.join(QLatin1Char(','));
    }
    case 3:
        return m_quizFld[1]->toPlainText().trimmed();
    case 4: {
        QString out;
        for (int i = 1; i < 8; ++i) {
            // Empty fields are skipped, so entries in fields 1 and 3 come out as two neighbouring
            // entries. Tab divides the entries, which is why a tab typed inside one is taken out.
            const QString text = m_quizFld[i]->toPlainText();
            if (!text.isEmpty())
                out += Remove(text.trimmed(), QStringLiteral("\t")) + QLatin1Char('\t');
        }
        // A field holding only blanks adds a bare tab: "a" and blanks give "a" with two tabs, cut
        // back to "a". Blanks alone end as an empty string, which sendUserAnswers stores as the
        // time-out answer.
        while (out.endsWith(QLatin1Char('\t')))
            out.chop(1);
        return out;
    }
    case 5:
    case 6:
        return essayFld()->toPlainText().trimmed();
    case 10:
        return RankTab()->getAnsArray().join(QLatin1Char('\t'));
    default:
        return QString();
    }
}

void MultCtr::showAnsBtn_MouseUp()
{
    showAnsBtn()->hndlMouseUp();
    Q_EMIT suspendQuesTimer();
    vdrQuiz *quiz = gCurQuiz.get();
    if (!quiz)
        return;
    // Stored before anything is revealed, since marking overwrites the fields, and before
    // givenAnswer, which reads the answer back from the question. answersSent then keeps
    // sendUserAnswers from storing a second time.
    quiz->setStudentAns(setUserAnswers());
    answersSent = true;
    const QStringList given = givenAnswer();
    switch (theType) {
    case 0:
    case 1:
        if (!showCorrectAnsMC(given, given.size() - 1))
            gShowMsg(true, QStringLiteral("There was an error retrieving the correct answer."),
                     QStringLiteral("Vendrel will continue."));
        break;
    case 3:
    case 4:
        // The answer is stored: what the fields now show is the key, not an entry.
        for (int n = 1; n < 8; ++n)
            m_quizFld[n]->setReadOnly(true);
        showCorrectAnsSA(given);
        break;
    case 10:
        showCorrectAnsRank();
        break;
    default:
        break;
    }
    showAnsBtn()->hide();
}

// ---- Restoring and marking a given answer --------------------------------------------

QStringList MultCtr::givenAnswer()
{
    if (!gCurQuiz)
        return {};
    const QStringList parts = gCurQuiz->getAnsMade(true);
    // Nothing stored yet is no answer at all, not one empty element.
    if (parts.size() == 1 && parts.first().isEmpty())
        return {};
    return parts;
}

// Only the height changes: a row at 120.7 puts the mark at 126. Tick and cross of one row land at
// the same y, and showCorrectAnsMC relies on that.
void MultCtr::placeMark(Canvas *mark, int row)
{
    mark->move(mark->x(), int(m_vertPos[row]) + 6);
    mark->raise();
}

// Restores or marks a choice or ranking once the rows are laid out, as it needs ansOrder. Mode 2
// puts the stored choices back and offers Enter; a mode above 10 marks right and wrong. Any other
// mode only clears the choices.
void MultCtr::showRevBtns()
{
    const QStringList given = givenAnswer();
    // After grading the correct answers are shown even when nothing was stored.
    if (given.isEmpty() && myRevStatus < 10)
        return;
    for (int k = 0; k < 7; ++k)
        m_btnValue[k] = 0;
    if (myRevStatus == 2) {
        if (theType == 10) {
            RankTab()->setRankDisplay(gCurQuiz->getAnsMadeRank());
        } else {
            for (const QString &element : given) {
                const qint64 stored = positionOf(element);
                for (int k = 0; k < 7; ++k) {
                    // With ansOrder 4, 1, 2 a stored 3 selects row 0. The time-out answer comes
                    // back from positionOf as -1 and selects nothing.
                    if (stored >= 0 && k < ansOrder.size() && ansOrder.at(k) - 1 == stored)
                        m_btnValue[k] = 1;
                    m_ansBtn[k]->update();
                }
            }
        }
        enterBtn()->show();
    } else if (myRevStatus > 10) {
        if (theType == 10) {
            showCorrectAnsRank();
        } else if (!showCorrectAnsMC(given, given.size() - 1)) {
            gShowMsg(true, QStringLiteral("There was an error retrieving the correct answer."),
                     QStringLiteral("Vendrel will continue."));
        }
        enterBtn()->hide();
        checkForExpl();
    }
}

// Ticks the right rows first, then crosses the wrong choices. The key has one element per stored
// position, "1" for right, so it is looked up through ansOrder: with 4, 1, 2 row 0 is right when
// element 3 is "1". last is the last index of answers to mark; -1 marks none. False means key,
// order and answers do not fit together, and marks placed until then stay.
bool MultCtr::showCorrectAnsMC(const QStringList &answers, qint64 last)
{
    QList<int> tickTops;
    hideAllBtns();
    const QStringList key = gCurQuiz ? gCurQuiz->getCorAnsArray() : QStringList();
    for (int i = 0; i < key.size(); ++i) {
        if (i > 6 || i >= ansOrder.size())
            return false;
        const qint64 stored = ansOrder.at(i) - 1;
        if (stored < 0 || stored >= key.size())
            return false;
        if (key.at(stored).trimmed() == u"1") {
            placeMark(m_correctCnv[i], i);
            tickTops << m_correctCnv[i]->y();
            m_correctCnv[i]->show();
            if (gSpeechOn)
                speakCorAns << m_quizFld[i + 1]->toPlainText();
        }
    }
    if (!answers.isEmpty())
        timeOutWarn()->setVisible(answers.first() == kTimedOut);
    for (qint64 j = 0; j <= last && j < answers.size(); ++j) {
        if (answers.at(j) == kTimedOut)
            continue;
        const qint64 stored = positionOf(answers.at(j));
        int k = 0;
        while (k < 7 && !(k < ansOrder.size() && ansOrder.at(k) == stored + 1))
            ++k;
        if (stored < 0 || k == 7)
            return false;
        Canvas *cross = m_wrongCnv[k];
        placeMark(cross, k);
        // A right answer given shows only its tick.
        cross->setVisible(!tickTops.contains(cross->y()));
    }
    return true;
}

void MultCtr::showRevAns()
{
    const QStringList given = givenAnswer();
    if (given.isEmpty() && myRevStatus < 10)
        return;
    ClearAnswers();
    if (myRevStatus == 2) {
        for (int i = 0; i < given.size() && i < 7; ++i)
            if (given.at(i) != kTimedOut) // a time-out typed nothing
                m_quizFld[i + 1]->setPlainText(given.at(i));
        enterBtn()->show();
    } else if (myRevStatus > 10) {
        showCorrectAnsSA(given);
        checkForExpl();
    }
}

void MultCtr::showCorrectAnsSA(const QStringList &answers)
{
    vdrQuiz *quiz = gCurQuiz.get();
    if (!quiz)
        return;
    const bool timedOut = !answers.isEmpty() && answers.first() == kTimedOut;
    if (!answers.isEmpty())
        timeOutWarn()->setVisible(timedOut);
    if (theType == 3) {
        const QString given = answers.value(0);
        m_ansPrpt[0]->hide();
        placeMark(m_correctCnv[0], 0);
        m_correctCnv[0]->show();
        m_quizFld[1]->clear();
        loadField(1, quiz->getQuizFldText(1, false));
        if (gSpeechOn)
            speakCorAns << m_quizFld[1]->toPlainText();
        // A timed-out question shows its notice instead of a typed answer.
        if (!quiz->isSA1Right(given) && !timedOut && !given.isEmpty()) {
            // Field 1 now shows the correct answer, so the typed one goes into field 2 in red, and
            // the first cross is moved down to that row.
            placeMark(m_wrongCnv[0], 1);
            m_wrongCnv[0]->show();
            QTextEdit *typed = m_quizFld[2];
            typed->setPlainText(given);
            QTextCursor all(typed->document());
            all.select(QTextCursor::Document);
            QTextCharFormat red;
            red.setForeground(QColor(0xFF, 0x00, 0x00));
            all.mergeCharFormat(red);
            typed->show();
        }
        return;
    }
    for (int n = 1; n < 8; ++n) {
        m_ansPrpt[n - 1]->hide();
        QTextEdit *f = m_quizFld[n];
        f->clear();
        loadField(n, quiz->getQuizFldText(n, false));
        if (!f->toPlainText().isEmpty()) {
            placeMark(m_correctCnv[n - 1], n - 1);
            m_correctCnv[n - 1]->show();
            if (gSpeechOn)
                speakCorAns << f->toPlainText();
        }
    }
}

void MultCtr::showCorrectAnsRank()
{
    hideAllBtns();
    RankTab()->setVisibles(false);
    for (int n = 1; n < 8; ++n)
        m_quizFld[n]->hide();
    if (gCurQuiz)
        RankTab()->setRankDisplayWithMisses(gCurQuiz->getCorAnsForRank());
}

void MultCtr::showRevEssay()
{
    const QStringList given = givenAnswer();
    // Without this test an essay stored as the time-out answer would show that marker as if the
    // student had written it.
    if (!given.isEmpty() && given.first() != kTimedOut) // an essay handed over empty
        essayFld()->setPlainText(given.first());
    enterBtn()->show();
}

// Needs a current question. setTestQues returns early without one, before it reaches the review
// methods that call this.
void MultCtr::checkForExpl()
{
    myRevActionCtr()->setExplBtn(!gCurQuiz->getExplData().isEmpty());
    myRevActionCtr()->setPrevBtn(gCurQuiz->reviewCount > 0);
}

// ---- Speech ---------------------------------------------------------------------------

void MultCtr::doSpeakStart(bool skip)
{
    if (!gSpeechOn || skip)
        return;
    // The question goes first because it interrupts the speaker; the selection or the correct
    // answers are then said after it. In mode 12 these come from speakCorAns, filled only if
    // speech was on while marking.
    doSpeakQues();
    if (myRevStatus == 2) {
        if (theType == 0 || theType == 1)
            doSpeakMCSelected(m_btnValue);
        else if (theType == 3 || theType == 4)
            doSpeakSASelected(givenAnswer());
    } else if (myRevStatus == 12) {
        doSpeakCorAns();
    }
}

void MultCtr::doSpeakQues()
{
    const qint64 position = gCurQuiz ? gCurQuiz->takeCurNum + 1 : 1;
    QString text =
        QStringLiteral("Question number ") + QString::number(position) + gPause + m_quizFld[0]->toPlainText() + gPause;
    if (myRevStatus != 12) {
        for (int j = 1; j < 8; ++j) {
            const QString answer = m_quizFld[j]->toPlainText();
            if (answer.isEmpty())
                continue;
            // QChar(64 + j) turns field 1 into "A" and field 7 into "G", the letters hndlKeyDown
            // accepts.
            if (theType == 0 || theType == 1)
                text += QStringLiteral("Answer ") + QChar(64 + j) + gPause + answer + gPause;
            else if (theType == 6)
                text += QStringLiteral("Point ") + QString::number(j) + gPause + answer + gPause;
        }
    }
    Speaker::instance().interrupt(text);
}

void MultCtr::doSpeakMCSelected(const std::array<quint8, 7> &selection)
{
    const QString lead = QStringLiteral("You have selected: ");
    QString text = lead;
    for (int i = 0; i < 7; ++i)
        if (selection[i] == 1)
            text += m_quizFld[i + 1]->toPlainText() + gPause;
    if (text.size() > lead.size())
        Speaker::instance().say(text);
}

void MultCtr::doSpeakSASelected(const QStringList &answers)
{
    QString text = QStringLiteral("You have entered") + gPause;
    for (const QString &a : answers)
        text += a + gPause;
    Speaker::instance().say(text);
}

void MultCtr::doSpeakCorAns()
{
    for (const QString &answer : std::as_const(speakCorAns))
        Speaker::instance().say(QStringLiteral("A correct answer is: ") + answer + gPause);
}

// ---- Keys -----------------------------------------------------------------------------

bool MultCtr::hndlKeyDown(const QString &key, qint64 source)
{
    // In the editor every key is a change to the question and is typed as usual;
    // a key that types nothing (a function key) changes nothing.
    // A modifier pressed alone never comes here (the panel's key routes pass it by).
    if (!gIsTesting && myRevStatus == 0) {
        if (!key.isEmpty())
            Q_EMIT makeQuizDirty();
        return false;
    }
    // Return and Enter hand the answer in wherever the Enter button would.
    if (gIsEnterKey(key) && (myRevStatus == 0 || myRevStatus == 2 || myRevStatus == 4)) {
        hndlEnter();
        return true;
    }
    if (key == QString(QChar(27))) {
        if (seeMediaScrn *viewer = m_media->viewer(); viewer && viewer->amIOpen()) {
            viewer->stopMediaPlaying();
            viewer->close();
        }
        return true;
    }
    if (!gIsTesting)
        return false;
    const bool space = key == QStringLiteral(" ");
    if (theType == 0 || theType == 1) {
        if (space && gSpeechOn) {
            doSpeakStart(false);
            return true;
        }
        // Finds the last row with text. With fields 1, 2 and 4 filled it is 4, so A to D pass the
        // range test, but C beeps because its button is hidden.
        int last = 7;
        while (last > 1 && m_quizFld[last]->toPlainText().isEmpty())
            --last;
        const QString upper = key.toUpper();
        const int code = upper.size() == 1 ? upper.at(0).unicode() : 0;
        const int row = code - 65;
        // Only a letter of a row on screen chooses it.
        if (code > 64 && code < 65 + last && !m_ansBtn[row]->isHidden())
            setAnsBtn(row);
        else
            Prompter::instance().beep();
        return true;
    }
    // A plain space belongs to the typed answer here, so hearing the question again needs Ctrl or
    // Cmd with it.
    if (space && gIsCmdCtrlDown() && gSpeechOn) {
        doSpeakStart(false);
        return true;
    }
    // The first key with a source above 0 counts as answering. Once the Enter button shows, later
    // keys skip this. The key itself is still reported as not handled.
    if (source > 0 && enterBtn()->isHidden()) {
        Q_EMIT answerChosen();
        enterBtn()->show();
        showAnsBtn()->setVisible(gPracticeMode);
    }
    return false;
}

// ---- Media and link -------------------------------------------------------------------

void MultCtr::hndlShowingMedia(const QString &names)
{
    m_media->hndlShowingMedia(names);
}

// The link sits just under the question field: a top of 40 and a height of 60 put it at 101.
void MultCtr::setURL()
{
    m_media->setURL();
    const QTextEdit *question = m_quizFld[0];
    myShowURL()->setMyTop(question->y() + question->height() + 1);
}

void MultCtr::checkOpenPicScrn()
{
    m_media->checkOpenPicScrn();
}

void MultCtr::hndlClosingPicScrn()
{
    m_media->hndlClosingPicScrn();
}
