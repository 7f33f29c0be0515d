/*
 * Runs the quiz editor window: it loads the current question of gCurQuiz into the panel for its
 * kind and writes the panel back when the author moves on or saves. A move checks the question,
 * stores it, changes curQNum and then loads the record found there; with a view filter on, the
 * move follows filteredViewList instead of the plain record order. curQNum counts from 0 and is
 * also the cursor that the quiz's field getters and setters work on, so code that walks over
 * records has to put it back. Two flags keep program changes apart from the author's: m_storing
 * silences setDirtys while panels are filled or read, and prohibitSet silences the two menu
 * handlers. questionDirty says that the screen differs from the record, quizDirty that the quiz
 * has something to save.
 */
#include "editor/create2.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/StyleRecord.h"
#include "app/vdrPrefs.h"
#include "app/widgets/WindowPlacement.h"
#include "controls/Prev_NextCtr.h"
#include "controls/getCountScrn.h"
#include "controls/menus/CreateMenu.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/progressScrn.h"
#include "editor/UpDownArrows.h"
#include "editor/editCatsScrn.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "model/vdrQuiz.h"
#include "panels/ExplCtr.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MatchList.h"
#include "panels/MultCtr.h"
#include "panels/PanelPictures.h"
#include "panels/RankSubCtr.h"
#include "panels/StyledField.h"
#include "panels/SurveyCtr.h"
#include "panels/mediaManager.h"
#include "platform/Fonts.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"
#include "styles/StyleCtr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>

#include <cmath>

using namespace Globals;

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares the resource initialiser
// as a global function and cannot be used inside a namespace.
static void initEditorPictures()
{
    Q_INIT_RESOURCE(editor_resources);
}

namespace {
// A QPointer turns null by itself when the window is destroyed, so instance() and openEditor()
// cannot find a stale address here.
QPointer<create2> g_create2;

// The control column's place in the window; its controls are placed in window
// coordinates at the built size and kept at their offsets from the column.
constexpr int kColumnLeft = 782;
constexpr int kColumnTop = 5;

// These two rows fill the category menu when the quiz has no set. kEditSet doubles as a test:
// wherever findText(kEditSet) gives a negative number, the menu's rows are taken as the quiz's own
// categories, so its text must be the same in the menu and in the tests.
const QString kNoCategories = QStringLiteral("No Categories");
const QString kEditSet = QStringLiteral("Select/Edit a Set");

// A picture of the program's resources, loaded once and kept for the run.
const QImage &editorPicture(const char *name)
{
    // Callers get a reference into this hash, and a later insertion may move its values: use the
    // picture before asking for another one, as paintContent does. The hash has no lock, so it
    // belongs to the GUI thread.
    static QHash<QByteArray, QImage> kept;
    auto it = kept.find(name);
    if (it == kept.end()) {
        initEditorPictures();
        const QString n = QString::fromLatin1(name);
        QImage pic = Resources::picture(n);
        // A name without a picture among the program's resources is looked up among the panels'
        // pictures. The result is kept even when it is null, so a failed lookup is not repeated at
        // each paint.
        it = kept.insert(name, pic.isNull() ? PanelPictures::picture(n) : pic);
    }
    return *it;
}

// Asks before the action on the current question (its group, for a match group);
// true when the author chose the action.
bool editorConfirm(const vdrQuiz &quiz, const QString &action, const QString &groupMessage, const QString &numbered)
{
    Prompter::Question q;
    q.caution = true;
    // Kind 2 is a match group, which is asked about as a whole and without a number. Other kinds
    // show their place counted from 1: with curQNum 4 the message ends in 5.
    if (quiz.getType() == 2) {
        q.message = groupMessage;
        q.explanation = QStringLiteral("Use the '-' button to delete individual items.");
    } else {
        q.message = numbered + QString::number(quiz.curQNum + 1);
        q.explanation = QStringLiteral("Click Cancel to leave the question intact.");
    }
    q.action = action;
    q.cancel = QStringLiteral("Cancel");
    // Escape counts as Cancel, and the return below is true for the action button alone, so
    // closing the prompt any other way leaves the question as it is.
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) == Prompter::Action;
}

// Kinds 7 to 9 share the survey panel, show 0 for points and difficulty, and have no explanation
// button. The 255 that hndlClearing uses for "no quiz" falls outside the range.
bool editorIsSurveyKind(quint8 kind)
{
    return kind >= 7 && kind <= 9;
}

// The number a field's text begins with, cut towards zero (0 when it begins with none).
qint64 editorLeadingNumber(const QString &text)
{
    // Matches a sign, digits, a fraction and an exponent at the start and ignores what follows:
    // "12abc" gives 12, " -3.7x" gives -3, "1e3" gives 1000 and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    const double v = m.hasMatch() ? std::trunc(m.captured(1).toDouble()) : 0.0;
    // The bound comes before the cast because converting a double outside qint64's range is
    // undefined; 1e15 is well inside it and exact as a double.
    return qint64(qBound(-1e15, v, 1e15));
}

// What may be pasted or dropped into the points and difficulty fields: digits
// only, the same rule as for typed keys; anything else beeps and changes nothing.
class DigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // An empty text has no character to refuse and is therefore acceptable, which lets the
        // author clear the field before typing a new number.
        for (QChar c : std::as_const(input))
            if (c < u'0' || c > u'9') {
                // Returning at the first bad character also means one beep for a paste, however
                // many bad characters it holds.
                Prompter::instance().beep();
                return Invalid;
            }
        return Acceptable;
    }
};

// A column control: made inside the column canvas, at its offset from the column.
template <class T> std::function<QWidget *(QWidget *)> editorInColumn(QPointer<QWidget> *column)
{
    // The pointer is read when the factory runs, not when the table is written, so the column
    // canvas must have been made before any control that uses this. The parent handed to the
    // factory is ignored in favour of the column.
    return [column](QWidget *) -> QWidget * { return new T(column->data()); };
}

// Turns built-size window coordinates into column coordinates: the previous arrow at 790, 49 in
// the window lands at 8, 44 in the column, since the column starts at 782, 5.
QRect editorColumnPlace(int left, int top, int width, int height)
{
    return QRect(left - kColumnLeft, top - kColumnTop, width, height);
}

// Plain text format keeps a text that looks like markup, such as a media name with angle brackets,
// from being rendered as rich text. The caller gives the horizontal alignment; vertical centring
// is added here.
QLabel *editorLabel(QWidget *parent, Qt::Alignment align)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}
} // namespace

// ---- The one editor ----------------------------------------------------------------------

create2 *create2::instance()
{
    return oneAtATime(g_create2, [] { return new create2; });
}

// Unlike instance(), this does not make a window. One that is already closing counts as none, so
// callers do not start work on an editor whose quiz is about to be released; they must be ready
// for null.
create2 *create2::openEditor()
{
    return g_create2 && !g_create2->isClosing() ? g_create2.data() : nullptr;
}

// The order matters. Controls must exist before the connect steps look them up by name, and
// Event_Open comes after both because it starts a new quiz, which fills those controls and
// refreshes the menu bar installed first.
create2::create2()
    : VendrelWindow("create2", [] {
          Frame f;
          // "[*]" is Qt's placeholder for the modified mark; setWindowModified needs it in the
          // title to have a place to show the mark, so setTitleFromQuiz keeps it too.
          f.title = QStringLiteral("Create Quiz[*]");
          f.size = QSize(960, 800);
          f.minSize = QSize(960, 800);
          f.showsStartOnClose = true;
          return f;
      }())
{
    initEditorPictures();
    m_menuBar = installMenuBar<CreateMenu>();
    buildColumn();
    connectControls();
    connectEditing();
    AddMenuHandlers();
    Event_Open();
    setUpFileCommands();
}

