#pragma once

#include "controls/VendrelWindow.h"
#include "model/viewFilter.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

class Canvas;
class CreateMenu;
class ExplCtr;
class MatchCtr;
class MatchInstrCtr;
class MultCtr;
class Prev_NextCtr;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class StyleCtr;
class SurveyCtr;
class UpDownArrows;
class vdrQuiz;
class mediaManager;
class newCnvBtn;
class nwsCheckBox;

// The quiz editor: one quiz (gCurQuiz), one question at a time, in the panel of
// its kind, with the control column on the right (counter, kind and category
// menus, attachment toggles, points, difficulty and the points lock). There is
// one editor at a time; it takes the start window's place and shows the start
// window again when it closes.
class create2 : public VendrelWindow
{
    Q_OBJECT
public:
    // The open editor, or a new one (built, opened on a new quiz, not yet shown).
    static create2 *instance();
    // The open editor, or nullptr when none is open.
    static create2 *openEditor();

    // ---- Window state ---------------------------------------------------------
    bool prohibitSet = false;
    qint64 holdCurQuesNum = 0;
    QPointer<QWidget> specWin;
    QPointer<QWidget> findWin;
    QString myFindStr;
    bool questionDirty = false;
    bool quizDirty = false;
    QImage defaultMediaPic;
    bool createIsSetClick = false;
    viewFilter curViewFilter;
    QList<qint64> filteredViewList;
    qint64 filteredViewCt = 0;
    QList<bool> isArrowPressed = {false, false};

    // ---- Controls -------------------------------------------------------------
    MultCtr *MultTab() const;
    MatchCtr *MatchTab() const;
    Canvas *backingCnv() const;
    Canvas *prevBtn() const;
    Canvas *nextBtn() const;
    QLabel *StaticText1() const;
    QLineEdit *QCtFld() const;
    newCnvBtn *NewBtn() const;
    newCnvBtn *closeBtn() const;
    QComboBox *QTypeMenu() const;
    nwsCheckBox *ExplBtn() const;
    nwsCheckBox *pictBtn() const;
    Canvas *seePict() const;
    QLabel *StaticText2() const;
    newCnvBtn *paramBtn() const;
    QLabel *mediaNmDisplay() const;
    QLabel *paramWarning() const;
    QLabel *StaticText4() const;
    QComboBox *QCatMenu() const;
    Canvas *titleCnv() const;
    Prev_NextCtr *createPrevNext() const;
    nwsCheckBox *urlBtn() const;
    QPushButton *filtersBtn2() const;
    QLabel *ptsPrompt() const;
    QLineEdit *PtsFld() const;
    UpDownArrows *PtsUpDown() const;
    QLineEdit *diffFld() const;
    UpDownArrows *DiffUpDown() const;
    QLabel *diffPrompt() const;
    ExplCtr *ExplTab() const;
    StyleCtr *myStyleCtr() const;
    SurveyCtr *SurveyTab() const;
    MatchInstrCtr *myMatchInstr() const;
    QTimer *initTimer() const { return m_initTimer; }
    QTimer *callSaveTimer() const { return m_callSaveTimer; }
    QTimer *getFileClickedTimer() const { return m_getFileClickedTimer; }
    QTimer *checkBUTimer() const { return m_checkBUTimer; }

