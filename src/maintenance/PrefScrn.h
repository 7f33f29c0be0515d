#pragma once

#include "controls/VendrelWindow.h"

class MenuBar1;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class newCnvBtn;

// The preferences window: the program-wide settings, read from gPrefs when it
// opens and written back, with the settings file, when it saves. It has no
// cancel: it closes only by saving once the checks pass (Escape and the close
// box take the same way), or when the program quits.
class PrefScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // A new preferences window over parent; not shown yet.
    explicit PrefScrn(QWidget *parent = nullptr);
    // Opens a new preferences window over parent and returns once it has closed.
    static void showMe(QWidget *parent = nullptr);

    // What the password field shows while the stored password is kept: never the password itself.
    static QString passwordMask();

    QCheckBox *allowAddBtn() const;
    QLabel *StaticText2() const;
    QLineEdit *PwordFld() const;
    QPushButton *clearBtn() const;
    newCnvBtn *saveBtn() const;
    newCnvBtn *defaultBtn() const;
    newCnvBtn *setStylBtn() const;
    newCnvBtn *setScaleBtn() const;
    QCheckBox *keepWndCtrBtn() const;
    QCheckBox *showAllTakesBtn() const;
    newCnvBtn *setCatsBtn() const;
    QCheckBox *fullScrnBtn() const;
    QPushButton *hideShowBtn() const;
    QCheckBox *reqPWforPractice() const;
    QLabel *DataLocInfo() const;
    QPushButton *openDataBtn() const;
    QCheckBox *muteSound() const;
    QLabel *backupLocInfo() const;
    QPushButton *BULocationBtn() const;
    QLabel *autoSelLbl() const;
    QComboBox *autoSelMenu() const;
    QCheckBox *hideCategories() const;

    // Fills every control and the two information lines from gPrefs.
    void setBtns();
    // Copies the controls into gPrefs and checks them; true when a check failed and the window must stay open.
    bool readBtns();
    // Saves and closes when the checks pass; otherwise the window stays open as it is.
    void hndlSaving();

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool canClose() override;
    void closed() override;

private:
    void keepWndCtrBtn_Action();
    void fullScrnBtn_Action();
    void hideShowBtn_Action();
    void clearBtn_Action();
    void defaultBtn_MouseUp();
    void setStylBtn_MouseUp();
    void setScaleBtn_MouseUp();
    void setCatsBtn_MouseUp();
    void BULocationBtn_Action();
    void openDataBtn_Action();
    void autoSelMenu_Open();
    void autoSelMenu_Change();
    void fillPassword();
    void fillAutoSel();
    void fillInfoLines();

    MenuBar1 *m_menuBar;
    bool prohibitChange = false;
    bool m_passwordKept = false; // the field shows the mask of the stored password
    bool m_saved = false;
    QEventLoop *m_loop = nullptr;
};
