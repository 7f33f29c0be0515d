/*
 * Shows the students of a class and, for the selected one, the test results with totals, ID and
 * photo, and lets the user print, export or delete results. Selection drives it: choosing a class
 * refills the student list, choosing a student refills the result list through getData, and
 * choosing a result shows its take ID and misses. Rows carry their database key as a tag, a
 * student number in one list and a take ID in the other, so no key is read from visible text. The
 * constructor builds the controls, connects them and only then loads data, because the first
 * selection already sets this chain going.
 */
#include "scores/StScoresScrn.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/menus/AdminBar.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/widgets/Canvas.h"
#include "scores/ScoresControls.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Globals;

namespace {
// Qt sets this pointer to null when the window is destroyed, so it never points to a window that
// is gone.
QPointer<StScoresScrn> g_stScoresScrn;

const QColor kTakeFieldBkg(255, 253, 224);

// The number a cell's text begins with (blanks before it skipped; 0 when there is none).
double cellNumber(const QString &text)
{
    // Takes an optional sign and then digits and points, and stops at the first other character:
    // "85%" gives 85 and "18/20" gives 18.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.'))
        ++end;
    bool ok = false;
    // A text without digits, or one with two points such as "1.2.3", does not convert and counts
    // as 0.
    const double n = t.left(end).toDouble(&ok);
    return ok ? n : 0.0;
}

std::function<QWidget *(QWidget *)> makeTakeField(Qt::Alignment align, QColor background = Qt::white)
{
    // Captures by value, because the maker runs after makeTakeField has returned and its
    // parameters are gone.
    return [=](QWidget *parent) -> QWidget * {
        // The shared maker must yield a QLineEdit, as the result of the cast is used directly.
        auto *f = qobject_cast<QLineEdit *>(ControlMakers::field()(parent));
        f->setReadOnly(true);
        f->setAlignment(align);
        QPalette p = f->palette();
        p.setColor(QPalette::Base, background);
        f->setPalette(p);
        return f;
    };
}

QWidget *makeMissesArea(QWidget *parent)
{
    auto *area = new QPlainTextEdit(parent);
    area->setReadOnly(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette p = area->palette();
    // Ground and text colour are set together, so the text stays black on the pale ground whatever
    // text colour the system's palette has.
    p.setColor(QPalette::Base, kTakeFieldBkg);
    p.setColor(QPalette::Text, Qt::black);
    area->setPalette(p);
    return area;
}

QWidget *makeDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A placeholder row ("No Students Found") says something; it is nobody to choose.
void addPlaceholderRow(printingLB *list, const QString &text)
{
    list->AddRow({text});
    // ItemIsEnabled alone leaves out ItemIsSelectable: the row looks normal but cannot enter
    // selectedItems(), so it is never taken for a student or a take.
    list->topLevelItem(list->ListCount() - 1)->setFlags(Qt::ItemIsEnabled);
}
} // namespace

StScoresScrn *StScoresScrn::instance()
{
    // Creating and showing the window are both left to the function passed here, so neither
    // happens unless oneAtATime runs it.
    return oneAtATime(g_stScoresScrn, [] {
        auto *w = new StScoresScrn;
        w->show();
        return w;
    });
}

StScoresScrn::StScoresScrn()
    : VendrelWindow("StScoresScrn", [] {
          Frame f{Kind::Document, QStringLiteral("Scores By Student"), QSize(1080, 640)};
          f.resizable = false;
          // Without a close box, the Close button, the Enter key and the FileClose menu item are
          // what call close() here.
          f.closeBox = false;
          f.minimiseBox = false;
          f.maximiseBox = false;
          f.showsStartOnClose = true;
          return f;
      }())
{
    // Needed before any student can be selected, since studentList_Change ends by updating this
    // bar.
    m_bar = installMenuBar<AdminBar>();
    using ControlMakers::label;
    const QString none;
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    // The accessors look the controls up by these names, so a name changed here must be changed
    // there too. The result list allows several selected rows, which hndlDelete removes in one go;
    // the student list allows one, which is why the first selected item is taken as the student.
    buildControls({
        {"stScoresList",
         ScoresControls::makeList(
             {QStringLiteral("Quiz Name"), QStringLiteral("Raw Score"), QStringLiteral("%"), QStringLiteral("Date")},
             QStringLiteral("50%,15%,10%,25%"), QAbstractItemView::ExtendedSelection),
         QRect(290, 50, 500, 535)},
        {"closeBtn", make<newCnvBtn>(), QRect(940, 596, 120, 29)},
        {"Label2", label(left), QRect(290, 600, 80, 22), Lock::TopLeft, QStringLiteral("Total Scores"), 10},
        {"Label3", label(left), QRect(446, 600, 92, 22), Lock::TopLeft, QStringLiteral("Average Grade"), 10},
        {"totScFld", makeTakeField(Qt::AlignCenter), QRect(372, 597, 60, 28), Lock::TopLeft, none, 12},
        {"avgFld", makeTakeField(Qt::AlignCenter), QRect(540, 597, 70, 28), Lock::TopLeft, none, 12},
        {"printBtn", make<newCnvBtn>(), QRect(940, 550, 120, 29), Lock::TopLeft, none, 0, false, false},
        {"Label4", label(centre), QRect(820, 20, 240, 22), Lock::TopLeft, QStringLiteral("Student Info")},
        {"IDFld", makeTakeField(left), QRect(860, 50, 200, 26)},
        {"photoCnv", make<Canvas>(), QRect(880, 88, 120, 140)},
        {"selClassMenu", make<QComboBox>(), QRect(30, 18, 240, 26)},
        {"Label5", label(centre), QRect(820, 254, 240, 22), Lock::TopLeft,
         QStringLiteral("--- Click on a single test ---")},
        {"seeTakeID", makeTakeField(right, kTakeFieldBkg), QRect(900, 284, 160, 24), Lock::TopLeft, none, 10},
        {"Label6", label(centre), QRect(830, 285, 64, 22), Lock::TopLeft, QStringLiteral("Take ID"), 10},
        {"missFld", makeMissesArea, QRect(860, 318, 200, 75), Lock::TopLeft, none, 11},
        {"StaticText9", label(right), QRect(796, 318, 60, 22), Lock::TopLeft, QStringLiteral("Misses:"), 10},
        {"Separator1", makeDivider, QRect(820, 240, 240, 4)},
        {"deleteScBtn", make<QPushButton>(), QRect(650, 597, 120, 28), Lock::TopLeft, QStringLiteral("Delete Score"),
         10, false, true, false},
        {"studentList",
         ScoresControls::makeList({QStringLiteral("Students")}, QStringLiteral("100%"),
                                  QAbstractItemView::SingleSelection),
         QRect(30, 50, 240, 535)},
        {"Label7", label(right), QRect(820, 52, 34, 22), Lock::TopLeft, QStringLiteral("ID"), 10},
        {"StudentHeader", label(centre), QRect(290, 18, 500, 26)},
    });

    // Only a click on a heading sorts: the takes come in stored order.
    printingLB *scores = stScoresList();
    // Section -1 means no sort column. It is set before sorting is switched on, because
    // setSortingEnabled(true) sorts at once by the column the indicator names.
    scores->header()->setSortIndicator(-1, Qt::AscendingOrder);
    scores->setSortingEnabled(true);
    scores->header()->setSectionsClickable(true);
    // Returning true means the pair is decided, with 1, 0 or -1 in result; returning false leaves
    // it to the comparison by text.
    scores->setCompareRows([](const QTreeWidgetItem &a, const QTreeWidgetItem &b, int column, int &result) {
        // The raw score by the points earned, the percentage by its number, the
        // date by the day it names (a date that cannot be read after those that
        // can, by its text); the names as text.
        if (column == 3) {
            // getData stored these dates under UserRole; the cell's text is not parsed again for
            // each comparison.
            const QDate x = a.data(3, Qt::UserRole).toDate(), y = b.data(3, Qt::UserRole).toDate();
            if (!x.isValid() && !y.isValid())
                return false;
            // Only one of the two can be unreadable at this point, and that one counts as the
            // greater.
            result = !x.isValid() ? 1 : !y.isValid() ? -1 : x > y ? 1 : x < y ? -1 : 0;
            return true;
        }
        if (column != 1 && column != 2)
            return false;
        // Compared as text, "100" would come before "95"; as numbers, 95 is the smaller.
        const double x = cellNumber(a.text(column)), y = cellNumber(b.text(column));
        result = x > y ? 1 : x < y ? -1 : 0;
        return true;
    });

    // Connected before the students are loaded, so that a student selected during loading already
    // fills the rest of the window.
    connect(scores, &QTreeWidget::itemSelectionChanged, this, &StScoresScrn::stScoresList_Change);
    connect(closeBtn(), &newCnvBtn::Open, this, &StScoresScrn::closeBtn_Open);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &StScoresScrn::closeBtn_MouseUp);
    connect(printBtn(), &newCnvBtn::Open, this, &StScoresScrn::printBtn_Open);
    connect(printBtn(), &newCnvBtn::MouseUp, this, &StScoresScrn::printBtn_MouseUp);
    connect(photoCnv(), &Canvas::Paint, this, &StScoresScrn::photoCnv_Paint);
    connect(selClassMenu(), &QComboBox::currentIndexChanged, this, &StScoresScrn::selClassMenu_Change);
    connect(deleteScBtn(), &QPushButton::clicked, this, &StScoresScrn::deleteScBtn_Action);
    connect(studentList(), &QTreeWidget::itemSelectionChanged, this, &StScoresScrn::studentList_Change);
    connect(m_bar, &NamedMenuBar::Event_EnableMenuItems, this, &StScoresScrn::Event_EnableMenuItems);

