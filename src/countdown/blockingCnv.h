#pragma once

#include "controls/expandingCanvas.h"

// An answer row's door in the countdown game: a narrow strip left of the row
// that slides shut over it with a slam. Shut, it covers the row at whatever
// width the window gives the row.
class blockingCnv : public expandingCanvas
{
    Q_OBJECT
public:
    explicit blockingCnv(QWidget *parent = nullptr);

    int index = 0;

    // The width that covers the row at the window's present size.
    void setCoverWidth(int width);
    // Slides the door shut.
    void shut();
    // Opens the door at once.
    void open();
    bool isShut() const { return m_shut; }

private:
    void fitCover();

    int m_coverWidth = 0;
    bool m_shut = false;
};
