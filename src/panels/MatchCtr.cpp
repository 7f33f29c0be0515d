/*
 * Runs a group of matching questions, with questions in the left list and answers in the right,
 * for writing, taking and reviewing. gIsTesting separates writing from answering, and m_revStatus
 * picks the kind of session. setTestQues loads the group, shuffles its answers in m_tmpAnsArray
 * and fills both lists; a label names a row of that shuffled array, sendAnsData turns it back into
 * the answer's own key for storing, and showRevAns goes the other way. Much of this works by
 * moving gCurQuiz's curQNum, so the order of calls matters. Media, link and review bar are left to
 * PanelMedia.
 */
#include "panels/MatchCtr.h"

#include "app/Globals.h"
#include "controls/PlusMinusContainer.h"
#include "controls/Prev_NextCtr.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/progressScrn.h"
#include "model/vdrQuiz.h"
#include "panels/ExplShowScrn.h"
#include "panels/MatchLabels.h"
#include "panels/MatchList.h"
#include "panels/MatchTakeAnswers.h"
#include "panels/PanelMedia.h"
#include "panels/StyledField.h"
#include "panels/mediaManager.h"
#include "panels/mediaPicture.h"
#include "panels/revActionCtr.h"
#include "panels/seeMediaScrn.h"
#include "panels/thumbNailCtr.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

using namespace Globals;

namespace {
const QString kFirstMatchMsg =
    QStringLiteral("Please delete this match group or enter at least 2 questions before continuing.");
const QString kSeeHelp = QStringLiteral("See 'Help' for further details.");

bool isEnter(const QString &key)
{
    return gIsEnterKey(key);
}
} // namespace

MatchCtr::MatchCtr(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // The resize event waits until the widget is shown, by which time the controls that
    // setCtrlPositions moves have been built.
    resize(750, 730);
    m_controls = new ControlTable(this, QSize(750, 730));
    m_controls->build({
        {"QuesList", make<MatchList>(), QRect(15, 28, 275, 660), Lock::Left | Lock::Top | Lock::Bottom},
        {"AnsList", make<MatchList>(), QRect(460, 28, 275, 660), Lock::Top | Lock::Right | Lock::Bottom},
        {"StaticText1", make<QLabel>(), QRect(71, 516, 153, 22), Lock::TopLeft,
         QStringLiteral("<TAB> = Opposite list\r<ENTER> = New item same list"), 9},
        {"quesNumFld", make<QLabel>(), QRect(100, 4, 550, 20), Lock::Left | Lock::Top | Lock::Right},
        {"acceptBtn", make<newCnvBtn>(), QRect(237, 516, 120, 29), Lock::Left | Lock::Bottom, {}, 0, false, false},
        {"QuesPlusMin", make<PlusMinusContainer>(), QRect(17, 514, 45, 22)},
        {"AnsPlusMin", make<PlusMinusContainer>(), QRect(302, 514, 45, 22)},
        {"showAnsBtn", make<newCnvBtn>(), QRect(428, 516, 120, 29), Lock::Left | Lock::Bottom, {}, 0, false, false},
        {"stlFocus", make<QLineEdit>(), QRect(-88, 91, 80, 22)},
        {"matchThumbCtr", make<thumbNailCtr>(), QRect(360, 444, 64, 64)},
        {"matchPrevNextCtr", make<Prev_NextCtr>(), QRect(427, 444, 148, 40), Lock::TopLeft, {}, 0, false, false},
        {"playSndNotice", make<QLabel>(), QRect(297, 488, 60, 20), Lock::TopLeft, QStringLiteral("Hear Sound"), 10,
         false, false},
        {"playSndBtn", make<Canvas>(), QRect(307, 448, 40, 40), Lock::TopLeft, {}, 0, false, false},
        {"notFoundTxt", make<QLabel>(), QRect(587, 700, 148, 20), Lock::Right | Lock::Bottom,
         QStringLiteral("Picture Not Found"), 10, false, false},
        {"myShowURL", make<myURLLabel>(), QRect(15, 700, 397, 20), Lock::Left | Lock::Top | Lock::Bottom},
        {"origNumFld", make<QLabel>(), QRect(672, 6, 60, 16), Lock::Top | Lock::Right, {}, 10},
        {"myRevActionCtr",
         make<revActionCtr>(),
         QRect(257, 630, 236, 100),
         Lock::Left | Lock::Bottom,
         {},
         0,
         false,
         false},
    });
    // The web link's row reaches over the steppers' place: they lie above it.
    QuesPlusMin()->raise();
    AnsPlusMin()->raise();
    m_mediaMgr = new mediaManager(this);
    m_sndTimer = new QTimer(this);
    m_sndTimer->setInterval(500);

    QuesList()->setHeadings(QStringLiteral("Cor"), QStringLiteral("Questions"));
    AnsList()->setHeadings(QStringLiteral("#"), QStringLiteral("Answers"));
    StaticText1()->setAlignment(Qt::AlignCenter);
    StaticText1()->setText(QStringLiteral("<TAB> = Opposite list\n<ENTER> = New item same list"));
    StaticText1()->setWordWrap(true);
    quesNumFld()->setAlignment(Qt::AlignCenter);
    quesNumFld()->setStyleSheet(QStringLiteral("color: #AA06A1;"));
    playSndNotice()->setAlignment(Qt::AlignCenter);
    notFoundTxt()->setAlignment(Qt::AlignCenter);
    notFoundTxt()->setStyleSheet(QStringLiteral("color: #FF0000;"));
    origNumFld()->setToolTip(QStringLiteral("Shows the original question number before randomization."));
    acceptBtn()->setCaption(QStringLiteral("Accept"), true, 0, false);
    showAnsBtn()->setCaption(QStringLiteral("Show Answers"), false, 0, false);
    playSndBtn()->setFocusPolicy(Qt::NoFocus);

    MatchList *q = QuesList();
    // The lists report through these hooks. The click and key hooks return true when the panel has
    // dealt with the event; a false from the key hook lets the editor take the typed character.
    q->cellClick = [this](int r, int c) { return QuesList_CellClick(r, c); };
    q->cellKey = [this](int r, int c, const QString &k) { return QuesList_CellKeyDown(r, c, k); };
    q->cellLostFocus = [this](int r, int c) { QuesList_CellLostFocus(r, c); };
    q->cellGotFocus = [this](int r, int c) { QuesList_CellGotFocus(r, c); };
    q->mouseMoved = [this](int x, int y) { QuesList_MouseMove(x, y); };
    connect(q, &QTableWidget::itemSelectionChanged, this, [this] {
        // The row whose label cell is open stays the one being answered.
        if (QuesList()->selectedItems().isEmpty() && !QuesList()->cellEditor())
            m_curSelection = -1;
    });
    MatchList *a = AnsList();
    a->cellClick = [this](int r, int c) { return AnsList_CellClick(r, c); };
    a->cellKey = [this](int r, int c, const QString &k) { return AnsList_CellKeyDown(r, c, k); };
    // m_whichList records which list was entered last, 0 for questions and 1 for answers;
    // insertChar uses it to pick the editor.
    a->cellGotFocus = [this](int, int) { m_whichList = 1; };
    a->cellLostFocus = [this](int, int) { AnsList()->redrawSelectedRow(); };

    connect(acceptBtn(), &newCnvBtn::MouseUp, this, [this] {
        acceptBtn()->hndlMouseUp();
        hndlAccept();
    });
    connect(showAnsBtn(), &newCnvBtn::MouseUp, this, [this] { showAnsBtn_MouseUp(); });
    connect(QuesPlusMin(), &PlusMinusContainer::PlusPressed, this, [this] { QuesPlusMin_PlusPressed(); });
    connect(QuesPlusMin(), &PlusMinusContainer::MinusPressed, this, [this] { QuesPlusMin_MinusPressed(); });
    connect(AnsPlusMin(), &PlusMinusContainer::PlusPressed, this, [this] { AnsPlusMin_PlusPressed(); });
    connect(AnsPlusMin(), &PlusMinusContainer::MinusPressed, this, [this] { AnsPlusMin_MinusPressed(); });
    // This field lies left of the pane's visible edge, from -88 to -8. setTestQues gives it the
    // focus when answers are filled in for the user, so that Return still leads to hndlAccept.
    connect(stlFocus(), &QLineEdit::returnPressed, this, [this] { hndlAccept(); });

    // PanelMedia receives pointers to controls and helpers owned by this panel, so it has to be
    // made after the table is built and after the media manager and the timer exist.
    m_media = new PanelMedia(this,
                             {.media = m_mediaMgr,
                              .navigator = matchPrevNextCtr(),
                              .thumb = matchThumbCtr(),
                              .notFound = notFoundTxt(),
                              .soundBtn = playSndBtn(),
                              .soundNotice = playSndNotice(),
                              .soundTimer = m_sndTimer,
                              .link = myShowURL(),
                              .reviewBar = myRevActionCtr()},
                             true);
    m_media->forwardEvents(this);
    // An item that cannot be shown leaves the answer list the room of the media area.
    connect(m_mediaMgr, &mediaManager::displayCancel, this, [this] { setListRooms(m_quesRoom, kRoomBelow); });
}

