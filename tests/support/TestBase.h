#pragma once

#include "support/EventLimit.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What every test starts from: a temporary home (so the program's folders and
// settings are the test's own), QStandardPaths in test mode, a strict scripted
// prompter, and speech and sound cues recorded instead of played.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    ScriptedPrompter prompter;
    QString home() const { return m_home.path(); }

    // Fails the running test when a dialog appeared that the test did not expect,
    // or an answer it queued was not used; then forgets both. The destructor checks too.
    void checkNoUnexpectedDialogs();

private:
    QTemporaryDir m_home;
    Prompter *m_previous;
};

// A test class that starts every test function from a fresh TestEnvironment and
// fails it when a dialog appeared that it did not expect.
class VendrelTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<TestEnvironment> env;
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        EventLimit::noteFunctionEnd();
        env->checkNoUnexpectedDialogs();
        env.reset();
    }
};

// Call first in main: sets the environment up before the application object exists.
void prepareTestProcess();
// Gives the application the program's own default font, as the running program has.
void prepareTestApplication();
// The last step of main, as the program's own: nothing is left to wait for (the
// speech engine holds no thread). Returns status.
int endTestProcess(int status);
// The keyring service name this test process keeps its secrets under: the test programs,
// and the shares of one program that CTest runs side by side, use one keyring, and an
// entry one process wipes must not be one another is reading.
QString ownKeyringService(const QString &name);

#define VENDREL_TEST_MAIN(TestClass, AppClass)                                                                         \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        prepareTestProcess();                                                                                          \
        AppClass app(argc, argv);                                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        prepareTestApplication();                                                                                      \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return endTestProcess(QTest::qExec(&tc, argc, argv));                                                          \
    }
