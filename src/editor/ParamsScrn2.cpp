/*
 * Shows the current quiz's parameters in a modal sheet and writes them back to gCurQuiz. The
 * constructor builds the controls, connects the handlers and then fills the fields through
 * scrnSetup, which counts on those handlers to show and hide what belongs to a choice. Some
 * choices, such as the give type, the category set and the lock picture, change the quiz at once;
 * most other fields reach it through setValues, after the verify methods accept them. commitSave
 * adds the question about replacing a file and tells the caller, and closing the window another
 * way runs it too.
 */
#include "editor/ParamsScrn2.h"

#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/StudentPassword.h"
#include "controls/ControlMakers.h"
#include "controls/ghostEF.h"
#include "controls/newCnvBtn.h"
#include "editor/catsToGiveScrn.h"
#include "editor/classesToAllowScrn.h"
#include "editor/customOrderScrn.h"
#include "editor/editCatsScrn.h"
#include "editor/giveTypeBtn.h"
#include "maintenance/ModalRun.h"
#include "model/NumberText.h"
#include "model/vdrQuiz.h"
#include "panels/PanelPictures.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "styles/setStyleScrn.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Globals;

// The lock pictures live in the editor's resources.
static void initParamsPictures()
{
    // Q_INIT_RESOURCE declares a function of its own, so it cannot be used inside a namespace;
    // this small function therefore stands outside the one below. Without the call, resources
    // linked in from a static library may not be registered.
    Q_INIT_RESOURCE(editor_resources);
}

