/*
 * Lets the author tick the classes that may take the current quiz, and stores the unticked ones as
 * the disallowed list. fill() builds one row per known class and unticks those that the quiz
 * names; store() reads the ticks back. Save, the Return and Enter keys and the window manager's
 * close all lead to store(), with m_stored marking that it has been done. The Select All box and
 * the rows act on each other through two handlers that are connected only after the list is
 * filled.
 */
#include "editor/classesToAllowScrn.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "maintenance/ModalRun.h"
#include "model/vdrQuiz.h"
#include "panels/PanelPictures.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

using namespace Globals;

namespace {
// The tick and the name sit in separate columns, so a tick must be read from the first and a class
// name from the second.
constexpr int kTickCol = 0, kClassCol = 1;

QWidget *makeClassList(QWidget *parent)
{
    auto *list = new printingLB(parent);
    list->setColumnCount(2);
    list->setColumnWidths(QStringLiteral("10%,90%"));
    list->setHeaderHidden(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QWidget *makeSelectAll(QWidget *parent)
{
    return new QCheckBox(parent);
}
} // namespace

void classesToAllowScrn::showMe(QWidget *parent)
{
    auto *w = new classesToAllowScrn(parent);
    // showMe passes the dialog's m_loop to the wait, and closed() quits it so that this call can
    // return.
    ModalRun::showAndWait(w, w->m_loop);
}

classesToAllowScrn::classesToAllowScrn(QWidget *parent)
    : VendrelWindow(
          "classesToAllowScrn",
          [] {
              Frame f;
              f.kind = Kind::Sheet;
              f.size = QSize(380, 520);
              f.titleBar = false;
              f.closeBox = false;
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    buildControls({
        {"StaticText1", ControlMakers::label(Qt::AlignHCenter), QRect(63, 20, 254, 20), Lock::TopLeft,
         QStringLiteral("Allow Which Classes?")},
        {"closeBtn", make<newCnvBtn>(), QRect(130, 471, 120, 29)},
        {"catList", makeClassList, QRect(50, 52, 280, 370)},
        {"selectAllCk", makeSelectAll, QRect(52, 427, 100, 16), Lock::TopLeft, QStringLiteral("Select All"), 10},
    });
    closeBtn()->setFocusPolicy(Qt::NoFocus);
    closeBtn()->setCaption(QStringLiteral("Save"), true, 0, false);
    // Filling comes before the connections: the ticks set in fill(), and its change to Select All,
    // must not set off the handlers.
    fill();
    connect(catList(), &printingLB::itemChanged, this, &classesToAllowScrn::catList_CellAction);
    connect(selectAllCk(), &QCheckBox::toggled, this, &classesToAllowScrn::selectAllCk_Action);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, [this] {
        closeBtn()->hndlMouseUp();
        SetValues();
    });
}

QLabel *classesToAllowScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
newCnvBtn *classesToAllowScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
printingLB *classesToAllowScrn::catList() const
{
    return control<printingLB>(QStringLiteral("catList"));
}
QCheckBox *classesToAllowScrn::selectAllCk() const
{
    return control<QCheckBox>(QStringLiteral("selectAllCk"));
}

void classesToAllowScrn::fill()
{
    printingLB *list = catList();
    const std::optional<QStringList> classes = DBCtrl::getAllClasses();
    // No answer from the database call and an empty list are treated alike. store() and
    // selectAllCk_Action test this flag as well.
    m_haveClasses = classes && !classes->isEmpty();
    if (!m_haveClasses) {
        // Nothing to choose from: a line that says so, with no box to tick.
        QTreeWidgetItem *row = printingLB::NewRow({QStringLiteral("No Classes Available"), QString()});
        // Enabled only, so the line looks normal but can be neither selected nor ticked.
        row->setFlags(Qt::ItemIsEnabled);
        list->AddRows({row});
        // The span is a setting of the view, so it works only once the row has been added to the
        // list.
        row->setFirstColumnSpanned(true);
        return;
    }
    QList<QTreeWidgetItem *> rows;
    for (const QString &name : *classes) {
        QTreeWidgetItem *row = printingLB::NewRow({QString(), name});
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        // Rows start ticked because the quiz keeps only the exceptions: a class it has never heard
        // of is allowed.
        row->setCheckState(kTickCol, Qt::Checked);
        rows.append(row);
    }
    list->AddRows(rows);
    bool anyDisallowed = false;
    if (gCurQuiz) {
        for (const QString &stored : gCurQuiz->getDisallowedClasses()) {
            // The first row of that name, in any letter case; a class no longer listed is passed over.
            for (QTreeWidgetItem *row : std::as_const(rows)) {
                if (row->text(kClassCol).compare(stored, Qt::CaseInsensitive) == 0) {
                    row->setCheckState(kTickCol, Qt::Unchecked);
                    anyDisallowed = true;
                    break;
                }
            }
        }
    }
    // Ticked only if no listed class was unticked; stored names that matched no row do not count.
    selectAllCk()->setChecked(!anyDisallowed);
}

void classesToAllowScrn::store()
{
    // With no class listed there is nothing the author chose: the quiz keeps what it had.
    if (!m_haveClasses || !gCurQuiz)
        return;
    // Only the unticked names are collected. With A ticked and B and C unticked, the text joined
    // below is B, a tab, then C; with every row ticked the list is empty and nothing is
    // disallowed.
    QStringList disallowed;
    for (int r = 0; r < catList()->ListCount(); ++r) {
        const QTreeWidgetItem *row = catList()->topLevelItem(r);
        if (row->checkState(kTickCol) == Qt::Unchecked)
            disallowed.append(row->text(kClassCol));
    }
    gCurQuiz->setDisallowedClasses(RTrim(disallowed.join(u'\t'), QStringLiteral("\t")));
}

void classesToAllowScrn::SetValues()
{
    store();
    // Set before close(), so that canClose does not store the same choice again.
    m_stored = true;
    close();
}

void classesToAllowScrn::catList_CellAction(QTreeWidgetItem *item, int column)
{
    // Unticking one row also unticks Select All, whose handler ignores that and leaves the other
    // rows alone. Ticking the last open row again does not bring Select All back.
    if (column == kTickCol && item->checkState(kTickCol) == Qt::Unchecked)
        selectAllCk()->setChecked(false);
}

void classesToAllowScrn::selectAllCk_Action(bool ticked)
{
    // Clearing the box changes no row. With no classes listed the loop must not run, as setting a
    // check state would give the message line a box.
    if (!ticked || !m_haveClasses)
        return;
    for (int r = 0; r < catList()->ListCount(); ++r)
        catList()->topLevelItem(r)->setCheckState(kTickCol, Qt::Checked);
}

void classesToAllowScrn::keyPressEvent(QKeyEvent *e)
{
    // Every key that reaches the dialog ends here: Escape does not close it.
    e->accept();
}

// Return and Enter save on release rather than on press, the press having been swallowed by
// keyPressEvent.
void classesToAllowScrn::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        SetValues();
    e->accept();
}

bool classesToAllowScrn::canClose()
{
    // Save is the one way out: the window manager's close stores the choice too.
    if (!m_stored) {
        store();
        m_stored = true;
    }
    return true;
}

void classesToAllowScrn::closed()
{
    if (m_loop)
        m_loop->quit();
}

void classesToAllowScrn::paintContent(QPainter &g)
{
    g.drawImage(content()->rect(), PanelPictures::picture(QStringLiteral("PlatnBkgNew")));
}
