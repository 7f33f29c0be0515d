/*
 * Runs the category set window: the sets fill a menu, the chosen set's categories fill an editable
 * list, and the buttons write that list or attach its set to gCurQuiz. The window works on m_work
 * and keeps m_snapshot, the quiz's set at opening, for the way out. A change of set goes through
 * confirmLeaveList, then curSetName is set, then displaySet reloads the list, in that order. The
 * quiz's own set is written at two points: attachBtn_Action, or closed() when nothing was
 * attached. Both start from restoredSet, so browsing the menu does not by itself change which set
 * the quiz uses.
 */
#include "editor/editCatsScrn.h"

#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/PlusMinusContainer.h"
#include "controls/ghostEF.h"
#include "controls/printingLB.h"
#include "editor/ListCellEditor.h"
#include "editor/create2.h"
#include "maintenance/ModalRun.h"
#include "model/vdrQuiz.h"
#include "panels/PanelPictures.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace Globals;

namespace {
// Also compared with the field's text in newSetBtn_Action and editCatsPlusMinus_PlusPressed, so
// the hint is not taken for a set name.
const QString kSetPlaceholder = QStringLiteral("Enter Category Set Name");
// These two captions are state as well as text: newSetBtn_Action decides between closing and
// creating by comparing the button's caption with kCancel.
const QString kCreate = QStringLiteral("Create");
const QString kCancel = QStringLiteral("Cancel");

QWidget *makeSetsList(QWidget *parent)
{
    auto *list = new printingLB(parent);
    list->setColumnCount(1);
    list->setColumnWidths(QStringLiteral("100%"));
    list->setHeaderHidden(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers, a cell opens only where the code calls editItem: on a click, and in
    // addRow for a new row.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QWidget *makeSetsButton(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    // In a dialog, an auto-default button can take the Return key. Here Return typed in the list
    // has to add a row instead.
    b->setAutoDefault(false);
    return b;
}

// Builds the rows for both loaded and new categories. Without ItemIsEditable, Qt would refuse the
// editItem calls that open a cell for typing.
QTreeWidgetItem *categoryRow(const QString &name)
{
    QTreeWidgetItem *row = printingLB::NewRow({name});
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    return row;
}
} // namespace

// m_loop is handed over for the modal wait, and closed() quits it, which lets this call return.
void editCatsScrn::showMe(bool canAttach, QWidget *parent)
{
    auto *w = new editCatsScrn(canAttach, parent);
    ModalRun::showAndWait(w, w->m_loop);
}

editCatsScrn::editCatsScrn(bool canAttach, QWidget *parent)
    : VendrelWindow(
          "editCatsScrn",
          [] {
              Frame f;
              f.kind = Kind::Sheet;
              f.title = QStringLiteral("Edit Categories");
              f.size = QSize(360, 570);
              f.minSize = f.maxSize = f.size;
              f.resizable = false;
              f.titleBar = false;
              f.closeBox = false;
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    const auto left = ControlMakers::label(Qt::AlignLeft);
    // The accessors find their controls by these names, so this must run before the first of them
    // is used. The doubled "&&" in a caption shows as a single "&".
    buildControls({
        {"StaticText1", ControlMakers::label(Qt::AlignHCenter), QRect(20, 12, 320, 24), Lock::TopLeft,
         QStringLiteral("Create/Edit Category Sets"), 14, true},
        {"StaticText2", left, QRect(20, 46, 320, 20), Lock::TopLeft, QStringLiteral("Select An Existing Category Set")},
        {"catSetsMenu", make<QComboBox>(), QRect(20, 68, 320, 24)},
        {"Label1", left, QRect(20, 104, 320, 20), Lock::TopLeft, QStringLiteral("Create A New Category Set")},
        {"newSetFld", make<ghostEF>(), QRect(20, 126, 230, 24)},
        {"newSetBtn", makeSetsButton, QRect(260, 125, 80, 26), Lock::TopLeft, kCancel},
        {"Label2", left, QRect(20, 162, 320, 20), Lock::TopLeft, QStringLiteral("The Categories")},
        {"catsList", makeSetsList, QRect(20, 184, 320, 282)},
        {"editCatsPlusMinus", make<PlusMinusContainer>(), QRect(20, 472, 45, 22)},
        {"usedByLbl", ControlMakers::label(Qt::AlignLeft, QColor(120, 0, 0), true), QRect(80, 470, 260, 40),
         Lock::TopLeft, QString(), 10},
        {"saveBtn", makeSetsButton, QRect(20, 522, 150, 30), Lock::TopLeft, QStringLiteral("Save && Close")},
        {"attachBtn", makeSetsButton, QRect(190, 522, 150, 30), Lock::TopLeft, QStringLiteral("Attach && Close")},
    });
    QFont italic = Label2()->font();
    italic.setItalic(true);
    Label2()->setFont(italic);
    saveBtn()->setToolTip(QStringLiteral("Save the edited sets without attaching to current quiz."));
    attachBtn()->setToolTip(QStringLiteral("Attach the selected set to the current quiz and close this screen"));
    attachBtn()->setEnabled(canAttach);
    newSetFld()->setMyText(QString(), kSetPlaceholder);
    setNewSetCaption();

    // Both start as the quiz's set. From here m_work follows the menu from set to set, while
    // m_snapshot is left alone so that restoredSet can go back to it.
    if (gCurQuiz) {
        m_snapshot = gCurQuiz->myCurCats;
        m_work = gCurQuiz->myCurCats;
    }
    m_cellEditor = new ListCellEditor(catsList());
    catsList()->setItemDelegate(m_cellEditor);
    connect(m_cellEditor, &ListCellEditor::keyTyped, this, &editCatsScrn::catsList_CellKeyDown);
    // Queued, so the new row is added and opened only after the delegate has finished handling the
    // key press in the cell being left.
    connect(m_cellEditor, &ListCellEditor::returnTyped, this, &editCatsScrn::catsList_Return, Qt::QueuedConnection);
    connect(catsList(), &printingLB::itemClicked, catsList(),
            [this](QTreeWidgetItem *item, int column) { catsList()->editItem(item, column); });
    connect(editCatsPlusMinus(), &PlusMinusContainer::PlusPressed, this, &editCatsScrn::editCatsPlusMinus_PlusPressed);
    connect(editCatsPlusMinus(), &PlusMinusContainer::MinusPressed, this,
            &editCatsScrn::editCatsPlusMinus_MinusPressed);
    connect(catSetsMenu(), &QComboBox::currentIndexChanged, this, &editCatsScrn::catSetsMenu_Change);
    connect(newSetFld(), &QLineEdit::textChanged, this, &editCatsScrn::setNewSetCaption);
    connect(newSetBtn(), &QPushButton::clicked, this, &editCatsScrn::newSetBtn_Action);
    connect(saveBtn(), &QPushButton::clicked, this, &editCatsScrn::saveBtn_Action);
    connect(attachBtn(), &QPushButton::clicked, this, &editCatsScrn::attachBtn_Action);

    // Runs after the connections, because acquireCatData relies on catSetsMenu_Change being called
    // when it selects a row. The displaySet after it covers a menu with no sets, where no change
    // is signalled.
    acquireCatData();
    displaySet();
}

// This accessor and those below look a control up by the name in the constructor's table, so a
// renamed control must be changed in both places.
QLabel *editCatsScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *editCatsScrn::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
QComboBox *editCatsScrn::catSetsMenu() const
{
    return control<QComboBox>(QStringLiteral("catSetsMenu"));
}
QLabel *editCatsScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
ghostEF *editCatsScrn::newSetFld() const
{
    return control<ghostEF>(QStringLiteral("newSetFld"));
}
QPushButton *editCatsScrn::newSetBtn() const
{
    return control<QPushButton>(QStringLiteral("newSetBtn"));
}
QLabel *editCatsScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
printingLB *editCatsScrn::catsList() const
{
    return control<printingLB>(QStringLiteral("catsList"));
}
PlusMinusContainer *editCatsScrn::editCatsPlusMinus() const
{
    return control<PlusMinusContainer>(QStringLiteral("editCatsPlusMinus"));
}
QLabel *editCatsScrn::usedByLbl() const
{
    return control<QLabel>(QStringLiteral("usedByLbl"));
}
QPushButton *editCatsScrn::saveBtn() const
{
    return control<QPushButton>(QStringLiteral("saveBtn"));
}
QPushButton *editCatsScrn::attachBtn() const
{
    return control<QPushButton>(QStringLiteral("attachBtn"));
}

// ---- The sets and the list ---------------------------------------------------------------------

void editCatsScrn::acquireCatData()
{
    QComboBox *menu = catSetsMenu();
    m_fillingMenu = true;
    for (const QString &set : m_work.getSetList())
        menu->addItem(gStripFileExt(set));
    // A combo box selects its first item by itself as it is filled. Going back to -1, still under
    // m_fillingMenu, makes the selection at the end a real change even for row 0, so
    // catSetsMenu_Change runs and shows the set.
    menu->setCurrentIndex(-1);
    m_fillingMenu = false;
    if (menu->count() == 0)
        return;
    // Looks for the quiz's own set, ignoring case. With no name or no match, row stays 0 and the
    // first set is shown. For a menu of "Art", "Biology", "Music" and the own name "biology", row
    // becomes 1.
    const QString own = m_work.getSetName();
    int row = 0;
    for (int r = 0; r < menu->count(); ++r)
        if (!own.isEmpty() && menu->itemText(r).compare(own, Qt::CaseInsensitive) == 0)
            row = r;
    menu->setCurrentIndex(row);
}

// Reloads the list from the set named by curSetName, dropping whatever the rows held. Callers must
// therefore have settled unsaved edits through confirmLeaveList first.
void editCatsScrn::displaySet()
{
    catsList()->DeleteAllRows();
    // Points m_work at the shown set. This must come before getCatItemsList below, and it also
    // decides which set a later saveList writes.
    m_work.initNewCat(curSetName, QString());
    QList<QTreeWidgetItem *> rows;
    if (const QStringList *names = m_work.getCatItemsList())
        for (const QString &name : *names)
            rows.append(categoryRow(name));
    catsList()->AddRows(rows);
    // The rows now match the set as loaded. This also clears the flag that "Don't Save" in
    // confirmLeaveList leaves set.
    listDirty = false;
    showUsers();
}

void editCatsScrn::showUsers()
{
    // The current quiz's own file path, left empty while the quiz lacks a name or a folder.
    QString path;
    if (gCurQuiz && !gCurQuiz->quizName.isEmpty() && !gCurQuiz->curFileLocation.isEmpty())
        path = QDir(gCurQuiz->curFileLocation).filePath(gCurQuiz->quizName);
    const QStringList users = categoryClass::quizzesUsingSet(curSetName, path);
    if (users.isEmpty()) {
        usedByLbl()->clear();
        return;
    }
    // Questions name their category by its place in the set: the author should know who else follows it.
    QStringList named = users.mid(0, 3);
    // Up to three quizzes are named and the rest counted: five users give three names followed by
    // "2 more".
    if (users.size() > 3)
        named.append(QStringLiteral("%1 more").arg(users.size() - 3));
    usedByLbl()->setText(QStringLiteral("Also used by ") + named.join(QStringLiteral(", ")) +
                         QStringLiteral(": changes here change their categories too."));
}

bool editCatsScrn::saveCurList()
{
    // Text in a cell still open for typing is not in its row yet, so it is committed before the
    // rows are read.
    m_cellEditor->commitOpenEdit();
    // With no set shown there is nothing to write, and true lets the window close.
    if (curSetName.isEmpty())
        return true;
    const printingLB *list = catsList();
    if (list->ListCount() == 0) {
        listDirty = false;
        return true;
    }
    // Blank rows are skipped, which closes the gaps: "Art", "", "Music" is saved as two names,
    // with "Music" second.
    QStringList names;
    for (int r = 0; r < list->ListCount(); ++r)
        if (!list->Cell(r, 0).isEmpty())
            names.append(list->Cell(r, 0));
    // Counts the names, not the rows, so blank rows do not use up the limit: 256 names pass and
    // 257 are refused. False keeps the window, and the set shown, where they are.
    if (names.size() > kMostCategories) {
        gShowMsg(true, QStringLiteral("A category set can hold at most 256 categories."),
                 QStringLiteral("Please remove some categories before saving."));
        return false;
    }
    // saveList gets only the names, so m_work must still be on curSetName, as displaySet left it.
    // The set is noted once, ignoring case, for restoredSet to check.
    if (m_work.saveList(names) && !m_savedSets.contains(curSetName, Qt::CaseInsensitive))
        m_savedSets.append(curSetName);
    listDirty = false;
    return true;
}

bool editCatsScrn::confirmLeaveList()
{
    m_cellEditor->commitOpenEdit();
    if (!listDirty)
        return true;
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("Do you want to save changes to this list before continuing?");
    q.explanation = QStringLiteral("If you don't save, your changes will be lost. ");
    q.action = QStringLiteral("Save");
    q.alternate = QStringLiteral("Don't Save");
    q.cancel = kCancel;
    q.escape = Prompter::Cancel;
    switch (Prompter::instance().ask(q)) {
    case Prompter::Action:
        // A refused save returns false like "Cancel", so the caller stays on the list with its
        // edits intact.
        return saveCurList();
    case Prompter::Alternate:
        // listDirty stays true here; the caller's displaySet clears it when it loads the next set.
        return true;
    case Prompter::Cancel:
        break;
    }
    return false;
}

void editCatsScrn::catSetsMenu_Change(int row)
{
    if (m_fillingMenu || row < 0)
        return;
    // "Cancel" keeps the list being edited: the menu goes back to its set.
    if (!confirmLeaveList()) {
        // The flag keeps this step back from entering the method again and asking the same
        // question twice.
        m_fillingMenu = true;
        catSetsMenu()->setCurrentIndex(m_shownRow);
        m_fillingMenu = false;
        return;
    }
    // Recorded only once the change is accepted, so it is the row to go back to if a later change
    // is cancelled.
    m_shownRow = row;
    curSetName = catSetsMenu()->itemText(row);
    displaySet();
}

void editCatsScrn::catsList_CellKeyDown()
{
    // Typing marks the list as changed, while adding a row does not: a row left blank would be
    // dropped on saving anyway.
    listDirty = true;
}

void editCatsScrn::catsList_Return()
{
    addRow();
}

void editCatsScrn::addRow()
{
    if (curSetName.isEmpty()) {
        gShowMsg(false, QStringLiteral("Please select or create a category set first."),
                 QStringLiteral("Its categories can then be entered."));
        return;
    }
    // Counts rows, blank ones included: with 255 rows one more is added, with 256 it is refused.
    if (catsList()->ListCount() >= kMostCategories) {
        gShowMsg(false, QStringLiteral("A category set can hold at most 256 categories."),
                 QStringLiteral("A question's category is one of the first 256."));
        return;
    }
    QTreeWidgetItem *row = categoryRow(QString());
    catsList()->AddRows({row});
    catsList()->setCurrentItem(row);
    catsList()->editItem(row, 0);
}

void editCatsScrn::editCatsPlusMinus_PlusPressed()
{
    // New rows go into the set shown, not the one whose name is still waiting in the field, so a
    // typed name must be created or cleared first.
    const QString typed = newSetFld()->text();
    if (newSetFld()->setToValue && !typed.isEmpty() && typed != kSetPlaceholder) {
        gShowMsg(false, QStringLiteral("Please click 'Create' or clear the 'Create New Set' field."),
                 QStringLiteral("You can then enter new items."));
        return;
    }
    addRow();
}

void editCatsScrn::editCatsPlusMinus_MinusPressed()
{
    // Closes an open cell before its row can be removed from under it.
    m_cellEditor->commitOpenEdit();
    const QList<QTreeWidgetItem *> selected = catsList()->selectedItems();
    if (selected.isEmpty())
        return;
    catsList()->RemoveRow(catsList()->indexOfTopLevelItem(selected.first()));
    listDirty = true;
}

// ---- The new-set field and the ways out ----------------------------------------------------------

void editCatsScrn::setNewSetCaption()
{
    // Text alone is not enough, since the field may be holding its grey hint; setToValue tells
    // typed text apart from that.
    const bool typed = newSetFld()->setToValue && !newSetFld()->text().isEmpty();
    newSetBtn()->setText(typed ? kCreate : kCancel);
}

void editCatsScrn::newSetBtn_Action()
{
    if (newSetBtn()->text() == kCancel) {
        close();
        return;
    }
    const QString name = newSetFld()->text().trimmed();
    if (name.isEmpty() || name == kSetPlaceholder) {
        Prompter::instance().beep();
        return;
    }
    // The name becomes a file name in the sets folder: one plain name, and no other set's.
    if (!categoryClass::isSafeSetName(name)) {
        gShowMsg(true,
                 QStringLiteral("A category set name cannot begin with \".\" or hold \"/\", \"\\\", \"..\" or "
                                "control characters."),
                 QStringLiteral("Please enter another name."));
        return;
    }
    // MatchFixedString ignores case by default, so "math" is refused when "Math" exists.
    if (catSetsMenu()->findText(name, Qt::MatchFixedString) >= 0) {
        gShowMsg(false, QStringLiteral("A category set named \"") + name + QStringLiteral("\" already exists."),
                 QStringLiteral("Choose it from the menu above, or enter another name."));
        return;
    }
    if (!confirmLeaveList())
        return;
    // The insertion and selection are kept from catSetsMenu_Change, which would ask about the old
    // list again if "Don't Save" had just been chosen. The lines after it do that method's work by
    // hand: m_shownRow, curSetName, then displaySet.
    m_fillingMenu = true;
    catSetsMenu()->insertItem(0, name);
    catSetsMenu()->setCurrentIndex(0);
    m_fillingMenu = false;
    m_shownRow = 0;
    curSetName = name;
    displaySet();
    newSetFld()->clear();
    // Marks the field as holding no typed text, so the caption goes back to "Cancel".
    newSetFld()->setToValue = false;
    setNewSetCaption();
}

categoryClass editCatsScrn::restoredSet()
{
    categoryClass restored = m_snapshot;
    // The sets saved here are listed, and the quiz's own set reads back what was saved of it.
    restored.getSetList() = m_work.getSetList();
    const QString own = restored.getSetName();
    // If the quiz's own set was saved in this window, the snapshot's categories are out of date,
    // so the set is loaded again under its own name.
    if (!own.isEmpty() && m_savedSets.contains(own, Qt::CaseInsensitive))
        restored.initNewCat(own, QString());
    return restored;
}

void editCatsScrn::saveBtn_Action()
{
    if (saveCurList())
        close();
}

void editCatsScrn::attachBtn_Action()
{
    // A refused save stops here, with the window open and the quiz untouched.
    if (!saveCurList())
        return;
    if (gCurQuiz) {
        // Starts from the quiz's set as it was at opening and then switches to the set shown,
        // rather than handing over m_work.
        categoryClass attached = restoredSet();
        attached.switchSet(curSetName);
        gCurQuiz->myCurCats = attached;
    }
    // Comes after the quiz has its new set, so the editor's category menu is set up with that set
    // in place.
    if (create2 *editor = create2::openEditor())
        editor->setUpCatMenu();
    // Must be set before close(), or closed() would put the earlier set back over the one just
    // attached.
    m_attached = true;
    close();
}

void editCatsScrn::closed()
{
    // Any other way out leaves the quiz's set as it was at opening.
    if (!m_attached && gCurQuiz)
        gCurQuiz->myCurCats = restoredSet();
    // Null unless the window is being waited on, as showMe does.
    if (m_loop)
        m_loop->quit();
}

void editCatsScrn::paintContent(QPainter &g)
{
    g.drawImage(content()->rect(), PanelPictures::picture(QStringLiteral("PlatnBkgNew")));
}
