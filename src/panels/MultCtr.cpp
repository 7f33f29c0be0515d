/*
 * Runs the panel on which a question and up to seven answers are edited or, in a test, answered.
 * Row i ties a button, a prompt, two marks and m_btnValue[i] to the field m_quizFld[i + 1],
 * because field 0 holds the question. Keys and drops come in through eventFilter and button
 * presses through setAnsBtn, and Globals::gIsTesting decides whether a press counts as an answer
 * or makes the quiz dirty. Style commands act on the selections, or on field m_curEFNum when there
 * are none, so quizFld_GotFocus has to keep that number current.
 */
#include "panels/MultCtr.h"

#include "app/Globals.h"
#include "app/StyleRecord.h"
#include "app/vdrPrefs.h"
#include "controls/Prev_NextCtr.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "panels/PanelMedia.h"
#include "panels/PanelPictures.h"
#include "panels/RankSubCtr.h"
#include "panels/StyledField.h"
#include "panels/mediaManager.h"
#include "panels/revActionCtr.h"
#include "panels/thumbNailCtr.h"
#include "platform/Fonts.h"
#include "platform/Keys.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

// Q_INIT_RESOURCE declares an outside function where it is expanded, so it cannot be used inside a
// namespace; that is why this wrapper stands before the unnamed one.
static void initChoiceResources()
{
    Q_INIT_RESOURCE(choice_resources);
}

