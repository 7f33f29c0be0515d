#pragma once

#include "app/StudentPassword.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QString>

// For the runs whose OpenSSL configuration (OPENSSL_CONF, read once per process, set by
// CTest: tests/support/openssl-null.cnf) loads only the null provider, as a FIPS-only or
// damaged system configuration does: the program can derive no password hash there.
namespace RefusedHashing {

// True when this process's OpenSSL refuses the derivation.
inline bool refused()
{
    try {
        StudentPassword::hash(QStringLiteral("probe"));
        return false;
    } catch (const PasswordHashingError &) {
        return true;
    }
}

// plain's stored form as the program writes it (a password stored where hashing still
// worked), derived by Qt Network's own PBKDF2 (QPasswordDigestor), which needs no OpenSSL.
inline QString hashMadeByQt(const QString &plain)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, 10000, 32);
    return QStringLiteral("pbkdf2-sha256$10000$") + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(key.toBase64());
}

} // namespace RefusedHashing
