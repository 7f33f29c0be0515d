/*
 * Shows one test's results for the class picked in the class list, and one take from them in
 * detail. A chosen class or a test handed in by the host leads through updateDisplay to
 * setClassData, which builds a fresh scoresCalculator and refills the takers list and the
 * statistics from it; a deleted score takes the same road again. The selected takers row then
 * drives the student page, through the take id and student number stored on its cells. m_loaded
 * tells whether the calculator's figures belong to what is on screen, since clearAll empties the
 * display but keeps the object.
 */
#include "scores/class_details/ClassDetCtr.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/printingLB.h"
#include "model/scoresCalculator.h"
#include "platform/Prompter.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"
#include "roster/classCompareScrn.h"
#include "scores/ScoresControls.h"
#include "scores/SetScaleScrn.h"
#include "scores/class_details/ClassDetails.h"
#include "scores/class_details/classDataLbl.h"
#include "scores/class_details/statFld.h"
#include "scores/test_analysis/TestAnalysis.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

using namespace Globals;
using ScoresControls::memberName;

namespace {
constexpr int kClassStatRows = 6;
const QString kAllStudents = QStringLiteral("All Students");
const QString kNoScore = QStringLiteral("---");
const QString kNoTakes = QStringLiteral("--");
const QString kBareGrades = QStringLiteral("A's = ,B's = ,C's = ,D's = ,F's = ");
const char *const kClassStatCaptions[kClassStatRows] = {
    "Mean (Avg.)", "Median:", "Highest Score:", "Lowest Score:", "Deviation:", "Total Scores:"};
const int kClassStatLabelTops[kClassStatRows] = {255, 295, 335, 375, 415, 455};
const int kClassStatFieldTops[kClassStatRows] = {253, 294, 334, 374, 414, 454};
// The statistics value fields in the order they are made.
const int kClassStatFieldOrder[kClassStatRows] = {3, 5, 4, 2, 1, 0};
// The tab panel's place; its pages' controls lie inside it, in the panel's coordinates.
const QRect kDetailsPanelPlace(574, 50, 260, 566);
// The student number of a row rides on its second cell.
constexpr int kStudentRole = Qt::UserRole;

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QWidget *classDetPageWidget(QWidget *parent)
{
    auto *w = new QWidget(parent);
    // The page holders lie over the tab panel, so they paint no background of their own and leave
    // the panel visible behind their controls.
    w->setAttribute(Qt::WA_NoSystemBackground);
    return w;
}

std::function<QWidget *(QWidget *)> classDetButton(bool autoDefault)
{
    // autoDefault is captured by value, because the maker is called after this function has
    // returned.
    return [=](QWidget *parent) -> QWidget * {
        auto *b = new QPushButton(parent);
        b->setAutoDefault(autoDefault);
        b->setDefault(false);
        return b;
    };
}

// A row of the takers list: its cells, the take id on the first cell, the student
// number on the second, which sorts by the average's number.
QTreeWidgetItem *takerRow(const QString &name, const QString &average, const QString &date, const QString &takeID,
                          const QString &studentNumber)
{
    QTreeWidgetItem *row = printingLB::NewRow({name, average, date});
    // A student without a score comes with a null take id, and the cell then holds no data.
    // Reading it back gives an empty string, by which hndlDelete knows that there is nothing to
    // delete.
    if (!takeID.isNull())
        row->setData(0, Qt::UserRole, takeID);
    row->setData(1, kStudentRole, studentNumber);
    printingLB::setSortKey(row, 1, ClassDetails::averageKey(average));
    return row;
}
} // namespace

ClassDetCtr::ClassDetCtr(QWidget *parent) : QWidget(parent)
{
    // The widget is still hidden here, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent looks up controls in m_controls, which buildControls has yet to
    // create.
    resize(854, 670);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // The controls must exist before the class list is filled, as myClassList_Open finds the list
    // through the control table.
    buildControls();
    myClassList_Open();
}

