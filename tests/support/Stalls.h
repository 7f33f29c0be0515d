#pragma once

#include <QCoreApplication>
#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

// Takes the processor from a process now and then, as a loaded machine's scheduler
// does: a helper stops it (SIGSTOP) for 120 to 300 ms at a time, every 150 to 450 ms,
// until the object goes. Longer than a sound stream's buffer at the sound server
// (about 150 ms), so a stream of the process runs dry while the server plays on.
class Stalls
{
public:
    explicit Stalls(qint64 pid = QCoreApplication::applicationPid())
    {
        m_helper.setProgram(QStringLiteral("bash"));
        m_helper.setArguments({QStringLiteral("-c"),
                               QStringLiteral("while sleep 0.$((RANDOM % 30 + 15)); do kill -STOP $0 || exit; "
                                              "sleep 0.$((RANDOM % 18 + 12)); kill -CONT $0; done"),
                               QString::number(pid)});
        m_helper.setProcessChannelMode(QProcess::ForwardedChannels);
        // Ends with the thread that started it, should that die first.
        m_helper.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_helper.start();
        m_helper.waitForStarted();
        m_pid = pid;
    }
    ~Stalls()
    {
        m_helper.kill();
        m_helper.waitForFinished();
        // Never left stopped.
        ::kill(pid_t(m_pid), SIGCONT);
    }
    Stalls(const Stalls &) = delete;
    Stalls &operator=(const Stalls &) = delete;

private:
    QProcess m_helper;
    qint64 m_pid = 0;
};
