#pragma once

#include "controls/PromptWindow.h"

#include <functional>

class Canvas;
class ControlTable;
class QCheckBox;
class QLabel;
class QLineEdit;
class newCnvBtn;

// The password prompt: the caller goes on only when the typed text equals the
// expected text or a non-empty alternative, compared exactly. A wrong text
// shows two warnings and lets the user try again. It also keeps gPasswordSet,
// the "Don't ask again this session" flag for the administrator password.
class getInputScrn : public PromptWindow
{
    Q_OBJECT
public:
    // The one open prompt, made when none is open.
    static getInputScrn *instance();

    bool returnMsg = false;
    bool theResult = false;
    QString rightAnswer;
    QString myActionCap;
    QString myCancelCap;
    QString altAnswer;

    Canvas *Canvas1() const;
    QLineEdit *theMsgFld() const;
    QLabel *promptTxt() const;
    QLabel *sorryWarn() const;
    QLabel *sorryWarn2() const;
    newCnvBtn *cancelBtn() const;
    newCnvBtn *acceptBtn() const;
    QCheckBox *setPWBox() const;
    QLabel *Label1() const;

    // Shows the prompt modally; true when an accepted text was typed, false
    // when the prompt was cancelled or closed. offerBox offers "Don't ask again this session".
    bool showMessage(const QString &prompt, const QString &expected, const QString &alternative,
                     const QString &acceptCaption, const QString &cancelCaption, bool offerBox);

    // Shows the prompt modally without the "Don't ask again this session" box;
    // true when accepts took the typed text, false when the prompt was cancelled or closed.
    bool showChecked(const QString &prompt, std::function<bool(const QString &typed)> accepts,
                     const QString &acceptCaption, const QString &cancelCaption);

    // Asks for the administrator password of the preferences, offering
    // "Don't ask again this session"; true when it was given.
    static bool askAdminPassword();

    // After this many wrong entries in a row, each further try waits.
    static constexpr int kTriesBeforeWait = 5;
    // How long the prompt waits before the next try once the wrong entries reach
    // kTriesBeforeWait (a few seconds; tests shorten it).
    static void setRetryWait(int milliseconds);
    // Forgets the wrong entries counted so far.
    static void resetWrongEntries();

private:
    bool ask(const QString &prompt, std::function<bool(const QString &typed)> accepts, const QString &acceptCaption,
             const QString &cancelCaption, bool offerBox);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void Canvas1_Paint(QPainter &g);
    bool theMsgFld_KeyDown(const QString &key);
    void cancelBtn_MouseUp(int x, int y);
    void acceptBtn_MouseUp(int x, int y);

private:
    getInputScrn();
    void hndlInput();
    bool run(const QString &prompt, const QString &acceptCaption, const QString &cancelCaption);

    std::function<bool(const QString &)> m_accepts;

    ControlTable *m_controls;
};
