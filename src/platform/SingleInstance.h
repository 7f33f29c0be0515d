#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One copy of the program per data folder: a lock file in the folder decides which copy
// runs, and that copy alone serves a local server named after the folder, through which a
// later copy on the same folder hands over its documents before it goes. The lock is the
// system's lock on the open file, so it ends with the copy that held it, however that copy
// ended: a lock file left behind holds nothing, and the next copy takes it. Where the
// folder's file system keeps no locks, the lock is taken in this user's runtime folder;
// where no lock can be had at all, a copy that answers on the server holds the folder.
// The server is Qt's QLocalServer.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy now holds the folder (or already did) and listens for later
    // copies, from that moment on; false when another running copy holds it, or the folder
    // is missing.
    bool claim();
    // Hands documents (absolute paths; none to only bring the first copy forward) to
    // the copy that holds the folder, trying again for a moment when claim() found the
    // folder held and nobody listens yet (the holder between its lock and its server);
    // true once that copy said it took them.
    bool handOver(const QStringList &documents);

    // The lock file's name inside the data folder.
    static QString lockFileName() { return QStringLiteral("vendrel.lock"); }

Q_SIGNALS:
    // A later copy was started on the folder, with these documents (possibly none). Emitted
    // before that copy is answered, so that this copy's window comes forward before the
    // later copy shows its message; never for a later copy that has stopped waiting.
    void documentsHandedOver(const QStringList &documents);

private:
    enum class Lock { Held, HeldElsewhere, Unavailable };

    Lock lockFolder();
    void listen();
    void take(QLocalSocket *connection);

    QString m_folder;
    QString m_serverName;
    QString m_lockPath;
    int m_lockFd = -1; // open and locked while this copy holds the folder
    std::unique_ptr<QLocalServer> m_server;
    bool m_claimed = false;
    bool m_heldElsewhere = false; // claim() found another copy holding the folder
};
