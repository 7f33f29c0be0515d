#pragma once

#include <QApplication>

// The toolkit's application object. It hands documents opened from the system
// to App and catches every exception an event handler lets escape, so the
// report is shown and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // A widget whose property of this name is true is told by the program's style that Alt,
    // pressed and released alone, does not hand the keyboard to it: the menu bar of a window
    // whose every key is an answer asks it so (as itself, on every key).
    static constexpr const char *kLeavesAltKeyAlone = "leavesAltKeyAlone";

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *e) override;
};
