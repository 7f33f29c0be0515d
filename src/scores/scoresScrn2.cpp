/*
 * Builds the scores window and keeps its test list, its two detail panels and its menu in step.
 * The constructor creates the controls from a table, connects their signals, installs the menu
 * handlers and fills the list last. Selecting a row stores a file name in curTestSel and loads
 * both panels at once, so a tab click merely swaps which panel is visible. Changes of the
 * selection, the tab or a panel's state end in a menu update, where Event_EnableMenuItems works
 * out print and export from curTestSel, printMenuState and the visible panel.
 */
#include "scores/scoresScrn2.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/menus/AdminBar.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "platform/Resources.h"
#include "platform/widgets/Canvas.h"
#include "scores/ScoresControls.h"
#include "scores/SetScaleScrn.h"
#include "scores/TestListing.h"
#include "scores/class_details/ClassDetCtr.h"
#include "scores/test_analysis/TestDetCtr.h"

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

using namespace Globals;

using ScoresControls::memberName;

// Outside any namespace: the resource's registration function is global.
static void initScoresResources()
{
    Q_INIT_RESOURCE(scores_resources);
}

namespace {
// A QPointer turns null by itself when the window is deleted, so instance() cannot return a
// dangling window.
QPointer<scoresScrn2> g_scoresScrn;

// The tab faces come from this folder's resources, registered on first use.
QImage tabFace(const char *name)
{
    // The initialiser of a local static runs a single time, on the first call, which puts the
    // registration ahead of the first picture lookup.
    static const bool registered = [] {
        initScoresResources();
        return true;
    }();
    Q_UNUSED(registered);
    return Resources::picture(QString::fromLatin1(name));
}

// The radio buttons' captions: a click on them changes nothing.
std::function<QWidget *(QWidget *)> quietLabel()
{
    // What is returned is a factory, not a label: buildControls supplies the parent later, and the
    // mouse attribute is set on the label that makeLabel's own factory produces.
    return [](QWidget *parent) -> QWidget * {
        QWidget *label = ScoresControls::makeLabel()(parent);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
}

// The tabs touch: the first ends at 313 + 200 = 513, where the second starts. Both end at y = 59,
// just above the panels at y = 64. Places and captions share the tab index.
const QRect kTabPlaces[2] = {{313, 25, 200, 34}, {513, 25, 200, 34}};
const char *const kTabCaptions[2] = {"Test Analysis", "Class Details"};
} // namespace

scoresScrn2 *scoresScrn2::instance()
{
    return oneAtATime(g_scoresScrn, [] {
        auto *w = new scoresScrn2;
        w->show();
        return w;
    });
}

scoresScrn2::scoresScrn2()
    : VendrelWindow("scoresScrn2", [] {
          // The frame is made inside a lambda because the base class needs it complete before this
          // constructor's body can run.
          Frame f{Kind::Document, QStringLiteral("Vendrel Scores"), QSize(1174, 800)};
          f.minSize = QSize(1174, 800);
          f.showsStartOnClose = true;
          return f;
      }())
{
    m_bar = installMenuBar<AdminBar>();
    // Fills the caption slot of a row that has to set the fields behind it.
    const QString none;
    using namespace Lock;
    // The names are the keys by which the accessors further down find their controls, so a renamed
    // row needs the same change there. myTestDet and myClassDet start at the same corner and
    // overlap, which is why just one of them may be visible at a time.
    buildControls({
        {"TestList",
         ScoresControls::makeList({QStringLiteral("Tests/Quizzes")}, QStringLiteral("100%"),
                                  QAbstractItemView::ExtendedSelection),
         QRect(30, 30, 240, 694), Left | Top | Bottom},
        {"showTestsBtn0", make<QRadioButton>(), QRect(30, 736, 16, 16), Left | Bottom},
        {"showTestsBtn1", make<QRadioButton>(), QRect(30, 764, 16, 16), Left | Bottom},
        {"Label1", quietLabel(), QRect(52, 736, 200, 16), Left | Bottom, QStringLiteral("Show all tests with scores"),
         10},
        {"Label2", quietLabel(), QRect(52, 764, 210, 16), Left | Bottom,
         QStringLiteral("Show only current tests in Quizzes folder"), 10},
        {"myTestDet", make<TestDetCtr>(), QRect(290, 64, 640, 670)},
        {"changeScaleBtn", make<newCnvBtn>(), QRect(774, 750, 140, 30), Right | Bottom},
        {"closeBtn", make<newCnvBtn>(), QRect(924, 750, 140, 30), Right | Bottom},
        {"myClassDet", make<ClassDetCtr>(), QRect(290, 64, 854, 670), TopLeft, none, 0, false, false},
        {"selectionTab0", make<Canvas>(), kTabPlaces[0]},
        {"selectionTab1", make<Canvas>(), kTabPlaces[1]},
    });
    setMinimumSize(size());

    // The two radio buttons are one exclusive group; the first is on at the start.
    auto *group = new QButtonGroup(this);
    // The clicked signal is used because it reports user clicks only: the setChecked below does
    // not refill the list, and a switch between the buttons refills it once rather than once per
    // button that changes.
    for (int i = 0; i < 2; ++i) {
        group->addButton(showTestsBtn(i), i);
        connect(showTestsBtn(i), &QRadioButton::clicked, this, &scoresScrn2::showTestsBtn_Action);
    }
    showTestsBtn(0)->setChecked(true);

    connect(TestList(), &QTreeWidget::itemSelectionChanged, this, &scoresScrn2::TestList_Change);
    connect(closeBtn(), &newCnvBtn::Open, this, &scoresScrn2::closeBtn_Open);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &scoresScrn2::closeBtn_MouseUp);
    connect(changeScaleBtn(), &newCnvBtn::Open, this, &scoresScrn2::changeScaleBtn_Open);
    connect(changeScaleBtn(), &newCnvBtn::MouseUp, this, &scoresScrn2::changeScaleBtn_MouseUp);
    for (int i = 0; i < 2; ++i) {
        Canvas *tab = selectionTab(i);
        tab->setAttribute(Qt::WA_TranslucentBackground);
        // The pointing hand over either tab, the arrow elsewhere.
        tab->setCursor(Qt::PointingHandCursor);
        // The index is captured by value, since the loop variable is gone by the time the tab
        // paints or is clicked.
        connect(tab, &Canvas::Paint, this, [this, i](QPainter &g) { selectionTab_Paint(i, g); });
        connect(tab, &Canvas::MouseUp, this, [this, i](int, int) { selectionTab_MouseUp(i); });
    }
    // Connected before AddMenuHandlers, which ends with a menu update that this slot has to
    // answer.
    connect(m_bar, &NamedMenuBar::Event_EnableMenuItems, this, &scoresScrn2::Event_EnableMenuItems);
    // The test panel decides whether it can print; the window only remembers the answer and has
    // the menu worked out again.
    connect(myTestDet(), &TestDetCtr::setMenuState, this, [this](bool enabled) {
        printMenuState = enabled;
        m_bar->updateMenuItems();
    });
    connect(myClassDet(), &ClassDetCtr::classSelected, this, [this](const QString &className) {
        curClassSel = className;
        m_bar->updateMenuItems();
    });
    // A class selection that goes away empties the panel: nothing is left to print.
    connect(myClassDet()->myClassList(), &QTreeWidget::itemSelectionChanged, m_bar, &NamedMenuBar::updateMenuItems);

