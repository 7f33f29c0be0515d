#pragma once

#include <QFont>

#include <thread>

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

// Reads the system's font configuration on a thread of its own while the application
// object is made: Qt reads it at the first text measured, the largest single step on the
// way to the first window. Made first thing; wait() before the first window, which then
// finds it read.
class ConfigurationReader
{
public:
    ConfigurationReader();
    ~ConfigurationReader() { wait(); }
    ConfigurationReader(const ConfigurationReader &) = delete;
    ConfigurationReader &operator=(const ConfigurationReader &) = delete;
    void wait();

private:
    std::thread m_reader;
};

} // namespace Fonts
