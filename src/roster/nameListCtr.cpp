/*
 * Keeps two linked lists, classes and the students of the chosen class, in step with the database
 * and with the host. A class selection goes through classList_Change, which sets curClass, refills
 * the students and then tells the host; a student selection goes through nameList_Change. Each
 * student row carries its database number as a tag, and selecting, editing and deleting find
 * students by that tag. Code that changes a list in several steps blocks its signals and then
 * calls the change handler itself, so the host hears one final state. Additions and deletions
 * reach the database first and the lists only when it accepted them.
 */
#include "roster/nameListCtr.h"
#include "app/DBCtrl.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/StudentPassword.h"
#include "controls/PlusMinusContainer.h"
#include "controls/getStrInput.h"
#include "controls/printingLB.h"
#include "controls/progressScrn.h"
#include "model/PrevVersData.h"
#include "platform/Prompter.h"
#include "platform/widgets/ControlTable.h"
#include "roster/RosterFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSet>
#include <QStandardPaths>
#include <QTreeWidgetItem>

#include <algorithm>

using namespace Globals;

namespace {

// Returns a maker that runs later, when the control table builds the control, so the arguments are
// captured by value. QStringList::value gives an empty heading for a column beyond the list, where
// at would fail.
std::function<QWidget *(QWidget *)> makeList(int columns, const QStringList &headings, const QString &widths,
                                             QAbstractItemView::SelectionMode mode)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *lb = new printingLB(parent);
        lb->setColumnCount(columns);
        for (int c = 0; c < columns; ++c)
            lb->setHeading(c, headings.value(c));
        lb->setColumnWidths(widths);
        lb->setSelectionMode(mode);
        lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        lb->setSortingEnabled(false);
        lb->setDragEnabled(false);
        lb->setTextElideMode(Qt::ElideRight);
        return lb;
    };
}

} // namespace

nameListCtr::nameListCtr(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myNameListCtr"));
    resize(814, 734);
    m_controls = new ControlTable(this, QSize(814, 734));
    m_controls->build({
        {"classList",
         makeList(1, {QStringLiteral("Classes")}, QStringLiteral("100%"), QAbstractItemView::SingleSelection),
         QRect(0, 0, 300, 710), Lock::Left | Lock::Top | Lock::Bottom},
        {"nameList",
         makeList(3, {QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("ID/Number")},
                  QStringLiteral("40%,40%,20%"), QAbstractItemView::ExtendedSelection),
         QRect(330, 0, 484, 710), Lock::All},
        {"ClassAddDelete", make<PlusMinusContainer>(), QRect(0, 710, 45, 22), Lock::Left | Lock::Bottom},
        {"NameAddDelete", make<PlusMinusContainer>(), QRect(330, 710, 45, 22), Lock::Left | Lock::Bottom, QString(), 0,
         false, false},
    });
    connect(nameList(), &QTreeWidget::itemSelectionChanged, this, &nameListCtr::nameList_Change);
    connect(classList(), &QTreeWidget::itemSelectionChanged, this, &nameListCtr::classList_Change);
    connect(ClassAddDelete(), &PlusMinusContainer::MinusPressed, this, &nameListCtr::ClassAddDelete_MinusPressed);
    connect(ClassAddDelete(), &PlusMinusContainer::PlusPressed, this, &nameListCtr::ClassAddDelete_PlusPressed);
    connect(NameAddDelete(), &PlusMinusContainer::PlusPressed, this, &nameListCtr::NameAddDelete_PlusPressed);
    connect(NameAddDelete(), &PlusMinusContainer::MinusPressed, this, &nameListCtr::NameAddDelete_MinusPressed);
}

printingLB *nameListCtr::classList() const
{
    return m_controls->require<printingLB>(QStringLiteral("classList"));
}
printingLB *nameListCtr::nameList() const
{
    return m_controls->require<printingLB>(QStringLiteral("nameList"));
}
PlusMinusContainer *nameListCtr::ClassAddDelete() const
{
    return m_controls->require<PlusMinusContainer>(QStringLiteral("ClassAddDelete"));
}
PlusMinusContainer *nameListCtr::NameAddDelete() const
{
    return m_controls->require<PlusMinusContainer>(QStringLiteral("NameAddDelete"));
}

