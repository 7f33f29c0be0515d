/*
 * Runs the modal results window for a graded take: the constructor lays out the controls and wires
 * the buttons, and setUpResults shows them inside a local event loop until a choice ends it. On
 * the first showing, control passes from the misses and the category report to the stored score
 * row, then to the optional e-mail, and from there to showResults and showButtons. The quiz and
 * the tester are the globals gCurQuiz and gCurTester, which must be set before a showing. Buttons,
 * list clicks and keys that make a choice meet in endShowing, which hides the window for a review
 * and closes it otherwise.
 */
#include "taking/resultsScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/PanelPictures.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "scores/ScoresControls.h"

#include <QEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Globals;

namespace {
// A QPointer goes null by itself when the window is deleted, so no stale address is left here.
QPointer<resultsScrn> g_resultsScrn;

// Row tag of an ungraded essay in the missed list; missedList_Change ignores a click on a row that
// carries it.
const QString kNoClick = QStringLiteral("noclick");
const QColor kResultsRowStripe(0xF1, 0xF5, 0xFA);

QWidget *makeResultsField(QWidget *parent)
{
    // The calls below rely on the field maker handing back a QLineEdit; the cast gives null for
    // any other widget.
    auto *f = qobject_cast<QLineEdit *>(ControlMakers::field()(parent));
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    f->setAlignment(Qt::AlignCenter);
    return f;
}

QWidget *makeResultsNotices(QWidget *parent)
{
    auto *area = new QPlainTextEdit(parent);
    area->setReadOnly(true);
    area->setFocusPolicy(Qt::NoFocus);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = area->palette();
    p.setColor(QPalette::Base, QColor(241, 245, 250));
    p.setColor(QPalette::Text, Qt::black);
    area->setPalette(p);
    return area;
}

// The field that holds the keyboard focus just outside the window's visible area.
QWidget *makeResultsKeyField(QWidget *parent)
{
    // Input methods are switched off so that typing arrives as plain key presses, the form
    // eventFilter acts on.
    auto *f = new QLineEdit(parent);
    f->setAttribute(Qt::WA_InputMethodEnabled, false);
    f->setContextMenuPolicy(Qt::NoContextMenu);
    return f;
}

// The results' lists: the score windows' list, kept out of the Tab chain so the
// keys always reach the key field.
std::function<QWidget *(QWidget *)> makeResultsList(const QStringList &headings, const QString &widths)
{
    // Captures by value: the maker is called after this function has returned, when its reference
    // parameters may no longer exist.
    return [=](QWidget *parent) -> QWidget * {
        auto *list = qobject_cast<printingLB *>(
            ScoresControls::makeList(headings, widths, QAbstractItemView::SingleSelection)(parent));
        list->setFocusPolicy(Qt::NoFocus);
        list->setDragEnabled(false);
        return list;
    };
}

// One row of the missed list as it reads: the question text on one line.
QString missedRowText(const QString &plain)
{
    // simplified() trims both ends and turns each run of white space, line breaks included, into
    // one space: "  What is\n2 + 2? " reads "What is 2 + 2?".
    return plain.simplified();
}
} // namespace

resultsScrn *resultsScrn::instance()
{
    // The constructor is private, so the lambda that makes the window has to stand inside a
    // member.
    return oneAtATime(g_resultsScrn, [] { return new resultsScrn; });
}