void create2::buildColumn()
{
    const QString none;
    // Static so that the factories below can use it without a capture, and so that the address
    // handed to editorInColumn stays valid while they run.
    static QPointer<QWidget> column; // the column canvas while its controls are made
    auto makeColumnCanvas = [](QWidget *parent) -> QWidget * {
        auto *c = new Canvas(parent);
        column = c;
        return c;
    };
    auto makeMult = [](QWidget *parent) -> QWidget * { return new MultCtr(parent); };
    auto label = [](Qt::Alignment align) {
        return [align](QWidget *) -> QWidget * { return editorLabel(column.data(), align); };
    };
    auto field = [](QWidget *) -> QWidget * {
        auto *f = new QLineEdit(column.data());
        f->setAlignment(Qt::AlignCenter);
        return f;
    };
    auto menu = [](QWidget *) -> QWidget * {
        auto *m = new QComboBox(column.data());
        // StrongFocus takes the focus by Tab and by click but not by the mouse wheel, so scrolling
        // over the menu does not pull the focus away from the question text.
        m->setFocusPolicy(Qt::StrongFocus);
        return m;
    };
    const unsigned all = Lock::All;
    const unsigned wide = Lock::Left | Lock::Top | Lock::Right;
    // The names are the keys that the accessors further down look up, so a rename has to be made
    // in both places. Several controls share one place on purpose: the question panels all start
    // at 20, 50, and the style bar and the match instructions have the same rectangle.
    // setTabVisibility decides which of them is seen. backingCnv has to stand before the controls
    // that are made inside it.
    buildControls({
        {"MultTab", makeMult, QRect(20, 50, 750, 730), all},
        {"MatchTab", make<MatchCtr>(), QRect(20, 50, 750, 730), all, none, 0, false, false},
        {"backingCnv", makeColumnCanvas, QRect(kColumnLeft, kColumnTop, 180, 720), Lock::Top | Lock::Right},
        {"prevBtn", editorInColumn<Canvas>(&column), editorColumnPlace(790, 49, 32, 32), Lock::TopLeft, none, 0, false,
         false},
        {"nextBtn", editorInColumn<Canvas>(&column), editorColumnPlace(912, 49, 32, 32), Lock::TopLeft, none, 0, false,
         false},
        {"StaticText1", label(Qt::AlignLeft), editorColumnPlace(825, 39, 80, 16), Lock::TopLeft,
         QStringLiteral("Question #"), 10},
        {"QCtFld", field, editorColumnPlace(827, 56, 80, 22)},
        {"NewBtn", editorInColumn<newCnvBtn>(&column), editorColumnPlace(804, 95, 130, 29)},
        {"closeBtn", editorInColumn<newCnvBtn>(&column), editorColumnPlace(810, 664, 120, 29)},
        {"QTypeMenu", menu, editorColumnPlace(795, 147, 150, 22), Lock::TopLeft, none, 10},
        {"ExplBtn", editorInColumn<nwsCheckBox>(&column), editorColumnPlace(795, 238, 150, 24)},
        {"pictBtn", editorInColumn<nwsCheckBox>(&column), editorColumnPlace(795, 316, 150, 24)},
        {"seePict", editorInColumn<Canvas>(&column), editorColumnPlace(838, 350, 64, 64)},
        {"StaticText2", label(Qt::AlignLeft), editorColumnPlace(795, 129, 150, 16), Lock::TopLeft,
         QStringLiteral("Question Type"), 10},
        {"paramBtn", editorInColumn<newCnvBtn>(&column), editorColumnPlace(798, 576, 144, 32)},
        {"mediaNmDisplay", label(Qt::AlignLeft), editorColumnPlace(800, 463, 140, 16), Lock::TopLeft,
         QStringLiteral("Untitled"), 10},
        {"paramWarning", label(Qt::AlignLeft), editorColumnPlace(803, 559, 130, 16), Lock::TopLeft,
         QStringLiteral("Update Parameters"), 10, false, false},
        {"StaticText4", label(Qt::AlignLeft), editorColumnPlace(795, 184, 150, 16), Lock::TopLeft,
         QStringLiteral("Question Category"), 10},
        {"QCatMenu", menu, editorColumnPlace(802, 202, 150, 22), Lock::TopLeft, none, 10},
        // The column reaches 2 points past the window's right edge; the title stops at it, so none of it is cut.
        {"titleCnv", editorInColumn<Canvas>(&column), editorColumnPlace(782, 6, 178, 36)},
        {"createPrevNext", editorInColumn<Prev_NextCtr>(&column), editorColumnPlace(796, 418, 148, 40)},
        {"urlBtn", editorInColumn<nwsCheckBox>(&column), editorColumnPlace(795, 278, 150, 24)},
        {"filtersBtn2", editorInColumn<QPushButton>(&column), editorColumnPlace(798, 620, 144, 32), Lock::TopLeft,
         QStringLiteral("Set View Filters")},
        {"ptsPrompt", label(Qt::AlignHCenter), editorColumnPlace(841, 529, 34, 20), Lock::TopLeft,
         QStringLiteral("Points"), 10},
        {"PtsFld", field, editorColumnPlace(887, 527, 26, 22), Lock::TopLeft, none, 0, true},
        {"PtsUpDown", editorInColumn<UpDownArrows>(&column), editorColumnPlace(919, 526, 13, 23)},
        {"diffFld", field, editorColumnPlace(887, 493, 26, 22), Lock::TopLeft, none, 0, true},
        {"DiffUpDown", editorInColumn<UpDownArrows>(&column), editorColumnPlace(919, 491, 13, 23)},
        {"diffPrompt", label(Qt::AlignHCenter), editorColumnPlace(834, 493, 48, 20), Lock::TopLeft,
         QStringLiteral("Difficulty"), 10},
        {"showLockCnv", editorInColumn<Canvas>(&column), editorColumnPlace(806, 527, 24, 24)},
        {"ExplTab", make<ExplCtr>(), QRect(20, 50, 750, 300), wide, none, 0, false, false},
        {"myStyleCtr", make<StyleCtr>(), QRect(20, 5, 750, 40), wide},
        {"SurveyTab", make<SurveyCtr>(), QRect(20, 50, 750, 680), all, none, 0, false, false},
        {"myMatchInstr", make<MatchInstrCtr>(), QRect(20, 5, 750, 40), wide, none, 0, false, false},
    });
    // The variable outlives this call, so it is emptied once the column's controls are made; the
    // next editor's own column canvas fills it again.
    column = nullptr;

    for (const char *name : {"ptsPrompt", "diffPrompt"}) {
        QLabel *l = control<QLabel>(QString::fromLatin1(name));
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
    }
    QPalette warn = paramWarning()->palette();
    warn.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    paramWarning()->setPalette(warn);
    QCtFld()->setReadOnly(true);
    // A row's number is the question kind it stands for: getCurrentQ selects row kind and
    // QTypeMenu_Change stores the row as the kind, so rows must stay in kind order from 0 to 10.
    // The menu is filled before connectControls runs, so adding the first row does not reach the
    // change handler.
    for (int k = 0; k < 11; ++k)
        QTypeMenu()->addItem(kindName(quint8(k)));
    showLockCnv()->setToolTip(
        QStringLiteral("Shows whether Point Total is locked to the Difficulty Total. Click to change."));
    showLockCnv()->setCursor(Qt::PointingHandCursor);
    filtersBtn2()->setIcon(QIcon(QPixmap::fromImage(editorPicture("FilterOff"))));
    for (QLineEdit *f : {PtsFld(), diffFld()}) {
        // The field owns its validator. The event filter sees typed keys before the field does,
        // and the validator covers what arrives without a key, such as a drop.
        f->setValidator(new DigitsValidator(f));
        f->installEventFilter(this);
    }

    // Members without a place on screen. Each timer starts in its mode once the
    // step it runs is part of the editor; until then it stays off.
    auto timer = [this](const char *name, int period, bool single) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(period);
        t->setSingleShot(single);
        return t;
    };
    m_initTimer = timer("initTimer", 500, true);
    m_callSaveTimer = timer("callSaveTimer", 500, true);
    // Made as a child of the window, which deletes it along with the controls.
    m_mediaMgr = new mediaManager(this);
    m_mediaMgr->setObjectName(QStringLiteral("myMediaMgr"));
    m_getFileClickedTimer = timer("getFileClickedTimer", 300, true);
    // The one timer here that repeats, at 60000 ms or once a minute; the others fire once for each
    // start.
    m_checkBUTimer = timer("checkBUTimer", 60000, false);
}

void create2::connectControls()
{
    connect(backingCnv(), &Canvas::Paint, this, &create2::backingCnv_Paint);
    connect(titleCnv(), &Canvas::Paint, this, &create2::titleCnv_Paint);
    connect(seePict(), &Canvas::Paint, this, &create2::seePict_Paint);
    connect(prevBtn(), &Canvas::Paint, this, &create2::prevBtn_Paint);
    connect(nextBtn(), &Canvas::Paint, this, &create2::nextBtn_Paint);
    connect(showLockCnv(), &Canvas::Paint, this, &create2::showLockCnv_Paint);
    connect(showLockCnv(), &Canvas::MouseUp, this, [this](int, int) { showLockCnv_MouseUp(); });
    connect(closeBtn(), &newCnvBtn::MouseUp, this, [this](int, int) { closeBtn_MouseUp(); });
    connect(NewBtn(), &newCnvBtn::MouseUp, this, [this](int, int) { newQues(false, false); });
    connect(prevBtn(), &Canvas::MouseDown, this, [this](int, int) { arrow_MouseDown(0); });
    connect(prevBtn(), &Canvas::MouseUp, this, [this](int, int) { arrow_MouseUp(0); });
    connect(nextBtn(), &Canvas::MouseDown, this, [this](int, int) { arrow_MouseDown(1); });
    connect(nextBtn(), &Canvas::MouseUp, this, [this](int, int) { arrow_MouseUp(1); });
    for (Canvas *arrow : {prevBtn(), nextBtn()})
        arrow->setToolTip(QStringLiteral("Hold down the <OPT> key to select a question number."));
    QCtFld()->installEventFilter(this);
    // currentIndexChanged also fires when code selects a row. Code that fills or sets either menu
    // therefore raises prohibitSet first; otherwise the handlers would take it for the author's
    // choice.
    connect(QTypeMenu(), &QComboBox::currentIndexChanged, this, &create2::QTypeMenu_Change);
    connect(QCatMenu(), &QComboBox::currentIndexChanged, this, &create2::QCatMenu_Change);
    connect(PtsUpDown(), &UpDownArrows::Up, this, &create2::PtsUpDown_Up);
    connect(PtsUpDown(), &UpDownArrows::Down, this, &create2::PtsUpDown_Down);
    connect(DiffUpDown(), &UpDownArrows::Up, this, &create2::DiffUpDown_Up);
    connect(DiffUpDown(), &UpDownArrows::Down, this, &create2::DiffUpDown_Down);
    // textChanged fires for setText as well as for typing, so points that are locked to the
    // difficulty follow its stepper and a newly loaded question too. The marking of changes below
    // uses textEdited instead, which stays silent when code fills a field.
    connect(diffFld(), &QLineEdit::textChanged, this, &create2::diffFld_TextChange);
    // Typed digits are marked by the key filter; a paste or drop the validator let through, here.
    connect(PtsFld(), &QLineEdit::textEdited, this, [this] { setDirtys(); });
    connect(diffFld(), &QLineEdit::textEdited, this, [this] { setDirtys(); });
    // The panels may also signal while a question is being loaded into them; setDirtys ignores
    // those signals as long as m_storing is set.
    connect(MultTab(), &MultCtr::makeQuizDirty, this, &create2::setDirtys);
    connect(MatchTab(), &MatchCtr::makeQuizDirty, this, &create2::setDirtys);
    connect(SurveyTab(), &SurveyCtr::makeQuizDirty, this, &create2::setDirtys);
    // The panel marks only its question field; a typed or pasted response is a change too.
    for (int i = 0; i < 10; ++i)
        connect(SurveyTab()->respEF(i), &QTextEdit::textChanged, this, &create2::setDirtys);

    connect(closeBtn(), &newCnvBtn::Open, this,
            [this] { closeBtn()->setCaption(QStringLiteral("Close"), false, 0, false); });
    connect(NewBtn(), &newCnvBtn::Open, this,
            [this] { NewBtn()->setCaption(QStringLiteral("New Question"), false, 0, false); });
    connect(paramBtn(), &newCnvBtn::Open, this,
            [this] { paramBtn()->setCaption(QStringLiteral("Quiz Parameters"), true, 0, false); });
    const std::pair<nwsCheckBox *, const char *> boxes[] = {
        {ExplBtn(), "Has Explanation"}, {pictBtn(), "Attach Media"}, {urlBtn(), "Include URL"}};
    // The box and its text are captured by value because the array is local and the signal can
    // come after this method has returned. The texts are string literals, so keeping their
    // pointers is enough.
    for (const auto &entry : boxes)
        connect(entry.first, &nwsCheckBox::Open, this, [box = entry.first, text = entry.second] {
            box->myText = QString::fromLatin1(text);
            box->value = false;
            box->update();
        });

    connect(filtersBtn2(), &QPushButton::clicked, this, &create2::applyViewFilters);
}