MatchCtr::~MatchCtr()
{
    // Destroying the children closes an open cell editor and moves the focus; none of
    // that may run the panel's handlers once its own members are gone.
    for (MatchList *list : {QuesList(), AnsList()})
        list->clearHooks();
    // Clearing the hooks covers the callbacks of the lists; this covers the signal connections,
    // including the lambdas, which were connected with this panel as their context.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

// ---- Control accessors ------------------------------------------------------

MatchList *MatchCtr::QuesList() const
{
    return m_controls->get<MatchList>("QuesList");
}
MatchList *MatchCtr::AnsList() const
{
    return m_controls->get<MatchList>("AnsList");
}
QLabel *MatchCtr::StaticText1() const
{
    return m_controls->get<QLabel>("StaticText1");
}
QLabel *MatchCtr::quesNumFld() const
{
    return m_controls->get<QLabel>("quesNumFld");
}
newCnvBtn *MatchCtr::acceptBtn() const
{
    return m_controls->get<newCnvBtn>("acceptBtn");
}
PlusMinusContainer *MatchCtr::QuesPlusMin() const
{
    return m_controls->get<PlusMinusContainer>("QuesPlusMin");
}
PlusMinusContainer *MatchCtr::AnsPlusMin() const
{
    return m_controls->get<PlusMinusContainer>("AnsPlusMin");
}
newCnvBtn *MatchCtr::showAnsBtn() const
{
    return m_controls->get<newCnvBtn>("showAnsBtn");
}
QLineEdit *MatchCtr::stlFocus() const
{
    return m_controls->get<QLineEdit>("stlFocus");
}
thumbNailCtr *MatchCtr::matchThumbCtr() const
{
    return m_controls->get<thumbNailCtr>("matchThumbCtr");
}
Prev_NextCtr *MatchCtr::matchPrevNextCtr() const
{
    return m_controls->get<Prev_NextCtr>("matchPrevNextCtr");
}
QLabel *MatchCtr::playSndNotice() const
{
    return m_controls->get<QLabel>("playSndNotice");
}
Canvas *MatchCtr::playSndBtn() const
{
    return m_controls->get<Canvas>("playSndBtn");
}
QLabel *MatchCtr::notFoundTxt() const
{
    return m_controls->get<QLabel>("notFoundTxt");
}
myURLLabel *MatchCtr::myShowURL() const
{
    return m_controls->get<myURLLabel>("myShowURL");
}
QLabel *MatchCtr::origNumFld() const
{
    return m_controls->get<QLabel>("origNumFld");
}
revActionCtr *MatchCtr::myRevActionCtr() const
{
    return m_controls->get<revActionCtr>("myRevActionCtr");
}

// ---- Rows and labels --------------------------------------------------------

QString MatchCtr::createAnsStr(qint64 position)
{
    return MatchLabels::label(position);
}

qint64 MatchCtr::getAnswerPlace(const QString &label)
{
    return MatchLabels::place(label);
}

qint64 MatchCtr::getQNumLine(const QString &label) const
{
    // The result is a row of the shuffled m_tmpAnsArray, negative when the label names none. It
    // holds for the presented group, since clearAll empties the array.
    return MatchLabels::rowIn(label, m_tmpAnsArray.size());
}

void MatchCtr::addQuestion()
{
    MatchList *q = QuesList();
    const int n = q->rowCount();
    // A last row that is still empty is opened again instead of adding another one below it.
    if (n >= 1 && q->cellText(n - 1, 1).isEmpty()) {
        q->editCell(n - 1, 1, true);
        return;
    }
    // The new row n is given the label of the answer in the same place, unless the answer list has
    // fallen behind: with two questions and one answer, the third question starts without a label.
    const QString label = AnsList()->rowCount() < n ? QString() : createAnsStr(n);
    const qint64 first = gCurQuiz ? gCurQuiz->curQNum : 0;
    // Both numbers count from 0, and the new row follows the current one, hence the 2. With
    // curQNum 4 and the second row current, the text is "7) ". verifyMatchEntry recognises a row
    // holding just this prefix as unfilled, so its pattern must change along with the format.
    const QString text = QString::number(q->currentRow() + first + 2) + QStringLiteral(") ");
    const int row = q->addRow(label, text);
    q->editCell(row, 1, false);
    // Puts the caret behind the number without selecting it, so that typing continues the text
    // rather than replacing the prefix.
    if (QLineEdit *ed = q->cellEditor())
        ed->end(false);
    Q_EMIT makeQuizDirty();
}

void MatchCtr::addAnswer(bool editing)
{
    MatchList *a = AnsList();
    // While writing, the first empty answer row is reused, wherever it stands. setTestQues passes
    // false because it wants a new row each time and fills in the text itself.
    if (editing) {
        for (int r = 0; r < a->rowCount(); ++r) {
            if (a->cellText(r, 1).isEmpty()) {
                a->editCell(r, 1, true);
                return;
            }
        }
    }
    // The row count is read before the row is added, so it is the index of the new row and gives
    // the label for that place.
    const int row = a->addRow(createAnsStr(a->rowCount()), QString());
    if (editing) {
        a->editCell(row, 1, true);
        Q_EMIT makeQuizDirty();
    }
}

void MatchCtr::clearAll()
{
    // Open editors are closed while the rows they belong to still exist.
    QuesList()->endEdit();
    AnsList()->endEdit();
    QuesList()->setRowCount(0);
    AnsList()->setRowCount(0);
    showAnsBtn()->hide();
    m_tmpAnsArray.clear();
    m_curSelection = 0;
}

// ---- Editing ----------------------------------------------------------------

bool MatchCtr::QuesList_CellClick(int row, int column)
{
    if (!gIsTesting) {
        QuesList()->editCell(row, column, true);
        return true;
    }
    if (m_revStatus > 10)
        return true;
    // Whichever column is clicked, the label cell is opened, so the question text is not edited
    // during a test.
    QuesList()->editCell(row, 0, column == 0);
    return true;
}

bool MatchCtr::AnsList_CellClick(int row, int column)
{
    if (!gIsTesting) {
        // While writing, just the answer text opens; the labels follow from the row's place and
        // are set by the panel.
        if (column == 1)
            AnsList()->editCell(row, 1, true);
        return column == 1;
    }
    if (m_revStatus > 10)
        return true;
    // A click while no question row is current writes nothing.
    if (m_curSelection >= 0 && m_curSelection < QuesList()->rowCount()) {
        // The label editor is closed first, so that the clicked answer's label goes into a cell
        // that is no longer being edited.
        QuesList()->endEdit();
        QuesList()->setCellText(int(m_curSelection), 0, AnsList()->cellText(row, 0));
        // Asked after the label is written, because this may be the one that completes the group.
        hndlShowAnsBtn();
        advanceSelection(quint8(m_curSelection));
    }
    return true;
}

bool MatchCtr::QuesList_CellKeyDown(int row, int column, const QString &key)
{
    MatchList *q = QuesList();
    if (!gIsTesting) {
        // Tab goes from label to question text and from there to an answer row.
        // AnsList_CellKeyDown sends it back to a question row, so an author can fill the pairs in
        // turn with Tab alone.
        if (key == u"\t") {
            if (column == 0)
                q->editCell(row, 1, true);
            else
                addAnswer(true);
            return true;
        }
        if (key == u"\r") {
            addQuestion();
            return true;
        }
        if (key == QString(QChar(3))) {
            q->endEdit();
            return true;
        }
        // Any other key is about to change the text: the quiz is marked as changed and the editor
        // takes the character.
        Q_EMIT makeQuizDirty();
        return false;
    }
    if (key == u"\t") {
        advanceSelection(quint8(row));
        return true;
    }
    if (key == u"\b") {
        if (column != 0)
            return false;
        // Backspace wipes the whole label instead of its last letter; the student types it anew.
        if (QLineEdit *ed = q->cellEditor())
            ed->clear();
        return true;
    }
    if (isEnter(key)) {
        hndlAccept();
        return true;
    }
    // During a test the editor does not receive these characters itself. In the label column
    // typeLabelKey adds them, and in the question column they are dropped.
    if (column == 0)
        typeLabelKey(row, key);
    return true;
}

// The check as a student types a label: only labels that name a filled answer row stay.
void MatchCtr::typeLabelKey(int row, const QString &key)
{
    QLineEdit *ed = QuesList()->cellEditor();
    if (!ed)
        return;
    // The label is judged as a whole after each key: with "A" in the cell, typing "a" tries "AA",
    // which stays if an answer row has that label.
    const QString t = ed->text() + key.toUpper();
    ed->setText(t);
    const qint64 p = MatchLabels::rowIn(t, AnsList()->rowCount());
    // A negative row must be caught first, as it cannot be used to look up a cell. A label that
    // fails is wiped entirely, not shortened by one letter.
    if (p < 0 || AnsList()->cellText(int(p), 1).isEmpty()) {
        Prompter::instance().beep();
        ed->clear();
    } else if (gSpeechOn) {
        doSpeakSelection(t);
    }
    (void)row;
    hndlShowAnsBtn();
}

void MatchCtr::QuesList_CellLostFocus(int row, int column)
{
    if (column != 0)
        return;
    // Labels are kept in upper case, so "aa" becomes "AA" before the checks. A label must consist
    // of the letters A to Z and repeat a single one: "AB" passes the first loop but fails the
    // second, because B differs from A. Whether an answer with that label exists is not checked
    // here; verifyMatchEntry does that for the author and typeLabelKey for the student.
    const QString t = QuesList()->cellText(row, 0).toUpper();
    if (t.isEmpty())
        return;
    QuesList()->setCellText(row, 0, t);
    QString message;
    for (const QChar c : t)
        if (c < u'A' || c > u'Z')
            message = QStringLiteral("Incorrect input");
    for (qsizetype i = 1; i < t.size(); ++i)
        if (t.at(i) != t.at(i - 1))
            message = QStringLiteral("incorrect input");
    if (!message.isEmpty()) {
        QuesList()->setCellText(row, 0, QString());
        gShowMsg(true, message, kSeeHelp);
    } else {
        QuesList()->redrawSelectedRow();
    }
}

void MatchCtr::QuesList_CellGotFocus(int row, int column)
{
    // This is the row that a click in the answer list fills and that doSpeakQues reads aloud.
    m_curSelection = row;
    if (column == 0)
        if (QLineEdit *ed = QuesList()->cellEditor())
            ed->selectAll();
    // Speech comes after m_curSelection is set, since doSpeakQues takes its row from there.
    if (gSpeechOn && gIsTesting)
        doSpeakQues();
    m_whichList = 0;
}

void MatchCtr::QuesList_MouseMove(int x, int y)
{
    (void)x;
    if (!gIsTesting)
        return;
    MatchList *q = QuesList();
    if (y > 20 && y < height()) {
        const int h = q->verticalHeader()->defaultSectionSize();
        // Rows begin 20 pixels down. With rows 22 high, a y of 70 gives 50 / 22 = 2, the third
        // row. The test on h avoids a division by zero.
        const int row = h > 0 ? (y - 20) / h : y - 20;
        // Below the last row neither signal is sent, so a long question already on show stays
        // there.
        if (row >= q->rowCount())
            return;
        const QString text = q->cellText(row, 1);
        const int w = QFontMetrics(q->font()).horizontalAdvance(text);
        // The full text is offered just for questions wider than the list; any other row takes it
        // away again.
        if (q->width() < w)
            Q_EMIT showLongQues(text);
        else
            Q_EMIT hideLongQues();
        return;
    }
    Q_EMIT hideLongQues();
}

bool MatchCtr::AnsList_CellKeyDown(int row, int column, const QString &key)
{
    MatchList *a = AnsList();
    if (key == u"\t") {
        if (column == 0)
            a->editCell(row, 1, true);
        else
            addQuestion();
        return true;
    }
    if (key == u"\r") {
        addAnswer(true);
        return true;
    }
    if (key == QString(QChar(3))) {
        a->endEdit();
        return true;
    }
    Q_EMIT makeQuizDirty();
    return false;
}

void MatchCtr::QuesPlusMin_PlusPressed()
{
    addQuestion();
}

void MatchCtr::AnsPlusMin_PlusPressed()
{
    addAnswer(true);
    Q_EMIT makeQuizDirty();
}

void MatchCtr::QuesPlusMin_MinusPressed()
{
    MatchList *q = QuesList();
    const int r = q->currentRow();
    if (r < 0 || r >= q->rowCount()) {
        Prompter::instance().beep();
        return;
    }
    q->endEdit();
    // A group not yet stored lies past the quiz's last question and exists in the lists alone, so
    // there is nothing to delete from the quiz. For a stored group curQNum is its first question,
    // and row r is the quiz item curQNum + r.
    if (gCurQuiz && gCurQuiz->curQNum < gCurQuiz->getTotalQs())
        gCurQuiz->deleteSingleMatchItem(gCurQuiz->curQNum + r);
    q->removeRow(r);
    q->clearSelection();
    // Without a current row, pressing minus again beeps instead of deleting the row that moved up.
    q->setCurrentIndex(QModelIndex());
    Q_EMIT makeQuizDirty();
}

void MatchCtr::AnsPlusMin_MinusPressed()
{
    MatchList *a = AnsList();
    MatchList *q = QuesList();
    const int r = a->currentRow();
    if (r < 0 || r >= a->rowCount()) {
        Prompter::instance().beep();
        return;
    }
    a->endEdit();
    q->endEdit();
    // The questions keep naming the answers they named: the removed one's label is
    // emptied and the later labels move down one place with their answers.
    for (int i = 0; i < q->rowCount(); ++i) {
        const QString label = q->cellText(i, 0).toUpper();
        // If row 1 is removed, a label for place 0 stays, one for place 1 is emptied and one for
        // place 2 becomes that of place 1. Labels that name no place are left for verifyMatchEntry
        // to report.
        const qint64 p = MatchLabels::place(label);
        if (label.isEmpty() || p < 0)
            continue;
        if (p == r)
            q->setCellText(i, 0, QString());
        else if (p > r && MatchLabels::isUniform(label))
            q->setCellText(i, 0, createAnsStr(p - 1));
    }
    a->removeRow(r);
    // The answers take their labels from their new places, which brings them back in line with the
    // question labels changed above.
    for (int j = 0; j < a->rowCount(); ++j)
        a->setCellText(j, 0, createAnsStr(j));
    a->clearSelection();
    a->setCurrentIndex(QModelIndex());
    Q_EMIT makeQuizDirty();
}

QString MatchCtr::verifyMatchEntry()
{
    MatchList *q = QuesList();
    MatchList *a = AnsList();
    // Ends any open edit first, so that text still being typed counts in the checks. The result is
    // empty when the group can be kept, otherwise a message for the author.
    q->endEdit();
    a->endEdit();
    // Whether the tidying changed the lists: only then is the group changed (a look
    // through the quiz must leave it unchanged).
    bool tidied = false;
    // A question row still holding only the number it was added with was never filled,
    // whatever label it was given: it goes as an empty row does.
    static const QRegularExpression onlyItsNumber(QStringLiteral("^[0-9]+\\) $"));
    // Rows are visited from the bottom up, so removing one does not shift those still to be looked
    // at.
    for (MatchList *list : {q, a})
        for (int r = list->rowCount() - 1; r >= 0; --r) {
            const QString text = list->cellText(r, 1);
            if (text.isEmpty() || (list == q && onlyItsNumber.match(text).hasMatch())) {
                list->removeRow(r);
                tidied = true;
            }
        }
    for (int j = 0; j < a->rowCount(); ++j)
        if (a->cellText(j, 0) != createAnsStr(j)) {
            a->setCellText(j, 0, createAnsStr(j));
            tidied = true;
        }
    QString message;
    // Counted after the tidying, so unfilled rows do not help to reach two. A message found later
    // replaces this one.
    if (q->rowCount() < 2)
        message = kFirstMatchMsg;
    for (int i = 0; i < q->rowCount(); ++i) {
        const QString label = q->cellText(i, 0).toUpper();
        // Ends the scan, so this message is the one returned; it also keeps label.at(0) below from
        // reading an empty string.
        if (label.isEmpty()) {
            message = QStringLiteral("Question ") + QString::number(i + 1) + QStringLiteral(" has an empty answer.");
            break;
        }
        const bool letter = label.at(0) >= u'A' && label.at(0) <= u'Z';
        const qint64 p = MatchLabels::rowIn(label, a->rowCount());
        if (!letter || p < 0 || a->cellText(int(p), 1).isEmpty())
            message = QStringLiteral("Row ") + QString::number(i + 1) +
                      QStringLiteral(" of the question list has an invalid answer.");
    }
    // A group that fails the checks is not reported as changed here, even if rows were removed.
    if (message.isEmpty() && tidied)
        Q_EMIT makeQuizDirty();
    return message;
}

// ---- Presenting and answering -----------------------------------------------

void MatchCtr::setVariableBtns(bool editing)
{
    // The hint and the steppers belong to writing and Accept to answering, so exactly one of the
    // two sets is switched on. A caller that wants neither, as setTestQues does for review, hides
    // Accept afterwards.
    StaticText1()->setVisible(editing);
    QuesPlusMin()->setVisible(editing);
    AnsPlusMin()->setVisible(editing);
    acceptBtn()->setVisible(!editing);
    Q_EMIT answerChosen();
}

QString MatchCtr::setTestQues(quint8 mode)
{
    vdrQuiz *quiz = gCurQuiz.get();
    if (!quiz)
        return QString();
    // Leaving a group stops its sound.
    checkOpenPicScrn();
    // The two calls serve to find the ends of the group: after the first, curQNum is taken as its
    // first question, after the second as its last. With 4 and 7 the count is 4.
    quiz->decMatchCount(false);
    const qint64 first = quiz->curQNum;
    quiz->incMatchCount(false);
    const qint64 last = quiz->curQNum;
    const qint64 count = last - first + 1;

    // Set before the lists are filled, because the list hooks and showRevAns act on m_revStatus.
    m_revStatus = mode;
    m_media->setMode(mode);
    setVariableBtns(false);
    if (mode > 10) {
        quesNumFld()->setText(QStringLiteral("Review Matches"));
        acceptBtn()->hide();
        m_media->showReviewBar(*m_controls);
        setListRooms(kRoomForBar, kRoomForBar);
    } else {
        setListRooms(kRoomBelow, m_ansRoom);
        // takeCurNum and takeCount count from 0. With takeCurNum 4, three questions in the group
        // and takeCount 9, the heading reads "Questions 5 - 7 of 10".
        quesNumFld()->setText(QStringLiteral("Questions ") + QString::number(quiz->takeCurNum + 1) +
                              QStringLiteral(" - ") + QString::number(quiz->takeCurNum + count) +
                              QStringLiteral(" of ") + QString::number(quiz->takeCount + 1));
    }
    if (quiz->myParams.giveMethod != 0)
        origNumFld()->setText(QStringLiteral("Orig #") + QString::number(first + 1));
    else
        origNumFld()->clear();

    // Empties the lists and m_tmpAnsArray; without this the answers of the previous group would be
    // mixed into this one.
    clearAll();
    QString result;
    for (qint64 i = first; i <= last; ++i) {
        // getQuizFldText is read once curQNum points at the wanted question, so the loop moves it
        // through the group.
        quiz->curQNum = i;
        const QString answer = quiz->getQuizFldText(1, false);
        // Each entry is a key, a tab and the answer text. The key comes from the order before
        // shuffling and is what gets stored as the student's answer.
        if (!answer.isEmpty())
            m_tmpAnsArray.append(getLeadStr(m_tmpAnsArray.size()) + u'\t' + answer);
        if (i == last) {
            const QString extras = quiz->getQuizFldText(2, false);
            if (!extras.isEmpty()) {
                // Extra answers that match no question are kept with the group's last question,
                // separated by tabs. Their keys continue after those of the questions: with four
                // questions they are getLeadStr(4), getLeadStr(5) and so on.
                const QStringList parts = extras.split(u'\t');
                for (qsizetype j = 0; j < parts.size(); ++j)
                    m_tmpAnsArray.append(getLeadStr(count + j) + u'\t' + parts.at(j));
            }
        }
        QuesList()->addRow(QString(), quiz->getQuizFldText(0, false));
        // The returned text comes from the first question of the group, or is the fixed
        // explanation of the asterisk in review.
        if (i == first)
            result = mode > 10 ? QStringLiteral("The * indicates a correct answer to a missed question.")
                               : quiz->getQuizFldText(5, false);
    }
    // Whole entries are shuffled, so each key travels with its answer. If the entry with key
    // getLeadStr(2) lands in row 0, a student who picks the first label is recorded with
    // getLeadStr(2). The rows of the answer list must therefore stay in the order of this array.
    gShuffle(m_tmpAnsArray);
    for (const QString &entry : std::as_const(m_tmpAnsArray)) {
        const QStringList parts = entry.split(u'\t');
        if (parts.size() < 2)
            continue;
        addAnswer(false);
        AnsList()->setCellText(AnsList()->rowCount() - 1, 1, parts.at(1));
    }
    // Modes 0 and 4 start with blank labels and open the first one for typing; the other modes
    // have their labels filled in from the quiz.
    if (mode > 0 && mode != 4) {
        showRevAns(first);
        stlFocus()->setFocus(Qt::OtherFocusReason);
    } else {
        QuesList()->editCell(0, 0, true);
        // The selection goes, but the open label editor keeps m_curSelection on this row: the
        // handler for selection changes resets it just when no editor is open.
        QuesList()->clearSelection();
    }
    // The media shown are those of the group's first question, so curQNum is moved there for the
    // lookup and then put back.
    const qint64 keep = quiz->curQNum;
    quiz->curQNum = first;
    hndlShowingMedia(quiz->getMediaNames());
    quiz->curQNum = keep;
    m_media->setURL();
    QuesList()->clearSelection();
    return result;
}

void MatchCtr::advanceSelection(quint8 row)
{
    int next = int(quint8(row + 1));
    // After the last row the first one follows: with five rows, row 4 leads to row 0. A student
    // can thus go round again and fill in what was left blank.
    if (next > QuesList()->rowCount() - 1)
        next = 0;
    QuesList()->editCell(next, 0, true);
}

bool MatchCtr::verifyInput()
{
    MatchList *q = QuesList();
    // Closes the label being typed, so that it is counted as given.
    q->endEdit();
    bool blank = false;
    for (int r = 0; r < q->rowCount() && !blank; ++r)
        blank = q->cellText(r, 0).isEmpty();
    if (!blank)
        return true;
    Prompter::Question question;
    question.caution = true;
    question.message = QStringLiteral("Some answers are blank. Do you want to record your answers anyway?");
    question.explanation = QStringLiteral("Click 'Cancel' to go back and re-enter answers.");
    question.action = QStringLiteral("Enter Answers");
    question.cancel = QStringLiteral("Cancel");
    const Prompter::Answer choice = Prompter::instance().ask(question);
    if (choice == Prompter::Action)
        return true;
    // sendAnswers leaves on a false result before it hides Accept; showing it here makes sure the
    // student can try again.
    if (choice == Prompter::Cancel)
        acceptBtn()->show();
    return false;
}

void MatchCtr::sendAnswers(bool advance, bool skipCheck)
{
    const bool ok = skipCheck || verifyInput();
    if (!ok)
        return;
    acceptBtn()->hide();
    // Practice mode may already have stored the answers when "Show Answers" was pressed. The flag
    // prevents storing them a second time and is cleared once the student moves on.
    if (!m_answersSent)
        sendAnsData();
    if (advance) {
        m_answersSent = false;
        Q_EMIT hndlEnterClicked();
    }
}

void MatchCtr::sendAnsData()
{
    vdrQuiz *quiz = gCurQuiz.get();
    MatchList *q = QuesList();
    if (!quiz)
        return;
    q->endEdit();
    // At most 256 rows are stored.
    const int n = std::min(q->rowCount(), 256);
    for (int r = 0; r < n; ++r) {
        const QString label = q->cellText(r, 0);
        // An asterisk stands for a question without an answer.
        QString answer = QStringLiteral("*");
        if (!label.isEmpty()) {
            // A label that names no shown answer is stored as unanswered.
            const qint64 k = getQNumLine(label.toUpper());
            // Turns the shown row back into the key the answer had before shuffling; showRevAns
            // does the reverse.
            if (k >= 0)
                answer = m_tmpAnsArray.at(k).section(u'\t', 0, 0);
        }
        MatchTakeAnswers::store(*quiz, answer);
        // Moves on between rows but not after the last one, so the step out of the group is left
        // to whoever handles hndlEnterClicked.
        if (r < n - 1)
            MatchTakeAnswers::advance(*quiz);
    }
}

void MatchCtr::hndlAccept()
{
    // Sound and explanation belong to the group being left, so both end before any signal is sent.
    m_media->stopViewerPlaying();
    m_media->closeExplanation();
    // Modes 0 and 2 store the answers and go on; mode 4 stores them and returns to the review.
    // Above 10 nothing is stored, as the labels there were filled in by showRevAns and not by the
    // student.
    if (m_revStatus == 0 || m_revStatus == 2) {
        sendAnswers(true, false);
    } else if (m_revStatus == 4) {
        sendAnswers(false, false);
        Q_EMIT returnToPreGRev();
    } else if (m_revStatus > 10) {
        Q_EMIT hndlEnterClicked();
    }
}

void MatchCtr::showAnsBtn_MouseUp()
{
    showAnsBtn()->hndlMouseUp();
    // The answers must be stored before setTestQues runs, because it clears the labels and
    // shuffles the answers again.
    sendAnsData();
    m_answersSent = true;
    Q_EMIT suspendQuesTimer();
    setTestQues(6);
    Q_EMIT seeAnsClicked(QStringLiteral("Here are the correct matches."));
    if (gCurQuiz)
        gCurQuiz->reviewCount = 0;
    // hndlAccept does nothing in mode 6. Back at 0, Accept takes the student to the next
    // questions, and m_answersSent keeps the correct labels now on show from being stored as the
    // student's answers.
    m_revStatus = 0;
}

// ---- Review -----------------------------------------------------------------

void MatchCtr::showRevAns(qint64 first)
{
    vdrQuiz *quiz = gCurQuiz.get();
    MatchList *q = QuesList();
    const qint64 take = quiz->takeCurNum;
    // Finds the row where the shuffle put the answer with a stored key. The result is -1 when no
    // entry has that key, and the label cell then stays blank.
    const auto entryOf = [this](const QString &stored) -> qint64 {
        for (qsizetype k = 0; k < m_tmpAnsArray.size(); ++k)
            if (m_tmpAnsArray.at(k).section(u'\t', 0, 0) == stored)
                return k;
        return -1;
    };
    // Mode 2 brings back the student's own answers and opens the first label, so that they can be
    // changed. The other modes show the correct ones.
    if (m_revStatus == 2) {
        for (int j = 0; j < q->rowCount(); ++j) {
            quiz->curQNum = first + j;
            const qint64 k = entryOf(MatchTakeAnswers::given(*quiz));
            if (k >= 0)
                q->setCellText(j, 0, createAnsStr(k));
        }
        quiz->takeCurNum = take;
        q->editCell(0, 0, true);
        q->clearSelection();
        return;
    }
    for (int i = 0; i < q->rowCount(); ++i) {
        quiz->curQNum = first + i;
        // The explanation button follows the group's first question, and checkForExpl reads the
        // question curQNum points at.
        if (i == 0)
            checkForExpl();
        const QStringList correct = quiz->getCorAnsArray();
        const qint64 j = entryOf(correct.value(0));
        // An asterisk goes in front of the label when the question is in m_missed, which is what
        // the review text returned by setTestQues refers to.
        if (j >= 0)
            q->setCellText(i, 0, (m_missed.contains(quiz->curQNum) ? QStringLiteral("*") : QString()) + getLeadStr(j));
    }
    // Restored before speaking, since the spoken question numbers are counted from it. The labels
    // have to be in place too, because doSpeakAnswers reads them from the cells.
    quiz->takeCurNum = take;
    if (gSpeechOn)
        doSpeakAnswers(quiz->takeCurNum + 1);
}

void MatchCtr::checkForExpl()
{
    // Needs a loaded quiz; showRevAns calls it while curQNum is on the first question of the
    // group.
    myRevActionCtr()->setExplBtn(!gCurQuiz->getExplData().isEmpty());
    myRevActionCtr()->setPrevBtn(gCurQuiz->reviewCount > 0);
}

void MatchCtr::hndlShowAnsBtn()
{
    // "Show Answers" is offered while answering in practice mode, once each question has a label.
    // Clearing a label hides it again.
    if (m_revStatus != 0) {
        showAnsBtn()->hide();
        return;
    }
    if (!gPracticeMode)
        return;
    MatchList *q = QuesList();
    bool complete = true;
    for (int r = 0; r < q->rowCount() && complete; ++r)
        complete = !q->cellText(r, 0).isEmpty();
    showAnsBtn()->setVisible(complete);
}

// ---- Speech -----------------------------------------------------------------

void MatchCtr::doSpeakQues()
{
    const MatchList *q = QuesList();
    if (!gCurQuiz || m_curSelection < 0 || m_curSelection >= q->rowCount())
        return;
    const int row = int(m_curSelection);
    // With takeCurNum 4 and the third row current, the number spoken is 7. interrupt is used
    // instead of say because the student has moved on and the earlier question no longer matters.
    Speaker::instance().interrupt(QStringLiteral("Question number ") +
                                  QString::number(gCurQuiz->takeCurNum + m_curSelection + 1) + gPause +
                                  q->cellText(row, 1) + gPause);
    if (m_revStatus == 2) {
        // In mode 2 an answer may already be there, so it is read out after the question; a label
        // that names no row adds nothing.
        const qint64 p = MatchLabels::rowIn(q->cellText(row, 0), AnsList()->rowCount());
        if (p >= 0)
            Speaker::instance().say(QStringLiteral("You have selected ") + AnsList()->cellText(int(p), 1) + gPause);
    }
}

void MatchCtr::doSpeakSelection(const QString &label)
{
    const MatchList *a = AnsList();
    for (int r = 0; r < a->rowCount(); ++r) {
        // A label without a matching row is passed over in silence.
        if (a->cellText(r, 0) == label) {
            Speaker::instance().say(a->cellText(r, 1) + QStringLiteral(" selected."));
            return;
        }
    }
}

void MatchCtr::doSpeakAnswers(qint64 firstNumber)
{
    const MatchList *q = QuesList();
    const MatchList *a = AnsList();
    for (int i = 0; i < q->rowCount(); ++i) {
        // The answer text comes from the shown row that the label names, so this works on the
        // shuffled order without going back to the quiz.
        const qint64 p = MatchLabels::rowIn(q->cellText(i, 0), a->rowCount());
        QString phrase =
            QStringLiteral("Question number ") + QString::number(firstNumber + i) + gPause + q->cellText(i, 1) + gPause;
        // A row whose label names no answer is read without one.
        if (p >= 0)
            phrase += QStringLiteral("The correct answer is ") + a->cellText(int(p), 1) + gPause;
        Speaker::instance().say(phrase);
    }
}

// ---- Quiz editing helpers ---------------------------------------------------

void MatchCtr::deleteMatchQ()
{
    if (gCurQuiz)
        gCurQuiz->deleteCurMatchGroup();
    // Unlike clearAll, this leaves m_tmpAnsArray, m_curSelection and the "Show Answers" button as
    // they are.
    QuesList()->endEdit();
    AnsList()->endEdit();
    QuesList()->setRowCount(0);
    AnsList()->setRowCount(0);
}

void MatchCtr::hndlChangeCase(quint8 how)
{
    // The question editor has priority if a question row is current; otherwise the answer editor
    // is used. With neither open, or with a value of how above 2, nothing happens.
    QLineEdit *ed =
        (m_curSelection != -1 && QuesList()->cellEditor()) ? QuesList()->cellEditor() : AnsList()->cellEditor();
    if (!ed || how > 2)
        return;
    // Without a selection the whole cell is changed, since insert below replaces what is selected.
    if (!ed->hasSelectedText())
        ed->selectAll();
    ed->insert(StyledField::changedCase(ed->selectedText(), how));
}

bool MatchCtr::lookIn(MatchList *list, int column, const QString &find, const QString &replacement)
{
    for (int r = 0; r < list->rowCount(); ++r) {
        const QString text = list->cellText(r, column);
        // Case is ignored, and the first match in the first matching row decides.
        const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        if (!replacement.isEmpty()) {
            QString changed = text;
            // Replaces this one occurrence: finding "cat" in "A Cat sat" gives position 2, and
            // with "dog" the cell becomes "A dog sat". An empty replacement means search alone, so
            // it cannot be used to delete text.
            changed.replace(at, find.size(), replacement);
            list->setCellText(r, column, changed);
            Q_EMIT makeQuizDirty();
        }
        list->editCell(r, column, false);
        // The selection covers what now stands in the cell, so its length is that of the
        // replacement if there was one.
        if (QLineEdit *ed = list->cellEditor())
            ed->setSelection(int(at), int(replacement.isEmpty() ? find.size() : replacement.size()));
        return true;
    }
    return false;
}

bool MatchCtr::findAString(const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return false;
    // Answers are searched when no question matches, and each call handles a single hit.
    return lookIn(QuesList(), 1, find, replacement) || lookIn(AnsList(), 1, find, replacement);
}

QString MatchCtr::getSelection() const
{
    // The question editor counts just when something is selected in it; otherwise a selection in
    // the answer editor would be missed.
    if (QLineEdit *ed = QuesList()->cellEditor(); ed && ed->hasSelectedText())
        return ed->selectedText();
    if (QLineEdit *ed = AnsList()->cellEditor())
        return ed->selectedText();
    return QString();
}

void MatchCtr::insertChar(const QString &text)
{
    if (QLineEdit *ed = (m_whichList == 1 ? AnsList() : QuesList())->cellEditor())
        ed->insert(text);
}

void MatchCtr::getMyParentsParams(qint64 top, qint64 left)
{
    m_parentTop = top;
    m_parentLeft = left;
}

// ---- Media, sound, link and layout ------------------------------------------

void MatchCtr::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    setCtrlPositions();
}