// ---- Opening and filling -----------------------------------------------------------

void nameListCtr::Event_Open()
{
    // Starting from no class matters when the database holds none: no selection change then comes
    // to set curClass, and the fillNameList below works with the empty name.
    curClass.clear();
    // The previous version's import of the first pass may have added classes.
    if (!fillClassList())
        fillClassList();
    fillNameList();
}

bool nameListCtr::fillClassList()
{
    const std::optional<QStringList> names = DBCtrl::getAllClasses();
    // No result at all starts the recovery of the earlier version's data and returns false, so
    // that Event_Open tries once more. An empty list of names is a success and does not start it.
    if (!names) {
        PrevVersData::recoverPrevVersData();
        return false;
    }
    for (const QString &name : *names)
        classList()->AddRow({name});
    // With no classes topLevelItem(0) is null, which leaves nothing current. Otherwise this
    // selects the first row, and the signal brings in its students through classList_Change.
    classList()->setCurrentItem(classList()->topLevelItem(0));
    return true;
}

void nameListCtr::fillNameList()
{
    // Refills the list for curClass, which must be set beforehand. The emptying is silent, and the
    // closing call to nameList_Change reports the result, which is normally -1 because a fresh
    // list has no selection.
    printingLB *list = nameList();
    {
        // Emptying a list with a selection tells the host, as a click would.
        const QSignalBlocker quiet(list);
        list->clear();
    }
    const std::optional<RecordSet> rows = DBCtrl::getStudNamesByClass(curClass);
    if (rows)
        for (RecordSet rs = *rows; !rs.atEnd(); rs.moveNext()) {
            list->AddRow({rs.text(QStringLiteral("FName")), rs.text(QStringLiteral("LName")),
                          rs.text(QStringLiteral("UniqueID"))});
            // The tag goes on the last row, the one just added. This relies on rows being appended
            // and on sorting being off, as makeList sets it.
            list->setRowTag(list->ListCount() - 1, rs.field(QStringLiteral("StID")).toLongLong());
        }
    nameList_Change();
}

qint64 nameListCtr::studentNumber(int row) const
{
    const QVariant tag = nameList()->RowTag(row);
    // A row without a tag gives -1, the same value that studentSelected uses for no student.
    return tag.isValid() ? tag.toLongLong() : -1;
}

QList<int> nameListCtr::selectedStudentRows() const
{
    // Rows come out in ascending order, and callers depend on it: the first entry is the one
    // reported to the host, and deletion walks the list backwards.
    QList<int> rows;
    for (int r = 0; r < nameList()->ListCount(); ++r)
        if (nameList()->Selected(r))
            rows.append(r);
    return rows;
}

// ---- Selections --------------------------------------------------------------------

void nameListCtr::classList_Change()
{
    // Putting the old class back below fires this slot again. Without this guard the host would be
    // asked a second time about the same form.
    if (m_restoringClass)
        return;
    // After a class was deleted the first test fails and the host is not asked. The answer is the
    // return value of the host's slot; with no slot connected the emit gives false and the change
    // goes ahead.
    if (!m_classGone && Q_EMIT checkEditDirty()) {
        // The host kept its unsaved form: the previous class stays selected.
        for (int r = 0; r < classList()->ListCount(); ++r)
            if (classList()->Cell(r, 0).compare(curClass, Qt::CaseInsensitive) == 0) {
                m_restoringClass = true;
                classList()->setCurrentItem(classList()->topLevelItem(r));
                classList()->topLevelItem(r)->setSelected(true);
                m_restoringClass = false;
                return;
            }
        return;
    }
    const QList<QTreeWidgetItem *> chosen = classList()->selectedItems();
    if (chosen.isEmpty()) {
        curClass.clear();
        NameAddDelete()->hide();
    } else {
        curClass = chosen.first()->text(0);
        NameAddDelete()->show();
    }
    // curClass is settled by now, as fillNameList reads it. The host therefore receives
    // studentSelected for the refilled list before classSelected for its class.
    fillNameList();
    Q_EMIT classSelected(curClass);
}