ClassDetCtr::~ClassDetCtr() = default;

void ClassDetCtr::buildControls()
{
    using namespace ControlMakers;
    const QSize built(854, 670);
    const QString none;
    m_controls = new ControlTable(this, built);
    m_controls->build({
        {"takenBox",
         ScoresControls::fixedList({QStringLiteral("Student Name"), QStringLiteral("Avg."), QStringLiteral("Date")},
                                   {200, 67, 92}, 268),
         QRect(283, 50, 268, 567)},
        {"testNmFld", label(Qt::AlignHCenter), QRect(185, 12, 510, 20), Lock::TopLeft, QStringLiteral("TEST =")},
        {"hideNamesBtn", make<QCheckBox>(), QRect(283, 630, 161, 16), Lock::TopLeft,
         QStringLiteral("Hide names with no score"), 10},
        {"myClassList", ScoresControls::fixedList({QStringLiteral("Classes")}, {240}), QRect(20, 50, 240, 567),
         Lock::Left | Lock::Top | Lock::Bottom},
        {"detailsPanel",
         [](QWidget *parent) -> QWidget * {
             auto *tabs = new QTabWidget(parent);
             // The tab pages themselves stay empty. The tabs serve as a switch: the real controls
             // sit on the two page holders laid over the panel, and detailsPanel_Change shows the
             // holder that matches the tab.
             for (const char *page : {"Class Details", "Student Details"})
                 tabs->addTab(new QWidget, QString::fromLatin1(page));
             return tabs;
         },
         kDetailsPanelPlace},
        {"classDetailsPage", classDetPageWidget, QRect(QPoint(0, 0), built)},
        {"studentDetailsPage", classDetPageWidget, QRect(QPoint(0, 0), built), Lock::TopLeft, none, 0, false, false},
        {"deleteScoreBtn", classDetButton(false), QRect(444, 628, 100, 20), Lock::TopLeft,
         QStringLiteral("Delete Score"), 10, false, true, false},
        {"compareClassesBtn", classDetButton(false), QRect(20, 628, 140, 20), Lock::TopLeft,
         QStringLiteral("Compare Classes"), 10},
    });

    // The holders come from m_controls, so that table has to be built first. With the page's
    // controls made inside its holder, hiding the holder hides them all at once.
    m_pages[0] = new ControlTable(pageHolder(0), built);
    // Makes the field for statistic n. The inner lambda copies n, so each field keeps its own
    // index whatever the order of the calls.
    auto statField = [this](int n) {
        m_pages[0]->add(
            {qPrintable(memberName("statFld", n)),
             [n](QWidget *parent) -> QWidget * { return ScoresControls::valueField(new class statFld(n, parent)); },
             QRect(725, kClassStatFieldTops[n], 60, 22)});
    };
    statField(kClassStatFieldOrder[0]);
    statField(kClassStatFieldOrder[1]);
    m_pages[0]->add({"chgScaleBtn", classDetButton(false), QRect(663, 214, 84, 20), Lock::TopLeft,
                     QStringLiteral("Change Scale"), 10});
    for (int i = 2; i < kClassStatRows; ++i)
        statField(kClassStatFieldOrder[i]);
    m_pages[0]->add({"StaticText1", label(Qt::AlignHCenter), QRect(633, 106, 150, 20), Lock::TopLeft,
                     QStringLiteral("Grade Distribution")});
    m_pages[0]->add(
        {"DistFld", ScoresControls::textArea(false, false), QRect(648, 126, 120, 86), Lock::TopLeft, none, 12});
    // The index n ties each caption to the value field of the same number: caption 0, "Mean
    // (Avg.)", stands at y 255 beside statFld 0 at y 253. The caption, position and field arrays
    // must therefore keep the same order.
    for (int n = 0; n < kClassStatRows; ++n)
        m_pages[0]->add({qPrintable(memberName("classDataLbl", n)),
                         [n](QWidget *parent) -> QWidget * {
                             auto *l = new class classDataLbl(n, parent);
                             l->setTextFormat(Qt::PlainText);
                             l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                             l->setAutoFillBackground(true);
                             ScoresControls::textColour(l, n == 5 ? QColor(255, 10, 6) : QColor(Qt::black));
                             return l;
                         },
                         QRect(614, kClassStatLabelTops[n], 100, 20), Lock::TopLeft,
                         QString::fromLatin1(kClassStatCaptions[n])});

    m_pages[1] = new ControlTable(pageHolder(1), built);
    m_pages[1]->build({
        {"Label1", label(Qt::AlignLeft), QRect(594, 136, 100, 20), Lock::TopLeft, QStringLiteral("Date Taken")},
        {"Label2", label(Qt::AlignLeft), QRect(594, 176, 100, 20), Lock::TopLeft, QStringLiteral("Raw Score")},
        {"dateFld", [](QWidget *parent) { return ScoresControls::valueField(new QLineEdit(parent)); },
         QRect(706, 136, 95, 22)},
        {"rawFld", [](QWidget *parent) { return ScoresControls::valueField(new QLineEdit(parent)); },
         QRect(706, 176, 95, 22)},
        {"missesList", ScoresControls::fixedList({QStringLiteral("Missed Q's")}, {92}), QRect(722, 222, 92, 380)},
        {"StudentPic", make<Canvas>(), QRect(594, 222, 116, 140)},
        {"Label3", label(Qt::AlignLeft), QRect(594, 96, 100, 20), Lock::TopLeft, QStringLiteral("Take ID #")},
        {"takeIDFld", [](QWidget *parent) { return ScoresControls::valueField(new QLineEdit(parent)); },
         QRect(706, 96, 95, 22)},
    });

    // Filled before the signals are connected, so this first text does not reach
    // DistFld_SelChange.
    clearDistFld();
    // "Avg." is wide enough for "100.00%" in the system font; the "Date" column lies beyond the list's
    // edge, and is printed and exported.
    printingLB *takers = takenBox();
    takers->header()->setSectionsClickable(true);
    // Turning sorting on sorts at once by the column the header indicates. Setting the indicator
    // to -1 beforehand names no column, so rows keep the order in which they are added until a
    // header is clicked.
    takers->header()->setSortIndicator(-1, Qt::AscendingOrder);
    takers->setSortingEnabled(true);
    DistFld()->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Sends the field's events through eventFilter below, which swallows the key presses.
    DistFld()->installEventFilter(this);
    StudentPic()->setAttribute(Qt::WA_TranslucentBackground);
    StudentPic()->setFocusPolicy(Qt::NoFocus);

    connect(takers, &QTreeWidget::itemSelectionChanged, this, &ClassDetCtr::takenBox_Change);
    // The clicked signal comes from the user's clicks and not from setChecked, so setting the box
    // in code would not add or remove rows by itself.
    connect(hideNamesBtn(), &QCheckBox::clicked, this, &ClassDetCtr::hideNamesBtn_Action);
    connect(myClassList(), &QTreeWidget::itemSelectionChanged, this, &ClassDetCtr::myClassList_Change);
    connect(chgScaleBtn(), &QPushButton::clicked, this, &ClassDetCtr::chgScaleBtn_Action);
    connect(DistFld(), &QTextEdit::selectionChanged, this, &ClassDetCtr::DistFld_SelChange);
    connect(StudentPic(), &Canvas::Paint, this, &ClassDetCtr::StudentPic_Paint);
    connect(deleteScoreBtn(), &QPushButton::clicked, this, &ClassDetCtr::deleteScoreBtn_Action);
    connect(compareClassesBtn(), &QPushButton::clicked, this, &ClassDetCtr::compareClassesBtn_Action);
    connect(detailsPanel(), &QTabWidget::currentChanged, this, &ClassDetCtr::detailsPanel_Change);
}