void MatchCtr::setCtrlPositions()
{
    const int W = width();
    const int H = height();
    const int y = H - 34;
    const auto moveTo = [](QWidget *w, int left, int top) { w->move(left, top); };
    moveTo(StaticText1(), StaticText1()->x(), y);
    moveTo(showAnsBtn(), W - 162, y);
    moveTo(acceptBtn(), W / 2 - acceptBtn()->width() / 2, y);
    moveTo(QuesPlusMin(), QuesPlusMin()->x(), y - 2);
    // Each list takes 46 percent of the width. At 800 that is 368: the answers start at 405 and
    // end at 773.
    const int listWidth = int(W * 0.46);
    MatchList *a = AnsList();
    // The room is taken off the panel's height and so includes the strip above the list: with a
    // height of 730 and a room of 100, the list is 630 high.
    a->setGeometry(W / 2 + 5, a->y(), listWidth, H - m_ansRoom);
    QuesList()->resize(listWidth, H - m_quesRoom);
    // The stepper and the media controls are placed from the answer list's left edge, so the list
    // has to be moved first.
    moveTo(AnsPlusMin(), a->x(), y - 2);
    moveTo(playSndBtn(), a->x() + 7, H - 110);
    moveTo(playSndNotice(), a->x() - 3, H - 62);
    moveTo(matchThumbCtr(), a->x() + 60, H - 106);
    moveTo(matchPrevNextCtr(), a->x() + 127, H - 106);
    moveTo(notFoundTxt(), matchPrevNextCtr()->x(), H - 62);
}

void MatchCtr::hndlShowingMedia(const QString &names)
{
    // The answer list gives the media area its room only when there is media.
    if (!names.isEmpty())
        setListRooms(m_quesRoom, kRoomForBar);
    else if (m_revStatus <= 9)
        setListRooms(m_quesRoom, kRoomBelow);
    m_media->hndlShowingMedia(names);
}

void MatchCtr::setListRooms(int ques, int ans)
{
    // Kept as the room left under each list, so a later resize keeps it too.
    m_quesRoom = ques;
    m_ansRoom = ans;
    // Lays the panel out at once, since changing the rooms causes no resize event.
    setCtrlPositions();
}

void MatchCtr::hndlClosingPicScrn()
{
    m_media->hndlClosingPicScrn();
}

void MatchCtr::checkOpenPicScrn()
{
    m_media->checkOpenPicScrn();
}

bool MatchCtr::soundHeld() const
{
    return m_media->soundHeld();
}