namespace {

const QString kFamily[] = {QStringLiteral("quizFld"), QStringLiteral("ansBtn"), QStringLiteral("AnsPrpt"),
                           QStringLiteral("correctCnv"), QStringLiteral("wrongCnv")};
// The values index kFamily, so both lists must keep the same order. member(FAnsBtn, 3) gives
// "ansBtn3", the name under which the control is added.
enum Family { FQuizFld, FAnsBtn, FAnsPrpt, FCorrect, FWrong };

QString member(Family f, int i)
{
    return kFamily[f] + QString::number(i);
}

// Draws the named picture stretched over the whole control, or a plain stand-in
// when the picture is missing.
void drawStretched(QPainter &g, const QString &name, const QRect &r, const QColor &standIn)
{
    // The static initialiser runs once, at the first painting, so the resources are registered
    // before any picture is looked up and not again on later paints.
    static const bool registered = [] {
        initChoiceResources();
        return true;
    }();
    Q_UNUSED(registered);
    const QImage pic = PanelPictures::picture(name);
    if (!pic.isNull()) {
        g.drawImage(r, pic, pic.rect());
        return;
    }
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(standIn.darker(140));
    g.setBrush(standIn);
    g.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
}

// Reads the six style texts: 0 family, 1 bold, 2 italic, 3 underline, 4 size, 5 colour. Callers
// must check that the list has at least six, since at() may not run past the end. A size that does
// not read as positive stays unset, so merging the format leaves the text's own size alone.
QTextCharFormat styleFormat(const QStringList &s)
{
    QTextCharFormat f;
    f.setFontFamilies({s.at(0)});
    f.setFontWeight(StyleRecord::flagFromText(s.at(1)) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(StyleRecord::flagFromText(s.at(2)));
    f.setFontUnderline(StyleRecord::flagFromText(s.at(3)));
    f.setForeground(StyleRecord::colourFromText(s.at(5)));
    const int size = StyleRecord::sizeFromText(s.at(4));
    if (size > 0)
        f.setFontPointSize(size);
    return f;
}

} // namespace

// The controls are created first; focus rules, tab order and connections follow, and PanelMedia
// comes last, because these later stages look up controls by name or array slot and need them to
// exist.
MultCtr::MultCtr(QWidget *parent) : QWidget(parent)
{
    resize(kBuiltWidth, kBuiltHeight);
    m_controls = new ControlTable(this, QSize(kBuiltWidth, kBuiltHeight));
    using namespace Lock;
    const unsigned LTR = Left | Top | Right;
    ControlTable &t = *m_controls;

    auto label = [&](const char *name, QRect r, unsigned locks, const QString &text, int size, bool shown,
                     Qt::Alignment align) {
        auto *l = static_cast<QLabel *>(t.add({name, make<QLabel>(), r, locks, text, size, false, shown}));
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    auto ansButton = [&](int i) {
        auto *b = static_cast<Canvas *>(
            t.add({qPrintable(member(FAnsBtn, i)), make<Canvas>(), QRect(48, 140 + 70 * i, 33, 33)}));
        // The row is captured by value, so each canvas goes on reporting its own row after the
        // building loop has ended.
        connect(b, &Canvas::Paint, this, [this, i](QPainter &g) { ansBtn_Paint(i, g); });
        connect(b, &Canvas::MouseDown, this, [this, i](int, int) { ansBtn_MouseDown(i); });
        b->installEventFilter(this);
        m_ansBtn[i] = b;
    };
    auto prompt = [&](int i) {
        m_ansPrpt[i] = label(qPrintable(member(FAnsPrpt, i)), QRect(i == 5 ? 13 : 16, 148 + 70 * i, 68, 16), TopLeft,
                             QStringLiteral("Poss. Answer"), 10, false, Qt::AlignRight);
    };
    // These are starting places only: hideCnvsOnly later gives both marks of a row a common top
    // and leaves their left edges as set here.
    static const int correctLeft[7] = {49, 49, 49, 49, 50, 48, 49};
    static const int correctTop[7] = {638, 658, 678, 728, 718, 696, 764};
    static const int wrongLeft[7] = {17, 17, 17, 17, 18, 18, 17};
    static const int wrongTop[7] = {638, 658, 678, 728, 718, 740, 764};
    auto mark = [&](int i, bool correct) {
        const QRect r =
            correct ? QRect(correctLeft[i], correctTop[i], 32, 32) : QRect(wrongLeft[i], wrongTop[i], 32, 32);
        auto *c = static_cast<Canvas *>(t.add(
            {qPrintable(member(correct ? FCorrect : FWrong, i)), make<Canvas>(), r, TopLeft, {}, 0, false, false}));
        if (correct) {
            connect(c, &Canvas::Paint, this, [this](QPainter &g) { correctCnv_Paint(g); });
            m_correctCnv[i] = c;
        } else {
            connect(c, &Canvas::Paint, this, [this](QPainter &g) { wrongCnv_Paint(g); });
            m_wrongCnv[i] = c;
        }
    };
    auto field = [&](int n) {
        // Field 0 is the question and field n is answer n. Field 3 starts at 134 + 70 * 2 = 274
        // and belongs to row 2, whose button starts at 280 and whose prompt starts at 288.
        const QRect r = n == 0 ? QRect(15, 30, 720, 80) : QRect(n == 2 ? 88 : 89, 134 + 70 * (n - 1), 646, 55);
        auto *f = static_cast<QTextEdit *>(t.add({qPrintable(member(FQuizFld, n)), make<QTextEdit>(), r, LTR}));
        f->setTabChangesFocus(true);
        f->setAcceptRichText(true);
        f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Keys and focus changes go to the text edit but drops go to its viewport, so the filter
        // has to watch both.
        f->installEventFilter(this);
        f->viewport()->installEventFilter(this);
        connect(f, &QTextEdit::selectionChanged, this, [this, n] { quizFld_SelChange(n); });
        m_quizFld[n] = f;
    };

    for (int i = 0; i < 5; ++i)
        ansButton(i);
    t.add({"enterBtn", make<newCnvBtn>(), QRect(305, 638, 140, 34), Bottom, {}, 0, false, false});
    for (int i = 0; i < 5; ++i)
        prompt(i);
    label("quesNumFld", QRect(110, 8, 550, 20), LTR, QString(), 0, true, Qt::AlignHCenter);
    // The field spans x from -70 to -10, left of the panel's edge, so it can hold the keyboard
    // focus without being seen.
    auto *key =
        static_cast<QLineEdit *>(t.add({"stlFocus", make<QLineEdit>(), QRect(-70, 114, 60, 22), TopLeft, {}, 9}));
    key->installEventFilter(this);
    t.add({"matchCaseBox", make<QCheckBox>(), QRect(89, 114, 16, 16), TopLeft, {}, 0, false, false});
    mark(0, true);
    mark(0, false);
    for (int i = 1; i < 5; ++i)
        mark(i, true);
    for (int i = 1; i < 5; ++i)
        mark(i, false);
    t.add({"showAnsBtn", make<newCnvBtn>(), QRect(315, 684, 120, 29), Bottom, {}, 0, false, false});
    label("timeOutWarn", QRect(16, 114, 60, 16), TopLeft, QStringLiteral("Timed Out"), 10, false, Qt::AlignLeft)
        ->setStyleSheet(QStringLiteral("color: #FF0000"));
    auto *essay = static_cast<QPlainTextEdit *>(
        t.add({"essayFld", make<QPlainTextEdit>(), QRect(89, 743, 646, 104), LTR, {}, 0, false, false}));
    essay->setTabChangesFocus(false);
    essay->installEventFilter(this);
    for (int n = 0; n <= 5; ++n)
        field(n);
    t.add({"testPrevNextCtr", make<Prev_NextCtr>(), QRect(564, 638, 148, 40), Right | Bottom, {}, 0, false, false});
    m_mediaMgr = new mediaManager(this);
    m_mediaMgr->setObjectName(QStringLiteral("testMediaMgr"));
    t.add({"playSndBtn", make<Canvas>(), QRect(138, 638, 40, 40), Left | Bottom, {}, 0, false, false});
    label("playSndNotice", QRect(128, 679, 60, 20), Left | Bottom, QStringLiteral("Hear Sound"), 10, false,
          Qt::AlignHCenter);
    m_sndTimer = new QTimer(this);
    m_sndTimer->setObjectName(QStringLiteral("sndTimer"));
    m_sndTimer->setInterval(500);
    label("notFoundTxt", QRect(564, 685, 148, 20), Right | Bottom, QStringLiteral("Picture Not Found"), 10, false,
          Qt::AlignHCenter)
        ->setStyleSheet(QStringLiteral("color: #FF0000"));
    t.add({"myThumbCtr", make<thumbNailCtr>(), QRect(605, 638, 64, 64), Right | Bottom, {}, 0, false, false});
    label("matchCaseTxt", QRect(110, 112, 165, 20), TopLeft, QStringLiteral("Require answers to match case."), 10,
          false, Qt::AlignLeft);
    // Rows 5 and 6 complete the set. Loops over all seven rows or all eight fields may run only
    // after field(7), since the array slots are filled one by one.
    field(6);
    prompt(5);
    ansButton(5);
    mark(5, false);
    mark(5, true);
    ansButton(6);
    prompt(6);
    mark(6, true);
    mark(6, false);
    field(7);
    // The notice starts above the panel's top edge; showHideEssayFlds moves it to its place over
    // the essay field.
    auto *notice = label("essayNotice", QRect(106, -20, 486, 16), TopLeft,
                         QStringLiteral("Type your answer below. Click <Enter> or press (cmd-Enter) when finished."),
                         10, false, Qt::AlignHCenter);
    notice->setAutoFillBackground(true);
    t.add({"myShowURL", make<myURLLabel>(), QRect(93, 111, 636, 20)});
    t.add({"RankTab", make<RankSubCtr>(), QRect(20, 134, 722, 474), TopLeft, {}, 0, false, false});
    t.add({"myRevActionCtr", make<revActionCtr>(), QRect(257, 618, 236, 100), Left | Bottom, {}, 0, false, false});
    auto *orig = label("OrigNumFld", QRect(672, 12, 60, 16), Top | Right, QString(), 10, true, Qt::AlignHCenter);
    orig->setToolTip(QStringLiteral("Shows the original question number before randomization."));
    label("clickNoticeLbl", QRect(587, 702, 100, 16), Right | Bottom, QStringLiteral("Click to enlarge"), 9, false,
          Qt::AlignHCenter);

    // The key field holds the focus in a test without being a Tab stop; labels and
    // canvases never take the focus.
    key->setFocusPolicy(Qt::ClickFocus);
    key->setAttribute(Qt::WA_MacShowFocusRect, true);
    for (Canvas *c : m_ansBtn)
        c->setFocusPolicy(Qt::NoFocus);
    // Tab order: the match-case box, the essay, then the question and the answers.
    QWidget *previous = matchCaseBox();
    // setTabOrder links just two controls at a time, so each step has to start from the control
    // linked last.
    for (QWidget *w : {static_cast<QWidget *>(essay), static_cast<QWidget *>(m_quizFld[0])}) {
        setTabOrder(previous, w);
        previous = w;
    }
    for (int n = 1; n < 8; ++n) {
        setTabOrder(previous, m_quizFld[n]);
        previous = m_quizFld[n];
    }

    // A change of the box from code fires this too, which is why myCreateSetup blocks the box's
    // signals while it sets the box from the stored quiz.
    connect(matchCaseBox(), &QCheckBox::stateChanged, this, [this] { Q_EMIT makeQuizDirty(); });
    connect(RankTab(), &RankSubCtr::rankItemDirty, this, [this] { Q_EMIT makeQuizDirty(); });
    connect(enterBtn(), &newCnvBtn::Open, this, [this] {
        enterBtn()->setCaption(QStringLiteral("Enter"), true, 0, false);
        // The centring reads the button's width, so it comes after setCaption. In a panel 750
        // wide, a button 140 wide gets its left edge at 375 - 70 = 305.
        enterBtn()->move(width() / 2 - enterBtn()->width() / 2, enterBtn()->y());
    });
    connect(showAnsBtn(), &newCnvBtn::Open, this, [this] {
        showAnsBtn()->setCaption(QStringLiteral("Show Answer"), false, 0, false);
        showAnsBtn()->move(width() / 2 - showAnsBtn()->width() / 2, showAnsBtn()->y());
    });
    connect(enterBtn(), &newCnvBtn::MouseUp, this, [this] {
        enterBtn()->hndlMouseUp();
        hndlEnter();
    });
    connect(showAnsBtn(), &newCnvBtn::MouseUp, this, [this] { showAnsBtn_MouseUp(); });

    m_media = new PanelMedia(this,
                             {.media = m_mediaMgr,
                              .navigator = testPrevNextCtr(),
                              .thumb = myThumbCtr(),
                              .clickNotice = clickNoticeLbl(),
                              .notFound = notFoundTxt(),
                              .soundBtn = playSndBtn(),
                              .soundNotice = playSndNotice(),
                              .soundTimer = m_sndTimer,
                              .link = myShowURL(),
                              .reviewBar = myRevActionCtr()},
                             false);
    m_media->forwardEvents(this);
}

MultCtr::~MultCtr() = default;

// ---- Controls -----------------------------------------------------------------

QTextEdit *MultCtr::quizFld(qint64 index) const
{
    return m_quizFld.at(index);
}
Canvas *MultCtr::ansBtn(qint64 index) const
{
    return m_ansBtn.at(index);
}
QLabel *MultCtr::AnsPrpt(qint64 index) const
{
    return m_ansPrpt.at(index);
}
Canvas *MultCtr::correctCnv(qint64 index) const
{
    return m_correctCnv.at(index);
}
Canvas *MultCtr::wrongCnv(qint64 index) const
{
    return m_wrongCnv.at(index);
}
newCnvBtn *MultCtr::enterBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("enterBtn"));
}
newCnvBtn *MultCtr::showAnsBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("showAnsBtn"));
}
QLabel *MultCtr::quesNumFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("quesNumFld"));
}
QLabel *MultCtr::OrigNumFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("OrigNumFld"));
}
QLineEdit *MultCtr::stlFocus() const
{
    return m_controls->get<QLineEdit>(QStringLiteral("stlFocus"));
}
QCheckBox *MultCtr::matchCaseBox() const
{
    return m_controls->get<QCheckBox>(QStringLiteral("matchCaseBox"));
}
QLabel *MultCtr::matchCaseTxt() const
{
    return m_controls->get<QLabel>(QStringLiteral("matchCaseTxt"));
}
QLabel *MultCtr::timeOutWarn() const
{
    return m_controls->get<QLabel>(QStringLiteral("timeOutWarn"));
}
QPlainTextEdit *MultCtr::essayFld() const
{
    return m_controls->get<QPlainTextEdit>(QStringLiteral("essayFld"));
}
QLabel *MultCtr::essayNotice() const
{
    return m_controls->get<QLabel>(QStringLiteral("essayNotice"));
}
RankSubCtr *MultCtr::RankTab() const
{
    return m_controls->get<RankSubCtr>(QStringLiteral("RankTab"));
}
// The media manager and the sound timer are created directly and not through the control table, so
// members hold them instead of a look-up by name.
mediaManager *MultCtr::testMediaMgr() const
{
    return m_mediaMgr;
}
Prev_NextCtr *MultCtr::testPrevNextCtr() const
{
    return m_controls->get<Prev_NextCtr>(QStringLiteral("testPrevNextCtr"));
}
thumbNailCtr *MultCtr::myThumbCtr() const
{
    return m_controls->get<thumbNailCtr>(QStringLiteral("myThumbCtr"));
}
QLabel *MultCtr::clickNoticeLbl() const
{
    return m_controls->get<QLabel>(QStringLiteral("clickNoticeLbl"));
}
QLabel *MultCtr::notFoundTxt() const
{
    return m_controls->get<QLabel>(QStringLiteral("notFoundTxt"));
}
Canvas *MultCtr::playSndBtn() const
{
    return m_controls->get<Canvas>(QStringLiteral("playSndBtn"));
}
QLabel *MultCtr::playSndNotice() const
{
    return m_controls->get<QLabel>(QStringLiteral("playSndNotice"));
}
QTimer *MultCtr::sndTimer() const
{
    return m_sndTimer;
}
myURLLabel *MultCtr::myShowURL() const
{
    return m_controls->get<myURLLabel>(QStringLiteral("myShowURL"));
}
revActionCtr *MultCtr::myRevActionCtr() const
{
    return m_controls->get<revActionCtr>(QStringLiteral("myRevActionCtr"));
}