    // These two come last: the handlers and the list filling both use controls and connections
    // made above.
    AddMenuHandlers();
    populateTestList();
}

// ---- Controls ------------------------------------------------------------------------

printingLB *scoresScrn2::TestList() const
{
    return control<printingLB>(QStringLiteral("TestList"));
}
// The index becomes part of the control's name, so it has to be 0 or 1 to match a row of the
// constructor's table.
QRadioButton *scoresScrn2::showTestsBtn(int index) const
{
    return control<QRadioButton>(memberName("showTestsBtn", index));
}
QLabel *scoresScrn2::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel *scoresScrn2::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
TestDetCtr *scoresScrn2::myTestDet() const
{
    return control<TestDetCtr>(QStringLiteral("myTestDet"));
}
newCnvBtn *scoresScrn2::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
ClassDetCtr *scoresScrn2::myClassDet() const
{
    return control<ClassDetCtr>(QStringLiteral("myClassDet"));
}
Canvas *scoresScrn2::selectionTab(int index) const
{
    return control<Canvas>(memberName("selectionTab", index));
}
newCnvBtn *scoresScrn2::changeScaleBtn() const
{
    return control<newCnvBtn>(QStringLiteral("changeScaleBtn"));
}

// ---- The test list ---------------------------------------------------------------------

