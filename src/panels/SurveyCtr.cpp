/*
 * Presents a survey question in three kinds, chosen by number: 7 is one choice out of five, 8 is
 * up to ten tick boxes, 9 is a free comment. In a test, setTestQues fills the controls from the
 * current quiz, clicks and digit keys lead to respBtn_Action or respChk_Action, and sendAnswers
 * stores the answer as text before it clears the panel and signals the host. When editing,
 * myCreateSetup opens the fields, and curEF remembers the one that last took the focus. The global
 * test flag decides which way the shared event filter and the radio buttons behave.
 */
#include "panels/SurveyCtr.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "panels/StyledField.h"
#include "panels/WebAddress.h"
#include "platform/Fonts.h"
#include "platform/Keys.h"
#include "platform/Speaker.h"
#include "platform/widgets/ControlTable.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {
// Rows in a column of responses: numbers 0 to 4 stand on the left and 5 to 9 on the right. Radio
// buttons exist for the first five alone.
constexpr int kRows = 5;
// Part of the lead answerString writes before a kind 9 comment; showRevComments strips the same
// lead, so both must go on using this constant.
const QChar kCommentMark(0x95);
const QString kNoComment = QStringLiteral("(no comment)");

// Moves the focus once the focus change under way has ended (a handler of a lost
// focus cannot move it while the toolkit is still handing it to the next field).
void focusLater(QWidget *w)
{
    // The widget is also the context of the queued call, so the call is dropped if the widget is
    // destroyed first.
    QMetaObject::invokeMethod(
        w, [w] { w->setFocus(); }, Qt::QueuedConnection);
}

QString setName(const char *set, int n)
{
    return QString::fromLatin1(set) + QString::number(n);
}

// "Response number ", the key that chooses the response ("zero" for the tenth).
QString responseLabel(int n)
{
    return n == 9 ? QStringLiteral("zero") : QString::number(n + 1);
}
} // namespace

SurveyCtr::SurveyCtr(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(750, 730);
    m_controls = new ControlTable(this, QSize(750, 730));
    m_controls->build({
        {"commFld", StyledField::makeArea, QRect(20, 572, 710, 66), Lock::Left | Lock::Right | Lock::Bottom, QString(),
         0, false, false},
        {"enterBtn", make<newCnvBtn>(), QRect(315, 658, 120, 29), Lock::Bottom, QString(), 0, false, false},
        {"useDefaultBtn", make<QPushButton>(), QRect(149, 534, 80, 18), Lock::TopLeft, QStringLiteral("Use Default"),
         10},
        {"quesNumFld", ControlMakers::label(Qt::AlignHCenter, QColor(0xAA, 0x06, 0xA1)), QRect(180, 0, 390, 20)},
        {"stlFocus", make<QLineEdit>(), QRect(-87, 47, 80, 22)},
        {"showKeyTxt", ControlMakers::label(Qt::AlignHCenter, Qt::black), QRect(315, 690, 120, 16), Lock::Bottom,
         QStringLiteral("cmd-Enter"), 9, false, false},
        {"quesFld", StyledField::makeArea, QRect(15, 30, 720, 310), Lock::All},
        {"StaticText1", ControlMakers::label(Qt::AlignLeft, QColor(0x41, 0x75, 0xBD)), QRect(20, 550, 100, 20),
         Lock::TopLeft, QStringLiteral("Comments:")},
        {"myShowURL", make<myURLLabel>(), QRect(20, 341, 690, 20)},
        {"OrigNumFld", ControlMakers::label(Qt::AlignHCenter, Qt::black), QRect(672, 12, 60, 16),
         Lock::Top | Lock::Right, QString(), 10},
    });
    // The sets are named member by member, so the accessors find member n by name.
    for (int n = 0; n < 10; ++n) {
        // Response 7 falls in row 2 of the right column: its field starts at x 418 and y 366 + 34
        // * 2 = 434.
        const int row = n % kRows;
        const QByteArray ef = setName("respEF", n).toLatin1();
        const QByteArray chk = setName("respChk", n).toLatin1();
        m_controls->add({ef.constData(), StyledField::makeArea, QRect(n < kRows ? 43 : 418, 366 + 34 * row, 300, 22)});
        m_controls->add({chk.constData(), make<QCheckBox>(), QRect(n < kRows ? 20 : 395, 366 + 34 * row, 20, 20),
                         Lock::TopLeft, QString(), 0, false, false});
        respEF(n)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // one line: a bar would hide the text
        respEF(n)->installEventFilter(this);
        // toggled also fires when code changes the box. showRevChecks relies on that, while
        // clearAll has to block it.
        connect(respChk(n), &QCheckBox::toggled, this, [this, n](bool on) { respChk_Action(n, on); });
        if (n < kRows) {
            const QByteArray btn = setName("respBtn", n).toLatin1();
            m_controls->add({btn.constData(), make<QRadioButton>(), QRect(19, 366 + 34 * row, 20, 20)});
            connect(respBtn(n), &QRadioButton::toggled, this, [this, n](bool on) { respBtn_Action(n, on); });
        }
    }
    // Clicking this button leaves the focus in the field being edited.
    useDefaultBtn()->setFocusPolicy(Qt::NoFocus);
    enterBtn()->setCaption(QStringLiteral("Enter"), true, 0, false);
    myShowURL()->setMyText(QString());
    OrigNumFld()->setToolTip(QStringLiteral("Shows the original question number before randomization."));
    connect(enterBtn(), &newCnvBtn::MouseUp, this, [this] {
        enterBtn()->hndlMouseUp();
        sendAnswers(false);
    });
    connect(useDefaultBtn(), &QPushButton::clicked, this, &SurveyCtr::useDefaultBtn_Action);
    connect(quesFld(), &QTextEdit::selectionChanged, this, &SurveyCtr::quesFld_SelChange);
    for (QWidget *w :
         {static_cast<QWidget *>(quesFld()), static_cast<QWidget *>(commFld()), static_cast<QWidget *>(stlFocus())})
        w->installEventFilter(this);
    setCtrlPositions();
}

