#pragma once

#include "controls/VendrelWindow.h"

class CreateMenu;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ghostEF;

// "Find": the quiz editor's find and replace window. It collects a search text,
// a replacement and whether the search runs through the whole quiz, and hands
// them on: one find or replace step to the editor (create2::hndlFind), the
// replacement throughout the quiz to the quiz itself. It floats beside the editor,
// which stays usable, and closes with it. Making one starts a new find state.
class findScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Builds the window over owner (the editor), not yet shown, and puts a fresh
    // find state into gMyFind.
    explicit findScrn(QWidget *owner = nullptr);

    QLabel *StaticText1() const;
    QLabel *StaticText2() const;
    QLineEdit *replaceFld() const;
    ghostEF *findFld() const;
    QPushButton *replaceAllBtn() const;
    QPushButton *replaceBtn() const;
    QPushButton *nextBtn() const;
    QCheckBox *globalSearchBox() const;

    // The search field's text as typed; empty while it shows its placeholder.
    QString typedSearch() const;

    // The three commands of the buttons.
    void nextBtn_Action();
    void replaceBtn_Action();
    void replaceAllBtn_Action();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void findFld_Open();
    void replaceFld_TextChange(const QString &text);
    void Event_Open();
    // Hands the texts and the whole-quiz box to gMyFind.
    void setSearchParams(const QString &search);

    CreateMenu *m_menuBar = nullptr;
    bool m_opened = false;
};
