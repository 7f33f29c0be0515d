/*
 * Lets the user edit the four lower bounds of the grading scale in a sheet and puts them into the
 * preferences as one comma-separated string. setFlds fills the fields from that string; after
 * that, a field that loses the focus goes through checkedBound, which corrects it against the
 * field above, and the range shown in the next row follows. The button, Escape and other closes
 * all lead to readFlds, which repeats the check for the four fields from the top down, because
 * each bound depends on the one before it. The outcome returns to edit through a pointer to its
 * local flag.
 */
#include "scores/SetScaleScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "panels/PanelPictures.h"
#include "scores/ScoresControls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Globals;

using ScoresControls::memberName;

namespace {
// Indexed by row. Row 4 is F, the one row without a field of its own.
const char *const kLetters[5] = {"A = ", "B = ", "C = ", "D = ", "F = "};

// The number a text begins with (blanks skipped); 0 when it begins with none.
double leadingNumber(const QString &text)
{
    // The digits before the point are required and a fraction is optional: "89.5%" gives 89.5,
    // ".5" gives 0. Being static, the pattern is built once.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+(\\.\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString decimal(double v)
{
    // Up to 15 significant digits and no trailing zeros, so 89.0 shows as "89" and 88.5 keeps its
    // fraction.
    return QString::number(v, 'g', 15);
}

std::function<QWidget *(QWidget *)> makeField()
{
    return [](QWidget *parent) -> QWidget * {
        auto *field = new QLineEdit(parent);
        field->setFrame(true);
        return field;
    };
}

std::function<QWidget *(QWidget *)> rowLabel(Qt::Alignment align, QColor colour = Qt::black, bool italic = false)
{
    return ScoresControls::makeLabel(align | Qt::AlignVCenter, colour, italic);
}

int rowTop(int row)
{
    // Row 0 is at 56 and row 4 at 176; controls 24 high leave a gap of 6 between rows.
    return 56 + 30 * row;
}
} // namespace

bool SetScaleScrn::edit(QWidget *parent)
{
    // closed() writes to this function's local through m_storedOut, so the function must not
    // return before the window has closed. The result is read from the local, not from the window.
    auto *w = new SetScaleScrn(parent);
    bool stored = false;
    w->m_storedOut = &stored;
    w->MyScaleFld(0)->setFocus();
    ScoresControls::showAndWait(w);
    return stored;
}

SetScaleScrn::SetScaleScrn(QWidget *parent)
    : VendrelWindow(
          "SetScaleScrn",
          [] {
              // A sheet: no title bar, so no close box; "Set Scale" is its one way out.
              Frame f{Kind::Sheet, QStringLiteral("Set Grading Scale"), QSize(300, 300)};
              f.titleBar = false;
              f.resizable = false;
              f.closeBox = f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    const auto centre = Qt::AlignHCenter, left = Qt::AlignLeft;
    const QString none;
    // The accessors find the controls by these names, so the number in a name must agree with the
    // one given to rowTop and kLetters. resultFld4 stands in the field column, since row F has
    // only an upper limit to show.
    buildControls({
        {"StaticText1", rowLabel(left, QColor(0, 0, 255), true), QRect(20, 14, 260, 24), Lock::TopLeft,
         QStringLiteral("Current Grading Scale")},
        {"theGrFld0", rowLabel(centre), QRect(30, rowTop(0), 50, 24), Lock::TopLeft, QString::fromLatin1(kLetters[0]),
         12},
        {"theGrFld1", rowLabel(centre), QRect(30, rowTop(1), 50, 24), Lock::TopLeft, QString::fromLatin1(kLetters[1]),
         12},
        {"theGrFld2", rowLabel(centre), QRect(30, rowTop(2), 50, 24), Lock::TopLeft, QString::fromLatin1(kLetters[2]),
         12},
        {"theGrFld3", rowLabel(centre), QRect(30, rowTop(3), 50, 24), Lock::TopLeft, QString::fromLatin1(kLetters[3]),
         12},
        {"theGrFld4", rowLabel(centre), QRect(30, rowTop(4), 50, 24), Lock::TopLeft, QString::fromLatin1(kLetters[4]),
         12},
        {"MyScaleFld0", makeField(), QRect(90, rowTop(0), 56, 24), Lock::TopLeft, none, 12},
        {"MyScaleFld1", makeField(), QRect(90, rowTop(1), 56, 24), Lock::TopLeft, none, 12},
        {"MyScaleFld2", makeField(), QRect(90, rowTop(2), 56, 24), Lock::TopLeft, none, 12},
        {"MyScaleFld3", makeField(), QRect(90, rowTop(3), 56, 24), Lock::TopLeft, none, 12},
        {"toFld0", rowLabel(centre), QRect(156, rowTop(0), 40, 24), Lock::TopLeft, QStringLiteral("to"), 12},
        {"toFld1", rowLabel(centre), QRect(156, rowTop(1), 40, 24), Lock::TopLeft, QStringLiteral("to"), 12},
        {"toFld2", rowLabel(centre), QRect(156, rowTop(2), 40, 24), Lock::TopLeft, QStringLiteral("to"), 12},
        {"toFld3", rowLabel(centre), QRect(156, rowTop(3), 40, 24), Lock::TopLeft, QStringLiteral("to"), 12},
        {"toFld4", rowLabel(left), QRect(156, rowTop(4), 100, 24), Lock::TopLeft, QStringLiteral("and below"), 12},
        {"resultFld0", rowLabel(left), QRect(206, rowTop(0), 60, 24), Lock::TopLeft, QStringLiteral("100"), 12},
        {"resultFld1", rowLabel(left), QRect(206, rowTop(1), 60, 24), Lock::TopLeft, none, 12},
        {"resultFld2", rowLabel(left), QRect(206, rowTop(2), 60, 24), Lock::TopLeft, none, 12},
        {"resultFld3", rowLabel(left), QRect(206, rowTop(3), 60, 24), Lock::TopLeft, none, 12},
        {"resultFld4", rowLabel(Qt::AlignRight), QRect(90, rowTop(4), 56, 24), Lock::TopLeft, none, 12},
        {"setScaleBtn", make<newCnvBtn>(), QRect(90, 240, 120, 29)},
    });
    // From here on eventFilter sees the focus leave these fields.
    for (int n = 0; n < 4; ++n)
        MyScaleFld(n)->installEventFilter(this);
    setTabOrder(MyScaleFld(0), MyScaleFld(1));
    setTabOrder(MyScaleFld(1), MyScaleFld(2));
    setTabOrder(MyScaleFld(2), MyScaleFld(3));
    // The button takes no focus, so pressing it leaves the field being edited as it is until readFlds.
    setScaleBtn()->setFocusPolicy(Qt::NoFocus);
    connect(setScaleBtn(), &newCnvBtn::Open, this, &SetScaleScrn::setScaleBtn_Open);
    connect(setScaleBtn(), &newCnvBtn::MouseUp, this, &SetScaleScrn::setScaleBtn_MouseUp);
    // Last, since it writes into the fields and labels built above.
    setFlds();
}

QLabel *SetScaleScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *SetScaleScrn::theGrFld(int index) const
{
    return control<QLabel>(memberName("theGrFld", index));
}
QLineEdit *SetScaleScrn::MyScaleFld(int index) const
{
    // Only 0 to 3 exist.
    return control<QLineEdit>(memberName("MyScaleFld", index));
}
QLabel *SetScaleScrn::toFld(int index) const
{
    return control<QLabel>(memberName("toFld", index));
}
QLabel *SetScaleScrn::resultFld(int index) const
{
    // Index 0 is the fixed 100; 1 to 4 show one less than the bound of the row above.
    return control<QLabel>(memberName("resultFld", index));
}
newCnvBtn *SetScaleScrn::setScaleBtn() const
{
    return control<newCnvBtn>(QStringLiteral("setScaleBtn"));
}

qint64 SetScaleScrn::checkedBound(int n, const QString &text, const QString &above)
{
    // Cut, not rounded: "89.9" counts as 89. Text without a leading number counts as 0 and is then
    // lifted to the row's lower limit.
    qint64 b = qint64(std::trunc(leadingNumber(text)));
    if (n == 0) {
        // A has no field above it, so fixed limits apply: 100 becomes 99 and 30 becomes 50.
        return std::clamp<qint64>(b, 50, 99);
    }
    // A bound equal to the one above is too high as well: under an A of 90, a B of 90 or 95
    // becomes 89. If the field above has been checked, it is at least 10 over this row's floor, so
    // lifting to the floor keeps the order falling.
    const double a = leadingNumber(above);
    if (a <= double(b))
        b = qint64(std::trunc(a - 1));
    // The floor comes last, so it wins over the bound above.
    return std::max<qint64>(b, 50 - 10 * n);
}

void SetScaleScrn::setFlds()
{
    // The parts are shown as stored, without a check. Missing parts, or missing preferences, leave
    // fields empty; parts after the fourth are ignored.
    const QStringList parts = gPrefs ? gPrefs->prGrScale.split(u',') : QStringList();
    for (int n = 0; n < 4; ++n)
        MyScaleFld(n)->setText(n < parts.size() ? parts[n] : QString());
    // With 90 in the A field, row B reads "to 89". The bounds are unchecked here and may hold a
    // fraction, hence decimal.
    for (int j = 1; j <= 4; ++j)
        resultFld(j)->setText(decimal(leadingNumber(MyScaleFld(j - 1)->text()) - 1));
    MyScaleFld(0)->selectAll();
}

void SetScaleScrn::MyScaleFld_LostFocus(int n)
{
    // Only this field is corrected, not those below it. Lowering A to 75 over a B of 80 leaves B
    // alone until its own check makes it 74.
    const qint64 b = checkedBound(n, MyScaleFld(n)->text(), n > 0 ? MyScaleFld(n - 1)->text() : QString());
    MyScaleFld(n)->setText(QString::number(b));
    resultFld(n + 1)->setText(QString::number(b - 1));
}

bool SetScaleScrn::eventFilter(QObject *watched, QEvent *event)
{
    // A field that loses the focus because the window goes is not checked again.
    if (event->type() == QEvent::FocusOut && !isClosing())
        for (int n = 0; n < 4; ++n)
            if (watched == MyScaleFld(n))
                MyScaleFld_LostFocus(n);
    return VendrelWindow::eventFilter(watched, event);
}

void SetScaleScrn::keyPressEvent(QKeyEvent *e)
{
    // Escape is no way around "Set Scale": the close checks and stores the scale
    // as the button does, so what the teacher typed is never dropped.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void SetScaleScrn::setScaleBtn_Open()
{
    setScaleBtn()->setCaption(QStringLiteral("Set Scale"), true, 0, false);
}

void SetScaleScrn::setScaleBtn_MouseUp()
{
    setScaleBtn()->hndlMouseUp();
    // Stores before closing; once m_stored is set, canClose does not store again.
    readFlds();
    close();
}

void SetScaleScrn::readFlds()
{
    // Every bound is checked from A down before it is stored, also the one
    // still being edited, so the stored scale always falls strictly from A to D.
    QStringList bounds;
    // The order matters: each pass writes the corrected bound back, and the next pass compares
    // with it. 80, 85, 90, 95 become 80, 79, 78, 77.
    for (int n = 0; n < 4; ++n) {
        MyScaleFld_LostFocus(n);
        bounds << MyScaleFld(n)->text();
    }
    // Without preferences the fields are corrected but m_stored stays false, and edit returns
    // that.
    if (!gPrefs)
        return;
    gPrefs->prGrScale = bounds.join(u',');
    // Only marks the preferences as changed; nothing is written to disk here.
    gPrefs->prefFileDirty = true;
    m_stored = true;
}

bool SetScaleScrn::canClose()
{
    // Reached without the button, for instance by Escape, the scale has yet to be stored. The
    // close itself is never refused.
    if (!m_stored)
        readFlds();
    return true;
}

void SetScaleScrn::closed()
{
    if (m_storedOut)
        *m_storedOut = m_stored;
}

void SetScaleScrn::paintContent(QPainter &g)
{
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    // The whole picture is stretched over the content area, whatever its proportions.
    g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg, bkg.rect());
}