void ClassDetCtr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pages lie over the tab panel's page area only: the tabs and every
    // control beside the tab panel keep their clicks.
    const QRect panel = m_controls->control(QStringLiteral("detailsPanel"))->geometry();
    // With the panel at (574, 50), 566 high, and a tab bar 30 high, the mask starts at y 81 and is
    // 535 high. The panel's rectangle can serve as the mask unchanged in origin because the
    // holders are placed at (0, 0) and so share its coordinates.
    const int tabs = detailsPanel()->tabBar()->sizeHint().height();
    for (int page = 0; page < 2; ++page)
        pageHolder(page)->setMask(QRegion(panel.adjusted(0, tabs + 1, 0, 0)));
}

void ClassDetCtr::detailsPanel_Change(int page)
{
    // Page numbers follow the order in which the tabs were added: 0 is the class page, 1 the
    // student page. Exactly one holder is shown for either.
    for (int p = 0; p < 2; ++p)
        pageHolder(p)->setVisible(p == page);
}

// ---- Controls ------------------------------------------------------------------------

QWidget *ClassDetCtr::pageHolder(int page) const
{
    return m_controls->require<QWidget>(QString::fromLatin1(page == 0 ? "classDetailsPage" : "studentDetailsPage"));
}
// The getters look their controls up by the names given in buildControls, so a name changed there
// must be changed here too, and the type asked for must fit the widget made there.
printingLB *ClassDetCtr::takenBox() const
{
    return m_controls->require<printingLB>(QStringLiteral("takenBox"));
}
QLabel *ClassDetCtr::testNmFld() const
{
    return m_controls->require<QLabel>(QStringLiteral("testNmFld"));
}
QCheckBox *ClassDetCtr::hideNamesBtn() const
{
    return m_controls->require<QCheckBox>(QStringLiteral("hideNamesBtn"));
}
printingLB *ClassDetCtr::myClassList() const
{
    return m_controls->require<printingLB>(QStringLiteral("myClassList"));
}
QTabWidget *ClassDetCtr::detailsPanel() const
{
    return m_controls->require<QTabWidget>(QStringLiteral("detailsPanel"));
}
// The word "class" is needed because the member function has the same name as the type and hides
// it within this class; the classDataLbl getter needs it for the same reason.
class statFld *ClassDetCtr::statFld(int index) const
{
    return m_pages[0]->require<class statFld>(memberName("statFld", index));
}
QPushButton *ClassDetCtr::chgScaleBtn() const
{
    return m_pages[0]->require<QPushButton>(QStringLiteral("chgScaleBtn"));
}
QLabel *ClassDetCtr::StaticText1() const
{
    return m_pages[0]->require<QLabel>(QStringLiteral("StaticText1"));
}
QTextEdit *ClassDetCtr::DistFld() const
{
    return m_pages[0]->require<QTextEdit>(QStringLiteral("DistFld"));
}
QLabel *ClassDetCtr::Label1() const
{
    return m_pages[1]->require<QLabel>(QStringLiteral("Label1"));
}
QLabel *ClassDetCtr::Label2() const
{
    return m_pages[1]->require<QLabel>(QStringLiteral("Label2"));
}
QLineEdit *ClassDetCtr::dateFld() const
{
    return m_pages[1]->require<QLineEdit>(QStringLiteral("dateFld"));
}
QLineEdit *ClassDetCtr::rawFld() const
{
    return m_pages[1]->require<QLineEdit>(QStringLiteral("rawFld"));
}
printingLB *ClassDetCtr::missesList() const
{
    return m_pages[1]->require<printingLB>(QStringLiteral("missesList"));
}
Canvas *ClassDetCtr::StudentPic() const
{
    return m_pages[1]->require<Canvas>(QStringLiteral("StudentPic"));
}
QLabel *ClassDetCtr::Label3() const
{
    return m_pages[1]->require<QLabel>(QStringLiteral("Label3"));
}
QLineEdit *ClassDetCtr::takeIDFld() const
{
    return m_pages[1]->require<QLineEdit>(QStringLiteral("takeIDFld"));
}
class classDataLbl *ClassDetCtr::classDataLbl(int index) const
{
    return m_pages[0]->require<class classDataLbl>(memberName("classDataLbl", index));
}
QPushButton *ClassDetCtr::deleteScoreBtn() const
{
    return m_controls->require<QPushButton>(QStringLiteral("deleteScoreBtn"));
}
QPushButton *ClassDetCtr::compareClassesBtn() const
{
    return m_controls->require<QPushButton>(QStringLiteral("compareClassesBtn"));
}

