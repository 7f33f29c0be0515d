#pragma once

#include <QString>

// A quiz's locking password as the quiz keeps it: a salted hash in the same form
// as student passwords (StudentPassword), or, in files from before hashes, the
// password itself (the file held it scrambled, and reading unscrambles it).
namespace QuizLockPassword {

// The stored form of plain: a hash with a new salt; the empty text for no password.
QString hash(const QString &plain);
// True when stored is a hash (not an older plain value, not empty).
bool isHash(const QString &stored);
// True when typed opens a quiz whose lock is stored: checked against the hash, or
// compared exactly with an older plain value. No lock accepts only the empty text.
bool matches(const QString &stored, const QString &typed);

} // namespace QuizLockPassword