void create2::AddMenuHandlers()
{
    m_menuBar->setHandler(u"FileClose", [this] {
        close();
        return true;
    });
    m_menuBar->setHandler(u"FileQuit", [this] {
        quitFromHere();
        return true;
    });
    m_menuBar->setHandler(u"HelpHelp", [] {
        helpScrn2::showTopic(HelpTopic::QuizEditor);
        return true;
    });
    m_menuBar->setHandler(u"FileNewQuestion", [this] {
        newQues(false, false);
        return true;
    });
    // newQues takes insert first and duplicate second; with both false, as for New Question, the
    // question is added at the end of the quiz.
    m_menuBar->setHandler(u"EditInsert", [this] {
        newQues(true, false);
        return true;
    });
    m_menuBar->setHandler(u"EditDuplicate", [this] {
        newQues(false, true);
        return true;
    });
    m_menuBar->setHandler(u"EditDelete", [this] {
        deleteQues();
        return true;
    });
    m_menuBar->setHandler(u"EditClearAll", [this] {
        // Only a changed question has anything on screen that its record lacks.
        if (questionDirty)
            clearQues();
        return true;
    });
    // The same limits as the arrows' visibility are needed here, since a command can come without
    // an arrow to click. With a filter on, the command always goes through, and incrementFilterCt
    // or decrementFilterCt stays put at the ends of the list.
    m_menuBar->setHandler(u"ControlNext", [this] {
        if (!filteredViewList.isEmpty() || getLastQState())
            changeQues(true);
        return true;
    });
    m_menuBar->setHandler(u"ControlPrevious", [this] {
        if (gCurQuiz && (!filteredViewList.isEmpty() || gCurQuiz->curQNum > 0))
            changeQues(false);
        return true;
    });
    AddEditingMenuHandlers();
    // Runs after every handler has been added, the editing ones included, so that the items'
    // states are worked out on the complete set.
    m_menuBar->updateMenuItems();
}

// ---- Control accessors -------------------------------------------------------------------

MultCtr *create2::MultTab() const
{
    // Each accessor in this section finds its control by the name in buildColumn's table and casts
    // it to the type made there. A changed type or name in the table needs the same change here.
    return control<MultCtr>(QStringLiteral("MultTab"));
}
MatchCtr *create2::MatchTab() const
{
    return control<MatchCtr>(QStringLiteral("MatchTab"));
}
Canvas *create2::backingCnv() const
{
    return control<Canvas>(QStringLiteral("backingCnv"));
}
Canvas *create2::prevBtn() const
{
    return control<Canvas>(QStringLiteral("prevBtn"));
}
Canvas *create2::nextBtn() const
{
    return control<Canvas>(QStringLiteral("nextBtn"));
}
QLabel *create2::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLineEdit *create2::QCtFld() const
{
    return control<QLineEdit>(QStringLiteral("QCtFld"));
}
newCnvBtn *create2::NewBtn() const
{
    return control<newCnvBtn>(QStringLiteral("NewBtn"));
}
newCnvBtn *create2::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
QComboBox *create2::QTypeMenu() const
{
    return control<QComboBox>(QStringLiteral("QTypeMenu"));
}
nwsCheckBox *create2::ExplBtn() const
{
    return control<nwsCheckBox>(QStringLiteral("ExplBtn"));
}
nwsCheckBox *create2::pictBtn() const
{
    return control<nwsCheckBox>(QStringLiteral("pictBtn"));
}
Canvas *create2::seePict() const
{
    return control<Canvas>(QStringLiteral("seePict"));
}
QLabel *create2::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
newCnvBtn *create2::paramBtn() const
{
    return control<newCnvBtn>(QStringLiteral("paramBtn"));
}
QLabel *create2::mediaNmDisplay() const
{
    return control<QLabel>(QStringLiteral("mediaNmDisplay"));
}
QLabel *create2::paramWarning() const
{
    return control<QLabel>(QStringLiteral("paramWarning"));
}
QLabel *create2::StaticText4() const
{
    return control<QLabel>(QStringLiteral("StaticText4"));
}
QComboBox *create2::QCatMenu() const
{
    return control<QComboBox>(QStringLiteral("QCatMenu"));
}
Canvas *create2::titleCnv() const
{
    return control<Canvas>(QStringLiteral("titleCnv"));
}
Prev_NextCtr *create2::createPrevNext() const
{
    return control<Prev_NextCtr>(QStringLiteral("createPrevNext"));
}
nwsCheckBox *create2::urlBtn() const
{
    return control<nwsCheckBox>(QStringLiteral("urlBtn"));
}
QPushButton *create2::filtersBtn2() const
{
    return control<QPushButton>(QStringLiteral("filtersBtn2"));
}
QLabel *create2::ptsPrompt() const
{
    return control<QLabel>(QStringLiteral("ptsPrompt"));
}
QLineEdit *create2::PtsFld() const
{
    return control<QLineEdit>(QStringLiteral("PtsFld"));
}
UpDownArrows *create2::PtsUpDown() const
{
    return control<UpDownArrows>(QStringLiteral("PtsUpDown"));
}
QLineEdit *create2::diffFld() const
{
    return control<QLineEdit>(QStringLiteral("diffFld"));
}
UpDownArrows *create2::DiffUpDown() const
{
    return control<UpDownArrows>(QStringLiteral("DiffUpDown"));
}
QLabel *create2::diffPrompt() const
{
    return control<QLabel>(QStringLiteral("diffPrompt"));
}
Canvas *create2::showLockCnv() const
{
    return control<Canvas>(QStringLiteral("showLockCnv"));
}
ExplCtr *create2::ExplTab() const
{
    return control<ExplCtr>(QStringLiteral("ExplTab"));
}
StyleCtr *create2::myStyleCtr() const
{
    return control<StyleCtr>(QStringLiteral("myStyleCtr"));
}
SurveyCtr *create2::SurveyTab() const
{
    return control<SurveyCtr>(QStringLiteral("SurveyTab"));
}
MatchInstrCtr *create2::myMatchInstr() const
{
    return control<MatchInstrCtr>(QStringLiteral("myMatchInstr"));
}

// ---- Window events -----------------------------------------------------------------------

void create2::Event_Open()
{
    setWindowModified(false);
    setScrnSize(this);
    gIsTesting = false;
    // Starts the editor on a fresh untitled quiz, which also makes gCurQuiz non-null before the
    // window is used.
    initNewQuiz();
    MultTab()->showHideEssayFlds(false, false);
}

// Event_CancelClose answers the opposite question, whether closing must be stopped, hence the
// negation.
bool create2::canClose()
{
    return !Event_CancelClose();
}

bool create2::Event_CancelClose()
{
    // A quiz without changes closes with no question asked.
    if (!quizDirty)
        return false;
    // True here keeps the window open. A question that fails its check stops the closing before
    // the author is asked about saving; when he leaves the check with "Exit Quiz" it counts as
    // passed, and the save question still follows.
    if (!verifyCurQ())
        return true;
    return !askSave(true);
}

void create2::closed()
{
    Event_Close();
}

void create2::Event_Close()
{
    endItemSpeech();
    // The quiz's name is read here, so this must come before the two references to the quiz are
    // let go. After that gCurQuiz is null, which is why handlers and paint methods in this file
    // test it.
    listOwnQuizAsRecent();
    m_ownQuiz.reset();
    gCurQuiz.reset();
    if (specWin && specWin->isVisible())
        specWin->close();
    if (findWin && findWin->isVisible())
        findWin->close();
}

void create2::paintContent(QPainter &g)
{
    const int W = content()->width(), H = content()->height();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &bkg = editorPicture("CustomGrayBkg");
    g.drawImage(QRect(0, 0, W, H), bkg, bkg.rect());
    const QImage &band = editorPicture("NameBtnBkg");
    // Stretches a strip 4 rows high, taken from row 22 of the band picture, across the top edge of
    // the window.
    g.drawImage(QRect(0, 0, W, 4), band, QRect(0, 22, band.width(), 4));
}

void create2::backingCnv_Paint(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &pic = editorPicture("CtrlPanelBkg3");
    g.drawImage(QRect(0, 0, backingCnv()->width(), backingCnv()->height()), pic, pic.rect());
}

void create2::titleCnv_Paint(QPainter &g)
{
    g.drawImage(QPoint(0, 0), editorPicture("CtrlsTxt"));
}

void create2::seePict_Paint(QPainter &g)
{
    // The first paint may come before any question has set a picture, so the "no picture" image is
    // fetched here on demand.
    if (defaultMediaPic.isNull())
        defaultMediaPic = editorPicture("noPict");
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, seePict()->width(), seePict()->height()), defaultMediaPic, defaultMediaPic.rect());
}

void create2::prevBtn_Paint(QPainter &g)
{
    // Index 0 is the previous arrow and index 1 the next one, the same numbers that
    // arrow_MouseDown and arrow_MouseUp are called with.
    const QImage &pic = editorPicture(isArrowPressed[0] ? "L_arrowPressed" : "L_arrow");
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, prevBtn()->width(), prevBtn()->height()), pic, pic.rect());
}

void create2::nextBtn_Paint(QPainter &g)
{
    const QImage &pic = editorPicture(isArrowPressed[1] ? "R_arrowPressed" : "R_arrow");
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, nextBtn()->width(), nextBtn()->height()), pic, pic.rect());
}

void create2::closeBtn_MouseUp()
{
    // The button finishes its own mouse-up work first, because close() may put up questions and
    // may end with the window closed.
    closeBtn()->hndlMouseUp();
    close();
}

