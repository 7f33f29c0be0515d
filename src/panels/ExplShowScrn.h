#pragma once

#include <QWidget>

class ControlTable;
class myURLLabel;
class QTextEdit;

// "Explanation": the reviewed question's explanation in a floating window that
// cannot be typed into or selected from, with the question's web link under it
// when the link is to be shown with the explanation. Its host shows and closes it.
class ExplShowScrn : public QWidget
{
    Q_OBJECT
public:
    // Builds the window from the current question of gCurQuiz; mode is the host's panel mode.
    explicit ExplShowScrn(qint64 mode, QWidget *parent = nullptr);

    QTextEdit *explShowFld() const;
    myURLLabel *URL_Lbl2() const;

    qint64 myRevStatus = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Refuses the window manager's close: the viewer has no close box, and the panel that
    // opened it closes it.
    void closeEvent(QCloseEvent *e) override;

private Q_SLOTS:
    void explShowFld_SelChange();

private:
    void checkURL();

    ControlTable *m_controls;
};