    // The combo box and the label have no Open signal, so their opening steps are called directly.
    // selClassMenu_Open must come before Event_Open, which lists the students of the menu's
    // current text.
    AddMenuHandlers();
    selClassMenu_Open();
    StudentHeader_Open();
    Event_Open();
}

// ---- Controls ------------------------------------------------------------------------

printingLB *StScoresScrn::stScoresList() const
{
    // This and the accessors below look the control up by its name from buildControls on every
    // call. The type asked for must fit the maker used there.
    return control<printingLB>(QStringLiteral("stScoresList"));
}
newCnvBtn *StScoresScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
QLabel *StScoresScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QLabel *StScoresScrn::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
QLineEdit *StScoresScrn::totScFld() const
{
    return control<QLineEdit>(QStringLiteral("totScFld"));
}
QLineEdit *StScoresScrn::avgFld() const
{
    return control<QLineEdit>(QStringLiteral("avgFld"));
}
newCnvBtn *StScoresScrn::printBtn() const
{
    return control<newCnvBtn>(QStringLiteral("printBtn"));
}
QLabel *StScoresScrn::Label4() const
{
    return control<QLabel>(QStringLiteral("Label4"));
}
QLineEdit *StScoresScrn::IDFld() const
{
    return control<QLineEdit>(QStringLiteral("IDFld"));
}
Canvas *StScoresScrn::photoCnv() const
{
    return control<Canvas>(QStringLiteral("photoCnv"));
}
QComboBox *StScoresScrn::selClassMenu() const
{
    return control<QComboBox>(QStringLiteral("selClassMenu"));
}
QLabel *StScoresScrn::Label5() const
{
    return control<QLabel>(QStringLiteral("Label5"));
}
QLineEdit *StScoresScrn::seeTakeID() const
{
    return control<QLineEdit>(QStringLiteral("seeTakeID"));
}
QLabel *StScoresScrn::Label6() const
{
    return control<QLabel>(QStringLiteral("Label6"));
}
QPlainTextEdit *StScoresScrn::missFld() const
{
    return control<QPlainTextEdit>(QStringLiteral("missFld"));
}
QLabel *StScoresScrn::StaticText9() const
{
    return control<QLabel>(QStringLiteral("StaticText9"));
}
QFrame *StScoresScrn::Separator1() const
{
    return control<QFrame>(QStringLiteral("Separator1"));
}
QPushButton *StScoresScrn::deleteScBtn() const
{
    return control<QPushButton>(QStringLiteral("deleteScBtn"));
}
QLabel *StScoresScrn::Label7() const
{
    return control<QLabel>(QStringLiteral("Label7"));
}
QLabel *StScoresScrn::StudentHeader() const
{
    return control<QLabel>(QStringLiteral("StudentHeader"));
}
printingLB *StScoresScrn::studentList() const
{
    return control<printingLB>(QStringLiteral("studentList"));
}

