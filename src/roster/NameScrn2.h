#pragma once

#include "controls/VendrelWindow.h"

#include <QImage>

#include <optional>

class Canvas;
class MenuBar1;
class PhotoCanvas;
class PlusMinusContainer;
class QLabel;
class QLineEdit;
class QMimeData;
class QTimer;
class nameListCtr;
class newCnvBtn;
class nwsLabel;

// The names window: the roster pane on the left and the student form on the
// right (first and last name, an optional unique identifier, password and
// photo), whose action button adds a student to the chosen class or stores the
// student shown. Unsaved changes are offered for saving before the form shows
// another student or class, and before the window closes.
class NameScrn2 : public VendrelWindow
{
    Q_OBJECT
public:
    // The names window: the open one, or a new one (built, not yet shown).
    static NameScrn2 *instance();

    // What the password field shows for a student who has a password; never the password.
    static QString passwordMask();

    QImage curPhoto;
    qint64 curID = 0;
    bool editDirty = false;
    QString quizSubFolder;

    nameListCtr *myNameListCtr() const;
    newCnvBtn *actionBtn() const;
    newCnvBtn *cancelBtn() const;
    Canvas *curStudTitle1() const;
    QLabel *enterNotice() const;
    QLineEdit *FNameFld() const;
    nwsLabel *FNameLbl() const;
    QLineEdit *LNameFld() const;
    nwsLabel *LNameLbl() const;
    PhotoCanvas *photoCnv() const;
    QLabel *photoLbl() const;
    PlusMinusContainer *picPlus_Minus() const;
    QLineEdit *pwFld() const;
    nwsLabel *pwLbl() const;
    QLineEdit *stNumFld() const;
    nwsLabel *stNumLbl() const;
    QTimer *openTimer() const { return m_openTimer; }

    // Shows the student of that number in the form (-1: an empty form for a new
    // student), first offering to save unsaved changes.
    void hndlStudentSelected(qint64 number);

protected:
    void paintContent(QPainter &g) override;
    bool canClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private Q_SLOTS:
    bool myNameListCtr_checkEditDirty();
    void myNameListCtr_addNamePressed();
    void myNameListCtr_classSelected(const QString &className);
    void myNameListCtr_studentSelected(qint64 number);
    void actionBtn_MouseUp(int x, int y);
    void cancelBtn_Open();
    void cancelBtn_MouseUp(int x, int y);
    void curStudTitle1_Paint(QPainter &g);
    void photoCnv_Paint(QPainter &g);
    void photoCnv_DropObject(const QMimeData *data);
    void picPlus_Minus_PlusPressed();
    void picPlus_Minus_MinusPressed();
    void openTimer_Action();

private:
    NameScrn2();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void Event_Open();
    // Offers to save the form: true when it was saved or discarded, false when saving failed.
    void askSaveData();
    void hndlActionBtn();
    void respondToEnter();
    // Each returns true when the student was stored.
    bool hndlAddingStudent();
    bool hndlEditingStudent(bool reset);
    void setBtn_FldStates(const QString &caption, bool show);
    void clearAllFlds();
    // What the password field asks for the stored password: nullopt keeps it.
    std::optional<QString> passwordToStore() const;
    void setPhoto(const QImage &photo);
    QList<QLineEdit *> fields() const;

    MenuBar1 *m_menuBar;
    QTimer *m_openTimer;
    // The password field shows the mask of a stored password, untouched since.
    bool m_pwMasked = false;
    bool m_restoringSelection = false;
};
