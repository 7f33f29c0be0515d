#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>

class Canvas;
class ControlTable;
class PanelMedia;
class mediaManager;
class myURLLabel;
class newCnvBtn;
class Prev_NextCtr;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QTextCharFormat;
class QTextEdit;
class QTimer;
class RankSubCtr;
class revActionCtr;
class thumbNailCtr;

// Where the panel's rows and bottom controls go for one panel size. At the
// built height (730) only the row tops are recorded and nothing moves.
struct MultLayout
{
    bool moves = false;
    int quesHeight = 0; // height of the question field
    int ansHeight = 0;  // height of each answer field
    std::array<qint64, 7> vertPos{};
    QPoint enter;      // left and top of the Enter button
    QPoint showAns;    // left and top of the show-answer button
    int bottomTop = 0; // media bar and sound button
    int sndNoticeTop = 0;
    int liftedTop = 0; // time-out warning, match-case box and its label
};

// The choice question panel: edits, presents and reviews one question of the
// kinds 0, 1, 3, 4, 5, 6 and 10. The quiz editor and the test-taking window each
// embed one; it reads the current question from gCurQuiz and reports to its host
// only through its signals.
class MultCtr : public QWidget
{
    Q_OBJECT
public:
    explicit MultCtr(QWidget *parent = nullptr);
    ~MultCtr() override;

    static constexpr int kBuiltWidth = 750;
    static constexpr int kBuiltHeight = 730;

    // The placement for a panel of the given size and button widths.
    static MultLayout layoutFor(QSize panel, int enterWidth, int showAnsWidth);

    // ---- Controls ----------------------------------------------------------
    QTextEdit *quizFld(qint64 index) const;
    Canvas *ansBtn(qint64 index) const;
    QLabel *AnsPrpt(qint64 index) const;
    Canvas *correctCnv(qint64 index) const;
    Canvas *wrongCnv(qint64 index) const;
    newCnvBtn *enterBtn() const;
    newCnvBtn *showAnsBtn() const;
    QLabel *quesNumFld() const;
    QLabel *OrigNumFld() const;
    QLineEdit *stlFocus() const;
    QCheckBox *matchCaseBox() const;
    QLabel *matchCaseTxt() const;
    QLabel *timeOutWarn() const;
    QPlainTextEdit *essayFld() const;
    QLabel *essayNotice() const;
    RankSubCtr *RankTab() const;
    mediaManager *testMediaMgr() const;
    Prev_NextCtr *testPrevNextCtr() const;
    thumbNailCtr *myThumbCtr() const;
    QLabel *clickNoticeLbl() const;
    QLabel *notFoundTxt() const;
    Canvas *playSndBtn() const;
    QLabel *playSndNotice() const;
    QTimer *sndTimer() const;
    myURLLabel *myShowURL() const;
    revActionCtr *myRevActionCtr() const;
    ControlTable *controls() const { return m_controls; }

    PanelMedia *media() const { return m_media; }

    // ---- State read by hosts and tests ---------------------------------------
    quint8 btnValue(int row) const { return m_btnValue[row]; }
    qint64 curEFNum() const { return m_curEFNum; }
    bool singleSelection() const { return m_singleSelection; }
    const std::array<qint64, 7> &vertPos() const { return m_vertPos; }
    // The stored answer field (1 to 7) shown at each display position.
    const QList<qint64> &answerOrder() const { return ansOrder; }
    quint8 revStatus() const { return myRevStatus; }
    // The texts of the ticked answers, gathered for speech in review.
    const QStringList &correctAnswersToSpeak() const { return speakCorAns; }