resultsScrn::resultsScrn()
    : VendrelWindow("resultsScrn", [] {
          // The frame has no close box, so the visible way out is the Close button, which
          // showButtons reveals last; Enter works before that.
          Frame f{Kind::Modal, QStringLiteral("Quiz Results"), QSize(800, 620)};
          f.resizable = false;
          f.closeBox = false;
          f.minimiseBox = false;
          f.maximiseBox = false;
          return f;
      }())
{
    using ControlMakers::label;
    const Qt::Alignment centre = Qt::AlignHCenter, right = Qt::AlignRight, left = Qt::AlignLeft;
    const QString none;
    // Entries ending in "false, false" are the controls that later code reveals with setVisible.
    // The key field starts at x = 805 in a window 800 wide that cannot be resized, which keeps it
    // out of sight while it can still hold the focus.
    buildControls({
        {"missedList", makeResultsList({QStringLiteral("#"), QStringLiteral("Missed Questions")}, "20%,80%"),
         QRect(16, 16, 320, 367), Lock::TopLeft, none, 0, false, false},
        {"StaticText1", label(centre), QRect(465, 16, 200, 20), Lock::TopLeft, QStringLiteral("Congratulations,")},
        {"nameFld", label(centre), QRect(415, 40, 300, 20)},
        {"StaticText2", label(centre), QRect(465, 64, 200, 20), Lock::TopLeft, QStringLiteral("you have completed...")},
        {"quizNameFld", label(centre), QRect(415, 88, 300, 20)},
        {"StaticText4", label(right), QRect(372, 136, 80, 20), Lock::TopLeft, QStringLiteral("Points Earned:"), 10},
        {"rawFld", makeResultsField, QRect(458, 136, 80, 22)},
        {"StaticText5", label(right), QRect(584, 136, 97, 20), Lock::TopLeft, QStringLiteral("Score Percentage:"), 10},
        {"percentFld", makeResultsField, QRect(684, 134, 60, 22)},
        {"StaticText7", label(left), QRect(380, 172, 100, 20), Lock::TopLeft, QStringLiteral("NOTIFICATIONS:"), 10},
        {"noticeFld", makeResultsNotices, QRect(380, 192, 370, 120), Lock::TopLeft,
         QStringLiteral("Saving your score...")},
        // Shown only while the result e-mail is being sent.
        {"cancelEmailBtn", make<QPushButton>(), QRect(671, 319, 80, 20), Lock::TopLeft, QStringLiteral("Cancel Email"),
         10, false, false},
        // Shown only while the score row could not be stored.
        {"tryAgainBtn", make<QPushButton>(), QRect(380, 319, 80, 20), Lock::TopLeft, QStringLiteral("Try Again"), 10,
         false, false},
        {"printBtn", make<newCnvBtn>(), QRect(380, 370, 170, 39), Lock::TopLeft, none, 0, false, false},
        {"reviewBtn", make<newCnvBtn>(), QRect(580, 370, 170, 39), Lock::TopLeft, none, 0, false, false},
        {"clickNotice", label(centre, Qt::black, true), QRect(16, 385, 320, 18), Lock::TopLeft,
         QStringLiteral("Click a question number to start the review at that question."), 10, false, false},
        {"catsReportLB", makeResultsList({QStringLiteral("Category"), QStringLiteral("Result")}, "60%,40%"),
         QRect(16, 415, 320, 185)},
        {"copyBtn", make<newCnvBtn>(), QRect(380, 430, 170, 39), Lock::TopLeft, none, 0, false, false},
        {"revAllQsBtn", make<newCnvBtn>(), QRect(580, 430, 170, 39), Lock::TopLeft, none, 0, false, false},
        {"createTestBtn", make<newCnvBtn>(), QRect(380, 490, 170, 39), Lock::TopLeft, none, 0, false, false},
        {"closeBtn", make<newCnvBtn>(), QRect(580, 490, 170, 39), Lock::TopLeft, none, 0, false, false},
        {"stlFocus", makeResultsKeyField, QRect(805, 192, 80, 22)},
    });
    for (const char *name : {"StaticText4", "StaticText5"})
        ControlMakers::fitText(control<QLabel>(QString::fromLatin1(name)));

    // The names are read once, when the window is made; a window kept through a review keeps them.
    // Without a tester both labels stay blank.
    if (gCurTester) {
        nameFld()->setText(gCurTester->name);
        quizNameFld()->setText(gStripFileExt(gCurTester->quizName));
    }

    printBtn()->setCaption(QStringLiteral("Print The Results"), false, 0, false);
    reviewBtn()->setCaption(QStringLiteral("Review All Misses"), false, 0, false);
    copyBtn()->setCaption(QStringLiteral("Copy to Clipboard"), false, 0, false);
    revAllQsBtn()->setCaption(QStringLiteral("Review All Questions"), false, 0, false);
    createTestBtn()->setCaption(QStringLiteral("Save My Misses"), false, 0, false);
    closeBtn()->setCaption(QStringLiteral("Close Results"), true, 0, false);

    // Wires a button whose action is a member without arguments. The buttons that end the showing
    // pass a choice to endShowing, so they get their own lambdas below.
    const auto onMouseUp = [this](newCnvBtn *b, void (resultsScrn::*act)()) {
        connect(b, &newCnvBtn::MouseUp, this, [this, b, act] {
            b->hndlMouseUp();
            (this->*act)();
        });
    };
    onMouseUp(printBtn(), &resultsScrn::printResults);
    onMouseUp(copyBtn(), &resultsScrn::CopyToClip);
    onMouseUp(createTestBtn(), &resultsScrn::createTestBtn_MouseUp);
    // The button finishes its own mouse-up handling first, because endShowing can close or hide
    // the window it sits in.
    connect(closeBtn(), &newCnvBtn::MouseUp, this, [this] {
        closeBtn()->hndlMouseUp();
        endShowing(CloseResults);
    });
    connect(reviewBtn(), &newCnvBtn::MouseUp, this, [this] {
        reviewBtn()->hndlMouseUp();
        endShowing(ReviewMisses);
    });
    connect(revAllQsBtn(), &newCnvBtn::MouseUp, this, [this] {
        revAllQsBtn()->hndlMouseUp();
        endShowing(ReviewAll);
    });
    // This signal also comes when a selection is cleared, so the handler has to cope with an empty
    // selection.
    connect(missedList(), &QTreeWidget::itemSelectionChanged, this, &resultsScrn::missedList_Change);
    connect(tryAgainBtn(), &QPushButton::clicked, this, &resultsScrn::tryAgainBtn_Action);

    // Even rows light blue, odd rows white, a dotted line under each row; the
    // list still draws its highlight and text over them.
    missedList()->setCellPainter([](QPainter &g, const QRect &cell, int row, int) {
        g.fillRect(cell, row % 2 == 0 ? kResultsRowStripe : QColor(Qt::white));
        g.setPen(QPen(QColor(190, 196, 204), 1, Qt::DotLine));
        g.drawLine(cell.bottomLeft(), cell.bottomRight());
    });

    setUpEmail();
    // The filter sees each key before the line edit does; otherwise Tab would move the focus and
    // letters would be typed into the field.
    stlFocus()->installEventFilter(this);
    stlFocus()->setFocus();
}

