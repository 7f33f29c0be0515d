#include "app/vdrPrefs.h"

#include "app/App.h"
#include "app/FileUtilities.h"
#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/StudentPassword.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "platform/FileModes.h"
#include "platform/credentials/CredentialStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <optional>

using namespace Globals;

namespace {

const QString kFileName = QStringLiteral("VendrelDB19.prefs");
const QString kOlderFileName = QStringLiteral("VendrelDB.prefs");
const QString kUnreadable = QStringLiteral("Unable to read a valid Preferences file. Please reset the Preferences.");
// Files older than this version keep the passwords and e-mail names scrambled rather than in Base64.
constexpr quint16 kBase64Version = 20132;
constexpr int kMaxRecentFiles = 6;

QString storageRoot()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/NWS");
}

// A short text holding the Base64 of text; a long text is cut so that its Base64 fits.
void writeShortBase64(BinaryWriter &out, const QString &text)
{
    QByteArray plain = text.toUtf8();
    QByteArray encoded = BinaryWriter::base64Lines(plain);
    while (encoded.size() > 255) {
        plain = BinaryWriter::cutUtf8(plain, plain.size() - 1);
        encoded = BinaryWriter::base64Lines(plain);
    }
    out.writeBytes(ByteCount::U8, encoded);
}

// The root's child of the given name, created when missing (with permissions where given,
// else the process's default mode): the start-up line, or empty.
QString createStorageChild(const QString &root, const QString &child, const QString &shownName,
                           std::optional<QFileDevice::Permissions> permissions = std::nullopt)
{
    if (root.isEmpty())
        return QString();
    const QString path = root + QLatin1Char('/') + child;
    if (QFileInfo::exists(path))
        return QString();
    if (permissions ? QDir().mkdir(path, *permissions) : gCreateNewFolder(path))
        return QStringLiteral("A new <") + child + QStringLiteral("> folder was successfully created");
    return QStringLiteral("Permission denied when creating a <") + shownName +
           QStringLiteral("> folder at the default location.");
}

} // namespace

vdrPrefs::vdrPrefs()
{
    m_loading = true;
    lookForSettingsFile();
    initStorageLocations();
    m_loading = false;
}

vdrPrefs::vdrPrefs(NoLoad) {}

vdrPrefs::~vdrPrefs() = default;

// ---- Defaults ----------------------------------------------------------------------

void vdrPrefs::initPrefs()
{
    prAutoSelTest.clear();
    prDefStyle = resetDefStyl();
    prPassWord.clear();
    m_clearPassWord.clear();
    prAllowAddName = true;
    prGrScale = QStringLiteral("90,80,70,60");
    settings = prDefStyle.split(QLatin1Char('/'));
    prEmailServer.clear();
    prEmailUser.clear();
    prEmailAuth = false;
    prEmailPort = 25;
    prUL_DLInfo.clear();
    prKeepWndCtr = false;
    prShowAllTakes = false;
    prShowFullScreen = false;
    getInitialDate();
    prMuteSound = false;
    initMacroSet();
    prBUItems = 111;
    prBULast = todaySeconds();
    prSkippedVersion = 0;
}

QString vdrPrefs::resetDefStyl() const
{
    return QStringLiteral("Lucida Grande/False/False/False/") + QString::number(12) + QStringLiteral("/&c000000");
}

void vdrPrefs::setDefStyle()
{
    prDefStyle = settings.join(QLatin1Char('/'));
}

QStringList &vdrPrefs::getSettings()
{
    return settings;
}

bool vdrPrefs::verifyEmailInfo() const
{
    return !prEmailServer.isEmpty() && prEmailPort != 0;
}

double vdrPrefs::getInitialDate()
{
    if (prInitialDate == 0)
        prInitialDate = todaySeconds();
    return prInitialDate;
}

void vdrPrefs::initMacroSet()
{
    QStringList letters;
    for (char c = 'A'; c <= 'L'; ++c)
        letters << QString(QLatin1Char(c));
    prMacroSet = letters.join(QLatin1Char(' '));
}

