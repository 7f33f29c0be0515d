// ctest: waits cost 22
// The sample download window against a local python3 -m http.server: the
// catalogue listed and described, a sample's quiz, media and category set
// downloaded into their folders, and the runs that must stop with a message
// (a malformed catalogue, a missing file, a name that is no plain file name,
// an address off the server, a reply that is no quiz, a server that goes away).

#include "platform/WebServers.h"
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "model/QuizFixture.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "countdown/CountdownPictures.h"
#include "exchange/SampleCatalogue.h"
#include "exchange/SampleDLScrn.h"
#include "model/vdrQuiz.h"
#include "platform/SoundCues.h"
#include "start/StartScrn.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTextEdit>

using namespace Globals;

namespace {
const QString kDone = QStringLiteral("The quiz requested is now available for selection from the Quizzes list");
const QByteArray kPicture = QByteArray("PNG picture bytes ").repeated(2000);
const QByteArray kCategories = "Mercury\nVenus\nEarth\n";

QByteArray quizBytes()
{
    vdrQuiz quiz(QStringLiteral("Planets"));
    QuizFixture::fill(quiz, QStringLiteral("00"));
    return quiz.fileData();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString quizzes()
{
    return gPrefs->getDefaultLocations(0);
}
QString media()
{
    return gPrefs->getDefaultLocations(1);
}
QString sets()
{
    return gPrefs->getDefaultLocations(2) + QStringLiteral("/VDR_Category Sets");
}

// Whether the window's content shows the picture stretched over it, at places no control covers.
bool paintsStretched(QWidget *content, const QImage &picture)
{
    const QImage shown = content->grab().toImage();
    const QImage want = picture.scaled(content->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const QPoint p : {QPoint(20, 3), QPoint(content->width() / 2, 2), QPoint(20, content->height() - 4),
                           QPoint(content->width() - 6, content->height() / 2)}) {
        const QColor a = shown.pixelColor(p), b = want.pixelColor(p);
        if (qAbs(a.red() - b.red()) > 16 || qAbs(a.green() - b.green()) > 16 || qAbs(a.blue() - b.blue()) > 16)
            return false;
    }
    return true;
}

QStringList alerts(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown())
        if (s.kind == "alert")
            out << s.text;
    return out;
}
} // namespace

class TestSampleDLScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_web.start(), "python3 -m http.server did not start"); }
    void cleanupTestCase() { m_web.stop(); }

    void readsTheCatalogue_data();
    void readsTheCatalogue();
    void downloadsASample();
    void existingFileKeptOnEscape();
    void catalogueFaults_data();
    void catalogueFaults();
    void catalogueFromHostileServers_data();
    void catalogueFromHostileServers();
    void componentFaults_data();
    void componentFaults();
    void endlessQuizIsNotHeld();
    void serverStoppedMidRun();
    void closingDropsTheRun();

protected:
    void setUpTest() override
    {
        qputenv("VENDREL_SERVER_URL", m_web.url().toString().toUtf8());
        // Not a first launch: no welcome window takes the focus from the sample window.
        App::instance().isNewLaunch = false;
    }
    void tearDownTest() override { m_web.put("Vendrel_Samples/samplesIndex.xml", QByteArray()); }