namespace {

const QString kQuizExt = QStringLiteral(".vdr2");
const QString kNamePlaceholder = QStringLiteral("Name Your Quiz");
const QString kNoticePlaceholder = QStringLiteral("Enter your notice");
const QString kEmailPlaceholder = QStringLiteral("Enter email address");
const QString kNoCategorySet = QStringLiteral("No Categories");
// The most seconds a time limit can hold (the quiz file keeps 16 bits): 1092 minutes 15 seconds.
constexpr qint64 kMaxSeconds = 0xFFFF;
const QColor kHelpBlue(21, 5, 255);

// The index is the give type itself: the number stored in myParams.giveMethod, the button's id in
// m_give and the row in kGiveRowTops. Reordering one of these alone would attach a caption to
// another type.
const char *const kGiveCaptions[] = {"Sequential Order", "Random Order", "Random Using Selected Categories",
                                     "Use Custom Sequential Order", "Random by 'Difficulty Level'"};
// The rows of the give types inside their group box, and the lock canvas's two places.
const int kGiveRowTops[] = {24, 60, 94, 132, 168};
// Both places are in GroupBox1's own coordinates, unlike the layout numbers that pass through
// inBox. The first begins three pixels above its row, which starts at 24, and the second one pixel
// above the row at 60.
const QRect kLockOnRange(450, 21, 24, 24);
const QRect kLockOnTotal(450, 59, 24, 24);

// A number typed into a field: the whole number it begins with, 0 for none.
qint64 fieldNumber(const QLineEdit *f)
{
    // An empty field therefore counts as 0, which is below the first question number and adds
    // nothing to a time limit.
    return NumberText::leadingIntegerOr0(f->text());
}

// Steps a box's caption size down until it fits beside its indicator.
void fitCaption(QAbstractButton *b)
{
    QFont f = b->font();
    // Eight is the floor: a caption still too wide at that size keeps it. The 28 pixels are the
    // room left for the indicator.
    while (Fonts::size(f) > 8 && QFontMetrics(f).horizontalAdvance(b->text()) + 28 > b->width())
        Fonts::setSize(f, Fonts::size(f) - 1);
    b->setFont(f);
}

QWidget *makeParamsBox(QWidget *parent)
{
    auto *b = new QGroupBox(parent);
    QFont f = b->font();
    f.setItalic(true);
    Fonts::setSize(f, 12);
    b->setFont(f);
    return b;
}

QWidget *makeParamsTabs(QWidget *parent)
{
    auto *tabs = new QTabWidget(parent);
    // The pages stay empty: each page's group boxes stand over the panel at window places.
    tabs->addTab(new QWidget, QStringLiteral("'Give' Options"));
    tabs->addTab(new QWidget, QStringLiteral("Behavior"));
    return tabs;
}

QWidget *makeParamsSmallBtn(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    // With auto default on, Return pressed elsewhere in a dialog could trigger this button.
    b->setAutoDefault(false);
    return b;
}

QWidget *makeParamsBoxBtn(QWidget *parent)
{
    return new QCheckBox(parent);
}

QWidget *makeParamsLock(QWidget *parent)
{
    auto *c = new Canvas(parent);
    c->setAttribute(Qt::WA_TranslucentBackground);
    // Clicking the lock does not take the focus away from the number field beside it.
    c->setFocusPolicy(Qt::NoFocus);
    c->setCursor(Qt::PointingHandCursor);
    c->setToolTip(QStringLiteral("Shows whether Point Total is locked to the Difficulty Total. Click to change."));
    return c;
}

QWidget *makeParamsHelpLabel(QWidget *parent)
{
    // ControlMakers::label returns a maker, which is called here at once for parent. A QLabel has
    // no clicked signal, so clicks on it are picked up in eventFilter.
    QWidget *l = ControlMakers::label(Qt::AlignLeft | Qt::AlignVCenter, kHelpBlue)(parent);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

std::function<QWidget *(QWidget *)> giveTypeMaker(int index)
{
    // The index is captured by value because the maker runs later, when the control table is
    // built.
    return [index](QWidget *parent) -> QWidget * {
        auto *b = new giveTypeBtn(index, parent);
        b->setText(QString::fromLatin1(kGiveCaptions[index]));
        return b;
    };
}

// A place given in window coordinates, as the layout gives it, inside a group box at box.
QRect inBox(const QRect &box, int left, int top, int width, int height)
{
    // For example, LoQFld at window place (351, 255) in kBox1, whose corner is (50, 231), lands at
    // (301, 24).
    return QRect(left - box.left(), top - box.top(), width, height);
}

// kBox1 and kBox2 cover much of the same area. They belong to different tab pages, and the page
// handler in connectHandlers shows one of them at a time.
const QRect kBox1(50, 231, 550, 214);
const QRect kBox2(50, 236, 550, 424);
const QRect kBox3(50, 462, 550, 62);
const QRect kBox4(50, 78, 550, 82);
const QRect kBox5(50, 25, 550, 44);
const QRect kBox6(50, 541, 550, 95);

} // namespace

// Defines a getter that looks its control up by object name on each call. The method's name
// doubles as that object name, so renaming one means renaming the entry in buildWindow too. A name
// that is not there, or a type that does not match, gives null, and the code here calls through
// the result directly.
#define PARAMS_CONTROL(Type, name)                                                                                     \
    Type *ParamsScrn2::name() const                                                                                    \
    {                                                                                                                  \
        return named<Type>(#name);                                                                                     \
    }

template <class T> T *ParamsScrn2::named(const char *name) const
{
    // findChild searches the whole tree below content(), so controls nested in the group boxes are
    // found as well as the boxes themselves.
    return content()->findChild<T *>(QString::fromLatin1(name));
}

PARAMS_CONTROL(QGroupBox, GroupBox4)
PARAMS_CONTROL(QLabel, totalQsTxt)
PARAMS_CONTROL(QLabel, totalPtsTxt)
PARAMS_CONTROL(QLabel, totalAvgTxt)
PARAMS_CONTROL(QPushButton, recalcBtn)
PARAMS_CONTROL(QLabel, Label1)
PARAMS_CONTROL(QLabel, Label2)
PARAMS_CONTROL(QLabel, Label3)
PARAMS_CONTROL(QGroupBox, GroupBox5)
PARAMS_CONTROL(QLabel, Label4)
PARAMS_CONTROL(QLineEdit, titleTxt)
PARAMS_CONTROL(QTabWidget, TabPanel1)
PARAMS_CONTROL(QGroupBox, GroupBox3)
PARAMS_CONTROL(QPushButton, editCatBtn)
PARAMS_CONTROL(QComboBox, categoriesMenu)
PARAMS_CONTROL(QLabel, StaticText9)
PARAMS_CONTROL(QGroupBox, GroupBox1)
PARAMS_CONTROL(QLineEdit, LoQFld)
PARAMS_CONTROL(QLineEdit, HiQFld)
PARAMS_CONTROL(QLabel, StaticText2)
PARAMS_CONTROL(QLabel, StaticText3)
PARAMS_CONTROL(QPushButton, selCatsBtn)
PARAMS_CONTROL(QLineEdit, RndOrdFld)
PARAMS_CONTROL(QLabel, StaticText1)
PARAMS_CONTROL(QPushButton, setCustomOrdBtn)
PARAMS_CONTROL(QLabel, Label6)
PARAMS_CONTROL(QLineEdit, LoDiffFld)
PARAMS_CONTROL(QLabel, Label7)
PARAMS_CONTROL(QLineEdit, HiDiffFld)
PARAMS_CONTROL(Canvas, showLockCnv)
PARAMS_CONTROL(QGroupBox, GroupBox2)
PARAMS_CONTROL(QLineEdit, quesMinFld)
PARAMS_CONTROL(QLineEdit, quesSecFld)
PARAMS_CONTROL(QLineEdit, totMinFld)
PARAMS_CONTROL(QLineEdit, totSecFld)
PARAMS_CONTROL(QCheckBox, EnabledBtn)
PARAMS_CONTROL(QCheckBox, AllowNotBtn)
PARAMS_CONTROL(QCheckBox, VaryAnsBtn)
PARAMS_CONTROL(QCheckBox, quesTimeBtn)
PARAMS_CONTROL(QLabel, StaticText4)
PARAMS_CONTROL(QLabel, StaticText5)
PARAMS_CONTROL(QCheckBox, AllowPreGRevBtn)
PARAMS_CONTROL(QCheckBox, TotTimeBtn)
PARAMS_CONTROL(QLabel, StaticText6)
PARAMS_CONTROL(QLabel, StaticText7)
PARAMS_CONTROL(QCheckBox, seeScBtn)
PARAMS_CONTROL(QCheckBox, seeRevBtn)
PARAMS_CONTROL(QLineEdit, noticeFld)
PARAMS_CONTROL(QCheckBox, emailBtn)
PARAMS_CONTROL(ghostEF, emailFld)
PARAMS_CONTROL(QLabel, StaticText8)
PARAMS_CONTROL(QPushButton, setClassesBtn)
PARAMS_CONTROL(QCheckBox, allowExBtn)
PARAMS_CONTROL(QLineEdit, pwFld)
PARAMS_CONTROL(QLabel, Label5)
PARAMS_CONTROL(QLabel, whatsthisLabel)
PARAMS_CONTROL(QCheckBox, lockPtsBtn)
PARAMS_CONTROL(QLabel, whatisthis2)
PARAMS_CONTROL(QGroupBox, GroupBox6)
PARAMS_CONTROL(QLabel, Label8)
PARAMS_CONTROL(QPushButton, convertStyleBtn)
PARAMS_CONTROL(QPushButton, chgStyleBtn)
PARAMS_CONTROL(newCnvBtn, saveBtn)
PARAMS_CONTROL(newCnvBtn, useDefaultBtn)

giveTypeBtn *ParamsScrn2::giveTypeBtnAt(int index) const
{
    // The temporary bytes behind qPrintable live until the full expression ends, long enough for
    // named to turn them into a QString. Index 2 asks for "giveTypeBtn2"; an index outside 0 to 4
    // finds nothing.
    return named<giveTypeBtn>(qPrintable(QStringLiteral("giveTypeBtn%1").arg(index)));
}

QString ParamsScrn2::passwordMask()
{
    // A fixed text, so the field shows nothing of the password, not even its length. Whether the
    // mask stands is told by m_passwordKept, not by comparing the field with this text.
    return QStringLiteral("********");
}

// Returns true when the parameters were saved before the window closed. The answer is kept in this
// stack frame and set through the paramsSaved signal, because the window deletes itself on close
// and must not be touched once showAndWait returns.
bool ParamsScrn2::showMe(QWidget *editor, std::function<void()> onSaved)
{
    auto *w = new ParamsScrn2(editor);
    w->m_onSaved = std::move(onSaved);
    bool saved = false;
    connect(w, &ParamsScrn2::paramsSaved, w, [&saved] { saved = true; });
    ModalRun::showAndWait(w, w->m_loop);
    return saved;
}

// The order of the steps matters. The controls must exist before they are connected, and the
// handlers must be connected before scrnSetup, whose setChecked calls rely on them to show the
// fields of the chosen give type.
ParamsScrn2::ParamsScrn2(QWidget *parent)
    : VendrelWindow(
          "ParamsScrn2",
          [] {
              Frame f;
              f.kind = Kind::Sheet;
              f.title = QStringLiteral("Quiz Parameters");
              f.size = QSize(650, 740);
              f.minSize = f.size;
              f.maxSize = f.size;
              f.resizable = false;
              f.titleBar = false;
              f.closeBox = false;
              f.minimiseBox = false;
              f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    initParamsPictures();
    // Taken before the window can rename the quiz: confirmReplace needs this name to recognise the
    // quiz's own file.
    m_openedName = gCurQuiz ? gCurQuiz->quizName : QString();
    buildWindow();
    connectHandlers();
    LoQFld_Open();
    HiQFld_Open();
    saveBtn()->setCaption(QStringLiteral("Save"), true, 0, false);
    useDefaultBtn()->setCaption(QStringLiteral("Use Defaults"), false, 0, false);
    scrnSetup();
    // The name field's placeholder stays in sight until the author goes there.
    TabPanel1()->setFocus();
}

ParamsScrn2::~ParamsScrn2() = default;

// Builds in two stages: first the group boxes, the tab panel and the bottom buttons on the window,
// then a control table inside each box, since table() finds its box by name. TabPanel1 comes ahead
// of the boxes that lie over it because Qt stacks later siblings above earlier ones.
void ParamsScrn2::buildWindow()
{
    const auto left = ControlMakers::label(Qt::AlignLeft | Qt::AlignVCenter);
    const auto right = ControlMakers::label(Qt::AlignRight | Qt::AlignVCenter);
    const auto centre = ControlMakers::label(Qt::AlignHCenter | Qt::AlignVCenter);
    const auto field = ControlMakers::field();
    buildControls({
        {"GroupBox4", makeParamsBox, kBox4},
        {"GroupBox5", makeParamsBox, kBox5},
        {"TabPanel1", makeParamsTabs, QRect(50, 191, 550, 477)},
        {"GroupBox3", makeParamsBox, kBox3},
        {"GroupBox1", makeParamsBox, kBox1},
        {"GroupBox2", makeParamsBox, kBox2, Lock::TopLeft, QString(), 0, false, false},
        {"GroupBox6", makeParamsBox, kBox6},
        {"saveBtn", make<newCnvBtn>(), QRect(470, 680, 120, 29)},
        {"useDefaultBtn", make<newCnvBtn>(), QRect(50, 680, 120, 29)},
    });
    const struct
    {
        const char *name;
        const char *title;
    } titles[] = {{"GroupBox1", "Quiz Taking Options"}, {"GroupBox2", "Quiz Parameters"},
                  {"GroupBox3", "Quiz Categories"},     {"GroupBox4", "Quiz Statistics"},
                  {"GroupBox5", "Quiz Name"},           {"GroupBox6", "Universal Styling"}};
    for (const auto &t : titles)
        named<QGroupBox>(t.name)->setTitle(QString::fromLatin1(t.title));

    // Fills one group box and keeps its table in m_boxTables, where setBts_FldsVisible later looks
    // up the one of GroupBox1 to move the lock picture.
    auto table = [this](const char *box, std::initializer_list<ControlSpec> specs) {
        auto *b = named<QGroupBox>(box);
        auto *t = new ControlTable(b, b->size());
        t->build(specs);
        m_boxTables.insert(QString::fromLatin1(box), t);
        // The box's italic caption font is its own: its controls take the plain one.
        for (QWidget *w : b->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            QFont f = w->font();
            f.setItalic(false);
            w->setFont(f);
        }
    };
    table("GroupBox4",
          {
              {"totalQsTxt", left, inBox(kBox4, 275, 98, 80, 20)},
              {"totalPtsTxt", left, inBox(kBox4, 275, 126, 60, 20)},
              {"totalAvgTxt", left, inBox(kBox4, 440, 126, 80, 20)},
              {"recalcBtn", makeParamsSmallBtn, inBox(kBox4, 490, 96, 100, 22), Lock::TopLeft,
               QStringLiteral("Recalc Stats"), 10},
              {"Label1", left, inBox(kBox4, 60, 98, 212, 20), Lock::TopLeft,
               QStringLiteral("Total Questions Available:")},
              {"Label2", left, inBox(kBox4, 60, 126, 212, 20), Lock::TopLeft, QStringLiteral("Total Points Selected:")},
              {"Label3", right, inBox(kBox4, 340, 126, 96, 20), Lock::TopLeft, QStringLiteral("Value/Point:")},
          });
    table("GroupBox5",
          {
              {"Label4", left, inBox(kBox5, 60, 43, 130, 22), Lock::TopLeft, QStringLiteral("Parameters For:")},
              {"titleTxt", field, inBox(kBox5, 193, 43, 397, 22)},
          });
    table("GroupBox3",
          {
              {"editCatBtn", makeParamsSmallBtn, inBox(kBox3, 440, 486, 80, 22), Lock::TopLeft,
               QStringLiteral("Add/Edit..."), 10},
              {"categoriesMenu", make<QComboBox>(), inBox(kBox3, 175, 486, 250, 22)},
              {"StaticText9", left, inBox(kBox3, 60, 486, 110, 22), Lock::TopLeft, QStringLiteral("Category Set:"), 12},
          });
    // Rows in window coordinates: kGiveRowTops is relative to the box, whose top is 231, so r1 is
    // 255 and r5 is 399. inBox takes the 231 off again.
    const int r1 = 231 + kGiveRowTops[0], r2 = 231 + kGiveRowTops[1], r3 = 231 + kGiveRowTops[2],
              r4 = 231 + kGiveRowTops[3], r5 = 231 + kGiveRowTops[4];
    table("GroupBox1",
          {
              {"LoQFld", field, inBox(kBox1, 351, r1, 44, 22), Lock::TopLeft, QString(), 12},
              {"HiQFld", field, inBox(kBox1, 430, r1, 44, 22), Lock::TopLeft, QString(), 12},
              {"giveTypeBtn0", giveTypeMaker(0), inBox(kBox1, 60, r1, 180, 22), Lock::TopLeft, QString(), 12},
              {"StaticText2", right, inBox(kBox1, 240, r1, 106, 22), Lock::TopLeft, QStringLiteral("Range:  From"), 12},
              {"StaticText3", centre, inBox(kBox1, 397, r1, 31, 22), Lock::TopLeft, QStringLiteral("to"), 12},
              {"selCatsBtn", makeParamsSmallBtn, inBox(kBox1, 385, r3, 194, 22), Lock::TopLeft,
               QStringLiteral("Select Categories To Give..."), 10, false, false},
              {"giveTypeBtn2", giveTypeMaker(2), inBox(kBox1, 60, r3, 300, 22), Lock::TopLeft, QString(), 12, false,
               true, false},
              {"RndOrdFld", field, inBox(kBox1, 430, r2, 44, 22), Lock::TopLeft, QString(), 12},
              {"StaticText1", right, inBox(kBox1, 220, r2, 205, 22), Lock::TopLeft,
               QStringLiteral("Total Questions to Give:"), 12},
              {"giveTypeBtn1", giveTypeMaker(1), inBox(kBox1, 60, r2, 160, 22), Lock::TopLeft, QString(), 12},
              {"giveTypeBtn3", giveTypeMaker(3), inBox(kBox1, 60, r4, 300, 22), Lock::TopLeft, QString(), 12},
              {"setCustomOrdBtn", makeParamsSmallBtn, inBox(kBox1, 385, r4, 194, 22), Lock::TopLeft,
               QStringLiteral("Set Custom Question Order"), 10, false, false},
              {"giveTypeBtn4", giveTypeMaker(4), inBox(kBox1, 60, r5, 270, 22)},
              {"Label6", right, inBox(kBox1, 330, r5, 96, 22), Lock::TopLeft, QStringLiteral("Range: Level")},
              {"LoDiffFld", field, inBox(kBox1, 430, r5, 44, 22)},
              {"Label7", centre, inBox(kBox1, 476, r5, 30, 22), Lock::TopLeft, QStringLiteral("to")},
              {"HiDiffFld", field, inBox(kBox1, 508, r5, 44, 22)},
              {"showLockCnv", makeParamsLock, kLockOnRange},
          });
    // Rows of GroupBox2 in window coordinates, b1 to b12 from top to bottom. The entries of the
    // table below do not follow that order.
    const int b1 = 254, b2 = 292, b3 = 329, b4 = 362, b5 = 395, b6 = 432, b7 = 456, b8 = 487, b9 = 513, b10 = 548,
              b11 = 584, b12 = 620;
    table("GroupBox2",
          {
              {"quesMinFld", field, inBox(kBox2, 318, b5, 44, 22), Lock::TopLeft, QString(), 12},
              {"quesSecFld", field, inBox(kBox2, 400, b5, 44, 22), Lock::TopLeft, QString(), 12},
              {"totMinFld", field, inBox(kBox2, 318, b6, 44, 22), Lock::TopLeft, QString(), 12},
              {"totSecFld", field, inBox(kBox2, 400, b6, 44, 22), Lock::TopLeft, QString(), 12},
              {"EnabledBtn", makeParamsBoxBtn, inBox(kBox2, 55, b1, 215, 22), Lock::TopLeft,
               QStringLiteral("Quiz Enabled"), 12},
              {"AllowNotBtn", makeParamsBoxBtn, inBox(kBox2, 55, b2, 222, 22), Lock::TopLeft,
               QStringLiteral("Show notice for this quiz?"), 12},
              {"VaryAnsBtn", makeParamsBoxBtn, inBox(kBox2, 55, b4, 222, 22), Lock::TopLeft,
               QStringLiteral("Vary order of the answers?"), 12},
              {"quesTimeBtn", makeParamsBoxBtn, inBox(kBox2, 55, b5, 262, 22), Lock::TopLeft,
               QStringLiteral("Allow time limit for each question?"), 12},
              {"StaticText4", left, inBox(kBox2, 455, b5, 40, 22), Lock::TopLeft, QStringLiteral("sec."), 10},
              {"StaticText5", left, inBox(kBox2, 367, b5, 32, 22), Lock::TopLeft, QStringLiteral("min."), 10},
              {"AllowPreGRevBtn", makeParamsBoxBtn, inBox(kBox2, 75, b7, 500, 22), Lock::TopLeft,
               QStringLiteral("Allow students to review questions before grading."), 12},
              {"TotTimeBtn", makeParamsBoxBtn, inBox(kBox2, 55, b6, 262, 22), Lock::TopLeft,
               QStringLiteral("Allow time limit for entire test?"), 12},
              {"StaticText6", left, inBox(kBox2, 367, b6, 32, 22), Lock::TopLeft, QStringLiteral("min."), 10},
              {"StaticText7", left, inBox(kBox2, 455, b6, 40, 22), Lock::TopLeft, QStringLiteral("sec."), 10},
              {"seeScBtn", makeParamsBoxBtn, inBox(kBox2, 55, b8, 520, 22), Lock::TopLeft,
               QStringLiteral("Allow student to see test score after grading.")},
              {"seeRevBtn", makeParamsBoxBtn, inBox(kBox2, 75, b9, 500, 22), Lock::TopLeft,
               QStringLiteral("Allow student to review the test after grading.")},
              {"noticeFld", field, inBox(kBox2, 280, b2, 300, 22), Lock::TopLeft, QString(), 0, false, false},
              {"emailBtn", makeParamsBoxBtn, inBox(kBox2, 55, b11, 220, 22), Lock::TopLeft,
               QStringLiteral("Email results to:")},
              {"emailFld", make<ghostEF>(), inBox(kBox2, 280, b11, 300, 22), Lock::TopLeft, QString(), 0, false, false},
              {"StaticText8", left, inBox(kBox2, 280, b4, 150, 22), Lock::TopLeft,
               QStringLiteral("(Mult. Choice only)"), 10},
              {"setClassesBtn", makeParamsSmallBtn, inBox(kBox2, 280, b1, 200, 22), Lock::TopLeft,
               QStringLiteral("Designate specific classes"), 10},
              {"allowExBtn", makeParamsBoxBtn, inBox(kBox2, 55, b3, 535, 22), Lock::TopLeft,
               QStringLiteral("Allow multiple takes, pause/save, exiting test, forward and back navigation"), 0, true},
              {"pwFld", ControlMakers::field(true), inBox(kBox2, 280, b12, 181, 22)},
              {"Label5", left, inBox(kBox2, 75, b12, 200, 22), Lock::TopLeft, QStringLiteral("Locking Password")},
              {"whatsthisLabel", makeParamsHelpLabel, inBox(kBox2, 470, b12, 90, 22), Lock::TopLeft,
               QStringLiteral("what is this?"), 10},
              {"lockPtsBtn", makeParamsBoxBtn, inBox(kBox2, 55, b10, 330, 22), Lock::TopLeft,
               QStringLiteral("Link 'Points' value to 'Difficulty' value")},
              {"whatisthis2", makeParamsHelpLabel, inBox(kBox2, 390, b10, 90, 22), Lock::TopLeft,
               QStringLiteral("what is this?"), 10},
          });
    table("GroupBox6", {
                           {"Label8", left, inBox(kBox6, 60, 563, 420, 22), Lock::TopLeft,
                            QStringLiteral("Convert ALL questions and answers to the Default Style"), 12},
                           {"convertStyleBtn", make<QPushButton>(), inBox(kBox6, 490, 563, 80, 26), Lock::TopLeft,
                            QStringLiteral("Convert")},
                           {"chgStyleBtn", make<QPushButton>(), inBox(kBox6, 450, 598, 120, 26), Lock::TopLeft,
                            QStringLiteral("Change Default Style"), 10},
                       });
    // The table step above took the italic off the boxes' controls, so it is set anew for these
    // two labels.
    for (QLabel *l : {Label8(), StaticText9()}) {
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
    }
    fitCaption(allowExBtn());
    for (QLabel *l : {Label1(), Label2(), Label3()})
        ControlMakers::fitText(l);
    // Asks input methods, such as an on-screen keyboard, not to store or suggest what is typed as
    // a password.
    pwFld()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    selCatsBtn()->setToolTip(QStringLiteral("Allows the test creator to set only certain categories to be given in "
                                            "either sequential or random order."));
    setCustomOrdBtn()->setToolTip(QStringLiteral("Allows the test creator to create an alternate order of questions"));
    // Counts per category need a category set; refreshCatsMenu enables the button with one.
    selCatsBtn()->setEnabled(false);

    // The ids equal the give types, so idToggled hands giveTypeBtn_Action the very number to store
    // in giveMethod.
    m_give = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i)
        m_give->addButton(giveTypeBtnAt(i), i);

    // The focus goes through the name, the statistics button, the tabs, then the page in front.
    QWidget *previous = nullptr;
    // setTabOrder joins two widgets at a time, so each one is linked to the one before it. The
    // pairs have to be joined in sequence, because a later call can undo the link made by an
    // earlier one.
    for (QWidget *w : std::initializer_list<QWidget *>{
             titleTxt(),   recalcBtn(),   TabPanel1(),       editCatBtn(),      categoriesMenu(),
             LoQFld(),     HiQFld(),      giveTypeBtnAt(0),  giveTypeBtnAt(1),  giveTypeBtnAt(2),
             selCatsBtn(), RndOrdFld(),   giveTypeBtnAt(3),  setCustomOrdBtn(), giveTypeBtnAt(4),
             LoDiffFld(),  HiDiffFld(),   convertStyleBtn(), chgStyleBtn(),     quesMinFld(),
             quesSecFld(), totMinFld(),   totSecFld(),       EnabledBtn(),      AllowNotBtn(),
             VaryAnsBtn(), quesTimeBtn(), AllowPreGRevBtn(), TotTimeBtn(),      seeScBtn(),
             seeRevBtn(),  noticeFld(),   emailBtn(),        emailFld(),        setClassesBtn(),
             allowExBtn(), pwFld(),       lockPtsBtn()}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // The state the window is built in, before it is filled.
    EnabledBtn()->setChecked(true);
    AllowPreGRevBtn()->setChecked(true);
    seeScBtn()->setChecked(true);
    seeRevBtn()->setChecked(true);
}

// Connecting comes after buildWindow has ticked its starting boxes, so those calls set off no
// handler.
void ParamsScrn2::connectHandlers()
{
    // currentChanged reports changes, not the page already in front, so the boxes of page 0 must
    // be the visible ones when the window opens.
    connect(TabPanel1(), &QTabWidget::currentChanged, this, [this](int page) {
        for (QGroupBox *b : {GroupBox1(), GroupBox3(), GroupBox6()})
            b->setVisible(page == 0);
        GroupBox2()->setVisible(page == 1);
    });
    // setValues has to come first: the totals are worked out from the quiz, not from the fields.
    // This button therefore writes the entered parameters into the quiz while the window stays
    // open.
    connect(recalcBtn(), &QPushButton::clicked, this, [this] {
        if (setValues())
            setTotalsVals();
    });
    // A change of type toggles two buttons, the old one off and the new one on. Acting on the
    // second alone runs the action once.
    connect(m_give, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            giveTypeBtn_Action(id);
    });
    connect(categoriesMenu(), &QComboBox::currentIndexChanged, this, &ParamsScrn2::categoriesMenu_Change);
    // The list is read again afterwards, since the author may have changed the sets in that
    // window.
    connect(editCatBtn(), &QPushButton::clicked, this, [this] {
        editCatsScrn::showMe(true, this);
        refreshCatsMenu();
    });
    connect(selCatsBtn(), &QPushButton::clicked, this, [this] { catsToGiveScrn::showMe(this); });
    connect(setClassesBtn(), &QPushButton::clicked, this, [this] { classesToAllowScrn::showMe(this); });
    connect(setCustomOrdBtn(), &QPushButton::clicked, this,
            [this] { customOrderScrn::instance(this)->getCustomOrder(); });
    connect(EnabledBtn(), &QCheckBox::toggled, setClassesBtn(), &QWidget::setEnabled);
    connect(showLockCnv(), &Canvas::Paint, this, &ParamsScrn2::showLockCnv_Paint);
    connect(showLockCnv(), &Canvas::MouseUp, this, &ParamsScrn2::showLockCnv_MouseUp);
    connect(AllowNotBtn(), &QCheckBox::toggled, this, &ParamsScrn2::AllowNotBtn_Action);
    connect(quesTimeBtn(), &QCheckBox::toggled, this, &ParamsScrn2::timeBtn_Action);
    connect(TotTimeBtn(), &QCheckBox::toggled, this, &ParamsScrn2::timeBtn_Action);
    connect(seeScBtn(), &QCheckBox::toggled, this, &ParamsScrn2::seeScBtn_Action);
    connect(emailBtn(), &QCheckBox::toggled, this, &ParamsScrn2::emailBtn_Action);
    connect(convertStyleBtn(), &QPushButton::clicked, this, &ParamsScrn2::convertStyleBtn_Action);
    connect(chgStyleBtn(), &QPushButton::clicked, this, &ParamsScrn2::chgStyleBtn_Action);
    // A typed character ends the mask: from then on the field holds what is typed.
    connect(pwFld(), &QLineEdit::textEdited, this, [this] { m_passwordKept = false; });
    // textEdited comes from the user's editing and not from setText, so filling these fields in
    // code does not close the lock.
    for (QLineEdit *f : {HiQFld(), RndOrdFld()})
        connect(f, &QLineEdit::textEdited, this, [this, f] { rangeTopTyped(f); });
    connect(saveBtn(), &newCnvBtn::MouseUp, this, [this] {
        saveBtn()->hndlMouseUp();
        saveAndClose();
    });
    connect(useDefaultBtn(), &newCnvBtn::MouseUp, this, [this] {
        useDefaultBtn()->hndlMouseUp();
        useDefaultBtn_MouseUp();
    });
    // eventFilter does the rest for these controls: selecting the text on focus, keeping the
    // question number fields to digits, saving on Return in the title and taking clicks on the two
    // help labels.
    for (QWidget *w :
         std::initializer_list<QWidget *>{titleTxt(), LoQFld(), HiQFld(), RndOrdFld(), quesMinFld(), quesSecFld(),
                                          totMinFld(), totSecFld(), noticeFld(), whatsthisLabel(), whatisthis2()})
        w->installEventFilter(this);
}

// ---- Showing the quiz --------------------------------------------------------------------------

void ParamsScrn2::scrnSetup()
{
    // This runs at opening and again after Use Defaults, so it meets boxes that are already
    // ticked. setChecked sends toggled only on a real change; where the fields must be right
    // either way, the handler's step is repeated here outright.
    if (!gCurQuiz)
        return;
    // Cleared first, because initRandomTotal below leaves the field alone while this is set.
    m_totalTyped = false;
    vdrQuiz &quiz = *gCurQuiz;
    const QString name = gStripFileExt(quiz.quizName);
    // An unnamed quiz gets a placeholder and no text, so a title nobody has filled in is empty and
    // verifyEntries asks for a name.
    if (name.isEmpty() || name.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) == 0) {
        QPalette p = titleTxt()->palette();
        p.setColor(QPalette::Text, QColor(153, 153, 153));
        titleTxt()->setPalette(p);
        titleTxt()->setPlaceholderText(kNamePlaceholder);
    } else {
        titleTxt()->setText(name);
    }
    setTotalsVals();
    // A stored type above 4 has no button: giveTypeBtnAt would find nothing to call setChecked on,
    // so the buttons are left as they are.
    if (quiz.myParams.giveMethod <= 4)
        giveTypeBtnAt(quiz.myParams.giveMethod)->setChecked(true);
    RndOrdFld()->setText(QString());
    initRandomTotal();
    giveTypeBtnAt(2)->setEnabled(!quiz.myCurCats.getSetName().isEmpty());
    // value() gives 0 for an entry the list does not have, so a short list shows 0 instead of
    // being read past its end.
    const QList<qint64> diff = quiz.getDiffLoHI();
    LoDiffFld()->setText(QString::number(diff.value(0)));
    HiDiffFld()->setText(QString::number(diff.value(1)));
    refreshCatsMenu();
    EnabledBtn()->setChecked(quiz.getBooleanParams(5));
    AllowNotBtn()->setChecked(!quiz.getNotice().isEmpty());
    if (AllowNotBtn()->isChecked()) {
        noticeFld()->setVisible(true);
        setNoticeFld();
    }
    VaryAnsBtn()->setChecked(quiz.getBooleanParams(7));
    // The quiz keeps a limit in seconds, with 0 for none: 95 shows as 1 minute and 35 seconds.
    const qint64 q = quiz.getQuesTime();
    quesTimeBtn()->setChecked(q != 0);
    if (q != 0) {
        quesMinFld()->setText(QString::number(q / 60));
        quesSecFld()->setText(QString::number(q % 60));
    }
    const qint64 t = quiz.getQuizTime();
    TotTimeBtn()->setChecked(t != 0);
    if (t != 0) {
        totMinFld()->setText(QString::number(t / 60));
        totSecFld()->setText(QString::number(t % 60));
    }
    // A limit that is off shows no minute and second fields.
    showTimeFields(true, quesTimeBtn()->isChecked());
    showTimeFields(false, TotTimeBtn()->isChecked());
    if (TotTimeBtn()->isChecked() || quesTimeBtn()->isChecked())
        AllowPreGRevBtn()->setEnabled(false);
    // This line and the one for allowExBtn must follow the time limit boxes. Ticking a limit runs
    // timeBtn_Action, which unticks both, so the quiz's stored choices would be wiped from view if
    // they were shown earlier.
    AllowPreGRevBtn()->setChecked(quiz.getBooleanParams(2));
    seeScBtn()->setChecked(quiz.getBooleanParams(4));
    // Review after grading depends on the score being shown, so a stored review flag without the
    // score flag appears unticked, just as seeScBtn_Action would leave it.
    seeRevBtn()->setChecked(seeScBtn()->isChecked() && quiz.getBooleanParams(3));
    allowExBtn()->setChecked(quiz.getBooleanParams(1));
    lockPtsBtn()->setChecked(quiz.getBooleanParams(8));
    emailBtn()->setEnabled(true);
    emailBtn()->setChecked(!quiz.getEmailDest().isEmpty());
    // Repeats what emailBtn_Action does, for the case where the box was ticked already and sent no
    // signal.
    if (emailBtn()->isChecked()) {
        emailFld()->setVisible(true);
        emailFld()->setMyText(quiz.getEmailDest(), kEmailPlaceholder);
    }
    fillPassword();
}

// Brings the field and m_passwordKept into step. setText does not emit textEdited, so showing the
// mask does not count as typing. setValues calls this after storing a new lock, so that a second
// save finds the mask standing and leaves the lock alone.
void ParamsScrn2::fillPassword()
{
    // The stored lock is never put into the field: a set one shows as the mask.
    m_passwordKept = gCurQuiz && !gCurQuiz->getLockingPW().isEmpty();
    pwFld()->setText(m_passwordKept ? passwordMask() : QString());
}

// Reads the quiz and not the fields, so typed changes count once setValues has stored them.
// getTotalQs gives the index of the last question, hence the + 1 for the number of questions.
// Without any points there is no value per point to show, and both labels hold question marks.
void ParamsScrn2::setTotalsVals()
{
    if (!gCurQuiz)
        return;
    totalQsTxt()->setText(QString::number(gCurQuiz->getTotalQs() + 1));
    const qint64 points = gCurQuiz->calcTotPoints();
    if (points > 0) {
        totalPtsTxt()->setText(QString::number(points));
        totalAvgTxt()->setText(gCurQuiz->calcValPerPt(points));
    } else {
        totalPtsTxt()->setText(QStringLiteral("???"));
        totalAvgTxt()->setText(QStringLiteral("???"));
    }
}

// Shows the controls that belong to give type t and hides those of the other types. The lock
// picture is shared by types 0 and 1 and is moved beside the field in use through GroupBox1's own
// table; for the other types it is hidden where it last stood.
void ParamsScrn2::setBts_FldsVisible(quint8 t)
{
    for (QWidget *w : std::initializer_list<QWidget *>{StaticText2(), StaticText3(), LoQFld(), HiQFld()})
        w->setVisible(t == 0);
    StaticText1()->setVisible(t == 1);
    RndOrdFld()->setVisible(t == 1);
    if (t == 1)
        initRandomTotal();
    selCatsBtn()->setVisible(t == 2);
    setCustomOrdBtn()->setVisible(t == 3);
    for (QWidget *w : std::initializer_list<QWidget *>{Label6(), Label7(), LoDiffFld(), HiDiffFld()})
        w->setVisible(t == 4);
    if (t == 0 || t == 1)
        m_boxTables.value(QStringLiteral("GroupBox1"))->place(showLockCnv(), t == 0 ? kLockOnRange : kLockOnTotal);
    showLockCnv()->setVisible(t == 0 || t == 1);
}

void ParamsScrn2::initRandomTotal()
{
    // A total the author typed in this window stays whatever give type was looked at meanwhile.
    if (!gCurQuiz || m_totalTyped)
        return;
    const vdrQuiz &quiz = *gCurQuiz;
    // The stored total counts from 0. In a quiz of 25 questions, a stored 9 shows as 10 and a
    // stored 39 is cut to 25; when the stored total does not apply, the field shows 25.
    const qint64 count = quiz.getTotalQs() + 1;
    // A total counts only when one was asked for: a random give with the lock closed.
    // Otherwise, or with the lock open, every question is given.
    if (quiz.myParams.lockRangeTop && quiz.myParams.giveMethod == 1)
        RndOrdFld()->setText(QString::number(qMin<qint64>(quiz.getRndTotal() + 1, count)));
    else
        RndOrdFld()->setText(QString::number(count));
}

void ParamsScrn2::rangeTopTyped(QLineEdit *field)
{
    if (field == RndOrdFld())
        m_totalTyped = true;
    // A number typed is the top the author wants: the lock closes, so that Save keeps it.
    if (!gCurQuiz || gCurQuiz->myParams.lockRangeTop)
        return;
    // The lock's state lives in the quiz and not in the canvas, so the canvas has to be told to
    // paint itself again.
    gCurQuiz->myParams.lockRangeTop = true;
    showLockCnv()->update();
}

void ParamsScrn2::refreshCatsMenu()
{
    if (!gCurQuiz)
        return;
    categoryClass &cats = gCurQuiz->myCurCats;
    // Clearing and filling the menu moves its current index and emits currentIndexChanged. While
    // this flag is set categoriesMenu_Change ignores that; otherwise a refill could bring up the
    // question about removing the categories.
    m_fillingMenu = true;
    QComboBox *menu = categoriesMenu();
    menu->clear();
    menu->addItem(kNoCategorySet);
    for (const QString &set : cats.getSetList())
        menu->addItem(gStripFileExt(set));
    const QString s = gStripFileExt(cats.getSetName());
    // Row 0 is the entry for no set, so the search starts at 1 and an r of 0 means not found. With
    // the sets Math and Science listed, a quiz set named "science" gives r = 2.
    int r = 0;
    if (!s.isEmpty()) {
        for (int i = 1; i < menu->count() && r == 0; ++i)
            if (menu->itemText(i).compare(s, Qt::CaseInsensitive) == 0)
                r = i;
        // A set this computer does not list (a quiz made elsewhere) still shows as the quiz's set.
        if (r == 0) {
            menu->addItem(s);
            r = menu->count() - 1;
        }
    }
    // The index is put at 0 while changes are still ignored. The setCurrentIndex(r) that follows
    // reports a change when the quiz has a set, and this reaches categoriesMenu_Change; with r at
    // 0 nothing changes, so no removal question comes up.
    menu->setCurrentIndex(0);
    m_fillingMenu = false;
    menu->setCurrentIndex(r);
    selCatsBtn()->setEnabled(r > 0);
}

void ParamsScrn2::setNoticeFld()
{
    if (!gCurQuiz)
        return;
    // Without a stored notice only the placeholder is set, which leaves the field's text alone: a
    // notice typed but not yet saved survives unticking and ticking the box.
    if (!gCurQuiz->getNotice().isEmpty())
        noticeFld()->setText(gCurQuiz->getNotice());
    else
        noticeFld()->setPlaceholderText(kNoticePlaceholder);
}

void ParamsScrn2::setWarnFld(const QString &message)
{
    Prompter::instance().alert(message);
    if (gSpeechOn)
        Speaker::instance().say(message);
}

// ---- Checks and saving ------------------------------------------------------------------------

bool ParamsScrn2::askTimeLimit(const QString &message)
{
    // The result is true for the Allow button alone. Escape counts as Change, so dismissing the
    // question does not accept the limit.
    Prompter::Question q;
    q.caution = true;
    q.message = message;
    q.explanation = QStringLiteral("Click 'Allow' to permit this time limit.");
    q.action = QStringLiteral("Allow");
    q.cancel = QStringLiteral("Change");
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) == Prompter::Action;
}