std::optional<QStringList> scoresScrn2::getQuizzesInFolder() const
{
    // Without loaded preferences an empty folder name is passed on instead of dereferencing a null
    // gPrefs.
    return TestListing::quizzesInFolder(gPrefs ? gPrefs->getDefaultLocations(0) : QString());
}

// Reads the stored scores first, then the folder if the second radio button is on, and replaces
// all rows. A missing result at either step empties the list and ends the refill early.
void scoresScrn2::populateTestList()
{
    const std::optional<QStringList> scored = DBCtrl::sc_getScoredTests();
    if (!scored) {
        // No score is left: no test can be listed.
        TestList()->clear();
        return;
    }
    const bool onlyCurrent = showTestsBtn(1)->isChecked();
    // Stays empty when all tests are wanted; onlyCurrent tells the row builder whether to filter
    // by it.
    QStringList onDisk;
    if (onlyCurrent) {
        const std::optional<QStringList> files = getQuizzesInFolder();
        if (!files) {
            // Without a quizzes folder no test is current.
            TestList()->clear();
            return;
        }
        onDisk = *files;
    }
    const QStringList rows = TestListing::rows(*scored, onDisk, onlyCurrent);
    printingLB *list = TestList();
    // Painting is suspended so that the refill shows as one change. No return may be added before
    // updates are switched on again, or the list would stay frozen.
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QString &row : rows)
        items.append(new QTreeWidgetItem(QStringList{row}));
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
}

void scoresScrn2::TestList_Change()
{
    printingLB *list = TestList();
    int row = -1;
    // The list allows several selected rows, but the panels show one test: the loop stops at the
    // topmost. With rows 2 and 5 selected, row 2 is shown.
    for (int i = 0; i < list->ListCount() && row < 0; ++i)
        if (list->Selected(i))
            row = i;
    // Nothing selected: both panels are emptied, the hidden one too, and printing is switched off
    // before the menu is updated.
    if (row < 0) {
        curTestSel.clear();
        myTestDet()->clearAll();
        myClassDet()->clearAll();
        printMenuState = false;
        m_bar->updateMenuItems();
        return;
    }
    // Set before the panels load, because a menu state reported during the load leads to
    // Event_EnableMenuItems, which reads it. A row "Algebra" becomes "Algebra.vdr2".
    curTestSel = gAddExt(list->Cell(row, 0), QStringLiteral(".vdr2"));
    myTestDet()->setTheData(curTestSel);
    myClassDet()->updateDisplay(curTestSel);
    m_bar->updateMenuItems();
}

void scoresScrn2::showTestsBtn_Action()
{
    populateTestList();
}

// ---- Buttons and tabs ------------------------------------------------------------------

void scoresScrn2::closeBtn_Open()
{
    closeBtn()->setCaption(QStringLiteral("Close Screen"), false, 0, false);
}

void scoresScrn2::closeBtn_MouseUp()
{
    // The button finishes its release handling first, as closing may take the window and its
    // controls away.
    closeBtn()->hndlMouseUp();
    close();
}

void scoresScrn2::changeScaleBtn_Open()
{
    changeScaleBtn()->setCaption(QStringLiteral("Change Scale"), false, 0, false);
}

void scoresScrn2::changeScaleBtn_MouseUp()
{
    changeScaleBtn()->hndlMouseUp();
    SetScaleScrn::edit(this);
    // Both panels are graded again, not just the visible one, so that switching tabs afterwards
    // shows the same scale on either side.
    myTestDet()->regrade();
    myClassDet()->regrade();
}

