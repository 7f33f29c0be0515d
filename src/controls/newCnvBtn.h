#pragma once

#include <QWidget>

// The program's push button: a stretched button picture with a centred,
// shadowed caption. It moves 4 points right and down while pressed and back
// when the press is released, before it reports the release.
class newCnvBtn : public QWidget
{
    Q_OBJECT
public:
    explicit newCnvBtn(QWidget *parent = nullptr);

    bool isDepr = false;
    bool isActBtn = false;
    QString myCaption;
    qint64 myTxtSize = 0;
    bool useDarkBkg = false;

    // Stores caption and look; the button shows them at its next paint.
    void setCaption(const QString &caption, bool isActBtn, qint64 textSize, bool useDarkBkg);
    // Ends the pressed look: moves the button back and repaints it; does
    // nothing on a button that is not pressed.
    void hndlMouseUp();

    // Caption size for a button of the given width: 12 up to 120, 14 up to 170, else 18.
    static int getSize(int width);
    // The caption's baseline in a button of the given height for a font of the given ascent.
    static int getHgt(int height, int ascent);

Q_SIGNALS:
    // Raised once, when the button is first shown on its window.
    void Open();
    // Raised when a press on the button is released over it; a release
    // elsewhere only moves the button back.
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    bool m_opened = false;
    bool m_pressArmed = false;
};
