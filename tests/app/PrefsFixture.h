#pragma once

// Settings files written byte by byte in the stored layout, independently of the
// program's own writer, and the clean-up the preferences tests start from.

#include "app/App.h"
#include "app/vdrPrefs.h"
#include "platform/credentials/CredentialStore.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace PrefsFixture {

struct Fields
{
    quint16 version = 20191;
    bool allowAddName = true;
    QByteArray autoSelTest; // Base64 text, as stored
    QByteArray defStyle = "Lucida Grande/False/False/False/12/&c000000";
    QByteArray grScale = "90,80,70,60";
    QByteArray passWord, server, user, emailPW; // as stored (Base64 or scrambled)
    quint16 port = 25;
    bool auth = false;
    QByteArray ulDl;
    bool keepWndCtr = false, showFullScreen = false, showAllTakes = false;
    QByteArray recent; // names joined by tabs, UTF-8
    double initialDate = 0;
    bool mute = false, reqPracticePW = false;
    QByteArray macroSet = "A B C D E F G H I J K L";
    QByteArray buLocation; // Base64 text
    double buFreq = 0, buLast = 0;
    qint16 buItems = 111;
    quint16 skippedVersion = 0;
    bool hideCats = false, noShowCDCInstr = false;
};

inline void put8(QDataStream &s, quint8 v)
{
    s << v;
}
inline void putShort(QDataStream &s, const QByteArray &b)
{
    s << quint8(b.size());
    s.writeRawData(b.constData(), int(b.size()));
}
inline void put16Text(QDataStream &s, const QByteArray &b)
{
    s << qint16(b.size());
    s.writeRawData(b.constData(), int(b.size()));
}
inline void put32Text(QDataStream &s, const QByteArray &b)
{
    s << qint32(b.size());
    s.writeRawData(b.constData(), int(b.size()));
}

// The file's bytes with fields 1 to lastField (19 to 27; 21 to 24 come together).
// older: the previous layout, with its two extra fields.
inline QByteArray build(const Fields &f, int lastField = 27, bool older = false)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    s << f.version;
    put8(s, f.allowAddName);
    put32Text(s, f.autoSelTest);
    if (older)
        put32Text(s, QByteArray("ZHJvcHBlZA==")); // read and dropped
    putShort(s, f.defStyle);
    putShort(s, f.grScale);
    putShort(s, f.passWord);
    putShort(s, f.server);
    putShort(s, f.user);
    putShort(s, f.emailPW);
    s << f.port;
    put8(s, f.auth);
    put16Text(s, f.ulDl);
    if (older)
        put8(s, 1); // read and dropped
    put8(s, f.keepWndCtr);
    put8(s, f.showFullScreen);
    put8(s, f.showAllTakes);
    put16Text(s, f.recent);
    s << f.initialDate;
    put8(s, f.mute);
    put8(s, f.reqPracticePW);
    if (lastField >= 20)
        put32Text(s, f.macroSet);
    if (lastField >= 24) {
        put32Text(s, f.buLocation);
        s << f.buFreq << f.buLast << f.buItems;
    }
    if (lastField >= 25)
        s << f.skippedVersion;
    if (lastField >= 26)
        put8(s, f.hideCats);
    if (lastField >= 27)
        put8(s, f.noShowCDCInstr);
    return out;
}

inline QString configDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
inline QString storageRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/NWS");
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Removes the settings files, the storage folders, the start-up message and this
// test program's keyring entries.
inline void wipe()
{
    QDir(configDir()).removeRecursively();
    QDir(storageRoot()).removeRecursively();
    App::instance().SetStartUpMsg(QString(), true);
    CredentialStore &store = CredentialStore::instance();
    store.setServiceName(ownKeyringService(QStringLiteral("vendrel-test-") + QCoreApplication::applicationName()));
    store.clearMemory();
    store.remove(vdrPrefs::adminPasswordEntry());
    store.remove(vdrPrefs::emailPasswordEntry());
    store.clearMemory();
}

// True when a keyring answers on this session (scripts/test provides one).
inline bool keyringAnswers()
{
    CredentialStore &store = CredentialStore::instance();
    QString text;
    const bool ok = store.store(QStringLiteral("probe"), QStringLiteral("x")) == CredentialStore::Status::Ok &&
                    store.fetch(QStringLiteral("probe"), text) == CredentialStore::Status::Ok && text == "x";
    store.remove(QStringLiteral("probe"));
    store.clearMemory();
    return ok;
}

} // namespace PrefsFixture