void create2::setTitleFromQuiz()
{
    // "[*]" is where the window shows its modified mark; one inside the quiz's own name
    // is doubled, which the window shows as the name's own "[*]".
    QString name = gStripFileExt(gCurQuiz ? gCurQuiz->quizName : QString());
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(QStringLiteral("Create Quiz: ") + name + QStringLiteral("[*]"));
}

// ---- The quiz ----------------------------------------------------------------------------

void create2::initNewQuiz()
{
    // Must run before m_ownQuiz is replaced, since it lists the quiz that is being left. At the
    // first call, from the constructor, there is none and nothing is listed.
    listOwnQuizAsRecent();
    gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
    // A second reference to the same quiz: the editor can still list its own quiz by name even if
    // the shared gCurQuiz has been pointed elsewhere in the meantime.
    m_ownQuiz = gCurQuiz;
    questionDirty = false;
    endFilteredView();
    MatchTab()->setVisible(false);
    SurveyTab()->setVisible(false);
    ExplTab()->setVisible(false);
    myMatchInstr()->setVisible(false);
    // The new quiz needs a current question before the calls below, which read its number, points,
    // difficulty and media.
    gCurQuiz->newQues();
    MultTab()->myCreateSetup(0);
    initSettings(false);
    gCurQuiz->setParamsDefault();
    paramWarning()->setVisible(!gCurQuiz->paramsSet);
    setUpCatMenu();
    showLockCnv()->update();
    setTitleFromQuiz();
    // The start window showed the busy window while the editor was being made.
    progressScrn::closeBusy();
}

void create2::listOwnQuizAsRecent()
{
    if (!m_ownQuiz || !gPrefs)
        return;
    // The list shows names without their file extension; the menu is rebuilt at once so that it
    // agrees with the preferences.
    gPrefs->addToRecentFiles(gStripFileExt(m_ownQuiz->quizName));
    SetUpRecentsMenu();
}

void create2::setUpCatMenu()
{
    // Clearing, filling and selecting all emit currentIndexChanged, and QCatMenu_Change would take
    // the changes for choices, even opening the set editor. Both ways out of this method must
    // lower the flag again.
    prohibitSet = true;
    QComboBox *menu = QCatMenu();
    menu->clear();
    if (gCurQuiz) {
        categoryClass &cats = gCurQuiz->myCurCats;
        const QString setName = cats.getSetName();
        const QStringList *names = cats.getCatItemsList();
        // Three cases follow. A named set with items gives one row for each category; a named set
        // without items is removed from the quiz with a message; a quiz with no set gets the two
        // fixed rows.
        if (!setName.isEmpty() && names && !names->isEmpty()) {
            menu->addItems(*names);
            const qint64 idx = gCurQuiz->getQuesCatIdx();
            // A stored index outside the menu falls back to the first row: with 3 categories, an
            // index of 5 selects row 0.
            menu->setCurrentIndex(idx >= 0 && idx < menu->count() ? int(idx) : 0);
            prohibitSet = false;
            return;
        }
        if (!setName.isEmpty()) {
            gShowMsg(true,
                     QStringLiteral("The category set: ") + setName +
                         QStringLiteral(" was not available. Categories have been removed from this test"),
                     QStringLiteral("You can reset categories in Parameters."));
            // The name is cleared both in the category object and in the parameters, so the two
            // agree. With paramsSet false, askSave leads the author through the parameters before
            // it saves.
            cats.initNewCat(QString(), QString());
            gCurQuiz->myParams.categorySet.clear();
            gCurQuiz->paramsSet = false;
        }
    }
    menu->addItem(kNoCategories);
    menu->addItem(kEditSet);
    menu->setCurrentIndex(0);
    prohibitSet = false;
}

void create2::myShowMedia()
{
    // Without a quiz the empty list takes the clearing path of showMediaNames.
    showMediaNames(gCurQuiz ? gCurQuiz->getMediaNames() : QString());
}

void create2::hideQuestionPlace()
{
    QCtFld()->clear();
    prevBtn()->setVisible(false);
    nextBtn()->setVisible(false);
    showMediaNames(QString());
}

void create2::showMediaNames(const QString &names)
{
    // The manager is told about an empty list too, so it learns that the question on screen has no
    // media.
    m_mediaMgr->acquireNewMedia(names, 12);
    // With names given, only the tick is set here; the name label and the picture are left alone.
    // The lines after this branch put both back to their state for "no media".
    if (!names.isEmpty()) {
        pictBtn()->value = true;
        pictBtn()->update();
        return;
    }
    pictBtn()->value = false;
    mediaNmDisplay()->clear();
    defaultMediaPic = editorPicture("noPict");
    pictBtn()->update();
    seePict()->update();
}

void create2::setURLBtn()
{
    urlBtn()->value = gCurQuiz && !gCurQuiz->getURLData().isEmpty();
    urlBtn()->update();
}

bool create2::checkHasScores(const QString &name)
{
    // The result says whether the save must stop, not whether scores exist: it is false when there
    // are none and also when the author picks "Continue Save".
    if (!DBCtrl::sc_CheckForATest(name))
        return false;
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral(
        "There are scores for this quiz. Changing this quiz using the current name may result in confusion.");
    q.explanation = QStringLiteral("We suggest saving your changes using a different name.");
    q.action = QStringLiteral("Continue Save");
    q.cancel = QStringLiteral("Cancel Save");
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) != Prompter::Action;
}

bool create2::hndlSave(bool saveAs)
{
    if (!gCurQuiz)
        return false;
    paramWarning()->setVisible(!gCurQuiz->paramsSet);
    // Storing a match group steps curQNum along to the group's last item, so the place is
    // remembered and put back; otherwise a save would leave the cursor inside the group.
    const qint64 here = gCurQuiz->curQNum;
    setCurQuestion();
    gCurQuiz->curQNum = here;
    // Saving under another name skips the question about scores, because the scores belong to the
    // present name.
    if (!saveAs && checkHasScores(gCurQuiz->quizName))
        return false;
    gCurQuiz->verifyCatGiveTotals(gCurQuiz->myParams.giveMethod != 2);
    // When the save fails or is given up, quizDirty stays set and closing the window will ask
    // again.
    if (!gCurQuiz->beginSave(saveAs))
        return false;
    quizDirty = false;
    setWindowModified(false);
    setTitleFromQuiz();
    m_menuBar->updateMenuItems();
    return true;
}

bool create2::askSave(bool closing)
{
    Prompter::Question q;
    q.caution = true;
    q.message = closing ? QStringLiteral("Would you like to save your quiz before closing?")
                        : QStringLiteral("Would you like to save the current quiz before continuing?");
    q.explanation = QStringLiteral("If you don't save, your changes will be lost. ");
    q.action = QStringLiteral("Save");
    q.cancel = QStringLiteral("Cancel");
    q.alternate = QStringLiteral("Don't Save");
    q.escape = Prompter::Cancel;
    // True tells the caller to go on. "Save" gives true only if the quiz was really saved, "Don't
    // Save" gives true at once, and Cancel or Escape gives false.
    switch (Prompter::instance().ask(q)) {
    case Prompter::Action:
        if (!gCurQuiz || gCurQuiz->paramsSet)
            return hndlSave(false);
        // The parameters come first; the command goes on only once this quiz is saved.
        return updateQuesBeforeParams() && runParamsForSave() && saveAfterParams();
    case Prompter::Alternate:
        // The flags are cleared although nothing was written, so that the unsaved quiz is not
        // asked about a second time.
        quizDirty = false;
        setWindowModified(false);
        return true;
    default:
        return false;
    }
}

// ---- The question cycle ------------------------------------------------------------------

void create2::setDirtys()
{
    // Filling a panel or reading it back can emit the same change signals as typing. Without this
    // test, merely showing a question would mark it and the quiz as changed.
    if (m_storing)
        return;
    questionDirty = true;
    // This runs at each keystroke, so the menu bar is refreshed only on the step from unchanged to
    // changed.
    const bool was = quizDirty;
    quizDirty = true;
    setWindowModified(true);
    if (!was && m_menuBar)
        m_menuBar->updateMenuItems();
}

// With keep true, used for a duplicate, the panels stay as they are and the question is marked
// changed, so that the copy is stored at the next move. With keep false the panels, points,
// difficulty and text style return to their defaults and the question counts as unchanged.
void create2::initSettings(bool keep)
{
    // A new, copied or blanked question replaces the one Speak Item was reading.
    endItemSpeech();
    // curQNum and getTotalQs() are both indexes counted from 0, so each gets 1 added: the first of
    // five questions has 0 and 4 and shows "1 of 5".
    if (gCurQuiz)
        QCtFld()->setText(QString::number(gCurQuiz->curQNum + 1) + QStringLiteral(" of ") +
                          QString::number(gCurQuiz->getTotalQs() + 1));
    setArrowVisibility();
    if (keep) {
        questionDirty = true;
        return;
    }
    m_storing = true;
    MultTab()->clearAll(true);
    MultTab()->RankTab()->clearAll();
    MatchTab()->clearAll();
    SurveyTab()->clearAll(false);
    m_storing = false;
    ExplBtn()->value = false;
    ExplBtn()->update();
    urlBtn()->value = false;
    urlBtn()->update();
    initPts(true);
    initDiff(true);
    myShowMedia();
    QStringList settings = gPrefs ? gPrefs->getSettings() : QStringList();
    // Padding to six entries keeps the indexes below in range when preferences are absent or
    // short; an empty entry then reads as false for a flag and 0 for a number.
    while (settings.size() < 6)
        settings << QString();
    auto flag = [](const QString &s) { return s == QLatin1String("True"); };
    // The call takes the sixth setting, the colour, ahead of the fifth, the number: the stored
    // order and the argument order differ.
    myStyleCtr()->setStyleCtrls(settings[0], flag(settings[1]), flag(settings[2]), flag(settings[3]),
                                QVariant::fromValue(StyleRecord::colourFromText(settings[5])),
                                int(editorLeadingNumber(settings[4])));
    // Cleared last, so that nothing done above can leave the blank question marked as changed.
    questionDirty = false;
}

void create2::displayNextQuestion()
{
    if (!gCurQuiz)
        return;
    // The record is loaded first, then the panel for its kind is shown. Points and difficulty must
    // come after setTabVisibility, because initStepField asks whether the survey panel is visible
    // to choose between the stored number and a fixed 0.
    getCurrentQ();
    setTabVisibility(gCurQuiz->getType());
    initPts(false);
    initDiff(false);
    showLockCnv()->update();
    setArrowVisibility();
}

