/*
 * Builds and runs the window that tells the user what the launch did and shows the licence. The
 * constructor copies the start-up message into the report field, loads the agreement and decides
 * once whether to offer the data transfer. The Continue button and the Return, Enter and Escape
 * keys lead to dismiss, which only closes the window; closed then empties the stored message. The
 * message must therefore be read before the window closes, and a later window starts from whatever
 * is stored by then.
 */
#include "maintenance/newUserWelcomeScrn.h"
#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/getInputScrn.h"
#include "controls/newCnvBtn.h"
#include "maintenance/LicenseText.h"
#include "maintenance/RecoverSandboxData.h"
#include "panels/PanelPictures.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

using namespace Globals;

namespace {
// Goes back to null when the window is deleted after closing, so that instance can then make a new
// one.
QPointer<newUserWelcomeScrn> g_welcome;

// Makes both text fields of the window, so that the report and the agreement share one look; only
// readOnly differs.
QWidget *makeWelcomeArea(QWidget *parent, bool readOnly)
{
    auto *t = new QTextEdit(parent);
    t->setReadOnly(readOnly);
    // This limits what can be pasted or dropped in. Text loaded through the document keeps its
    // formatting, as the agreement does.
    t->setAcceptRichText(false);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setStyleSheet(QStringLiteral("QTextEdit { color: black; background: white; border: 1px solid #777; }"));
    return t;
}
} // namespace

// Makes no call to show, unlike newAboutScrn::showAbout: the caller shows the window it gets.
newUserWelcomeScrn *newUserWelcomeScrn::instance()
{
    return oneAtATime(g_welcome, [] { return new newUserWelcomeScrn; });
}

newUserWelcomeScrn::newUserWelcomeScrn()
    : VendrelWindow("newUserWelcomeScrn", [] {
          Frame f;
          f.kind = Kind::Plain;
          f.size = QSize(600, 532);
          f.minSize = f.size;
          f.maxSize = f.size;
          f.resizable = false;
          // With no close box, the window is left through Continue or the keys handled in
          // eventFilter and keyPressEvent.
          f.closeBox = false;
          f.minimiseBox = false;
          f.maximiseBox = false;
          return f;
      }())
{
    setAttribute(Qt::WA_DeleteOnClose);
    const auto label = ControlMakers::label(Qt::AlignLeft | Qt::AlignVCenter);
    // The names are the keys the accessors use, so everything below that calls contBtn, LicText
    // and the others has to come after this call.
    buildControls({
        {"contBtn", make<newCnvBtn>(), QRect(450, 483, 120, 29)},
        {"Canvas2", make<Canvas>(), QRect(100, 48, 400, 24)},
        {"reportArea", [](QWidget *p) { return makeWelcomeArea(p, true); }, QRect(30, 108, 540, 83)},
        {"Label1", label, QRect(30, 86, 540, 20), Lock::TopLeft,
         QStringLiteral("The following actions were performed at the first launch of this software."), 12},
        {"visitSiteBtn", make<newCnvBtn>(), QRect(34, 483, 140, 29)},
        {"Label2", ControlMakers::label(Qt::AlignLeft | Qt::AlignTop, Qt::black, true), QRect(30, 402, 524, 35),
         Lock::TopLeft,
         QStringLiteral("Please visit the Norwend Software web site for more information about Vendrel and to view "
                        "other educational products.")},
        {"transferDataBtn", make<QPushButton>(), QRect(435, 426, 135, 20), Lock::TopLeft,
         QStringLiteral("Transfer SB3 Data"), 0, false, false},
        {"LicText", [](QWidget *p) { return makeWelcomeArea(p, false); }, QRect(30, 216, 538, 174)},
        {"Label3", label, QRect(30, 195, 540, 20), Lock::TopLeft, QStringLiteral("User License Agreement"), 12},
    });
    contBtn()->setCaption(QStringLiteral("Continue"), true, 0, false);
    visitSiteBtn()->setCaption(QStringLiteral("Visit Web Site"), false, 0, false);
    // The start-up message is outside text: shown as plain text.
    reportArea()->setPlainText(App::instance().GetStartUpMsg());
    // Writes straight into the field's own document, so the field shows the result without a
    // further call.
    Rtf::toDocument(LicenseText::text(), *LicText()->document());
    // The agreement is read from its beginning.
    LicText()->moveCursor(QTextCursor::Start);
    // Looked up once, as the window is made: older data that turns up later does not bring the
    // button into an open window.
    transferDataBtn()->setVisible(RecoverSandboxData::LookForSandboxedData());

    connect(Canvas2(), &Canvas::Paint, this, [this](QPainter &g) { drawTitle(g, Canvas2()->size()); });
    connect(contBtn(), &newCnvBtn::MouseUp, this, [this] {
        contBtn()->hndlMouseUp();
        dismiss();
    });
    connect(visitSiteBtn(), &newCnvBtn::MouseUp, this, [this] {
        visitSiteBtn()->hndlMouseUp();
        QDesktopServices::openUrl(QUrl(RecoverSandboxData::productPageAddress()));
    });
    connect(transferDataBtn(), &QPushButton::clicked, this, &newUserWelcomeScrn::transferDataBtn_Action);
    // The report field starts with the focus, so key presses go to it before the window's
    // keyPressEvent. The filter catches the closing keys ahead of the field.
    reportArea()->installEventFilter(this);
    setTabOrder(reportArea(), LicText());
    reportArea()->setFocus();
}