// ---- Showing ---------------------------------------------------------------

int resultsScrn::setUpResults(bool isFirstResults)
{
    // A showing is already in its loop: the window is only brought forward, and the loop and the
    // choice in progress are left alone.
    if (m_loop) {
        raise();
        activateWindow();
        return NothingChosen;
    }
    // Without a graded take there is nothing to show or store.
    if (!gCurQuiz || !gCurTester)
        return CloseResults;
    // A window kept through a review still holds the choice of its last showing, so it is reset
    // before anything can read it.
    myRtrnValue = NothingChosen;
    if (isFirstResults)
        setNoticeDisplays();
    else if (gSpeechOn)
        Speaker::instance().interrupt(QStringLiteral("Your results. "));

    // The window can be deleted while the loop runs; self then turns null, and m_loop, a member of
    // the deleted window, must not be written.
    QPointer<resultsScrn> self(this);
    QEventLoop loop;
    // endShowing and closed reach the loop through this pointer. The loop lives on this function's
    // stack, so the pointer has to be cleared once exec returns.
    m_loop = &loop;
    // A window that goes without a choice (the program ends) ends the results.
    connect(this, &QObject::destroyed, &loop, [&loop] { loop.exit(CloseResults); });
    show();
    raise();
    activateWindow();
    stlFocus()->setFocus();
    const int choice = loop.exec();
    if (self)
        self->m_loop = nullptr;
    // A finished showing reports "nothing chosen" as a close, so NothingChosen reaches the caller
    // only from the early return for a window already showing.
    return choice == NothingChosen ? int(CloseResults) : choice;
}

