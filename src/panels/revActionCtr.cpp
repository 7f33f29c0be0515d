/*
 * Runs the small panel of review buttons: end the review, show or hide the explanation, and go to
 * the previous or next question. The controls are built from a table and looked up by name, and
 * their events come to the slots here, which first bring the button's look up to date and then
 * raise the panel's own signal for the host. The explanation button keeps its state in its
 * caption, and the two arrows keep theirs in isArrowPressed, index 0 for previous and 1 for next.
 */
#include "panels/revActionCtr.h"
#include "controls/newCnvBtn.h"
#include "panels/PanelPictures.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QPainter>

namespace {
// These texts are compared as well as shown: showExplBtn_MouseUp reads the toggle's state from
// them, so a host that sets the caption has to use exactly the same wording.
const QString kShow = QStringLiteral("Show Explanation");
const QString kHide = QStringLiteral("Hide Explanation");
} // namespace

revActionCtr::revActionCtr(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(236, 100);
    m_controls = new ControlTable(this, QSize(236, 100));
    // The getters find the controls by these names, so a name changed here must change there too.
    // The connections below use the getters and therefore have to come after the build.
    m_controls->build({
        {"endRevBtn", make<newCnvBtn>(), QRect(48, 6, 140, 34)},
        {"showExplBtn", make<newCnvBtn>(), QRect(38, 52, 160, 34), Lock::TopLeft, QString(), 0, false, false},
        {"prevRevBtn", make<Canvas>(), QRect(4, 6, 32, 32), Lock::Right | Lock::Top, QString(), 0, false, false},
        {"nextRevBtn", make<Canvas>(), QRect(200, 6, 32, 32), Lock::Right | Lock::Top},
    });
    connect(endRevBtn(), &newCnvBtn::Open, this, &revActionCtr::endRevBtn_Open);
    connect(endRevBtn(), &newCnvBtn::MouseUp, this, &revActionCtr::endRevBtn_MouseUp);
    connect(showExplBtn(), &newCnvBtn::Open, this, &revActionCtr::showExplBtn_Open);
    connect(showExplBtn(), &newCnvBtn::MouseUp, this, &revActionCtr::showExplBtn_MouseUp);
    connect(prevRevBtn(), &Canvas::Paint, this, &revActionCtr::prevRevBtn_Paint);
    connect(prevRevBtn(), &Canvas::MouseDown, this, &revActionCtr::prevRevBtn_MouseDown);
    connect(prevRevBtn(), &Canvas::MouseUp, this, &revActionCtr::prevRevBtn_MouseUp);
    connect(nextRevBtn(), &Canvas::Paint, this, &revActionCtr::nextRevBtn_Paint);
    connect(nextRevBtn(), &Canvas::MouseDown, this, &revActionCtr::nextRevBtn_MouseDown);
    connect(nextRevBtn(), &Canvas::MouseUp, this, &revActionCtr::nextRevBtn_MouseUp);
    // The explanation button's caption is the toggle's state, so it is there before the button opens.
    showExplBtn()->setCaption(kShow, false, 0, false);
    endRevBtn()->setCaption(QStringLiteral("End Review"), false, 0, false);
    // The panel starts hidden; whoever creates it has to show it.
    hide();
}

newCnvBtn *revActionCtr::endRevBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("endRevBtn"));
}
newCnvBtn *revActionCtr::showExplBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("showExplBtn"));
}
Canvas *revActionCtr::prevRevBtn() const
{
    return m_controls->get<Canvas>(QStringLiteral("prevRevBtn"));
}
Canvas *revActionCtr::nextRevBtn() const
{
    return m_controls->get<Canvas>(QStringLiteral("nextRevBtn"));
}

void revActionCtr::setExplBtn(bool visible)
{
    // Changes only the visibility; the caption, and with it the toggle's state, is kept while the
    // button is hidden.
    showExplBtn()->setVisible(visible);
}

void revActionCtr::setPrevBtn(bool visible)
{
    prevRevBtn()->setVisible(visible);
}

void revActionCtr::endRevBtn_Open()
{
    // The caption is fixed, so it can be set again without a check, unlike that of the explanation
    // button. The constructor sets the same text.
    endRevBtn()->setCaption(QStringLiteral("End Review"), false, 0, false);
}

void revActionCtr::endRevBtn_MouseUp(int, int)
{
    endRevBtn()->hndlMouseUp();
    Q_EMIT endRevClicked();
}

void revActionCtr::showExplBtn_Open()
{
    // A host may have set the caption before the button first showed; that caption stays.
    if (showExplBtn()->myCaption.isEmpty())
        showExplBtn()->setCaption(kShow, false, 0, false);
}

void revActionCtr::showExplBtn_MouseUp(int, int)
{
    newCnvBtn *b = showExplBtn();
    b->hndlMouseUp();
    // Read before the caption is flipped, since it tells what this click asks for. Any caption
    // other than kShow counts as a request to hide and turns back into kShow.
    const bool show = b->myCaption == kShow;
    b->setCaption(show ? kHide : kShow, false, 0, false);
    b->update();
    // Raised last, so a host that looks at the caption while handling the signal finds the new
    // one. From "Show Explanation", the signal carries "show" and the button already reads "Hide
    // Explanation".
    Q_EMIT showExplClicked(show ? QStringLiteral("show") : QStringLiteral("hide"));
}

void revActionCtr::paintArrow(QPainter &g, Canvas *arrow, int index, const QString &picture)
{
    // The pressed picture has the plain one's name with "Pressed" added, as in "L_arrow" and
    // "L_arrowPressed", so both must exist for each arrow.
    const QImage pic = PanelPictures::picture(isArrowPressed[index] ? picture + QStringLiteral("Pressed") : picture);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole picture is stretched over the canvas, whatever the picture's own size.
    g.drawImage(QRect(QPoint(0, 0), arrow->size()), pic, pic.rect());
}

void revActionCtr::pressArrow(Canvas *arrow, int index, bool down)
{
    isArrowPressed[index] = down;
    // Draws at once instead of waiting for the event loop, so the released arrow is on screen
    // before the host starts its work on the click signal.
    arrow->repaint();
}

void revActionCtr::prevRevBtn_Paint(QPainter &g)
{
    paintArrow(g, prevRevBtn(), 0, QStringLiteral("L_arrow"));
}
void revActionCtr::nextRevBtn_Paint(QPainter &g)
{
    paintArrow(g, nextRevBtn(), 1, QStringLiteral("R_arrow"));
}
void revActionCtr::prevRevBtn_MouseDown(int, int)
{
    pressArrow(prevRevBtn(), 0, true);
}
void revActionCtr::nextRevBtn_MouseDown(int, int)
{
    pressArrow(nextRevBtn(), 1, true);
}

void revActionCtr::prevRevBtn_MouseUp(int, int)
{
    pressArrow(prevRevBtn(), 0, false);
    Q_EMIT prevRevClicked();
}

void revActionCtr::nextRevBtn_MouseUp(int, int)
{
    // The flag is cleared before the signal, so the arrow does not stay drawn as pressed while the
    // host moves on.
    pressArrow(nextRevBtn(), 1, false);
    Q_EMIT nextRevClicked();
}