void create2::setArrowVisibility()
{
    if (!gCurQuiz)
        return;
    // The arrows follow the current question, and so do the menu items: a shortcut
    // must find them up to date.
    if (m_menuBar)
        m_menuBar->updateMenuItems();
    // An empty list stands for "no filter" throughout the editor. With a filter, the position in
    // the list counts and not the record number: in a list of three, the previous arrow shows from
    // position 1 on and the next arrow up to position 1.
    if (filteredViewList.isEmpty()) {
        prevBtn()->setVisible(gCurQuiz->curQNum > 0);
        nextBtn()->setVisible(getLastQState());
    } else {
        prevBtn()->setVisible(filteredViewCt > 0);
        nextBtn()->setVisible(filteredViewCt < filteredViewList.size() - 1);
    }
}

// True when another question follows the current one, in spite of the name. A match group is asked
// as a whole, because curQNum rests on its first item while the group's other items follow as
// records of their own.
bool create2::getLastQState()
{
    if (!gCurQuiz)
        return false;
    if (gCurQuiz->getType() == 2)
        return !gCurQuiz->isTopMatchGroup();
    return !gCurQuiz->isLastQ();
}

void create2::getCurrentQ()
{
    // Whatever comes in, what Speak Item was reading is leaving the screen.
    endItemSpeech();
    vdrQuiz &quiz = *gCurQuiz;
    ptsPrompt()->setText(QStringLiteral("Points"));
    const quint8 kind = quiz.getType();
    MultCtr *mult = MultTab();
    // Set while the panels are being filled, so their change signals do not mark the question just
    // loaded as changed by the author.
    m_storing = true;
    switch (kind) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
        for (int i = 0; i < 8; ++i) {
            mult->quizFld(i)->clear();
            StyledField::loadStored(mult->quizFld(i), quiz.getQuizFldText(i, false));
        }
        // Kinds 0 and 1 are the ones whose key is a set of ticked answers; the other kinds in this
        // branch have only their eight text fields loaded here.
        if (kind <= 1)
            mult->getAnsArray(quiz.getCorAnsArray());
        break;
    case 2:
        getMatchQ();
        ptsPrompt()->setText(QStringLiteral("Points per item"));
        break;
    case 7:
    case 8:
    case 9:
        getSurveyQ();
        break;
    case 10:
        // Kind 10 uses two controls: the question text goes into field 0 of the shared panel and
        // the ranked items into the rank panel.
        StyledField::loadStored(mult->quizFld(0), quiz.getQuizFldText(0, false));
        mult->RankTab()->setRankDisplay(quiz.getCorAnsForRank());
        break;
    default:
        break;
    }
    m_storing = false;
    fitPtsPrompt();
    ExplBtn()->value = !quiz.getExplData().isEmpty();
    ExplBtn()->update();
    setURLBtn();
    myShowMedia();

    prohibitSet = true;
    // A kind above 10 has no row in the menu, so the selection is left as it was. prohibitSet
    // keeps these selections from being taken for a change of kind or category.
    if (kind <= 10)
        QTypeMenu()->setCurrentIndex(kind);
    QCtFld()->setText(QString::number(quiz.curQNum + 1) + QStringLiteral(" of ") +
                      QString::number(quiz.getTotalQs() + 1));
    // An index the menu has no category row for shows the first row (and is stored as 0).
    const qint64 cat = quiz.getQuesCatIdx();
    const bool hasSet = QCatMenu()->findText(kEditSet) < 0;
    QCatMenu()->setCurrentIndex(hasSet && cat >= 0 && cat < QCatMenu()->count() ? int(cat) : 0);
    prohibitSet = false;
}

void create2::fitPtsPrompt()
{
    // "Points per item" does not fit the prompt's one line beside the field: it
    // takes two lines in the room between the lock and the field.
    const bool longText = ptsPrompt()->text().size() > 8;
    // The limit of 8 lies between the two texts in use: "Points" has 6 characters and stays on one
    // line, "Points per item" has 15 and wraps.
    ptsPrompt()->setWordWrap(longText);
    place(QStringLiteral("ptsPrompt"),
          longText ? editorColumnPlace(831, 521, 54, 34) : editorColumnPlace(841, 529, 34, 20));
}

void create2::getMatchQ()
{
    vdrQuiz &quiz = *gCurQuiz;
    // The two calls move curQNum to the first and the last item of the group, which is how its
    // bounds are found. It works from whichever item the cursor is on, for instance the last one
    // after a step back.
    quiz.decMatchCount(false);
    const qint64 first = quiz.curQNum;
    quiz.incMatchCount(false);
    const qint64 last = quiz.curQNum;
    MatchList *q = MatchTab()->QuesList();
    MatchList *a = MatchTab()->AnsList();
    MatchTab()->clearAll();
    for (qint64 j = first; j <= last; ++j) {
        // The getters read the record under the cursor, so it has to walk with the loop. In a
        // match record, field 0 is the item and field 1 its answer; the instructions sit in field
        // 5 of the first record and the surplus answers, parted by tabs, in field 2 of the last.
        quiz.curQNum = j;
        const QStringList key = quiz.getCorAnsArray();
        const QString label = quiz.getMyData(j).CorAns().isEmpty() ? QString() : key.value(0);
        q->addRow(label, quiz.getQuizFldText(0, false));
        const QString answer = quiz.getQuizFldText(1, false);
        // Only answers with text get a row, and each label comes from the row count so far, so
        // labels run without gaps: if items 1, 2 and 4 have answers, the fourth item's answer gets
        // the third label.
        if (!answer.isEmpty())
            a->addRow(MatchCtr::createAnsStr(a->rowCount()), answer);
        if (j == first)
            myMatchInstr()->SetInstrFld(quiz.getQuizFldText(5, false), true);
        // A group of one item is its own last: its extra answers are shown too, or
        // the next store would drop them.
        if (j == last) {
            const QString extra = quiz.getQuizFldText(2, false);
            if (!extra.isEmpty())
                for (const QString &part : extra.split(QLatin1Char('\t')))
                    a->addRow(MatchCtr::createAnsStr(a->rowCount()), part);
        }
    }
    // The cursor comes to rest on the group's first item; the question counter, the arrows and
    // regroupForKind work from there.
    quiz.curQNum = first;
}

void create2::setMatchQ()
{
    vdrQuiz &quiz = *gCurQuiz;
    MatchList *q = MatchTab()->QuesList();
    MatchList *a = MatchTab()->AnsList();
    // Ends any cell edit in progress in either list before the rows are counted and the cells
    // read.
    q->endEdit();
    a->endEdit();
    const int rows = q->rowCount(), answers = a->rowCount();
    // An empty list stores nothing, which also keeps rows - 1 below from going negative.
    if (rows == 0)
        return;
    // Rows the entry check removed (or the author deleted) leave records behind: they
    // go, from the group's end, so the group matches the list row for row and keeps
    // one pair of markers.
    const qint64 first = quiz.curQNum;
    // With 5 records from 10 to 14 and 3 rows left, this deletes record 14 and then 13. Working
    // from the end keeps the numbers of the records still to be handled unchanged.
    for (qint64 have = quiz.matchGroupEnd(first) - first + 1; have > rows; --have)
        quiz.deleteSingleMatchItem(first + have - 1);
    quiz.curQNum = first;
    // Given the index of the last row, this returns how many records the group is short of. That
    // many are inserted, and the cursor is put back each time records are added or deleted so that
    // the writing below starts at the first item.
    const int added = quiz.wereMatchQsAdded(quint16(rows - 1));
    if (added > 0) {
        const qint64 here = quiz.curQNum;
        for (int i = 0; i < added; ++i)
            quiz.insertQues(-1);
        quiz.curQNum = here;
    }
    // Points, difficulty, category and kind are read once and written to each record, so the whole
    // group carries the same values.
    const quint8 points = limitPts(PtsFld()->text(), 99, 1);
    const quint8 difficulty = limitPts(diffFld()->text(), 10, 1);
    const int row = QCatMenu()->currentIndex();
    const quint8 category = QCatMenu()->findText(kEditSet) < 0 && row > 0 ? quint8(row) : 0;
    const quint8 kind = quint8(qMax(0, QTypeMenu()->currentIndex()));
    for (int j = 0; j < rows; ++j) {
        quiz.setQuizFlds(0, q->cellText(j, 1));
        // Items beyond the end of the answer list get an empty answer, and getMatchQ then adds no
        // answer row for them.
        quiz.setQuizFlds(1, j < answers ? a->cellText(j, 1) : QString());
        quiz.setCorAns(q->cellText(j, 0));
        quiz.setQuesPts(points);
        quiz.setQuesCat(category);
        quiz.setQuesType(kind);
        quiz.setQuesDiff(difficulty);
        bool written;
        const bool lastRow = j == rows - 1;
        if (j == 0)
            quiz.setQuizFlds(5, myMatchInstr()->InstrFld()->toPlainText());
        if (lastRow) {
            // A group of one row is its own first and last item.
            written = quiz.setQuizFlds(3, j == 0 ? QStringLiteral("First Match") : QStringLiteral("Last Match"));
            // Answers beyond the number of items have no record of their own: with 3 items and 5
            // answers, the fourth and fifth are joined by a tab into field 2 of the last record.
            QStringList extra;
            for (int k = rows; k < answers; ++k)
                extra << a->cellText(k, 1);
            // The call stands before "&& written" so that the surplus answers are written even if
            // writing the marker failed; the result is true only when both worked.
            written = quiz.setQuizFlds(2, extra.join(QLatin1Char('\t'))) && written;
        } else {
            written = quiz.setQuizFlds(3, j == 0 ? QStringLiteral("First Match") : QString());
            // Steps to the next record, or makes one when the quiz ends here. The last row does
            // not step, so the cursor is left on the group's last item, and callers that need the
            // old place restore it themselves.
            if (quiz.isLastQ())
                quiz.newQues();
            else
                quiz.changeCt(1);
        }
        // Stops at the first failure. The rows before this one have already been written and stay
        // so.
        if (!written) {
            gShowMsg(true, QStringLiteral("Error in writing 'Match' file"), QStringLiteral("Data was not saved."));
            return;
        }
    }
}

