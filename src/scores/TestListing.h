#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The tests the scores-by-test window lists, worked out from the stored score
// names and the quiz files on disk. Names are quiz file names with ".vdr2" and
// no folder part. They are compared exactly: on this system "Algebra.vdr2" and
// "ALGEBRA.vdr2" can be two quizzes, and the score queries tell them apart.
namespace TestListing {

// The file names of the quiz files directly in folder and in its immediate
// sub-folders (a name found twice is listed twice); nullopt when folder is
// empty or missing.
std::optional<QStringList> quizzesInFolder(const QString &folder);

// The rows of the test list: each score name once (the first met), only those
// with a quiz file when onlyCurrent, sorted by name with its extension (letter
// case not significant, then lower case first), shown without the extension.
// A score name of a missing quiz file counts as not current.
QStringList rows(const QStringList &scoreNames, const QStringList &quizFiles, bool onlyCurrent);

} // namespace TestListing
