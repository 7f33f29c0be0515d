#pragma once

#include "platform/credentials/CredentialStore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class BinaryReader;
class BinaryWriter;

// Every user preference of the program, the settings file that keeps them and the
// storage folders. The file keeps only a salted hash of the administrator password;
// the clear passwords live in the desktop's keyring, read only when they are needed.
class vdrPrefs
{
public:
    struct NoLoad
    {
    };

    // Loads the settings file (creating or repairing it), then makes sure the storage folders exist.
    vdrPrefs();
    // An object with the construction values: nothing is read, created or stored.
    explicit vdrPrefs(NoLoad);
    virtual ~vdrPrefs();

    vdrPrefs(const vdrPrefs &) = default;
    vdrPrefs &operator=(const vdrPrefs &) = default;

    // ---- Fields ----------------------------------------------------------------
    QString prAutoSelTest; // folder reference text of the auto-selected test; empty for none
    QString prDefStyle;    // font/bold/italic/underline/size/colour
    QString prPassWord;    // the administrator password's salted hash, as the file keeps it; empty: none set
    bool prAllowAddName = false;
    QString prGrScale; // the four grade bounds, A to D, joined by ","
    bool prefFileDirty = false;
    QStringList settings = QStringList(6); // working copy of prDefStyle's six parts
    QString prEmailServer;
    QString prEmailUser;
    bool prEmailAuth = false;
    quint16 prEmailPort = 0;
    QString prUL_DLInfo;
    bool prKeepWndCtr = false;
    bool prShowAllTakes = false;
    bool prShowFullScreen = false;
    QStringList prRecentFiles; // quiz names without extension, newest first
    double prInitialDate = 0;  // seconds (todaySeconds) of the first launch
    bool prReqPracticePW = false;
    bool prMuteSound = false;
    QString prMacroSet;
    QString prBULocation; // folder reference text of the backup destination; empty for none
    double prBUFreq = 0;  // seconds between backups; 0: none scheduled
    int prBUItems = 0;    // digits: hundreds data, tens quizzes, units media
    double prBULast = 0;  // seconds (todaySeconds) of the last backup
    quint16 prSkippedVersion = 0;
    bool prHideCats = false;
    bool prNoShowCDCInstr = false;

    // ---- Operations --------------------------------------------------------------
    // Resets the fields to their defaults; keeps the first launch, the backup schedule and a few switches.
    virtual void initPrefs();
    // Writes the settings file; a failure shows a caution and leaves the previous file whole.
    virtual void saveLocalSettingsFile();
    // The default style record.
    virtual QString resetDefStyl() const;
    // The folder of the given kind: 0 quizzes, 1 pictures, movies and sounds, 2 data;
    // empty for any other kind or while the storage root does not exist. Creates nothing.
    virtual QString getDefaultLocations(int kind) const;
    // prDefStyle = the elements of settings joined by "/". Does not mark the preferences changed.
    virtual void setDefStyle();
    // The working copy of the default style itself: changing its elements changes the preference.
    virtual QStringList &getSettings();
    // True when an SMTP server and a port are set.
    virtual bool verifyEmailInfo() const;
    // Each creates its folder under root when missing; returns the start-up line, or empty.
    virtual QString createDefDataFol(const QString &root);
    virtual QString createDefQuizzesFol(const QString &root);
    virtual QString createDefPicsFol(const QString &root);
    // Makes sure the three storage folders exist, adding a start-up line for each one made.
    virtual void initStorageLocations();
    // Makes the data folder and everything in it (0700 folders, 0600 files) and the settings
    // files (0600) private to the user; the quizzes and media folders keep their modes.
    void protectDataFiles() const;
    // The item a folder reference text stands for, when it still exists; empty otherwise.
    virtual QString parseGSI(const QString &reference) const;
    // The folder reference text of an item (its absolute path); empty for none.
    virtual QString createGSI(const QString &path) const;
    // The auto-selected test for display: empty, "Use Default" when it is gone, else its name without extension.
    virtual QString showAutoSelPath() const;
    // Puts name at the head of the recent files (no "Untitled", no repeats, at most six).
    virtual void addToRecentFiles(const QString &name);
    // The time of the first launch, set to now when still 0.
    virtual double getInitialDate();
    // prMacroSet = "A B C D E F G H I J K L".
    virtual void initMacroSet();
    // The backup destination, or empty when none is set or it is gone.
    virtual QString getBackupLocation() const;
    // True when a backup is scheduled, has a destination, and its interval has passed.
    virtual bool isBackupDue() const;
    // The auto-selected test's file name, or empty when none is set or it is gone.
    virtual QString getAutoSelTestName() const;
    // "A" to "D" for the first grade bound the percentage reaches, else "F".
    virtual QString determineLetterGrade(double percentage) const;
    // The lowest whole percentages of the grades A to D, read from the grading scale once
    // for a run of many grades; gradeIndex gives 0 to 3 for A to D and 4 for F.
    std::array<double, 4> letterGradeBounds() const;
    static int gradeIndex(double percentage, const std::array<double, 4> &bounds);

