/*
 * Draws a two-part button from three slices of one picture and turns mouse and keyboard input into
 * PlusPressed and MinusPressed. The first showing cuts the slices and makes the control live; from
 * then on window activation drives windowEnabled. Input handlers change pushPlus, pushMinus or
 * focusedbutton and repaint, and paintEvent works out the whole look from those fields. A mouse
 * press only arms a half and the release raises the signal, while Space raises it at once.
 */
#include "controls/PlusMinusContainer.h"
#include "platform/Resources.h"
#include "platform/widgets/Canvas.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>

#include <cmath>

PlusMinusContainer::PlusMinusContainer(QWidget *parent) : QWidget(parent)
{
    setFixedSize(45, 22);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_canvas1 = new Canvas(this);
    m_canvas1->setObjectName(QStringLiteral("Canvas1"));
    m_canvas1->setGeometry(0, 0, 45, 22);
    m_canvas1->hide();
    // The canvas covers the whole control, so clicks must pass through it should it be shown.
    m_canvas1->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlusMinusContainer::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Later showings must neither cut the slices again nor raise Open a second time.
    if (m_opened)
        return;
    m_opened = true;
    const QImage pic = Resources::picture(QStringLiteral("plusminuspic"));
    auto band = [&pic](int top) {
        // A new QImage holds uninitialised pixels, hence the fill before drawing.
        QImage out(45, 22, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter g(&out);
        g.drawImage(QPoint(0, 0), pic, QRect(0, top, 45, 22));
        return out;
    };
    normalpic = band(0);
    downpic = band(22);
    disabledpic = band(44);
    windowEnabled = true;
    Q_EMIT Open();
}

void PlusMinusContainer::SetWindowEnabled(bool enabled)
{
    windowEnabled = enabled;
    repaint();
}

void PlusMinusContainer::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const double W = normalpic.width(), H = normalpic.height();
    // For a 45-pixel slice half is 22.5: plus covers 0 to 22.5 and minus starts at 23.5, leaving a
    // strip of the normal picture between them.
    const double half = W / 2;
    auto part = [&g](const QImage &pic, const QRectF &r) { g.drawImage(r, pic, r); };
    if (isLive()) {
        g.drawImage(QPoint(0, 0), normalpic);
        if (pushPlus)
            part(downpic, QRectF(0, 0, half, H));
        if (pushMinus)
            part(downpic, QRectF(half + 1, 0, half, H));
        // Drawn after the pressed look, so a disabled half covers it.
        if (!plusEnabled)
            part(disabledpic, QRectF(0, 0, half, H));
        if (!minusEnabled)
            part(disabledpic, QRectF(half + 1, 0, half, H));
    } else {
        g.drawImage(QPoint(0, 0), disabledpic);
    }
    // Stays null, and so undrawn, when the focused half is disabled.
    QRectF ring;
    if (focusedbutton == 1 && plusEnabled)
        ring = QRectF(0, 0, half + 2, H);
    else if (focusedbutton == 2 && minusEnabled)
        ring = QRectF(half, 0, half + 2, H);
    if (!ring.isNull()) {
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(0x93, 0xBA, 0xDC), 2));
        g.drawRect(ring);
        g.setPen(QPen(QColor(0xCE, 0xDB, 0xE6), 1));
        g.drawRect(ring);
    }
}

void PlusMinusContainer::mousePressEvent(QMouseEvent *e)
{
    if (!isLive() || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const double half = downpic.width() / 2.0;
    const int x = e->position().toPoint().x();
    // With half at 22.5, x 22 arms plus and x 23 arms minus; a press on a disabled half leaves
    // both flags alone.
    if (x < half && plusEnabled) {
        pushPlus = true;
        pushMinus = false;
    } else if (x >= half && minusEnabled) {
        pushPlus = false;
        pushMinus = true;
    }
    repaint();
}

void PlusMinusContainer::mouseReleaseEvent(QMouseEvent *e)
{
    const double W = downpic.width(), half = W / 2;
    const QPoint p = e->position().toPoint();
    // Qt sends the release to the pressed widget even when the pointer has left it, so the
    // position is checked again here.
    if (p.y() >= 0 && p.y() <= 22) {
        if (p.x() >= 0 && p.x() < half && pushPlus)
            Q_EMIT PlusPressed();
        if (p.x() > half && p.x() <= W && pushMinus)
            Q_EMIT MinusPressed();
    }
    pushPlus = false;
    pushMinus = false;
    repaint();
}

bool PlusMinusContainer::event(QEvent *e)
{
    // Tab reaches the control before focus moves on, so that it can step between its halves.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Qt normally reports Shift-Tab as Key_Backtab; either form counts as backwards.
            const bool shift = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            if (tabKey(shift))
                return true;
        }
    }
    return QWidget::event(e);
}

// Returning false lets QWidget::event move the focus on. Tab goes from plus to minus and then out;
// Shift-Tab goes from minus to plus and then out.
bool PlusMinusContainer::tabKey(bool shift)
{
    if (shift) {
        if (focusedbutton == 2 && plusEnabled) {
            focusedbutton = 1;
            repaint();
            return true;
        }
        return false;
    }
    if (focusedbutton == 1 && minusEnabled) {
        focusedbutton = 2;
        repaint();
        return true;
    }
    focusedbutton = 0;
    repaint();
    return false;
}

void PlusMinusContainer::keyPressEvent(QKeyEvent *e)
{
    if (e->key() != Qt::Key_Space || focusedbutton <= 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Bound once, so the flag cleared at the end is the one set here even if a slot changes
    // focusedbutton.
    bool &pushed = focusedbutton == 1 ? pushPlus : pushMinus;
    pushed = true;
    // Painted at once, because an update would wait for the event loop, which buttondelay holds
    // up.
    repaint();
    if (focusedbutton == 1)
        Q_EMIT PlusPressed();
    else
        Q_EMIT MinusPressed();
    buttondelay(0.125f);
    pushed = false;
    repaint();
}

void PlusMinusContainer::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Focus starts on plus from either direction, and on minus only when plus is disabled.
    if (plusEnabled)
        focusedbutton = 1;
    else if (minusEnabled)
        focusedbutton = 2;
    repaint();
}

void PlusMinusContainer::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    focusedbutton = 0;
    repaint();
}

void PlusMinusContainer::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !m_opened)
        return;
    // Replaces whatever SetWindowEnabled last set.
    windowEnabled = isActiveWindow();
    repaint();
    if (windowEnabled)
        Q_EMIT Activate();
    else
        Q_EMIT Deactivate();
}

// Blocks the calling thread without running events. For 0.125 the 7.5 ticks are cut to 7, and 7 *
// 1000 / 60 gives 116 ms.
void PlusMinusContainer::buttondelay(float seconds)
{
    // Whole ticks of a sixtieth of a second, as the pressed look is timed.
    const qint64 ticks = qint64(std::trunc(double(seconds) * 60.0));
    const qint64 endMs = ticks * 1000 / 60;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < endMs)
        QThread::yieldCurrentThread();
}
