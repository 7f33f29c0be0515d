#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>

#include <functional>

class Canvas;
class ControlTable;
class newCnvBtn;
class QComboBox;
class QLabel;
class QPainter;
class QTextCharFormat;
class QTextEdit;
class QTimer;
class QToolButton;

// The window in which the author sets the default text style: font, bold,
// italic, underline, size and colour, with a sample line. Every control writes
// its field of the preferences' live style list at once; "Use Defaults" puts
// the default record back and "Save" stores the list and closes the window.
class setStyleScrn : public QDialog
{
    Q_OBJECT
public:
    explicit setStyleScrn(QWidget *parent = nullptr);
    ~setStyleScrn() override;

    // The open window, or a new one when none is open.
    static setStyleScrn *instance();

    QColor curColor = Qt::black; // the colour of the well and the sample

    // Shows the preferences' style in the controls and the sample (the open timer's work).
    void applySettings();

    QLabel *StaticText1() const;
    QLabel *StaticText2() const;
    QComboBox *FontMenu() const;
    QToolButton *boldBtn() const;
    QToolButton *italicBtn() const;
    QToolButton *UlineBtn() const;
    QLabel *StaticText3() const;
    QTextEdit *sampleFld() const;
    QComboBox *sizeMenu() const;
    QLabel *StaticText4() const;
    QTimer *openTimer() const { return m_openTimer; }
    newCnvBtn *defaultBtn() const;
    newCnvBtn *saveBtn() const;
    Canvas *colorCnv() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *e) override;

private:
    void FontMenu_Change();
    void FontMenu_Open();
    void boldBtn_Action();
    void italicBtn_Action();
    void UlineBtn_Action();
    void sizeMenu_Open();
    void sizeMenu_Change();
    void openTimer_Action();
    void defaultBtn_Open();
    void defaultBtn_MouseUp(int x, int y);
    void saveBtn_Open();
    void saveBtn_MouseUp(int x, int y);
    void colorCnv_MouseUp(int x, int y);
    void colorCnv_Paint(QPainter &g);
    void Event_Open();

    QStringList &fields() const;
    void selectFont(const QString &family);
    void showFlags();
    void showColour();
    void setSampleFont(const QString &family);
    void setSampleSize(int size);
    void styleSample(const std::function<void(QTextCharFormat &)> &change);
    void fitSample();

    ControlTable *m_controls;
    QTimer *m_openTimer;
    bool m_opened = false;
    static QPointer<setStyleScrn> s_open;
};
