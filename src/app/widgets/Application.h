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

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *e) override;
};
