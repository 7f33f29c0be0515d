#pragma once

#include "controls/VendrelWindow.h"

#include <QHash>

#include <functional>

class Canvas;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ghostEF;
class giveTypeBtn;
class newCnvBtn;

// The quiz parameters window: the author names the current quiz (gCurQuiz) and
// sets how it is given (give type with its range or total, category set, yes/no
// options, notice, time limits, results address, locking password). A few
// choices reach the quiz at once (give type, range-top lock, category set, the
// conversion to the default style); the rest are checked and stored by Save,
// which then tells the editor to save the quiz. It has no cancel: it closes only
// by saving, and the window manager's close takes the same way.
class ParamsScrn2 : public VendrelWindow
{
    Q_OBJECT
public:
    // A new parameters window over parent (the quiz editor), filled from gCurQuiz; not shown yet.
    explicit ParamsScrn2(QWidget *parent = nullptr);
    ~ParamsScrn2() override;

    // What the quiz editor calls: shows a new parameters window as a sheet over editor and
    // returns once it has closed. onSaved runs when Save stored the parameters, before the
    // window closes (the editor starts its save timer there). True when the window saved.
    static bool showMe(QWidget *editor, std::function<void()> onSaved = {});

    // The author's answers to the plausibility questions of this opening: while one is
    // true, its time limit is not questioned again.
    bool quesTimeVerified = false;
    bool quizTimeVerified = false;

    // The give-type radio button of that index (0 to 4).
    giveTypeBtn *giveTypeBtnAt(int index) const;
    QGroupBox *GroupBox4() const;
    QLabel *totalQsTxt() const;
    QLabel *totalPtsTxt() const;
    QLabel *totalAvgTxt() const;
    QPushButton *recalcBtn() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    QGroupBox *GroupBox5() const;
    QLabel *Label4() const;
    QLineEdit *titleTxt() const;
    QTabWidget *TabPanel1() const;
    QGroupBox *GroupBox3() const;
    QPushButton *editCatBtn() const;
    QComboBox *categoriesMenu() const;
    QLabel *StaticText9() const;
    QGroupBox *GroupBox1() const;
    QLineEdit *LoQFld() const;
    QLineEdit *HiQFld() const;
    QLabel *StaticText2() const;
    QLabel *StaticText3() const;
    QPushButton *selCatsBtn() const;
    QLineEdit *RndOrdFld() const;
    QLabel *StaticText1() const;
    QPushButton *setCustomOrdBtn() const;
    QLabel *Label6() const;
    QLineEdit *LoDiffFld() const;
    QLabel *Label7() const;
    QLineEdit *HiDiffFld() const;
    Canvas *showLockCnv() const;
    QGroupBox *GroupBox2() const;
    QLineEdit *quesMinFld() const;
    QLineEdit *quesSecFld() const;
    QLineEdit *totMinFld() const;
    QLineEdit *totSecFld() const;
    QCheckBox *EnabledBtn() const;
    QCheckBox *AllowNotBtn() const;
    QCheckBox *VaryAnsBtn() const;
    QCheckBox *quesTimeBtn() const;
    QLabel *StaticText4() const;
    QLabel *StaticText5() const;
    QCheckBox *AllowPreGRevBtn() const;
    QCheckBox *TotTimeBtn() const;
    QLabel *StaticText6() const;
    QLabel *StaticText7() const;
    QCheckBox *seeScBtn() const;
    QCheckBox *seeRevBtn() const;
    QLineEdit *noticeFld() const;
    QCheckBox *emailBtn() const;
    ghostEF *emailFld() const;
    QLabel *StaticText8() const;
    QPushButton *setClassesBtn() const;
    QCheckBox *allowExBtn() const;
    QLineEdit *pwFld() const;
    QLabel *Label5() const;
    QLabel *whatsthisLabel() const;
    QCheckBox *lockPtsBtn() const;
    QLabel *whatisthis2() const;
    QGroupBox *GroupBox6() const;
    QLabel *Label8() const;
    QPushButton *convertStyleBtn() const;
    QPushButton *chgStyleBtn() const;
    newCnvBtn *saveBtn() const;
    newCnvBtn *useDefaultBtn() const;

    // Fills every control from gCurQuiz (also after "Use Defaults").
    void scrnSetup();
    // The statistics box from the quiz's stored parameters.
    void setTotalsVals();
    // Shows the fields of give type t and hides the others.
    void setBts_FldsVisible(quint8 t);
    // The random total field: the stored total when one was asked for, else every question.
    void initRandomTotal();
    // Rebuilds the category-set menu and selects the quiz's set.
    void refreshCatsMenu();
    // The notice field from the quiz, or its placeholder.
    void setNoticeFld();
    // Shows message in the plain message box (spoken when speech is on).
    void setWarnFld(const QString &message);
    // Runs the checks and stores the entries into gCurQuiz; false when a check refused.
    bool setValues();
    bool verifyEntries();
    bool verifyQuesTime();
    bool verifyQuizTime();
    // The two questions of the checks; true for "Allow" / "Delete".
    bool askTimeLimit(const QString &message);
    bool askRemoveCats();
    // Stores, names the quiz, tells the editor to save and closes; stays open when a check refuses.
    void saveAndClose();
    // What the password field shows while the quiz's lock is kept: never the password itself.
    static QString passwordMask();

Q_SIGNALS:
    // Save stored the parameters: the editor saves the quiz now.
    void paramsSaved();

protected:
    void paintContent(QPainter &g) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool canClose() override;
    void closed() override;

private:
    void buildWindow();
    void connectHandlers();
    template <class T> T *named(const char *name) const;
    void giveTypeBtn_Action(int index);
    void categoriesMenu_Change(int row);
    void showLockCnv_Paint(QPainter &g);
    void showLockCnv_MouseUp();
    void AllowNotBtn_Action(bool on);
    void timeBtn_Action(bool on);
    void seeScBtn_Action(bool on);
    void emailBtn_Action(bool on);
    void whatsthisLabel_MouseUp();
    void whatisthis2_MouseUp();
    void convertStyleBtn_Action();
    void chgStyleBtn_Action();
    void useDefaultBtn_MouseUp();
    void titleTxt_GotFocus();
    void LoQFld_Open();
    void HiQFld_Open();
    // Shows or hides the minute and second fields of one time limit with their unit labels.
    void showTimeFields(bool perQuestion, bool on);
    // The range top or the random total was typed into: the range-top lock closes.
    void rangeTopTyped(QLineEdit *field);
    // The stored parameters and the name, checked and stored; false when a check refused
    // or the author kept another quiz's file.
    bool commitSave();
    // True when the new name takes no other quiz's file, or the author agreed to replace it.
    bool confirmReplace(const QString &newName);
    // The locking password field from the quiz: the mask when a lock is set.
    void fillPassword();
    // A key for the three number fields: true when it is swallowed.
    bool numberFieldKey(QKeyEvent *e);

    QButtonGroup *m_give = nullptr;
    QHash<QString, ControlTable *> m_boxTables; // the controls of each group box, by the box's name
    QString m_openedName;                       // the quiz's file name when the window opened
    bool m_passwordKept = false;                // the password field shows the mask of the stored lock
    bool m_totalTyped = false;                  // the random total holds what the author typed
    bool m_fillingMenu = false;
    bool m_saved = false;
    std::function<void()> m_onSaved;
    QEventLoop *m_loop = nullptr;
};