// ---- Opening -------------------------------------------------------------------------

void StScoresScrn::closeBtn_Open()
{
    closeBtn()->setCaption(QStringLiteral("Close"), true, 0, false);
}

void StScoresScrn::printBtn_Open()
{
    printBtn()->setCaption(QStringLiteral("Print"), false, 0, false);
}

void StScoresScrn::StudentHeader_Open()
{
    QPalette p = StudentHeader()->palette();
    // WindowText is the role a label draws its text with; the rest of the palette is kept.
    p.setColor(QPalette::WindowText, QColor(65, 117, 189));
    StudentHeader()->setPalette(p);
}

void StScoresScrn::selClassMenu_Open()
{
    QComboBox *menu = selClassMenu();
    // The first entry added to an empty combo box becomes current and would emit
    // currentIndexChanged. The blocker keeps selClassMenu_Change from running until this method
    // returns.
    const QSignalBlocker quiet(menu);
    // A failed query is treated like an empty list of classes.
    const QStringList classes = DBCtrl::getAllClasses().value_or(QStringList());
    menu->addItem(QStringLiteral("Select A Class"));
    menu->addItems(classes);
    // Index 0 is the prompt, not a class. With no classes, -1 leaves the box blank and its current
    // text empty.
    menu->setCurrentIndex(classes.isEmpty() ? -1 : 0);
}

