/*
 * Builds a see-through pane around one movie player, which the control table creates and later
 * hands back by name, so both places must spell "MoviePlayer1" alike.
 */
#include "panels/MovieCtr.h"
#include "panels/myMovPlayer.h"
#include "platform/widgets/ControlTable.h"

MovieCtr::MovieCtr(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 400, 400);
    m_controls = new ControlTable(this, QSize(400, 400));
    m_controls->build({
        {"MoviePlayer1", make<myMovPlayer>(), QRect(10, 10, 380, 340), Lock::All},
    });
}

myMovPlayer *MovieCtr::MoviePlayer1() const
{
    return m_controls->get<myMovPlayer>(QStringLiteral("MoviePlayer1"));
}