bool ParamsScrn2::askRemoveCats()
{
    // As above, Escape counts as Cancel, so the categories go only when the author presses Delete.
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("Are you sure you want to remove all of the categories from this quiz?");
    q.explanation = QStringLiteral("Click <Cancel> to leave the categories in place. ");
    q.action = QStringLiteral("Delete");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) == Prompter::Action;
}

namespace {
// A limit the quiz file can hold: 0 to 65535 seconds, neither field below 0.
bool fitsTimeLimit(qint64 minutes, qint64 seconds)
{
    // 1092 minutes and 15 seconds make 65520 + 15 = 65535 and pass; one second more is refused.
    const qint64 total = minutes * 60 + seconds;
    return minutes >= 0 && seconds >= 0 && total <= kMaxSeconds;
}
const QString kTimeRange = QStringLiteral("Please enter a time limit from 0 to 1092 minutes.");
} // namespace

bool ParamsScrn2::verifyQuesTime()
{
    if (!quesTimeBtn()->isChecked())
        return true;
    const qint64 minutes = fieldNumber(quesMinFld()), seconds = fieldNumber(quesSecFld());
    if (!fitsTimeLimit(minutes, seconds)) {
        setWarnFld(kTimeRange);
        quesMinFld()->setFocus();
        return false;
    }
    const qint64 q = minutes * 60 + seconds;
    // A limit under 5 seconds is put to the author instead of being refused outright. Empty fields
    // count as 0 and end up here too.
    if (q < 5) {
        quesTimeVerified = askTimeLimit(QStringLiteral("The time limit per question of ") + quesSecFld()->text() +
                                        QStringLiteral(" seconds seems unrealistic."));
        return quesTimeVerified;
    }
    const qint64 t = fieldNumber(totMinFld()) * 60 + fieldNumber(totSecFld());
    if (t > 0 && q > t) {
        setWarnFld(QStringLiteral("The total quiz time is less than the time for a single question."));
        return false;
    }
    return true;
}

