#pragma once

#include "controls/VendrelWindow.h"
#include "platform/http/VersionCheck.h"

#include <QImage>
#include <QStringList>

#include <array>
#include <functional>

class Canvas;
class MenuBar1;
class QFrame;
class QTimer;
class StartButton;
class newCnvBtn;
class nwsCheckBox;

// The start window: the program's first window and the hub from which every
// activity opens. Eight painted start buttons, five of them behind the
// administrator password; the practice-mode and speech switches; the essays
// waiting and the sample download buttons; the opening checks (start-up
// message, essays, backup due, update check); and the main menu bar.
class StartScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The windows the start window opens. A window not built yet has no entry:
    // the button or menu command that would open it stays disabled.
    struct Targets
    {
        std::function<void()> testSelection;                      // "Take A Test": a new test selection window
        std::function<void()> editor;                             // "Create/Edit A Test": the quiz editor
        std::function<void()> names;                              // "Add/Delete Names"
        std::function<void()> scoresByTest;                       // "See Scores By Test"
        std::function<void()> scoresByStudent;                    // "See Scores By Student"
        std::function<void()> preferences;                        // the preferences window, modal over the start window
        std::function<void(int topic)> help;                      // a new help window at a topic (0: the index)
        std::function<void()> addName;                            // "Add My Own Name", modal
        std::function<void()> essays;                             // the essay grading window
        std::function<void()> samples;                            // the sample download window
        std::function<void()> welcome;                            // the welcome window
        std::function<void()> backup;                             // the backup window (starts a backup when new)
        std::function<void(const QStringList &lines)> newVersion; // the new-version window
        std::function<void()> about;                              // the About box
        std::function<void()> emailSettings;                      // the outgoing e-mail settings, modal
        std::function<bool()> olderEditionFound;                  // data of the older sandboxed edition exists
        std::function<void()> olderEditionTransfer;               // asks, then takes that data over
    };
    // The program's own targets: the windows built so far (each window adds its line).
    static Targets programTargets();
    // The targets every new start window uses: programTargets() unless a test replaced them.
    static Targets &targets();

    // The start window: the open one, or a new one, built and shown, when none is open.
    static StartScrn *instance();
    // Makes the start window the one every main window shows again when it closes.
    static void makeHub();

    std::array<QString, 8> startBtnCaptions;
    int inWhichBtn = -1;
    bool userSelectedUpgrade = false;

    StartButton *startBtn(int index) const;
    Canvas *Canvas1() const;
    nwsCheckBox *practModeBox() const;
    nwsCheckBox *soundOnBox() const;
    newCnvBtn *gradeEssayBtn() const;
    QFrame *Separator1() const;
    newCnvBtn *downloadSamplesBtn() const;
    QTimer *startTimer() const { return m_startTimer; }
    QTimer *quitStatusTimer() const { return m_quitStatusTimer; }

    // The administrator gate: true when the caller may go on (no password set,
    // "Don't ask again this session" holds, or the password was given).
    bool AllowContinue();
    // Counts the essays waiting to be graded and captions or hides the essay button.
    void checkForEssays();
    // Says whether speech is on, without cutting short what is being spoken.
    void doSpeak();
    // Sends the update check; its outcome arrives later on this window.
    void sendUpdateRequest();

protected:
    void paintContent(QPainter &g) override;
    bool event(QEvent *e) override;

private Q_SLOTS:
    void startBtn_MouseEnter(int index);
    void startBtn_MouseExit(int index);
    void startBtn_Paint(int index, QPainter &g);
    void startBtn_MouseDown(int index);
    void startBtn_MouseUp(int index);
    void Canvas1_Paint(QPainter &g);
    void Canvas1_MouseUp();
    void startTimer_Action();
    void practModeBox_Open();
    void practModeBox_MouseUp();
    void soundOnBox_Open();
    void soundOnBox_MouseUp();
    void gradeEssayBtn_MouseUp();
    void quitStatusTimer_Action();
    void checkVersSocket_Finished(const VersionCheck::Result &result);
    void downloadSamplesBtn_Open();
    void downloadSamplesBtn_MouseUp();

private:
    StartScrn();
    // Start button index's look, plain or lit, as drawn for its caption, size and font.
    const QImage &lookOf(int index, bool lit);
    void Event_Open();
    void Event_Activate();
    void SetScrnTitle();
    void setBtnCaptions();
    void AddMenuHandlers();
    // What a start button opens; empty for a window not built yet.
    std::function<void()> buttonTarget(int index) const;

    Targets m_targets;
    MenuBar1 *m_menuBar;
    QTimer *m_startTimer;
    QTimer *m_quitStatusTimer;
};
