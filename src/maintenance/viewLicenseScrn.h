#pragma once

#include "controls/VendrelWindow.h"

class QTextEdit;

// The licence-agreement viewer ("EULA"): the agreement as formatted text; a
// click on it closes the window.
class viewLicenseScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open viewer brought to the front, or a new one, shown.
    static viewLicenseScrn *showLicense();

    QTextEdit *mText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    viewLicenseScrn();
};