void StScoresScrn::Event_Open()
{
    loadStudentNames();
}

// ---- Students ------------------------------------------------------------------------

QString StScoresScrn::selectedStudent() const
{
    const QList<QTreeWidgetItem *> chosen = studentList()->selectedItems();
    // Empty when nothing is selected. A placeholder row cannot be selected, so its text never
    // comes back as a name.
    return chosen.isEmpty() ? QString() : chosen.constFirst()->text(0);
}

// Appends to what the list already holds, so a caller that wants only this class must empty the
// list first. False means that the query failed for a name that is not empty; a class without
// students gives true and no rows.
bool StScoresScrn::listStudents(const QString &className)
{
    // The rows themselves, not "name<TAB>number" texts: a name holding a tab is listed too.
    std::optional<RecordSet> rows = DBCtrl::getStudNamesByClass(className);
    if (!rows)
        return className.isEmpty(); // an empty name has no students; anything else failed
    printingLB *list = studentList();
    for (rows->moveFirst(); !rows->atEnd(); rows->moveNext()) {
        list->AddRow({rows->text(QStringLiteral("FName")) + u' ' + rows->text(QStringLiteral("LName"))});
        // The tag holds the student number that showSelectedScores reads back.
        list->setRowTag(list->ListCount() - 1, rows->integer(QStringLiteral("StID")));
    }
    return true;
}

void StScoresScrn::loadStudentNames()
{
    printingLB *list = studentList();
    // The result is not looked at: a failed query and a class without students both end in the
    // placeholder row.
    listStudents(selClassMenu()->currentText());
    if (list->ListCount() == 0) {
        addPlaceholderRow(list, QStringLiteral("No Students Found"));
        return;
    }
    // In a single-selection list, making a row current also selects it, and that runs
    // studentList_Change.
    list->setCurrentItem(list->topLevelItem(0));
}

void StScoresScrn::selClassMenu_Change()
{
    QComboBox *menu = selClassMenu();
    // Neither the prompt (0) nor an empty box (-1) is a class, so the lists stay as they are.
    if (menu->currentIndex() <= 0)
        return;
    // listStudents only appends, so the former class has to go first. If the query then fails, the
    // list stays empty behind the message.
    studentList()->DeleteAllRows();
    if (!listStudents(menu->currentText()))
        Prompter::instance().alert(QStringLiteral("Error in listing Students"));
    // Unlike loadStudentNames, this leaves no student selected; the user has to pick one.
    studentList()->clearSelection();
}

// With no student selected, everything that belongs to a student is cleared and the print button
// hidden. Otherwise the results are loaded, and the button and the heading follow.
void StScoresScrn::studentList_Change()
{
    const QString name = selectedStudent();
    if (studentList()->selectedItems().isEmpty()) {
        stScoresList()->DeleteAllRows();
        totScFld()->clear();
        avgFld()->clear();
        getStudentInfo(-1);
        printBtn()->setVisible(false);
        StudentHeader()->clear();
    } else {
        showSelectedScores();
        printBtn()->setVisible(true);
        StudentHeader()->setText(QStringLiteral("All Test Results for: ") + name);
    }
    // Which menu items are enabled depends on the selection, so the bar is refreshed in both
    // cases.
    m_bar->updateMenuItems();
}

void StScoresScrn::showSelectedScores()
{
    const QList<QTreeWidgetItem *> chosen = studentList()->selectedItems();
    // The lookup goes by the number in the row's tag, not by the name shown, so two students of
    // the same name each get their own results. Without a selection it would be 0, but
    // studentList_Change calls this only with one.
    const qint64 number = chosen.isEmpty() ? 0 : chosen.constFirst()->data(0, Qt::UserRole).toLongLong();
    getData(number);
    getStudentInfo(number);
}

