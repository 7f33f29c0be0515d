#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class ControlTable;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class myURLLabel;
class newCnvBtn;

// The panel of the survey kinds: 7 scale (one of five responses), 8 several
// choices (any of ten, the tenth opening a comment) and 9 comment. The quiz
// editor edits a question in it; the test window presents the question at the
// take position, and the panel stores the answer string into gCurQuiz.
class SurveyCtr : public QWidget
{
    Q_OBJECT
public:
    explicit SurveyCtr(QWidget *parent = nullptr);

    QTextEdit *commFld() const;
    newCnvBtn *enterBtn() const;
    QPushButton *useDefaultBtn() const;
    QLabel *quesNumFld() const;
    QLineEdit *stlFocus() const;
    QLabel *showKeyTxt() const;
    QTextEdit *quesFld() const;
    // Response field n (0 to 9), check box n (0 to 9), radio button n (0 to 4).
    QTextEdit *respEF(int n) const;
    QCheckBox *respChk(int n) const;
    QLabel *StaticText1() const;
    QRadioButton *respBtn(int n) const;
    myURLLabel *myShowURL() const;
    QLabel *OrigNumFld() const;

    // Style commands of the editor's style bar, on the question field's selection.
    void setSelBold();
    void setSelItalic();
    void setSelUline();
    void setSelPlain();
    void setSelFont(const QString &font);
    void setSelSize(qint64 size);
    void setSelColor(const QColor &colour);
    // Lays the panel out for editing a question of kind and puts the focus in the question.
    void myCreateSetup(quint8 kind);
    // The editor's check before it leaves the question: empty when sound, else the message.
    QString verifySurvEntry(quint8 kind) const;
    // Empties every field (the question in the default style); clearMarks also clears the choices.
    void clearAll(bool clearMarks);
    // Presents the question at the take position; mode 2 shows the answer already given.
    void setTestQues(quint8 mode);
    // Stores the answer string of the question on show; skipCheck (time-outs) skips the entry check.
    void sendAnswers(bool skipCheck);
    // True when the question on show has an answer that the entry check accepts.
    bool hasAnswer() const;
    // Selects the whole question text.
    void setSelectAll();
    // Empties the question field and gives what is typed there the default text style.
    void initEFStyles();
    // Speaks the question and then queues its responses.
    void doSpeakQuestion();
    // The question field's selected text.
    QString getSelection() const;
    // Changes the case of the current field's selection (its whole text when none is
    // selected): 0 upper, 1 lower, 2 title case.
    void hndlChangeCase(quint8 how);
    // Finds search (ignoring case) from the point kept in gMyFind, in the question and then
    // the kind's response fields, replacing a selected hit first when replacement is given.
    // True when a hit is shown selected; false (find state reset) after the last field.
    bool findAString(const QString &search, const QString &replacement);

    // The answer string of the choices and the comment on show, for kind.
    QString answerString(quint8 kind) const;

    QStringList myStyles = QStringList(6);
    quint8 locType = 0;
    QPointer<QTextEdit> curEF;

Q_SIGNALS:
    void hndlEnterClicked();
    void makeQuizDirty();
    void makeStyleVisible();
    // A response field took the focus while editing: the editor hides its style bar.
    void hideStyleBar();
    void setSelStyle(const QString &font, bool bold, bool italic, bool underline, const QVariant &colour, qint64 size);
    void answerChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool verifyInput(int kind) const;
    void showRevBtns(quint8 mode);
    void showRevChecks(quint8 mode);
    void showRevComments(quint8 mode);
    void hndlKeyPress(quint8 key);
    void setURL();
    void setCtrlPositions();
    void respBtn_Action(int n, bool on);
    void respChk_Action(int n, bool on);
    void useDefaultBtn_Action();
    void quesFld_SelChange();
    void showChoicesMade();
    void setRadio(int n, bool on);

    ControlTable *m_controls;
};
