#pragma once

#include <QStringList>
#include <QWidget>

class ControlTable;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

// The import wizard's second pane: six instruction steps with Back and Next, the
// menu of question kinds, then "Import" and, once an import has succeeded,
// "Finish". The caption of nextBtn records where the import stands. The pane
// changes only itself and the clipboard; the text area's work is announced to the
// window through its signals.
class importAddCtr : public QWidget
{
    Q_OBJECT
public:
    explicit importAddCtr(QWidget *parent = nullptr);

    // The six step texts, step 1 at index 0.
    QStringList mInstructions;
    // The step shown, counted from 0.
    int mInstrCount = 0;
    // Whether the window found line ends at step 3; while false, Next at step 3
    // asks for the marks again instead of moving on.
    bool lineEndsFound = true;

    QTextEdit *instrFld() const;
    QPushButton *nextBtn() const;
    QPushButton *prevBtn() const;
    QLabel *Label1() const;
    QComboBox *typeMenu() const;

    // After every question was stored: the success text and the caption "Finish".
    void FinishUp();
    // Back to step 1 for a newly loaded text (the chosen kind stays); "Import" and
    // "Finish" become "Next ->" again.
    void restart();

    static QString nextCaption();
    static QString importCaption();
    static QString finishCaption();

Q_SIGNALS:
    void importClicked();
    void addInvisibles();
    void removeInvisibles();
    // The chosen row of typeMenu, 1 to 4.
    void typeSelected(quint8 row);
    void finished();

private Q_SLOTS:
    void nextBtn_Action();
    void prevBtn_Action();
    void typeMenu_Change(int row);

private:
    void initInstructions();
    void showInstructions();

    ControlTable *m_controls;
};
