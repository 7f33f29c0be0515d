/*
 * Runs a modal chooser over the editor and answers with the path of one quiz file, or with an
 * empty text. getSelQuiz builds the window, waits, and reads theSelQuiz once closed() has ended
 * the wait, so an action has to fill theSelQuiz before it calls close(). The list comes from disk:
 * top-level quizzes and folders at construction, a folder's quizzes each time its row is expanded.
 * Quiz rows carry their full path as item data, and both opening a quiz and moving it aside work
 * from that path after checking that the file is still there.
 */
#include "editor/selectTestScrn.h"

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/DialogBackground.h"
#include "maintenance/ModalRun.h"
#include "model/QuizFolderTag.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/widgets/Canvas.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidgetItem>

using namespace Globals;

namespace {
// A QPointer turns null when the window is destroyed, so getSelQuiz can test it without tracking
// the window's lifetime.
QPointer<selectTestScrn> g_selectTestScrn;

// Where a row's quiz file lies (its own path, letter case as on disk) and its folder tag.
constexpr int kChooserPathRole = Qt::UserRole + 1;
constexpr int kChooserTagRole = Qt::UserRole;

const QString kChooserNotFound = QStringLiteral("Error in getting the selected quiz");

// Empty when there are no preferences, no location is set or the location is not an existing
// folder; callers take an empty text as "no quizzes folder".
QString chooserQuizzesFolder()
{
    const QString folder = gPrefs ? gPrefs->getDefaultLocations(0) : QString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// The folder's entries in the listing's own order (by name, letter case aside).
QFileInfoList chooserEntries(const QString &folder)
{
    // Folders and files come mixed in one name order because QDir::DirsFirst is not given; hidden
    // entries are left out because QDir::Hidden is not given either.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

bool chooserIsQuiz(const QFileInfo &entry)
{
    // The isFile test comes first so that a folder whose name looks like a quiz file's is not
    // taken for one.
    return entry.isFile() && FileTypes1::isOfType(entry.fileName(), QStringLiteral("quizFile12"));
}

// Builds a detached row; it belongs to the caller until it is added to the list. The visible text
// loses the extension and says nothing of the sub-folder, so the path stored with the row is what
// later finds the file.
QTreeWidgetItem *quizRow(const QFileInfo &file, const QString &tag)
{
    // Where the file system keeps no creation date, the last change stands in.
    const QDateTime born = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    auto *row = new QTreeWidgetItem(
        QStringList{gStripFileExt(file.fileName()), QLocale().toString(born.date(), QLocale::ShortFormat)});
    row->setData(0, kChooserTagRole, tag);
    row->setData(0, kChooserPathRole, file.absoluteFilePath());
    return row;
}
} // namespace

QString selectTestScrn::getSelQuiz(QWidget *parent, bool fromOpen)
{
    // A second call while the chooser is open raises it and answers with an empty text at once. A
    // window already on its way out does not count, so a new one is made beside it.
    if (g_selectTestScrn && !g_selectTestScrn->isClosing()) {
        g_selectTestScrn->raise();
        return QString();
    }
    QPointer<selectTestScrn> w = new selectTestScrn(parent);
    g_selectTestScrn = w;
    if (fromOpen) {
        w->selectActionBtn(0)->setChecked(false);
        w->selectActionBtn(0)->setEnabled(false);
        // Checking this button is what moves the choice, as an exclusive button group refuses to
        // uncheck its current button. It has to follow the constructor, whose loadQuizzes checks
        // button 0.
        w->selectActionBtn(2)->setChecked(true);
    }
    QString chosen;
    ModalRun::showAndWait(w, w->m_loop);
    // The window may have been destroyed during the wait; the QPointer is then null and the answer
    // stays empty.
    if (w)
        chosen = w->theSelQuiz;
    return chosen;
}

// Creates the controls from a table, wires them up and fills the list last, since setUpDisplay
// needs both. The accessors below find controls by the names in this table, so a name must change
// in both places.
selectTestScrn::selectTestScrn(QWidget *parent)
    : VendrelWindow(
          "selectTestScrn",
          [] {
              Frame f;
              f.kind = Kind::Sheet;
              f.title = QStringLiteral("Select Action");
              f.size = QSize(400, 600);
              f.resizable = false;
              f.closeBox = false;
              f.minimiseBox = false;
              f.maximiseBox = false;
              // A sheet over the editor: no title bar; an action or Escape is the way out.
              f.titleBar = false;
              return f;
          }(),
          parent)
{
    const QString none;
    auto list = [](QWidget *p) -> QWidget * { return new printingLB(p); };
    auto recent = [](QWidget *p) -> QWidget * {
        QWidget *l = ControlMakers::label(Qt::AlignLeft, QColor(0x66, 0x66, 0xFF))(p);
        return l;
    };
    buildControls({
        {"selectActionBtn0", make<QRadioButton>(), QRect(40, 26, 264, 20), Lock::TopLeft,
         QStringLiteral("Create A New Quiz")},
        {"selectActionBtn1", make<QRadioButton>(), QRect(40, 86, 264, 20), Lock::TopLeft,
         QStringLiteral("Continue Working With ...")},
        {"RecentQuizFld", recent, QRect(67, 111, 293, 16), Lock::TopLeft, QStringLiteral("Untitled"), 10},
        {"selectActionBtn2", make<QRadioButton>(), QRect(40, 146, 264, 20), Lock::TopLeft,
         QStringLiteral("Select A Previous Quiz To Open")},
        {"quizList", list, QRect(40, 178, 320, 340)},
        {"deleteBtn", make<Canvas>(), QRect(40, 519, 23, 21)},
        {"actionBtn", make<newCnvBtn>(), QRect(240, 540, 120, 39)},
    });
    // The group ids 0 to 2 are the case values of hndlActionBtn; keep the two in step.
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i)
        group->addButton(selectActionBtn(i), i);

    printingLB *lb = quizList();
    lb->setColumnCount(2);
    lb->setHeading(0, QStringLiteral("Quizzes"));
    lb->setHeading(1, QStringLiteral("Created"));
    lb->setColumnWidths(QStringLiteral("69%,31%"));
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sub-folders are top-level rows, and the tree shows expanders at that level only with root
    // decoration on.
    lb->setRootIsDecorated(true);
    lb->setItemsExpandable(true);
    lb->setDragEnabled(false);
    lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(lb, &QTreeWidget::itemSelectionChanged, this, &selectTestScrn::quizList_Change);
    connect(lb, &QTreeWidget::itemDoubleClicked, this, &selectTestScrn::quizList_DoubleClick);
    connect(lb, &QTreeWidget::itemExpanded, this, &selectTestScrn::quizList_ExpandRow);
    connect(lb, &QTreeWidget::itemCollapsed, this, &selectTestScrn::quizList_CollapseRow);

    deleteBtn()->setToolTip(QStringLiteral("Move the selected quiz to the 'deleted quizzes' folder"));
    connect(deleteBtn(), &Canvas::Paint, this, &selectTestScrn::deleteBtn_Paint);
    connect(deleteBtn(), &Canvas::MouseUp, this, [this](int, int) { deleteBtn_MouseUp(); });
    connect(actionBtn(), &newCnvBtn::Open, this,
            [this] { actionBtn()->setCaption(QStringLiteral("Select"), true, 0, false); });
    connect(actionBtn(), &newCnvBtn::MouseUp, this, [this](int, int) { actionBtn_MouseUp(); });
    setUpDisplay();
}

QRadioButton *selectTestScrn::selectActionBtn(int index) const
{
    return control<QRadioButton>(QStringLiteral("selectActionBtn") + QString::number(index));
}
QLabel *selectTestScrn::RecentQuizFld() const
{
    return control<QLabel>(QStringLiteral("RecentQuizFld"));
}
printingLB *selectTestScrn::quizList() const
{
    return control<printingLB>(QStringLiteral("quizList"));
}
Canvas *selectTestScrn::deleteBtn() const
{
    return control<Canvas>(QStringLiteral("deleteBtn"));
}
newCnvBtn *selectTestScrn::actionBtn() const
{
    return control<newCnvBtn>(QStringLiteral("actionBtn"));
}

// Offers the first recent file, or disables "Continue Working With ..." when there is none. The
// label text is also data: hndlActionBtn builds the file name from it.
void selectTestScrn::setUpDisplay()
{
    const QStringList recents = gPrefs ? gPrefs->prRecentFiles : QStringList();
    if (recents.isEmpty()) {
        RecentQuizFld()->clear();
        selectActionBtn(1)->setEnabled(false);
    } else {
        RecentQuizFld()->setText(recents.first());
    }
    loadQuizzes();
}

void selectTestScrn::loadQuizzes()
{
    printingLB *lb = quizList();
    lb->DeleteAllRows();
    const QString folder = chooserQuizzesFolder();
    if (folder.isEmpty()) {
        // This row has neither path nor tag, so rowFile gives an empty text for it and choosing it
        // ends in the not-found alert.
        lb->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Error in getting quiz list"), QString()}));
    } else {
        QList<QTreeWidgetItem *> rows;
        for (const QFileInfo &entry : chooserEntries(folder)) {
            if (entry.isDir()) {
                auto *row = new QTreeWidgetItem(QStringList{entry.fileName(), QString()});
                row->setData(0, kChooserTagRole, QuizFolderTag::folderRow());
                // The folder has no child rows until it is expanded, and an item without children
                // shows no expander by default. The forced indicator is what lets the author open
                // it, and it also appears on a folder that holds no quiz.
                row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                rows << row;
            } else if (chooserIsQuiz(entry)) {
                rows << quizRow(entry, QuizFolderTag::topLevel());
            }
        }
        lb->addTopLevelItems(rows);
    }
    // Set after the rows are in, so "Create A New Quiz" is the starting choice whatever the
    // filling did to the selection.
    selectActionBtn(0)->setChecked(true);
}

// Fills a folder row from disk at the moment it opens. The sub-folder path is built from the row's
// text, so that text has to remain the exact folder name.
void selectTestScrn::quizList_ExpandRow(QTreeWidgetItem *row)
{
    // takeChildren hands ownership to the caller, hence the delete. Emptying the row first keeps a
    // repeated expansion from doubling its quizzes.
    qDeleteAll(row->takeChildren());
    const QString folder = chooserQuizzesFolder();
    if (folder.isEmpty() || row->parent() || !QuizFolderTag::isFolderRow(row->data(0, kChooserTagRole).toString()))
        return;
    const QString sub = folder + QLatin1Char('/') + row->text(0);
    if (!QFileInfo(sub).isDir())
        return;
    QList<QTreeWidgetItem *> children;
    // Folders inside the sub-folder fail chooserIsQuiz and are skipped, which keeps the list one
    // level deep.
    for (const QFileInfo &entry : chooserEntries(sub))
        if (chooserIsQuiz(entry))
            children << quizRow(entry, QuizFolderTag::subFolder(row->text(0)));
    row->addChildren(children);
}

void selectTestScrn::quizList_CollapseRow(QTreeWidgetItem *row)
{
    // Opened again, the sub-folder is read afresh.
    qDeleteAll(row->takeChildren());
}

void selectTestScrn::quizList_Change()
{
    // An emptied selection leaves the radio choice as it was; just a real selection moves it to
    // the list.
    if (!quizList()->selectedItems().isEmpty())
        selectActionBtn(2)->setChecked(true);
}

void selectTestScrn::quizList_DoubleClick()
{
    acquireTheQuiz();
}

void selectTestScrn::actionBtn_MouseUp()
{
    actionBtn()->hndlMouseUp();
    hndlActionBtn();
}

void selectTestScrn::keyPressEvent(QKeyEvent *e)
{
    const QString key = Keys::keyText(e);
    if (gIsEnterKey(key)) {
        hndlActionBtn();
        return;
    }
    // The chooser has no cancel button: Escape leaves it with nothing chosen, so
    // the quiz the editor holds stays.
    if (e->key() == Qt::Key_Escape) {
        // Cleared before close() so that getSelQuiz reads an empty answer.
        theSelQuiz.clear();
        close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void selectTestScrn::hndlActionBtn()
{
    // checkedId is -1 when no button is checked; qMax turns that into 0, so the case is handled as
    // a new quiz.
    switch (qMax(0, int(selectActionBtn(0)->group()->checkedId()))) {
    case 0:
        theSelQuiz.clear();
        close();
        return;
    case 1: {
        const QString folder = chooserQuizzesFolder();
        const QString name = RecentQuizFld()->text() + QStringLiteral(".vdr2");
        // With "Biology" in the label this gives the quizzes folder plus "/Biology.vdr2". If no
        // such file lies at the top level, the sub-folders are searched for the same name. Without
        // a folder or a recent name the path stays empty, and chooseFile reports it.
        QString file = folder.isEmpty() || RecentQuizFld()->text().isEmpty() ? QString() : folder + u'/' + name;
        if (!file.isEmpty() && !QFileInfo(file).isFile())
            file = gLookInSubFolders(folder, name);
        chooseFile(file);
        return;
    }
    default:
        acquireTheQuiz();
        return;
    }
}

QString selectTestScrn::rowFile(const QTreeWidgetItem *row)
{
    // A row that lacks the path role yields an invalid QVariant, whose toString is empty, so
    // callers need one test for null, folder and error rows alike.
    return row ? row->data(0, kChooserPathRole).toString() : QString();
}

void selectTestScrn::acquireTheQuiz()
{
    const QList<QTreeWidgetItem *> selected = quizList()->selectedItems();
    // With nothing selected the chooser stays open, unlike a missing file, which chooseFile
    // reports before closing.
    if (selected.isEmpty())
        return;
    chooseFile(rowFile(selected.first()));
}

void selectTestScrn::chooseFile(const QString &file)
{
    // A file gone since the list was made is said, never handed on.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        Prompter::instance().alert(kChooserNotFound);
        theSelQuiz.clear();
    } else {
        theSelQuiz = file;
    }
    close();
}

void selectTestScrn::deleteBtn_Paint(QPainter &g)
{
    // A minus button face: a bordered square with a bar across.
    const QRect r(0, 0, deleteBtn()->width() - 1, deleteBtn()->height() - 1);
    g.fillRect(r, QColor(0xF4, 0xF4, 0xF4));
    g.setPen(QColor(0x99, 0x99, 0x99));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so r is a
    // pixel smaller than the canvas each way: 22 by 20 on the 23 by 21 button.
    g.drawRect(r);
    // On that 22 by 20 rectangle the bar starts at x = 7, y = 9 and is 9 wide and 2 high, which
    // centres it across the button.
    g.fillRect(QRect(r.width() / 2 - 4, r.height() / 2 - 1, 9, 2), QColor(0x33, 0x33, 0x33));
}

void selectTestScrn::deleteBtn_MouseUp()
{
    const QList<QTreeWidgetItem *> selected = quizList()->selectedItems();
    if (selected.isEmpty()) {
        Prompter::instance().beep();
        return;
    }
    if (!askDeleteQuiz(selected.first()->text(0)))
        return;
    moveQuizToDeleted();
}

// Any answer but the action button counts as a no, and Escape is mapped to Cancel.
bool selectTestScrn::askDeleteQuiz(const QString &name)
{
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("Would you like to remove ") + name + QStringLiteral(" from the active Quizzes folder?");
    q.explanation = QStringLiteral("If so, it will be moved to a special 'deleted quizzes' folder. ");
    q.action = QStringLiteral("Delete");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) == Prompter::Action;
}

void selectTestScrn::moveQuizToDeleted()
{
    // value(0) gives a null row for an empty selection, which rowFile turns into an empty path and
    // so into the alert.
    QTreeWidgetItem *row = quizList()->selectedItems().value(0);
    const QString file = rowFile(row);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        Prompter::instance().alert(kChooserNotFound + u'.');
        return;
    }
    const QString folder = chooserQuizzesFolder();
    if (folder.isEmpty())
        return;
    // absolutePath is the parent, so for /docs/Quizzes the target folder is /docs/deleted quizzes.
    // Lying outside the quizzes folder, it is not listed by the chooser.
    QDir root(QFileInfo(folder).absolutePath());
    const QString deleted = root.filePath(QStringLiteral("deleted quizzes"));
    // A quiz of that name already set aside stays: the move is refused instead.
    const QString target = deleted + u'/' + QFileInfo(file).fileName();
    // The order matters: mkpath creates the folder or accepts an existing one, then a name clash
    // is ruled out, and the file is touched last. A failure at any step leaves the row in the
    // list.
    if (!root.mkpath(QStringLiteral("deleted quizzes")) || QFileInfo::exists(target) || !QFile::rename(file, target)) {
        gShowMsg(true, QStringLiteral("There was an error trying to move the file to the deleted folder"),
                 QStringLiteral("You can manually do the move if needed."));
        return;
    }
    // The row goes once the file has moved. A child is detached from its folder row and deleted
    // here; a top-level row is removed through the list.
    if (QTreeWidgetItem *parent = row->parent())
        delete parent->takeChild(parent->indexOfChild(row));
    else
        quizList()->RemoveRow(quizList()->indexOfTopLevelItem(row));
    // In single-selection mode making a row current also selects it, and a changed selection runs
    // quizList_Change.
    if (quizList()->topLevelItemCount() > 0)
        quizList()->setCurrentItem(quizList()->topLevelItem(0));
}

void selectTestScrn::paintContent(QPainter &g)
{
    paintDialogBackground(g, content());
}

void selectTestScrn::closed()
{
    // Ends the wait in getSelQuiz; m_loop is null when no wait is running.
    if (m_loop)
        m_loop->quit();
}
