#include "app/StudentPassword.h"
#include "app/Globals.h"
#include "platform/Errors.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace StudentPassword {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Enough to make guessing slow; one hash takes a few milliseconds, so a roster of
// 1,000 with passwords hashes in under three seconds on two cores.
constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

Q_GLOBAL_STATIC(QThreadPool, g_hashingThreads)

// PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes; empty when the library fails
// (it fails only when it cannot get memory).
QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    const QByteArray password = plain.toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char *>(key.data())) != 1)
        return QByteArray();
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
    if (key.isEmpty())
        throw OutOfMemoryException(QStringLiteral("The password could not be hashed."));
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

QThreadPool *hashingThreads()
{
    return g_hashingThreads();
}

QFuture<QString> hashAll(const QStringList &plains)
{
    // Through a function pointer: hash is the one derivation, whichever thread runs it.
    QString (*one)(const QString &) = &hash;
    return QtConcurrent::mapped(hashingThreads(), plains, one);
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

} // namespace StudentPassword
