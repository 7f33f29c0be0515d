/*
 * Shows one picture or movie in a window whose two stacked pages each hold one viewer control. The
 * constructor builds the pages, wires the button, then shows and places the window, so it already
 * counts as open when the constructor returns. The two show methods switch the page and hand the
 * item over. The button and Escape both lead to closeEvent, which stops the player and clears
 * iAmOpen.
 */
#include "panels/seeMediaScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/scalingCnv.h"
#include "panels/PanelPictures.h"
#include "panels/myMovPlayer.h"
#include "platform/widgets/ControlTable.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>

namespace {
constexpr QSize kBuilt(800, 624);
constexpr QSize kPage(800, 574);
constexpr int kCloseBuiltTop = 584; // 40 above the bottom once the lock rule applies

// Page 0 takes the picture and page 1 the movie; the constructor and the two show methods rely on
// this order by index.
QStackedWidget *pagePanel(QWidget *parent)
{
    auto *panel = new QStackedWidget(parent);
    panel->addWidget(new QWidget(panel));
    panel->addWidget(new QWidget(panel));
    panel->setCurrentIndex(0);
    return panel;
}

QWidget *picCanvas(QWidget *parent)
{
    auto *c = new scalingCnv(parent);
    c->setAttribute(Qt::WA_TranslucentBackground);
    // The canvas erases to its background colour: transparent, so the window's picture shows around it.
    QPalette p = c->palette();
    p.setColor(QPalette::Window, Qt::transparent);
    c->setPalette(p);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}
} // namespace

seeMediaScrn::seeMediaScrn()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("Graphics Viewer"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kBuilt);
    m_controls = new ControlTable(this, kBuilt);
    m_controls->build({
        {"mediaPanel", pagePanel, QRect(QPoint(0, 0), kPage), Lock::All},
        {"closeBtn", make<newCnvBtn>(), QRect(340, 577, 120, 29), Lock::Bottom},
    });
    QWidget *page0 = mediaPanel()->widget(0);
    QWidget *page1 = mediaPanel()->widget(1);
    page0->resize(kPage);
    page1->resize(kPage);
    m_picPage = new ControlTable(page0, kPage);
    m_picPage->build({{"showCnv", picCanvas, QRect(10, 10, 780, 564), Lock::All}});
    m_moviePage = new ControlTable(page1, kPage);
    m_moviePage->build({{"MoviePlayer1", make<myMovPlayer>(), QRect(10, 10, 780, 564), Lock::All}});
    connect(closeBtn(), &newCnvBtn::Open, this, &seeMediaScrn::closeBtn_Open);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &seeMediaScrn::closeBtn_MouseUp);
    // Shown before it is placed: setMySize reads y(), the top the window has by then, and keeps it
    // when it goes beside the test window.
    show();
    setMySize();
}

seeMediaScrn::~seeMediaScrn() = default;

// This getter and the next three find a control by the name it was built under, so the two strings
// must change together.
QStackedWidget *seeMediaScrn::mediaPanel() const
{
    return m_controls->get<QStackedWidget>(QStringLiteral("mediaPanel"));
}
scalingCnv *seeMediaScrn::showCnv() const
{
    return m_picPage->get<scalingCnv>(QStringLiteral("showCnv"));
}
myMovPlayer *seeMediaScrn::MoviePlayer1() const
{
    return m_moviePage->get<myMovPlayer>(QStringLiteral("MoviePlayer1"));
}
newCnvBtn *seeMediaScrn::closeBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("closeBtn"));
}

// The first rectangle counts as the main screen. With one of 1920 x 1080 at the origin,
// keepCentred gives 1880 x 1020 at (20, 40); without it the width is 1920 - 800 = 1120 and the
// height min(1120, 1040) = 1040. The floor of 64 matches the window's minimum size.
QRect seeMediaScrn::placement(bool keepCentred, const QList<QRect> &screens, int currentTop)
{
    if (screens.isEmpty())
        return QRect(0, currentTop, kBuilt.width(), kBuilt.height());
    const QRect main = screens.first();
    if (keepCentred) {
        const int w = main.width() - 40;
        return QRect(20, main.top() + 40, w, int(qMin<double>(w, main.height() - 60)));
    }
    if (screens.size() > 1) {
        const QRect last = screens.last();
        return QRect(last.left() + 10, last.top() + 20, last.width() - 20, last.height() - 40);
    }
    // Beside the test window, which moves to the right edge of the screen.
    const int w = qMax(64, main.width() - 800);
    return QRect(0, currentTop, w, int(qMax<double>(64, qMin<double>(w, main.height() - 40))));
}

void seeMediaScrn::setMySize()
{
    // The primary screen goes in first and is skipped in the loop, because placement takes the
    // first entry as the main screen and the last as the other one.
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens << primary->geometry();
    for (QScreen *s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            screens << s->geometry();
    const bool keep = Globals::gPrefs && Globals::gPrefs->prKeepWndCtr;
    const QRect r = placement(keep, screens, y());
    move(r.topLeft());
    resize(r.size());
    m_controls->place(closeBtn(),
                      QRect(m_controls->builtGeometry(QStringLiteral("closeBtn")).left(), kCloseBuiltTop, 120, 29));
    centreCloseBtn();
    iAmOpen = true;
}

// Only the left edge is worked out anew; top and size come from the table. A button 120 wide in a
// window 1120 wide starts at 560 - 60 = 500.
void seeMediaScrn::centreCloseBtn()
{
    const QRect b = m_controls->builtGeometry(QStringLiteral("closeBtn"));
    m_controls->place(closeBtn(), QRect(width() / 2 - b.width() / 2, b.top(), b.width(), b.height()));
    closeBtn()->update();
}

// The constructor's first resize happens while the window is hidden, so Qt delivers its event only
// at show(), when the table and the button already exist. Moving show() ahead of build() would
// break this.
void seeMediaScrn::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    centreCloseBtn();
}

void seeMediaScrn::myShowMovie(const MediaClip &movie)
{
    mediaPanel()->setCurrentIndex(1);
    MoviePlayer1()->setVisible(true);
    MoviePlayer1()->doPlay(movie);
    update();
}

void seeMediaScrn::myShowPic(const mediaPicture &picture)
{
    mediaPanel()->setCurrentIndex(0);
    MoviePlayer1()->setVisible(false);
    // Decoded no larger than the screen: the canvas only ever shrinks it further.
    QSize box(4096, 4096);
    // The box is in device pixels: a 1920 x 1080 screen at ratio 2 allows 3840 x 2160. The 4096
    // square stands when the window has no screen.
    if (QScreen *s = screen())
        box = s->geometry().size() * s->devicePixelRatio();
    showCnv()->myPic2Scale = picture.image(box);
    showCnv()->update();
}

void seeMediaScrn::stopMediaPlaying()
{
    MoviePlayer1()->Stop();
}

void seeMediaScrn::closeBtn_Open()
{
    closeBtn()->setCaption(QStringLiteral("Close"), false, 0, false);
}

void seeMediaScrn::closeBtn_MouseUp(int, int)
{
    closeBtn()->hndlMouseUp();
    close();
}

void seeMediaScrn::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        e->accept();
        return;
    }
    e->ignore();
}

// Closing only hides the window, so the player has to be stopped here. The object lives on until
// its holder sees amIOpen() turn false and deletes it.
void seeMediaScrn::closeEvent(QCloseEvent *e)
{
    stopMediaPlaying();
    iAmOpen = false;
    e->accept();
}

void seeMediaScrn::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage bkg = PanelPictures::picture(QStringLiteral("CustomGreenBkg"));
    g.drawImage(rect(), bkg, bkg.rect());
}
