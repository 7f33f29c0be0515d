#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class Canvas;
class ControlTable;
class PrintJob;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidgetItem;
class classDataLbl;
class printingLB;
class scoresCalculator;
class statFld;

// The class details panel of the scores-by-test window: for the test the window
// hands it and the class chosen in its own class list ("All Students" for every
// class), who took the test (and, for one class, who did not), the class's
// statistics and grade distribution, and one take in detail with the student's
// picture and misses. It deletes a take's score, opens the class comparison,
// prints the class details and exports the class's scores.
class ClassDetCtr : public QWidget
{
    Q_OBJECT
public:
    explicit ClassDetCtr(QWidget *parent = nullptr);
    ~ClassDetCtr() override;

    QString locTestName;      // the test as the host handed it: the quiz file name with ".vdr2"
    QString locClassName;     // the class row loaded last: a class name or "All Students"
    qint64 locTotalTakes = 0; // the takes the statistics object counted
    QImage locStudPic;        // the picture of the student whose take is shown

    // The statistics of the test and class loaded last; null before the first load.
    scoresCalculator *locClassData() const { return m_classData.get(); }
    // True while a class is loaded (not before the first load, nor after clearAll).
    bool hasClass() const { return m_loaded; }

    printingLB *takenBox() const;
    QLabel *testNmFld() const;
    QCheckBox *hideNamesBtn() const;
    printingLB *myClassList() const;
    QTabWidget *detailsPanel() const;
    class statFld *statFld(int index) const;
    QPushButton *chgScaleBtn() const;
    QLabel *StaticText1() const;
    QTextEdit *DistFld() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    QLineEdit *dateFld() const;
    QLineEdit *rawFld() const;
    printingLB *missesList() const;
    Canvas *StudentPic() const;
    QLabel *Label3() const;
    QLineEdit *takeIDFld() const;
    class classDataLbl *classDataLbl(int index) const;
    QPushButton *deleteScoreBtn() const;
    QPushButton *compareClassesBtn() const;

    // Loads the class selected in the class list for that test (quiz file name with
    // ".vdr2"); with no class selected the panel is emptied.
    void updateDisplay(const QString &fileName);
    // Empties the statistics, the takers list and the distribution; the title, the
    // class list and the fields keep their values.
    void clearAll();
    // Counts the grade distribution of the loaded class again by the scale as it now stands.
    void regrade();
    // Prints the class details under title: distribution, statistics and the takers list.
    void hndlPrint(const QString &title);
    // Asks which columns to export, then where, and writes the class's scores as tab-separated text.
    void beginExport();

Q_SIGNALS:
    // A class chosen in the class list has been loaded.
    void classSelected(const QString &className);

private Q_SLOTS:
    void takenBox_Change();
    void hideNamesBtn_Action();
    void myClassList_Change();
    void chgScaleBtn_Action();
    void DistFld_SelChange();
    void StudentPic_Paint(QPainter &g);
    void deleteScoreBtn_Action();
    void compareClassesBtn_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    QWidget *pageHolder(int page) const;
    void detailsPanel_Change(int page);
    void myClassList_Open();
    void setClassData();
    void getNamesOfTaken();
    void addNamesOfNotTaken();
    void removeNoTakeNames();
    void fillStatBoxes();
    void clearDistFld();
    void hndlDelete();
    void printOneCopy(QPainter &g, PrintJob &job, const QString &title);
    void createTextFile(const std::array<bool, 7> &flags);
    // The row selected in the takers list; -1 when none is.
    int selectedTake() const;

    ControlTable *m_controls;
    ControlTable *m_pages[2];
    std::unique_ptr<scoresCalculator> m_classData;
    bool m_loaded = false;
};