private:
    // A catalogue of two entries; the second's components are listed by comps
    // (one "type|name" each, the name under /Vendrel_Samples/ of server).
    static QByteArray catalogue(const QUrl &server, const QStringList &comps, const QString &name = "PlanetsCDC")
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Samples>\n"
                         "  <Quiz name=\"Capitals\" desc=\"World capitals\"/>\n";
        xml += "  <Quiz name=\"" + name.toHtmlEscaped().toUtf8() +
               "\" desc=\"The planets &lt;b&gt;in order&lt;/b&gt;, for the countdown.\">\n";
        for (const QString &c : comps) {
            const QStringList f = c.split(u'|');
            const QString url = f[1].contains(u':') ? f[1] : server.toString() + "/Vendrel_Samples/" + f[1];
            xml += "    <Comp type=\"" + f[0].toUtf8() + "\" URL=\"" + url.toHtmlEscaped().toUtf8() + "\"/>\n";
        }
        xml += "  </Quiz>\n</Samples>\n";
        return xml;
    }
    // Serves the usual three files and a catalogue naming comps.
    void serve(WebServers::PythonServer &web, const QStringList &comps, const QString &name = "PlanetsCDC")
    {
        web.put("Vendrel_Samples/PlanetsCDC.vdr2", quizBytes());
        web.put("Vendrel_Samples/mars.png", kPicture);
        web.put("Vendrel_Samples/Planets.txt", kCategories);
        web.put("Vendrel_Samples/samplesIndex.xml", catalogue(web.url(), comps, name));
    }
    static QStringList threeComps() { return {"App|PlanetsCDC.vdr2", "Media|mars.png", "Cat|Planets.txt"}; }

    // The window opened, with its catalogue of rows rows read.
    SampleDLScrn *openWindow(int rows)
    {
        SampleDLScrn::showSamples();
        SampleDLScrn *w = SampleDLScrn::instance();
        if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
            return nullptr;
        if (!waitForEvent([&] { return w->quizList()->count() == rows; }))
            return nullptr;
        return w;
    }
    static void selectRow(SampleDLScrn *w, int row)
    {
        QListWidget *list = w->quizList();
        WindowTest::clickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    }

    WebServers::PythonServer m_web;
};

// The reader alone: what each layout of catalogue gives.
void TestSampleDLScrn::readsTheCatalogue_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("descs");
    QTest::addColumn<QStringList>("comps"); // "appID type url"
    QTest::addColumn<QString>("error");

    QTest::newRow("one line, any element names, missing attributes")
        << "<samples><Quiz name='A' desc='a'><Comp type='App' URL='u1'/></Quiz><Q/><X name='C'><Y type='Cat' "
           "URL='u3'/><Z type='Media'/></X></samples>"
        << QStringList{"A", "", "C"} << QStringList{"a", "", ""} << QStringList{"0 App u1", "2 Cat u3", "2 Media "}
        << QString();
    QTest::newRow("one element a line")
        << "<?xml version='1.0'?>\n<Samples>\n  <Quiz name='A' desc='a'>\n    <Comp type='App' URL='u1'/>\n  "
           "</Quiz>\n</Samples>\n"
        << QStringList{"A"} << QStringList{"a"} << QStringList{"0 App u1"} << QString();
    QTest::newRow("empty root") << "<Samples/>" << QStringList() << QStringList() << QStringList() << QString();
    QTest::newRow("wrong root") << "<Quizzes><Quiz name='A'/></Quizzes>" << QStringList() << QStringList()
                                << QStringList() << "Incorrect XML file";
    QTest::newRow("external entity is not fetched")
        << "<!DOCTYPE Samples [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><Samples><Quiz name='&x;'/></Samples>"
        << QStringList() << QStringList() << QStringList() << "An XML Error occurred:";
}

void TestSampleDLScrn::readsTheCatalogue()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, names);
    QFETCH(QStringList, descs);
    QFETCH(QStringList, comps);
    QFETCH(QString, error);
    const SampleCatalogue cat = SampleCatalogue::read(xml);
    QVERIFY2(cat.error.startsWith(error) && (error.isEmpty() == cat.error.isEmpty()), qPrintable(cat.error));
    QCOMPARE(cat.names, names);
    QCOMPARE(cat.descs, descs);
    QStringList got;
    for (const xmlComponents &c : cat.comps)
        got << QStringLiteral("%1 %2 %3").arg(c.appID).arg(c.type, c.url);
    QCOMPARE(got, comps);
}

