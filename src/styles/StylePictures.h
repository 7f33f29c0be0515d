#pragma once

#include <QImage>
#include <QString>

// The backgrounds of the text-style windows, compiled into this library.
namespace StylePictures {

// The named picture (NameBtnBkg, PlatnBkgNew); a null image when there is none.
QImage picture(const QString &name);

} // namespace StylePictures