void create2::getSurveyQ()
{
    vdrQuiz &quiz = *gCurQuiz;
    SurveyCtr *s = SurveyTab();
    const quint8 kind = quiz.getType();
    StyledField::loadStored(s->quesFld(), quiz.getQuizFldText(0, false));
    for (int i = 0; i < 5; ++i) {
        const QString stored = quiz.getQuizFldText(i + 1, false);
        // Kind 7 has one text for each response. Kind 8 keeps two in a field, parted by a tab: "a"
        // and "b" stored in field 2 go to boxes 1 and 6. A field without a tab leaves the second
        // box empty, and kind 9 loads its question text alone.
        if (kind == 7) {
            s->respEF(i)->setPlainText(stored);
        } else if (kind == 8) {
            const QStringList parts = stored.split(QLatin1Char('\t'));
            s->respEF(i)->setPlainText(parts.value(0));
            s->respEF(i + 5)->setPlainText(parts.value(1));
        }
    }
}

void create2::setTabVisibility(quint8 kind)
{
    auto closePalette = [this] {
        if (specWin && specWin->isVisible())
            specWin->close();
    };
    if (kind <= 1 || (kind >= 3 && kind <= 6) || kind == 10) {
        MatchTab()->setVisible(false);
        SurveyTab()->setVisible(false);
        myStyleCtr()->setVisible(true);
        // myCreateSetup rearranges the panel for the kind and may touch its fields, so change
        // signals are silenced around it here and in the survey branch.
        m_storing = true;
        MultTab()->myCreateSetup(kind);
        m_storing = false;
        MultTab()->setVisible(true);
        ExplBtn()->setVisible(true);
    } else if (kind == 2) {
        MatchTab()->setVisible(true);
        MultTab()->setVisible(false);
        SurveyTab()->setVisible(false);
        myStyleCtr()->setVisible(false);
        ExplBtn()->setVisible(true);
        closePalette();
    } else if (editorIsSurveyKind(kind)) {
        MultTab()->setVisible(false);
        MatchTab()->setVisible(false);
        myStyleCtr()->setVisible(true);
        m_storing = true;
        SurveyTab()->myCreateSetup(kind);
        m_storing = false;
        SurveyTab()->setVisible(true);
        ExplBtn()->setVisible(false);
        closePalette();
    } else {
        // An unknown kind leaves the panels exactly as they are.
        return;
    }
    // The instructions and the style bar occupy the same place, so one is shown exactly when the
    // other is not. isVisibleTo(this) is used because isVisible() would be false for everything
    // while the window itself is not yet shown.
    myMatchInstr()->setVisible(!myStyleCtr()->isVisibleTo(this));
    // The media controls go with the choice, text, rank and match panels; a survey question hides
    // them.
    const bool media = MultTab()->isVisibleTo(this) || MatchTab()->isVisibleTo(this);
    for (QWidget *w : std::initializer_list<QWidget *>{pictBtn(), seePict(), createPrevNext(), mediaNmDisplay()})
        w->setVisible(media);
}

void create2::setCurQuestion()
{
    if (!gCurQuiz)
        return;
    // Done first, while curQNum is still on the question on screen; storing a match group moves
    // it.
    keepOpenExplanation();
    vdrQuiz &quiz = *gCurQuiz;
    const quint8 kind = quiz.getType();
    // The lower bound for points and difficulty: 1 for ordinary kinds and 0 for surveys, whose
    // fields show a fixed 0.
    int low = 1;
    m_storing = true;
    switch (kind) {
    case 0:
    case 1:
        setMultiQ();
        break;
    case 2:
        setMatchQ();
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        setSA_EssayQ();
        break;
    case 7:
    case 8:
    case 9:
        setSurveyQ();
        low = 0;
        break;
    case 10:
        setRankQ();
        break;
    default:
        break;
    }
    m_storing = false;
    // The bounds are applied here, at the store, so what is on screen may be out of range until
    // then; an empty points field is also settled here. 99 is the upper bound for points, 10 the
    // one for difficulty.
    quiz.setQuesPts(limitPts(PtsFld()->text(), 99, low));
    // Only a row of the quiz's own set is a category; "Select/Edit a Set" is none.
    const int row = QCatMenu()->currentIndex();
    const bool hasSet = QCatMenu()->findText(kEditSet) < 0;
    quiz.setQuesCat(hasSet && row > 0 ? quint8(row) : 0);
    quiz.setQuesDiff(limitPts(diffFld()->text(), 10, low));
}

void create2::setMultiQ()
{
    vdrQuiz &quiz = *gCurQuiz;
    for (int i = 0; i < 8; ++i) {
        // All eight fields are written, empty ones included, so text removed on screen goes from
        // the record as well. The first failure ends the store before the answer key is written.
        if (!quiz.setQuizFlds(quint8(i), Rtf::fromDocument(*MultTab()->quizFld(i)->document()))) {
            gShowMsg(true, QStringLiteral("There was an error writing the data."),
                     QStringLiteral("All or part of the question was not saved."));
            return;
        }
    }
    quiz.setCorAns(MultTab()->setAnsArray());
}

void create2::setSA_EssayQ()
{
    vdrQuiz &quiz = *gCurQuiz;
    for (int i = 0; i < 8; ++i) {
        // Trailing blanks go from the document itself, so every style stays as it was.
        QTextDocument *doc = MultTab()->quizFld(i)->document();
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        // Deletes backwards from the end: "Paris" followed by two blanks becomes "Paris". A line
        // break stops it, and a field of nothing but blanks ends empty when the position reaches
        // 0.
        while (c.position() > 0 && doc->characterAt(c.position() - 1) == u' ')
            c.deletePreviousChar();
        if (!quiz.setQuizFlds(quint8(i), Rtf::fromDocument(*doc))) {
            gShowMsg(true, QStringLiteral("Error in writing question data"), QStringLiteral("Data was not saved."));
            return;
        }
    }
    // For these kinds the key field holds a setting and not an answer: "match case" when the box
    // is ticked, otherwise nothing.
    quiz.setCorAns(MultTab()->matchCaseBox()->isChecked() ? QStringLiteral("match case") : QString());
}

void create2::setRankQ()
{
    vdrQuiz &quiz = *gCurQuiz;
    if (!quiz.setQuizFlds(0, Rtf::fromDocument(*MultTab()->quizFld(0)->document()))) {
        gShowMsg(true, QStringLiteral("There was an error writing the data."),
                 QStringLiteral("All or part of the question was not saved."));
        return;
    }
    // The order of the items is the answer, kept as one text with tabs between them; getCurrentQ
    // reads it back through getCorAnsForRank.
    quiz.setCorAns(MultTab()->RankTab()->getAnsArray().join(QLatin1Char('\t')));
}

void create2::setSurveyQ()
{
    vdrQuiz &quiz = *gCurQuiz;
    SurveyCtr *s = SurveyTab();
    const quint8 kind = quiz.getType();
    // Field 0 holds the styled question text; the five response fields that follow are plain text.
    quiz.setQuizFlds(0, Rtf::fromDocument(*s->quesFld()->document()));
    for (int i = 0; i < 5; ++i) {
        // Stays empty for kind 9, so responses left over from an earlier survey kind are wiped
        // from the record.
        QString text;
        // A tab inside a response would split it when read back: it is stored as a blank.
        auto response = [s](int k) { return s->respEF(k)->toPlainText().replace(QLatin1Char('\t'), QLatin1Char(' ')); };
        if (kind == 7)
            text = response(i);
        else if (kind == 8)
            text = response(i) + QLatin1Char('\t') + response(i + 5);
        if (!quiz.setQuizFlds(quint8(i + 1), text)) {
            gShowMsg(true, QStringLiteral("Error in writing question data"), QStringLiteral("Data was not saved."));
            return;
        }
    }
    quiz.setCorAns(QString());
}

// True means the question may be left. The check looks at what is on screen, not at the stored
// record, so it has to run before setCurQuestion.
bool create2::verifyCurQ()
{
    if (!gCurQuiz)
        return true;
    const qint64 points = editorLeadingNumber(PtsFld()->text());
    QString msg;
    switch (gCurQuiz->getType()) {
    case 0:
    case 1:
        msg = MultTab()->verifyMCEntry();
        // The check against the points runs only when the entries themselves passed, so the author
        // gets one message at a time.
        if (msg.isEmpty())
            msg = MultTab()->verifyAnsVsPts(points);
        break;
    case 2:
        msg = MatchTab()->verifyMatchEntry();
        // A match group needs at least 1 point per item, and the field is corrected on the spot:
        // an empty field or "0" becomes "1", while "5" stays. It is rewritten even when the check
        // above found something wrong.
        PtsFld()->setText(QString::number(qMax<qint64>(points, 1)));
        break;
    case 3:
    case 4:
        // Kinds 3 and 4 pass true and kinds 5 and 6 false to the same check; kind 4 alone is also
        // checked against its points.
        msg = MultTab()->verifySAEntry(true);
        if (msg.isEmpty() && gCurQuiz->getType() == 4)
            msg = MultTab()->verifySAPts(points);
        break;
    case 5:
    case 6:
        msg = MultTab()->verifySAEntry(false);
        break;
    case 7:
    case 8:
    case 9:
        msg = SurveyTab()->verifySurvEntry(gCurQuiz->getType());
        break;
    case 10:
        msg = MultTab()->verifyRankEntry();
        break;
    default:
        break;
    }
    if (msg.isEmpty())
        return true;
    Prompter::Question q;
    q.caution = true;
    q.message = msg;
    q.explanation = QStringLiteral("Select 'Exit Quiz' to disregard changes");
    q.action = QStringLiteral("OK");
    q.cancel = QStringLiteral("Cancel");
    q.alternate = QStringLiteral("Exit Quiz");
    q.escape = Prompter::Cancel;
    // "OK" and Cancel both keep the author on the question so that he can mend it. "Exit Quiz"
    // lets the caller go on although the check failed.
    return Prompter::instance().ask(q) == Prompter::Alternate;
}