void resultsScrn::endShowing(int choice)
{
    myRtrnValue = choice;
    // Closing goes through close() so that canClose can still refuse it; the loop then goes on
    // running. That is why the loop is not ended here.
    if (choice == CloseResults) {
        close(); // closed() ends the showing
        return;
    }
    // A review only hides the window, so its lists, notices and stored-take state are there when
    // it is shown again.
    hide();
    if (m_loop)
        m_loop->exit(choice);
}

void resultsScrn::closed()
{
    // The send is given up before the loop ends, so a late result from the mail client finds
    // m_emailing false and neither adds a notice nor shows results.
    abandonEmail();
    // However the window closes, the choice is Close: never a review nobody asked for.
    myRtrnValue = CloseResults;
    // m_loop is null when the window closes outside a showing.
    if (m_loop)
        m_loop->exit(CloseResults);
}

void resultsScrn::changeEvent(QEvent *e)
{
    VendrelWindow::changeEvent(e);
    // ActivationChange comes on losing activation as well, so the focus is taken back only when
    // the window has become the active one.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        stlFocus()->setFocus();
}

void resultsScrn::paintContent(QPainter &g)
{
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched over the whole content area whatever its own proportions, hence the
    // smooth scaling.
    g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg, bkg.rect());
}

void resultsScrn::setNoticeDisplays()
{
    // This has to come first: storeTake passes missOrigNumList to the score row, and showButtons
    // and doSpeakFinal read hasActualMiss, all filled here.
    setMisses();
    if (gCurQuiz->getBooleanParams(4))
        setCategoryDisplay();

    // The row is stored before any mail is tried, so a failed or cancelled send cannot cost the
    // student the score.
    storeTake();

    // Without a results address there is no mail to wait for, and the results appear at once.
    if (gCurQuiz->getEmailDest().isEmpty()) {
        showResults();
        return;
    }
    if (gPrefs && gPrefs->verifyEmailInfo()) {
        startEmail(); // its ending shows the results
        return;
    }
    emailUnavailable();
}

// Reached when the e-mail settings do not verify and also from startEmail when they cannot be
// applied. It ends in showResults like the other outcomes, so a mail problem does not keep the
// student from the results.
void resultsScrn::emailUnavailable()
{
    const QString unable = QStringLiteral("Unable to send email. Please notify your test administrator.");
    appendNotice(unable);
    if (gSpeechOn)
        doSpeak(unable);
    showResults();
}

bool resultsScrn::storeTake()
{
    // Runs on the first showing and again for each "Try Again". The flag and the button follow the
    // latest attempt, so a retry that works hides the button and canClose stops asking.
    const qint64 takeID = gCurTester->insertScore(*gCurQuiz, missOrigNumList);
    // 0 (the take numbers could not be read) stored nothing, just as -1 did.
    const bool stored = takeID > 0;
    m_takeUnstored = !stored;
    tryAgainBtn()->setVisible(!stored);
    QString notice;
    if (stored) {
        resultsTakeID = QString::number(takeID);
        notice = QStringLiteral("Your scores were successfully saved to the database");
        // The essays' points go to this take: its files carry the take id, so the grading
        // window finds the row even when the student has taken the quiz before.
        gCurTester->writeEssayFiles(takeID);
    } else {
        // No id may remain from a failed attempt: an empty string is the sign that nothing was
        // stored.
        resultsTakeID.clear();
        notice = QStringLiteral("There was an error saving your scores.") + EOL +
                 QStringLiteral("Try printing a copy of your score.");
    }
    appendNotice(notice);
    if (gSpeechOn)
        doSpeak(notice);
    return stored;
}

void resultsScrn::tryAgainBtn_Action()
{
    // The flag is checked again so that a click arriving after a successful store cannot add a
    // second row for the same take.
    if (m_takeUnstored && gCurTester && gCurQuiz)
        storeTake();
    // Clicking the push button may have moved the focus to it; without this, Enter and Tab would
    // miss the key field.
    stlFocus()->setFocus();
}

