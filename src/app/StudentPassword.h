#pragma once

#include <QException>
#include <QFuture>
#include <QString>
#include <QStringList>

class QThreadPool;

// The system's encryption library refused the derivation (a FIPS-only or damaged
// OpenSSL configuration): passwords can be neither checked nor stored on this
// computer. A QException, so that the hashing threads hand it back as itself.
class PasswordHashingError : public QException
{
public:
    explicit PasswordHashingError(QString libraryWords);
    // OpenSSL's own words for the refusal; empty when it gave none.
    const QString &libraryWords() const { return m_words; }
    const char *what() const noexcept override;
    void raise() const override { throw *this; }
    PasswordHashingError *clone() const override { return new PasswordHashingError(*this); }

private:
    QString m_words;
    QByteArray m_what;
};

// Student passwords as they are stored: a salted PBKDF2-SHA256 hash, written
// "pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and key in base64), never text
// that can be turned back. Older data holds scrambled passwords; those are still
// recognised, so that a later save can replace them.
namespace StudentPassword {

// The stored form of plain: a hash with a new salt; the empty text for an empty password.
// Throws PasswordHashingError when the library refuses.
QString hash(const QString &plain);
// The stored forms of plains, in their order, each made as hash makes it, on the
// hashing threads. The future counts its progress in passwords; a cancelled one
// stops early and its results are incomplete. Read them with results.
QFuture<QString> hashAll(const QStringList &plains);
// The stored forms a finished hashAll made; throws PasswordHashingError when the
// library refused one.
QList<QString> results(const QFuture<QString> &hashing);
// The threads hashAll runs on, as many as the cores. Not Qt's global pool: the
// windows' painting hands work to that pool and waits for it, and would wait for
// every hash queued before it.
QThreadPool *hashingThreads();
// True when stored is a hash in our form (not an older scrambled value, not empty).
bool isHash(const QString &stored);
// True when typed is the password that stored holds: a hash, an older scrambled
// value, or nothing (then only the empty text matches). Throws PasswordHashingError
// when the library refuses to check a hash: a right password is never called wrong.
bool matches(const QString &stored, const QString &typed);
// The stored form that should replace stored: a hash of an older scrambled
// password, stored itself when it is already a hash or empty. Throws as hash does.
QString upgraded(const QString &stored);
// Tells the user that passwords cannot be checked or stored on this computer:
// message says what was not done, the explanation gives the library's words.
void tellRefused(const PasswordHashingError &e, const QString &message);

} // namespace StudentPassword
