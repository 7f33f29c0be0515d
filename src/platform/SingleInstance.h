#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include <sys/types.h>

class QSocketNotifier;

// One copy of the program per data folder: a lock file in the folder and a local
// server named after it. The copy that claims the folder holds both; a later copy
// on the same folder finds the lock held, hands its documents to the first copy
// through the server and goes. The lock is the system's lock on the open file, so it
// ends with the copy that held it, however that copy ended: a lock file left behind
// holds nothing, and the next copy takes it. Where the folder's file system keeps no
// locks, the lock is taken beside the server, in this user's runtime folder; where no
// lock can be had at all, a copy that answers on the server holds the folder.
// The server is a Unix socket of the user's alone, served from this thread's event loop.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // When claim() starts the server: at once, or at serve(), once this copy has shown its
    // window (a later copy that finds the folder held waits a moment for the server). Where
    // no lock can be had the server is all that holds the folder, and it starts at once.
    enum class Serve { Now, Later };

    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy now holds the folder (or already did) and, unless told to serve
    // later, listens for later copies; false when another running copy holds it, or the
    // folder is missing.
    bool claim(Serve serve = Serve::Now);
    // Starts listening for later copies, when this copy holds the folder and does not yet.
    void serve();
    // True when this copy holds the folder.
    bool claimed() const { return m_claimed; }
    // Hands documents (absolute paths; none to only bring the first copy forward) to
    // the copy that holds the folder, waiting a moment for its server when claim() found
    // the folder held; true when it took them.
    bool handOver(const QStringList &documents);

    // The lock file's name inside the data folder.
    static QString lockFileName() { return QStringLiteral("vendrel.lock"); }

Q_SIGNALS:
    // A later copy was started on the folder, with these documents (possibly none).
    void documentsHandedOver(const QStringList &documents);

private:
    enum class Lock { Held, HeldElsewhere, Unavailable };
    struct Connection;

    Lock lockFolder();
    // Connects to the copy that listens on the server, when one of this user's does; the
    // connection is kept for handOver.
    bool reachFirstCopy();
    void listen();
    void takeConnections();
    void readFrom(Connection *connection);

    QString m_folder;
    QString m_serverName;
    QString m_lockPath;
    int m_lockFd = -1;        // open and locked while this copy holds the folder
    int m_listenFd = -1;      // the server's socket while it listens
    int m_firstCopyFd = -1;   // connected to the copy that holds the folder
    dev_t m_socketDevice = 0; // where the server's socket file is, so only that one is removed
    ino_t m_socketInode = 0;
    QSocketNotifier *m_listening = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
    bool m_claimed = false;
    bool m_heldElsewhere = false; // claim() found another copy holding the folder
};
