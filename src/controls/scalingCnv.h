#pragma once

#include <QImage>
#include <QWidget>

#include <array>

// Shows one picture at its top-left corner, shrunk to fit inside the canvas
// with its proportions kept, never enlarged. The fit follows the canvas's size.
class scalingCnv : public QWidget
{
    Q_OBJECT
public:
    explicit scalingCnv(QWidget *parent = nullptr);

    QImage myPic2Scale;
    // While true, painting draws nothing at all.
    bool prohibitRedraw = false;

    // The width and height at which a picture of size pic fits a canvas of size canvas.
    static std::array<int, 2> fitSize(QSize pic, QSize canvas);
    // The picture as it was last drawn, at its fitted size.
    QImage scaledPicture() const { return m_scaled; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::array<int, 2> scalePict() const;

    // The picture scaled for the present size, remade only when the picture or the fit changes.
    QImage m_scaled;
    qint64 m_scaledKey = 0;
};
