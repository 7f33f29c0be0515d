#pragma once

#include "controls/VendrelWindow.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;

// The backup settings: where backups go, how often a scheduled backup runs and
// which storage folders it copies. The values are read from the preferences when
// the window opens and stored there (in memory only) by "Save"; closed any other
// way, it stores nothing.
class BUSettingsScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open backup settings window, or a new one as a sheet over parent. Not shown yet.
    static BUSettingsScrn *instance(QWidget *parent = nullptr);
    // Shows the backup settings over parent and returns once they have closed:
    // true when the settings were saved (the outcome is in gPrefs).
    static bool showMe(QWidget *parent = nullptr);

    // The backup location chosen (or loaded); empty when there is none.
    QString myBULocation;

    QLabel *Label1() const;
    QPushButton *setLocBtn() const;
    QLineEdit *showLocFld() const;
    QLabel *Label2() const;
    QComboBox *freqPopup() const;
    QLabel *Label3() const;
    // The folder boxes: 0 the data folder, 1 the quizzes folder, 2 the media folder.
    QCheckBox *BUItems(int index) const;
    QPushButton *saveBtn() const;

    // The seconds between backups that each row of freqPopup stands for, by row.
    static const QList<double> &frequencies();

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private Q_SLOTS:
    void setLocBtn_Action();
    void saveBtn_Action();

private:
    explicit BUSettingsScrn(QWidget *parent);
    void freqPopup_Open();
    void scrnSetup();
    bool validateEntries();
    void saveSettings();

    bool m_saved = false;
    QEventLoop *m_loop = nullptr;
};