// ---- Opening, sizing and events --------------------------------------------------

void MultCtr::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Showing the panel again must not repeat the set-up, and the flag is raised before the call
    // so that a show event during the set-up cannot start it a second time.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void MultCtr::Event_Open()
{
    // This points at the preferences' own list and does not copy it, so later changes to the
    // styles are seen here; the preferences must live as long as the pointer is used.
    if (Globals::gPrefs)
        m_myStyles = &Globals::gPrefs->getSettings();
    for (QLabel *l : {quesNumFld(), OrigNumFld()})
        l->setStyleSheet(QStringLiteral("color: #AA06A1"));
    essayNotice()->setText(QStringLiteral("Write your essay here. Click <Enter> or press cmd-Return when finished."));
    for (QTextEdit *f : m_quizFld) {
        f->setAcceptDrops(true);
        f->viewport()->setAcceptDrops(true);
    }
}

// Falls back to the preferences directly when Event_Open has not stored a pointer yet, and gives
// null when there are no preferences, so callers must test the result.
QStringList *MultCtr::styles() const
{
    if (m_myStyles)
        return m_myStyles;
    return Globals::gPrefs ? &Globals::gPrefs->getSettings() : nullptr;
}

void MultCtr::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    setCtrlPositions();
}

// Works out positions from sizes alone and moves nothing itself; setCtrlPositions applies the
// result.
MultLayout MultCtr::layoutFor(QSize panel, int enterWidth, int showAnsWidth)
{
    MultLayout l;
    const int H = panel.height();
    const int W = panel.width();
    const double h = H * 0.1;
    // A panel 730 high gives h = 73, and the rows then take the fixed tops 134, 204, 274 and so on
    // up to 554.
    if (h == 73.0) {
        for (int i = 0; i < 7; ++i)
            l.vertPos[i] = 134 + 70 * i;
        return l;
    }
    // Every other height scales the rows. At 800, h is 80: the question is 88 high and an answer
    // 58, rows 0 and 1 start at 147 and 220, Enter stands at 728 and Show Answer at 766. Fractions
    // are cut off, not rounded.
    l.moves = true;
    l.quesHeight = int(1.1 * h);
    l.ansHeight = int(h * 0.73);
    for (int i = 0; i < 7; ++i)
        l.vertPos[i] = qint64((i + 2) * 0.92 * h);
    l.enter = QPoint(W / 2 - enterWidth / 2, H - 72);
    l.showAns = QPoint(W / 2 - showAnsWidth / 2, H - 34);
    l.bottomTop = H - 72;
    l.sndNoticeTop = l.bottomTop + 40;
    l.liftedTop = int(l.vertPos[0] - 20);
    return l;
}

