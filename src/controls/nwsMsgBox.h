#pragma once

#include <QDialog>

class ControlTable;
class QLabel;
class QPlainTextEdit;
class newCnvBtn;
class Canvas;

// The program's modal message box: an icon, the message in bold and an
// explanation line. It grows 16 points for each line the message wraps to
// (three lines at least) and by the lines an explanation takes beyond its
// first, beeps when it opens, speaks when speech is on, and closes with its
// Close button or with Return or Enter. A message raised with the caution flag
// (a failure) shows a caution sign in place of the program's icon.
class nwsMsgBox : public QDialog
{
    Q_OBJECT
public:
    nwsMsgBox(bool isCaution, const QString &message, const QString &explanation, QWidget *parent = nullptr);

    bool isCautionIcon = false;

    QLabel *alertFld() const;
    QLabel *msgTxt() const;
    QPlainTextEdit *testFld() const;
    newCnvBtn *closeBtn() const;
    Canvas *Canvas1() const;

    // The wrapped line count of the message in the measuring field (an empty message is one line).
    int messageLineCount(const QString &message) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void closeBtn_Open();
    void closeBtn_MouseUp(int x, int y);
    void Canvas1_Paint(QPainter &g);

private:
    ControlTable *m_controls;
    bool m_opened = false;
};
