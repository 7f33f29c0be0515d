#pragma once

#include "controls/VendrelWindow.h"

class Canvas;
class QLabel;
class QPushButton;
class QTextEdit;
class newCnvBtn;

// The welcome window after a launch that had something to report: the start-up
// message, the drawn title, the licence agreement, the product page and, when
// the older sandboxed edition left data behind, its transfer. "Continue",
// Return, Enter or Escape empty the start-up message and close it.
class newUserWelcomeScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open welcome window, or a new one (reading the start-up message and looking for older data).
    static newUserWelcomeScrn *instance();

    newCnvBtn *contBtn() const;
    Canvas *Canvas2() const;
    QTextEdit *reportArea() const;
    QLabel *Label1() const;
    newCnvBtn *visitSiteBtn() const;
    QLabel *Label2() const;
    QPushButton *transferDataBtn() const;
    QTextEdit *LicText() const;
    QLabel *Label3() const;

    // Draws the title (the long version, AA06A1 over a black shadow 2 points to the right and below) into g.
    static void drawTitle(QPainter &g, QSize canvas);

protected:
    void paintContent(QPainter &g) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private:
    newUserWelcomeScrn();
    // Empties the start-up message and closes the window.
    void dismiss();
    void transferDataBtn_Action();
};
