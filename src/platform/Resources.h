#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <span>

// The program's own pictures and sounds, compiled into the binary.
namespace Resources {

// Makes sure the compiled-in resources are registered (static builds drop them otherwise).
void init();
// The picture of the PNG file at path (a resource's too), read without Qt's image
// plugins; a null image when there is none. Safe on any thread, as init() is.
QImage png(const QString &path);
// The named picture (":/pictures/<name>.png"); a null image when there is none.
QImage picture(const QString &name);
// Reads the named pictures ahead, on any thread, one after another while goOn() holds;
// picture() then finds them read. One picture() asks for before it is read here is read
// there, as without.
void readAhead(std::span<const char *const> names, const std::function<bool()> &goOn);

} // namespace Resources