bool ParamsScrn2::verifyQuizTime()
{
    if (!TotTimeBtn()->isChecked())
        return true;
    const qint64 minutes = fieldNumber(totMinFld()), seconds = fieldNumber(totSecFld());
    if (!fitsTimeLimit(minutes, seconds)) {
        setWarnFld(kTimeRange);
        totMinFld()->setFocus();
        return false;
    }
    // Five seconds for each question but the first.
    if (minutes * 60 + seconds < 5 * gCurQuiz->getTotalQs()) {
        // With 21 questions getTotalQs is 20, so anything under 100 seconds brings the question
        // up: 1 minute 39 asks, 1 minute 40 passes.
        quizTimeVerified =
            askTimeLimit(QStringLiteral("The time limit of ") + totMinFld()->text() + QStringLiteral(" minutes and ") +
                         totSecFld()->text() + QStringLiteral(" seconds ") +
                         QStringLiteral("for the entire test seems unrealistic."));
        return quizTimeVerified;
    }
    return true;
}

// Checks the name, the entries of the chosen give type, the notice and the address, and stops at
// the first that fails after telling the author why. It needs a quiz, which setValues makes sure
// of before calling. It is more than a check: it corrects some fields and writes the quiz's name
// and difficulty range into the quiz.
bool ParamsScrn2::verifyEntries()
{
    vdrQuiz &quiz = *gCurQuiz;
    const QString title = titleTxt()->text();
    if (title.isEmpty() || title.compare(kNamePlaceholder, Qt::CaseInsensitive) == 0) {
        setWarnFld(QStringLiteral("Please provide a name for your quiz"));
        return false;
    }
    if (!vdrQuiz::isSafeQuizName(title)) {
        setWarnFld(QStringLiteral("A quiz name cannot begin with \".\" or hold \"/\", \"\\\", \"..\" or control "
                                  "characters."));
        titleTxt()->setFocus();
        return false;
    }
    quiz.quizName = gAddExt(title, kQuizExt);

    const qint64 count = quiz.getTotalQs() + 1;
    switch (quiz.myParams.giveMethod) {
    case 0: {
        // The ends are pulled into range without a message: in a quiz of 25 questions, 0 to 40
        // becomes 1 to 25.
        if (fieldNumber(LoQFld()) < 1)
            LoQFld()->setText(QStringLiteral("1"));
        if (fieldNumber(HiQFld()) > count)
            HiQFld()->setText(QString::number(count));
        // Read again after the corrections above. The fields count from 1 and the quiz from 0, so
        // a range of 5 to 12 goes to the match checks as 4 and 11.
        const qint64 lo = fieldNumber(LoQFld()), hi = fieldNumber(HiQFld());
        if (lo > hi) {
            setWarnFld(QStringLiteral("The low and high question values are not correct"));
            HiQFld()->setFocus();
            return false;
        }
        // Neither end of the range may cut a match group.
        if (!quiz.verifyHiQwithMatch(hi - 1)) {
            setWarnFld(
                QStringLiteral("The Range HI is the middle of a Match Group. Please raise or lower this number."));
            return false;
        }
        if (!quiz.verifyLoQwithMatch(lo - 1)) {
            setWarnFld(
                QStringLiteral("The Range LO is the middle of a Match Group. Please raise or lower this number."));
            return false;
        }
        break;
    }
    case 1:
        // A total above the number of questions is not refused here; setValues limits it when
        // storing.
        if (fieldNumber(RndOrdFld()) < 1) {
            setWarnFld(QStringLiteral("Please enter a 'give total' for Random Order"));
            RndOrdFld()->setFocus();
            return false;
        }
        break;
    case 2:
        // This type and the next have no field in this window. Their data is looked for in the
        // quiz itself, and the type is refused while there is none.
        if (quiz.myCurCats.getNumGiveByCatAsString().isEmpty()) {
            setWarnFld(QStringLiteral("Please select the categories to allow in this quiz."));
            return false;
        }
        break;
    case 3:
        if (quiz.myParams.customOrder.isEmpty()) {
            setWarnFld(QStringLiteral("Please set a custom order or change the give type"));
            return false;
        }
        break;
    case 4:
        if (LoDiffFld()->text().trimmed() == QLatin1String("0"))
            LoDiffFld()->setText(QStringLiteral("1"));
        // A reversed range is not refused but closed up at the low end: 7 to 3 becomes 7 to 7. The
        // result goes into the quiz here, and setValues does not handle it again.
        if (fieldNumber(LoDiffFld()) > fieldNumber(HiDiffFld()))
            HiDiffFld()->setText(LoDiffFld()->text());
        quiz.setDiffLoHi(LoDiffFld()->text(), HiDiffFld()->text());
        break;
    default:
        break;
    }

    if (AllowNotBtn()->isChecked() &&
        (noticeFld()->text().isEmpty() || noticeFld()->text().compare(kNoticePlaceholder, Qt::CaseInsensitive) == 0)) {
        setWarnFld(QStringLiteral("Please enter a notice in the correct field."));
        return false;
    }
    if (emailBtn()->isChecked()) {
        // While setToValue is false the field's text is not taken as an address, so the
        // placeholder handed to setMyText is not mistaken for one.
        const QString address = emailFld()->setToValue ? emailFld()->text().trimmed() : QString();
        if (address.isEmpty()) {
            setWarnFld(QStringLiteral("Please enter a destination email address."));
            return false;
        }
        // The address goes into a mail header: a line break or a null there would end it.
        if (!gIsEmailValid(address) || address.contains(u'\r') || address.contains(u'\n') ||
            address.contains(QChar(0))) {
            setWarnFld(QStringLiteral("The email address does not appear to be valid."));
            emailFld()->setFocus();
            return false;
        }
    }
    return true;
}

