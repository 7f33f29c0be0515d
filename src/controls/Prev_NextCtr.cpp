/*
 * Builds two arrows, a field and a label through a ControlTable and finds them again by name, so
 * the accessors work only after build has run. The arrow canvases ask for their picture through
 * Paint, and their MouseUp goes out as prevClicked or nextClicked. No position is kept here: a
 * click changes nothing on show until the host calls setMyDisplay.
 */
#include "controls/Prev_NextCtr.h"
#include "controls/ControlMakers.h"
#include "platform/Resources.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {
// Fetches the picture on each paint and stretches it over the whole widget, whatever its
// proportions.
void drawStretched(QPainter &g, const QWidget *on, const QString &name)
{
    const QImage pic = Resources::picture(name);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(on->rect(), pic, pic.rect());
}

QWidget *arrowCanvas(QWidget *parent)
{
    auto *c = new Canvas(parent);
    c->setAttribute(Qt::WA_TranslucentBackground);
    c->setCursor(Qt::PointingHandCursor);
    return c;
}

// A read-only QLineEdit can still take focus and open a context menu, so both are turned off
// separately. The palette fixes black on white regardless of the system theme.
QWidget *displayField(QWidget *parent)
{
    auto *f = new QLineEdit(parent);
    f->setReadOnly(true);
    f->setAlignment(Qt::AlignCenter);
    f->setFocusPolicy(Qt::NoFocus);
    f->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette p = f->palette();
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    f->setPalette(p);
    return f;
}

} // namespace

Prev_NextCtr::Prev_NextCtr(QWidget *parent) : QWidget(parent)
{
    resize(148, 40);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_controls = new ControlTable(this, QSize(148, 40));
    // These names must match the strings the accessors look up.
    m_controls->build({
        {"prevArrowCnv", arrowCanvas, QRect(0, 4, 32, 32)},
        {"nextArrowCnv", arrowCanvas, QRect(116, 4, 32, 32)},
        {"displayFld", displayField, QRect(34, 16, 80, 20)},
        {"promptTxt", ControlMakers::label(Qt::AlignHCenter), QRect(34, 0, 80, 16), Lock::TopLeft,
         QStringLiteral("Attached Media"), 9},
    });
    ControlMakers::fitText(promptTxt());
    connect(prevArrowCnv(), &Canvas::MouseUp, this, &Prev_NextCtr::prevArrowCnv_MouseUp);
    connect(prevArrowCnv(), &Canvas::Paint, this, &Prev_NextCtr::prevArrowCnv_Paint);
    connect(nextArrowCnv(), &Canvas::MouseUp, this, &Prev_NextCtr::nextArrowCnv_MouseUp);
    connect(nextArrowCnv(), &Canvas::Paint, this, &Prev_NextCtr::nextArrowCnv_Paint);
    connect(displayFld(), &QLineEdit::selectionChanged, this, &Prev_NextCtr::displayFld_SelChange);
    // QLineEdit has no signal for gaining focus, so an event filter watches for it.
    displayFld()->installEventFilter(this);
}

Canvas *Prev_NextCtr::prevArrowCnv() const
{
    return m_controls->get<Canvas>(QStringLiteral("prevArrowCnv"));
}
Canvas *Prev_NextCtr::nextArrowCnv() const
{
    return m_controls->get<Canvas>(QStringLiteral("nextArrowCnv"));
}
QLineEdit *Prev_NextCtr::displayFld() const
{
    return m_controls->get<QLineEdit>(QStringLiteral("displayFld"));
}
QLabel *Prev_NextCtr::promptTxt() const
{
    return m_controls->get<QLabel>(QStringLiteral("promptTxt"));
}

// A total of 5 and a current of 2 show "2 of 5" with both arrows; 5 and 5 hide the next arrow, and
// 0 and 0 hide both.
void Prev_NextCtr::setMyDisplay(qint64 total, qint64 current)
{
    displayFld()->setText(QString::number(current) + QStringLiteral(" of ") + QString::number(total));
    nextArrowCnv()->setVisible(current < total);
    prevArrowCnv()->setVisible(current > 1);
}

bool Prev_NextCtr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == displayFld() && event->type() == QEvent::FocusIn)
        displayFld_GotFocus();
    return QWidget::eventFilter(watched, event);
}

void Prev_NextCtr::prevArrowCnv_MouseUp(int, int)
{
    Q_EMIT prevClicked();
}
void Prev_NextCtr::nextArrowCnv_MouseUp(int, int)
{
    Q_EMIT nextClicked();
}
void Prev_NextCtr::prevArrowCnv_Paint(QPainter &g)
{
    drawStretched(g, prevArrowCnv(), QStringLiteral("L_arrow"));
}
void Prev_NextCtr::nextArrowCnv_Paint(QPainter &g)
{
    drawStretched(g, nextArrowCnv(), QStringLiteral("R_arrow"));
}

void Prev_NextCtr::displayFld_SelChange()
{
    // Deselecting raises selectionChanged again; this test ends that second round.
    if (displayFld()->hasSelectedText())
        displayFld()->deselect();
}

void Prev_NextCtr::displayFld_GotFocus()
{
    // setFocus works even under a NoFocus policy, so focus given by code is dropped here.
    displayFld()->clearFocus();
}