    // ---- The question cycle ---------------------------------------------------
    // Shows the current question of gCurQuiz: its fields, its kind's panel, its
    // points and difficulty, the lock and the arrows.
    void displayNextQuestion();
    // Loads the current question into the panels, toggles, menus and counter.
    void getCurrentQ();
    // Shows the panel and controls of kind and hides the others (any other value changes nothing).
    void setTabVisibility(quint8 kind);
    // Stores what the panels show into the current question, with points, category and difficulty.
    void setCurQuestion();
    // Back to a blank question of the current kind (keep false) or marks the one on screen changed.
    void initSettings(bool keep);
    // Points and difficulty fields and steppers for the question just shown: "1" when reset,
    // else the stored values; "0", read-only, for a survey question.
    void initPts(bool reset);
    void initDiff(bool reset);
    // Marks the question and the quiz changed.
    void setDirtys();
    // The entry check of the question on screen: true when it may be left.
    bool verifyCurQ();
    // Stores a changed question after its entry check; false when the check failed.
    bool updateQuesBeforeParams();
    // Shows or hides the previous and next arrows.
    void setArrowVisibility();
    // True unless the current question (or its match group) is the quiz's last.
    bool getLastQState();
    // Checks and stores the question on screen, then shows the next (forward) or the
    // previous one; a match group is passed over whole; Option asks for a number.
    void changeQues(bool forward);
    // One step along the view filter's list (a match group counts as one step).
    void incrementFilterCt();
    void decrementFilterCt();
    // Fills the view filter's list from curViewFilter (empty when it is inactive) and
    // puts the position on the current question, or on the last entry before it.
    void rebuildFilterList();

    // ---- Adding, deleting and clearing ------------------------------------------
    // Checks and stores the current question, then adds a blank question at the end
    // (neither flag), after the current one (insert) or a copy at the end (duplicate).
    void newQues(bool insert, bool duplicate);
    // Asks, then deletes the current question or match group (a quiz keeps one question).
    void deleteQues();
    // Asks, then blanks what the editor shows of the current question; true when cleared.
    bool clearQues();
    // Blanks the panel of the current kind and resets the per-question controls.
    void hndlClearing();

    // ---- The quiz -------------------------------------------------------------
    // Makes a new quiz "Untitled.vdr2" with one blank question current and shows it.
    void initNewQuiz();
    // Rebuilds the category menu from the quiz's category set.
    void setUpCatMenu();
    // Shows the current question's media, or the no-media picture.
    void myShowMedia();
    // Ticks "Include URL" when the current question has a web address.
    void setURLBtn();
    // Saves the quiz (asking for a file for Save As or an untitled quiz); true when written.
    bool hndlSave(bool saveAs);
    // True when the database holds scores under the quiz's name and the author cancels the save.
    bool checkHasScores(const QString &name);
    // Asks whether to save the changes; true when the editor may close (closing) or go on.
    bool askSave(bool closing);

    // ---- Quiz files, recent quizzes, the menu commands and question copies -----
    // Lets the author choose a quiz in the quiz chooser and opens it; nothing chosen
    // keeps the current quiz. fromOpen: File > Open (no "Create A New Quiz").
    void getSelectedQuiz(bool fromOpen);
    // Shows the quiz just made current from its file; false when its locking
    // password was not given (the caller then drops the quiz and closes the editor).
    bool displayOpenedQuiz();
    // True when the current quiz may be opened: no lock, the administrator's
    // password, or its own password typed at the prompt.
    bool checkLockingPW();
    // File > Append Quiz: adds the questions of a chosen quiz file to the current quiz.
    void askAppend();
    // Called by the import wizard once it has added questions: shows question 1, changed.
    void FinishImportAndShow();
    // Rebuilds File > Open Recent from the recent-quiz list.
    void SetUpRecentsMenu();
    // Opens the recent quiz name (from the quizzes folder or one of its sub-folders);
    // "Clear Menu..." empties the list.
    void HndlOpenRecent(const QString &name);
    // Edit > Copy Question: writes the question on screen into a question copy file.
    void copyCurQToClip();
    // The attributes of the question copy file of the question on screen, in file order.
    QList<std::pair<QString, QString>> copyAllQs(quint8 kind);
    // Edit > Paste Question: reads a question copy file into the blank question on screen
    // and deletes the file.
    void pasteNewQFromClip();
    // Puts the question of a copy file's attributes into the current question and shows it;
    // false (after saying why) when they hold no question this quiz can take.
    bool parseXMLClip(const QList<std::pair<QString, QString>> &attributes);
    // The enabling pass of the menu bar.
    void Event_EnableMenuItems();
    // Saves the quiz once the parameters window has set its parameters (the save
    // timer's work); true when written.
    bool saveAfterParams();