// Moves the fields into the quiz, for saving and for the Recalc button alike. The checks run
// first, then a changed password is hashed, then the remaining values are stored. A false return
// means that a step refused or that there is no quiz, and commitSave then goes no further.
bool ParamsScrn2::setValues()
{
    if (!gCurQuiz)
        return false;
    if (!quesTimeVerified && !verifyQuesTime())
        return false;
    if (!quizTimeVerified && !verifyQuizTime())
        return false;
    if (!verifyEntries())
        return false;
    // A new lock is hashed before anything of the quiz changes: without it nothing is set.
    QString newLock;
    // While the mask stands the field is not read; otherwise the asterisks themselves would be
    // hashed and become the password.
    if (!m_passwordKept) {
        try {
            newLock = QuizLockPassword::hash(pwFld()->text());
        } catch (const PasswordHashingError &e) {
            StudentPassword::tellRefused(e, QStringLiteral("The parameters were not saved, because the quiz's password "
                                                           "cannot be stored on this computer."));
            return false;
        }
    }

    vdrQuiz &quiz = *gCurQuiz;
    // With 25 questions last is 24. When the lock is closed a typed 10 becomes 9 before it is
    // limited to 0 through 24; when it is open the result is 24, whatever the field says.
    const qint64 last = quiz.getTotalQs();
    const bool locked = quiz.myParams.lockRangeTop;
    // What the author asked for, from one question up to all of them; with the lock open every question.
    auto asked = [&](const QLineEdit *f) { return locked ? limitValueRange(fieldNumber(f) - 1, 0, last) : last; };
    // Only these two types use the total or the sequential range. For types 2, 3 and 4 the stored
    // numbers are left as they were.
    if (giveTypeBtnAt(1)->isChecked()) {
        quiz.setRndTotal(asked(RndOrdFld()));
        quiz.checkMatchTotalsErr(true);
    } else if (giveTypeBtnAt(0)->isChecked()) {
        quiz.setRndTotal(0);
        quiz.setSeqLo(fieldNumber(LoQFld()) - 1);
        quiz.setSeqHi(asked(HiQFld()));
        quiz.checkMatchTotalsErr(false);
    }
    // Row 0 stands for no category set, which leaves no category totals to verify.
    if (categoriesMenu()->currentIndex() > 0)
        quiz.verifyCatGiveTotals(quiz.myParams.giveMethod != 2);
    // The flag numbers must agree with those scrnSetup reads back: 5 for enabled, 7 for varied
    // answers, 2 for review before grading, 4 for the score, 3 for review after grading, 1 for
    // multiple takes and 8 for linked points.
    quiz.setBooleanParams(5, EnabledBtn()->isChecked());
    // An unticked box stores an empty notice, and scrnSetup ticks the box when there is a notice,
    // so no flag of its own is kept. The email address works the same way, and the time limits use
    // 0 for off.
    quiz.setNotice(AllowNotBtn()->isChecked() ? noticeFld()->text() : QString());
    quiz.setBooleanParams(7, VaryAnsBtn()->isChecked());
    quiz.setQuesTime(quesTimeBtn()->isChecked() ? fieldNumber(quesMinFld()) * 60 + fieldNumber(quesSecFld()) : 0);
    quiz.setQuizTime(TotTimeBtn()->isChecked() ? fieldNumber(totMinFld()) * 60 + fieldNumber(totSecFld()) : 0);
    quiz.setBooleanParams(2, AllowPreGRevBtn()->isChecked());
    quiz.setBooleanParams(4, seeScBtn()->isChecked());
    quiz.setBooleanParams(3, seeRevBtn()->isChecked());
    quiz.setBooleanParams(1, allowExBtn()->isChecked());
    quiz.setBooleanParams(8, lockPtsBtn()->isChecked());
    quiz.setEmailDest(emailBtn()->isChecked() && emailFld()->setToValue ? emailFld()->text().trimmed() : QString());
    // The lock: kept while the mask stands, removed when emptied, replaced when typed.
    if (!m_passwordKept)
        quiz.setLockingPW(newLock);
    fillPassword();
    return true;
}

