#include "app/vdrPrefs.h"

#include "app/App.h"
#include "app/Globals.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "platform/credentials/CredentialStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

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

// The root's child of the given name, created when missing: the start-up line, or empty.
QString createStorageChild(const QString &root, const QString &child, const QString &shownName)
{
    if (root.isEmpty())
        return QString();
    const QString path = root + QLatin1Char('/') + child;
    if (QFileInfo::exists(path))
        return QString();
    if (gCreateNewFolder(path))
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
    prAllowAddName = true;
    prGrScale = QStringLiteral("90,80,70,60");
    settings = prDefStyle.split(QLatin1Char('/'));
    prEmailServer.clear();
    prEmailUser.clear();
    prEmailPW.clear();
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
    return createStorageChild(root, QStringLiteral("VDR_Data"), QStringLiteral("VDR_Data"));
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
    const QString current = settingsFilePath();
    const QString older = olderSettingsFilePath();

    if (!current.isEmpty() && QFileInfo::exists(current)) {
        bool opened = false;
        if (readSettingsFile(current, false, opened)) {
            // A password still in the file leaves it at once, now that the keyring holds it.
            if (takeSecretsAfterReading(prPassWord, prEmailPW))
                saveLocalSettingsFile();
            return;
        }
        // Start from the defaults, keep the damaged file for whoever wants to look at it,
        // and never let the failure touch the passwords in the keyring.
        startFromDefaults();
        reportLoading(kUnreadable);
        keepDamagedFile(current);
        fetchSecret(adminPasswordEntry(), prPassWord, m_keptPassWord);
        fetchSecret(emailPasswordEntry(), prEmailPW, m_keptEmailPW);
        if (!QFileInfo::exists(current))
            saveLocalSettingsFile();
        return;
    }

    if (!older.isEmpty() && QFileInfo::exists(older)) {
        // The older file is read once and never changed; its passwords move to the keyring.
        bool opened = false;
        if (readSettingsFile(older, true, opened)) {
            takeSecretsAfterReading(prPassWord, prEmailPW);
        } else {
            startFromDefaults();
            if (opened)
                reportLoading(QStringLiteral("The older Preferences file \"") + kOlderFileName +
                              QStringLiteral("\" could not be read. It was left unchanged and the default "
                                             "Preferences are in use."));
            fetchSecret(adminPasswordEntry(), prPassWord, m_keptPassWord);
            fetchSecret(emailPasswordEntry(), prEmailPW, m_keptEmailPW);
        }
        saveLocalSettingsFile();
        return;
    }

    initPrefs();
    saveLocalSettingsFile();
    reportLoading(QStringLiteral("A new Preferences file was created."));
    // A keyring that outlived the settings file still holds the passwords.
    fetchSecret(adminPasswordEntry(), prPassWord, m_keptPassWord);
    fetchSecret(emailPasswordEntry(), prEmailPW, m_keptEmailPW);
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
        prPassWord = unscrambleStr(QString::fromUtf8(passWord));
        prEmailServer = unscrambleStr(QString::fromUtf8(server));
        prEmailUser = unscrambleStr(QString::fromUtf8(user));
        prEmailPW = unscrambleStr(QString::fromUtf8(emailPW));
        prefFileDirty = true; // written again in the present form
    } else {
        prPassWord = QString::fromUtf8(in.decodeBase64Lines(passWord));
        prEmailServer = QString::fromUtf8(in.decodeBase64Lines(server));
        prEmailUser = QString::fromUtf8(in.decodeBase64Lines(user));
        prEmailPW = QString::fromUtf8(in.decodeBase64Lines(emailPW));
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
    storeSecret(adminPasswordEntry(), prPassWord, m_keptPassWord);
    storeSecret(emailPasswordEntry(), prEmailPW, m_keptEmailPW);

    out.writeU16(App::instance().curAppVersion);
    out.writeBool(prAllowAddName);
    out.writeBytes(ByteCount::S32, BinaryWriter::base64Lines(prAutoSelTest.toUtf8()));
    out.writeShortText(prDefStyle);
    out.writeShortText(prGrScale);
    out.writeShortText(QString()); // the administrator password lives in the keyring
    writeShortBase64(out, prEmailServer);
    writeShortBase64(out, prEmailUser);
    out.writeShortText(QString()); // so does the e-mail password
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
        QSaveFile file(path);
        ok = file.open(QIODevice::WriteOnly) && file.write(out.bytes()) == out.bytes().size() && file.commit();
    }
    if (!ok) {
        prefFileDirty = true;
        gShowMsg(true, QStringLiteral("There was an error when writing the Preferences File."),
                 QStringLiteral("Settings may not have been saved."));
    }
}

// ---- Passwords ------------------------------------------------------------------------------

bool vdrPrefs::takeSecretsAfterReading(const QString &readPassWord, const QString &readEmailPW)
{
    bool moved = false;
    if (readPassWord.isEmpty())
        fetchSecret(adminPasswordEntry(), prPassWord, m_keptPassWord);
    else
        moved |= storeSecret(adminPasswordEntry(), readPassWord, m_keptPassWord);
    if (readEmailPW.isEmpty())
        fetchSecret(emailPasswordEntry(), prEmailPW, m_keptEmailPW);
    else
        moved |= storeSecret(emailPasswordEntry(), readEmailPW, m_keptEmailPW);
    // A password the keyring took leaves the file at the next write; one it refused
    // stays where it was rather than be lost when this run ends.
    if (moved)
        prefFileDirty = true;
    return moved;
}

void vdrPrefs::fetchSecret(const QString &entry, QString &field, std::optional<QString> &kept)
{
    QString text;
    switch (CredentialStore::instance().fetch(entry, text)) {
    case CredentialStore::Status::Ok:
        field = text;
        kept = text;
        break;
    case CredentialStore::Status::NotFound:
        field.clear();
        kept = QString();
        break;
    case CredentialStore::Status::Unavailable:
        kept.reset();
        reportKeyringTrouble();
        break;
    }
}

bool vdrPrefs::storeSecret(const QString &entry, const QString &value, std::optional<QString> &kept)
{
    if (kept && *kept == value)
        return true;
    if (!kept && value.isEmpty())
        return true; // what could not be read is never removed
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
        App::instance().SetStartUpMsg(QStringLiteral("The desktop's keyring did not answer: the administrator and "
                                                     "e-mail passwords are kept only until Vendrel quits."),
                                      false);
    else
        gShowMsg(true, QStringLiteral("The desktop's keyring did not answer."),
                 QStringLiteral("The administrator and e-mail passwords are kept only until Vendrel quits."));
}

void vdrPrefs::reportLoading(const QString &line)
{
    App::instance().SetStartUpMsg(line, false);
}