bool create2::updateQuesBeforeParams()
{
    // An unchanged question is already in its record, so neither check nor store is needed.
    if (!questionDirty)
        return true;
    if (!verifyCurQ())
        return false;
    const qint64 here = gCurQuiz->curQNum;
    setCurQuestion();
    questionDirty = false;
    // Puts back the place that storing a match group moves.
    gCurQuiz->curQNum = here;
    return true;
}

// ---- Moving between questions ------------------------------------------------------------

void create2::arrow_MouseDown(int which)
{
    isArrowPressed[which] = true;
    (which == 0 ? prevBtn() : nextBtn())->update();
}

void create2::arrow_MouseUp(int which)
{
    isArrowPressed[which] = false;
    (which == 0 ? prevBtn() : nextBtn())->update();
    changeQues(which == 1);
}

void create2::changeQues(bool forward)
{
    if (!gCurQuiz)
        return;
    vdrQuiz &quiz = *gCurQuiz;
    // Going back leaves a half-made question as it is; only a match group, whose
    // rows must be sound to be stored, is checked both ways.
    if ((forward || quiz.getType() == 2) && !verifyCurQ())
        return;
    // The question is left once it passes its check: its speech ends before it is stored,
    // which on a long question takes a while.
    endItemSpeech();
    // The key matters only without a filter and outside a match group, because those two branches
    // are tested first below.
    const bool option = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    if (questionDirty) {
        const qint64 total = quiz.getTotalQs();
        setCurQuestion();
        // A match group that grew or shrank moved the questions after it.
        if (quiz.getTotalQs() != total)
            rebuildFilterList();
    }
    // The panels are blanked while curQNum is still on the old question, which is why the store
    // has to come first. displayNextQuestion fills them again for the new one.
    initSettings(false);
    if (!filteredViewList.isEmpty()) {
        forward ? incrementFilterCt() : decrementFilterCt();
    } else if (quiz.getType() == 2) {
        if (forward) {
            // A group counts as one step: for items 4 to 7, forward goes to 7 and then 8, back
            // goes to 4 and then 3. If record 3 is itself in a group, getMatchQ moves on to that
            // group's first item.
            quiz.incMatchCount(false);
            quiz.changeCt(1);
        } else {
            quiz.decMatchCount(false);
            quiz.changeCt(-1);
        }
    } else if (option) {
        quiz.changeCt(getCountScrn::instance()->showMessage(quiz.curQNum, quiz.getTotalQs()));
    } else {
        quiz.changeCt(forward ? 1 : -1);
    }
    // Whatever the step was, the place is kept within 0 and getTotalQs(), the index of the last
    // question, before the record is read.
    quiz.curQNum = qBound<qint64>(0, quiz.curQNum, quiz.getTotalQs());
    displayNextQuestion();
}

void create2::incrementFilterCt()
{
    vdrQuiz &quiz = *gCurQuiz;
    const qint64 last = filteredViewList.size() - 1;
    // The list must not be empty here, or the upper bound would be -1; changeQues makes sure of
    // that. The bound guards against a position left over from a longer list.
    filteredViewCt = qBound<qint64>(0, filteredViewCt, last);
    if (quiz.getType() != 2) {
        if (filteredViewCt < last)
            quiz.curQNum = filteredViewList[++filteredViewCt];
        return;
    }
    // The whole group is one step: on to the first entry past its last item.
    quiz.incMatchCount(false);
    // Example: the list is 2, 5, 6, 7, 9 and the group covers 5 to 7. The cursor is moved to 7,
    // the position runs on to the entry 7, the next test takes it to 9, and 9 becomes the current
    // question.
    while (filteredViewCt < last && filteredViewList[filteredViewCt] < quiz.curQNum)
        ++filteredViewCt;
    if (filteredViewList[filteredViewCt] <= quiz.curQNum && filteredViewCt < last)
        ++filteredViewCt;
    // If the list has no entry past the group, the cursor stays in it and the same group is shown
    // again.
    if (filteredViewList[filteredViewCt] > quiz.curQNum)
        quiz.curQNum = filteredViewList[filteredViewCt];
    else
        setArrowVisibility();
}

void create2::decrementFilterCt()
{
    vdrQuiz &quiz = *gCurQuiz;
    filteredViewCt = qBound<qint64>(0, filteredViewCt, filteredViewList.size() - 1);
    if (quiz.getType() != 2) {
        if (filteredViewCt > 0)
            quiz.curQNum = filteredViewList[--filteredViewCt];
        return;
    }
    // The mirror of the forward step: with the list 2, 5, 6, 7, 9 and the group 5 to 7, the cursor
    // goes to 5, the position moves back to the entry 5 and then to 2, which becomes the current
    // question.
    quiz.decMatchCount(false);
    while (filteredViewCt > 0 && filteredViewList[filteredViewCt] > quiz.curQNum)
        --filteredViewCt;
    if (filteredViewList[filteredViewCt] >= quiz.curQNum && filteredViewCt > 0)
        --filteredViewCt;
    if (filteredViewList[filteredViewCt] < quiz.curQNum)
        quiz.curQNum = filteredViewList[filteredViewCt];
    else
        setArrowVisibility();
}

void create2::rebuildFilterList()
{
    // Needed whenever questions are added, deleted or shifted, because the list holds record
    // numbers. If the filter matches nothing the list stays empty, and the editor moves through
    // all questions as if no filter were set.
    filteredViewList.clear();
    filteredViewCt = 0;
    if (!gCurQuiz || !curViewFilter.isFilterActive())
        return;
    const qint64 total = gCurQuiz->getTotalQs();
    for (qint64 entry :
         gCurQuiz->initFilterView(curViewFilter.typeViewList, curViewFilter.catViewList, curViewFilter.diffViewList))
        if (entry >= 0 && entry <= total)
            filteredViewList << entry;
    // Picks the last entry that is not past the current question: with the list 2, 5, 9 and
    // question 6 on screen, the position is 1. When every entry lies further on it stays 0.
    for (qint64 i = 0; i < filteredViewList.size(); ++i)
        if (filteredViewList[i] <= gCurQuiz->curQNum)
            filteredViewCt = i;
}

// ---- Adding, deleting and clearing -------------------------------------------------------

void create2::newQues(bool insert, bool duplicate)
{
    if (!gCurQuiz)
        return;
    vdrQuiz &quiz = *gCurQuiz;
    // A question inserted or copied on a match group would land inside it: the
    // group is extended with its own "+" button, and copied as part of a quiz.
    if ((insert || duplicate) && quiz.getType() == 2) {
        Prompter::instance().beep();
        return;
    }
    if (!verifyCurQ())
        return;
    // The question is left once it passes its check: its speech ends before it is stored.
    endItemSpeech();
    // Stored whether or not it is marked as changed, since the calls below move the cursor to
    // another record.
    setCurQuestion();
    if (duplicate) {
        quiz.duplQues();
    } else if (insert) {
        quiz.insertQues(-1);
    } else {
        // A plain new question goes to the end of the quiz, wherever the author is at the moment;
        // the other two ways work from the current place.
        quiz.setCurrentToMax();
        quiz.newQues();
        // A blank item after a group's last one starts a group of its own.
        if (quiz.getType() == 2)
            quiz.setQuizFlds(3, QStringLiteral("First Match"));
    }
    prohibitSet = true;
    setTabVisibility(quiz.getType());
    if (quiz.getType() <= 10)
        QTypeMenu()->setCurrentIndex(quiz.getType());
    prohibitSet = false;
    // Comes after setTabVisibility because the points and difficulty fields depend on which panel
    // is visible. A duplicate keeps the panel's contents, since they are also the copy's.
    initSettings(duplicate);
    // The number of questions has changed, so the parameters count as not set: the warning shows,
    // and askSave will go through them before saving.
    quiz.paramsSet = false;
    paramWarning()->setVisible(true);
    quizDirty = true;
    setWindowModified(true);
    rebuildFilterList();
    setArrowVisibility();
}

void create2::deleteQues()
{
    if (!gCurQuiz)
        return;
    vdrQuiz &quiz = *gCurQuiz;
    quint8 kind = quiz.getType();
    if (!editorConfirm(quiz, QStringLiteral("Delete"),
                       QStringLiteral("Do you want to delete the entire matching group?"),
                       QStringLiteral("Are you sure you wish to delete the entire question #")))
        return;
    // The question is gone once the teacher confirms: its speech ends before the fields
    // are cleared and the next question is loaded, which on a long question takes a while.
    endItemSpeech();
    if (kind == 2) {
        const qint64 first = quiz.matchGroupStart(quiz.curQNum);
        // A quiz keeps one question: a group that is all of it is only blanked.
        if (first == 0 && quiz.matchGroupEnd(first) >= quiz.getTotalQs()) {
            hndlClearing();
            return;
        }
        // The group is deleted from its first item on. m_storing covers the call so that emptying
        // the lists does not mark a question as changed.
        quiz.curQNum = first;
        m_storing = true;
        MatchTab()->deleteMatchQ();
        m_storing = false;
    } else {
        // getTotalQs() is the last index, so 0 means a single question: it is blanked and the quiz
        // keeps it.
        if (quiz.getTotalQs() <= 0) {
            hndlClearing();
            return;
        }
        hndlClearing();
        quiz.deleteCurQ();
    }
    quiz.limitHiRange();
    // Called after the deletion and before anything reads the current record, because deleting the
    // last question can leave the place past the end. It returns the kind of the question to show.
    kind = quiz.CheckUbound();
    getCurrentQ();
    setTabVisibility(kind);
    initPts(false);
    initDiff(false);
    quizDirty = true;
    setWindowModified(true);
    rebuildFilterList();
    setArrowVisibility();
}

// False means the author declined, or there is no quiz. QTypeMenu_Change relies on this to put the
// old kind back.
bool create2::clearQues()
{
    if (!gCurQuiz || !editorConfirm(*gCurQuiz, QStringLiteral("Clear All"),
                                    QStringLiteral("Do you want to clear the entire matching question?"),
                                    QStringLiteral("Are you sure you wish to clear the entire question #")))
        return false;
    hndlClearing();
    return true;
}