void nameListCtr::nameList_Change()
{
    const QList<int> rows = selectedStudentRows();
    // This asks for the keys held down at this moment, not those of the last event. With Ctrl and
    // Alt held, the number of the lowest selected row is shown and studentSelected is not emitted,
    // so the host keeps the student it had.
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    if ((mods & Qt::AltModifier) && (mods & Qt::ControlModifier)) {
        if (!rows.isEmpty())
            Prompter::instance().alert(QStringLiteral("The selected ID is: ") +
                                       QString::number(studentNumber(rows.first())));
        return;
    }
    Q_EMIT studentSelected(rows.isEmpty() ? -1 : studentNumber(rows.first()));
}

void nameListCtr::selectStudent(qint64 number)
{
    printingLB *list = nameList();
    QTreeWidgetItem *found = nullptr;
    for (int r = 0; r < list->ListCount() && !found; ++r)
        if (studentNumber(r) == number)
            found = list->topLevelItem(r);
    {
        // Clearing and selecting would each tell the host, first -1 and then the number. Both are
        // silenced and the call below reports once. A number that no row carries ends as a cleared
        // selection and -1.
        const QSignalBlocker quiet(list);
        list->clearSelection();
        if (found) {
            list->setCurrentItem(found);
            found->setSelected(true);
        }
    }
    nameList_Change();
}

// ---- Classes -----------------------------------------------------------------------

void nameListCtr::addClass(const QString &defaultName)
{
    const QString answer = getStrInput::instance()->getInfo(QStringLiteral("Enter a Class Name"), defaultName);
    if (answer.isEmpty())
        return;
    // The class is listed only once the database has stored it; an insert that fails leaves the
    // list as it was.
    if (!DBCtrl::insertClass(answer))
        return;
    classList()->AddRow({answer});
    QTreeWidgetItem *row = classList()->topLevelItem(classList()->ListCount() - 1);
    // Selecting the new row is not silenced: it runs classList_Change, so the host is asked about
    // unsaved changes as for a click on another class.
    classList()->setCurrentItem(row);
    row->setSelected(true);
}

void nameListCtr::AddDefClass()
{
    if (classList()->ListCount() == 0)
        addClass(QStringLiteral("Default Class"));
}

void nameListCtr::ClassAddDelete_PlusPressed()
{
    addClass(QStringLiteral("New Class"));
}

void nameListCtr::ClassAddDelete_MinusPressed()
{
    if (classList()->selectedItems().isEmpty()) {
        Prompter::instance().beep();
        return;
    }
    askDeleteClass();
}

void nameListCtr::askDeleteClass()
{
    const QList<QTreeWidgetItem *> chosen = classList()->selectedItems();
    if (chosen.isEmpty())
        return;
    QTreeWidgetItem *row = chosen.first();
    const QString name = row->text(0);
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("Delete the ") + name + QStringLiteral(" class and all students from this class?");
    q.explanation = QStringLiteral("Click cancel to leave the class as is.");
    q.action = QStringLiteral("Delete");
    q.cancel = QStringLiteral("Cancel");
    if (Prompter::instance().ask(q) != Prompter::Action)
        return;
    // The row goes only when the class went; a failure was shown and the class stays listed.
    if (!DBCtrl::deleteClass(name))
        return;
    {
        // Removing the selected row changes the selection and may move it to a neighbour, whose
        // students would then be loaded. With signals blocked and nothing left current, no class
        // takes the deleted one's place.
        const QSignalBlocker quiet(classList());
        delete row;
        classList()->clearSelection();
        classList()->setCurrentItem(nullptr);
    }
    // The class is gone: there is nothing left to keep the form's changes for.
    m_classGone = true;
    // With nothing selected this empties curClass and the student list, hides the student buttons
    // and tells the host that no class is chosen.
    classList_Change();
    m_classGone = false;
}

// ---- Students ----------------------------------------------------------------------

void nameListCtr::addName(const QString &first, const QString &last, const QString &uniqueID, qint64 number)
{
    printingLB *list = nameList();
    {
        const QSignalBlocker quiet(list);
        list->AddRow({first, last, uniqueID});
        list->setRowTag(list->ListCount() - 1, number);
    }
    // This is read before the silent clearing, because afterwards nobody could tell whether the
    // host must hear of it. When importNames adds a thousand students, only the first call can
    // find a selection, so the host is told at most once.
    const bool hadSelection = !list->selectedItems().isEmpty();
    {
        const QSignalBlocker quiet(list);
        list->clearSelection();
    }
    if (hadSelection)
        nameList_Change();
}

