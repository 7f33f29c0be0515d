#pragma once

#include "controls/PromptWindow.h"

class ControlTable;
class QLabel;
class QLineEdit;
class newCnvBtn;

// Asks for one line of text under a prompt, proposing an answer. It checks
// nothing: the caller judges the answer, and takes an empty one as a cancel.
class getStrInput : public PromptWindow
{
    Q_OBJECT
public:
    // The one open prompt, made when none is open.
    static getStrInput *instance();

    QString myInfo;

    QLabel *promptFld() const;
    QLineEdit *inputFld() const;
    newCnvBtn *acceptBtn() const;
    newCnvBtn *cancelBtn() const;

    // Shows the prompt with the proposal selected; returns the text as typed
    // when accepted, the empty string when cancelled or closed.
    QString getInfo(const QString &prompt, const QString &proposal);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    bool inputFld_KeyDown(const QString &key);
    void acceptBtn_Open();
    void acceptBtn_MouseUp(int x, int y);
    void cancelBtn_Open();
    void cancelBtn_MouseUp(int x, int y);

private:
    getStrInput();
    void hndlAccept();

    ControlTable *m_controls;
};
