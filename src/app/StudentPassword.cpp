#include "app/StudentPassword.h"
#include "app/Globals.h"
#include "platform/http/NetworkKit.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace StudentPassword {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Enough to make guessing slow; QPasswordDigestor takes about 2 ms per 1,000, so a
// class of 30 with passwords still imports in under a second.
constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

// QPasswordDigestor's key, through the network module that holds it; none without
// the module, which no stored key matches.
QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    NetworkKit::Kit *kit = NetworkKit::kit();
    return kit ? kit->deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, iterations, kKeyBytes)
               : QByteArray();
}

// Compares in time that does not depend on where the first difference lies.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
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