double vdrPrefs::todaySeconds()
{
    QDateTime today = gToday();
    if (!today.isValid()) {
        renewToday();
        today = gToday();
    }
    return double(today.toSecsSinceEpoch());
}

// ---- Storage folders ------------------------------------------------------------------

QString vdrPrefs::getDefaultLocations(int kind) const
{
    const QString root = storageRoot();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return QString();
    switch (kind) {
    case 0:
        return root + QStringLiteral("/Quizzes");
    case 1:
        return root + QStringLiteral("/Pictures_Movies_Sounds");
    case 2:
        return root + QStringLiteral("/VDR_Data");
    default:
        return QString();
    }
}

QString vdrPrefs::setDefaultStorageFol()
{
    const QString root = storageRoot();
    if (root.isEmpty())
        return QString();
    // The folders keep the process's default permissions.
    if (!QFileInfo::exists(root)) {
        QDir().mkpath(QFileInfo(root).absolutePath());
        gCreateNewFolder(root);
    }
    return root;
}

QString vdrPrefs::createDefQuizzesFol(const QString &root)
{
    return createStorageChild(root, QStringLiteral("Quizzes"), QStringLiteral("Quizzes"));
}

QString vdrPrefs::createDefPicsFol(const QString &root)
{
    return createStorageChild(root, QStringLiteral("Pictures_Movies_Sounds"), QStringLiteral("Pictures..."));
}

QString vdrPrefs::createDefDataFol(const QString &root)
{
    // Names, scores and essays: the user's alone from the moment the folder exists.
    return createStorageChild(root, QStringLiteral("VDR_Data"), QStringLiteral("VDR_Data"),
                              FileModes::kPrivate | QFileDevice::ExeOwner);
}

void vdrPrefs::initStorageLocations()
{
    for (int kind = 0; kind <= 2; ++kind) {
        const QString location = getDefaultLocations(kind);
        if (!location.isEmpty() && QFileInfo::exists(location))
            continue;
        const QString root = setDefaultStorageFol();
        if (root.isEmpty()) {
            gShowMsg(true, QStringLiteral("There was an error accessing one or more data files."),
                     QStringLiteral("Please reinstall.") + App::instance().getLongVers());
            return;
        }
        const QString line = kind == 0   ? createDefQuizzesFol(root)
                             : kind == 1 ? createDefPicsFol(root)
                                         : createDefDataFol(root);
        App::instance().SetStartUpMsg(line, false);
    }
}

