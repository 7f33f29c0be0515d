#include "app/StudentPassword.h"
#include "app/Globals.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

PasswordHashingError::PasswordHashingError(QString libraryWords)
    : m_words(std::move(libraryWords)),
      m_what(QStringLiteral("Passwords cannot be hashed on this computer: %1").arg(m_words).toUtf8())
{
}

const char *PasswordHashingError::what() const noexcept
{
    return m_what.constData();
}

namespace StudentPassword {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Enough to make guessing slow; one hash takes a few milliseconds, so a roster of
// 1,000 with passwords hashes in under three seconds on two cores.
constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

Q_GLOBAL_STATIC(QThreadPool, g_hashingThreads)

// PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes. The library refuses when its
// configuration offers no such derivation (one that loads only the FIPS or the null
// provider), or without memory: PasswordHashingError, with its own words.
QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    const QByteArray password = plain.toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    ERR_clear_error(); // the queue is this thread's
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char *>(key.data())) != 1) {
        char words[256] = {};
        if (const unsigned long first = ERR_get_error())
            ERR_error_string_n(first, words, sizeof words);
        ERR_clear_error();
        throw PasswordHashingError(QString::fromLocal8Bit(words));
    }
    return key;
}

// Compares in time that does not depend on where the first difference lies.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString hash(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derive(plain, salt, kIterations);
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

QThreadPool *hashingThreads()
{
    return g_hashingThreads();
}

namespace {
// A refusal comes back as a result, never as the future's exception: a future that
// holds both loses the results reported before it (Qt 6.4 does not free them).
// No stored form begins with a null character.
const QChar kRefusedMark(0);

QString hashOrRefusal(const QString &plain)
{
    try {
        return hash(plain);
    } catch (const PasswordHashingError &e) {
        return kRefusedMark + e.libraryWords();
    }
}
} // namespace

QFuture<QString> hashAll(const QStringList &plains)
{
    // Through a function pointer: hash is the one derivation, whichever thread runs it.
    QString (*one)(const QString &) = &hashOrRefusal;
    return QtConcurrent::mapped(hashingThreads(), plains, one);
}

QList<QString> results(const QFuture<QString> &hashing)
{
    QList<QString> stored = hashing.results();
    for (const QString &s : std::as_const(stored))
        if (s.startsWith(kRefusedMark))
            throw PasswordHashingError(s.mid(1));
    return stored;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

bool matches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!isHash(stored))
        return Globals::unscrambleStr(stored) == typed;
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // A damaged count never makes the check run for ages, nor pass.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || key.size() != kKeyBytes)
        return false;
    return sameBytes(derive(typed, salt, iterations), key);
}

QString upgraded(const QString &stored)
{
    if (stored.isEmpty() || isHash(stored))
        return stored;
    return hash(Globals::unscrambleStr(stored));
}

void tellRefused(const PasswordHashingError &e, const QString &message)
{
    const QString words = e.libraryWords().isEmpty()
                              ? QStringLiteral("OpenSSL, the system's encryption library, refused and gave no reason.")
                              : QStringLiteral("OpenSSL, the system's encryption library, answered: ") +
                                    e.libraryWords() + QLatin1Char('.');
    Globals::gShowMsg(true, message,
                      words + QStringLiteral(" Whoever looks after this computer can check its OpenSSL settings."));
}

} // namespace StudentPassword
