#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <functional>

// Notes, while it lives, whether an event that matches reached any object of the program.
class EventWatch : public QObject
{
public:
    explicit EventWatch(std::function<bool(QObject *, QEvent *)> matches) : m_matches(std::move(matches))
    {
        qApp->installEventFilter(this);
    }
    ~EventWatch() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!m_seen && m_matches(o, e))
            m_seen = true;
        return false;
    }

private:
    std::function<bool(QObject *, QEvent *)> m_matches;
    bool m_seen = false;
};
