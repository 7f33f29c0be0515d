/*
 * Puts a quiz on screen as an editable, paged document that can be restyled, printed and exported
 * as RTF. openOn makes the window; its constructor builds the named controls first, then wires
 * signals and menus, which look controls up by name. initTest writes the document and is run again
 * by the option and version buttons, each run discarding the old text together with the user's
 * edits. Builds share the include flags, ansKey, testVersNum and m_draw, which holds the order
 * drawn for the current version. Printing and export take the document as it stands, whether test
 * or answer key.
 */
#include "printing/printerRTFScrn.h"

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "controls/menus/MenuBar1.h"
#include "controls/newCnvBtn.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "model/vdrQuiz.h"
#include "platform/PrintJob.h"
#include "platform/Prompter.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/PgPrintJob.h"
#include "platform/widgets/PgScrollbar.h"
#include "platform/widgets/PgUndoManager.h"
#include "printing/DocumentMarginsWindow.h"
#include "printing/RTFScrnFind.h"
#include "styles/StyleCtr.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>

using namespace Globals;

namespace {
// Where the pointer was when the coordinates label was last written (one pair
// for the program, as the label of every document window shows the same pointer).
int g_lastX = 0;
int g_lastY = 0;

// Shown while the pointer is outside the document. The dashes stand where updateCoordinates puts
// the position in the control, the page with the position on it, and the paragraph with its
// offset.
const QString kOutside = QStringLiteral("Coordinates (---, ---) (---: ---, ---) (-, -)");

// A points value of 0 keeps the font the label already has. The plain text format makes characters
// such as < appear as typed instead of being read as rich text.
QWidget *makeLabel(QWidget *parent, Qt::Alignment align, int points = 0, bool transparent = false)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    if (points > 0) {
        QFont f = l->font();
        f.setPointSize(points);
        l->setFont(f);
    }
    if (!transparent)
        l->setAutoFillBackground(false);
    return l;
}

// Wraps makeLabel as a function that takes the parent alone, the form the table in buildWindow
// expects. The alignment and size are captured by value because the returned function outlives
// this call.
std::function<QWidget *(QWidget *)> label(Qt::Alignment align, int points = 0)
{
    return [align, points](QWidget *parent) { return makeLabel(parent, align, points); };
}

QWidget *makeMainTA(QWidget *parent)
{
    auto *t = new PagedText(parent);
    // Text inserted without a font of its own starts from this default.
    t->setDefaultFont(QStringLiteral("Arial"), 12);
    t->setBackgroundColor(QColor(0xA0, 0xAD, 0xCD));
    t->setShowMarginGuides(true, QColor(0xCA, 0xCA, 0xCA));
    t->setFrameShape(QFrame::Box);
    return t;
}

QWidget *makeBkgRect(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setStyleSheet(QStringLiteral("QFrame { background-color: #E3CEE9; border: 1px solid #000000; }"));
    return f;
}

QWidget *makeRadio(QWidget *parent)
{
    return new QRadioButton(parent);
}

QWidget *makeCheck(QWidget *parent)
{
    return new QCheckBox(parent);
}

QWidget *makeApply(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    // In a dialog, an auto-default button can be pressed by the Return key. Apply rebuilds the
    // document, so an accidental press would discard what the user has typed.
    b->setAutoDefault(false);
    return b;
}

QWidget *makeAlignMenu(QWidget *parent)
{
    auto *m = new QComboBox(parent);
    // StrongFocus accepts Tab and clicks but not the mouse wheel, which a combo box otherwise
    // accepts as a way to take the focus.
    m->setFocusPolicy(Qt::StrongFocus);
    return m;
}

QWidget *makeStyleCtr(QWidget *parent)
{
    auto *s = new StyleCtr(parent);
    // The bar itself takes no keyboard focus, so a click on it leaves the focus with the document
    // whose selection it is about to change.
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}
} // namespace

// ---- Opening -------------------------------------------------------------------------------