// ---- The class list and the takers -----------------------------------------------------

void ClassDetCtr::myClassList_Open()
{
    printingLB *list = myClassList();
    list->DeleteAllRows();
    // Added ahead of the database check, so this row is there even without a connection. If the
    // class names cannot be read, value_or supplies an empty list and the row stands alone.
    list->AddRow({kAllStudents});
    if (DBCtrl::isConnected())
        for (const QString &name : DBCtrl::getAllClasses().value_or(QStringList()))
            list->AddRow({name});
}

void ClassDetCtr::myClassList_Change()
{
    if (myClassList()->selectedItems().isEmpty()) {
        clearAll();
        return;
    }
    // Hands the current test back in, so only the class changes. The signal follows the load,
    // which means that its receivers find locClassName and the statistics already up to date.
    updateDisplay(locTestName);
    Q_EMIT classSelected(locClassName);
}

void ClassDetCtr::updateDisplay(const QString &fileName)
{
    // Kept before the selection is checked: with no class selected the panel is emptied, but a
    // class picked later is still loaded for this test.
    locTestName = fileName;
    testNmFld()->setText(QStringLiteral("TEST NAME: ") + gStripFileExt(locTestName));
    const QList<QTreeWidgetItem *> chosen = myClassList()->selectedItems();
    if (chosen.isEmpty()) {
        clearAll();
        return;
    }
    locClassName = chosen.constFirst()->text(0);
    setClassData();
}

