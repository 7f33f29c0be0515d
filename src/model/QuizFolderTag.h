#pragma once

#include <QString>

// Where a quiz of the test list lies, as the test list's rows carry it and the
// test window reads it: the quizzes folder itself ("topLevel", or empty), one of
// its sub-folders ("/" and the sub-folder's name: no folder name holds a "/",
// so a sub-folder called "topLevel" or "folder" is never taken for the top
// level or a folder row), or a folder row of the list ("folder"), which names
// no quiz.
namespace QuizFolderTag {

// The tag of a quiz in the quizzes folder itself.
QString topLevel();
// The tag of a folder row.
QString folderRow();
// The tag of a quiz in the sub-folder called name.
QString subFolder(const QString &name);
// True for the tag of a folder row.
bool isFolderRow(const QString &tag);
// The sub-folder a quiz tag names; empty for the quizzes folder itself (and for a folder row).
QString subFolderName(const QString &tag);
// The path of the quiz file fileName that tag places under quizzesFolder.
QString quizPath(const QString &quizzesFolder, const QString &tag, const QString &fileName);
// The tag of the quiz file at path: its sub-folder when it lies one level down
// in quizzesFolder, else the top level.
QString ofQuizFile(const QString &quizzesFolder, const QString &path);

} // namespace QuizFolderTag
