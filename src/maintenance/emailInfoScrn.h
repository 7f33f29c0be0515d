#pragma once

#include "controls/VendrelWindow.h"

class Canvas;
class QCheckBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class newCnvBtn;

// The outgoing (SMTP) e-mail settings: server, sender address (also the login),
// password, authentication and port. Filled from gPrefs when built; "Save"
// checks the entries, stores them and writes the settings file (the password
// goes to the keyring), "Cancel" or the close box stores nothing.
class emailInfoScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open e-mail settings window, or a new one filled from the preferences.
    static emailInfoScrn *instance();
    // Shows the window modally and returns once it has closed: true when "Save" stored the settings.
    static bool showMe();

    // What the password field shows while the stored password is kept.
    static QString passwordMask();
    // The port a port field's text stands for: the whole number it begins with
    // (0 when it begins with none); nullopt for a number no port can have.
    static std::optional<int> portFromText(const QString &text);

    bool mySuccess = false;

    QLabel *InfoFld() const;
    QLineEdit *passwordFld() const;
    QLineEdit *usernameFld() const;
    QLineEdit *serverFld() const;
    QCheckBox *authReqBox() const;
    newCnvBtn *cancelBtn() const;
    newCnvBtn *saveBtn() const;
    QLineEdit *portFld() const;
    Canvas *notifyBtn() const;

protected:
    void paintContent(QPainter &g) override;
    void closed() override;

private:
    emailInfoScrn();
    // True when the entries pass; otherwise shows the first failure in red and returns false.
    bool validateEntries();
    void saveBtn_MouseUp();
    void notifyBtn_MouseUp();
    void showFailure(const QString &message);

    bool m_passwordKept = false;
    bool m_passwordUnread = false; // the keyring could not be reached for the stored password
    QEventLoop *m_loop = nullptr;
};
