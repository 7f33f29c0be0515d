#pragma once

#include <QFont>

#include <functional>

// The windows' tables give font sizes in layout points, the same units as
// their places and sizes. A layout point is one device-independent pixel, so
// those sizes are set as pixel sizes: text then keeps its proportion to the
// controls around it at any screen resolution (high-resolution screens scale
// both alike). Styled question text keeps real points.
namespace Fonts {

// The default size of the system font, in layout points.
constexpr int kSystemSize = 13;

// Sets f to the given size in layout points.
inline void setSize(QFont &f, qreal points)
{
    f.setPixelSize(qMax(1, qRound(points)));
}

// The size of f in layout points.
inline int size(const QFont &f)
{
    return f.pixelSize() > 0 ? f.pixelSize() : qRound(f.pointSizeF() * 4.0 / 3.0);
}

// f at the given size in layout points.
inline QFont sized(QFont f, qreal points)
{
    setSize(f, points);
    return f;
}

} // namespace Fonts

namespace Fonts {

// Reads the system's font configuration on a thread of its own while the
// program starts: Qt reads it at the first text measured, and that read is the
// largest single step on the way to the start window's first picture. Qt then
// finds it read. Made first thing, before the application object; wait() before the
// first window.
class WarmUp
{
public:
    // meanwhile: work needing no font that the thread does, once the configuration is
    // read, for as long as its argument says the application object is still being made.
    explicit WarmUp(std::function<void(const std::function<bool()> &stillMaking)> meanwhile = {});
    ~WarmUp();
    WarmUp(const WarmUp &) = delete;
    WarmUp &operator=(const WarmUp &) = delete;
    // The application object exists: Qt's font database is read on the thread too, and
    // then done there (drawing that needs fonts, for the first window). Without the call
    // the thread reads fontconfig alone.
    void applicationMade(const QFont &font, std::function<void()> then);
    // Returns once the configuration and the font database are read (at once the second
    // time); the work handed to applicationMade may still be running.
    void wait();
    // Whether wait() would return at once.
    bool ready() const;

private:
    struct Thread;
    Thread *m_thread;
};

} // namespace Fonts
