#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

class QThreadPool;

// Student passwords as they are stored: a salted PBKDF2-SHA256 hash, written
// "pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and key in base64), never text
// that can be turned back. Older data holds scrambled passwords; those are still
// recognised, so that a later save can replace them.
namespace StudentPassword {

// The stored form of plain: a hash with a new salt; the empty text for an empty password.
QString hash(const QString &plain);
// The stored forms of plains, in their order, each made as hash makes it, on the
// hashing threads. The future counts its progress in passwords; a cancelled one
// stops early and its results are incomplete.
QFuture<QString> hashAll(const QStringList &plains);
// The threads hashAll runs on, as many as the cores. Not Qt's global pool: the
// windows' painting hands work to that pool and waits for it, and would wait for
// every hash queued before it.
QThreadPool *hashingThreads();
// True when stored is a hash in our form (not an older scrambled value, not empty).
bool isHash(const QString &stored);
// True when typed is the password that stored holds: a hash, an older scrambled
// value, or nothing (then only the empty text matches).
bool matches(const QString &stored, const QString &typed);
// The stored form that should replace stored: a hash of an older scrambled
// password, stored itself when it is already a hash or empty.
QString upgraded(const QString &stored);

} // namespace StudentPassword