void StScoresScrn::getStudentInfo(qint64 studentNumber)
{
    // -1 is the request to clear the ID and the photo; no query is made for it.
    if (studentNumber == -1) {
        IDFld()->clear();
        curPhoto = QImage();
        photoCnv()->update();
        return;
    }
    const std::optional<RecordSet> row = DBCtrl::getStudentInfoFromID(studentNumber);
    if (!row || row->rowCount() == 0)
        return;
    IDFld()->setText(row->text(QStringLiteral("UniqueID")));
    // The image is only kept here. photoCnv_Paint draws it once Qt handles the update() request,
    // and puts a stock picture in place of a null image.
    curPhoto = DBCtrl::getStudentPicByID(studentNumber);
    photoCnv()->update();
}

// ---- Takes ---------------------------------------------------------------------------

void StScoresScrn::getData(qint64 studentNumber)
{
    // A failed query gives no lines, so it ends in the same placeholder row as a student without
    // results.
    const QStringList lines = DBCtrl::sc_GetScoresByStID(studentNumber).value_or(QStringList());
    printingLB *list = stScoresList();
    const QLocale locale;
    // Keeps the list from repainting for every row. Nothing between here and the matching call may
    // return early, or the list would stay frozen.
    list->setUpdatesEnabled(false);
    list->DeleteAllRows();
    for (const QString &line : lines) {
        // A line is expected to hold name, raw score, percentage, date and take ID. A name with
        // one tab in it splits into two and gives six fields; the loop then joins field 1 back
        // onto field 0 with its tab, which leaves five.
        QStringList fields = line.split(u'\t');
        // Only the test's name may hold a tab: the last four fields are counted from the end.
        while (fields.size() > 5)
            fields[0] += u'\t' + fields.takeAt(1);
        // The first four fields are shown; the fifth, the take ID, becomes the row's tag.
        // fields.value(4) is an empty string if the line is too short.
        list->AddRow(fields.mid(0, 4));
        list->setRowTag(list->ListCount() - 1, fields.value(4));
        // Takes are dated in the short format of the program's locale.
        list->topLevelItem(list->ListCount() - 1)
            ->setData(3, Qt::UserRole, locale.toDate(fields.value(3), QLocale::ShortFormat));
    }
    list->setUpdatesEnabled(true);
    // Comes after the rows are in place, because it counts them and averages their cells.
    showTotals();
}

void StScoresScrn::showTotals()
{
    printingLB *list = stScoresList();
    // Tested before the placeholder is added, so that row is not counted as a take.
    if (list->ListCount() == 0) {
        addPlaceholderRow(list, QStringLiteral("No Scores Found"));
        totScFld()->setText(QStringLiteral("---"));
        avgFld()->setText(QStringLiteral("---"));
        return;
    }
    totScFld()->setText(QString::number(list->ListCount()));
    avgFld()->setText(getAvg());
}

QString StScoresScrn::getAvg() const
{
    // The mean of the takes' percentages, each take weighing the same; the fraction is dropped.
    const printingLB *list = stScoresList();
    const int rows = list->ListCount();
    // Each percentage is cut to a whole number before it is added, and the integer division cuts
    // the mean: 85 and 90 give 175 / 2, shown as 87%. The test for 0 rows keeps the division from
    // failing on an empty list.
    qint64 sum = 0;
    for (int r = 0; r < rows; ++r)
        sum += qint64(cellNumber(list->Cell(r, 2)));
    return QString::number(rows == 0 ? 0 : sum / rows) + u'%';
}

void StScoresScrn::stScoresList_Change()
{
    printingLB *list = stScoresList();
    // The topmost selected row, whatever order the rows were selected in.
    int top = -1;
    // The scan from row 0 ends at the first selected row, since top is then no longer negative.
    // With several rows selected, the details shown are those of that one take.
    if (!list->selectedItems().isEmpty())
        for (int r = 0; r < list->ListCount() && top < 0; ++r)
            if (list->Selected(r))
                top = r;
    if (top < 0) {
        seeTakeID()->clear();
        missFld()->clear();
    } else {
        const QString takeID = list->RowTag(top).toString();
        seeTakeID()->setText(takeID);
        // Drops the first two tab-separated fields and keeps everything from the third on,
        // including any further tabs.
        missFld()->setPlainText(DBCtrl::sc_getScoresByTakeID(takeID).section(u'\t', 2));
    }
    // The button can be pressed only while at least one result is selected.
    deleteScBtn()->setEnabled(top >= 0);
}

