#include "countdown/gameExplScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "platform/Resources.h"
#include "scores/ScoresControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>

using namespace Globals;

namespace {
QWidget *makeInstructionsArea(QWidget *parent)
{
    auto *area = new QTextEdit(parent);
    area->setAcceptRichText(false);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = area->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 220));
    p.setColor(QPalette::Text, Qt::black);
    area->setPalette(p);
    return area;
}
} // namespace

void gameExplScrn::showInstructions(const QString &caption, QWidget *parent)
{
    ScoresControls::showAndWait(new gameExplScrn(caption, parent));
}

QString gameExplScrn::instructionsText()
{
    return QStringLiteral(
        "Read the question, study the graphics (if any), then click the \"Start Timer\" button. The answers will "
        "appear and, after 3 seconds, the points available will begin to decrease. When you click on the correct "
        "answer, you will receive the number of points available at that moment. If you change your mind, or your "
        "answer is eliminated, select another answer ASAP.\n\n"
        "As the point value decreases, some of the wrong answers will be removed making your choice somewhat "
        "easier.\n\n"
        "If you are sure you have the correct answer early on, you can click the \"All or Nothing\" button and the "
        "count down will end at that point. If you are wrong, you receive 0 points.\n\n"
        "GOOD LUCK!!");
}

gameExplScrn::gameExplScrn(const QString &caption, QWidget *parent)
    : VendrelWindow(
          "gameExplScrn",
          [] {
              Frame f{Kind::Sheet, QStringLiteral("Instructions"), QSize(600, 368)};
              f.resizable = false;
              f.closeBox = f.minimiseBox = f.maximiseBox = false;
              // A sheet over the game window: no title bar; its one button is the way out.
              f.titleBar = false;
              return f;
          }(),
          parent),
      contBtnCaption(caption)
{
    buildControls({
        {"TextArea1", makeInstructionsArea, QRect(32, 36, 536, 247)},
        {"ContBtn", make<newCnvBtn>(), QRect(240, 307, 120, 29)},
        {"Label1", ControlMakers::label(Qt::AlignCenter, QColor(65, 117, 189)), QRect(203, 10, 194, 20), Lock::TopLeft,
         QStringLiteral("-- INSTRUCTIONS --"), 18},
        {"NoShowCheck", make<QCheckBox>(), QRect(32, 316, 192, 20), Lock::TopLeft,
         QStringLiteral("Do Not Show This Screen")},
    });
    TextArea1()->setPlainText(instructionsText());
    connect(ContBtn(), &newCnvBtn::Open, this, &gameExplScrn::ContBtn_Open);
    connect(ContBtn(), &newCnvBtn::MouseUp, this, &gameExplScrn::ContBtn_MouseUp);
    NoShowCheck()->setChecked(gPrefs && gPrefs->prNoShowCDCInstr);
}

QTextEdit *gameExplScrn::TextArea1() const
{
    return control<QTextEdit>(QStringLiteral("TextArea1"));
}
newCnvBtn *gameExplScrn::ContBtn() const
{
    return control<newCnvBtn>(QStringLiteral("ContBtn"));
}
QLabel *gameExplScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QCheckBox *gameExplScrn::NoShowCheck() const
{
    return control<QCheckBox>(QStringLiteral("NoShowCheck"));
}

void gameExplScrn::paintContent(QPainter &g)
{
    const QImage bkg = Resources::picture(QStringLiteral("CustomGrayBkg"));
    g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg, bkg.rect());
}

void gameExplScrn::ContBtn_Open()
{
    ContBtn()->setCaption(contBtnCaption, false, 0, false);
}

void gameExplScrn::ContBtn_MouseUp()
{
    ContBtn()->hndlMouseUp();
    close();
}

void gameExplScrn::closed()
{
    // The button is the one way out: a close from the window manager goes as it does.
    if (gPrefs) {
        gPrefs->prNoShowCDCInstr = NoShowCheck()->isChecked();
        // Marked changed even when the box was left as it was, so the settings are written at quit.
        gPrefs->prefFileDirty = true;
    }
}