    // ---- Presenting, answering and review (a test or a graded take) -------------
    // Lays the current take position's question of gCurQuiz out for the panel mode:
    // 0 first showing, 2 revisiting, 4 the unanswered pass, 12 and 13 the reviews.
    void setTestQues(quint8 mode);
    // Hands the answer over: checks it (unless skipCheck, when a time limit ended),
    // stores it for the take position ("*Time" when it comes out empty), clears the
    // panel and raises hndlEnterClicked. The host lays out the next question while
    // handling that event, so it must not clear the panel afterwards.
    void sendUserAnswers(bool skipCheck);
    // The answer string of the question on screen, as stored for its kind.
    QString setUserAnswers() const;
    // True when the entry may be handed over; otherwise says what is missing.
    bool verifyInput();
    // The Enter button and the Return and Enter keys: closes the viewers, hides the
    // buttons and, while the test runs, hands the answer over.
    void hndlEnter();
    // Builds the display order of a choice question's answers.
    void setAnsOrder();
    // Speaks the question and what belongs to the panel mode, unless skip or speech is off.
    void doSpeakStart(bool skip);
    // Speaks the question with its answers or rubric points, interrupting other speech.
    void doSpeakQues();
    // Stops a playing sound and closes an open media viewer (the host leaves the question).
    void checkOpenPicScrn();
    // Closes the media viewer and forgets it.
    void hndlClosingPicScrn();
    // Ticks the correct rows and crosses the wrong given ones (elements 0 to last of
    // the given answer); false when the key or the answer names a row that is not there.
    bool showCorrectAnsMC(const QStringList &answers, qint64 last);
    // Marks a typed answer against the accepted ones.
    void showCorrectAnsSA(const QStringList &answers);
    // Shows the right order with the misplaced items marked.
    void showCorrectAnsRank();

    // ---- Answer key and entry checks ------------------------------------------
    // The first fault of a choice question, or empty when it is sound.
    QString verifyMCEntry();
    // The answer key: seven tokens, "x" for an empty answer, else its mark.
    QString setAnsArray() const;
    // Turns the answer of the row over (a single-answer question drops the others).
    void setAnsBtn(qint64 row);
    // Sets the marks from a stored key split at ","; an empty key changes nothing.
    void getAnsArray(const QStringList &key);
    // The first fault of a short-answer or essay question, or empty.
    QString verifySAEntry(bool needAnswer);
    // The points rule of a choice question, or empty.
    QString verifyAnsVsPts(qint64 points);
    // The points rule of a short answer with several required answers, or empty.
    QString verifySAPts(qint64 points);
    // The first fault of a rank-order question (its empty items are removed), or empty.
    QString verifyRankEntry();
    // Rows whose mark is on.
    int numBtnsSelected() const;
    // Answer fields that hold any text.
    int numAnsFldsAvail() const;

    // ---- Styled text -----------------------------------------------------------
    // Each acts on the selection of every field (in editing only the current one has one).
    void setSelBold();
    void setSelItalic();
    void setSelULine();
    void setSelPlain();
    void setSelFont(const QString &font);
    void setSelSize(qint64 size);
    void setSelColor(const QColor &colour);
    // Selects the whole text of every field, or of the current field only.
    void setSelectAll(bool allFields);
    // Replaces the current field's selection with the text.
    void insertChar(const QString &text);
    // The current field's selected text.
    QString getSelection() const;
    // The font of the current field's selection.
    QString getCurFont() const;
    // 0 upper, 1 lower, 2 title case of the current field's selection (all of it when none).
    void hndlChangeCase(quint8 how);
    // One find step through the fields from gMyFind's place, replacing the found text
    // first when replace is not empty; true when a match is selected.
    bool findAString(const QString &search, const QString &replace);
    // Puts the preferences' default style on all the fields' text.
    void updateCurrentDisplay();