printerRTFScrn *printerRTFScrn::openOn(std::shared_ptr<vdrQuiz> quiz, const QList<qint64> &filtered, QWidget *over)
{
    auto *w = new printerRTFScrn(std::move(quiz), over);
    // Shown before the build because initTest, called here with keepHeading false, asks the user
    // for the question heading in a window placed over this one.
    w->show();
    // Set ahead of the build, so the questions are laid out against the final text width and are
    // not laid out again for new margins.
    w->mainTA()->setMargins(0.5, 0.5, 0.5, 0.5);
    // The list arrives as an optional that has a value even when it is empty. The build and the
    // range label therefore test for entries too, and treat an empty list as no filter.
    w->initTest(false, filtered);
    return w;
}

printerRTFScrn::printerRTFScrn(std::shared_ptr<vdrQuiz> quiz, QWidget *over)
    : VendrelWindow(
          "printerRTFScrn",
          [over] {
              Frame f;
              // A dialog of the window it blocks, so that the window manager keeps the two
              // together (minimised, restored and moved between desktops) and it in front.
              if (over)
                  f.kind = Kind::Modal;
              f.title = QStringLiteral("Vendrel Full View Screen");
              f.size = QSize(880, 760);
              f.resizable = false;
              f.maximiseBox = false;
              f.centred = false;
              return f;
          }(),
          over),
      m_quiz(std::move(quiz))
{
    // It blocks the editor it was opened from, not the program's other windows.
    if (over)
        setWindowModality(Qt::WindowModal);
    // Makes this quiz the program's current one, so code that reads gCurQuiz works on the same
    // object as this window. A null quiz leaves the current one alone.
    if (m_quiz)
        gCurQuiz = m_quiz;
    // Comes before AddMenuHandlers, which stores its handlers through m_menuBar, and before
    // Event_Open, which adds the height of the menu bar to that of the content.
    m_menuBar = installMenuBar<MenuBar1>();
    buildWindow();
    connectControls();
    AddMenuHandlers();
    Event_Open();
}

