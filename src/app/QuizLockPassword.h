#pragma once

#include <QString>

// A quiz's locking password as the quiz keeps it (qParams::testLockingPW): a
// salted PBKDF2-SHA256 hash in the form StudentPassword writes, never text that
// can be turned back. A quiz file of an earlier version holds the password
// itself (scrambled in the file, plain once read); such a password still opens
// the quiz, and the next save replaces it by a hash.
// Where the system's encryption library refuses the derivation, hash, matches (for a
// hash) and upgraded (for a plain password) throw PasswordHashingError (StudentPassword.h).
namespace QuizLockPassword {

// The stored form of plain: a hash with a new salt; the empty text (no lock) for an empty password.
QString hash(const QString &plain);
// True when stored is a hash (not an earlier file's plain password, not empty).
bool isHash(const QString &stored);
// True when typed opens a quiz whose lock is stored: a hash, an earlier file's plain
// password, or nothing (then every text opens it).
bool matches(const QString &stored, const QString &typed);
// The form a save writes: a hash of an earlier file's plain password; stored itself
// when it is already a hash or empty.
QString upgraded(const QString &stored);

} // namespace QuizLockPassword