QTextEdit *SurveyCtr::commFld() const
{
    return m_controls->get<QTextEdit>(QStringLiteral("commFld"));
}
newCnvBtn *SurveyCtr::enterBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("enterBtn"));
}
QPushButton *SurveyCtr::useDefaultBtn() const
{
    return m_controls->get<QPushButton>(QStringLiteral("useDefaultBtn"));
}
QLabel *SurveyCtr::quesNumFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("quesNumFld"));
}
QLineEdit *SurveyCtr::stlFocus() const
{
    return m_controls->get<QLineEdit>(QStringLiteral("stlFocus"));
}
QLabel *SurveyCtr::showKeyTxt() const
{
    return m_controls->get<QLabel>(QStringLiteral("showKeyTxt"));
}
QTextEdit *SurveyCtr::quesFld() const
{
    return m_controls->get<QTextEdit>(QStringLiteral("quesFld"));
}
QTextEdit *SurveyCtr::respEF(int n) const
{
    return m_controls->get<QTextEdit>(setName("respEF", n));
}
QCheckBox *SurveyCtr::respChk(int n) const
{
    return m_controls->get<QCheckBox>(setName("respChk", n));
}
QLabel *SurveyCtr::StaticText1() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText1"));
}
// Valid for n from 0 to 4, the buttons the constructor makes; callers check n against kRows first.
QRadioButton *SurveyCtr::respBtn(int n) const
{
    return m_controls->get<QRadioButton>(setName("respBtn", n));
}
myURLLabel *SurveyCtr::myShowURL() const
{
    return m_controls->get<myURLLabel>(QStringLiteral("myShowURL"));
}
QLabel *SurveyCtr::OrigNumFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("OrigNumFld"));
}

void SurveyCtr::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The default styles are read again at each showing, so changed preferences reach the next
    // initEFStyles. Without preferences the earlier list stays.
    if (Globals::gPrefs)
        myStyles = Globals::gPrefs->getSettings();
}

