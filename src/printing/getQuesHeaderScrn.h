#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;
class newCnvBtn;

// The question heading dialog: how each printed question begins (no heading,
// four ready patterns or the teacher's own, "1" standing for the number).
// Continue is its only way out; Escape and the close box mean Continue.
class getQuesHeaderScrn : public QDialog
{
    Q_OBJECT
public:
    explicit getQuesHeaderScrn(QWidget *parent = nullptr);

    // Shows a fresh dialog modally within parent and returns the chosen pattern
    // with every "1" replaced by "^" (empty: no heading).
    static QString getUserHeader(QWidget *parent);

    QRadioButton *OptionBtn(int index) const;
    QLineEdit *userOptFld() const { return m_userOptFld; }
    QLineEdit *exampleFld() const { return m_exampleFld; }
    newCnvBtn *contBtn() const { return m_contBtn; }
    // The heading chosen so far, written with "1" for the number.
    QString newHeaderStr;

public Q_SLOTS:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void OptionBtn_Action(int index);
    void contBtn_MouseUp();
    void showExample(const QString &heading);

    QLineEdit *m_exampleFld;
    QLineEdit *m_userOptFld;
    newCnvBtn *m_contBtn;
};