// From the start window: the catalogue listed, row 2 described, its three files
// fetched one after another into their folders.
void TestSampleDLScrn::downloadsASample()
{
    serve(m_web, threeComps());
    gPrefs->prMuteSound = false;
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    click(s->downloadSamplesBtn());
    VTRY_VERIFY(topWindow("SampleDLScrn"));
    SampleDLScrn *w = openWindow(2);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Sample Quizzes"));
    QCOMPARE(w->quizList()->item(0)->text(), QStringLiteral("Capitals"));
    QCOMPARE(w->quizList()->item(1)->text(), QStringLiteral("PlanetsCDC"));
    QCOMPARE(w->noticeFld()->text(), QStringLiteral("Click to select a quiz"));
    QVERIFY(!w->downloadBtn()->isVisible());
    screenshot(w, QStringLiteral("SampleDLScrn-catalogue"));
    QVERIFY(paintsStretched(w->content(), CountdownPictures::picture(QStringLiteral("CDCResults_Bkg"))));

    selectRow(w, 1);
    // The description is the server's text, shown as it is, markup and all.
    QCOMPARE(w->descFld()->toPlainText(), QStringLiteral("The planets <b>in order</b>, for the countdown."));
    QVERIFY(w->downloadBtn()->isVisible());
    QCOMPARE(w->noticeFld()->text(), QStringLiteral("Click the 'Download Button' to acquire this sample test."));
    screenshot(w, QStringLiteral("SampleDLScrn-selected"));

    QSignalSpy notices(w, &SampleDLScrn::noticeShown);
    click(w->downloadBtn());
    QVERIFY(w->isDownloading());
    QVERIFY(!w->downloadBtn()->isEnabled()); // no second run while this one goes
    VTRY_VERIFY(!w->isDownloading());
    QStringList shown;
    for (const QList<QVariant> &n : notices)
        shown << n.at(0).toString();
    QCOMPARE(shown, (QStringList{"Downloading PlanetsCDC.vdr2", "Download Complete", "Downloading mars.png",
                                 "Download Complete", "Downloading Planets.txt", "Download Complete", kDone}));
    QVERIFY(!w->downloadBtn()->isVisible());
    QCOMPARE(SoundCues::played(), QStringList{QStringLiteral("Ding")});
    QCOMPARE(readFile(quizzes() + "/PlanetsCDC.vdr2"), quizBytes());
    QCOMPARE(readFile(media() + "/mars.png"), kPicture);
    QCOMPARE(readFile(sets() + "/Planets.txt"), kCategories);
    // The set lies in the private data folder: the user's alone; the picture keeps the usual mode.
    QCOMPARE(QFileInfo(sets() + "/Planets.txt").permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(media() + "/mars.png").permissions() & 0x0777,
             QFileInfo(quizzes() + "/PlanetsCDC.vdr2").permissions() & 0x0777);

    // Opening it again shows the same window; selecting the other row shows the button again.
    SampleDLScrn::showSamples();
    QCOMPARE(SampleDLScrn::instance(), w);
    selectRow(w, 0);
    QVERIFY(w->downloadBtn()->isVisible());
    QCOMPARE(w->descFld()->toPlainText(), QStringLiteral("World capitals"));
    // The first entry has no components: its run completes at once.
    click(w->downloadBtn());
    QCOMPARE(w->noticeFld()->text(), kDone);
    QCOMPARE(SoundCues::played(), (QStringList{QStringLiteral("Ding"), QStringLiteral("Ding")}));
    QTest::keyClick(w->quizList(), Qt::Key_Return);
    VTRY_VERIFY(!topWindow("SampleDLScrn"));
}

