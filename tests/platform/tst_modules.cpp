// Where a program finds its modules: in its own installed layout only, never in the build
// tree it was built in, and never a module of another version, whose code must not run.
// The program is installed (cmake --install) into a prefix of the test's own, a copy of this
// test set beside it, and that copy asked for one module in a child process; what it found,
// and the message the user gets, are read from its output.

#include "platform/credentials/KeyringKit.h"
#include "platform/http/NetworkKit.h"
#include "platform/media/MediaKit.h"
#include "platform/widgets/PrintKit.h"
#include "support/ScriptedPrompter.h"

#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

const QStringList kModules{"media", "print", "network", "keyring"};

// The child: wants the module named, then says whether it came and what the user was told.
int wantModule(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    const QString name = QString::fromLocal8Bit(argv[2]);
    // Wanted twice, as by two prints in one run.
    bool loaded = false;
    for (int i = 0; i < 2; ++i)
        loaded = name == u"media"     ? (MediaKit::kit(), MediaKit::isLoaded())
                 : name == u"print"   ? (PrintKit::kit(), PrintKit::isLoaded())
                 : name == u"network" ? (NetworkKit::kit(), NetworkKit::isLoaded())
                                      : (KeyringKit::kit(), KeyringKit::isLoaded());
    // The user is told from the event loop.
    QCoreApplication::processEvents();
    QTextStream out(stdout);
    out << (loaded ? "loaded" : "not loaded") << '\n';
    for (const ScriptedPrompter::Shown &shown : prompter.shown())
        out << shown.kind << ": " << shown.text << " / " << shown.explanation << '\n';
    Prompter::install(nullptr);
    return 0;
}

// The stand-ins' markers in folder: each names a stand-in whose code ran.
QStringList markers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.loaded")}, QDir::Files);
}

} // namespace

class TestModules : public QObject
{
    Q_OBJECT
    QTemporaryDir m_prefix;
    QString m_modules;     // the installed modules' folder
    QTemporaryDir m_saved; // the installed modules, as installed
    QString m_program;     // this test's copy beside the installed program

    // Puts the stand-in at path, keeping aside what was there; the returned guard puts it back.
    static auto standIn(const QString &path)
    {
        const QString aside = path + QStringLiteral(".aside");
        const bool kept = QFile::exists(path) && QFile::rename(path, aside);
        const bool put = QFile::copy(QStringLiteral(VENDREL_STAND_IN), path);
        return qScopeGuard([path, aside, kept, put] {
            if (put)
                QFile::remove(path);
            QFile::remove(path + QStringLiteral(".loaded"));
            if (kept)
                QFile::rename(aside, path);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid() && m_saved.isValid());
        QProcess install;
        install.start(QStringLiteral(VENDREL_CMAKE), {QStringLiteral("--install"), QStringLiteral(VENDREL_BINARY_DIR),
                                                      QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("bin/vendrel"))).isExecutable());
        m_modules = m_prefix.filePath(QStringLiteral(VENDREL_MODULE_INSTALL_DIR));
        const QStringList installed = QDir(m_modules).entryList({QStringLiteral("libvendrel_*.so")}, QDir::Files);
        QCOMPARE(installed.size(), kModules.size());
        for (const QString &file : installed)
            QVERIFY(QFile::copy(m_modules + u'/' + file, m_saved.filePath(file)));
        m_program =
            m_prefix.filePath(QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), m_program));
    }

    void init()
    {
        // Every case starts from the modules as installed.
        QDir modules(m_modules);
        for (const QString &file : modules.entryList(QDir::Files))
            QVERIFY(modules.remove(file));
        for (const QString &file : QDir(m_saved.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_saved.filePath(file), modules.filePath(file)));
    }

    // The installed copy loads its own module; with the module missing, or only one of another
    // version beside it, it loads none (not the build tree's, nor a stand-in at the build
    // tree's path of old), runs no code of another version, and tells the user what to do:
    // at each print, and once for the modules the program wants by itself.
    void onlyItsOwnModule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("cannot");
        const QStringList cannot{"Vendrel cannot play sounds or movies, show PDF pages or speak.",
                                 "Vendrel cannot print.", "Vendrel cannot reach the web.",
                                 "Vendrel cannot keep passwords in the keyring."};
        for (int i = 0; i < kModules.size(); ++i)
            for (const char *state : {"installed", "missing", "of another version"})
                QTest::addRow("%s %s", qPrintable(kModules[i]), state) << kModules[i] << state << cannot[i];
    }
    void onlyItsOwnModule()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(QString, cannot);
        const auto atOldPath =
            standIn(QStringLiteral(VENDREL_BINARY_DIR "/src/libvendrel_") + name + QStringLiteral(".so"));
        QDir modules(m_modules);
        std::vector<decltype(standIn(QString()))> others;
        if (state != u"installed") {
            for (const QString &file : modules.entryList({QStringLiteral("libvendrel_") + name + QStringLiteral("*")}))
                QVERIFY(modules.remove(file));
            if (state == u"of another version") {
                others.push_back(standIn(modules.filePath(QStringLiteral("libvendrel_%1-0.9.so").arg(name))));
                others.push_back(standIn(modules.filePath(QStringLiteral("libvendrel_%1.so").arg(name))));
            }
        }

        QProcess child;
        child.start(m_program, {QStringLiteral("--want"), name});
        QVERIFY(child.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(err));
        const QStringList said = QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QStringList expected{state == u"installed" ? QStringLiteral("loaded") : QStringLiteral("not loaded")};
        // Each print is a command of its own, and each is told why nothing printed; the other
        // modules are wanted by the program itself, again and again, and tell the user once.
        if (state != u"installed")
            for (int told = 0; told < (name == u"print" ? 2 : 1); ++told)
                expected << QStringLiteral("message: ") + cannot + QStringLiteral(" / Its ") + name +
                                QStringLiteral(" module is missing or damaged. Install Vendrel again.");
        // No stand-in's code ran, wherever it was.
        QCOMPARE(markers(m_modules) + markers(QStringLiteral(VENDREL_BINARY_DIR "/src")), QStringList());
        QCOMPARE(said, expected);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--want") == 0)
        return wantModule(argc, argv);
    prepareTestProcess();
    QCoreApplication app(argc, argv);
    TestModules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modules.moc"
