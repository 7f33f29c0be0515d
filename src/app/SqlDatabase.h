#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;
class SqlStatement;

// One SQLite connection, closed when the object goes. It keeps the code and
// message of the last failure of any statement run on it, so that they can be
// shown after a rollback has replaced what the library itself remembers.
class SqlDatabase
{
public:
    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase &) = delete;
    SqlDatabase &operator=(const SqlDatabase &) = delete;

    // Opens the file (creating it when create is true); false and the error kept on failure.
    bool open(const QString &path, bool create, bool readOnly = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }
    // Whether the file keeps its text as UTF-8 (as every database this program makes does).
    bool storesUtf8() const { return m_utf8 >= 0 ? m_utf8 == 1 : readEncoding(); }
    QString path() const { return m_path; }

    // Prepares sql (a constant text: values are always bound, never pasted in).
    SqlStatement prepare(const char *sql);
    // Runs a statement that takes no values; false and the error kept on failure.
    bool exec(const char *sql);

    // Starts a transaction that takes the write lock at once.
    bool begin();
    bool commit();
    // Rolls back an open transaction; with none open it does nothing.
    void rollback();
    bool inTransaction() const;

    // The code (0 when none) and message of the last failure.
    int errorCode() const { return m_errorCode; }
    QString errorMessage() const { return m_errorMessage; }
    void clearError();
    // Keeps the connection's present error, or code and message when no connection is open.
    void keepError(int code, const QString &message = QString());

    // How long a statement waits for another connection's lock before it fails
    // as busy (5 s unless a test shortens it); applies to connections opened afterwards.
    static int busyWaitMs();
    static void setBusyWaitMs(int ms);
    // Ends a wait for a busy database: the busy cursor, when it was shown, goes.
    void endBusyWait();

private:
    static int busyHandler(void *self, int count);

    sqlite3 *m_db = nullptr;
    qint64 m_busySince = -1;   // ms on the wait's clock when this wait began; -1 outside one
    bool m_busyCursor = false; // the busy cursor is shown for this wait
    QString m_path;
    bool readEncoding() const;
    mutable int m_utf8 = -1; // unknown until first asked
    int m_errorCode = 0;
    QString m_errorMessage;
};
