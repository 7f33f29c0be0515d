#pragma once

#include "controls/PromptWindow.h"

class ControlTable;
class QLabel;
class QLineEdit;
class newCnvBtn;

// "Go to question": takes the number of the question wanted and gives the
// signed distance to it from the current question, kept within the quiz.
class getCountScrn : public PromptWindow
{
    Q_OBJECT
public:
    // The one open prompt, made when none is open.
    static getCountScrn *instance();

    qint64 startNum = 0;
    qint64 maxCount = 0;
    qint64 theResult = 0;

    QLabel *StaticText1() const;
    QLineEdit *numfld() const;
    newCnvBtn *acceptBtn() const;

    // Shows the prompt with startIndex + 1 selected; returns the distance from
    // startIndex to the chosen index (0 to maxIndex), or 0 when closed without accepting.
    qint64 showMessage(qint64 startIndex, qint64 maxIndex);

    // The distance for a typed text: its leading number less one, kept within
    // 0 to maxIndex, less startIndex.
    static qint64 distanceFor(const QString &text, qint64 startIndex, qint64 maxIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    bool numfld_KeyDown(const QString &key);
    void acceptBtn_MouseUp(int x, int y);
    void acceptBtn_Open();

private:
    getCountScrn();
    void hndlResult();

    ControlTable *m_controls;
};
