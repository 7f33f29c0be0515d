#pragma once

#include <QString>

// The program's licence agreement, "License.rtf" among its resources.
namespace LicenseText {

// The agreement as RTF text, read on the first call and kept for the run;
// empty when it cannot be read (and it is not looked for again).
QString text();

} // namespace LicenseText
