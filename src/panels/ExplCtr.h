#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>

class ControlTable;
class QLabel;
class QTextEdit;
class newCnvBtn;

// The pane in which the author writes the current question's explanation as
// styled text. "Add" (or Enter) stores it into gCurQuiz as RTF; "Cancel/Delete"
// closes the pane, removing the stored explanation only when the author agrees.
class ExplCtr : public QWidget
{
    Q_OBJECT
public:
    explicit ExplCtr(QWidget *parent = nullptr);

    QLabel *titleTxt() const;
    newCnvBtn *ActionBtn() const;
    newCnvBtn *CancelBtn() const;
    QTextEdit *explFld() const;

    // Loads the current question's explanation into the field (an empty one in the
    // default text style) and gives the field the focus; the flag has no effect.
    void scrnSetup(bool unused);
    void setSelBold();
    void setSelItalic();
    void setSelULine();
    void setSelColor(const QColor &colour);
    void setSelFont(const QString &font);
    // Bold, italic and underline off on the selection; font, size and colour stay.
    void setSelPlain();
    void setSelSize(qint64 size);
    void setSelectAll();
    // Replaces the selection (or inserts at the insertion point) with text.
    void insertChar(const QString &text);
    // The selected text without styles.
    QString getSelection() const;

    // The largest file accepted as a dropped explanation.
    static constexpr qint64 kMaxDropBytes = 10 * 1024 * 1024;

Q_SIGNALS:
    // The field was stored into the current question and emptied.
    void setExpl();
    // The author chose to remove the explanation; the field was emptied, the quiz is untouched.
    void hndlDelete();
    // The pane is done without change to the stored explanation ("Add" on an empty
    // field, or "Cancel/Delete" when the author keeps the stored explanation).
    void explCancelled();
    // The selection changed and is not empty: its style, the size in whole points.
    void setSelStyle(const QString &font, bool bold, bool italic, bool underline, const QVariant &colour, qint64 size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ActionBtn_MouseUp();
    void CancelBtn_MouseUp();
    void explFld_SelChange();
    // Takes a dropped file; true when the drop was handled here.
    bool explFld_DropObject(const QString &path);
    void setNewData();
    void initEFStyles();
    void setCtrlPositions();

    ControlTable *m_controls;
};
