/*
 * Asks which optional parts the class scores export should hold and hands the ticks back to the
 * caller. getExData opens the dialog and waits; the controls are built from a table and found
 * again by name. The export button and the Return key store the ticks in exSettings, Cancel
 * empties it, and each then closes the window. closed() copies exSettings into the caller's
 * result, so exSettings has to be final before close() is called.
 */
#include "scores/exportInfoScrn.h"
#include "controls/newCnvBtn.h"
#include "panels/PanelPictures.h"
#include "scores/ScoresControls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

using ScoresControls::memberName;

namespace {
const char *const kIncluded[3] = {"Test Name", "Class Name", "Students with scores"};
// Box i gives flags[i], and ClassDetails::exportText reads the flags by the same numbers, so a new
// order here needs one there too.
const char *const kOptions[7] = {
    "Students without scores", "Percentage correct", "Date taken", "Student ID", "Raw score", "Take ID",
    "Missed question #'s"};
// Boxes 0 to 2 start ticked at every showing.
constexpr int kTickedAtStart = 3;

// index is captured by value because the returned maker runs after this function has ended.
std::function<QWidget *(QWidget *)> makeOptBox(int index)
{
    return [index](QWidget *parent) -> QWidget * {
        auto *box = new QCheckBox(parent);
        box->setChecked(index < kTickedAtStart);
        return box;
    };
}

ControlSpec labelRow(int index)
{
    static const char *const names[3] = {"inclText0", "inclText1", "inclText2"};
    return {names[index], ScoresControls::makeLabel(), QRect(60, 52 + 24 * index, 260, 22), Lock::TopLeft,
            QString::fromLatin1(kIncluded[index])};
}

// Box 6 starts at 136 + 30 * 6 = 316 and ends at 340, above the buttons at 400.
ControlSpec boxRow(int index)
{
    static const char *const names[7] = {"optBox0", "optBox1", "optBox2", "optBox3", "optBox4", "optBox5", "optBox6"};
    return {names[index], makeOptBox(index), QRect(40, 136 + 30 * index, 280, 24), Lock::TopLeft,
            QString::fromLatin1(kOptions[index])};
}
} // namespace

std::optional<exportInfoScrn::Flags> exportInfoScrn::getExData(QWidget *parent)
{
    auto *w = new exportInfoScrn(parent);
    std::optional<Flags> result;
    // closed() writes through this pointer into the local result, so it has to be set before the
    // window is shown, and the wait has to last until the window has closed. Closing without a
    // choice leaves nullopt.
    w->m_out = &result;
    ScoresControls::showAndWait(w);
    return result;
}

exportInfoScrn::exportInfoScrn(QWidget *parent)
    : VendrelWindow(
          "exportInfoScrn",
          [] {
              Frame f{Kind::Modal, QStringLiteral("Untitled"), QSize(360, 460)};
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    buildControls({
        {"StaticText1", ScoresControls::makeLabel(), QRect(20, 14, 320, 28), Lock::TopLeft,
         QStringLiteral("Include in Exported File..."), 14},
        labelRow(0),
        labelRow(1),
        labelRow(2),
        boxRow(0),
        boxRow(1),
        boxRow(2),
        boxRow(3),
        boxRow(4),
        boxRow(5),
        boxRow(6),
        {"exTextBtn", make<newCnvBtn>(), QRect(30, 400, 140, 29)},
        {"cancelBtn", make<newCnvBtn>(), QRect(200, 400, 120, 29)},
    });
    exTextBtn()->setToolTip(QStringLiteral("Create a plain text file of Tab Separated Values (TSV) ready for "
                                           "importing to a spreadsheet application."));
    connect(exTextBtn(), &newCnvBtn::Open, this, &exportInfoScrn::exTextBtn_Open);
    connect(exTextBtn(), &newCnvBtn::MouseUp, this, &exportInfoScrn::exTextBtn_MouseUp);
    connect(cancelBtn(), &newCnvBtn::Open, this, &exportInfoScrn::cancelBtn_Open);
    connect(cancelBtn(), &newCnvBtn::MouseUp, this, &exportInfoScrn::cancelBtn_MouseUp);
}

QLabel *exportInfoScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *exportInfoScrn::inclText(int index) const
{
    return control<QLabel>(memberName("inclText", index));
}
QCheckBox *exportInfoScrn::optBox(int index) const
{
    return control<QCheckBox>(memberName("optBox", index));
}
newCnvBtn *exportInfoScrn::exTextBtn() const
{
    return control<newCnvBtn>(QStringLiteral("exTextBtn"));
}
newCnvBtn *exportInfoScrn::cancelBtn() const
{
    return control<newCnvBtn>(QStringLiteral("cancelBtn"));
}

void exportInfoScrn::exTextBtn_Open()
{
    exTextBtn()->setCaption(QStringLiteral("Export to Text"), false, 0, false);
}

void exportInfoScrn::exTextBtn_MouseUp()
{
    exTextBtn()->hndlMouseUp();
    CreateMySettings();
}

void exportInfoScrn::cancelBtn_Open()
{
    cancelBtn()->setCaption(QStringLiteral("Cancel"), true, 0, false);
}

void exportInfoScrn::cancelBtn_MouseUp()
{
    cancelBtn()->hndlMouseUp();
    exSettings.reset();
    close();
}

void exportInfoScrn::CreateMySettings()
{
    Flags flags{};
    for (int i = 0; i < 7; ++i)
        flags[i] = optBox(i)->isChecked();
    exSettings = flags;
    close();
}

void exportInfoScrn::keyPressEvent(QKeyEvent *e)
{
    // Return and Enter act as "Export to Text"; every other key, Escape too, changes nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        CreateMySettings();
        return;
    }
    // Accepted without asking the base class, so the key is neither acted on there nor passed on
    // to a parent widget.
    e->accept();
}

void exportInfoScrn::closed()
{
    if (m_out)
        *m_out = exSettings;
}

void exportInfoScrn::paintContent(QPainter &g)
{
    // The whole picture is stretched or shrunk to the size of the content area.
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg, bkg.rect());
}
