#pragma once

#include <QString>

// The program's default folders as the model sees them.
namespace ModelFolders {

// The preferences' default folder of the given kind (0 quizzes, 2 data), or an
// empty text when there are no preferences yet (early start-up, tools, fuzzing).
QString defaultLocation(int kind);

} // namespace ModelFolders