void nameListCtr::editName(const QString &first, const QString &last, const QString &uniqueID, qint64 number)
{
    for (int r = 0; r < nameList()->ListCount(); ++r)
        if (studentNumber(r) == number) {
            // Only the cell texts change; tag, position and selection stay, so the host, which
            // asked for this, gets no signal back.
            QTreeWidgetItem *item = nameList()->topLevelItem(r);
            item->setText(0, first);
            item->setText(1, last);
            item->setText(2, uniqueID);
            return;
        }
}

void nameListCtr::NameAddDelete_PlusPressed()
{
    // The clearing is left unsilenced on purpose: the host gets studentSelected with -1 first and
    // addNamePressed after it, so its form has let go of the old student by then.
    if (!nameList()->selectedItems().isEmpty())
        nameList()->clearSelection();
    Q_EMIT addNamePressed();
}

void nameListCtr::NameAddDelete_MinusPressed()
{
    if (selectedStudentRows().isEmpty()) {
        gShowMsg(false, QStringLiteral("Please select a student to be deleted."), QString());
        return;
    }
    deleteSelectedStudent();
}

void nameListCtr::deleteSelectedStudent()
{
    const QList<int> rows = selectedStudentRows();
    if (rows.isEmpty())
        return;
    Prompter::Question q;
    q.caution = true;
    // The name is part of the second choice only; several students share one question without
    // names.
    q.message = rows.size() > 1 ? QStringLiteral("Are you sure you want to delete the selected student names?")
                                : QStringLiteral("Are you sure you want to delete ") +
                                      nameList()->Cell(rows.first(), 0) + QStringLiteral(" from this list?");
    q.explanation = QStringLiteral("Click 'Cancel' to leave the name. ");
    q.action = QStringLiteral("Delete");
    q.cancel = QStringLiteral("Cancel");
    if (Prompter::instance().ask(q) != Prompter::Action)
        return;
    printingLB *list = nameList();
    {
        const QSignalBlocker quiet(list);
        // Rows are removed from the bottom up so that the remaining indices stay right. With rows
        // 2 and 5, taking 5 leaves 2 where it was; taking 2 first would move the other to 4.
        // takeTopLevelItem hands the item over, so it is deleted here. Each student is deleted on
        // its own, and one that fails does not stop the rest.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            // A student the database kept stays listed (the failure was shown).
            if (DBCtrl::deleteName(QString::number(studentNumber(*it))))
                delete list->takeTopLevelItem(*it);
        list->clearSelection();
    }
    nameList_Change();
}

void nameListCtr::hndlEditDelete()
{
    // Students are tested first because their class is normally selected too; the other order
    // would offer to delete the whole class.
    if (!selectedStudentRows().isEmpty())
        deleteSelectedStudent();
    else if (!classList()->selectedItems().isEmpty())
        askDeleteClass();
}

// ---- Import, export, printing ------------------------------------------------------

