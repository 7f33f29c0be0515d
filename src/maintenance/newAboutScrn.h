#pragma once

#include "controls/VendrelWindow.h"

class Canvas;
class QLabel;
class QPushButton;
class QTextEdit;

// The About box: the icon, the long and short versions with the build number,
// the credits, the copyright notice, the first-launch date and "View License".
// Alt-clicking the icon names the toolkit and its version.
class newAboutScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open About box brought to the front, or a new one, shown.
    static newAboutScrn *showAbout();

    // "v. 2019.1(5)": the short version and the build number.
    static QString versionLine();
    // "First Launch: " and the first launch's date in the system's short date format.
    static QString firstLaunchLine();

    Canvas *Canvas1() const;
    QTextEdit *CreditsTxt() const;
    QLabel *firstLaunchInfo() const;
    QLabel *Label1() const;
    QLabel *NameTxt() const;
    QPushButton *licenseBtn() const;
    QLabel *VersTxt() const;

protected:
    void paintContent(QPainter &g) override;

private:
    newAboutScrn();
    void Canvas1_MouseUp();
};