    // ---- Set-up and resets ------------------------------------------------------
    // Lays the panel out for editing a question of the kind.
    void myCreateSetup(quint8 kind);
    // Shows the essay field under the shown rows (rubric) or the question, or hides it.
    void showHideEssayFlds(bool show, bool rubric);
    // Answer fields 1 and 2 become "True" and "False".
    void doTF();
    // The plain text of a field.
    QString getQuizFldContents(quint8 index) const;
    // Nothing: spelling is checked as the author types.
    void initSpellingFlds() {}
    // Empties the fields with the default style and the essay, optionally dropping the marks.
    void clearAll(bool clearMarks);
    // Empties the answers and the essay and drops the marks.
    void ClearAnswers();
    // Hides the answer buttons and the review marks.
    void hideAllBtns();
    // Hides the review marks and puts them back at rest.
    void hideCnvsOnly();
    // Empties the eight fields and gives them the default style.
    void initEFStyles();

    // The key handling shared by the fields, the key field and the panel; true when handled.
    virtual bool hndlKeyDown(const QString &key, qint64 source);

Q_SIGNALS:
    void hndlEnterClicked(bool entered);
    void makeQuizDirty();
    void openExplView();
    void setSelStyle(const QString &font, bool bold, bool italic, bool underline, const QVariant &colour, qint64 size);
    void startSoundPlaying();
    void resizeMyParent();
    void answerChosen();
    void suspendQuesTimer();
    void endReview();
    void revArrowClicked(bool forward);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void Event_Open();
    void setCtrlPositions();

    // Handlers of the controls.
    void ansBtn_Paint(int row, QPainter &g);
    bool ansBtn_MouseDown(int row);
    void correctCnv_Paint(QPainter &g);
    void wrongCnv_Paint(QPainter &g);
    void quizFld_GotFocus(int index);
    bool quizFld_KeyDown(int index, const QString &key);
    void quizFld_SelChange(int index);
    bool quizFld_DropObject(int index, const QString &file);
    bool essayFld_KeyDown(const QString &key, bool cmdDown);
    bool stlFocus_KeyDown(const QString &key);
    void showAnsBtn_MouseUp();

    // Restoring and marking a given answer (modes above 0).
    QStringList givenAnswer();
    void showRevBtns();
    void showRevAns();
    void showRevEssay();
    void checkForExpl();
    void placeMark(Canvas *mark, int row);
    // Speech of what is chosen, typed or correct.
    void doSpeakMCSelected(const std::array<quint8, 7> &selection);
    void doSpeakSASelected(const QStringList &answers);
    void doSpeakCorAns();
    // Media and link of the question on screen.
    void hndlShowingMedia(const QString &names);
    void setURL();
    // Fields for a test: display fields read-only, none taking drops.
    void setFieldsForTest(bool testing);
    void loadField(int index, const QString &stored);

    // The default style list (the preferences' own, once the panel has opened).
    QStringList *styles() const;
    void clearUnSelBtns(int keep);
    void applyToSelections(const std::function<void(QTextEdit *)> &apply);
    void toggleOnSelections(const std::function<bool(const QTextCharFormat &)> &has,
                            const std::function<void(QTextCharFormat &, bool)> &set);
    // Every answer button back to not chosen.
    void unchooseAll();

    ControlTable *m_controls = nullptr;
    std::array<QTextEdit *, 8> m_quizFld{};
    std::array<Canvas *, 7> m_ansBtn{};
    std::array<QLabel *, 7> m_ansPrpt{};
    std::array<Canvas *, 7> m_correctCnv{};
    std::array<Canvas *, 7> m_wrongCnv{};
    mediaManager *m_mediaMgr = nullptr;
    QTimer *m_sndTimer = nullptr;

    // Panel state.
    std::array<quint8, 7> m_btnValue{};
    qint64 m_curEFNum = 0;
    bool m_singleSelection = false;
    QStringList *m_myStyles = nullptr;
    qint64 theType = 0;
    QList<qint64> ansOrder;
    quint8 myRevStatus = 0;
    QStringList speakCorAns;
    std::array<qint64, 7> m_vertPos{};
    bool answersSent = false;
    PanelMedia *m_media = nullptr;
    bool m_opened = false;
    int m_focusTakenFor = -1; // a field made current before its focus arrived
};