void MultCtr::setCtrlPositions()
{
    const MultLayout l = layoutFor(size(), enterBtn()->width(), showAnsBtn()->width());
    // The row tops are stored even when no control moves, because showHideEssayFlds places the
    // essay by them.
    m_vertPos = l.vertPos;
    if (!l.moves)
        return;
    auto setTop = [](QWidget *w, int top) { w->move(w->x(), top); };
    QTextEdit *q = m_quizFld[0];
    q->setGeometry(q->x(), q->y(), q->width(), l.quesHeight);
    for (int i = 0; i < 7; ++i) {
        QTextEdit *f = m_quizFld[i + 1];
        // Only the top and the height change here; left edge and width are passed back as they
        // are. The offsets 6 and 14 repeat the built distances of button and prompt from the
        // field's top.
        f->setGeometry(f->x(), int(l.vertPos[i]), f->width(), l.ansHeight);
        setTop(m_ansBtn[i], int(l.vertPos[i]) + 6);
        setTop(m_ansPrpt[i], int(l.vertPos[i]) + 14);
    }
    enterBtn()->move(l.enter);
    showAnsBtn()->move(l.showAns);
    setTop(testPrevNextCtr(), l.bottomTop);
    setTop(playSndBtn(), l.bottomTop);
    setTop(playSndNotice(), l.sndNoticeTop);
    for (QWidget *w : {static_cast<QWidget *>(timeOutWarn()), static_cast<QWidget *>(matchCaseBox()),
                       static_cast<QWidget *>(matchCaseTxt())})
        setTop(w, l.liftedTop);
    const auto &quiz = Globals::gCurQuiz;
    if (!quiz) {
        showHideEssayFlds(false, false);
    } else {
        // Kinds 5 and 6 show the essay, 6 below its rubric points; no quiz or kind 255 puts it
        // away. For other kinds the essay is left as it is.
        const quint8 kind = quiz->getType();
        if (kind == 5 || kind == 6)
            showHideEssayFlds(true, kind == 6);
        else if (kind == 255)
            showHideEssayFlds(false, false);
    }
    update();
}

void MultCtr::keyPressEvent(QKeyEvent *e)
{
    // Keys that no child control has used up arrive here and are handled as for field 0; what
    // hndlKeyDown declines goes on to the base class.
    if (!Keys::isModifierAlone(e) && hndlKeyDown(Keys::keyText(e), 0))
        return;
    QWidget::keyPressEvent(e);
}

