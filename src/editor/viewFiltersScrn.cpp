/*
 * Edits a view filter in place through a modal window with three independent "Show All" / "Show
 * Only" pairs for question kinds, categories and difficulty. set_GetFilters copies the caller's
 * filter into the controls, checks "Show Only" for each part that is in use and waits until
 * closed() ends the wait. Apply rewrites the filter through setUserValues, while Cancel, Escape
 * and a plain window close empty it. The member locView points at the caller's filter throughout,
 * and m_leaving tells canClose whether Apply or Cancel has already settled its contents.
 */
#include "editor/viewFiltersScrn.h"

#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/create2.h"
#include "maintenance/ModalRun.h"
#include "model/NumberText.h"
#include "model/vdrQuiz.h"
#include "model/viewFilter.h"
#include "panels/PanelPictures.h"

#include <QButtonGroup>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

using namespace Globals;

namespace {
// Holds the one open window. The QPointer becomes null when that window is destroyed, so the slot
// does not keep a dangling pointer for the next call of instance.
QPointer<viewFiltersScrn> &vfSlot()
{
    static QPointer<viewFiltersScrn> slot;
    return slot;
}

QWidget *vfSeparator(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Column 0 holds the tick box and column 1 the text. Ticks are separate from the row selection, so
// many rows can be ticked although a single one can be selected.
QWidget *vfList(QWidget *parent)
{
    auto *lb = new printingLB(parent);
    lb->setColumnCount(2);
    lb->setColumnWidths(QStringLiteral("14%,86%"));
    lb->setHeaderHidden(true);
    lb->setRootIsDecorated(false);
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    return lb;
}

QWidget *vfRangeField(QWidget *parent)
{
    auto *f = ControlMakers::field()(parent);
    // The cast relies on ControlMakers::field() building a QLineEdit; it is unchecked, so another
    // widget type there would be undefined behaviour.
    static_cast<QLineEdit *>(f)->setAlignment(Qt::AlignCenter);
    return f;
}

// Appends a row whose first cell is an empty check box and whose second holds text.
void vfAddCheckRow(printingLB *list, const QString &text)
{
    list->AddRow({QString(), text});
    // AddRow appends, so the new row is the last one.
    QTreeWidgetItem *row = list->topLevelItem(list->ListCount() - 1);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // An item shows a check box once it has a check state, so the state is set even though it is
    // the unticked one.
    row->setCheckState(0, Qt::Unchecked);
}

// The row has to exist, as the item pointer is not tested; callers loop below ListCount().
bool vfTicked(const printingLB *list, int row)
{
    return list->topLevelItem(row)->checkState(0) == Qt::Checked;
}

// Gives a pair its own exclusive group. Radio buttons under one parent otherwise exclude one
// another, and a choice in one pair would clear the other two. The ids matter, as showsOnly tests
// for 1. "Show All" is checked before the constructor connects the handlers, so none of them runs
// at this point.
QButtonGroup *vfGroup(QObject *owner, QRadioButton *all, QRadioButton *only)
{
    auto *g = new QButtonGroup(owner);
    g->addButton(all, 0);
    g->addButton(only, 1);
    all->setChecked(true);
    return g;
}
} // namespace

viewFiltersScrn *viewFiltersScrn::instance(QWidget *owner)
{
    return oneAtATime(vfSlot(), [owner] { return new viewFiltersScrn(owner); });
}

viewFiltersScrn::viewFiltersScrn(QWidget *owner)
    : VendrelWindow(
          "viewFiltersScrn",
          [owner] {
              // With an owner the window is a sheet over it; without one it stands alone as a
              // modal window.
              Frame f{owner ? Kind::Sheet : Kind::Modal, QStringLiteral("Apply View Filters"), QSize(770, 446)};
              f.resizable = false;
              f.closeBox = false;
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          owner)
{
    const QString none;
    const QString all = QStringLiteral("Show All"), only = QStringLiteral("Show Only");
    // The rows ending in two false values are the controls that the group handlers show or hide
    // later: both lists, the four difficulty controls, and "Create..." with its label.
    buildControls({
        {"Label1", ControlMakers::label(Qt::AlignLeft, QColor(65, 117, 189)), QRect(184, 12, 400, 20), Lock::TopLeft,
         QStringLiteral("Filter the Test Creator's View"), 14},
        {"GroupBox1", make<QGroupBox>(), QRect(40, 44, 132, 100)},
        {"TypeFilterBtn0", make<QRadioButton>(), QRect(52, 68, 100, 20), Lock::TopLeft, all},
        {"TypeFilterBtn1", make<QRadioButton>(), QRect(52, 100, 100, 20), Lock::TopLeft, only},
        {"GroupBox2", make<QGroupBox>(), QRect(300, 44, 132, 100)},
        {"CatFilterBtn0", make<QRadioButton>(), QRect(312, 68, 100, 20), Lock::TopLeft, all},
        {"CatFilterBtn1", make<QRadioButton>(), QRect(312, 100, 100, 20), Lock::TopLeft, only},
        {"GroupBox3", make<QGroupBox>(), QRect(569, 44, 132, 100)},
        {"DiffFilterBtn0", make<QRadioButton>(), QRect(581, 68, 100, 20), Lock::TopLeft, all},
        {"DiffFilterBtn1", make<QRadioButton>(), QRect(581, 100, 100, 20), Lock::TopLeft, only},
        {"typesLB", vfList, QRect(40, 156, 200, 200), Lock::TopLeft, none, 0, false, false},
        {"catsLB", vfList, QRect(300, 156, 200, 200), Lock::TopLeft, none, 0, false, false},
        {"diffLbl1", ControlMakers::label(Qt::AlignLeft), QRect(569, 156, 100, 20), Lock::TopLeft,
         QStringLiteral("Range:"), 0, false, false},
        {"diffLoTxt", vfRangeField, QRect(569, 187, 40, 22), Lock::TopLeft, none, 0, false, false},
        {"diffLbl2", ControlMakers::label(Qt::AlignHCenter), QRect(615, 188, 40, 20), Lock::TopLeft,
         QStringLiteral("Thru"), 0, false, false},
        {"diffHiTxt", vfRangeField, QRect(661, 187, 40, 22), Lock::TopLeft, none, 0, false, false},
        {"Separator1", vfSeparator, QRect(270, 84, 4, 268)},
        {"Separator2", vfSeparator, QRect(540, 84, 4, 268)},
        {"createNewTestBtn", make<newCnvBtn>(), QRect(40, 397, 120, 29), Lock::TopLeft, none, 0, false, false},
        {"createExplanationLbl", ControlMakers::label(Qt::AlignLeft, Qt::black, true), QRect(172, 400, 262, 29),
         Lock::TopLeft, QStringLiteral("...a new test using this criteria."), 0, false, false},
        {"myCancelBtn", make<newCnvBtn>(), QRect(440, 397, 120, 29)},
        {"applyBtn", make<newCnvBtn>(), QRect(610, 397, 120, 29)},
    });
    GroupBox1()->setTitle(QStringLiteral("Question Types"));
    GroupBox2()->setTitle(QStringLiteral("Categories"));
    GroupBox3()->setTitle(QStringLiteral("Difficulty"));
    // The radio buttons lie within the boxes' rectangles but are placed in the same coordinates,
    // not inside the boxes. The boxes have to stay at the bottom of the stack, or they would cover
    // the buttons and take their clicks.
    for (QGroupBox *box : {GroupBox1(), GroupBox2(), GroupBox3()})
        box->lower();
    createNewTestBtn()->setCaption(QStringLiteral("Create..."), false, 0, false);
    myCancelBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false);
    applyBtn()->setCaption(QStringLiteral("Apply"), true, 0, false);

    // Each pair is one choice of its own; one handler per pair.
    m_types = vfGroup(this, TypeFilterBtn(0), TypeFilterBtn(1));
    m_cats = vfGroup(this, CatFilterBtn(0), CatFilterBtn(1));
    m_diffs = vfGroup(this, DiffFilterBtn(0), DiffFilterBtn(1));
    const auto onChange = [this](QButtonGroup *group, void (viewFiltersScrn::*handler)()) {
        // Switching a pair toggles two buttons, one off and one on. Acting on the checked one
        // alone runs the handler once per switch, when the group already reports the new id.
        connect(group, &QButtonGroup::idToggled, this, [this, handler](int, bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    onChange(m_types, &viewFiltersScrn::TypeFilterBtn_Action);
    onChange(m_cats, &viewFiltersScrn::CatFilterBtn_Action);
    onChange(m_diffs, &viewFiltersScrn::DiffFilterBtn_Action);
    connect(applyBtn(), &newCnvBtn::MouseUp, this, &viewFiltersScrn::applyBtn_MouseUp);
    connect(myCancelBtn(), &newCnvBtn::MouseUp, this, &viewFiltersScrn::myCancelBtn_MouseUp);
    connect(createNewTestBtn(), &newCnvBtn::MouseUp, this, &viewFiltersScrn::createNewTestBtn_MouseUp);

    typesLB_Open();
    catsLB_Open();
}

viewFiltersScrn::~viewFiltersScrn() = default;

// ---- Controls ------------------------------------------------------------------------------

QLabel *viewFiltersScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QGroupBox *viewFiltersScrn::GroupBox1() const
{
    return control<QGroupBox>(QStringLiteral("GroupBox1"));
}
QGroupBox *viewFiltersScrn::GroupBox2() const
{
    return control<QGroupBox>(QStringLiteral("GroupBox2"));
}
QGroupBox *viewFiltersScrn::GroupBox3() const
{
    return control<QGroupBox>(QStringLiteral("GroupBox3"));
}
QRadioButton *viewFiltersScrn::TypeFilterBtn(int index) const
{
    // The index is both the suffix of the control name and the id in the button group, so 1 finds
    // "TypeFilterBtn1", the "Show Only" button. The category and difficulty accessors work the
    // same way.
    return control<QRadioButton>(QStringLiteral("TypeFilterBtn") + QString::number(index));
}
QRadioButton *viewFiltersScrn::CatFilterBtn(int index) const
{
    return control<QRadioButton>(QStringLiteral("CatFilterBtn") + QString::number(index));
}
QRadioButton *viewFiltersScrn::DiffFilterBtn(int index) const
{
    return control<QRadioButton>(QStringLiteral("DiffFilterBtn") + QString::number(index));
}
printingLB *viewFiltersScrn::typesLB() const
{
    return control<printingLB>(QStringLiteral("typesLB"));
}
printingLB *viewFiltersScrn::catsLB() const
{
    return control<printingLB>(QStringLiteral("catsLB"));
}
QLabel *viewFiltersScrn::diffLbl1() const
{
    return control<QLabel>(QStringLiteral("diffLbl1"));
}
QLineEdit *viewFiltersScrn::diffLoTxt() const
{
    return control<QLineEdit>(QStringLiteral("diffLoTxt"));
}
QLabel *viewFiltersScrn::diffLbl2() const
{
    return control<QLabel>(QStringLiteral("diffLbl2"));
}
QLineEdit *viewFiltersScrn::diffHiTxt() const
{
    return control<QLineEdit>(QStringLiteral("diffHiTxt"));
}
QFrame *viewFiltersScrn::Separator1() const
{
    return control<QFrame>(QStringLiteral("Separator1"));
}
QFrame *viewFiltersScrn::Separator2() const
{
    return control<QFrame>(QStringLiteral("Separator2"));
}
newCnvBtn *viewFiltersScrn::createNewTestBtn() const
{
    return control<newCnvBtn>(QStringLiteral("createNewTestBtn"));
}
QLabel *viewFiltersScrn::createExplanationLbl() const
{
    return control<QLabel>(QStringLiteral("createExplanationLbl"));
}
newCnvBtn *viewFiltersScrn::myCancelBtn() const
{
    return control<newCnvBtn>(QStringLiteral("myCancelBtn"));
}
newCnvBtn *viewFiltersScrn::applyBtn() const
{
    return control<newCnvBtn>(QStringLiteral("applyBtn"));
}

// ---- Filling and loading -----------------------------------------------------------------

void viewFiltersScrn::typesLB_Open()
{
    // Kinds are appended in order from 0, so a row's number is its kind. set_GetFilters and
    // setUserValues both depend on this; sorting the list or leaving out a kind would store wrong
    // kinds.
    for (quint8 kind = 0; kind <= qData::kLastKind; ++kind)
        vfAddCheckRow(typesLB(), create2::kindName(kind));
}

void viewFiltersScrn::catsLB_Open()
{
    // Without a quiz the list stays empty, and setUserValues then refuses "Show Only" for
    // categories because nothing can be ticked.
    if (!gCurQuiz)
        return;
    if (const QStringList *cats = gCurQuiz->myCurCats.getCatItemsList())
        for (const QString &name : *cats)
            vfAddCheckRow(catsLB(), name);
}

viewFilter &viewFiltersScrn::set_GetFilters(viewFilter &filter)
{
    // From here on the window writes straight into the caller's filter, which therefore has to
    // outlive the window.
    locView = &filter;
    // A kind with no row is skipped, so a filter holding unknown kinds does not reach past the
    // list.
    for (qint64 kind : filter.typeViewList)
        if (kind >= 0 && kind < typesLB()->ListCount())
            typesLB()->topLevelItem(int(kind))->setCheckState(0, Qt::Checked);
    // Categories are matched by name without regard to case. A filter name that the quiz does not
    // have ticks nothing, and so is gone from the filter after Apply.
    for (const QString &name : filter.catViewList)
        for (int row = 0; row < catsLB()->ListCount(); ++row)
            if (catsLB()->Cell(row, 1).compare(name, Qt::CaseInsensitive) == 0)
                catsLB()->topLevelItem(row)->setCheckState(0, Qt::Checked);
    // The list is read as an ascending range, so 3, 4, 5 shows as 3 and 5. The fields are filled
    // before "Show Only" is checked, because DiffFilterBtn_Action writes "1" into an empty low
    // field.
    if (!filter.diffViewList.isEmpty()) {
        diffLoTxt()->setText(QString::number(filter.diffViewList.first()));
        diffHiTxt()->setText(QString::number(filter.diffViewList.last()));
    }
    // Selecting "Show Only" runs each group's handler, as the author's choice would.
    if (!filter.typeViewList.isEmpty())
        TypeFilterBtn(1)->setChecked(true);
    if (!filter.catViewList.isEmpty())
        CatFilterBtn(1)->setChecked(true);
    if (!filter.diffViewList.isEmpty())
        DiffFilterBtn(1)->setChecked(true);
    // Blocks until closed() quits the loop. By then the filter holds its final contents, and the
    // caller's own reference is returned, so no member is read after the wait.
    ModalRun::showAndWait(this, m_wait);
    return filter;
}

// ---- Groups ------------------------------------------------------------------------------

bool viewFiltersScrn::showsOnly(const QButtonGroup *group)
{
    return group->checkedId() == 1;
}

void viewFiltersScrn::setCreateBtnView()
{
    // One restricted part is enough: with kinds on "Show Only" and the other two on "Show All",
    // the button and its label appear.
    const bool on = showsOnly(m_types) || showsOnly(m_cats) || showsOnly(m_diffs);
    createNewTestBtn()->setVisible(on);
    createExplanationLbl()->setVisible(on);
}

void viewFiltersScrn::TypeFilterBtn_Action()
{
    // Hiding the list keeps its ticks, so they are back when the author returns to "Show Only";
    // setUserValues ignores them in the meantime.
    typesLB()->setVisible(showsOnly(m_types));
    setCreateBtnView();
}

void viewFiltersScrn::CatFilterBtn_Action()
{
    catsLB()->setVisible(showsOnly(m_cats));
    setCreateBtnView();
}

void viewFiltersScrn::DiffFilterBtn_Action()
{
    const bool only = showsOnly(m_diffs);
    // The list type is spelled out because labels and line edits have different pointer types,
    // from which no common type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{diffLbl1(), diffLbl2(), diffLoTxt(), diffHiTxt()})
        w->setVisible(only);
    if (only) {
        // Just the low field gets a default. A high field that reads as 0 is raised to the low
        // value by setUserValues, so 1 with such a field means difficulty 1 alone.
        if (diffLoTxt()->text().isEmpty())
            diffLoTxt()->setText(QStringLiteral("1"));
        // Focus is set after the field has been made visible, as a hidden widget cannot take it.
        diffLoTxt()->setFocus();
    }
    setCreateBtnView();
}

// ---- Storing the choices -------------------------------------------------------------------

bool viewFiltersScrn::setUserValues()
{
    viewFilter &view = *locView;
    view.reinitArrays();
    bool typesPass = true, catsPass = true;
    if (showsOnly(m_types)) {
        for (int row = 0; row < typesLB()->ListCount(); ++row)
            if (vfTicked(typesLB(), row))
                view.typeViewList << row;
        // An empty list stands for "no restriction" when a filter is loaded, so "Show Only"
        // without a tick cannot be stored and is reported as a failure.
        typesPass = !view.typeViewList.isEmpty();
    }
    if (showsOnly(m_cats)) {
        for (int row = 0; row < catsLB()->ListCount(); ++row)
            if (vfTicked(catsLB(), row))
                view.catViewList << catsLB()->Cell(row, 1);
        catsPass = !view.catViewList.isEmpty();
    }
    if (showsOnly(m_diffs)) {
        // Held within the levels a question can carry; the fields show what is kept.
        const qint64 low =
            qBound(kLowestDiff, NumberText::leadingIntegerOr0(diffLoTxt()->text().trimmed()), kHighestDiff);
        // The low value is the lower bound here, so the range cannot run backwards: 7 and 3 become
        // 7 and 7, while 0 and 15 become 1 and 10. As low is at most 10, the bounds given to
        // qBound are in order.
        const qint64 high = qBound(low, NumberText::leadingIntegerOr0(diffHiTxt()->text().trimmed()), kHighestDiff);
        diffLoTxt()->setText(QString::number(low));
        diffHiTxt()->setText(QString::number(high));
        // Both ends are included, so 3 to 5 stores 3, 4, 5. At least one level is always added,
        // which is why difficulty has no pass flag of its own.
        for (qint64 d = low; d <= high; ++d)
            view.diffViewList << d;
    }
    return typesPass && catsPass;
}

// ---- Buttons and closing -------------------------------------------------------------------

void viewFiltersScrn::applyBtn_MouseUp()
{
    applyBtn()->hndlMouseUp();
    // On failure the window stays open for another try. The filter may be partly filled by then,
    // but a later Apply rewrites it and any other way out empties it.
    if (!setUserValues()) {
        gShowMsg(true, QStringLiteral("Please select at least 1 item in any visible list."),
                 QStringLiteral("To remove all filters, click 'Cancel'"));
        return;
    }
    // Has to be set before close(), or canClose would empty the filter that was just stored.
    m_leaving = true;
    close();
}

void viewFiltersScrn::myCancelBtn_MouseUp()
{
    myCancelBtn()->hndlMouseUp();
    cancelFilters();
}

// Cancel removes the filters; it does not bring back those the window was opened with. The button
// and Escape both come through here.
void viewFiltersScrn::cancelFilters()
{
    locView->reinitArrays();
    m_leaving = true;
    close();
}

void viewFiltersScrn::createNewTestBtn_MouseUp()
{
    createNewTestBtn()->hndlMouseUp();
    createNewSubQuiz();
}

// Refuses no close. With m_leaving set it leaves the filter alone, since applyBtn_MouseUp or
// cancelFilters has already settled it.
bool viewFiltersScrn::canClose()
{
    // The window manager's close is the window's Cancel: it leaves no filter half set.
    if (!m_leaving)
        locView->reinitArrays();
    return true;
}

void viewFiltersScrn::closed()
{
    // Lets set_GetFilters return; m_wait is null when no wait is running.
    if (m_wait)
        m_wait->quit();
}

void viewFiltersScrn::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        cancelFilters();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void viewFiltersScrn::paintContent(QPainter &g)
{
    const QImage bkg = PanelPictures::picture(QStringLiteral("CustomGreenBkg"));
    // The picture is stretched to the whole content area; if it cannot be had, nothing is drawn
    // here.
    if (!bkg.isNull())
        g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg);
}
