#pragma once

#include <QImage>
#include <QString>

// The pictures of the question panel parts (movie2, CustomGreenBkg, PlatnBkgNew,
// the pressed review arrows) together with the program's shared ones.
namespace PanelPictures {

// The named picture, loaded once and shared; a null image when there is none.
QImage picture(const QString &name);

} // namespace PanelPictures