void vdrPrefs::protectDataFiles() const
{
    // Student names, scores, essays and the password hash are personal data.
    const QString data = getDefaultLocations(2);
    if (!data.isEmpty())
        FileUtilities::keepPrivate(data);
    for (const QString &path : {settingsFilePath(), olderSettingsFilePath()})
        if (!path.isEmpty() && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// ---- Folder references ------------------------------------------------------------------

QString vdrPrefs::parseGSI(const QString &reference) const
{
    if (reference.isEmpty())
        return QString();
    const QFileInfo info(reference);
    return info.isAbsolute() && info.exists() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

QString vdrPrefs::createGSI(const QString &path) const
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString vdrPrefs::showAutoSelPath() const
{
    if (prAutoSelTest.isEmpty())
        return QString();
    const QString item = parseGSI(prAutoSelTest);
    if (item.isEmpty())
        return QStringLiteral("Use Default");
    return gStripFileExt(QFileInfo(item).fileName());
}

QString vdrPrefs::getAutoSelTestName() const
{
    const QString item = parseGSI(prAutoSelTest);
    return item.isEmpty() ? QString() : QFileInfo(item).fileName();
}

QString vdrPrefs::getBackupLocation() const
{
    return prBULocation.isEmpty() ? QString() : parseGSI(prBULocation);
}

// ---- Recent files, backups, grades ----------------------------------------------------------

void vdrPrefs::addToRecentFiles(const QString &name)
{
    if (name.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) == 0)
        return;
    for (qsizetype i = prRecentFiles.size() - 1; i >= 0; --i) {
        if (prRecentFiles.at(i).compare(name, Qt::CaseInsensitive) == 0)
            prRecentFiles.removeAt(i);
    }
    prRecentFiles.prepend(name);
    while (prRecentFiles.size() > kMaxRecentFiles)
        prRecentFiles.removeLast();
    prefFileDirty = true;
}

bool vdrPrefs::isBackupDue() const
{
    return prBUFreq > 0 && !prBULocation.isEmpty() && todaySeconds() > prBULast + prBUFreq;
}

std::array<double, 4> vdrPrefs::letterGradeBounds() const
{
    static const QRegularExpression leadingNumber(QStringLiteral("^[ \\t]*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
    const QStringList fields = prGrScale.split(QLatin1Char(','));
    std::array<double, 4> bounds{0, 0, 0, 0};
    for (int i = 0; i < 4 && i < fields.size(); ++i) {
        const QRegularExpressionMatch m = leadingNumber.match(fields.at(i));
        if (m.hasMatch())
            bounds[size_t(i)] = std::trunc(m.captured(1).toDouble());
    }
    return bounds;
}

int vdrPrefs::gradeIndex(double percentage, const std::array<double, 4> &bounds)
{
    for (int i = 0; i < 4; ++i)
        if (percentage >= bounds[size_t(i)])
            return i;
    return 4;
}

QString vdrPrefs::determineLetterGrade(double percentage) const
{
    static const char *const letters[] = {"A", "B", "C", "D", "F"};
    return QString::fromLatin1(letters[gradeIndex(percentage, letterGradeBounds())]);
}

// ---- The settings file ---------------------------------------------------------------------

QString vdrPrefs::settingsFilePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + kFileName;
}

QString vdrPrefs::olderSettingsFilePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + kOlderFileName;
}

// The file is read through the device, field by field, so its size alone never
// decides: every count is checked against the bytes the file holds.
bool vdrPrefs::readSettingsFile(const QString &path, bool older, bool &opened)
{
    QFile file(path);
    opened = file.open(QIODevice::ReadOnly);
    if (!opened)
        return false;
    BinaryReader in(&file, file.size());
    const bool read = older ? readV13Prefs(in) : readCurrentPrefs(in);
    return read && file.error() == QFileDevice::NoError;
}

void vdrPrefs::lookForSettingsFile()
{
    // The keyring is never read here: the file's hash guards every administrator
    // check, and the clear passwords are fetched when something needs them.
    const QString current = settingsFilePath();
    const QString older = olderSettingsFilePath();

    if (!current.isEmpty() && QFileInfo::exists(current)) {
        bool opened = false;
        if (readSettingsFile(current, false, opened)) {
            upgradeAdminPassword();
            // A clear password still in the file leaves it at once.
            if (m_passWordToStore || m_emailPWToStore)
                saveLocalSettingsFile();
            return;
        }
        // Start from the defaults, keep the damaged file for whoever wants to look at it,
        // and never let the failure touch the passwords in the keyring.
        startFromDefaults();
        reportLoading(kUnreadable);
        keepDamagedFile(current);
        if (!QFileInfo::exists(current))
            saveLocalSettingsFile();
        return;
    }

    if (!older.isEmpty() && QFileInfo::exists(older)) {
        // The older file is read once and never changed; its passwords move to the keyring.
        bool opened = false;
        if (readSettingsFile(older, true, opened)) {
            upgradeAdminPassword();
        } else {
            startFromDefaults();
            if (opened)
                reportLoading(QStringLiteral("The older Preferences file \"") + kOlderFileName +
                              QStringLiteral("\" could not be read. It was left unchanged and the default "
                                             "Preferences are in use."));
        }
        saveLocalSettingsFile();
        return;
    }

    initPrefs();
    saveLocalSettingsFile();
    reportLoading(QStringLiteral("A new Preferences file was created."));
}

void vdrPrefs::startFromDefaults()
{
    const bool loading = m_loading, reported = m_keyringReported;
    *this = vdrPrefs(NoLoad{});
    m_loading = loading;
    m_keyringReported = reported;
    initPrefs();
}

void vdrPrefs::keepDamagedFile(const QString &path)
{
    QString kept = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = path + QLatin1Char('.') + QString::number(n) + QStringLiteral(".damaged");
    if (QFile::rename(path, kept) || QFile::copy(path, kept))
        reportLoading(QStringLiteral("The damaged file was kept as \"") + QFileInfo(kept).fileName() +
                      QStringLiteral("\"; the default Preferences are in use."));
    else
        reportLoading(QStringLiteral("The damaged file could not be set aside; the default Preferences are in "
                                     "use until they are saved."));
}

bool vdrPrefs::readCurrentPrefs(BinaryReader &in)
{
    return readPrefs(in, false);
}

bool vdrPrefs::readV13Prefs(BinaryReader &in)
{
    return readPrefs(in, true);
}

bool vdrPrefs::readPrefs(BinaryReader &in, bool older)
{
    const quint16 version = in.readU16();
    prAllowAddName = in.readBool();
    prAutoSelTest = QString::fromUtf8(in.decodeBase64Lines(in.readBytes(ByteCount::S32)));
    if (older)
        in.skipBytes(ByteCount::S32);
    prDefStyle = in.readShortText();
    prGrScale = in.readShortText();
    const QByteArray passWord = in.readBytes(ByteCount::U8);
    const QByteArray server = in.readBytes(ByteCount::U8);
    const QByteArray user = in.readBytes(ByteCount::U8);
    const QByteArray emailPW = in.readBytes(ByteCount::U8);
    if (version < kBase64Version) {
        takeReadPasswords(unscrambleStr(QString::fromUtf8(passWord)), unscrambleStr(QString::fromUtf8(emailPW)));
        prEmailServer = unscrambleStr(QString::fromUtf8(server));
        prEmailUser = unscrambleStr(QString::fromUtf8(user));
        prefFileDirty = true; // written again in the present form
    } else {
        takeReadPasswords(QString::fromUtf8(in.decodeBase64Lines(passWord)),
                          QString::fromUtf8(in.decodeBase64Lines(emailPW)));
        prEmailServer = QString::fromUtf8(in.decodeBase64Lines(server));
        prEmailUser = QString::fromUtf8(in.decodeBase64Lines(user));
    }
    prEmailPort = in.readU16();
    prEmailAuth = in.readBool();
    prUL_DLInfo = in.readText(ByteCount::S16);
    if (older)
        in.readBool();
    prKeepWndCtr = in.readBool();
    prShowFullScreen = in.readBool();
    prShowAllTakes = in.readBool();
    const QString recent = in.readText(ByteCount::S16);
    prRecentFiles = recent.isEmpty() ? QStringList() : recent.split(QLatin1Char('\t'));
    prInitialDate = in.readF64();
    prMuteSound = in.readBool();
    prReqPracticePW = in.readBool();
    if (in.failed())
        return false;

    if (in.atEnd())
        initMacroSet();
    else
        prMacroSet = in.readText(ByteCount::S32);
    if (!in.atEnd()) {
        prBULocation = QString::fromUtf8(in.decodeBase64Lines(in.readBytes(ByteCount::S32)));
        prBUFreq = in.readF64();
        prBULast = in.readF64();
        prBUItems = in.readS16();
    }
    if (!in.atEnd())
        prSkippedVersion = in.readU16();
    if (!in.atEnd())
        prHideCats = in.readBool();
    if (!in.atEnd())
        prNoShowCDCInstr = in.readBool();

    settings = prDefStyle.split(QLatin1Char('/'));
    while (settings.size() < 6) // callers index all six parts
        settings << QString();
    return !in.failed();
}

void vdrPrefs::writeSettingsFile(BinaryWriter &out)
{
    if (m_passWordToStore && storeSecret(adminPasswordEntry(), *m_passWordToStore, m_keptPassWord))
        m_passWordToStore.reset();
    if (m_emailPWToStore && storeSecret(emailPasswordEntry(), *m_emailPWToStore, m_keptEmailPW)) {
        m_emailPWToStore.reset();
        m_emailPWInFile.clear();
    }

    out.writeU16(App::instance().curAppVersion);
    out.writeBool(prAllowAddName);
    out.writeBytes(ByteCount::S32, BinaryWriter::base64Lines(prAutoSelTest.toUtf8()));
    out.writeShortText(prDefStyle);
    out.writeShortText(prGrScale);
    // Only the hash: the clear password lives in the keyring. A clear value set by hand or read from an
    // earlier version is hashed here; where it cannot be, it is written as it is rather than lost.
    upgradeAdminPassword();
    writeShortBase64(out, prPassWord);
    writeShortBase64(out, prEmailServer);
    writeShortBase64(out, prEmailUser);
    // The e-mail password lives in the keyring; one from an older file that the keyring
    // refused stays where it was rather than be lost when this run ends.
    out.writeBytes(ByteCount::U8, m_emailPWInFile);
    out.writeU16(prEmailPort);
    out.writeBool(prEmailAuth);
    out.writeText(ByteCount::S16, prUL_DLInfo);
    out.writeBool(prKeepWndCtr);
    out.writeBool(prShowFullScreen);
    out.writeBool(prShowAllTakes);
    out.writeText(ByteCount::S16, prRecentFiles.join(QLatin1Char('\t')));
    getInitialDate();
    out.writeF64(prInitialDate);
    out.writeBool(prMuteSound);
    out.writeBool(prReqPracticePW);
    out.writeText(ByteCount::S32, prMacroSet);
    out.writeBytes(ByteCount::S32, BinaryWriter::base64Lines(prBULocation.toUtf8()));
    out.writeF64(prBUFreq);
    out.writeF64(prBULast);
    out.writeS16(qint16(prBUItems));
    out.writeU16(prSkippedVersion);
    out.writeBool(prHideCats);
    out.writeBool(prNoShowCDCInstr);
    prefFileDirty = false;
}

void vdrPrefs::saveLocalSettingsFile()
{
    const QString path = settingsFilePath();
    BinaryWriter out;
    writeSettingsFile(out);
    // Bytes too long for their count fail the writer rather than being stored cut: the file stays as it was.
    bool ok = !out.failed() && !path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath());
    if (ok) {
        // The user's alone from the moment it exists: it holds the administrator password's hash.
        // A first file is made empty with that mode, so that even a named temporary file (where
        // the file system has no unnamed ones) is made with the owner's bits only.
        const bool made = FileModes::makeEmptyFile(path, FileModes::kPrivate);
        QSaveFile file(path);
        ok = FileModes::openSaveFile(file, FileModes::kPrivate) && file.write(out.bytes()) == out.bytes().size() &&
             file.commit();
        // An empty file would be read as a damaged one at the next start.
        if (!ok && made)
            QFile::remove(path);
    }
    if (!ok) {
        prefFileDirty = true;
        gShowMsg(true, QStringLiteral("There was an error when writing the Preferences File."),
                 QStringLiteral("Settings may not have been saved."));
    }
}

// ---- Passwords ------------------------------------------------------------------------------

void vdrPrefs::takeReadPasswords(const QString &passWord, const QString &emailPW)
{
    // A hash is what the file keeps now; a clear password comes from an earlier
    // version: it is kept for this run, handed to the keyring and hashed once loading
    // is done (reading alone stays quick), or at the latest when the file is written.
    prPassWord = passWord;
    if (!passWord.isEmpty() && !QuizLockPassword::isHash(passWord)) {
        m_clearPassWord = passWord;
        m_passWordToStore = passWord;
        prefFileDirty = true;
    }
    if (!emailPW.isEmpty()) {
        m_emailPW = emailPW;
        m_emailPWKnown = true;
        m_emailPWToStore = emailPW;
        m_emailPWInFile = BinaryWriter::base64Lines(emailPW.toUtf8());
        prefFileDirty = true;
    }
}

void vdrPrefs::upgradeAdminPassword()
{
    try {
        prPassWord = QuizLockPassword::upgraded(prPassWord);
    } catch (const PasswordHashingError &e) {
        // Kept as it is stored, so that nothing is lost; it guards as the text it is.
        if (m_upgradeRefusalTold)
            return;
        m_upgradeRefusalTold = true;
        StudentPassword::tellRefused(e, QStringLiteral("The administrator password was kept as an earlier version "
                                                       "stored it, because passwords cannot be hashed on this "
                                                       "computer."));
    }
}

bool vdrPrefs::hasAdminPassword()
{
    if (prPassWord.isEmpty() && !m_passWordAsked) {
        // An earlier version kept the password in the keyring only.
        m_passWordAsked = true;
        QString text;
        if (CredentialStore::instance().fetch(adminPasswordEntry(), text) == CredentialStore::Status::Ok &&
            !text.isEmpty()) {
            m_keptPassWord = text;
            m_clearPassWord = text;
            try {
                prPassWord = QuizLockPassword::hash(text);
                saveLocalSettingsFile();
            } catch (const PasswordHashingError &e) {
                // Never written into the file as text: the keyring keeps it, and this run knows it.
                m_keyringPasswordUnhashed = true;
                StudentPassword::tellRefused(e, QStringLiteral("The administrator password was left in the "
                                                               "desktop's keyring, because passwords cannot be "
                                                               "hashed on this computer."));
            }
        }
    }
    return !prPassWord.isEmpty() || m_keyringPasswordUnhashed;
}

bool vdrPrefs::checkAdminPassword(const QString &typed)
{
    if (!hasAdminPassword())
        return true;
    if (m_keyringPasswordUnhashed)
        return typed == m_clearPassWord;
    if (!QuizLockPassword::matches(prPassWord, typed))
        return false;
    m_clearPassWord = typed;
    return true;
}

void vdrPrefs::setAdminPassword(const QString &password)
{
    // Hashed before anything changes.
    prPassWord = QuizLockPassword::hash(password);
    m_keyringPasswordUnhashed = false;
    m_clearPassWord = password;
    m_passWordAsked = true; // the keyring's entry is replaced, never read back
    m_passWordToStore = password;
    prefFileDirty = true;
}

QString vdrPrefs::clearAdminPassword()
{
    if (!hasAdminPassword())
        return QString();
    if (!m_clearPassWord.isEmpty())
        return m_clearPassWord;
    QString text;
    // Only the password the hash stands for: an entry left from another setting is not it.
    if (CredentialStore::instance().fetch(adminPasswordEntry(), text) == CredentialStore::Status::Ok &&
        QuizLockPassword::matches(prPassWord, text)) {
        m_keptPassWord = text;
        m_clearPassWord = text;
    }
    return m_clearPassWord;
}

CredentialStore::Status vdrPrefs::emailPassword(QString &password)
{
    if (!m_emailPWKnown) {
        QString text;
        const auto status = CredentialStore::instance().fetch(emailPasswordEntry(), text);
        if (status == CredentialStore::Status::Unavailable) {
            password.clear();
            return status;
        }
        m_emailPW = text;
        m_keptEmailPW = text;
        m_emailPWKnown = true;
    }
    password = m_emailPW;
    return m_emailPW.isEmpty() ? CredentialStore::Status::NotFound : CredentialStore::Status::Ok;
}

void vdrPrefs::setEmailPassword(const QString &password)
{
    m_emailPW = password;
    m_emailPWKnown = true;
    m_emailPWToStore = password;
    m_emailPWInFile.clear();
    prefFileDirty = true;
}

bool vdrPrefs::storeSecret(const QString &entry, const QString &value, std::optional<QString> &kept)
{
    if (kept && *kept == value)
        return true;
    CredentialStore &store = CredentialStore::instance();
    const auto status = value.isEmpty() ? store.remove(entry) : store.store(entry, value);
    if (status == CredentialStore::Status::Ok) {
        kept = value;
        return true;
    }
    reportKeyringTrouble();
    return false;
}

void vdrPrefs::reportKeyringTrouble()
{
    if (m_keyringReported)
        return;
    m_keyringReported = true;
    if (m_loading)
        App::instance().SetStartUpMsg(QStringLiteral("The desktop's keyring did not answer: the passwords it keeps are "
                                                     "held only until Vendrel quits."),
                                      false);
    else
        gShowMsg(true, QStringLiteral("The desktop's keyring did not answer."),
                 QStringLiteral("The passwords it keeps are held only until Vendrel quits; the administrator "
                                "password still guards Vendrel."));
}

void vdrPrefs::reportLoading(const QString &line)
{
    App::instance().SetStartUpMsg(line, false);
}
