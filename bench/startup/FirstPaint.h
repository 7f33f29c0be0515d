#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// Reports on standard output when the first window has been painted, then ends
// the process at once, so only the way to the first picture on screen is timed.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w->isWindow()) {
                std::printf("painted\n");
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        return false;
    }
};