// Files already there are replaced only when the teacher agrees; Escape keeps them.
void TestSampleDLScrn::existingFileKeptOnEscape()
{
    serve(m_web, threeComps());
    QVERIFY(QDir().mkpath(sets()));
    for (const QString &p : {quizzes() + "/PlanetsCDC.vdr2", media() + "/mars.png"}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the teacher's own");
    }
    gPrefs->prMuteSound = true;
    SampleDLScrn *w = openWindow(2);
    QVERIFY(w);
    selectRow(w, 1);
    env->prompter.queueEscape(QStringLiteral("\"PlanetsCDC.vdr2\" is already in the Quizzes folder."));
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("\"mars.png\" is already in the Pictures_Movies_Sounds folder."));
    click(w->downloadBtn());
    VTRY_COMPARE(w->noticeFld()->text(), kDone);
    QCOMPARE(readFile(quizzes() + "/PlanetsCDC.vdr2"), QByteArray("the teacher's own"));
    QCOMPARE(readFile(media() + "/mars.png"), kPicture);
    QCOMPARE(readFile(sets() + "/Planets.txt"), kCategories);
    QVERIFY(SoundCues::played().isEmpty()); // muted
    w->close();
}

void TestSampleDLScrn::catalogueFaults_data()
{
    QTest::addColumn<QByteArray>("body"); // empty: no catalogue on the server
    QTest::addColumn<int>("status");      // not 0: a server that answers with this status
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QStringList>("alerts");
    QTest::newRow("malformed") << QByteArray("<Samples><Quiz name='A'></Samples>") << 0
                               << "An XML Error occurred:" << QStringList();
    QTest::newRow("wrong root") << QByteArray("<Quizzes/>") << 0 << "Incorrect XML file" << QStringList();
    QTest::newRow("not UTF-8") << QByteArray("<Samples><Quiz name='\xff\xfe'/></Samples>") << 0
                               << "An error occurred The catalogue is not text." << QStringList();
    QTest::newRow("a NUL byte") << QByteArray("<Samples><Quiz name='A\0'/></Samples>", 36) << 0
                                << "An error occurred The catalogue is not text." << QStringList();
    QTest::newRow("status 500") << QByteArray() << 500 << "An error occurred The server answered with status 500."
                                << QStringList();
    QTest::newRow("status 403") << QByteArray() << 403 << "An error occurred The server answered with status 403."
                                << QStringList();
    QTest::newRow("not found") << QByteArray() << 0 << "Click to select a quiz"
                               << QStringList{"That file was not found"};
}

void TestSampleDLScrn::catalogueFaults()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(QStringList, alerts);
    QFile::remove(m_web.root() + "/Vendrel_Samples/samplesIndex.xml");
    if (!body.isEmpty())
        m_web.put("Vendrel_Samples/samplesIndex.xml", body);
    WebServers::RawServer failing(
        QStringLiteral("HTTP/1.1 %1 Failing\r\nContent-Length: 5\r\n\r\noops!").arg(status).toLatin1());
    if (status != 0)
        qputenv("VENDREL_SERVER_URL", failing.url().toString().toUtf8());
    SampleDLScrn::showSamples();
    SampleDLScrn *w = SampleDLScrn::instance();
    QSignalSpy notices(w, &SampleDLScrn::noticeShown);
    if (notice != "Click to select a quiz")
        VTRY_VERIFY(notices.count() == 1);
    else
        VTRY_COMPARE(::alerts(env->prompter), alerts);
    QTest::qWait(200); // the reply has come and gone: nothing changes the notice in this time
    QVERIFY2(w->noticeFld()->text().startsWith(notice), qPrintable(w->noticeFld()->text()));
    if (notice.startsWith("An error occurred "))
        QCOMPARE(w->noticeFld()->text(), notice);
    if (notice.startsWith("An XML"))
        QVERIFY(w->noticeFld()->text().endsWith(" Please contact Norwend Software"));
    QCOMPARE(w->quizList()->count(), 0);
    QCOMPARE(::alerts(env->prompter), alerts);
    w->close();
}

void TestSampleDLScrn::catalogueFromHostileServers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("notice");
    QTest::newRow("endless") << "endless"
                             << "An error occurred The reply was too large.";
    QTest::newRow("dripping") << "drip"
                              << "An error occurred The server sent the reply too slowly.";
    QTest::newRow("3 GB announced") << "length"
                                    << "An error occurred The reply was too large.";
}