    // The parameters window, shown modally within the editor; it sets the quiz's
    // parameters (paramsSet) when the author saves there, and may start
    // callSaveTimer. Registered by the parameters window; until then a quiz whose
    // parameters are not set cannot be saved.
    static std::function<void(create2 *editor)> &paramsWindow();
    // The parameters window of the program (ParamsScrn2), which paramsWindow holds unless a test replaces it.
    static std::function<void(create2 *editor)> defaultParamsWindow();
    // The folder question copies are kept in.
    static QString copyFolder();

    // ---- Editing commands, attachments, style bar and media ---------------------
    // One find step in the question on screen (an empty replace only finds); when
    // nothing more is found there, the search goes on through gMyFind.
    void hndlFind(const QString &find, const QString &replace);
    // Shows the current question afresh and runs a find step in it; returns the
    // current question index when the step stopped.
    qint64 chgQuesGlobalfind(const QString &find, const QString &replace);
    // Shows the current question again after a quiz-wide replacement, marked changed.
    void hndlReplaceAllDone();
    // Changes the case of the selection: 0 upper, 1 lower, 2 title case.
    void passChangeCase(quint8 how);
    // Inserts text into the visible pane, or makes it the waiting macro button's text.
    void insertSpecChar(const QString &text);
    // Hides the palette the editor last opened.
    void SetSpecClosed();
    // Selects all of the visible pane's field (allFields: every field of the choice panel).
    void hndlSelectAll(bool allFields);
    // The visible pane's selected text; empty when none is visible.
    QString getSelectedText() const;
    // Speaks the current question.
    void doSpeak();
    // Checks the question on screen, stores it when changed, then opens the printed
    // document window on the quiz (300 ms later, from the event loop).
    void hndlPrinting();
    // Opens the printed document window; the current question index comes back when it closes.
    void showPrintScrn();
    // Sets the quiz's current question index back to the one kept before printing.
    void printFinished();

    // ---- Editor tools (create2Tools.cpp) -----------------------------------------
    // The name of a question kind (0 to 10) as the kind menu shows it; empty for another value.
    static QString kindName(quint8 kind);
    // The Find command: checks the question on screen, refuses while a view filter
    // is in force, else opens a new find window (closing the earlier one) and keeps it in findWin.
    void openFindWindow();
    // The view filter button: checks and stores the question on screen, has the author
    // edit curViewFilter in the view filters window, then shows the first question that
    // passes (or the quiz's first question when no filter is left).
    void applyViewFilters();
    // Ends any filtered view: no filter, no list, and the button's off icon.
    void endFilteredView();

protected:
    void paintContent(QPainter &g) override;
    bool canClose() override;
    void closed() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void backingCnv_Paint(QPainter &g);
    void titleCnv_Paint(QPainter &g);
    void seePict_Paint(QPainter &g);
    void prevBtn_Paint(QPainter &g);
    void nextBtn_Paint(QPainter &g);
    void showLockCnv_Paint(QPainter &g);
    void showLockCnv_MouseUp();
    void closeBtn_MouseUp();
    void QTypeMenu_Change(int row);
    void QCatMenu_Change(int row);
    void PtsUpDown_Up();
    void PtsUpDown_Down();
    void DiffUpDown_Up();
    void DiffUpDown_Down();
    void diffFld_TextChange(const QString &text);
    void arrow_MouseDown(int which);
    void arrow_MouseUp(int which);

private:
    // Editing commands, attachments, style bar and media (create2Edit.cpp).
    void connectEditing();
    void AddEditingMenuHandlers();
    void ExplBtn_MouseUp();
    void ExplTab_setExpl();
    void ExplTab_hndlDelete();
    void ExplTab_explCancelled();
    // An explanation pane still open when its question is stored is kept with that
    // question, as its "Add" does, and closes.
    void keepOpenExplanation();
    void pictBtn_MouseUp();
    void paramBtn_MouseUp();
    void urlBtn_MouseUp();
    void setSelStyle_toBar(const QString &font, bool bold, bool italic, bool underline, const QVariant &colour,
                           qint64 size);
    // Hands a style command to the visible pane (explanation, choice, survey), then marks the change.
    void routeStyle(const std::function<void(ExplCtr *)> &expl, const std::function<void(MultCtr *)> &mult,
                    const std::function<void(SurveyCtr *)> &survey);
    void myStyleCtr_setFont(const QString &font);
    void myStyleCtr_showSpec(bool forMacro);
    // Opens a further special-character palette and makes it the one the editor follows.
    void openSpecPalette();
    void myStyleCtr_macroClicked(int index);
    void showMediaPicture(const QImage &picture);
    void myMediaMgr_displayCancel();
    // Ends what Speak Item is reading: the question it reads is leaving the screen.
    void endItemSpeech();
    bool m_itemSpeaking = false; // Speak Item started speech that may still be heard
    qint64 m_globalShown = 0;    // counts the questions a whole-quiz find has shown