// Returns true when saving under newName may go on. No question is asked when the quiz had that
// name at opening, when it has no folder, when the name is Untitled or when no such file exists.
bool ParamsScrn2::confirmReplace(const QString &newName)
{
    const vdrQuiz &quiz = *gCurQuiz;
    if (newName == m_openedName || quiz.curFileLocation.isEmpty() ||
        gStripFileExt(newName).compare(QLatin1String("Untitled"), Qt::CaseInsensitive) == 0)
        return true;
    const QDir folder(quiz.curFileLocation);
    const QFileInfo target(folder.filePath(newName));
    // Past this point target exists, so its canonical path is not empty and cannot match the empty
    // path of an opened file that is no longer there.
    if (!target.exists())
        return true;
    // The quiz's own file under a name that differs only in letter case is no other quiz.
    if (!m_openedName.isEmpty() &&
        target.canonicalFilePath() == QFileInfo(folder.filePath(m_openedName)).canonicalFilePath())
        return true;
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("A quiz named \"") + gStripFileExt(newName) +
                QStringLiteral("\" already exists. Do you want to replace it?");
    q.explanation = QStringLiteral("Click 'Cancel' to choose another name.");
    q.action = QStringLiteral("Replace");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) == Prompter::Action;
}

// The save behind both the button and canClose. Without a quiz there is nothing to store, and true
// lets the window close. False keeps the window open for the author to correct something.
bool ParamsScrn2::commitSave()
{
    if (!gCurQuiz)
        return true;
    // Remembered before setValues runs, because verifyEntries already writes the typed name into
    // the quiz. When the author declines to replace a file, the earlier name has to be put back.
    const QString before = gCurQuiz->quizName;
    if (!setValues())
        return false;
    const QString newName = gAddExt(titleTxt()->text(), kQuizExt);
    if (!confirmReplace(newName)) {
        gCurQuiz->quizName = before;
        titleTxt()->setFocus();
        titleTxt()->selectAll();
        return false;
    }
    gCurQuiz->paramsSet = true;
    gCurQuiz->quizName = newName;
    // Tells canClose that the work is done, so that closing after a successful save does not go
    // through the checks and the replace question a second time.
    m_saved = true;
    // The caller may have passed no callback, and calling an empty std::function throws. The
    // signal that follows is what sets the result of showMe.
    if (m_onSaved)
        m_onSaved();
    Q_EMIT paramsSaved();
    return true;
}

