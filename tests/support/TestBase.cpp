#include "support/TestBase.h"

#include "platform/Fonts.h"
#include "platform/SoundCues.h"

#include "platform/Speaker.h"
#include <QGuiApplication>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>

#include <openssl/crypto.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENDREL_ASAN 1
#endif
#endif

#ifdef VENDREL_ASAN
// The C library's own allocator, beneath the sanitizer's.
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_realloc(void *p, size_t size);
extern "C" void __libc_free(void *p);

namespace {
// A password derivation makes and frees OpenSSL's digest states on each of its 10,000
// rounds; under the sanitizer (which walks the stack at every allocation) that makes a
// hash fifty times slower than the derivation itself. OpenSSL frees what it allocates,
// so its allocations go to the C library directly and the tests hash at the program's pace.
void hashAtFullSpeed()
{
    CRYPTO_set_mem_functions([](size_t n, const char *, int) { return __libc_malloc(n); },
                             [](void *p, size_t n, const char *, int) { return __libc_realloc(p, n); },
                             [](void *p, const char *, int) { __libc_free(p); });
}
} // namespace
#endif

QString ownKeyringService(const QString &name)
{
    return name + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
}

void prepareTestProcess()
{
#ifdef VENDREL_ASAN
    hashAtFullSpeed();
#endif
    static QTemporaryDir home; // the whole process's home: nothing touches the real one
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    // A runtime folder of its own too, gone with the home: without one, Qt (the single
    // instance's server) and libpulse (any sound) make theirs in the shared temporary
    // folder and leave them there.
    const QString runtime = home.path() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}

void prepareTestApplication()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setFont(Fonts::sized(QGuiApplication::font(), Fonts::kSystemSize));
}

int endTestProcess(int status)
{
    return status;
}

TestEnvironment::TestEnvironment()
{
    m_previous = Prompter::install(&prompter);
    Speaker::instance().setRecording(true);
    Speaker::instance().clearSpoken();
    SoundCues::setRecording(true);
    SoundCues::clearPlayed();
}

TestEnvironment::~TestEnvironment()
{
    // A test that failed already may well have left its script half used.
    if (!QTest::currentTestFailed())
        checkNoUnexpectedDialogs();
    Prompter::install(m_previous);
}

void TestEnvironment::checkNoUnexpectedDialogs()
{
    const QStringList u = prompter.unexpected();
    const QStringList left = prompter.leftOver();
    prompter.clear();
    QStringList faults;
    if (!u.isEmpty())
        faults << QStringLiteral("unexpected dialogs: ") + u.join(QStringLiteral("; "));
    if (!left.isEmpty())
        faults << QStringLiteral("answers queued and never used: ") + left.join(QStringLiteral("; "));
    if (!faults.isEmpty())
        QTest::qFail(qPrintable(faults.join(QStringLiteral("; "))), __FILE__, __LINE__);
}
