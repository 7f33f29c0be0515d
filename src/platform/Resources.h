#pragma once

#include <QImage>
#include <QString>

// The program's own pictures and sounds, compiled into the binary.
namespace Resources {

// Makes sure the compiled-in resources are registered (static builds drop them otherwise).
void init();
// The named picture (":/pictures/<name>.png"); a null image when there is none.
QImage picture(const QString &name);

} // namespace Resources
