#pragma once

#include "controls/VendrelWindow.h"

#include <QString>

class HTMLField;
class HelpBar;
class HelpViewer;
class QLabel;
class indexCtnr;
class newCnvBtn;

// The help window: the help index beside the page viewer. Every request makes
// a new window (several may be open); it opens on the index alone (topic 0) or,
// with the index hidden, on the page of a help index row (HelpTopics.h). Pages
// come from the help server, or from the local help folder when none is set;
// FAQ pages open in the system browser; Print and "Open In Default Browser"
// use the local copy of the page shown.
class helpScrn2 : public VendrelWindow
{
    Q_OBJECT
public:
    // Builds the window on a help topic number; the caller shows it.
    explicit helpScrn2(int topic);

    // A new help window on topic, shown beside the caller's; the one call every
    // window's Help command makes.
    static helpScrn2 *showTopic(int topic);

    indexCtnr *myIndexCtnr() const;
    HelpViewer *myHTML() const;
    newCnvBtn *hideBtn() const;
    newCnvBtn *closeBtn() const;
    HTMLField *stylFld() const;
    QLabel *errLbl() const;

    // Shows one page (a name of the help index table): a FAQ page in the system
    // browser, any other in the viewer.
    void getHelpText(const QString &page);
    // Switches between the index shown and the index hidden.
    void setVisibles();
    // Prints the content of stylFld with the kept page setup.
    void printMe();

    // The page the viewer completed last; empty before the first.
    QString curDocName;
    // True while the index pane is shown.
    bool indexVisible = true;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Event_Open();
    void AddMenuHandlers();
    void myIndexCtnr_linkClicked(const QString &page);
    void myHTML_DocumentComplete(const QString &address);
    void myHTML_Error(int number, const QString &message);
    void hideBtn_MouseUp();
    void closeBtn_Open();
    void closeBtn_MouseUp();
    void _FilePrint_Action();
    void _FileOpenInDefaultBrowser_Action();
    // The local copy of the current page, or empty after the caution was shown.
    QString localCopyOrCaution() const;

    HelpBar *m_bar;
    QString m_serverPage; // the page asked of the server last, until it loads or fails
};
