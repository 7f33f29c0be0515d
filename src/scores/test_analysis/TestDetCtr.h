#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class Canvas;
class ControlTable;
class PrintJob;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class QTextEdit;
class StatTxt;
class TstatFld;
class printingLB;
class respFld;
class scoresCalculator;
class surveyData;
class survGraphCnv;
class vdrQuiz;

// The test analysis panel of the scores-by-test window: one test over all its
// stored takes in every class, on three pages: the statistics, the grade
// distribution and the misses per question; the share answered correctly per
// category; the totals of the answered survey questions one question at a time.
// It prints the page shown and exports the misses per question.
class TestDetCtr : public QWidget
{
    Q_OBJECT
public:
    explicit TestDetCtr(QWidget *parent = nullptr);
    ~TestDetCtr() override;

    QString locTestName;            // the loaded test's quiz file name, with ".vdr2"
    qint64 locTotalQues = 0;        // the last question index the takes record
    qint64 locTotalTakes = 0;       // the takes counted
    QList<qint64> myMissList;       // per question index: the takes that missed it
    qint64 curSurvQCt = 0;          // the position of the survey question shown in myQuesList
    QList<qint64> curTotsArray;     // the responses per choice 0 to 9 of that question
    QStringList myQuesList;         // the answered survey questions' indices ("000"), in number order
    qint64 totSurvCt = -1;          // the last index of myQuesList
    QList<qint64> catItemTotPoss;   // per category: the answers possible
    QList<qint64> catItemTotActual; // per category: the answers correct

    // The panel's own quiz, statistics and survey totals; null until loaded (the quiz also
    // when its file is missing or unreadable).
    vdrQuiz *myLocalQuiz() const { return m_quiz.get(); }
    scoresCalculator *locTestData() const { return m_testData.get(); }
    surveyData *mySurveyData() const { return m_survey.get(); }

    QTabWidget *tabPanel1() const;
    QTextEdit *DistFld() const;
    class StatTxt *StatTxt(int index) const;
    class TstatFld *TstatFld(int index) const;
    QPushButton *chgScaleBtn() const;
    QLabel *StaticText4() const;
    QLabel *StaticText8() const;
    QFrame *Separator1() const;
    printingLB *testDisplayBox() const;
    QLabel *noCatsWarn() const;
    printingLB *catDisplayBox() const;
    QLabel *StaticText1() const;
    QLabel *StaticText2() const;
    QTextEdit *quesFld() const;
    class respFld *respFld(int index) const;
    class survGraphCnv *survGraphCnv(int index) const;
    QTextEdit *commentsFld() const;
    Canvas *survPrevBtn() const;
    Canvas *survNextBtn() const;
    QLabel *prevTxt() const;
    QLabel *nextTxt() const;
    QLineEdit *ctFld() const;
    QTextEdit *printQuesFld() const;
    QTextEdit *printCommFld() const;

    // Loads the test of that quiz file name (with extension) over all classes and
    // fills the page shown; the other pages are filled when they are chosen.
    void setTheData(const QString &fileName);
    // Empties the statistics, the distribution and both lists; the loaded test stays.
    void clearAll();
    // Recounts the grade distribution of the loaded test by the grade scale as it now stands.
    void regrade();
    // Prints the analysis of the page shown; a message when there is nothing to print.
    void hndlPrint();
    // Explains the misses export and, when the user agrees, writes it where the user chooses.
    void hndlExport();

Q_SIGNALS:
    // Whether the page shown has something to print.
    void setMenuState(bool enabled);

private Q_SLOTS:
    void tabPanel1_Change(int page);
    void DistFld_SelChange();
    void chgScaleBtn_Action();
    void survGraphCnv_Paint(int index, QPainter &g);
    void survNextBtn_MouseUp();
    void survPrevBtn_MouseUp();
    void survNextBtn_Paint(QPainter &g);
    void survPrevBtn_Paint(QPainter &g);
    void testDisplayBox_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);
    void catDisplayBox_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    QWidget *pageHolder(int page) const;
    // The quiz file of that name in the quizzes folder or one folder down; empty when none.
    QString findTheQuiz(const QString &fileName) const;
    void fillStatBoxes();
    void setUpCatDisplay();
    void setUpSurveyDisplay();
    void clearSurveyPage(const QString &message);
    void parseData();
    void showQuestion();
    // Whether the page shown has something to print; says what is missing when it has not.
    bool readyToPrint(int page);
    void printOneCopy(QPainter &g, PrintJob &job);
    void printOneCopyCat(QPainter &g, PrintJob &job);
    void printOneCopySurv(QPainter &g, PrintJob &job);
    // The survey question's text and comments, laid out W units wide, into the print areas.
    void preparePrintAreas(qint64 question, int W);
    int getHgtOfCurQues(int W) const;
    void createTextFile();

    ControlTable *m_controls;
    ControlTable *m_pages[3];
    std::unique_ptr<vdrQuiz> m_quiz;
    std::unique_ptr<scoresCalculator> m_testData;
    std::unique_ptr<surveyData> m_survey;
};
