#pragma once

#include <QWidget>

class ControlTable;
class myMovPlayer;

// A 400 x 400 pane holding one movie player, for windows that show a movie in place.
class MovieCtr : public QWidget
{
    Q_OBJECT
public:
    explicit MovieCtr(QWidget *parent = nullptr);

    myMovPlayer *MoviePlayer1() const;

private:
    ControlTable *m_controls;
};
