#pragma once

#include "app/StudentPassword.h"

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

} // namespace RefusedHashing