// Creates the controls from one table whose rows give the name, maker, rectangle, locked edges,
// text and point size. The accessors and connectControls find controls by these names, so a
// renamed row must be renamed there as well.
void printerRTFScrn::buildWindow()
{
    const QString none;
    // Locked to top and bottom, the document stretches when Event_Open changes the height. The
    // coordinates label is locked left and bottom, so it keeps its place beneath the document.
    const unsigned leftTopBottom = Lock::Left | Lock::Top | Lock::Bottom;
    buildControls({
        {"bkgRect", makeBkgRect, QRect(703, 207, 172, 22)},
        {"mainTA", makeMainTA, QRect(20, 44, 670, 688), leftTopBottom},
        {"Coordinates", label(Qt::AlignLeft), QRect(26, 742, 679, 12), Lock::Left | Lock::Bottom,
         QStringLiteral("Coordinates = (---, ---) (---: ---, ---)"), 10},
        {"rtfStyleCtr", makeStyleCtr, QRect(26, 2, 580, 40)},
        {"closeBtn", make<newCnvBtn>(), QRect(727, 712, 120, 29)},
        {"marginsBtn", make<newCnvBtn>(), QRect(727, 90, 120, 29)},
        {"alignMenu", makeAlignMenu, QRect(748, 38, 80, 20)},
        {"Label1", label(Qt::AlignHCenter), QRect(747, 12, 80, 20), Lock::TopLeft, QStringLiteral("Alignment")},
        {"Label2", label(Qt::AlignHCenter), QRect(708, 70, 160, 20), Lock::TopLeft,
         QStringLiteral("Set Page Margins/Size")},
        {"Label4", label(Qt::AlignHCenter), QRect(708, 139, 160, 20), Lock::TopLeft,
         QStringLiteral("Create A New Version")},
        {"newVersBtn", make<newCnvBtn>(), QRect(727, 159, 120, 29)},
        {"GroupBox1", make<QGroupBox>(), QRect(727, 279, 130, 90), Lock::TopLeft, none},
        {"displayTypeBtn0", makeRadio, QRect(737, 303, 114, 20), Lock::TopLeft, QStringLiteral("Whole Quiz")},
        {"displayTypeBtn1", makeRadio, QRect(737, 335, 114, 20), Lock::TopLeft, QStringLiteral("Answer Key")},
        {"printBtn", make<newCnvBtn>(), QRect(717, 627, 140, 29)},
        {"GroupBox2", make<QGroupBox>(), QRect(727, 400, 130, 155), Lock::TopLeft, none},
        {"Label5", label(Qt::AlignLeft), QRect(756, 424, 80, 20), Lock::TopLeft, QStringLiteral("Questions")},
        {"includeChecks0", makeCheck, QRect(737, 454, 114, 20), Lock::TopLeft, QStringLiteral("Answers")},
        {"includeChecks2", makeCheck, QRect(737, 514, 114, 20), Lock::TopLeft, QStringLiteral("Explanations")},
        {"includeChecks1", makeCheck, QRect(737, 484, 114, 20), Lock::TopLeft, QStringLiteral("Pictures")},
        {"applyBtn", makeApply, QRect(800, 390, 60, 22), Lock::TopLeft, QStringLiteral("Apply"), 10},
        {"rangeInstrLbl", label(Qt::AlignHCenter), QRect(717, 230, 143, 20), Lock::TopLeft,
         QStringLiteral("* Change range in Params *"), 10},
        {"exportRTFBtn", make<newCnvBtn>(), QRect(717, 670, 140, 29)},
        {"findReplaceBtn", make<newCnvBtn>(), QRect(717, 586, 140, 29)},
        {"rangeLbl", label(Qt::AlignHCenter), QRect(704, 208, 170, 20), Lock::TopLeft, QStringLiteral("Range..."), 10},
    });
    control<QGroupBox>(QStringLiteral("GroupBox1"))->setTitle(QStringLiteral("Display Type"));
    control<QGroupBox>(QStringLiteral("GroupBox2"))->setTitle(QStringLiteral("Include..."));
    // Starts from a copy of the label's own font, so only the family changes and the 10 points
    // given in the table stay.
    QFont small = Coordinates()->font();
    small.setFamily(QStringLiteral("geneva"));
    Coordinates()->setFont(small);
    newVersBtn()->setToolTip(
        QStringLiteral("Reshuffles the questions and answers IF those options are set in the Quiz Parameters"));

    // The scroll bars are the control's own once handed over: it places, sizes and ranges them.
    auto *v = new PgScrollbar(Qt::Vertical, mainTA());
    v->setObjectName(QStringLiteral("VScrollBar"));
    auto *h = new PgScrollbar(Qt::Horizontal, mainTA());
    h->setObjectName(QStringLiteral("HScrollBar"));
    mainTA()->setVerticalScrollbar(v);
    mainTA()->setHorizontalScrollbar(h);

    // The two radio buttons are one choice; the check boxes stand apart.
    auto *display = new QButtonGroup(this);
    // The ids match the indices of displayTypeBtn: 0 is the whole quiz and 1 the answer key.
    display->addButton(displayTypeBtn(0), 0);
    display->addButton(displayTypeBtn(1), 1);
    displayTypeBtn(0)->setChecked(true);
    // Answers and pictures start switched on and explanations off. initTest reads these boxes, so
    // they must be set before openOn makes its first build.
    includeChecks(0)->setChecked(true);
    includeChecks(1)->setChecked(true);

    // Keyboard focus in the tool column: the menu, the display type, the include options, Apply.
    QWidget *order[] = {alignMenu(),      displayTypeBtn(0), displayTypeBtn(1), includeChecks(0),
                        includeChecks(2), includeChecks(1),  applyBtn()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Joins the controls to their actions. It runs in the constructor, before the window is shown, so
// that the Open signals that set captions and the first coordinates find their receivers in place.
void printerRTFScrn::connectControls()
{
    // The caption is set when the button signals Open. The lambda keeps the bare text pointer,
    // which is sound for string literals, as they last as long as the program; a temporary string
    // must not be passed.
    auto caption = [this](const char *name, const char *text, bool action) {
        auto *b = control<newCnvBtn>(QString::fromLatin1(name));
        connect(b, &newCnvBtn::Open, this,
                [b, text, action] { b->setCaption(QString::fromLatin1(text), action, 0, false); });
    };
    caption("closeBtn", "Close", true);
    caption("marginsBtn", "Adjust", false);
    caption("newVersBtn", "Create", false);
    caption("printBtn", "Print...", false);
    caption("exportRTFBtn", "Export As RTF", false);
    caption("findReplaceBtn", "Find/Replace", false);
    auto onUp = [this](const char *name, std::function<void()> run) {
        auto *b = control<newCnvBtn>(QString::fromLatin1(name));
        connect(b, &newCnvBtn::MouseUp, this, [b, run](int, int) {
            // The button deals with its own mouse-up before the action starts, because the action
            // may close the window or hold it in a dialog until the user answers.
            b->hndlMouseUp();
            run();
        });
    };
    onUp("closeBtn", [this] { close(); });
    onUp("marginsBtn", [this] { setNewMargins(); });
    onUp("newVersBtn", [this] { newVersBtn_MouseUp(); });
    onUp("printBtn", [this] { HndlPrint(); });
    onUp("exportRTFBtn", [this] { HndlRTFExport(); });
    onUp("findReplaceBtn", [this] { findReplaceBtn_MouseUp(); });

    PagedText *ta = mainTA();
    // The pointer has not entered yet, so inControl is false: this writes the dashed text and sets
    // the remembered position to -1, -1.
    connect(ta, &PagedText::Open, this, [this] { updateCoordinates(0, 0); });
    connect(ta, &PagedText::MouseMove, this, &printerRTFScrn::updateCoordinates);
    connect(ta, &PagedText::MouseEnter, this, [this] {
        // Set before the call, since updateCoordinates chooses between real values and dashes by
        // this flag.
        inControl = true;
        updateCoordinates(0, 0);
    });
    connect(ta, &PagedText::MouseExit, this, [this] {
        inControl = false;
        updateCoordinates(0, 0);
    });
    connect(ta, &PagedText::SelectionChanged, this, &printerRTFScrn::mainTA_SelectionChanged);
    connect(ta, &PagedText::PostPageDraw, this, &printerRTFScrn::mainTA_PostPageDraw);

    // These connections carry a style choice from the bar to the selected text. The other
    // direction, from the selection to the bar, is mainTA_SelectionChanged.
    StyleCtr *bar = rtfStyleCtr();
    connect(bar, &StyleCtr::setBold, ta, &PagedText::changeBoldStyle);
    connect(bar, &StyleCtr::setItalic, ta, &PagedText::changeItalicStyle);
    connect(bar, &StyleCtr::setUline, ta, &PagedText::changeUnderlineStyle);
    connect(bar, &StyleCtr::setPlain, ta, &PagedText::changePlainStyle);
    connect(bar, &StyleCtr::setColor, ta, &PagedText::changeTextColor);
    connect(bar, &StyleCtr::setSize, ta, &PagedText::changeSize);
    connect(bar, &StyleCtr::setFont, ta, &PagedText::changeFont);

    // The rows are there from the start, so the menu shows "Left" before the first choice.
    alignMenu()->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    // The activated signal comes from a choice by the user, even of the row already shown, so
    // "Left" can be applied to another paragraph without choosing a different row first.
    connect(alignMenu(), &QComboBox::activated, this, &printerRTFScrn::alignMenu_Change);
    // The clicked signal is not sent by setChecked. initTest can therefore check the first button
    // during a build without coming back here and starting another build.
    connect(displayTypeBtn(0), &QRadioButton::clicked, this, [this] { displayTypeBtn_Action(0); });
    connect(displayTypeBtn(1), &QRadioButton::clicked, this, [this] { displayTypeBtn_Action(1); });
    connect(applyBtn(), &QPushButton::clicked, this, &printerRTFScrn::applyBtn_Action);
}

// ---- Controls ------------------------------------------------------------------------------

PagedText *printerRTFScrn::mainTA() const
{
    return control<PagedText>(QStringLiteral("mainTA"));
}
QLabel *printerRTFScrn::Coordinates() const
{
    return control<QLabel>(QStringLiteral("Coordinates"));
}
StyleCtr *printerRTFScrn::rtfStyleCtr() const
{
    return control<StyleCtr>(QStringLiteral("rtfStyleCtr"));
}
QComboBox *printerRTFScrn::alignMenu() const
{
    return control<QComboBox>(QStringLiteral("alignMenu"));
}
newCnvBtn *printerRTFScrn::newVersBtn() const
{
    return control<newCnvBtn>(QStringLiteral("newVersBtn"));
}
// The index becomes part of the control's name, so 0 gives "displayTypeBtn0". The table in
// buildWindow has rows for 0 and 1.
QRadioButton *printerRTFScrn::displayTypeBtn(int index) const
{
    return control<QRadioButton>(QStringLiteral("displayTypeBtn%1").arg(index));
}
// Index 0 is answers, 1 pictures and 2 explanations. The captions in buildWindow and the flags
// read in initTest and applyBtn_Action rely on this numbering, which is not the order of the table
// rows.
QCheckBox *printerRTFScrn::includeChecks(int index) const
{
    return control<QCheckBox>(QStringLiteral("includeChecks%1").arg(index));
}
QPushButton *printerRTFScrn::applyBtn() const
{
    return control<QPushButton>(QStringLiteral("applyBtn"));
}
QLabel *printerRTFScrn::rangeLbl() const
{
    return control<QLabel>(QStringLiteral("rangeLbl"));
}

// ---- Window events -------------------------------------------------------------------------

void printerRTFScrn::Event_Open()
{
    // The standard height; the width stays as built. The document area follows the height.
    const int height = qMax(gStrdScrnHgt, frame().minSize.height());
    content()->setFixedSize(frame().size.width(), height);
    const int barHeight = bar() ? bar()->sizeHint().height() : 0;
    resize(frame().size.width(), height + barHeight);
    int top = 50;
    int left = 0;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // Centred, but at least 50 from the top. With 1040 available and a height of 760 the
        // result is (1040 - 760) / 2 = 140; with 800 available it would be 20, so 50 is used.
        // Without a primary screen the starting values 50 and 0 stand.
        top = qMax(50, (avail.height() - height) / 2);
        left = avail.left() + (avail.width() - width()) / 2;
    }
    move(left, top);
}

void printerRTFScrn::closed()
{
    // myFindScrn is a QPointer and turns null when the find window is deleted, so the first test
    // covers a window that was never opened as well as one already gone.
    if (myFindScrn && myFindScrn->windowOpen)
        myFindScrn->close();
}

// ---- Building ------------------------------------------------------------------------------

void printerRTFScrn::initTest(bool keepHeading, const std::optional<QList<qint64>> &list)
{
    PagedText *ta = mainTA();
    // The earlier state is kept and put back after the writing, so a caller that had already held
    // updates back does not find them switched on again.
    const bool was = ta->setInhibitUpdates(true);
    // Every build shows the test, so the display type and the print item name what is shown.
    displayTypeBtn(0)->setChecked(true);
    isAnsKey = false;
    ta->deleteAll();
    // The boxes take effect here, at build time. Ticking one changes nothing on screen until the
    // next build.
    inclAnswers = includeChecks(0)->isChecked();
    inclPics = includeChecks(1)->isChecked();
    inclExpl = includeChecks(2)->isChecked();
    // showQuizLoop appends the key entries question by question. Entries left from the last build
    // would push the new ones down, and showAnsKey would pair them with the wrong numbers.
    ansKey.clear();
    // Cleared after deleteAll, so that a step recorded for the deletion goes too and Undo does not
    // lead back into the previous paper.
    ta->getUndoManager()->clear();
    // Asked before the questions are written, each question finds its page as it is written,
    // and the document is laid out once.
    ta->getDoc()->keepGroupsOnPages();
    showQuizLoop(ta->getDoc(), keepHeading, list);
    ta->setInhibitUpdates(was);
    ta->updateFull();
    // Comes after the writing because, for a random selection, the label counts the take order
    // that the build has just set in the quiz.
    setRangeLabel(list);
}

void printerRTFScrn::setRangeLabel(const std::optional<QList<qint64>> &list)
{
    QLabel *range = rangeLbl();
    if (list && !list->isEmpty()) {
        QPalette p = range->palette();
        p.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
        range->setPalette(p);
        range->setText(QStringLiteral("FILTERED VIEW"));
        // A new version is built without the filter, so the button is taken away while a filtered
        // view is shown. The next build without a list brings it back.
        newVersBtn()->hide();
        return;
    }
    // The range of a later build is no filtered view: the label's own colour again.
    range->setPalette(QPalette());
    if (m_quiz) {
        const qParams &params = m_quiz->myParams;
        if (params.giveMethod == 0)
            // A range that was never set runs to the last question.
            range->setText(QStringLiteral("Displaying #'s %1 to %2")
                               .arg(params.seqLo + 1)
                               .arg(qMin<qint64>(params.seqHi, m_quiz->getTotalQs()) + 1));
        else
            range->setText(QStringLiteral("Displaying %1 random questions").arg(m_quiz->getTakeArray().size()));
    }
    newVersBtn()->show();
}

void printerRTFScrn::newVersBtn_MouseUp()
{
    // The next letter names a new paper: its build draws anew.
    m_building = &m_filteredDraw;
    m_draw.reset();
    // The number becomes the version letter through getLeadStr: 0 is A, 1 is B, 25 is Z and 26 is
    // AA.
    ++testVersNum;
    initTest(true, std::nullopt);
}

// Switches between the paper and its key. The key is written from the entries that the last build
// left in ansKey, so it needs no new build; going back to the quiz does build again, without a
// filter, and edits made to either view are lost.
void printerRTFScrn::displayTypeBtn_Action(int index)
{
    if (index == 0) {
        mainTA()->deleteAll();
        isAnsKey = false;
        initTest(true, std::nullopt);
    }
    if (index == 1) {
        mainTA()->deleteAll();
        // Set before the key is written; Event_EnableMenuItems reads it to name the print item.
        isAnsKey = true;
        showAnsKey();
    }
}

void printerRTFScrn::applyBtn_Action()
{
    inclAnswers = includeChecks(0)->isChecked();
    inclPics = includeChecks(1)->isChecked();
    inclExpl = includeChecks(2)->isChecked();
    // Passing no list means the whole quiz range is shown, even if the window was opened on a
    // filtered view. The heading is kept, so the user is not asked for it again.
    initTest(true, std::nullopt);
}

// ---- Editing tools -------------------------------------------------------------------------

void printerRTFScrn::mainTA_SelectionChanged()
{
    PagedText *ta = mainTA();
    rtfStyleCtr()->setStyleCtrls(ta->selectionFontName(), ta->selectionBold(false), ta->selectionItalic(false),
                                 ta->selectionUnderline(false), QColor(0, 0, 0), ta->selectionFontSize());
}

void printerRTFScrn::alignMenu_Change(int row)
{
    PagedText *ta = mainTA();
    // The rows follow the order in which connectControls adds them: left, center, right. Both
    // places must change together.
    switch (row) {
    case 0:
        ta->changeLeftAlignment();
        break;
    case 1:
        ta->changeCenterAlignment();
        break;
    case 2:
        ta->changeRightAlignment();
        break;
    default:
        break;
    }
}

void printerRTFScrn::updateCoordinates(int x, int y)
{
    // Outside the document the position passed in is ignored. Enter, exit and open all send 0, 0
    // merely to have the label rewritten.
    if (!inControl) {
        Coordinates()->setText(kOutside);
        // Entering sends 0, 0, which would look like an unchanged position and be skipped if the
        // pair still held 0, 0. The value -1, -1 makes that first call write the label.
        g_lastX = g_lastY = -1;
        return;
    }
    const QString head = QStringLiteral("Coordinates (%1, %2) ").arg(x).arg(y);
    if (x == g_lastX && y == g_lastY)
        return;
    PagedText *ta = mainTA();
    int page = 0, pageX = 0, pageY = 0;
    const bool onPage = ta->convertDisplayToPageCoordinates(QPoint(x, y), page, pageX, pageY);
    // The page width at the current display scale, so that it can be compared with pageX. A point
    // on either side edge or beyond it gets dashes in place of page values.
    const int limit = int(ta->getDoc()->getPageWidthLength() * ta->getDisplayScale());
    if (onPage && pageX > 0 && pageX < limit) {
        QString paragraph = QStringLiteral("-"), offset = QStringLiteral("-");
        // Paragraph and offset stay as dashes when the point matches no text, while the page
        // position is still shown.
        if (const auto at = ta->getDoc()->findXYOffset(x, y)) {
            paragraph = QString::number(at->paragraph);
            offset = QString::number(at->offset);
        }
        Coordinates()->setText(
            head + QStringLiteral("(%1 : %2, %3) (%4, %5)").arg(page).arg(pageX).arg(pageY).arg(paragraph, offset));
    } else {
        Coordinates()->setText(head + QStringLiteral(" (---: ---, ---) (-, -)"));
    }
    g_lastX = x;
    g_lastY = y;
}

// ---- Page size and margins -----------------------------------------------------------------

void printerRTFScrn::setNewMargins()
{
    PgDocument *doc = mainTA()->getDoc();
    // Remembered because getMargins writes straight into pageSize; without the old row there would
    // be no telling whether the size was changed.
    const int previous = pageSize;
    DocumentMarginsWindow dialog(doc->getLeftMargin(), doc->getRightMargin(), doc->getTopMargin(),
                                 doc->getBottomMargin(), pageSize, this);
    dialog.exec();
    // Leaving without a result returns before pageSize or the document has been touched.
    if (!dialog.getResult())
        return;
    double left, right, top, bottom;
    dialog.getMargins(left, right, top, bottom, pageSize);
    const auto &sizes = DocumentMarginsWindow::pageSizes();
    // The page is resized only for a different row that lies within the list. The margins follow,
    // so they are applied to the page at its new size.
    if (pageSize != previous && pageSize >= 0 && pageSize < sizes.size())
        mainTA()->setPageSize(sizes.at(pageSize).width, sizes.at(pageSize).height);
    mainTA()->setMargins(left, right, top, bottom);
}

// ---- Find and replace ----------------------------------------------------------------------

void printerRTFScrn::findReplaceBtn_MouseUp()
{
    // The open find window comes forward rather than a second one over it.
    if (myFindScrn && myFindScrn->isVisible() && !myFindScrn->isClosing()) {
        myFindScrn->raise();
        myFindScrn->activateWindow();
        return;
    }
    // The pointer only watches the window and does not own it. A find window that is hidden or
    // already closing is not reused, and a new one takes its place.
    myFindScrn = new RTFScrnFind(mainTA(), this);
}

// ---- Print and export ----------------------------------------------------------------------

void printerRTFScrn::HndlPrint()
{
    QString setupText;
    // The page setup comes first, as the print dialog is given its text. If none is obtained,
    // nothing is printed.
    if (!gGetPrinterSetup(setupText))
        return;
    const std::unique_ptr<PrintJob> job =
        Prompter::instance().print(gStripFileExt(m_quiz ? m_quiz->quizName : QString()), setupText, true);
    // With no job there is nothing to print, and the method ends without a message; the message
    // below is kept for a job that fails.
    if (!job)
        return;
    // pages works on the job by reference. Being declared after it, pages is destroyed first, so
    // the job outlasts it.
    PgPrintJob pages(*job);
    if (!pages.isActive() || !mainTA()->print(pages, job->pageLayout(), -1, -1))
        gShowMsg(true, QStringLiteral("The document could not be printed."),
                 QStringLiteral("The printer could not be started."));
}

void printerRTFScrn::HndlRTFExport()
{
    QString path = Prompter::instance().saveFile(
        QStringLiteral("Export As RTF"), QStringLiteral("Save RTF File As..."), gDocumentsFolder(),
        gStripFileExt(m_quiz ? m_quiz->quizName : QString()) + QStringLiteral(".rtf"),
        FileTypes1::dialogFilter(QStringLiteral("application/rtf")));
    if (path.isEmpty())
        return;
    // The dialog gives ".rtf" only to a name typed with no extension at all ("Unit 3.5 key"
    // has one, to its eyes), and asks only about the name it returns: a file of the
    // lengthened name is asked about here.
    const QString suffix = QStringLiteral(".rtf");
    // The comparison ignores case, so "Key.RTF" is kept as it is, while "Unit 3.5 key" becomes
    // "Unit 3.5 key.rtf" and is then checked against the files already there.
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) {
        path += suffix;
        if (QFileInfo::exists(path)) {
            Prompter::Question q;
            q.caution = true;
            q.message = QStringLiteral("A file named \"") + QFileInfo(path).fileName() +
                        QStringLiteral("\" already exists. Do you want to replace it?");
            q.explanation = QStringLiteral("An RTF file is saved with \".rtf\" at the end of its name.");
            q.action = QStringLiteral("Replace");
            q.cancel = QStringLiteral("Cancel");
            q.escape = Prompter::Cancel;
            // Any answer other than Replace, the Escape key included, leaves the existing file as
            // it is.
            if (Prompter::instance().ask(q) != Prompter::Action)
                return;
        }
    }
    // QSaveFile writes to a temporary file and puts it under the chosen name at commit. If
    // opening, writing or committing fails, the later steps are skipped, an earlier file of that
    // name is kept and the alert appears.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !mainTA()->getDoc()->writeRTF(out) || !out.commit())
        Prompter::instance().alert(QStringLiteral("There was an error exporting the file."));
}