bool resultsScrn::canClose()
{
    // A stored take closes without a question.
    if (!m_takeUnstored)
        return true;
    Prompter::Question q;
    q.message = QStringLiteral("Your score has not been saved. Close anyway?");
    q.action = QStringLiteral("Close");
    q.cancel = QStringLiteral("Cancel");
    q.caution = true;
    q.escape = Prompter::Cancel; // Escape keeps the window and the take
    // Any answer but the Close action keeps the window, and with it the chance to try again.
    if (Prompter::instance().ask(q) != Prompter::Action) {
        stlFocus()->setFocus();
        return false;
    }
    // The user has given the row up. Clearing the flag keeps a further close from asking again or
    // writing the essay files a second time.
    m_takeUnstored = false;
    // The essays are kept in their files all the same, without a take to point at.
    if (gCurTester)
        gCurTester->writeEssayFiles(0);
    return true;
}

void resultsScrn::showResults()
{
    // Param 4 decides whether the student sees the score. When it is off, the score fields and the
    // missed list stay unfilled or hidden, and a notice says so instead.
    if (gCurQuiz->getBooleanParams(4)) {
        const QString raw = gCurQuiz->getRawScore();
        // With an essay still to be graded the score is provisional: a raw score of 7 shows as "7
        // *" and the percentage as "inc.".
        if (ungradedEssay) {
            rawFld()->setText(raw + QStringLiteral(" *"));
            percentFld()->setText(QStringLiteral("inc."));
        } else {
            rawFld()->setText(raw);
            percentFld()->setText(gCurQuiz->getPercent());
        }
        // setMisses filled the list earlier, but it stays hidden until the score may be seen.
        missedList()->setVisible(true);
        // This must follow the setting of the fields, because the spoken summary reads the
        // percentage back from percentFld.
        if (gSpeechOn)
            doSpeakFinal();
    } else {
        appendNotice(QStringLiteral("You are NOT permitted to see your scores."));
        if (gSpeechOn)
            doSpeak(QStringLiteral("You are NOT permitted to see your scores"));
    }
    showButtons();
}

void resultsScrn::showButtons()
{
    const QString completed = QStringLiteral("Your test is completed.");
    appendNotice(completed);
    if (gSpeechOn)
        doSpeak(completed);
    // Param 3 allows a review. With no miss other than essays, only "Review All Questions"
    // appears: there is nothing to review as a miss or to save for a retake.
    if (gCurQuiz->getBooleanParams(3)) {
        reviewBtn()->setVisible(hasActualMiss);
        // The notice points at the missed list, which only a visible score shows.
        clickNotice()->setVisible(hasActualMiss && gCurQuiz->getBooleanParams(4));
        createTestBtn()->setVisible(hasActualMiss);
        revAllQsBtn()->setVisible(true);
    }
    // Printing and copying give the score away, so they depend on the same param as the score
    // itself.
    if (gCurQuiz->getBooleanParams(4)) {
        printBtn()->setVisible(true);
        copyBtn()->setVisible(true);
    }
    // Shown whatever the params say, so a student who may see neither score nor review can still
    // leave.
    closeBtn()->setVisible(true);
}

void resultsScrn::appendNotice(const QString &line)
{
    noticeFld()->appendPlainText(line);
}

// ---- Missed questions and categories -------------------------------------------

void resultsScrn::setMisses()
{
    const QList<qint64> misses = gCurTester->getMissesNums();
    QStringList numbers;
    for (const qint64 q : misses) {
        // Two numberings are in use. A question stored at index 6 and given third in the take has
        // position 2: missOrigNumList gets "7", while the list row shows "#3".
        const qint64 position = gCurQuiz->getTakeNumFromIndex(q);
        numbers << QString::number(q + 1);
        // A number that fails the range test gets kind 255 without a call to getType; 255 is
        // neither an essay kind (5 or 6) nor kind 2.
        const quint8 kind = q >= 0 && q <= gCurQuiz->getTotalQs() ? gCurQuiz->getType(q) : quint8(255);
        const bool essay = kind == 5 || kind == 6;
        // Matching items keep their texts plain; every other question is styled text.
        const QString text =
            essay ? QStringLiteral("ungraded essay") : missedRowText(gCurQuiz->getQuizFldTextByIndex(q, 0, kind != 2));
        missedList()->AddRow({QStringLiteral("#") + QString::number(position + 1), text});
        // The tag goes on the row just added. Essays keep a row of their own, so a row's index
        // equals its place among the misses, which is what endShowing later returns.
        missedList()->setRowTag(missedList()->ListCount() - 1, essay ? kNoClick : QString());
        // The two flags are independent: a take with one essay and one wrong answer sets both, one
        // with only essays leaves hasActualMiss false.
        if (essay)
            ungradedEssay = true;
        else
            hasActualMiss = true;
    }
    missOrigNumList = numbers.join(QStringLiteral(", "));
    // The quiz is left at the last miss, as the review that may follow expects to find it.
    if (!misses.isEmpty()) {
        gCurQuiz->takeCurNum = gCurQuiz->getTakeNumFromIndex(misses.last());
        gCurQuiz->setTakeQues();
    }
}

