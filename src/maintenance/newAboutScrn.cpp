/*
 * Shows a fixed-size window with the program's icon, versions, credits and first-launch date.
 * showAbout finds or makes the window through g_about; the constructor lays out named controls,
 * fills them once and connects the icon and the licence button. The accessors look a control up by
 * the name given in that layout, so they are of use only after buildControls has run. Closing
 * deletes the window, and the next showAbout makes a fresh one.
 */
#include "maintenance/newAboutScrn.h"
#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "maintenance/BuildNumber.h"
#include "maintenance/viewLicenseScrn.h"
#include "panels/PanelPictures.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/widgets/Canvas.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

using namespace Globals;

namespace {
// Becomes null by itself when the window is deleted, so showAbout is never left with a pointer to
// a closed window.
QPointer<newAboutScrn> g_about;

QWidget *makeAboutCredits(QWidget *parent)
{
    auto *t = new QTextEdit(parent);
    t->setReadOnly(true);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Fixed colours, so that the credits look the same under a dark desktop palette.
    t->setStyleSheet(QStringLiteral("QTextEdit { color: black; background: white; }"));
    return t;
}

QString aboutCredits()
{
    return QStringLiteral("Programming and Design:\n"
                          "The Vendrel developers\n"
                          "dba Norwend Software\n"
                          "https://vendrel.invalid\n"
                          "\n"
                          "Page layout by the Vendrel RTF reader (https://vendrel.invalid)\n"
                          "Exception reporting code by the Vendrel developers\n");
}
} // namespace

newAboutScrn *newAboutScrn::showAbout()
{
    newAboutScrn *w = oneAtATime(g_about, [] { return new newAboutScrn; });
    w->show();
    // For a window that is already open show changes nothing; these two calls bring it in front
    // and give it the keyboard.
    w->raise();
    w->activateWindow();
    return w;
}

QString newAboutScrn::versionLine()
{
    return App::instance().getShortVers() + '(' + QString::number(vendrelBuildNumber()) + ')';
}

QString newAboutScrn::firstLaunchLine()
{
    // Without preferences the count is 0, which shows as 1 January 1970.
    const double seconds = gPrefs ? gPrefs->prInitialDate : 0;
    // Taken as seconds since the start of 1970, any fraction dropped, and read in UTC: 86400.5
    // gives 2 January 1970 whatever the time zone.
    const QDate day = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).date();
    return QStringLiteral("First Launch: ") + QLocale::system().toString(day, QLocale::ShortFormat);
}

newAboutScrn::newAboutScrn()
    : VendrelWindow("newAboutScrn", [] {
          Frame f;
          f.kind = Kind::Document;
          f.title = QStringLiteral("About Vendrel");
          f.size = QSize(285, 370);
          // Equal least and greatest sizes pin the window to 285 by 370, which the fixed
          // rectangles below count on.
          f.minSize = f.size;
          f.maxSize = f.size;
          f.resizable = false;
          f.minimiseBox = false;
          f.maximiseBox = false;
          return f;
      }())
{
    setAttribute(Qt::WA_DeleteOnClose);
    const auto centred = ControlMakers::label(Qt::AlignHCenter | Qt::AlignVCenter);
    // The first entry of each row is the name the accessors search for; change one and the other
    // must follow.
    buildControls({
        {"Canvas1", make<Canvas>(), QRect(102, 10, 80, 80)},
        {"CreditsTxt", makeAboutCredits, QRect(10, 162, 265, 133), Lock::TopLeft, QString(), 10},
        {"firstLaunchInfo", centred, QRect(62, 335, 160, 14), Lock::TopLeft, firstLaunchLine(), 9},
        {"Label1", centred, QRect(62, 320, 160, 14), Lock::TopLeft, QStringLiteral("\u00A9 The Vendrel developers"), 9},
        {"NameTxt", centred, QRect(42, 102, 200, 20), Lock::TopLeft, App::instance().getLongVers(), 0, true},
        {"licenseBtn", make<QPushButton>(), QRect(10, 297, 91, 22), Lock::TopLeft, QStringLiteral("View License"), 10},
        {"VersTxt", centred, QRect(42, 134, 200, 16), Lock::TopLeft, versionLine(), 10},
    });
    CreditsTxt()->setPlainText(aboutCredits());
    ControlMakers::fitText(Label1());
    ControlMakers::fitText(firstLaunchInfo());
    // The picture is scaled to the canvas's present size. With the window as context, the
    // connection ends when the window does.
    connect(Canvas1(), &Canvas::Paint, this, [this](QPainter &g) {
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage icon = Resources::picture(QStringLiteral("icon_128"));
        g.drawImage(QRect(0, 0, Canvas1()->width(), Canvas1()->height()), icon, icon.rect());
    });
    connect(Canvas1(), &Canvas::MouseUp, this, &newAboutScrn::Canvas1_MouseUp);
    connect(licenseBtn(), &QPushButton::clicked, this, [] { viewLicenseScrn::showLicense(); });
}

Canvas *newAboutScrn::Canvas1() const
{
    return control<Canvas>(QStringLiteral("Canvas1"));
}
QTextEdit *newAboutScrn::CreditsTxt() const
{
    return control<QTextEdit>(QStringLiteral("CreditsTxt"));
}
QLabel *newAboutScrn::firstLaunchInfo() const
{
    return control<QLabel>(QStringLiteral("firstLaunchInfo"));
}
QLabel *newAboutScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel *newAboutScrn::NameTxt() const
{
    return control<QLabel>(QStringLiteral("NameTxt"));
}
QPushButton *newAboutScrn::licenseBtn() const
{
    return control<QPushButton>(QStringLiteral("licenseBtn"));
}
QLabel *newAboutScrn::VersTxt() const
{
    return control<QLabel>(QStringLiteral("VersTxt"));
}

// A click without Alt does nothing. qVersion names the Qt library loaded at run time, which can be
// newer than the one the program was built with.
void newAboutScrn::Canvas1_MouseUp()
{
    // The Alt key stands for the Option key, read when the release is handled.
    if (QGuiApplication::keyboardModifiers() & Qt::AltModifier)
        Prompter::instance().alert(QStringLiteral("Built with Qt version: ") + QString::fromLatin1(qVersion()));
}

// Stretches the whole picture over the content area, without keeping its proportions.
void newAboutScrn::paintContent(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    g.drawImage(content()->rect(), bkg, bkg.rect());
}
