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
    if (isHash(stored))
        return StudentPassword::matches(stored, typed);
    return stored == typed;
}

} // namespace QuizLockPassword
