#include "countdown/CDCResultsScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "countdown/CountdownPictures.h"
#include "platform/Keys.h"
#include "scores/ScoresControls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

using namespace Globals;

void CDCResultsScrn::showResult(QWidget *parent, const QString &name, const QString &result, double fraction)
{
    ScoresControls::showAndWait(new CDCResultsScrn(parent, name, result, fraction));
}

QString CDCResultsScrn::percentText(double fraction)
{
    // Always a point, whatever the user's locale, as the percentages elsewhere.
    return QString::asprintf("%05.2f", 100.0 * fraction) + QLatin1Char('%');
}

QString CDCResultsScrn::averageText(double fraction)
{
    const QString shown = percentText(fraction);
    // The grade goes with the figure the player reads: 89.996 shows as 90.00% and is graded as 90.
    const double percentage = shown.chopped(1).toDouble();
    const QString grade = gPrefs ? gPrefs->determineLetterGrade(percentage) : QString();
    return shown + QStringLiteral(" (Grade: ") + grade + QLatin1Char(')');
}

CDCResultsScrn::CDCResultsScrn(QWidget *parent, const QString &name, const QString &result, double fraction)
    : VendrelWindow(
          "CDCResultsScrn",
          [] {
              // A modal box without a title bar over the countdown window: a dialog to the
              // window manager, so that it names the window it blocks and stays with it.
              Frame f;
              f.kind = Kind::Modal;
              f.titleBar = false;
              f.size = QSize(500, 372);
              f.resizable = false;
              f.closeBox = f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    const auto label = [](Qt::Alignment align) { return ControlMakers::label(align | Qt::AlignVCenter); };
    const QString none;
    buildControls({
        {"plNameFld", label(Qt::AlignHCenter), QRect(50, 30, 400, 32), Lock::TopLeft, none, 24},
        {"Label2", label(Qt::AlignHCenter), QRect(150, 90, 200, 20), Lock::TopLeft, QStringLiteral("you have earned")},
        {"resultsFld", label(Qt::AlignHCenter), QRect(50, 140, 400, 32), Lock::TopLeft, none, 18},
        {"Label4", label(Qt::AlignRight), QRect(113, 213, 140, 20), Lock::TopLeft,
         QStringLiteral("for an average of:")},
        {"avgFld", label(Qt::AlignLeft), QRect(270, 211, 162, 24), Lock::TopLeft, none, 18},
        {"closeBtn", make<newCnvBtn>(), QRect(190, 280, 120, 29)},
    });
    // No control takes the focus, so every key reaches the window.
    for (QWidget *w : content()->findChildren<QWidget *>())
        w->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(closeBtn(), &newCnvBtn::Open, this, &CDCResultsScrn::closeBtn_Open);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &CDCResultsScrn::closeBtn_MouseUp);

    plNameFld()->setText(name);
    resultsFld()->setText(result + QStringLiteral(" POINTS"));
    avgFld()->setText(averageText(fraction));
    // The figures are sized for a narrow font; a wider system font steps them down to fit.
    ControlMakers::fitText(resultsFld());
    ControlMakers::fitText(avgFld());
}

QLabel *CDCResultsScrn::plNameFld() const
{
    return control<QLabel>(QStringLiteral("plNameFld"));
}
QLabel *CDCResultsScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QLabel *CDCResultsScrn::resultsFld() const
{
    return control<QLabel>(QStringLiteral("resultsFld"));
}
QLabel *CDCResultsScrn::Label4() const
{
    return control<QLabel>(QStringLiteral("Label4"));
}
QLabel *CDCResultsScrn::avgFld() const
{
    return control<QLabel>(QStringLiteral("avgFld"));
}
newCnvBtn *CDCResultsScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}

void CDCResultsScrn::paintContent(QPainter &g)
{
    const QImage &bkg = CountdownPictures::picture(QStringLiteral("CDCResults_Bkg"));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg, bkg.rect());
}

void CDCResultsScrn::keyPressEvent(QKeyEvent *e)
{
    if (gIsEnterKey(Keys::keyText(e))) {
        close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void CDCResultsScrn::closeBtn_Open()
{
    closeBtn()->setCaption(QStringLiteral("Finish"), true, 0, false);
}

void CDCResultsScrn::closeBtn_MouseUp()
{
    closeBtn()->hndlMouseUp();
    close();
}