void resultsScrn::setCategoryDisplay()
{
    // A quiz without a category list gets no report, and the list stays empty.
    const QStringList *names = gCurQuiz->myCurCats.getCatItemsList();
    if (!names)
        return;
    // Counted over the questions this take gave, whatever counts the quiz stores.
    const QStringList totals = gCurQuiz->getCatTotals4LimitedTest();
    if (totals.isEmpty())
        return;
    // A question the quiz no longer holds, or one whose category the set does not list (a set
    // shortened after the question was written), would leave counts that add up wrong: say so.
    for (const qint64 q : gCurQuiz->getTakeArray()) {
        // All questions are checked before any category row is added, so the error row stands
        // alone and not beneath half a report.
        const qint64 c = gCurQuiz->getQuesCatIdx(q);
        if (c < 0 || c >= names->size()) {
            catsReportLB()->AddRow({QStringLiteral("Error gettings categories"), QString()});
            return;
        }
    }
    // Right answers are found by subtraction: each category starts at its total and loses one for
    // each miss. A total of 5 with 2 misses reads "3 of 5". Ungraded essays are among the misses,
    // so they count as not right.
    QList<qint64> right;
    for (const QString &t : totals)
        right << t.toLongLong();
    for (const qint64 q : gCurTester->getMissesNums()) {
        const qint64 c = gCurQuiz->getQuesCatIdx(q);
        if (c >= 0 && c < right.size())
            --right[c];
    }
    // Names and totals come from separate calls, so the shorter of the two sets the number of
    // rows.
    const qsizetype rows = qMin(names->size(), right.size());
    for (qsizetype j = 0; j < rows; ++j)
        catsReportLB()->AddRow({names->at(j), QString::number(right.at(j)) + QStringLiteral(" of ") + totals.at(j)});
}

void resultsScrn::missedList_Change()
{
    const QList<QTreeWidgetItem *> selected = missedList()->selectedItems();
    if (selected.isEmpty() || !gCurQuiz)
        return;
    const int row = missedList()->indexOfTopLevelItem(selected.first());
    // The list can be visible while reviews are not allowed; a click then does nothing.
    if (row < 0 || !gCurQuiz->getBooleanParams(3))
        return;
    if (missedList()->RowTag(row).toString() == kNoClick)
        return;
    // The row index itself is the choice: clicking the first miss returns 0, which cannot be taken
    // for the negative review choices or for CloseResults at 32000.
    endShowing(row);
}

// ---- Speech and keys --------------------------------------------------------

void resultsScrn::doSpeak(const QString &text)
{
    Speaker::instance().say(text + gPause);
}

void resultsScrn::doSpeakFinal()
{
    const QString P = gPause;
    QString text = StaticText1()->text() + nameFld()->text() + P;
    // The trailing dots of the label are trimmed and a comma put in their place, so the quiz name
    // follows in the same spoken sentence.
    text += RTrim(StaticText2()->text(), QStringLiteral(".")) + QStringLiteral(", ") + quizNameFld()->text() + P;
    // Read from the field as shown, so a take with an ungraded essay is spoken as "inc.".
    text += QStringLiteral("Your score is ") + percentFld()->text() + P;
    // With no reviewable miss, or a percentage of "---", neither review sentence is spoken.
    if (hasActualMiss && percentFld()->text() != QStringLiteral("---")) {
        if (gCurQuiz->getBooleanParams(3))
            text += QStringLiteral("To review your misses, press tab") + P;
        else
            text += QStringLiteral("You are not allowed to review your misses.");
    }
    // The keys named in this speech are those stlFocus_KeyDown handles, so a change there has to
    // be made here too.
    text += QStringLiteral("To end the testing session, press enter") + P;
    Speaker::instance().say(text);
}

