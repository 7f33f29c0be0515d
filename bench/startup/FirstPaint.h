#pragma once

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// Reports on standard output when a window (the one named windowName, or any
// window when the name is empty) has been painted, then ends the process at
// once, so only the way to the first picture on screen is timed. The report
// waits until the whole repaint that painted it is done, controls included.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QString windowName = QString()) : m_name(std::move(windowName)) {}

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_seen) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && (m_name.isEmpty() || w->window()->objectName() == m_name)) {
                m_seen = true;
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        std::printf("painted\n");
                        std::fflush(stdout);
                        std::_Exit(0);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QString m_name;
    bool m_seen = false;
};