    create2();
    Canvas *showLockCnv() const;
    void buildColumn();
    void connectControls();
    void AddMenuHandlers();
    void Event_Open();
    bool Event_CancelClose();
    void Event_Close();
    // Shows "0" read-only for a survey question, else "1" (reset) or the stored value.
    void initStepField(QLineEdit *field, UpDownArrows *stepper, bool reset, qint64 stored, bool stepperOn);
    // True to refuse the key (anything but a digit, with a beep).
    bool digitKeyDown(const QString &key);
    void setTitleFromQuiz();
    // Shows the media of names (tab-separated), or the no-media picture when there are none.
    void showMediaNames(const QString &names);
    // Leaves no question showing in the column: no counter, no arrows, no media.
    void hideQuestionPlace();
    void setMultiQ();
    void setSA_EssayQ();
    void setRankQ();
    void fitPtsPrompt();
    void getMatchQ();
    void setMatchQ();
    void getSurveyQ();
    void setSurveyQ();
    // Keeps match groups whole when the current record's kind changes from or to Matching.
    void regroupForKind(quint8 was, quint8 kind);

    // ---- Quiz files and menu commands (create2Files.cpp, create2Menus.cpp) ----
    enum class Opened { Shown, Refused, Locked };
    // Reads the quiz file at path and makes it current when it may be shown.
    Opened openQuizFile(const QString &path);
    void setUpFileCommands();
    void addFileMenuHandlers();
    // The parameters window for a save; true when the author saved the parameters there.
    bool runParamsForSave();
    // Asks about unsaved changes when there are any; true when the command may go on.
    bool mayReplaceQuiz();
    void initTimer_Action();
    void getFileClickedTimer_Action();
    void callSaveTimer_Action();
    void checkBUTimer_Action();
    std::weak_ptr<vdrQuiz> m_paramsQuiz; // the quiz the parameters window was opened for
    // The quiz this editor opened or made: the one it lists among the recent quizzes.
    // gCurQuiz may be another (a take leaves its quiz current for its reviews).
    std::shared_ptr<vdrQuiz> m_ownQuiz;
    // Puts the editor's own quiz on the recent list (an untitled quiz is never listed).
    void listOwnQuizAsRecent();

    CreateMenu *m_menuBar = nullptr;
    mediaManager *m_mediaMgr = nullptr;
    QTimer *m_initTimer = nullptr;
    QTimer *m_callSaveTimer = nullptr;
    QTimer *m_getFileClickedTimer = nullptr;
    QTimer *m_checkBUTimer = nullptr;
    bool m_storing = false; // setCurQuestion runs: its own edits are no author's change
};