void ParamsScrn2::saveAndClose()
{
    if (commitSave())
        close();
}

bool ParamsScrn2::canClose()
{
    // The window has nothing to cancel: any other way out saves as "Save" does, and a
    // refused check keeps it open.
    return m_saved || commitSave();
}

void ParamsScrn2::closed()
{
    // showMe hands m_loop to showAndWait; ending the loop lets that wait return.
    if (m_loop)
        m_loop->quit();
}

// ---- Controls --------------------------------------------------------------------------------

void ParamsScrn2::giveTypeBtn_Action(int index)
{
    // This runs while giveMethod still holds the earlier type. On a move from another type to
    // random, initRandomTotal therefore sees a method other than 1 and shows the number of all
    // questions, unless the author has typed a total.
    setBts_FldsVisible(quint8(index));
    if (gCurQuiz)
        gCurQuiz->myParams.giveMethod = quint8(index);
    setTotalsVals();
}

// currentIndexChanged also comes from changes made in code, hence the flag. Choosing a set
// switches to it at once. Choosing row 0 asks before the categories are deleted, and a refusal
// refills the menu so that it shows the quiz's set again.
void ParamsScrn2::categoriesMenu_Change(int row)
{
    if (m_fillingMenu || !gCurQuiz)
        return;
    categoryClass &cats = gCurQuiz->myCurCats;
    if (row > 0) {
        // Another set's categories are other categories: its counts to give start afresh.
        cats.switchSet(categoriesMenu()->itemText(row));
    } else if (!cats.getSetName().isEmpty()) {
        if (askRemoveCats())
            gCurQuiz->deleteAllCats();
        else
            refreshCatsMenu();
    }
    // The index is read afresh, because a refused removal has put the menu back on the set while
    // row is still 0.
    selCatsBtn()->setEnabled(categoriesMenu()->currentIndex() > 0);
}

void ParamsScrn2::showLockCnv_Paint(QPainter &g)
{
    if (!gCurQuiz)
        return;
    const QImage pic =
        Resources::picture(gCurQuiz->myParams.lockRangeTop ? QStringLiteral("closedlock") : QStringLiteral("openlock"));
    g.drawImage(showLockCnv()->rect(), pic);
}