void create2::hndlClearing()
{
    // 255 stands for no quiz and matches none of the branches. Kind 10 has no branch either;
    // initSettings below clears the rank panel along with the others.
    const quint8 kind = gCurQuiz ? gCurQuiz->getType() : 255;
    m_storing = true;
    if (kind <= 1)
        MultTab()->clearAll(true);
    else if (kind == 2)
        MatchTab()->clearAll();
    else if (kind <= 6)
        MultTab()->clearAll(false);
    else if (editorIsSurveyKind(kind))
        SurveyTab()->clearAll(false);
    m_storing = false;
    initSettings(false);
}

void create2::regroupForKind(quint8 was, quint8 kind)
{
    vdrQuiz &quiz = *gCurQuiz;
    const qint64 here = quiz.curQNum;
    if (was == 2 && kind != 2) {
        // The record leaves its group; the items after it stay a group of their own,
        // which takes over the markers and the instructions.
        const qint64 end = quiz.matchGroupEnd(here);
        // Read before the cursor moves on, since the getters work on the current record.
        const QString instructions = quiz.getQuizFldText(5, false);
        const bool hadAnswer = !quiz.getQuizFldText(1, false).isEmpty();
        quiz.setQuizFlds(3, QString());
        if (end > here + 1) {
            quiz.curQNum = here + 1;
            quiz.setQuizFlds(3, QStringLiteral("First Match"));
            if (quiz.getQuizFldText(5, false).isEmpty())
                quiz.setQuizFlds(5, instructions);
        }
        // Its answer leaves the answer list, so the labels after it move up by one;
        // a key that named that answer names none.
        for (qint64 j = here + 1; hadAnswer && j <= end; ++j) {
            quiz.curQNum = j;
            const QString key = quiz.getMyData(j).CorAns();
            qint64 position = -1;
            // There is no call here to turn a label back into its number, so labels are generated
            // one after another until one equals the key, ignoring case, up to 1000.
            for (qint64 p = 0; p < 1000 && position < 0 && !key.isEmpty(); ++p)
                if (MatchCtr::createAnsStr(p).compare(key, Qt::CaseInsensitive) == 0)
                    position = p;
            // The leaving answer was the first in the list, so a key naming the third label now
            // names the second, and a key naming the first is emptied. A key that matches no label
            // is left alone.
            if (position >= 0)
                quiz.setCorAns(position > 0 ? MatchCtr::createAnsStr(position - 1) : QString());
        }
    } else if (was != 2 && kind == 2 && here > 0 && quiz.getMyData(here - 1).QType() == 2) {
        // Right after a group, an unmarked item would be read as that group's.
        quiz.setQuizFlds(3, QStringLiteral("First Match"));
    }
    // The caller sets the new kind on the current record next, so the cursor must be back on it.
    quiz.curQNum = here;
}

// ---- Kind and category menus -------------------------------------------------------------

void create2::QTypeMenu_Change(int row)
{
    // Selections made by code arrive with prohibitSet on, and an emptied menu reports row -1;
    // neither is a choice by the author.
    if (prohibitSet || !gCurQuiz || row < 0)
        return;
    const quint8 was = gCurQuiz->getType();
    if (was == quint8(row))
        return;
    // Nothing carries over between the matching panel and the others: a changed
    // question is cleared first, or keeps its kind.
    if (questionDirty && (was == 2 || row == 2) && !clearQues()) {
        prohibitSet = true;
        // The menu has already moved to the new row, so it is put back to the old kind; the flag
        // keeps this from starting another change.
        QTypeMenu()->setCurrentIndex(was <= 10 ? was : 0);
        prohibitSet = false;
        return;
    }
    // Has to run before setQuesType, while the record still counts as part of its group.
    regroupForKind(was, quint8(row));
    gCurQuiz->setQuesType(quint8(row));
    setTabVisibility(quint8(row));
    initPts(true);
    initDiff(true);
    if (SurveyTab()->isVisibleTo(this)) {
        m_storing = true;
        SurveyTab()->initEFStyles();
        // Must be off again before the setDirtys below, which does nothing while it is set.
        m_storing = false;
    }
    // The record already has its new kind: the panel's contents are stored with it at
    // the next move or save, so the record never pairs a kind with another kind's fields.
    setDirtys();
}

void create2::QCatMenu_Change(int row)
{
    if (prohibitSet || row < 0)
        return;
    if (QCatMenu()->itemText(row) == kEditSet && QCatMenu()->findText(kEditSet) == row) {
        // The set editor attaches a set and rebuilds this menu; without one the menu says "No Categories".
        editCatsScrn::showMe(true, this);
        // The author may leave the set editor without attaching a set; the menu must then not go
        // on showing the command row as if it were a category.
        if (gCurQuiz && gCurQuiz->myCurCats.getSetName().isEmpty()) {
            prohibitSet = true;
            QCatMenu()->setCurrentIndex(0);
            prohibitSet = false;
        }
        return;
    }
    // A category is a change to a question that has one: a choice question with a
    // question text, any match group; a survey or rank-order question keeps none.
    const int kind = QTypeMenu()->currentIndex();
    if (kind == 2 || ((kind >= 0 && kind < 7) && !MultTab()->getQuizFldContents(0).isEmpty()))
        setDirtys();
}

// ---- Points, difficulty and the lock -----------------------------------------------------

void create2::initPts(bool reset)
{
    // While points follow the difficulty, their stepper stays off.
    const bool locked = gCurQuiz && gCurQuiz->getBooleanParams(8);
    // Boolean parameter 8 is the lock that makes points follow difficulty. Callers run initPts
    // before initDiff: while locked, a change of the difficulty's text is copied over the points,
    // so a question stored with 5 points and difficulty 3 shows 3 in both.
    initStepField(PtsFld(), PtsUpDown(), reset, gCurQuiz ? gCurQuiz->getQuesPts() : 1, !locked);
}

void create2::initDiff(bool reset)
{
    initStepField(diffFld(), DiffUpDown(), reset, gCurQuiz ? gCurQuiz->getQuesDiff() : 1, true);
}

void create2::initStepField(QLineEdit *field, UpDownArrows *stepper, bool reset, qint64 stored, bool stepperOn)
{
    const bool survey = SurveyTab()->isVisibleTo(this);
    // The survey test comes first, so a survey shows 0 even on a reset. Otherwise a reset gives 1,
    // and a loaded question its stored number.
    field->setText(survey ? QStringLiteral("0") : reset ? QStringLiteral("1") : QString::number(stored));
    field->setReadOnly(survey);
    stepper->setEnabled(!survey && stepperOn);
}

bool create2::eventFilter(QObject *watched, QEvent *event)
{
    // The counter is no place to type: the focus goes on to the question text.
    if (watched == QCtFld() && event->type() == QEvent::FocusIn) {
        // The zero timer lets the focus change now under way finish before the focus is moved
        // again.
        QTimer::singleShot(0, this, [this] { MultTab()->quizFld(0)->setFocus(); });
        return false;
    }
    if ((watched == PtsFld() || watched == diffFld()) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Command-key combinations are the menus' and the field's own commands
        // (a paste is checked by the field's validator).
        if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        // Tab moves the focus on, so the keyboard never stays caught in the field.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const QString key = Keys::keyText(k);
        // A key that yields no text is left to the field itself.
        if (key.isEmpty())
            return false;
        // A survey question's "0" takes no keys at all.
        if (static_cast<QLineEdit *>(watched)->isReadOnly()) {
            Prompter::instance().beep();
            return true;
        }
        // True swallows the key and false lets the field have it, so digitKeyDown answers with
        // "refused" and not with "accepted".
        return digitKeyDown(key);
    }
    return VendrelWindow::eventFilter(watched, event);
}

bool create2::digitKeyDown(const QString &key)
{
    // The key must not be empty; eventFilter has tested that before calling.
    const char16_t c = key.at(0).unicode();
    if (c >= u'0' && c <= u'9') {
        setDirtys();
        return false;
    }
    Prompter::instance().beep();
    return true;
}

void create2::PtsUpDown_Up()
{
    // An empty field counts as 0, so the first click gives 1. There is no ceiling here;
    // setCurQuestion applies the limit of 99 when the question is stored.
    PtsFld()->setText(QString::number(editorLeadingNumber(PtsFld()->text()) + 1));
    // Setting the text from code does not emit textEdited, so each stepper method has to mark the
    // change itself.
    setDirtys();
}

void create2::PtsUpDown_Down()
{
    const qint64 v = editorLeadingNumber(PtsFld()->text());
    // Stops at 1: 3 becomes 2 and 1 stays 1. An empty field, read as 0, shows 0.
    PtsFld()->setText(QString::number(v > 1 ? v - 1 : v));
    setDirtys();
}

void create2::DiffUpDown_Up()
{
    const qint64 v = editorLeadingNumber(diffFld()->text());
    // The ceiling of 10 is the same one used when the difficulty is stored; a click at 10 leaves
    // the text alone.
    if (v < 10)
        diffFld()->setText(QString::number(v + 1));
    setDirtys();
}

void create2::DiffUpDown_Down()
{
    const qint64 v = editorLeadingNumber(diffFld()->text());
    diffFld()->setText(QString::number(v > 1 ? v - 1 : v));
    setDirtys();
}

void create2::diffFld_TextChange(const QString &text)
{
    // The copy goes one way, from difficulty to points. It also covers the difficulty stepper,
    // whose setText emits textChanged.
    if (gCurQuiz && gCurQuiz->getBooleanParams(8))
        PtsFld()->setText(text);
}

void create2::showLockCnv_Paint(QPainter &g)
{
    if (!gCurQuiz)
        return;
    const QImage &pic = editorPicture(gCurQuiz->getBooleanParams(8) ? "closedlock" : "openlock");
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, showLockCnv()->width(), showLockCnv()->height()), pic, pic.rect());
}

void create2::showLockCnv_MouseUp()
{
    if (!gCurQuiz)
        return;
    const bool locked = !gCurQuiz->getBooleanParams(8);
    gCurQuiz->setBooleanParams(8, locked);
    // Unlocking gives the points stepper back, except on a survey question, where points stay
    // fixed at 0.
    PtsUpDown()->setEnabled(!locked && !SurveyTab()->isVisibleTo(this));
    showLockCnv()->repaint();
    // The lock is saved with the quiz: switching it is a change to save.
    quizDirty = true;
    // questionDirty is left as it was, because the lock is a parameter of the quiz and not part of
    // the question on screen.
    setWindowModified(true);
}