void ClassDetCtr::setClassData()
{
    // "All Students" is the text of a list row and not a class, so the calculator is given an
    // empty class name in its place.
    const bool all = sameText(locClassName, kAllStudents);
    // The old takes go before the new ones are read: the reading then reuses the memory they
    // held, where made first it would take fresh memory and the freeing would sort the old
    // pieces back together, the two as long as the reading itself.
    m_classData.reset();
    m_classData = std::make_unique<scoresCalculator>(locTestName, all ? QString() : locClassName);
    // Set before the lists are filled, because addNamesOfNotTaken does nothing while no class is
    // loaded.
    m_loaded = true;
    // The takers must be listed first: addNamesOfNotTaken reads their student numbers from the
    // rows to find who is left over. Hiding comes last, as it removes rows that the step before
    // has just added.
    getNamesOfTaken();
    addNamesOfNotTaken();
    if (hideNamesBtn()->isChecked())
        removeNoTakeNames();
    locTotalTakes = m_classData->getTakeCt();
    fillStatBoxes();
}

void ClassDetCtr::getNamesOfTaken()
{
    printingLB *list = takenBox();
    // Painting is held back while the rows are exchanged, so the list does not repaint in its
    // half-filled states.
    list->setUpdatesEnabled(false);
    // Made before the old rows go, for the same reason.
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_classData->getTakeCt());
    list->DeleteAllRows();
    // Collects one row per take, so a student with several takes has several rows. They go into
    // the list in a single call after the loop.
    m_classData->forEachTake(
        [&](const QString &name, const QString &percentage, const QString &date, const QString &takeID,
            const QString &studentID) { rows.append(takerRow(name, percentage, date, takeID, studentID)); });
    list->AddRows(rows);
    list->setUpdatesEnabled(true);
}

