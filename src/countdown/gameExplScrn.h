#pragma once

#include "controls/VendrelWindow.h"

class QCheckBox;
class QLabel;
class QTextEdit;
class newCnvBtn;

// The instructions of the countdown game, shown as a sheet over the game
// window until its one button is pressed; its box "Do Not Show This Screen"
// decides whether the game opens them by itself (prNoShowCDCInstr). However
// the sheet closes, it closes as its button does.
class gameExplScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Shows the instructions over parent with the button caption ("Begin" or
    // "OK") and returns once the button has closed them.
    static void showInstructions(const QString &caption, QWidget *parent);

    gameExplScrn(const QString &caption, QWidget *parent);

    QString contBtnCaption;

    QTextEdit *TextArea1() const;
    newCnvBtn *ContBtn() const;
    QLabel *Label1() const;
    QCheckBox *NoShowCheck() const;

    // The instructions as the text area starts with them.
    static QString instructionsText();

protected:
    void paintContent(QPainter &g) override;
    void closed() override;

private Q_SLOTS:
    void ContBtn_Open();
    void ContBtn_MouseUp();
};
