#pragma once

#include <QDialog>
#include <QPointer>

class ControlTable;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Add URL": where the quiz author gives the current question its web link and
// chooses where it is shown. "Add" stores the record at once; "Clear" and Escape
// leave the stored link as it was. The dialog opens as a sheet on the editor.
class addURLScrn : public QDialog
{
    Q_OBJECT
public:
    // The open dialog, or a new one on parent (deleted when it closes).
    static addURLScrn *instance(QWidget *parent);

    QLineEdit *urlFld() const;
    QLabel *Label1() const;
    QGroupBox *GroupBox1() const;
    QRadioButton *dispType(int index) const;
    QPushButton *testURLBtn() const;
    QPushButton *cancelBtn() const;
    QPushButton *ActionBtn() const;
    QLabel *Label2() const;

    // The index (0 to 3) of the selected display button.
    int selectedDisplay() const;

Q_SIGNALS:
    // Raised just before the dialog closes, for the editor to bring its "Include URL" box up to date.
    void updateURLBtn();

public Q_SLOTS:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *) override;

private Q_SLOTS:
    void testURLBtn_Action();
    void cancelBtn_Action();
    void ActionBtn_Action();

private:
    explicit addURLScrn(QWidget *parent);
    void scrnSetup();
    void finish();

    ControlTable *m_controls;
    QButtonGroup *m_display;
    bool m_finished = false;
    static QPointer<addURLScrn> s_open;
};