void ClassDetCtr::addNamesOfNotTaken()
{
    // Only a loaded single class has a roster to set beside its takes.
    if (!m_loaded || sameText(locClassName, kAllStudents))
        return;
    printingLB *list = takenBox();
    // Students are told apart by number: a renamed student, or two of one name, is never
    // taken for another.
    QSet<QString> listed;
    // Reads the numbers from the list itself and not from the calculator, so the same code serves
    // both a fresh load and the names being shown again after they were hidden.
    for (int r = 0; r < list->ListCount(); ++r)
        listed.insert(list->topLevelItem(r)->data(1, kStudentRole).toString());
    QList<QTreeWidgetItem *> rows;
    for (const QString &entry : DBCtrl::getStudNames_IDByClassAsArray(locClassName)) {
        // An entry is a name and a number with a tab between: "Ann", tab, "12" gives the name
        // "Ann" and the number "12". Without a tab the whole entry is the name and the number
        // stays empty.
        const qsizetype tab = entry.indexOf(u'\t');
        const QString name = tab < 0 ? entry : entry.left(tab);
        const QString number = tab < 0 ? QString() : entry.mid(tab + 1);
        // If "12" is already on a taker's row, the student is skipped. An entry without a number
        // cannot be matched and is listed as having no score.
        if (!number.isEmpty() && listed.contains(number))
            continue;
        rows.append(takerRow(name, kNoScore, kNoScore, QString(), number));
    }
    list->AddRows(rows);
}

void ClassDetCtr::removeNoTakeNames()
{
    printingLB *list = takenBox();
    // Runs from the last row to the first, because removing a row moves those below it up; going
    // forward, the row after each removed one would be missed.
    for (int r = list->ListCount() - 1; r >= 0; --r)
        if (sameText(list->Cell(r, 1), kNoScore))
            list->RemoveRow(r);
}

void ClassDetCtr::hideNamesBtn_Action()
{
    // Works on the rows already listed without reading the takes again. The statistics need no
    // change, as students without a score are not counted in them.
    if (hideNamesBtn()->isChecked())
        removeNoTakeNames();
    else
        addNamesOfNotTaken();
}

void ClassDetCtr::clearAll()
{
    for (int n = 0; n < kClassStatRows; ++n)
        statFld(n)->clear();
    takenBox()->DeleteAllRows();
    clearDistFld();
    // m_classData is kept, so this flag is what stops regrade and addNamesOfNotTaken from bringing
    // the cleared class back into the display.
    m_loaded = false;
}

// ---- Statistics and grade distribution -------------------------------------------------

void ClassDetCtr::fillStatBoxes()
{
    // Without takes there is nothing to average, so the first five fields show "--" and the
    // distribution its bare lines. The sixth field is set after both branches, since a total of 0
    // is a valid figure.
    if (locTotalTakes > 0) {
        const QStringList texts = TestAnalysis::statisticTexts(*m_classData);
        for (int n = 0; n < kClassStatRows - 1; ++n)
            statFld(n)->setText(texts.at(n));
        DistFld()->setPlainText(m_classData->setGradeScale());
    } else {
        for (int n = 0; n < kClassStatRows - 1; ++n)
            statFld(n)->setText(kNoTakes);
        clearDistFld();
    }
    statFld(5)->setText(QString::number(locTotalTakes));
}

void ClassDetCtr::clearDistFld()
{
    QString text;
    // The split gives five pieces, from "A's = " to "F's = ", each put on a line of its own with
    // nothing after the equals sign.
    for (const QString &line : kBareGrades.split(u','))
        text += line + EOL;
    DistFld()->setPlainText(text);
}

void ClassDetCtr::chgScaleBtn_Action()
{
    SetScaleScrn::edit(window());
    // Only the distribution depends on the grade scale here, so it is counted again from the takes
    // already held, without a new load.
    regrade();
}

void ClassDetCtr::regrade()
{
    // Without a class loaded the page stays bare: no other class's counts appear in it.
    if (m_loaded && m_classData)
        DistFld()->setPlainText(m_classData->setGradeScale());
}

void ClassDetCtr::DistFld_SelChange()
{
    TestAnalysis::collapseSelection(DistFld());
}