// A catalogue that never ends, drips or announces too much ends with a notice
// (the whole reply given 1.5 s here, 60 s in the program).
void TestSampleDLScrn::catalogueFromHostileServers()
{
    QFETCH(QString, mode);
    QFETCH(QString, notice);
    WebServers::HostileServer server(mode);
    QVERIFY(server.port() != 0);
    const WebServers::ShortTimes times(30000, 1500);
    qputenv("VENDREL_SERVER_URL", server.url().toString().toUtf8());
    SampleDLScrn::showSamples();
    SampleDLScrn *w = SampleDLScrn::instance();
    VTRY_COMPARE(w->noticeFld()->text(), notice);
    QCOMPARE(w->quizList()->count(), 0);
    w->close();
}

void TestSampleDLScrn::componentFaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("comps");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QStringList>("kept"); // files that must be in their folders afterwards

    const QString cut = QStringLiteral("A downloading error occurred.  ");
    QTest::newRow("404 component") << "PlanetsCDC" << QStringList{"App|PlanetsCDC.vdr2", "Media|missing.png"}
                                   << cut + "The server answered with status 404."
                                   << QStringList{"Quizzes/PlanetsCDC.vdr2"};
    QTest::newRow("quiz named ../x") << "../x" << threeComps()
                                     << cut + "\"../x.vdr2\" is not a plain file name, so it was not fetched."
                                     << QStringList();
    QTest::newRow("media named ..%2Fx") << "PlanetsCDC" << QStringList{"Media|..%2Fx"}
                                        << cut + "\"../x\" is not a plain file name, so it was not fetched."
                                        << QStringList();
    QTest::newRow("address ending in /") << "PlanetsCDC" << QStringList{"Cat|sets/"}
                                         << cut + "\"\" is not a plain file name, so it was not fetched."
                                         << QStringList();
    QTest::newRow("file address") << "PlanetsCDC" << QStringList{"Media|file:///etc/hostname"}
                                  << cut + "The address is not on the program's web server, so it was not fetched."
                                  << QStringList();
    QTest::newRow("other host") << "PlanetsCDC" << QStringList{"Media|http://example.invalid/mars.png"}
                                << cut + "The address is not on the program's web server, so it was not fetched."
                                << QStringList();
    QTest::newRow("unknown type") << "PlanetsCDC" << QStringList{"Movie|mars.png"}
                                  << cut + "The catalogue gives a file of an unknown kind (\"Movie\")."
                                  << QStringList();
    QTest::newRow("a page that is no quiz")
        << "PlanetsCDC" << QStringList{"App|Planets.txt", "Media|mars.png"}
        << cut + "The file received is not a Vendrel quiz, so it was not kept." << QStringList();
}

// Each fault stops the run with its message, fetches nothing after it, keeps
// what came before and leaves the button for another try.
void TestSampleDLScrn::componentFaults()
{
    QFETCH(QString, name);
    QFETCH(QStringList, comps);
    QFETCH(QString, why);
    QFETCH(QStringList, kept);
    serve(m_web, comps, name);
    gPrefs->prMuteSound = false;
    SampleDLScrn *w = openWindow(2);
    QVERIFY(w);
    selectRow(w, 1);
    click(w->downloadBtn());
    VTRY_VERIFY(!w->isDownloading());
    QTest::qWait(700); // a later component would have been asked for by now
    QCOMPARE(w->noticeFld()->text(), why);
    QVERIFY(SoundCues::played().isEmpty()); // no sound for a run that failed
    QVERIFY(w->downloadBtn()->isVisible());
    QVERIFY(w->downloadBtn()->isEnabled());
    const QString root = QFileInfo(quizzes()).path();
    QStringList found;
    for (const QString &folder : {"Quizzes", "Pictures_Movies_Sounds", "VDR_Data/VDR_Category Sets"})
        for (const QString &f : QDir(root + "/" + folder).entryList(QDir::Files | QDir::Hidden))
            found << folder + "/" + f;
    QCOMPARE(found, kept);
    QVERIFY(!QFile::exists(root + "/x.vdr2") && !QFile::exists(QFileInfo(root).path() + "/x.vdr2"));
    w->close();
}

