#pragma once

#include "controls/VendrelWindow.h"

#include <functional>

class Canvas;
class QTimer;
class tsClass;
class tsName;
class tsTest;

// The test selection window: a student picks a class, his or her name (with
// the student password where one is set) and a test, in three list panes that
// lie side by side and slide into view one after the other; the choice then
// becomes the test taker gCurTester and the test window opens on the quiz.
class testSelectionScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // What opens the test window once the test taker is set: it gets the quiz's
    // folder tag (QuizFolderTag) and reads the quiz file name from gCurTester.
    using TestWindowOpener = std::function<void(const QString &folderTag)>;
    // Where the test window hooks in: the test-taking window, unless a test replaces it;
    // while none is set, a chosen test opens nothing.
    static TestWindowOpener &testWindowOpener();

    testSelectionScrn();

    QString curSelClass;
    QString curStID;
    QString curSelTest;
    QString curSelTag; // the folder tag of curSelTest
    qint64 curView = 0;
    qint64 targetLeft = 0;
    qint64 viewInc = 0;

    tsClass *selCtr1() const;
    tsName *selCtr2() const;
    tsTest *selCtr3() const;
    Canvas *RArrow() const;
    Canvas *LArrow() const;
    Canvas *cancel() const;
    QTimer *animateTimer() const { return m_animateTimer; }

    // Slides on to the next view.
    void advanceView();
    // Shows "< Back" past the first view, and "Next >" while the list in view holds a choice.
    void setVisibles();
    // Acts on a choice of the list in view; an empty value stands for the choice stored.
    void hndlSelection(const QString &value, const QString &folderTag);
    // Makes the test taker of the chosen student and test and hands the take to the test window.
    void startTheTest(const QString &folderTag);

protected:
    void paintContent(QPainter &g) override;
    void closed() override;
    void keyPressEvent(QKeyEvent *e) override;

private Q_SLOTS:
    void selCtr1_LBSelection(const QString &className, bool doubleClick);
    void selCtr1_enterPressed(const QString &className);
    void selCtr2_LBSelection2(const QString &student, bool doubleClick);
    void selCtr2_enterPressed(const QString &student);
    void selCtr3_LBSelection3(const QString &name, const QString &tag, bool doubleClick);
    void selCtr3_enterPressed(const QString &name, const QString &tag);
    void RArrow_Paint(QPainter &g);
    void RArrow_MouseUp();
    void LArrow_Paint(QPainter &g);
    void LArrow_MouseUp();
    void animateTimer_Action();
    void cancel_Paint(QPainter &g);
    void cancel_MouseUp();

private:
    // Shows or hides "Next >" for the choice a list reported.
    void showRArrow(bool shown);
    // True when the student may go on: no password, or the student's or the administrator's given.
    bool studentPasses(qint64 studentNumber);

    QTimer *m_animateTimer;
    bool m_handedOver = false;
    // The list in view has reported a choice since the view was stepped to: "Next >" offers it.
    bool m_choiceInView = false;
};
