#include "controls/newCnvBtn.h"
#include "app/Globals.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

newCnvBtn::newCnvBtn(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void newCnvBtn::setCaption(const QString &caption, bool act, qint64 textSize, bool dark)
{
    myCaption = caption;
    isActBtn = act;
    myTxtSize = textSize;
    useDarkBkg = dark;
}

int newCnvBtn::getSize(int width)
{
    if (width <= 120)
        return 12;
    if (width <= 170)
        return 14;
    return 18;
}

int newCnvBtn::getHgt(int height, int ascent)
{
    return height - (height - ascent) / 2 - height / 10;
}

void newCnvBtn::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_opened) {
        m_opened = true;
        Q_EMIT Open();
    }
}

void newCnvBtn::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    move(x() + 4, y() + 4);
    isDepr = true;
    m_pressArmed = true;
    repaint();
}

void newCnvBtn::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_pressArmed || e->button() != Qt::LeftButton)
        return;
    m_pressArmed = false;
    const QPoint p = e->position().toPoint();
    // The button springs back before its host hears of the release, so a host
    // that forgets to move it back, or one whose handler opens another window,
    // never leaves it pressed down and out of its place.
    hndlMouseUp();
    // A press dragged off the button and let go there is a change of mind:
    // the host hears nothing. The place it was pressed at, 4 points up and
    // left, still counts as over it.
    if (!rect().adjusted(-4, -4, 0, 0).contains(p))
        return;
    Q_EMIT MouseUp(p.x(), p.y());
}

void newCnvBtn::hndlMouseUp()
{
    // Hosts still call this from their MouseUp handlers; by then the button is
    // back already, and a second move would push it up and left.
    if (!isDepr)
        return;
    move(x() - 4, y() - 4);
    isDepr = false;
    repaint();
}

void newCnvBtn::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
}

void newCnvBtn::enterEvent(QEnterEvent *)
{
    setCursor(Qt::PointingHandCursor);
}

void newCnvBtn::leaveEvent(QEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void newCnvBtn::paintEvent(QPaintEvent *)
{
    using namespace Globals;
    QImage pic;
    QColor captionColor;
    int offset = 1;
    if (isActBtn) {
        pic = gActionBtn.isNull() ? Resources::picture(QStringLiteral("newActBtn")) : gActionBtn;
        captionColor = QColor(0xFF, 0xF6, 0xE6);
        offset = 2;
    } else if (useDarkBkg) {
        pic = Resources::picture(QStringLiteral("StartBtn2"));
        captionColor = QColor(0xFF, 0xF6, 0xE6);
    } else {
        pic = gCancelBtn.isNull() ? Resources::picture(QStringLiteral("newCancelBtn")) : gCancelBtn;
        captionColor = QColor(0x00, 0x70, 0xC0);
    }
    const int W = width(), H = height();
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // A button that cannot act is drawn dimmed.
    if (!isEnabled())
        g.setOpacity(0.45);
    if (!pic.isNull()) {
        if (isDepr)
            g.drawImage(QRect(0, 0, W - 5, H - 5), pic, QRect(0, 0, pic.width() - 5, pic.height() - 5));
        else
            g.drawImage(QRect(0, 0, W, H), pic, pic.rect());
    }
    if (myCaption.isEmpty())
        return;
    QFont f = font();
    Fonts::setSize(f, int(myTxtSize != 0 ? myTxtSize : getSize(W)));
    g.setFont(f);
    const QFontMetricsF fm(f, this);
    const int tw = int(std::trunc(fm.horizontalAdvance(myCaption)));
    const int a = int(std::trunc(fm.ascent()));
    const int x = (W - tw) / 2;
    const int y = getHgt(H, a);
    g.setPen(Qt::black);
    g.drawText(x, y, myCaption);
    g.setPen(captionColor);
    g.drawText(x - offset, y - offset, myCaption);
}