void SurveyCtr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setCtrlPositions();
}

// Lays the responses out below the question field, whose height follows the panel. The table has
// to be applied first, because the field's new bottom edge is the base for most of the other
// positions.
void SurveyCtr::setCtrlPositions()
{
    m_controls->apply();
    const int w = width();
    const int h = height();
    // QRect::bottom() is the last row inside the rectangle, hence the 1. A field with top 30 and
    // height 310 gives 340.
    const int bottom = quesFld()->geometry().bottom() + 1;
    const int half = w / 2;
    // A width of 750 gives fields 300 wide, the same as in the constructor.
    const int respWidth = qRound(0.4 * w);
    auto put = [this](QWidget *c, int left, int top, int width, int height) {
        const QRect r(left, top, width, height);
        m_controls->place(c, r);
        c->setGeometry(r);
    };
    put(quesNumFld(), half - quesNumFld()->width() / 2, 0, quesNumFld()->width(), 20);
    for (int i = 0; i < kRows; ++i) {
        // With bottom at 340 the rows start at 366, 400, 434, 468 and 502, which matches the
        // places given in the constructor.
        const int y = bottom + 26 + 34 * i;
        put(respEF(i), 43, y, respWidth, 22);
        put(respEF(i + kRows), half + 38, y, respWidth, 22);
        put(respBtn(i), 19, y, 20, 20);
        put(respChk(i), 20, y, 20, 20);
        put(respChk(i + kRows), half + 15, y, 20, 20);
    }
    put(useDefaultBtn(), 149, bottom + 196, 80, 18);
    put(StaticText1(), 20, bottom + 212, 100, 20);
    // The comment field widens with the panel (it is locked left and right).
    commFld()->setGeometry(20, bottom + 234, w - 40, 66);
    // Enter and its key hint hang from the lower edge: a height of 730 puts them at 658 and 690.
    enterBtn()->setGeometry(half - 60, h - 72, 120, 29);
    showKeyTxt()->setGeometry(half - 60, h - 40, 120, 16);
    put(myShowURL(), 20, bottom + 2, myShowURL()->width(), 20);
    update();
}

void SurveyCtr::initEFStyles()
{
    StyledField::applyDefaultStyle(quesFld(), myStyles);
}

void SurveyCtr::clearAll(bool clearMarks)
{
    // This also empties the question field, since applying the default style clears it.
    initEFStyles();
    for (int n = 0; n < 10; ++n) {
        respEF(n)->clear();
        if (clearMarks) {
            if (n < kRows)
                setRadio(n, false);
            // Without the blocker, unticking would run respChk_Action, which can show Enter and
            // raise answerChosen as if the taker had chosen something.
            const QSignalBlocker b(respChk(n));
            respChk(n)->setChecked(false);
        }
    }
    commFld()->clear();
}

