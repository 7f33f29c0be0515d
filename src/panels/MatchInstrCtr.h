#pragma once

#include <QWidget>

class ControlTable;
class QLabel;
class QPlainTextEdit;

// The narrow pane above the matching panel: a prompt and the group's instructions.
// It remembers one text, so a text shown for a moment (a long question under the
// pointer) can give way to the instructions again.
class MatchInstrCtr : public QWidget
{
    Q_OBJECT
public:
    explicit MatchInstrCtr(QWidget *parent = nullptr);

    QLabel *promptFld() const;
    QPlainTextEdit *InstrFld() const;

    // Shows a non-empty text (remembered when keep is set), or the remembered text for an
    // empty one; the prompt then reads "Match Instructions".
    void SetInstrFld(const QString &text, bool keep);
    QString rememberedText() const { return m_origText; }

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ControlTable *m_controls = nullptr;
    QString m_origText;
};