// ---- Menus ---------------------------------------------------------------------------------

void printerRTFScrn::AddMenuHandlers()
{
    MenuBar1 *bar = m_menuBar;
    // Adapts an action without a result to the menu's handler form, which returns a bool. run is
    // copied into the handler because this local copy ends with the method.
    auto handle = [bar](const char *item, std::function<void()> run) {
        bar->setHandler(QString::fromLatin1(item), [run] {
            run();
            return true;
        });
    };
    handle("FileClose", [this] { close(); });
    handle("FilePrint", [this] { HndlPrint(); });
    handle("FilePageSetup", [] { obtainPrinterSettings(); });
    handle("FileExportNames", [this] { HndlRTFExport(); });
    handle("EditSelectAll", [this] { mainTA()->selectAll(); });
    handle("FileQuit", [this] { quitFromHere(); });
    handle("HelpHelp", [] { helpScrn2::showTopic(HelpTopic::PrintingQuizzes); });
    for (const char *item : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear"}) {
        PagedText *ta = mainTA();
        const QString name = QString::fromLatin1(item);
        // One handler serves all six items and picks the operation by name. The last branch is
        // EditClear, so an item added to the list needs a branch of its own or it will delete the
        // selection.
        bar->setHandler(
            name,
            [ta, name] {
                if (name == u"EditUndo")
                    ta->undo();
                else if (name == u"EditRedo")
                    ta->redo();
                else if (name == u"EditCut")
                    ta->cut();
                else if (name == u"EditCopy")
                    ta->copy();
                else if (name == u"EditPaste")
                    ta->paste();
                else
                    ta->deleteSelection();
                return true;
            },
            ta);
    }
    connect(bar, &NamedMenuBar::Event_EnableMenuItems, this, &printerRTFScrn::Event_EnableMenuItems);
    // Called last, once the handlers and the connection above are in place, so that this first
    // update already finds them.
    bar->updateMenuItems();
}

void printerRTFScrn::Event_EnableMenuItems()
{
    // Each item is looked up by name and skipped when the lookup gives null.
    if (QAction *a = m_menuBar->item(QStringLiteral("EditRedo")))
        a->setEnabled(true);
    if (QAction *a = m_menuBar->item(QStringLiteral("FilePrint")))
        a->setText(isAnsKey ? QStringLiteral("Print Key") : QStringLiteral("Print Test"));
    if (QAction *a = m_menuBar->item(QStringLiteral("FileExportNames")))
        a->setText(QStringLiteral("Export As RTF"));
}