// Turning a button on turns the other four off; turning it off leaves the others alone. Signals
// are blocked throughout, so a caller that wants the effects of a choice must call respBtn_Action
// itself.
void SurveyCtr::setRadio(int n, bool on)
{
    // Exclusive buttons cannot be turned off directly: the group is set by hand.
    for (int i = 0; i < kRows; ++i) {
        QRadioButton *b = respBtn(i);
        const QSignalBlocker block(b);
        b->setAutoExclusive(false);
        if (i == n)
            b->setChecked(on);
        else if (on)
            b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

// ---- Presenting and answering -------------------------------------------------

void SurveyCtr::setTestQues(quint8 mode)
{
    // A current quiz must be set before this is called; the reference is taken without a check.
    vdrQuiz &quiz = *Globals::gCurQuiz;
    // Both counters run one below the number shown: takeCurNum 0 and takeCount 9 read "Question #1
    // of 10".
    quesNumFld()->setText(QStringLiteral("Question #%1 of %2").arg(quiz.takeCurNum + 1).arg(quiz.takeCount + 1));
    OrigNumFld()->setText(quiz.myParams.giveMethod != 0 ? QStringLiteral("Orig #%1").arg(quiz.getOrigQNum())
                                                        : QString());
    // Field 0 of the stored question is its text; fields 1 to 5 hold the responses.
    StyledField::loadStored(quesFld(), quiz.getQuizFldText(0, false));
    quesFld()->setReadOnly(true);
    locType = quiz.getType();
    if (locType == 7) {
        for (int n = 0; n < 10; ++n) {
            const bool left = n < kRows;
            if (left) {
                respEF(n)->setPlainText(quiz.getQuizFldText(n + 1, true));
                respBtn(n)->show();
            }
            respEF(n)->setVisible(left);
            respEF(n)->setReadOnly(true);
            respChk(n)->hide();
        }
        commFld()->hide();
        // Any mode above 0 gets here, but the showRev methods fill in the earlier answer for mode
        // 2 alone.
        if (mode > 0)
            showRevBtns(mode);
        // stlFocus lies left of the visible panel and exists to hold the focus, so that the event
        // filter receives the digit and Enter keys.
        stlFocus()->setFocus();
    } else if (locType == 8) {
        // Kinds 8 and 9 offer Enter at once because verifyInput accepts them with nothing chosen.
        // For kind 7 it is respBtn_Action that shows it.
        enterBtn()->show();
        for (int n = 0; n < kRows; ++n) {
            // One stored field holds a left and a right response with a tab between them: "Red",
            // tab, "Blue" in field 1 fills responses 0 and 5. Without a tab the right one is
            // empty.
            const QStringList pair = quiz.getQuizFldText(n + 1, true).split(QLatin1Char('\t'));
            respEF(n)->setPlainText(pair.value(0));
            respEF(n + kRows)->setPlainText(pair.value(1));
            respBtn(n)->hide();
        }
        for (int n = 0; n < 10; ++n) {
            respChk(n)->show();
            respEF(n)->show();
            respEF(n)->setReadOnly(true);
        }
        commFld()->hide();
        if (mode > 0)
            showRevChecks(mode);
        stlFocus()->setFocus();
    } else if (locType == 9) {
        commFld()->show();
        enterBtn()->show();
        for (int n = 0; n < 10; ++n) {
            if (n < kRows)
                respBtn(n)->hide();
            respChk(n)->hide();
            respEF(n)->hide();
        }
        if (mode > 0)
            showRevComments(mode);
        commFld()->setFocus();
    }
    useDefaultBtn()->hide();
    // isHidden reports the field's own setting; isVisible would also be false while the panel
    // itself is not on screen.
    StaticText1()->setVisible(!commFld()->isHidden());
    setURL();
    if (Globals::gSpeechOn)
        doSpeakQuestion();
}

void SurveyCtr::setURL()
{
    const QString record = Globals::gCurQuiz->getURLData();
    const QString choice = WebAddress::choice(record);
    // The address shows for display choices 1 and 4; any other choice, or an empty record, blanks
    // the label.
    if (!record.isEmpty() && (choice == QLatin1String("1") || choice == QLatin1String("4")))
        myShowURL()->setMyText(WebAddress::address(record));
    else
        myShowURL()->setMyText(QString());
}

// The texts built here are what the showRev methods take apart, so the two sides must change
// together. Kind 7 gives the button's number, such as "2", or an empty text when none is chosen.
// Kind 8 gives the ticked numbers, "^" and the comment, such as "0,9^More time".
QString SurveyCtr::answerString(quint8 kind) const
{
    if (kind == 7) {
        for (int n = 0; n < kRows; ++n)
            if (respBtn(n)->isChecked())
                return QString::number(n);
        return {};
    }
    if (kind == 8) {
        QString ticked;
        for (int n = 0; n < 10; ++n)
            if (respChk(n)->isChecked())
                ticked += QString::number(n) + QLatin1Char(',');
        return Globals::RTrim(ticked, QStringLiteral(",")) + QLatin1Char('^') + commFld()->toPlainText();
    }
    if (kind == 9) {
        const QString comment = commFld()->toPlainText();
        return QStringLiteral("^") + kCommentMark + QLatin1Char(' ') + (comment.isEmpty() ? kNoComment : comment);
    }
    return {};
}

// Only kind 7 demands a choice; kinds 8 and 9 pass even when left empty, and any other kind fails.
bool SurveyCtr::verifyInput(int kind) const
{
    if (kind == 7) {
        for (int n = 0; n < kRows; ++n)
            if (respBtn(n)->isChecked())
                return true;
        return false;
    }
    return kind == 8 || kind == 9;
}

bool SurveyCtr::hasAnswer() const
{
    return Globals::gCurQuiz && verifyInput(Globals::gCurQuiz->getType());
}

// With skipCheck an unanswered question is stored as it stands, which for kind 7 is an empty text.
void SurveyCtr::sendAnswers(bool skipCheck)
{
    const quint8 kind = Globals::gCurQuiz->getType();
    enterBtn()->hide();
    if (!skipCheck && !verifyInput(kind)) {
        Globals::gShowMsg(false, QStringLiteral("Please enter an answer before continuing."),
                          QStringLiteral("Click 'Enter' again when ready."));
        enterBtn()->show();
        return;
    }
    // The answer has to be read before clearAll empties the controls. The signal comes last, so
    // its receivers find the answer stored and the panel ready for the next question.
    Globals::gCurQuiz->setStudentAns(answerString(kind));
    clearAll(true);
    Q_EMIT hndlEnterClicked();
}

void SurveyCtr::respBtn_Action(int n, bool on)
{
    if (!Globals::gIsTesting) {
        // setRadio blocks signals, so switching the button off here does not call this method
        // again.
        if (on)
            setRadio(n, false); // no response is chosen while editing
        return;
    }
    // A hidden Enter button marks the first choice on this question, so answerChosen is not raised
    // again while Enter stays shown.
    if (enterBtn()->isHidden()) {
        Q_EMIT answerChosen();
        enterBtn()->show();
    }
    // A click on another button toggles two of them, the old one off and the new one on; only the
    // new one is spoken.
    if (Globals::gSpeechOn && on)
        Speaker::instance().say(respEF(n)->toPlainText() + QStringLiteral(" selected."));
}

void SurveyCtr::respChk_Action(int n, bool on)
{
    if (enterBtn()->isHidden()) {
        enterBtn()->show();
        Q_EMIT answerChosen();
    }
    // Response 9 is the one that asks for an explanation, so its box opens and closes the comment
    // field.
    if (n == 9) {
        commFld()->setVisible(on);
        StaticText1()->setVisible(on);
        commFld()->setFocus();
    }
    if (Globals::gSpeechOn && on)
        Speaker::instance().say(respEF(n)->toPlainText() + QStringLiteral(" selected."));
}

void SurveyCtr::hndlKeyPress(quint8 key)
{
    if (key < '0' || key > '9')
        return;
    // Keys 1 to 9 give responses 0 to 8 and key 0 gives response 9. Kind 7 ignores the keys beyond
    // its five buttons.
    const int n = key == '0' ? 9 : key - '1';
    if (locType == 7 && n < kRows) {
        const bool on = !respBtn(n)->isChecked();
        setRadio(n, on);
        // setRadio is silent, so the handler is called by hand; the toggle() below raises the
        // signal and reaches its handler by itself. Pressing the same digit twice takes the choice
        // back.
        respBtn_Action(n, on);
    } else if (locType == 8) {
        respChk(n)->toggle();
    }
}

void SurveyCtr::doSpeakQuestion()
{
    Speaker::instance().interrupt(QStringLiteral("Question number %1 is a survey question.")
                                      .arg(Globals::gCurQuiz ? Globals::gCurQuiz->takeCurNum + 1 : 1) +
                                  Globals::gPause + quesFld()->toPlainText());
    if (locType == 9)
        return;
    QString responses;
    // Empty responses are skipped but the numbers are not closed up: if just fields 0 and 5 are
    // filled they are read as 1 and 6, which are also their keys.
    for (int n = 0; n < 10; ++n) {
        const QString text = respEF(n)->toPlainText();
        if (!text.isEmpty())
            responses +=
                QStringLiteral("Response number ") + responseLabel(n) + Globals::gPause + text + Globals::gPause;
    }
    if (!responses.isEmpty())
        Speaker::instance().say(responses);
}

// ---- Showing the answer already given --------------------------------------------

void SurveyCtr::showRevBtns(quint8 mode)
{
    const QString given = Globals::gCurQuiz->getAnsMade(true).join(QLatin1Char(','));
    if (mode != 2 || given.isEmpty())
        return;
    bool ok = false;
    const int n = given.toInt(&ok);
    // Text that is no number, or a number outside 0 to 4, marks nothing and never reaches a button
    // that does not exist.
    if (!ok || n < 0 || n >= kRows)
        return;
    setRadio(n, true);
    // Runs the handler because setRadio blocks the signal; in a test this brings up Enter, so the
    // earlier answer can be sent again.
    respBtn_Action(n, true);
}

void SurveyCtr::showRevChecks(quint8 mode)
{
    const QString given = Globals::gCurQuiz->getAnsMade(true).join(QLatin1Char(','));
    if (mode != 2 || given.isEmpty())
        return;
    // "0,9^More time" splits into the numbers "0,9" and the comment "More time". Without a "^" the
    // whole text is read as numbers. Only the first "^" counts, so a comment may contain more of
    // them.
    const qsizetype mark = given.indexOf(QLatin1Char('^'));
    const QString numbers = mark < 0 ? given : given.left(mark);
    const QString comment = mark < 0 ? QString() : given.mid(mark + 1);
    // The comment goes in first: ticking the tenth box opens the field it is in.
    commFld()->setPlainText(comment);
    for (const QString &part : numbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (ok && n >= 0 && n < 10 && !respChk(n)->isChecked())
            respChk(n)->setChecked(true);
    }
    // A stored comment is shown even if the tenth box was not among the ticked ones.
    if (!comment.isEmpty()) {
        commFld()->show();
        StaticText1()->show();
    }
}

void SurveyCtr::showRevComments(quint8 mode)
{
    const QString given = Globals::gCurQuiz->getAnsMade(true).join(QLatin1Char(','));
    if (mode != 2 || given.isEmpty())
        return;
    const QString lead = QStringLiteral("^") + kCommentMark + QLatin1Char(' ');
    // Takes off the lead answerString adds; an answer that does not begin with it is shown whole.
    commFld()->setPlainText(given.startsWith(lead) ? given.mid(lead.size()) : given);
}

// ---- Editing -------------------------------------------------------------------

void SurveyCtr::myCreateSetup(quint8 kind)
{
    show();
    locType = kind;
    if (!Globals::gIsTesting)
        for (int n = 0; n < kRows; ++n)
            respBtn(n)->hide();
    if (kind == 7 || kind == 8) {
        for (int n = 0; n < 10; ++n) {
            // Kind 7 uses the first five fields, kind 8 all ten.
            respEF(n)->setVisible(kind == 8 || n < kRows);
            respEF(n)->setReadOnly(false);
        }
        commFld()->hide();
    } else if (kind == 9) {
        for (int n = 0; n < 10; ++n) {
            respEF(n)->hide();
            if (n < kRows)
                respBtn(n)->hide();
        }
        commFld()->show();
    }
    quesFld()->setReadOnly(false);
    // The default scale is offered where there are response fields to fill, which is when the
    // comment field is hidden.
    useDefaultBtn()->setVisible(commFld()->isHidden());
    StaticText1()->setVisible(!commFld()->isHidden());
    quesFld()->setFocus();
    if (!Globals::gIsTesting) {
        // Set here too, because setFocus brings no FocusIn when the field already has the focus.
        curEF = quesFld();
        Q_EMIT makeStyleVisible();
    }
}

void SurveyCtr::useDefaultBtn_Action()
{
    static const QStringList scale = {QStringLiteral("5 - Excellent"), QStringLiteral("4 - Good"),
                                      QStringLiteral("3 - Medium/Moderate"), QStringLiteral("2 - Poor"),
                                      QStringLiteral("1 - Very Bad")};
    for (int n = 0; n < kRows; ++n)
        respEF(n)->setPlainText(scale.at(n));
    // The tenth response gets this text because its box is the one that opens the comment field.
    respEF(9)->setPlainText(QStringLiteral("Other: Please Explain..."));
}

// Returns the message to show, or an empty text when the entry is complete.
QString SurveyCtr::verifySurvEntry(quint8 kind) const
{
    if (quesFld()->toPlainText().isEmpty())
        return QStringLiteral("Please delete this question or enter a question before continuing.");
    // The first two fields must both be filled; text in the first and third is not enough. Kind 9
    // needs no more than its question.
    if ((kind == 7 || kind == 8) && (respEF(0)->toPlainText().isEmpty() || respEF(1)->toPlainText().isEmpty()))
        return QStringLiteral("Please enter at least 2 possible responses.");
    return {};
}

void SurveyCtr::quesFld_SelChange()
{
    StyledField::SelStyle s;
    // With an empty selection nothing is sent, so the receiver is not told of a mere caret move.
    if (StyledField::selectionStyle(quesFld(), s))
        Q_EMIT setSelStyle(s.font, s.bold, s.italic, s.underline, QVariant::fromValue(s.colour), s.size);
}

// Serves all the watched fields. In a test it keeps the focus on stlFocus, apart from the comment
// field, and turns keys into answers; when editing it tracks curEF and the style bar. Returning
// true swallows the event, which happens just for keys that were handled here.
bool SurveyCtr::eventFilter(QObject *watched, QEvent *event)
{
    const bool testing = Globals::gIsTesting;
    if (watched == stlFocus() && event->type() == QEvent::KeyPress) {
        if (!testing)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            sendAnswers(false);
        else if (!k->text().isEmpty())
            hndlKeyPress(quint8(k->text().at(0).unicode() & 0xFF));
        // Swallowed even when the key meant nothing, so no text gathers in stlFocus.
        return true;
    }
    if (watched == commFld()) {
        if (event->type() == QEvent::FocusIn)
            showKeyTxt()->show();
        else if (event->type() == QEvent::FocusOut) {
            // Once the comment loses the focus, it goes back to stlFocus so that the digit keys
            // work again; a panel no longer visible does not claim it.
            showKeyTxt()->hide();
            if (testing && isVisible())
                focusLater(stlFocus());
        } else if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            // Enter alone stays a line break in the comment. On macOS Qt reports the Command key
            // as ControlModifier, which fits the "cmd-Enter" hint.
            if ((k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                sendAnswers(false);
                return true;
            }
        }
        return false;
    }
    if (watched == quesFld()) {
        if (event->type() == QEvent::FocusIn) {
            if (testing) {
                stlFocus()->setFocus();
            } else {
                curEF = quesFld();
                Q_EMIT makeStyleVisible();
            }
        } else if (event->type() == QEvent::KeyPress && !testing &&
                   !Keys::isModifierAlone(static_cast<QKeyEvent *>(event))) {
            // Every key is a change to the question, but a modifier pressed alone is no key.
            Q_EMIT makeQuizDirty();
        }
        return false;
    }
    for (int n = 0; n < 10; ++n) {
        if (watched != respEF(n))
            continue;
        if (event->type() == QEvent::FocusIn) {
            if (testing) {
                stlFocus()->setFocus();
            } else {
                // Responses are handled as plain text, so the style bar goes away; curEF still
                // lets the case command work on them.
                Q_EMIT hideStyleBar();
                curEF = respEF(n);
            }
        } else if (event->type() == QEvent::FocusOut && !testing) {
            // Leaving the last response leads back to the question: that is the fifth for kind 7,
            // whose other fields are hidden, and otherwise the tenth.
            const bool lastOfScale = n == 4 && Globals::gCurQuiz && Globals::gCurQuiz->getType() == 7;
            if (lastOfScale || n == 9)
                focusLater(quesFld());
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// This and the style commands after it act on the question field, whichever field has the focus.
void SurveyCtr::setSelBold()
{
    StyledField::toggleBold(quesFld());
}
void SurveyCtr::setSelItalic()
{
    StyledField::toggleItalic(quesFld());
}
void SurveyCtr::setSelUline()
{
    StyledField::toggleUnderline(quesFld());
}
void SurveyCtr::setSelPlain()
{
    StyledField::setPlain(quesFld());
}
void SurveyCtr::setSelFont(const QString &font)
{
    StyledField::setFont(quesFld(), font);
}
void SurveyCtr::setSelSize(qint64 size)
{
    StyledField::setSize(quesFld(), int(size));
}
void SurveyCtr::setSelColor(const QColor &colour)
{
    StyledField::setColour(quesFld(), colour);
}
void SurveyCtr::setSelectAll()
{
    quesFld()->selectAll();
}
QString SurveyCtr::getSelection() const
{
    return quesFld()->textCursor().selectedText();
}

// ---- Find and change case --------------------------------------------------------

namespace {
// Replaces the field's selection by replacement when it equals search (ignoring case).
bool replaceSelected(QTextEdit *field, const QString &search, const QString &replacement)
{
    QTextCursor c = field->textCursor();
    if (replacement.isEmpty() || !c.hasSelection() || c.selectedText().compare(search, Qt::CaseInsensitive) != 0)
        return false;
    c.insertText(replacement);
    return true;
}

// Selects the first occurrence at or after position (from 1; 0 the start); the position after it, or 0.
qint64 findIn(QTextEdit *field, const QString &search, qint64 position)
{
    // Positions count from 1, and the result is where the next search starts. In "red bed" a
    // search for "ed" from 0 selects the first match and returns 4; from 4 it finds the second and
    // returns 8; from 8 it finds none, drops the selection and returns 0.
    const qsizetype at = field->toPlainText().indexOf(search, qMax<qint64>(0, position - 1), Qt::CaseInsensitive);
    QTextCursor c = field->textCursor();
    if (search.isEmpty() || at < 0) {
        c.clearSelection();
        field->setTextCursor(c);
        return 0;
    }
    field->setFocus();
    c.setPosition(int(at));
    c.setPosition(int(at + search.size()), QTextCursor::KeepAnchor);
    field->setTextCursor(c);
    return at + 1 + search.size();
}
} // namespace

void SurveyCtr::hndlChangeCase(quint8 how)
{
    if (curEF)
        StyledField::changeCase(curEF, how);
}

// Finds one match per call and resumes from the state in gMyFind, which outlives the call. The
// question field is searched until it has no more matches, then the responses in order. A match
// selected by the last call is replaced before the search goes on.
bool SurveyCtr::findAString(const QString &search, const QString &replacement)
{
    if (!Globals::gMyFind)
        Globals::gMyFind = std::make_shared<findClass>();
    findClass &find = *Globals::gMyFind;
    const qint64 first = find.curField;
    if (!find.QuesFldsDone) {
        if (replaceSelected(quesFld(), search, replacement))
            Q_EMIT makeQuizDirty();
        const qint64 next = findIn(quesFld(), search, find.curPosition);
        if (next > 0) {
            find.curPosition = next;
            return true;
        }
        find.QuesFldsDone = true;
        // The position belonged to the question field, so the responses start from the beginning.
        find.curPosition = 0;
    }
    // Kind 7 has five response fields in use, so the search stops at number 4.
    const int last = locType == 7 ? 4 : 9;
    for (qint64 i = first; i >= 0 && i <= last; ++i) {
        // Only the field where the search resumes can hold the last match, so the later ones are
        // searched without replacing.
        if (i == first && replaceSelected(respEF(int(i)), search, replacement))
            Q_EMIT makeQuizDirty();
        const qint64 next = findIn(respEF(int(i)), search, find.curPosition);
        if (next > 0) {
            find.curField = i;
            find.curPosition = next;
            return true;
        }
        find.increFld();
    }
    // No field has a further match; the state is reset and false tells the caller so.
    find.reinitVars();
    return false;
}
