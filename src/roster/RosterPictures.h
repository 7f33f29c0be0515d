#pragma once

#include <QImage>
#include <QString>

// The pictures of the roster windows (CurStudentNew) together with the
// program's and the panels' shared ones (nopic2, CustomGrayBkg, NameBtnBkg,
// PlatnBkgNew), each loaded once and kept for the run.
namespace RosterPictures {

// The named picture; a null image when there is none.
const QImage &picture(const char *name);

} // namespace RosterPictures
