#pragma once

#include "controls/VendrelWindow.h"

class QLabel;
class QPushButton;
class QTextEdit;
class vdrQuiz;

// The maintainer's window that writes the sample catalogue entry of the open
// quiz: a complete "Samples" document with one "Quiz" (its name and the typed
// description) and a "Comp" for the quiz file, its category set and every media
// name, each addressed in the sample folder on the program's server. The entry
// goes into a text area to be copied; nothing is written or sent. One at a time.
class CreateXMLScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open window, or a new one.
    static CreateXMLScrn *instance();
    // Shows the window (made when none is open) and brings it forward.
    static CreateXMLScrn *showEntry();

    // The sample folder's address, ending in "/".
    static QString sampleFolder();
    // The catalogue entry of quiz with description desc, one tag a line; empty after
    // the alert naming the first name an address cannot carry.
    static QString createTheXML(const vdrQuiz &quiz, const QString &desc);

    QLabel *Label1() const;
    QTextEdit *descriptionFld() const;
    QLabel *Label2() const;
    QTextEdit *xmlFld() const;
    QPushButton *createBtn() const;
    QLabel *quizNameFld() const;
    QPushButton *closeBtn() const;

protected:
    void paintContent(QPainter &g) override;

private Q_SLOTS:
    void createBtn_Action();
    void closeBtn_Action();

private:
    CreateXMLScrn();
    void Event_Open();
};