void scoresScrn2::selectionTab_Paint(int index, QPainter &g)
{
    // The look depends on whichTabSel alone: the chosen tab gets its selected picture and a bold
    // black caption, the other a grey one.
    const bool chosen = index == whichTabSel;
    const char *face =
        index == 0 ? (chosen ? "TestDataSel" : "TestDataUnsel") : (chosen ? "ClassDataSel" : "ClassDataUnsel");
    const QImage picture = tabFace(face);
    g.drawImage(QPoint(0, 0), picture);
    QFont f = g.font();
    f.setBold(chosen);
    g.setFont(f);
    g.setPen(chosen ? QColor(0, 0, 0) : QColor(70, 70, 70));
    // Centred over the picture rather than the canvas, so the caption stays on the tab face if the
    // two sizes differ.
    g.drawText(QRect(QPoint(0, 0), picture.size()), Qt::AlignCenter, QString::fromLatin1(kTabCaptions[index]));
}

void scoresScrn2::selectionTab_MouseUp(int index)
{
    // Stored before the repaints, since each tab compares its index with it. Both tabs are
    // repainted because one gains the chosen look and the other loses it.
    whichTabSel = index;
    selectionTab(0)->update();
    selectionTab(1)->update();
    myTestDet()->setVisible(whichTabSel == 0);
    myClassDet()->setVisible(whichTabSel == 1);
    // Must follow the visibility changes: the menu slot asks the panels which of them is hidden.
    m_bar->updateMenuItems();
}

// ---- Window and menus ------------------------------------------------------------------

void scoresScrn2::paintContent(QPainter &g)
{
    ScoresControls::paintBackground(g, content()->size());
}

void scoresScrn2::AddMenuHandlers()
{
    // Wraps a plain action into a handler that always returns true. The action is copied into the
    // handler, which outlives this call.
    auto handle = [this](const char *item, std::function<void()> run) {
        m_bar->setHandler(QString::fromLatin1(item), [run] {
            run();
            return true;
        });
    };
    handle("FilePageSetup", [] { obtainPrinterSettings(); });
    handle("HelpHelp", [] { helpScrn2::showTopic(HelpTopic::ScoresByTest); });
    // The visible panel is looked up when the item is chosen, so one handler serves both tabs.
    // isHidden reads the panel's own flag and, unlike isVisible, does not depend on the window
    // being on screen.
    handle("FilePrint", [this] {
        if (!myTestDet()->isHidden())
            myTestDet()->hndlPrint();
        else if (!myClassDet()->isHidden())
            myClassDet()->hndlPrint(QStringLiteral("Details by Class"));
    });
    handle("FileExport", [this] {
        if (!myTestDet()->isHidden())
            myTestDet()->hndlExport();
        else if (!myClassDet()->isHidden())
            myClassDet()->beginExport();
    });
    handle("FileClose", [this] { close(); });
    handle("FileQuit", [this] { quitFromHere(); });
    m_bar->updateMenuItems();
}

void scoresScrn2::Event_EnableMenuItems()
{
    QAction *print = m_bar->item(u"FilePrint");
    // Each panel prints and exports what it has loaded: the test side a chosen test,
    // the class side a loaded class.
    const bool testShown = !myTestDet()->isHidden();
    const bool classLoaded = !myClassDet()->isHidden() && myClassDet()->hasClass();
    // Print and export have different conditions on the test side: with a test chosen but
    // printMenuState false, export is enabled and print is not. On the class side both need a
    // loaded class.
    print->setEnabled(m_bar->hasHandler(u"FilePrint") && (testShown ? printMenuState : classLoaded));
    m_bar->item(u"FileExport")->setEnabled(testShown ? !curTestSel.isEmpty() : classLoaded);
    if (!myTestDet()->isHidden())
        print->setText(QStringLiteral("Print Analysis"));
    else if (!myClassDet()->isHidden())
        print->setText(QStringLiteral("Print Results"));
}
