#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ControlTable;
class ProgressWheel;
class QLabel;

// The busy window: "One moment ..." and a spinning wheel, floating above every
// other window while the program builds something. It takes no input; the code
// that shows it closes it when the work is done.
class progressScrn : public QWidget
{
    Q_OBJECT
public:
    // The busy window, made (and shown, drawn at once) when none exists.
    static progressScrn *instance();
    // Closes the busy window when there is one.
    static void closeBusy();
    // Shows the busy window, drawn, runs work and closes the window again,
    // also when work fails (its exception goes on to the caller).
    static void whileBusy(const std::function<void()> &work);

    QLabel *StaticText1() const;
    ProgressWheel *ProgressWheel1() const;

    // Shows the window and draws it before returning.
    void showNow();
    // True once the window has been drawn.
    bool painted() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *e) override;

private Q_SLOTS:
    void StaticText1_Open();

private:
    progressScrn();

    ControlTable *m_controls;
    bool m_painted = false;
    bool m_closed = false;
};
