#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

// The program's one application object: the start-up and shut-down sequence,
// the start-up message, the document opened from the system and the version.
// It is a plain object; the toolkit's application class forwards its events here.
class App : public QObject
{
    Q_OBJECT
public:
    static App &instance();

    bool isNewLaunch = false;
    bool quitFromSecondaryScrn = false;
    // The document last opened from the system that the quiz editor has not taken yet.
    QString myClickedFile;
    quint16 curAppVersion = 20191;

    // The start-up sequence: random generator, today, pictures, preferences, database, window area.
    void Event_Open();
    // Event_Open in three steps. What the first window needs; then, once a first launch has
    // claimed the data folder the preferences make, the database; and, once the first window
    // shows, the rest (the random generator, the buttons' shared pictures), which runs once
    // per start-up however often it is called.
    void openForFirstWindow();
    void openDatabase();
    void finishOpening();
    // Writes the settings file when the preferences changed, then quits.
    void Event_Close();
    // The program never refuses to quit.
    bool Event_CancelClose() { return false; }
    // Remembers a document opened from the system (ignored when its name is empty or the proxy icon).
    void Event_OpenDocument(const QString &path);
    // Shows the report of an exception nothing handled; true: the program goes on.
    bool Event_UnhandledException(const std::exception *e);

    // clear true empties the message; otherwise a non-empty msg is appended with a line end.
    void SetStartUpMsg(const QString &msg, bool clear);
    QString GetStartUpMsg() const { return m_startUpMsg; }

    // "v. " and the version ("v. 2019.1").
    QString getShortVers() const;
    // "Vendrel v. " and the version.
    QString getLongVers() const;
    // The version as shown: curAppVersion / 10 with the pattern "0000.0".
    QString formattedVersion() const;

    // Sets the standard window area from the main screen, with a caution when it is too small.
    void SetDefaultScrnSize();
    // The same from a given available area (width, height).
    void SetDefaultScrnSize(int availWidth, int availHeight);

    // The report text for an exception: "Error: ", its kind, a line end, the cleaned stack.
    static QString buildReport(const std::exception *e);
    // Shows an error report and returns once the user has decided: the message box
    // unless the program installs its error report window.
    std::function<void(const QString &report)> showErrorReport;

private:
    bool m_finished = false;
    App();
    QString m_startUpMsg;
};