// A sample quiz that never ends runs into the quiz ceiling on the disk, with a few megabytes
// in memory at most, and nothing of it is kept.
void TestSampleDLScrn::endlessQuizIsNotHeld()
{
    QTemporaryDir served;
    const QString index = served.filePath(QStringLiteral("samplesIndex.xml"));
    WebServers::HostileServer server(QStringLiteral("endless"),
                                     {QStringLiteral("/Vendrel_Samples/samplesIndex.xml=") + index});
    QVERIFY(server.port() != 0);
    {
        QFile f(index);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(catalogue(server.url(), {"App|Endless.vdr2"}));
    }
    qputenv("VENDREL_SERVER_URL", server.url().toString().toUtf8());
    SampleDLScrn *w = openWindow(2);
    QVERIFY(w);
    selectRow(w, 1);
    WebServers::MemoryWatch memory;
    click(w->downloadBtn());
    VTRY_VERIFY(!w->isDownloading());
    QCOMPARE(w->noticeFld()->text(), QStringLiteral("A downloading error occurred.  The reply was too large."));
    const qint64 held = memory.peakGrowth();
    QVERIFY2(held < 24 * 1024 * 1024, qPrintable(QString::number(held >> 20) + " MB held"));
    QCOMPARE(QDir(quizzes()).entryList(QDir::Files | QDir::Hidden), QStringList());
    w->close();
}

// The server goes away after the quiz arrived: the run stops with the
// connection's failure, the quiz stays, and no part of the next file is left.
void TestSampleDLScrn::serverStoppedMidRun()
{
    WebServers::PythonServer web;
    QVERIFY(web.start());
    qputenv("VENDREL_SERVER_URL", web.url().toString().toUtf8());
    serve(web, threeComps());
    SampleDLScrn *w = openWindow(2);
    QVERIFY(w);
    selectRow(w, 1);
    click(w->downloadBtn());
    VTRY_COMPARE(w->noticeFld()->text(), QStringLiteral("Download Complete"));
    web.stop(); // within the pause before the next file
    VTRY_VERIFY(!w->isDownloading());
    QVERIFY2(w->noticeFld()->text().startsWith("A downloading error occurred.  "), qPrintable(w->noticeFld()->text()));
    QVERIFY(w->noticeFld()->text().size() > QStringLiteral("A downloading error occurred.  ").size());
    QCOMPARE(readFile(quizzes() + "/PlanetsCDC.vdr2"), quizBytes());
    QCOMPARE(QDir(media()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(w->downloadBtn()->isEnabled());
    w->close();
}

// Closed in the pause after the quiz: nothing more is fetched.
void TestSampleDLScrn::closingDropsTheRun()
{
    serve(m_web, threeComps());
    gPrefs->prMuteSound = false;
    SampleDLScrn *w = openWindow(2);
    QVERIFY(w);
    selectRow(w, 1);
    click(w->downloadBtn());
    VTRY_COMPARE(w->noticeFld()->text(), QStringLiteral("Download Complete"));
    w->close();
    VTRY_VERIFY(!topWindow("SampleDLScrn"));
    QTest::qWait(1500);                     // no sound comes in this time
    QVERIFY(SoundCues::played().isEmpty()); // a run given up makes no sound
    QCOMPARE(readFile(quizzes() + "/PlanetsCDC.vdr2"), quizBytes());
    QCOMPARE(QDir(media()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!QDir(sets()).exists() || QDir(sets()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

VENDREL_WINDOW_TEST_MAIN(TestSampleDLScrn)
#include "tst_sampleDLScrn.moc"