bool ClassDetCtr::eventFilter(QObject *watched, QEvent *event)
{
    // No key changes the grade distribution.
    if (watched == DistFld() && event->type() == QEvent::KeyPress)
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- The student details page ----------------------------------------------------------

int ClassDetCtr::selectedTake() const
{
    // The row is looked up from the selected item each time it is needed, since sorting or
    // refilling the list changes row numbers.
    const QList<QTreeWidgetItem *> chosen = takenBox()->selectedItems();
    return chosen.isEmpty() ? -1 : takenBox()->indexOfTopLevelItem(chosen.constFirst());
}

void ClassDetCtr::takenBox_Change()
{
    const int row = selectedTake();
    // Emptied before anything else, so the misses of the previous take do not remain, whether
    // another row or none is now selected.
    missesList()->DeleteAllRows();
    if (row < 0) {
        takeIDFld()->clear();
        dateFld()->clear();
        rawFld()->clear();
        // Nobody is selected, so nobody's picture is shown.
        locStudPic = QImage();
        StudentPic()->update();
        deleteScoreBtn()->setEnabled(false);
        return;
    }
    const QTreeWidgetItem *item = takenBox()->topLevelItem(row);
    const QString takeID = item->data(0, Qt::UserRole).toString();
    // The record is tab-separated, with the date first, the raw score second and the misses third.
    // value() gives an empty string for a part that is not there, so a short record leaves fields
    // blank where at() would be out of range.
    const QStringList record = DBCtrl::sc_getScoresByTakeID(takeID).split(u'\t');
    takeIDFld()->setText(QStringLiteral("Take #") + takeID);
    dateFld()->setText(record.value(0));
    rawFld()->setText(record.value(1));
    for (const QString &miss : ClassDetails::missedRows(record.value(2)))
        missesList()->AddRow({miss});
    bool isNumber = false;
    // A row without a usable student number fails the conversion and gets a null image, which also
    // replaces the previous student's picture.
    const qint64 student = item->data(1, kStudentRole).toString().toLongLong(&isNumber);
    locStudPic = isNumber ? DBCtrl::getStudentPicByID(student) : QImage();
    StudentPic()->update();
    // A row added from the class roster shows "---" as its average and has no score behind it, so
    // the button is off for it.
    deleteScoreBtn()->setEnabled(!sameText(item->text(1), kNoScore));
}

void ClassDetCtr::StudentPic_Paint(QPainter &g)
{
    // A null picture leaves the canvas unpainted. Otherwise the whole picture is stretched to the
    // canvas, 116 by 140 as built, without keeping its proportions; smooth scaling softens the
    // result.
    if (locStudPic.isNull())
        return;
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(QPoint(0, 0), StudentPic()->size()), locStudPic, locStudPic.rect());
}

void ClassDetCtr::compareClassesBtn_Action()
{
    classCompareScrn::open(locTestName);
}

// ---- Deleting a score ------------------------------------------------------------------

void ClassDetCtr::deleteScoreBtn_Action()
{
    hndlDelete();
}

void ClassDetCtr::hndlDelete()
{
    const int row = selectedTake();
    if (row < 0)
        return;
    // This pointer holds only until setClassData replaces the rows. The take id is copied out as a
    // string first, and the item is not used after the question has been asked.
    const QTreeWidgetItem *item = takenBox()->topLevelItem(row);
    const QString takeID = item->data(0, Qt::UserRole).toString();
    if (takeID.isEmpty())
        return; // a student without a score has nothing to delete
    if (!ScoresControls::askDeleteScores(QStringLiteral("Are you sure you want to delete ") + item->text(0) +
                                         QStringLiteral("'s score for this test?")))
        return;
    // A failed deletion has been shown and rolled back: the row stays, as the score does.
    if (!DBCtrl::sc_DeleteScores({takeID}))
        return;
    // Everything counted from the scores is counted again without the deleted take.
    setClassData();
}