// Returning true keeps the event from the watched control. The key handlers' results are returned
// as they are, so a handler answers true for a key that must not be typed.
bool MultCtr::eventFilter(QObject *watched, QEvent *event)
{
    // A modifier pressed alone is no key: it neither chooses nor beeps nor counts as typing
    // in an answer (its field, which types nothing for it, hands it on to the panel).
    if (event->type() == QEvent::KeyPress && Keys::isModifierAlone(static_cast<QKeyEvent *>(event)))
        return false;
    for (int i = 0; i < 7; ++i) {
        if (watched == m_ansBtn[i]) {
            if (event->type() == QEvent::Enter)
                setCursor(Qt::PointingHandCursor);
            else if (event->type() == QEvent::Leave)
                setCursor(Qt::ArrowCursor);
            return QWidget::eventFilter(watched, event);
        }
    }
    for (int n = 0; n < 8; ++n) {
        QTextEdit *f = m_quizFld[n];
        if ((watched == f || watched == f->viewport()) && event->type() == QEvent::Drop) {
            if (Globals::gIsTesting)
                return true; // nothing dropped reaches a question being answered
            auto *drop = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = drop->mimeData()->urls();
            // Dropped text and web links are left to the editor's own handling. When several files
            // are dropped, only the first is taken.
            if (urls.isEmpty() || !urls.first().isLocalFile())
                return false;
            quizFld_DropObject(n, urls.first().toLocalFile());
            drop->acceptProposedAction();
            return true;
        }
        if (watched == f) {
            if (event->type() == QEvent::FocusIn) {
                // findAString may have made this field current before the focus really arrived.
                // That one late FocusIn is skipped and the marker goes back to -1, so the next one
                // counts as usual.
                if (m_focusTakenFor != n)
                    quizFld_GotFocus(n);
                m_focusTakenFor = -1;
            } else if (event->type() == QEvent::KeyPress)
                return quizFld_KeyDown(n, Keys::keyText(static_cast<QKeyEvent *>(event)));
            return QWidget::eventFilter(watched, event);
        }
    }
    if (watched == stlFocus() && event->type() == QEvent::KeyPress)
        return stlFocus_KeyDown(Keys::keyText(static_cast<QKeyEvent *>(event)));
    if (watched == essayFld() && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // On macOS Qt reports the Command key as ControlModifier, so this is the cmd key the essay
        // notice speaks of.
        return essayFld_KeyDown(Keys::keyText(k), k->modifiers() & Qt::ControlModifier);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Answer buttons and marks -------------------------------------------------------

void MultCtr::ansBtn_Paint(int row, QPainter &g)
{
    const bool on = m_btnValue[row] != 0;
    const QRect r(0, 0, m_ansBtn[row]->width(), m_ansBtn[row]->height());
    drawStretched(g, on ? QStringLiteral("GreenBtn5") : QStringLiteral("GrayBtn5"), r,
                  on ? QColor(0x3C, 0xB0, 0x43) : QColor(0xC8, 0xC8, 0xC8));
    g.setFont(Fonts::sized(g.font(), 24));
    g.setPen(QColor(0, 0, 0));
    // Rows 0 to 6 give the letters A to G. The letter sits 2 pixels further right and down while
    // the button is on.
    g.drawText(on ? QPoint(10, 26) : QPoint(8, 24), QString(QChar(65 + row)));
}

bool MultCtr::ansBtn_MouseDown(int row)
{
    setAnsBtn(row);
    return true;
}

void MultCtr::correctCnv_Paint(QPainter &g)
{
    // The marks are all built 32 x 32, so the size of mark 0 serves whichever one is being
    // painted.
    drawStretched(g, QStringLiteral("checkColor"), QRect(QPoint(0, 0), m_correctCnv[0]->size()),
                  QColor(0x2E, 0xA0, 0x3A));
}

void MultCtr::wrongCnv_Paint(QPainter &g)
{
    drawStretched(g, theType == 1 ? QStringLiteral("Ans") : QStringLiteral("xColor"),
                  QRect(QPoint(0, 0), m_wrongCnv[0]->size()), QColor(0xD0, 0x20, 0x20));
}

// Flips one answer button, by mouse or from code. Rows outside 0 to 6 are ignored before the click
// sounds.
void MultCtr::setAnsBtn(qint64 row)
{
    if (row < 0 || row > 6)
        return;
    if (Globals::gPrefs && !Globals::gPrefs->prMuteSound)
        SoundCues::play(QStringLiteral("btnClick"));
    if (m_btnValue[row] == 0) {
        m_btnValue[row] = 1;
        // The others are cleared only when a button goes on. Pressing the chosen button again just
        // turns it off, so even with single selection no answer at all may be left chosen.
        if (m_singleSelection)
            clearUnSelBtns(int(row));
    } else {
        m_btnValue[row] = 0;
    }
    m_ansBtn[row]->update();
    // In a test the press is an answer: it is reported, Enter appears, and Show Answer appears too
    // in practice mode. While editing, the same press changes the answer key and so makes the quiz
    // dirty.
    if (Globals::gIsTesting) {
        Q_EMIT answerChosen();
        enterBtn()->show();
        showAnsBtn()->setVisible(Globals::gPracticeMode);
        if (Globals::gSpeechOn)
            Speaker::instance().say(
                QStringLiteral("Answer ") + m_quizFld[row + 1]->toPlainText() + Globals::gPause +
                (m_btnValue[row] == 1 ? QStringLiteral("selected.") : QStringLiteral("de-selected.")));
    } else {
        Q_EMIT makeQuizDirty();
    }
}

// Only buttons that really change are repainted; keep names the row that stays on.
void MultCtr::clearUnSelBtns(int keep)
{
    for (int p = 0; p < 7; ++p) {
        if (p != keep && m_btnValue[p] == 1) {
            m_btnValue[p] = 0;
            m_ansBtn[p]->update();
        }
    }
}

int MultCtr::numBtnsSelected() const
{
    // Non-zero values are counted and not summed, because getAnsArray can store values above 1.
    return int(std::count_if(m_btnValue.begin(), m_btnValue.end(), [](quint8 v) { return v != 0; }));
}

int MultCtr::numAnsFldsAvail() const
{
    int n = 0;
    for (int i = 1; i < 8; ++i)
        n += m_quizFld[i]->toPlainText().isEmpty() ? 0 : 1;
    return n;
}

// Writes the answer key as seven entries. With "True" and "False" filled in and the first button
// on, the result is "1,0,x,x,x,x,x". An empty field gives "x" even when its button is on.
QString MultCtr::setAnsArray() const
{
    QStringList tokens;
    for (int n = 1; n < 8; ++n)
        tokens << (m_quizFld[n]->toPlainText().isEmpty() ? QStringLiteral("x") : QString::number(m_btnValue[n - 1]));
    return tokens.join(QLatin1Char(','));
}

void MultCtr::getAnsArray(const QStringList &key)
{
    // An empty key leaves the buttons as they are; a short key sets the rows it does not reach to
    // 0.
    if (key.isEmpty())
        return;
    for (int p = 0; p < 7; ++p) {
        quint8 v = 0;
        if (p < key.size()) {
            // The whole number the entry starts with; "x" and other text read as 0.
            const QString e = key.at(p).trimmed();
            qsizetype d = 0;
            while (d < e.size() && e.at(d).isDigit())
                ++d;
            // "12x" gives 12 and "300" is capped at 255, so the value fits a quint8. A digit run
            // too long for an int fails to convert and gives 0.
            v = quint8(qMin(255, e.left(d).toInt()));
        }
        m_btnValue[p] = v;
        m_ansBtn[p]->update();
    }
}

// ---- Entry checks -----------------------------------------------------------------

static const QString kNoQuestion = QStringLiteral("Please delete this question or enter a question before continuing.");

// Returns the message for the first failed check, or an empty text when the entry passes. A
// failure also marks the quiz dirty.
QString MultCtr::verifyMCEntry()
{
    auto empty = [this](int n) { return m_quizFld[n]->toPlainText().isEmpty(); };
    QString msg;
    if (empty(0)) {
        msg = kNoQuestion;
    } else if (empty(1) || empty(2)) {
        msg = QStringLiteral("Each question must contain as least 2 answers");
    } else {
        // Empty fields at the end are allowed, so last walks back over them first. With answers 1,
        // 2 and 4 filled, last is 4 and the empty field 3 brings up the message. Fields 1 and 2
        // are known to be filled here.
        int last = 7;
        while (last > 1 && empty(last))
            --last;
        for (int n = last; n >= 1; --n)
            if (empty(n))
                msg = QStringLiteral("Blank answers MUST appear at the bottom only.");
    }
    if (!msg.isEmpty())
        Q_EMIT makeQuizDirty();
    return msg;
}

// With needAnswer false a question without any answer passes; the question text itself is required
// either way.
QString MultCtr::verifySAEntry(bool needAnswer)
{
    QString msg;
    if (m_quizFld[0]->toPlainText().isEmpty())
        msg = kNoQuestion;
    else if (needAnswer && m_quizFld[1]->toPlainText().isEmpty())
        msg = QStringLiteral("Each question must contain as least 1 correct answer");
    if (!msg.isEmpty())
        Q_EMIT makeQuizDirty();
    return msg;
}

static QString pointsMessage(int answers)
{
    return QStringLiteral("The points for this question must be set to '1' or '") + QString::number(answers) +
           QStringLiteral("'");
}

// 255 stands for "no quiz", so a comparison with a real kind fails without a null test in the
// callers.
static quint8 currentKind()
{
    return Globals::gCurQuiz ? Globals::gCurQuiz->getType() : 255;
}

QString MultCtr::verifyAnsVsPts(qint64 points)
{
    if (numBtnsSelected() == 0)
        return QStringLiteral("Please indicate a correct answer by clicking on the button beside the correct answer.");
    const int avail = numAnsFldsAvail();
    // With 4 answers filled in and kind 1, 1 or 4 points pass and 3 points bring up the message.
    // For other kinds the points are not checked.
    if (points > 1 && points != avail && currentKind() == 1)
        return pointsMessage(avail);
    return QString();
}

// The same points rule as in verifyAnsVsPts, but for kind 4 and without asking for a chosen
// button, since short answers are shown without buttons.
QString MultCtr::verifySAPts(qint64 points)
{
    const int avail = numAnsFldsAvail();
    if (points > 1 && points != avail && currentKind() == 4)
        return pointsMessage(avail);
    return QString();
}

QString MultCtr::verifyRankEntry()
{
    QString msg;
    if (m_quizFld[0]->toPlainText().isEmpty())
        msg = kNoQuestion;
    else if (!RankTab()->checkMyEntries())
        msg = QStringLiteral("Each rank order question must contain as least 3 answers");
    if (!msg.isEmpty())
        Q_EMIT makeQuizDirty();
    return msg;
}

// ---- Set-up and resets ---------------------------------------------------------------

void MultCtr::myCreateSetup(quint8 kind)
{
    // The mode is switched before anything is shown or filled, because the focus, key and button
    // handlers behave differently while it says a test is running.
    Globals::gIsTesting = false;
    setFieldsForTest(false);
    show();
    enterBtn()->hide();
    showAnsBtn()->hide();
    const bool shortAnswer = kind == 3 || kind == 4;
    // For any other kind theType and the rows stay as they were; only the mode, Enter and Show
    // Answer have changed by then.
    const bool known = kind <= 1 || shortAnswer || kind == 5 || kind == 6 || kind == 10;
    if (known) {
        // Speaking the question reads the answers by the kind being edited.
        theType = kind;
        for (int i = 0; i < 7; ++i) {
            m_ansBtn[i]->setVisible(kind <= 1);
            if (shortAnswer)
                m_ansPrpt[i]->setText(kind == 3 ? QStringLiteral("Poss. Answer") : QStringLiteral("Req. Answer"));
            else if (kind == 6)
                m_ansPrpt[i]->setText(QStringLiteral("Point ") + QString::number(i + 1));
            // Short answers use all seven rows; kind 6 uses the first five, labelled "Point 1" to
            // "Point 5".
            m_ansPrpt[i]->setVisible(shortAnswer || (kind == 6 && i < 5));
            m_quizFld[i + 1]->setVisible(kind <= 1 || shortAnswer || (kind == 6 && i < 5));
        }
        // The match-case choice is kept in the answer array: the box is ticked when the array,
        // joined by commas, reads exactly "match case".
        const bool matchCase =
            shortAnswer && Globals::gCurQuiz &&
            Globals::gCurQuiz->getCorAnsArray().join(QLatin1Char(',')) == QLatin1String("match case");
        if (shortAnswer) {
            // Without the blocker, loading the stored state would look like an edit and make the
            // quiz dirty. It ends with this block, so later clicks are reported again.
            QSignalBlocker quiet(matchCaseBox());
            matchCaseBox()->setChecked(matchCase);
        }
        matchCaseBox()->setVisible(shortAnswer);
        matchCaseTxt()->setVisible(shortAnswer);
        if (kind == 10)
            RankTab()->setVisibles(true);
        RankTab()->setVisible(kind == 10);
        // Kind 0 allows one answer and kind 1 several; the other kinds leave the setting
        // untouched.
        if (kind <= 1)
            m_singleSelection = kind == 0;
    }
    initSpellingFlds();
}

void MultCtr::showHideEssayFlds(bool show, bool rubric)
{
    essayNotice()->setVisible(show);
    essayFld()->setVisible(show);
    QPlainTextEdit *essay = essayFld();
    if (!show) {
        // Besides being hidden, the field is parked 6 pixels below the panel's bottom edge.
        essay->move(essay->x(), height() + 6);
        return;
    }
    // Under the last rubric point shown, so a point after an empty one is not covered.
    int last = 0;
    // isVisibleTo asks whether the field would show if the panel did, so this also works before
    // the panel is on screen.
    for (int k = 1; k < 7; ++k)
        if (m_quizFld[k]->isVisibleTo(this))
            last = k;
    // Field k sits at m_vertPos[k - 1], so m_vertPos[last] is the row just below the last point.
    // With points 1 to 5 shown and a panel 730 high, that is row 5 at 484. The loop ends at 6, the
    // highest valid row.
    const int row = rubric ? last : 0;
    const int top = int(m_vertPos[row]);
    essay->setGeometry(essay->x(), top, essay->width(), int(height() * (rubric ? 0.21 : 0.51)));
    // The notice is built 16 high, so starting 18 above the essay leaves a gap of 2.
    essayNotice()->move(essayNotice()->x(), top - 18);
    essay->setFocus();
}

void MultCtr::doTF()
{
    m_quizFld[1]->setPlainText(QStringLiteral("True"));
    m_quizFld[2]->setPlainText(QStringLiteral("False"));
}

QString MultCtr::getQuizFldContents(quint8 index) const
{
    return index < 8 ? m_quizFld[index]->toPlainText() : QString();
}

// The eight fields are emptied by initEFStyles, which needs a full style list to do so. With
// clearMarks false the chosen buttons stay on.
void MultCtr::clearAll(bool clearMarks)
{
    if (clearMarks)
        unchooseAll();
    initEFStyles();
    essayFld()->clear();
    m_quizFld[0]->setFocus();
}

void MultCtr::unchooseAll()
{
    for (int i = 0; i < 7; ++i) {
        if (m_btnValue[i] != 0) {
            m_btnValue[i] = 0;
            m_ansBtn[i]->update();
        }
    }
}

// Unlike clearAll, this keeps the question text and does not touch the styles.
void MultCtr::ClearAnswers()
{
    unchooseAll();
    for (int n = 1; n < 8; ++n)
        m_quizFld[n]->clear();
    essayFld()->clear();
}

void MultCtr::hideAllBtns()
{
    for (Canvas *b : m_ansBtn)
        b->hide();
    hideCnvsOnly();
}

void MultCtr::hideCnvsOnly()
{
    for (int i = 0; i < 7; ++i) {
        for (Canvas *c : {m_correctCnv[i], m_wrongCnv[i]}) {
            c->hide();
            // Both marks of a row get the same top, 20 apart from row to row: row 3 goes to 486.
            c->move(c->x(), 426 + 20 * i);
        }
    }
}

void MultCtr::initEFStyles()
{
    const QStringList *s = styles();
    // styleFormat reads entries 0 to 5, so a shorter list must end here, before any field is
    // cleared.
    if (!s || s->size() < 6) {
        Globals::gShowMsg(true, QStringLiteral("Please reset the styles for this question."),
                          QStringLiteral("The content is not changed."));
        return;
    }
    const QTextCharFormat format = styleFormat(*s);
    for (QTextEdit *f : m_quizFld) {
        f->clear();
        StyledField::setEmptyStyle(f, format);
    }
    // The essay is plain text with one font for the whole field, so only the size is taken from
    // the styles.
    const int size = StyleRecord::sizeFromText(s->at(4));
    if (size > 0) {
        QFont font = essayFld()->font();
        font.setPointSize(size);
        essayFld()->setFont(font);
    }
}

// ---- Fields --------------------------------------------------------------------------

void MultCtr::quizFld_GotFocus(int index)
{
    QTextEdit *f = m_quizFld[index];
    if (Globals::gIsTesting) {
        // For kinds 0 and 1 the answers are chosen and not typed, so the focus goes on to the key
        // field, whose key presses reach hndlKeyDown. In a test m_curEFNum is left alone.
        if (theType == 0 || theType == 1)
            stlFocus()->setFocus();
        return;
    }
    const QStringList *s = styles();
    // Coming back to the field being edited (after a menu of the style bar, or from
    // another window) keeps the style chosen there for what is typed next.
    if (index != m_curEFNum && f->toPlainText().isEmpty() && s && s->size() >= 6)
        StyledField::setEmptyStyle(f, styleFormat(*s));
    // Only another field's selection is collapsed: the field being edited keeps its
    // selection, and its caret the style chosen for what is typed next (collapsing a
    // cursor drops that style, even where nothing was selected).
    QTextEdit *previous = m_quizFld[m_curEFNum];
    if (index != m_curEFNum && previous->textCursor().hasSelection()) {
        QTextCursor c = previous->textCursor();
        c.clearSelection();
        previous->setTextCursor(c);
    }
    // Set last, because the checks above compare the new field with the one edited before.
    m_curEFNum = index;
}

bool MultCtr::quizFld_KeyDown(int index, const QString &key)
{
    // During a test the question cannot be changed: each key is swallowed except Tab, which may
    // still move the focus.
    if (Globals::gIsTesting && index == 0)
        return key != Keys::Tab;
    // Reported before the key is handled, so listeners hear of the typing even when hndlKeyDown
    // then keeps the key from the field.
    Q_EMIT answerChosen();
    return hndlKeyDown(key, index);
}

void MultCtr::quizFld_SelChange(int index)
{
    const QTextCursor c = m_quizFld[index]->textCursor();
    if (!c.hasSelection())
        return;
    // The style of the selection as a whole is that of its first character.
    QTextCursor first(c.document());
    first.setPosition(c.selectionStart());
    first.setPosition(c.selectionStart() + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat f = first.charFormat();
    // Properties the text does not set come from the field's own font.
    const QFont font = f.font().resolve(m_quizFld[index]->document()->defaultFont());
    // A font set in pixels reports no positive point size, so QFontInfo supplies the size really
    // used. The conversion cuts fractions: 10.5 is sent as 10.
    Q_EMIT setSelStyle(font.family(), font.bold(), font.italic(), font.underline(), QVariant(f.foreground().color()),
                       qint64(font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF()));
}

bool MultCtr::quizFld_DropObject(int index, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString type = QMimeDatabase().mimeTypeForFile(QFileInfo(path)).name();
    const QByteArray bytes = file.readAll();
    QTextEdit *f = m_quizFld[index];
    if (type == QLatin1String("text/plain")) {
        // Clearing the caret's format first makes the loaded text take the field's default look
        // and not the style last chosen there.
        f->setCurrentCharFormat(QTextCharFormat());
        f->setPlainText(QString::fromUtf8(bytes));
    } else if (type == QLatin1String("application/rtf") || type == QLatin1String("text/rtf")) {
        QTextDocument doc;
        // The text is converted in a separate document first, so a failed conversion leaves the
        // field as it was. Latin-1 maps each byte to one character, which keeps the RTF codes
        // intact for the reader.
        if (Rtf::toDocument(QString::fromLatin1(bytes), doc)) {
            f->clear();
            QTextCursor(f->document()).insertFragment(QTextDocumentFragment(&doc));
        }
    }
    Q_EMIT makeQuizDirty();
    return true;
}

bool MultCtr::essayFld_KeyDown(const QString &key, bool cmdDown)
{
    // Only cmd-Return or cmd-Enter finishes the essay; Return alone falls through and types a new
    // line.
    if (cmdDown && (key == Keys::Return || key == Keys::Enter))
        return hndlKeyDown(key, 0);
    // Tab is swallowed, so it neither enters a tab character nor moves the focus.
    if (key == Keys::Tab)
        return true;
    // The first key typed reports an answer and brings up Enter. As long as Enter stays shown,
    // further keys do not report again.
    if (enterBtn()->isHidden()) {
        Q_EMIT answerChosen();
        enterBtn()->show();
    }
    return false;
}

bool MultCtr::stlFocus_KeyDown(const QString &key)
{
    return hndlKeyDown(key, 0);
}

// ---- Text operations ------------------------------------------------------------------

void MultCtr::applyToSelections(const std::function<void(QTextEdit *)> &apply)
{
    bool selected = false;
    for (QTextEdit *f : m_quizFld) {
        if (f->textCursor().hasSelection()) {
            apply(f);
            selected = true;
        }
    }
    // Nothing selected: the style goes to what is typed next in the field being edited.
    if (!selected)
        apply(m_quizFld[m_curEFNum]);
}

static void mergeSelection(QTextEdit *f, const QTextCharFormat &format)
{
    // textCursor() returns a copy, so merging into it formats the selected text but not the
    // caret's style. The second merge sets what is typed next, which is all that happens without a
    // selection. Merging changes only properties set in format: bold leaves family and size alone.
    QTextCursor c = f->textCursor();
    c.mergeCharFormat(format);
    f->mergeCurrentCharFormat(format);
}

// True when every character of the selection passes the test.
static bool wholeSelection(const QTextCursor &c, const std::function<bool(const QTextCharFormat &)> &test)
{
    QTextCursor probe(c.document());
    // A cursor reports the format of the character before it, so each character is selected on its
    // own to be tested. One that fails ends the walk.
    for (int p = c.selectionStart(); p < c.selectionEnd(); ++p) {
        probe.setPosition(p);
        probe.setPosition(p + 1, QTextCursor::KeepAnchor);
        if (!test(probe.charFormat()))
            return false;
    }
    return true;
}

// With "ab" bold and "c" plain selected, the first call makes all three bold and the second turns
// bold off for all. Each field is judged by its own selection.
void MultCtr::toggleOnSelections(const std::function<bool(const QTextCharFormat &)> &has,
                                 const std::function<void(QTextCharFormat &, bool)> &set)
{
    // On over the whole selection, or off where all of it has it already; at a caret
    // without a selection, flipped for what is typed next.
    applyToSelections([&](QTextEdit *f) {
        const QTextCursor c = f->textCursor();
        QTextCharFormat fmt;
        set(fmt, c.hasSelection() ? !wholeSelection(c, has) : !has(f->currentCharFormat()));
        mergeSelection(f, fmt);
    });
}

void MultCtr::setSelBold()
{
    // Weights heavier than Bold count as bold too, so they can be switched off.
    toggleOnSelections([](const QTextCharFormat &c) { return c.fontWeight() >= QFont::Bold; },
                       [](QTextCharFormat &c, bool on) { c.setFontWeight(on ? QFont::Bold : QFont::Normal); });
}

void MultCtr::setSelItalic()
{
    toggleOnSelections([](const QTextCharFormat &c) { return c.fontItalic(); },
                       [](QTextCharFormat &c, bool on) { c.setFontItalic(on); });
}

void MultCtr::setSelULine()
{
    toggleOnSelections([](const QTextCharFormat &c) { return c.fontUnderline(); },
                       [](QTextCharFormat &c, bool on) { c.setFontUnderline(on); });
}

void MultCtr::setSelPlain()
{
    // Normal and false are set explicitly, because a merge skips properties that are not set.
    // Family, size and colour keep their values.
    QTextCharFormat fmt;
    fmt.setFontWeight(QFont::Normal);
    fmt.setFontItalic(false);
    fmt.setFontUnderline(false);
    applyToSelections([&](QTextEdit *f) { mergeSelection(f, fmt); });
}

void MultCtr::setSelFont(const QString &font)
{
    QTextCharFormat fmt;
    fmt.setFontFamilies({font});
    applyToSelections([&](QTextEdit *f) { mergeSelection(f, fmt); });
}

void MultCtr::setSelSize(qint64 size)
{
    // Zero and negative sizes are no valid point sizes and are ignored.
    if (size <= 0)
        return;
    QTextCharFormat fmt;
    fmt.setFontPointSize(double(size));
    applyToSelections([&](QTextEdit *f) { mergeSelection(f, fmt); });
}

void MultCtr::setSelColor(const QColor &colour)
{
    QTextCharFormat fmt;
    fmt.setForeground(colour);
    applyToSelections([&](QTextEdit *f) {
        mergeSelection(f, fmt);
        f->viewport()->update();
    });
}

// With allFields false only the field edited last is selected; the selections in the others stay.
void MultCtr::setSelectAll(bool allFields)
{
    for (int n = 0; n < 8; ++n)
        if (allFields || n == m_curEFNum)
            m_quizFld[n]->selectAll();
}

void MultCtr::insertChar(const QString &text)
{
    // Inserting replaces whatever is selected in the field and takes the style at its cursor.
    m_quizFld[m_curEFNum]->textCursor().insertText(text);
}

QString MultCtr::getSelection() const
{
    // The document's paragraph separators read back as line ends.
    return m_quizFld[m_curEFNum]->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString MultCtr::getCurFont() const
{
    return m_quizFld[m_curEFNum]->textCursor().charFormat().font().family();
}

void MultCtr::hndlChangeCase(quint8 how)
{
    StyledField::changeCase(m_quizFld[m_curEFNum], how);
}

// One call replaces the match found by the call before, if a replacement is given, and then
// selects the next match. The place is kept in Globals::gMyFind between calls: curField is the
// field, and curPosition is the text index plus 1.
bool MultCtr::findAString(const QString &search, const QString &replace)
{
    findClass *find = Globals::gMyFind.get();
    if (!find || search.isEmpty())
        return false;
    const qint64 c = qBound(qint64(0), find->curField, qint64(7));
    if (!replace.isEmpty()) {
        QTextEdit *f = m_quizFld[c];
        QTextCursor sel = f->textCursor();
        // Only a selection that still reads as the searched text, ignoring case, is replaced, so a
        // selection the user has changed since is not overwritten.
        if (sel.hasSelection() && sel.selectedText().compare(search, Qt::CaseInsensitive) == 0) {
            const int start = sel.selectionStart();
            sel.insertText(replace);
            f->setTextCursor(sel);
            // The search goes on after the inserted text, so a replacement that holds the
            // searched text is never found again and nothing after it is skipped.
            find->curPosition = start + replace.size() + 1;
            Q_EMIT makeQuizDirty();
        }
    }
    for (qint64 i = c; i < 8; ++i) {
        QTextEdit *f = m_quizFld[i];
        const QString text = f->toPlainText();
        const qsizetype from = qMax<qint64>(0, find->curPosition - 1);
        // The stored position may lie past the end of a shorter text, which counts as no match in
        // this field.
        const qsizetype at = from <= text.size() ? text.indexOf(search, from, Qt::CaseInsensitive) : -1;
        if (at >= 0) {
            f->setFocus();
            if (!f->hasFocus() && !Globals::gIsTesting) {
                // The focus arrives only once the window is active again; the field is
                // made current now, and that late arrival must not collapse the match.
                quizFld_GotFocus(int(i));
                m_focusTakenFor = int(i);
            }
            QTextCursor sel = f->textCursor();
            sel.setPosition(int(at));
            sel.setPosition(int(at + search.size()), QTextCursor::KeepAnchor);
            f->setTextCursor(sel);
            find->curField = i;
            // A match of 3 characters at index 4 stores 8, so the next call starts at index 7, the
            // character after the match.
            find->curPosition = at + 1 + search.size();
            return true;
        }
        QTextCursor none = f->textCursor();
        none.clearSelection();
        f->setTextCursor(none);
        // The next round reads curPosition again, so the stored place has to move on before the
        // loop does.
        find->increFld();
    }
    find->reinitVars();
    return false;
}

// Gives the whole text of all eight fields the current styles, replacing the bold, italic,
// underline, font and colour set by hand. The preferences must exist when this is called.
void MultCtr::updateCurrentDisplay()
{
    const QStringList &s = Globals::gPrefs->getSettings();
    if (s.size() < 6)
        return;
    const QTextCharFormat fmt = styleFormat(s);
    for (QTextEdit *f : m_quizFld) {
        QTextCursor c = f->textCursor();
        c.select(QTextCursor::Document);
        c.mergeCharFormat(fmt);
        // Going back to position 0 drops the selection that was needed for the merge, so the
        // fields do not end up fully highlighted.
        c.setPosition(0);
        f->setTextCursor(c);
    }
}