bool resultsScrn::eventFilter(QObject *watched, QEvent *event)
{
    // Only the key field's events are taken. Key presses become actions, releases and input-method
    // events are swallowed, and the rest, such as focus and paint events, go on to the base class.
    if (watched == stlFocus()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return stlFocus_KeyDown(Keys::keyText(static_cast<QKeyEvent *>(event)));
        case QEvent::InputMethod:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return VendrelWindow::eventFilter(watched, event);
}

bool resultsScrn::stlFocus_KeyDown(const QString &key)
{
    // Enter works even before the Close button is visible. An unsaved take still brings up
    // canClose's question, and a send under way is given up in closed().
    if (gIsEnterKey(key)) {
        endShowing(CloseResults);
    } else if (key == Keys::Tab) {
        // Tab does the same as "Review All Misses", under the same two conditions that make that
        // button visible; otherwise the key is simply dropped.
        if (gCurQuiz && gCurQuiz->getBooleanParams(3) && hasActualMiss)
            endShowing(ReviewMisses);
    }
    return true; // no key ever reaches the field
}

// ---- Controls ---------------------------------------------------------------

printingLB *resultsScrn::missedList() const
{
    // These accessors find a control by the name it was given in buildControls, so a name or
    // widget type changed there must be changed here as well.
    return control<printingLB>(QStringLiteral("missedList"));
}
QLabel *resultsScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *resultsScrn::nameFld() const
{
    return control<QLabel>(QStringLiteral("nameFld"));
}
QLabel *resultsScrn::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
QLabel *resultsScrn::quizNameFld() const
{
    return control<QLabel>(QStringLiteral("quizNameFld"));
}
QLineEdit *resultsScrn::rawFld() const
{
    return control<QLineEdit>(QStringLiteral("rawFld"));
}
// doSpeakFinal reads this field's text back, so what is set here is also what is spoken.
QLineEdit *resultsScrn::percentFld() const
{
    return control<QLineEdit>(QStringLiteral("percentFld"));
}
QPushButton *resultsScrn::tryAgainBtn() const
{
    return control<QPushButton>(QStringLiteral("tryAgainBtn"));
}

QPlainTextEdit *resultsScrn::noticeFld() const
{
    return control<QPlainTextEdit>(QStringLiteral("noticeFld"));
}
QPushButton *resultsScrn::cancelEmailBtn() const
{
    return control<QPushButton>(QStringLiteral("cancelEmailBtn"));
}
newCnvBtn *resultsScrn::printBtn() const
{
    return control<newCnvBtn>(QStringLiteral("printBtn"));
}
newCnvBtn *resultsScrn::reviewBtn() const
{
    return control<newCnvBtn>(QStringLiteral("reviewBtn"));
}
QLabel *resultsScrn::clickNotice() const
{
    return control<QLabel>(QStringLiteral("clickNotice"));
}
printingLB *resultsScrn::catsReportLB() const
{
    // This list is not hidden at the start; when the score may not be seen it is simply left
    // empty.
    return control<printingLB>(QStringLiteral("catsReportLB"));
}
newCnvBtn *resultsScrn::copyBtn() const
{
    return control<newCnvBtn>(QStringLiteral("copyBtn"));
}
newCnvBtn *resultsScrn::revAllQsBtn() const
{
    return control<newCnvBtn>(QStringLiteral("revAllQsBtn"));
}
newCnvBtn *resultsScrn::createTestBtn() const
{
    return control<newCnvBtn>(QStringLiteral("createTestBtn"));
}
newCnvBtn *resultsScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
QLineEdit *resultsScrn::stlFocus() const
{
    // The window's keyboard handling hangs on this field, so code that may lose the focus, such as
    // a retry, a refused close or a reactivation, gives it back here.
    return control<QLineEdit>(QStringLiteral("stlFocus"));
}