    // ---- The passwords ------------------------------------------------------------------
    // True when an administrator password is set. While none is, the keyring is asked once
    // a run for a password an earlier version kept there only; one found is hashed into the file.
    // Where it cannot be hashed, it is said so, the password stays in the keyring alone and
    // guards this run as the text it is.
    bool hasAdminPassword();
    // True when typed is the administrator password (or none is set); a match is kept in
    // memory for this run.
    bool checkAdminPassword(const QString &typed);
    // Sets the administrator password (empty: none); the keyring takes it at the next write.
    // Throws PasswordHashingError (StudentPassword.h), changing nothing, where no hash of it
    // can be made on this computer.
    void setAdminPassword(const QString &password);
    // The clear administrator password: the one known in this run, else the keyring's, read now;
    // empty when neither can be had.
    QString clearAdminPassword();
    // The e-mail password: the one known in this run, else the keyring's, read now. Unavailable
    // when the keyring cannot be reached; NotFound when none is stored.
    CredentialStore::Status emailPassword(QString &password);
    // Sets the e-mail password (empty: none); the keyring takes it at the next write.
    void setEmailPassword(const QString &password);

    // ---- The settings file ---------------------------------------------------------
    // Loads the settings at start-up: the current file, else the older one, else defaults.
    void lookForSettingsFile();
    // Hands the passwords set in this run to the keyring, writes the fields (field 6: the
    // hash) and clears prefFileDirty.
    void writeSettingsFile(BinaryWriter &out);
    // Reads the current layout; false when the bytes are cut short or damaged.
    bool readCurrentPrefs(BinaryReader &in);
    // Reads the older layout; false when the bytes are cut short or damaged.
    bool readV13Prefs(BinaryReader &in);
    // Takes the storage root, creating it when missing; empty when there is no data folder.
    QString setDefaultStorageFol();

    // The current settings file's path, and the older one's.
    static QString settingsFilePath();
    static QString olderSettingsFilePath();
    // The keyring entries of the two passwords.
    static QString adminPasswordEntry() { return QStringLiteral("administrator password"); }
    static QString emailPasswordEntry() { return QStringLiteral("e-mail password"); }
    // Now, on the scale of the stored times: the seconds of gToday since 1970 UTC.
    static double todaySeconds();

private:
    bool readPrefs(BinaryReader &in, bool older);
    bool readSettingsFile(const QString &path, bool older, bool &opened);
    void startFromDefaults();
    void keepDamagedFile(const QString &path);
    void takeReadPasswords(const QString &passWord, const QString &emailPW);
    void upgradeAdminPassword();
    bool storeSecret(const QString &entry, const QString &value, std::optional<QString> &kept);
    void reportKeyringTrouble();
    void reportLoading(const QString &line);

    // The clear administrator password, when this run knows it.
    QString m_clearPassWord;
    // The keyring was asked for the administrator password while none was set.
    bool m_passWordAsked = false;
    // The keyring's administrator password could not be hashed: m_clearPassWord is the one set.
    bool m_keyringPasswordUnhashed = false;
    // An earlier version's clear administrator password could not be hashed, and the user was told.
    bool m_upgradeRefusalTold = false;
    // The e-mail password, when this run knows it (m_emailPWKnown).
    QString m_emailPW;
    bool m_emailPWKnown = false;
    // An e-mail password from an older file that the keyring refused: kept in the file.
    QByteArray m_emailPWInFile;
    // Passwords the keyring has still to take (an empty one: remove the entry).
    std::optional<QString> m_passWordToStore;
    std::optional<QString> m_emailPWToStore;
    // What the keyring is known to hold for each password; nullopt when it was not asked.
    std::optional<QString> m_keptPassWord;
    std::optional<QString> m_keptEmailPW;
    bool m_loading = false;
    bool m_keyringReported = false;
};