void ParamsScrn2::showLockCnv_MouseUp()
{
    if (!gCurQuiz)
        return;
    // A reference, so the click changes the quiz itself and does not wait for Save.
    qParams &p = gCurQuiz->myParams;
    p.lockRangeTop = !p.lockRangeTop;
    showLockCnv()->update();
    // An open lock gives every question: both fields follow the last question again.
    if (!p.lockRangeTop) {
        const QString all = QString::number(gCurQuiz->getTotalQs() + 1);
        HiQFld()->setText(all);
        RndOrdFld()->setText(all);
        // The typed total is gone, so initRandomTotal may fill the field again when the give type
        // changes. Closing the lock takes the other path and leaves both numbers as they stand.
        m_totalTyped = false;
    }
}

void ParamsScrn2::AllowNotBtn_Action(bool on)
{
    noticeFld()->setVisible(on);
    if (on)
        setNoticeFld();
}

void ParamsScrn2::showTimeFields(bool perQuestion, bool on)
{
    const auto fields = perQuestion
                            ? std::initializer_list<QWidget *>{quesMinFld(), quesSecFld(), StaticText5(), StaticText4()}
                            : std::initializer_list<QWidget *>{totMinFld(), totSecFld(), StaticText6(), StaticText7()};
    for (QWidget *w : fields)
        w->setVisible(on);
}

void ParamsScrn2::timeBtn_Action(bool on)
{
    // sender() names the box only when a signal brought the call. A direct call would give null
    // and be taken for the limit on the entire test.
    const bool perQuestion = sender() == quesTimeBtn();
    showTimeFields(perQuestion, on);
    if (on) {
        // A time limit of either kind rules out review before grading and multiple takes, so both
        // boxes are cleared and closed to changes.
        AllowPreGRevBtn()->setChecked(false);
        AllowPreGRevBtn()->setEnabled(false);
        allowExBtn()->setChecked(false);
        allowExBtn()->setEnabled(false);
        return;
    }
    // The other limit is still on, so its restrictions have to stay.
    if ((perQuestion ? TotTimeBtn() : quesTimeBtn())->isChecked())
        return;
    // With both limits off, review before grading comes back ticked, while allowExBtn is merely
    // opened again and stays unticked until the author ticks it.
    AllowPreGRevBtn()->setChecked(true);
    AllowPreGRevBtn()->setEnabled(true);
    allowExBtn()->setEnabled(true);
}

void ParamsScrn2::seeScBtn_Action(bool on)
{
    // Turning the score off also clears the review that depends on it. Turning it on again enables
    // the review box but does not tick it.
    if (!on)
        seeRevBtn()->setChecked(false);
    seeRevBtn()->setEnabled(on);
}

void ParamsScrn2::emailBtn_Action(bool on)
{
    emailFld()->setVisible(on);
    if (on && gCurQuiz)
        emailFld()->setMyText(gCurQuiz->getEmailDest(), kEmailPlaceholder);
}

void ParamsScrn2::whatsthisLabel_MouseUp()
{
    gShowMsg(false,
             QStringLiteral("Some users create tests which they give to students to take on another computer or to "
                            "download from a server. ") +
                 QStringLiteral("When used on a different computer, the student can open the test for editing, "
                                "review correct answers, then take the test. ") +
                 QStringLiteral("This new feature is designed to prevent that situation. When this password is set, "
                                "the student can take the test with no problem, ") +
                 QStringLiteral("but in order to open the test for editing, this password must be entered.") + EOL +
                 QStringLiteral("NOTE: Choose a locking password of its own, not your admin password.") + EOL +
                 QStringLiteral("NOTE2: There is no way to recover should you forget the locking p/w."),
             QStringLiteral("To not set a locking p/w, leave this field blank"));
}

void ParamsScrn2::whatisthis2_MouseUp()
{
    gShowMsg(false,
             QStringLiteral("If selected, this will change the value of points for each question to the same value "
                            "as the difficulty. ") +
                 QStringLiteral("(range 1 - 10) ") + EOL +
                 QStringLiteral("This simply serves as a short cut when entering difficulty levels and point "
                                "values. "),
             QStringLiteral("To set points and difficulty individually, leave this button unchecked"));
}

void ParamsScrn2::convertStyleBtn_Action()
{
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("This action will set all text in this quiz to the default style. Any specific text "
                               "styles you have previously created will be lost.");
    q.explanation = QStringLiteral("Click 'Continue' to allow the style changes.");
    q.action = QStringLiteral("Continue");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    // The quiz is tested first, so without one the question is not asked. The new style is applied
    // to the quiz at once and does not wait for Save.
    if (gCurQuiz && Prompter::instance().ask(q) == Prompter::Action)
        gCurQuiz->setUniversalStyle();
}

void ParamsScrn2::chgStyleBtn_Action()
{
    setStyleScrn::instance()->exec();
}

void ParamsScrn2::useDefaultBtn_MouseUp()
{
    if (!gCurQuiz)
        return;
    // The defaults go into the quiz first and scrnSetup reads them back from there, so the quiz
    // has changed before Save is pressed.
    gCurQuiz->setParamsDefault();
    scrnSetup();
}

void ParamsScrn2::titleTxt_GotFocus()
{
    // The placeholder doubles as a marker that the title still has its grey styling. It is cleared
    // on the first visit, so later visits return here and leave the palette alone.
    if (titleTxt()->placeholderText() != kNamePlaceholder)
        return;
    titleTxt()->setPlaceholderText(QString());
    QPalette p = titleTxt()->palette();
    p.setColor(QPalette::Text, Qt::black);
    titleTxt()->setPalette(p);
}

void ParamsScrn2::LoQFld_Open()
{
    // The stored ends of the range count from 0: a stored 4 shows as question 5.
    if (gCurQuiz)
        LoQFld()->setText(QString::number(gCurQuiz->getSeqLo() + 1));
}

void ParamsScrn2::HiQFld_Open()
{
    if (!gCurQuiz)
        return;
    // Called before getSeqHi is read below, so that the field shows the end as this call leaves
    // it.
    gCurQuiz->limitHiRange();
    // A quiz without questions has no range top to show beyond its last question.
    HiQFld()->setText(QString::number(qMin(gCurQuiz->getSeqHi(), gCurQuiz->getTotalQs()) + 1));
}

// Returns true to swallow the key and false to let the field have it. Plain digits, Tab, Backtab
// and Backspace pass; other keys, the arrows and Delete included, stop here.
bool ParamsScrn2::numberFieldKey(QKeyEvent *e)
{
    switch (e->key()) {
    // Tab and Backtab move on (a field that kept the focus would trap a keyboard user).
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
        return false;
    default:
        break;
    }
    // Of the modifiers, Ctrl and Alt alone rule a digit out, so digits from the keypad pass, as do
    // those that need Shift on some keyboard layouts.
    const QString text = e->text();
    if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9' &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        setTotalsVals();
        return false;
    }
    return true;
}

// Sees the events of the widgets listed at the end of connectHandlers before they do. Returning
// true stops an event here. Focus events are acted on but still go to the base class, so the
// fields can react to them as usual.
bool ParamsScrn2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        if (watched == titleTxt())
            titleTxt_GotFocus();
        else if (watched == noticeFld())
            noticeFld()->setPlaceholderText(QString());
        else if (auto *f = qobject_cast<QLineEdit *>(watched))
            // After the click that brought the focus has placed the caret.
            QTimer::singleShot(0, f, [f] {
                // The focus may have moved on by the time the timer fires. Having f as the context
                // object also drops the call if the field is gone by then.
                if (f->hasFocus())
                    f->selectAll();
            });
    } else if (type == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Return in the title does what the Save button does. The key is consumed whether or not
        // the save went through.
        if (watched == titleTxt() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            saveAndClose();
            return true;
        }
        if (watched == LoQFld() || watched == HiQFld() || watched == RndOrdFld())
            return numberFieldKey(k);
    } else if (type == QEvent::MouseButtonPress && (watched == whatsthisLabel() || watched == whatisthis2())) {
        return true; // so that the release comes here
    } else if (type == QEvent::MouseButtonRelease && (watched == whatsthisLabel() || watched == whatisthis2())) {
        auto *w = static_cast<QWidget *>(watched);
        // Letting go of the mouse outside the label cancels the click, as it does with a button.
        if (w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            if (watched == whatsthisLabel())
                whatsthisLabel_MouseUp();
            else
                whatisthis2_MouseUp();
        }
        return true;
    }
    return VendrelWindow::eventFilter(watched, event);
}

void ParamsScrn2::paintContent(QPainter &g)
{
    // Drawing into a target rectangle scales the picture to fill the content area, whatever its
    // own size.
    g.drawImage(content()->rect(), PanelPictures::picture(QStringLiteral("PlatnBkgNew")));
}
