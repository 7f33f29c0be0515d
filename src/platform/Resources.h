#pragma once

#include <QImage>
#include <QString>

// The program's own pictures and sounds, compiled into the binary.
namespace Resources {

// Makes sure the compiled-in resources are registered (static builds drop them otherwise).
void init();
// The picture of the PNG file at path (a resource's too), read without Qt's image
// plugins; a null image when there is none. Safe on any thread, as init() is.
QImage png(const QString &path);
// The named picture (":/pictures/<name>.png"), read once and kept; a null image when there
// is none. For the interface thread.
QImage picture(const QString &name);

} // namespace Resources