void StScoresScrn::deleteScBtn_Action()
{
    hndlDelete();
}

void StScoresScrn::hndlDelete()
{
    printingLB *list = stScoresList();
    // Keeps the items themselves rather than row numbers, which would shift as rows are removed.
    QList<QTreeWidgetItem *> chosen;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Selected(r))
            chosen.append(list->topLevelItem(r));
    if (chosen.isEmpty())
        return;

    if (!ScoresControls::askDeleteScores(
            chosen.size() == 1 ? QStringLiteral("Are you sure you want to delete ") + chosen.constFirst()->text(0) +
                                     QStringLiteral("'s score for this test?")
                               : QStringLiteral("Are you sure you want to delete the selected scores for this test?")))
        return;

    // The data under UserRole in column 0 is the row's tag, the take ID that getData put there.
    QStringList takeIDs;
    for (const QTreeWidgetItem *row : chosen)
        takeIDs.append(row->data(0, Qt::UserRole).toString());
    // All or nothing: after a failure (shown) every row stays, as every take does.
    if (!DBCtrl::sc_DeleteScores(takeIDs))
        return;
    // Done while the rows still exist: the change of selection makes stScoresList_Change empty the
    // take fields and disable the delete button.
    list->clearSelection();
    // Deleting a tree item also takes it out of its list. The IDs were copied before, so the
    // pointers are not needed again.
    qDeleteAll(chosen);
    // Count and average must follow the rows that are left; if none are, the placeholder row
    // appears.
    showTotals();
}

// ---- Buttons, painting and keys --------------------------------------------------------

void StScoresScrn::closeBtn_MouseUp()
{
    closeBtn()->hndlMouseUp();
    close();
}

void StScoresScrn::printBtn_MouseUp()
{
    printBtn()->hndlMouseUp();
    // The button is visible only while a student is selected, so the title has a name to show.
    stScoresList()->printMe(QStringLiteral("Individual scores for: ") + selectedStudent(), 0);
}

void StScoresScrn::photoCnv_Paint(QPainter &g)
{
    const QRect whole(QPoint(0, 0), photoCnv()->size());
    // A null image means that no student is selected or no photo was found.
    const QImage picture = curPhoto.isNull() ? Resources::picture(QStringLiteral("nopic2")) : curPhoto;
    // Set before drawing, as it affects only what is drawn afterwards. The picture is stretched to
    // the canvas, whatever its proportions.
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(whole, picture, picture.rect());
}

void StScoresScrn::paintContent(QPainter &g)
{
    ScoresControls::paintBackground(g, content()->size());
}

void StScoresScrn::keyPressEvent(QKeyEvent *e)
{
    // An Enter key closes the window as the Close button does, and is not passed on; other keys go
    // to the base class.
    if (gIsEnterKey(Keys::keyText(e))) {
        close();
        e->accept();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

// ---- Menus ---------------------------------------------------------------------------

void StScoresScrn::AddMenuHandlers()
{
    // Wraps a plain action in the form setHandler takes, a function that returns true once it has
    // run. run is copied into it, because the parameter is gone by the time a menu item is chosen.
    auto handle = [this](const char *item, std::function<void()> run) {
        m_bar->setHandler(QString::fromLatin1(item), [run] {
            run();
            return true;
        });
    };
    // The student's name is read when the item is chosen, not when the handler is set, so the
    // title fits the selection of that moment.
    handle("FileExport", [this] { stScoresList()->exportMe(selectedStudent() + QStringLiteral("'s scores.")); });
    handle("FileClose", [this] { close(); });
    handle("FilePrint", [this] { stScoresList()->printMe(selectedStudent() + QStringLiteral("'s scores."), 0); });
    handle("FilePageSetup", [] { obtainPrinterSettings(); });
    handle("HelpHelp", [] { helpScrn2::showTopic(HelpTopic::ScoresByStudent); });
    handle("FileQuit", [this] { quitFromHere(); });
    // Refreshes the bar once all handlers are in place.
    m_bar->updateMenuItems();
}

void StScoresScrn::Event_EnableMenuItems()
{
    const bool student = !studentList()->selectedItems().isEmpty();
    // This only ever disables: an item that is already disabled stays so even with a student
    // selected, and without a student both are off. An item the bar does not have is skipped.
    for (const char16_t *item : {u"FileExport", u"FilePrint"})
        if (QAction *a = m_bar->item(item))
            a->setEnabled(student && a->isEnabled());
}