newCnvBtn *newUserWelcomeScrn::contBtn() const
{
    return control<newCnvBtn>(QStringLiteral("contBtn"));
}
Canvas *newUserWelcomeScrn::Canvas2() const
{
    return control<Canvas>(QStringLiteral("Canvas2"));
}
QTextEdit *newUserWelcomeScrn::reportArea() const
{
    return control<QTextEdit>(QStringLiteral("reportArea"));
}
QLabel *newUserWelcomeScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
newCnvBtn *newUserWelcomeScrn::visitSiteBtn() const
{
    return control<newCnvBtn>(QStringLiteral("visitSiteBtn"));
}
QLabel *newUserWelcomeScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QPushButton *newUserWelcomeScrn::transferDataBtn() const
{
    return control<QPushButton>(QStringLiteral("transferDataBtn"));
}
QTextEdit *newUserWelcomeScrn::LicText() const
{
    return control<QTextEdit>(QStringLiteral("LicText"));
}
QLabel *newUserWelcomeScrn::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}

// Centres the title by its measured width and draws it twice, the coloured copy last so that it
// covers the black one. On the 400 by 24 canvas a title 300 wide has x = 50 and y = 20: black goes
// at (50, 20), colour at (48, 18).
void newUserWelcomeScrn::drawTitle(QPainter &g, QSize canvas)
{
    const QString text = App::instance().getLongVers();
    QFont f = g.font();
    // Sized in the window's own units, so that it fits its 24-unit canvas at any resolution.
    f.setPixelSize(24);
    g.setFont(f);
    const int w = int(g.fontMetrics().horizontalAdvance(text));
    const int x = (canvas.width() - w) / 2;
    // drawText takes the baseline, not the top; the 4 units left below it hold the descending
    // strokes of letters.
    const int y = canvas.height() - 4;
    g.setPen(Qt::black);
    g.drawText(x, y, text);
    g.setPen(QColor(0xAA, 0x06, 0xA1));
    g.drawText(x - 2, y - 2, text);
}

// Does not touch the start-up message itself: closed does, so that every way of closing has the
// same effect.
void newUserWelcomeScrn::dismiss()
{
    close();
}

void newUserWelcomeScrn::closed()
{
    // However the window goes, it goes as "Continue" does: the report has been seen.
    App::instance().SetStartUpMsg(QString(), true);
}

// The tests run from left to right and stop at the first true one. The password is asked for only
// when preferences exist, gPasswordSet is false and an administrator password is set; testing
// gPrefs first also keeps a null pointer from being used.
void newUserWelcomeScrn::transferDataBtn_Action()
{
    // The transfer replaces data: only for the administrator.
    const bool allowed = !gPrefs || gPasswordSet || !gPrefs->hasAdminPassword() || getInputScrn::askAdminPassword();
    if (allowed)
        RecoverSandboxData::askTransData();
    transferDataBtn()->setEnabled(false);
}

void newUserWelcomeScrn::paintContent(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage bkg = PanelPictures::picture(QStringLiteral("CustomGreenBkg"));
    g.drawImage(content()->rect(), bkg, bkg.rect());
}

// Returning true keeps a closing key from the report field; other keys and other objects go on to
// the base class. close deletes the window only later, from the event loop, so returning after
// dismiss still finds it alive.
bool newUserWelcomeScrn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == reportArea() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            dismiss();
            return true;
        }
    }
    return VendrelWindow::eventFilter(watched, event);
}

// Takes the keys that the focused control has left unused. The closing keys are the same three as
// in eventFilter, so a change to one list belongs in the other too.
void newUserWelcomeScrn::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: // the window has no close box: Escape is "Continue"
        e->accept();
        dismiss();
        return;
    default:
        VendrelWindow::keyPressEvent(e);
    }
}
