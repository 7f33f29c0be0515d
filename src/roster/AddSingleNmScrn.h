#pragma once

#include "controls/VendrelWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The small modal dialog in which a student puts his or her own name into a
// class: a class menu, first and last name, and OK and Cancel. A name the class
// already holds is refused; with no class stored at all it makes "Default".
class AddSingleNmScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open dialog, or a new one with its class menu filled (not yet shown).
    static AddSingleNmScrn *instance();
    // Shows the dialog modally and returns once it has closed.
    static void showModal();

    QLabel *Label1() const;
    QComboBox *classSelector() const;
    QLineEdit *FNameFld() const;
    QLineEdit *LNameFld() const;
    QLabel *noticeLbl() const;
    QPushButton *addBtn() const;
    QPushButton *closeBtn() const;

Q_SIGNALS:
    // The dialog has agreed to close.
    void Finished();

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private Q_SLOTS:
    void classSelector_Open();
    void addBtn_Action();
    void closeBtn_Action();

private:
    AddSingleNmScrn();
    void setNotice(const QString &text);
};