void nameListCtr::importNames()
{
    // The import runs in stages: read the file, settle duplicates, hash the passwords, store, then
    // list. Until insertNames succeeds nothing has been written, so each early return leaves both
    // database and list unchanged.
    const QString path = Prompter::instance().openFile(
        QStringLiteral("Select a text file to import"),
        QStringLiteral("Select a text file (TSV) containing student names. See HELP for more info."),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        FileTypes1::dialogFilter(FileTypes1::Text().Name + QLatin1Char(';') + FileTypes1::Rtf().Name));
    if (path.isEmpty())
        return;
    const RosterFile::Read read = RosterFile::readFile(path);
    const QString fileName = QFileInfo(path).fileName();
    if (read.error) {
        respondToErrors(read.error, fileName);
        return;
    }
    if (read.tooLarge) {
        gShowMsg(true, QStringLiteral("The file ") + fileName + QStringLiteral(" is too large to be a class list."),
                 QStringLiteral("No names were imported."));
        return;
    }
    if (read.notText) {
        gShowMsg(true, QStringLiteral("The file ") + fileName + QStringLiteral(" is not a text file."),
                 QStringLiteral("No names were imported."));
        return;
    }
    if (read.longFieldLine > 0) {
        gShowMsg(true,
                 QStringLiteral("Line %1 has a field longer than 1,000 characters. Nothing was imported.")
                     .arg(read.longFieldLine),
                 QString());
        return;
    }
    // One copy of the name serves the duplicate test, the questions and the insert, so all three
    // mean the same class.
    const QString className = getCurClass();
    // The names the class holds, read once: the duplicate test of every line looks
    // here, and at the lines of the file taken before it.
    QSet<QString> names;
    auto key = [](const QString &first, const QString &last) {
        // Case is folded, so "Ann" "LEE" and "ann" "Lee" both become "ann lee". The ID plays no
        // part: two students with equal names and different IDs still raise the question.
        return (first + QLatin1Char(' ') + last).toCaseFolded();
    };
    if (const std::optional<RecordSet> rows = DBCtrl::getStudNamesByClass(className))
        for (RecordSet rs = *rows; !rs.atEnd(); rs.moveNext())
            names.insert(key(rs.text(QStringLiteral("FName")), rs.text(QStringLiteral("LName"))));
    // Every question is asked and every password hashed before the database is
    // touched: no write lock is held while the teacher thinks, so a take being
    // stored by another copy of the program never waits on this window.
    QList<RosterFile::Student> taken;
    for (const QString &line : read.lines) {
        const RosterFile::Student s = RosterFile::parseLine(line);
        if (s.first.isEmpty() && s.last.isEmpty())
            continue; // no name to list
        const QString name = key(s.first, s.last);
        if (names.contains(name)) {
            const DBCtrl::DuplicateAnswer answer = DBCtrl::askImportDuplicate(s.first, s.last, className);
            // Stopping drops the lines accepted so far as well, since they are only in taken; Skip
            // leaves out this line alone.
            if (answer == DBCtrl::DuplicateAnswer::StopImport)
                return;
            if (answer == DBCtrl::DuplicateAnswer::Skip)
                continue;
        }
        // Accepted names join the set, so a file that lists "Ann Lee" twice asks at the second
        // line even when the class had no such student.
        names.insert(name);
        taken.append(s);
    }
    if (taken.isEmpty())
        return;
    // The passwords are hashed on the worker threads (a roster of a thousand takes a
    // while) with the busy window up and the names window painted; Cancel stores nothing.
    QStringList passwords;
    passwords.reserve(taken.size());
    for (const RosterFile::Student &s : taken)
        passwords.append(s.password);
    // Declared outside the try block because the rows are built from it after the hashing has
    // succeeded.
    QList<QString> stored;
    try {
        const QFuture<QString> hashing = StudentPassword::hashAll(passwords);
        if (!progressScrn::whileRunning(QFuture<void>(hashing)))
            return;
        stored = StudentPassword::results(hashing);
    } catch (const PasswordHashingError &e) {
        StudentPassword::tellRefused(
            e, QStringLiteral("The names were not imported, because passwords cannot be stored on this computer."));
        return;
    }
    QList<DBCtrl::NewStudent> rows;
    rows.reserve(taken.size());
    // Entry i of taken, stored and, further down, numbers belongs to the same student. Dropping or
    // reordering entries in one of them would give a student another's password or number.
    for (qsizetype i = 0; i < taken.size(); ++i)
        rows.append({taken.at(i).first, taken.at(i).last, taken.at(i).uniqueID, stored.at(i)});
    // One short transaction for the whole file: a database failure keeps none of it.
    const std::optional<QList<qint64>> numbers = DBCtrl::insertNames(rows, className);
    if (!numbers)
        return;
    // The rows are added with the numbers the database returned, so the new students can be
    // selected, edited and deleted without reloading the class.
    for (qsizetype i = 0; i < taken.size(); ++i)
        addName(taken.at(i).first, taken.at(i).last, taken.at(i).uniqueID, numbers->at(i));
}

void nameListCtr::exportNames()
{
    if (nameList()->ListCount() < 1)
        return;
    nameList()->exportMe(curClass);
}

void nameListCtr::doPrinting()
{
    nameList()->printMe(curClass.isEmpty() ? QStringLiteral("All Classes") : curClass, 1);
}
