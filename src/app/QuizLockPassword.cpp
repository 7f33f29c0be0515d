/*
 * Leaves all hashing to StudentPassword and adds the cases of a lock that is empty or still plain.
 */
#include "app/QuizLockPassword.h"
#include "app/StudentPassword.h"

namespace QuizLockPassword {

QString hash(const QString &plain)
{
    return StudentPassword::hash(plain);
}

bool isHash(const QString &stored)
{
    return StudentPassword::isHash(stored);
}

bool matches(const QString &stored, const QString &typed)
{
    // Tested first, since an empty lock is no hash and would otherwise open only for empty text.
    if (stored.isEmpty())
        return true;
    if (!isHash(stored))
        return stored == typed;
    return StudentPassword::matches(stored, typed);
}

QString upgraded(const QString &stored)
{
    if (stored.isEmpty() || isHash(stored))
        return stored;
    return hash(stored);
}

} // namespace QuizLockPassword
