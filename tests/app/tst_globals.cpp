// ctest: busy
#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "support/TestBase.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

using namespace Globals;

// Checks the free functions in Globals, the FileTypes1 table and the App object: text trimming,
// file names and types, number limits, scrambling, error messages and printer setup. Many tests
// come in pairs, where the _data function fills a table and the function of the same name runs
// once per row. Dialogs go to env->prompter, which records what was shown and plays back queued
// page setups. App::instance(), gPrinterSettings and the screen sizes are shared by the whole
// process, so tests set a known starting value or put the old one back.
class TestGlobals : public VendrelTest
{
    Q_OBJECT
private Q_SLOTS:

    // Qt Test pairs the two by name alone, so a function and its _data function have to be renamed
    // together.
    void trimming_data();
    void trimming();
    void fileNames_data();
    void fileNames();
    void numbers();
    void enterKeyAndEmail();
    void folders();
    void mediaKinds_data();
    void mediaKinds();
    void fileTypes_data();
    void fileTypes();
    void declaredTypes();
    void scramblerRoundTrips();
    void errorTable_data();
    void errorTable();
    void startUpMessage();
    void versionsAndDocuments();
    void screenArea_data();
    void screenArea();
    void printerSettings();
};

// The op column picks the function under test: R for RTrim, L for LTrim, X for Remove and S for
// gRemoveSuffix.
void TestGlobals::trimming_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("expected");
    // From the right, y, s, v, the dot and the y of essay are all in the set; the a is not and
    // ends the trimming.
    QTest::newRow("rtrim set") << "R"
                               << "essay.vsy"
                               << ".vsy"
                               << "essa"; // a set, not a suffix
    // The set ignores letter case: Y, S, V, the dot and Y go, and B stops it.
    QTest::newRow("rtrim upper case") << "R"
                                      << "ABY.VSY"
                                      << ".vsy"
                                      << "AB";
    QTest::newRow("rtrim all") << "R"
                               << "...."
                               << "."
                               << "";
    QTest::newRow("rtrim empty") << "R"
                                 << ""
                                 << "x"
                                 << "";
    QTest::newRow("ltrim") << "L"
                           << "  \tname"
                           << " \t"
                           << "name";
    QTest::newRow("ltrim all") << "L"
                               << "aaa"
                               << "A"
                               << "";
    // Remove drops the listed characters wherever they stand, but unlike the trims it minds the
    // case: all three p go while the capital A stays.
    QTest::newRow("remove exact case") << "X"
                                       << "Apple pie"
                                       << "ap"
                                       << "Ale ie";
    // A text of a single byte is returned as it is, even when its only character is listed.
    QTest::newRow("remove one char kept") << "X"
                                          << "a"
                                          << "a"
                                          << "a";
    QTest::newRow("remove two bytes") << "X"
                                      << "é"
                                      << "é"
                                      << ""; // two UTF-8 bytes: long enough to filter
    // The suffix goes as a whole and in any letter case, so the y of Essay stays, which RTrim
    // would have eaten.
    QTest::newRow("suffix") << "S"
                            << "Essay.vsy"
                            << ".VSY"
                            << "Essay";
    QTest::newRow("suffix absent") << "S"
                                   << "Essay.txt"
                                   << ".vsy"
                                   << "Essay.txt";
}

void TestGlobals::trimming()
{
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QString, chars);
    QFETCH(QString, expected);
    // An op other than R, L or X falls through to gRemoveSuffix, so a mistyped letter in the table
    // would test the wrong function.
    QString got = op == "R"   ? RTrim(text, chars)
                  : op == "L" ? LTrim(text, chars)
                  : op == "X" ? Remove(text, chars)
                              : gRemoveSuffix(text, chars);
    QCOMPARE(got, expected);
}

void TestGlobals::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("quiz") << "Week 3.vdr2"
                          << "Week 3";
    QTest::newRow("capitals") << "WEEK.VDR2"
                              << "WEEK";
    QTest::newRow("old quiz") << "Old.vd9"
                              << "Old";
    QTest::newRow("category set") << "Science.txt"
                                  << "Science";
    QTest::newRow("extension in the middle stays") << "Unit.vdr2 copy"
                                                   << "Unit.vdr2 copy";
    // One extension is taken off per call, even if what remains ends in another known one.
    QTest::newRow("both, only the end goes") << "list.txt.vdr2"
                                             << "list.txt";
    // An ending that is not a known quiz or category extension stays.
    QTest::newRow("other") << "notes.rtf"
                           << "notes.rtf";
}

void TestGlobals::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, stripped);
    QCOMPARE(gStripFileExt(name), stripped);
    // These three checks do not depend on the row. An empty name becomes Untitled before the
    // extension is added.
    QCOMPARE(gAddExt(QString(), QStringLiteral(".txt")), QStringLiteral("Untitled.txt"));
    // The extension is recognised in any letter case and is neither doubled nor rewritten.
    QCOMPARE(gAddExt(QStringLiteral("Quiz.VDR2"), QStringLiteral(".vdr2")), QStringLiteral("Quiz.VDR2"));
    QCOMPARE(gAddExt(QStringLiteral("Quiz"), QStringLiteral(".vdr2")), QStringLiteral("Quiz.vdr2"));
}

void TestGlobals::numbers()
{
    // 1 of 8 is 12.5, which rounds up to 13.
    QCOMPARE(calcPercent(1, 8), 13.0);
    QCOMPARE(calcPercent(2, 3), 67.0);
    QCOMPARE(calcPercent(1, 200), 1.0); // 0.5 rounds away from zero
    // A total of zero gives 0 instead of a division by zero.
    QCOMPARE(calcPercent(5, 0), 0.0);
    QCOMPARE(limitValueRange(-5, 0, 10), 0);
    QCOMPARE(limitValueRange(50, 0, 10), 10);
    QCOMPARE(limitValueRange(5, 10, 0), 10); // lo above hi: lo below lo, hi for anything else
    QCOMPARE(limitValueRange(20, 10, 0), 0);
    // The upper limit comes before the lower one. Text without a leading number ends at the lower
    // limit, here 1, as does abc below.
    QCOMPARE(int(limitPts(QString(), 99, 1)), 1);
    // Cutting 300 down to eight bits before the clamp would give 300 - 256 = 44, which would slip
    // under the limit of 99.
    QCOMPARE(int(limitPts(QStringLiteral("300"), 99, 0)), 99); // clamped first, never 44
    QCOMPARE(int(limitPts(QStringLiteral("-1"), 99, 0)), 0);
    // The fraction is cut, not rounded: 7.9 gives 7.
    QCOMPARE(int(limitPts(QStringLiteral("7.9"), 10, 1)), 7);
    QCOMPARE(int(limitPts(QStringLiteral("abc"), 10, 1)), 1);
    QCOMPARE(int(limitPts(QStringLiteral("12pts"), 99, 0)), 12);
}

void TestGlobals::enterKeyAndEmail()
{
    QVERIFY(gIsEnterKey(QString(QChar(13))));
    QVERIFY(gIsEnterKey(QString(QChar(3))));
    // The string must be exactly one character long, so a line break of two characters does not
    // count although its first is 13.
    QVERIFY(!gIsEnterKey(QStringLiteral("\r\n")));
    QVERIFY(!gIsEnterKey(QStringLiteral("a")));
    QVERIFY(!gIsEnterKey(QString()));
    QVERIFY(gIsEmailValid(QStringLiteral("mary.ann-lee@school-12.example.org")));
    // The part after the @ needs a dot. The rows below also refuse an empty name, a space and an
    // empty piece between two dots.
    QVERIFY(!gIsEmailValid(QStringLiteral("mary@localhost")));
    QVERIFY(!gIsEmailValid(QStringLiteral("@example.org")));
    QVERIFY(!gIsEmailValid(QStringLiteral("a b@example.org")));
    QVERIFY(!gIsEmailValid(QStringLiteral("mary@example..org")));
}

void TestGlobals::folders()
{
    const QString root = env->home() + QStringLiteral("/f");
    QVERIFY(gCreateNewFolder(root));
    QVERIFY(!gCreateNewFolder(root));                               // exists already
    QVERIFY(!(QFile::permissions(root) & QFileDevice::WriteOther)); // never world-writable
    // The folder a stays empty, so the search has to go past a folder without a match before it
    // reaches b.
    QDir(root).mkpath(QStringLiteral("a"));
    QDir(root).mkpath(QStringLiteral("b/deeper"));
    // The temporary QFile closes as soon as the statement ends and leaves an empty file behind.
    QFile(root + QStringLiteral("/b/Quiz.vdr2")).open(QIODevice::WriteOnly);
    QFile(root + QStringLiteral("/b/deeper/Deep.vdr2")).open(QIODevice::WriteOnly);
    QFile(root + QStringLiteral("/Top.vdr2")).open(QIODevice::WriteOnly);
    // The name matches in any letter case, and the path returned has the spelling found on disk.
    QCOMPARE(gLookInSubFolders(root, QStringLiteral("quiz.VDR2")), root + QStringLiteral("/b/Quiz.vdr2"));
    // Only folders directly below the root are searched: neither a file in the root itself nor one
    // two levels down is found.
    QCOMPARE(gLookInSubFolders(root, QStringLiteral("Top.vdr2")), QString());
    QCOMPARE(gLookInSubFolders(root, QStringLiteral("Deep.vdr2")), QString());
    QCOMPARE(gLookInSubFolders(QString(), QStringLiteral("x")), QString());
    gDeleteAFile(root + QStringLiteral("/Top.vdr2"));
    QVERIFY(!QFile::exists(root + QStringLiteral("/Top.vdr2")));
    gDeleteAFile(root + QStringLiteral("/missing")); // silent
}

// As the rows show, 1 stands for pictures, with PDF among them, 2 for movies, 3 for sounds and 0
// for anything else. Letter case does not matter, and the group names starting with all_ are
// understood like single types.
void TestGlobals::mediaKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("png") << "image/png" << 1;
    QTest::newRow("pict") << "IMAGE/X-PICT" << 1;
    QTest::newRow("pdf") << "application/pdf" << 1;
    QTest::newRow("all_picts") << "all_picts" << 1;
    QTest::newRow("wav") << "audio/x-wav" << 3;
    QTest::newRow("m4a") << "audio/m4a" << 3;
    QTest::newRow("all_audio") << "all_audio" << 3;
    QTest::newRow("quicktime") << "video/quicktime" << 2;
    QTest::newRow("all_video") << "all_video" << 2;
    QTest::newRow("text") << "text/plain" << 0;
}

void TestGlobals::mediaKinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(gGetMediaType(name)), kind);
}

void TestGlobals::fileTypes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("media");
    QTest::newRow("quiz") << "Week 3.vdr2"
                          << "QuizFile12" << 0;
    QTest::newRow("old quiz") << "old.VD9"
                              << "quizFile" << 0;
    QTest::newRow("text") << "set.txt"
                          << "text/plain" << 0;
    QTest::newRow("rtf") << "a.rtf"
                         << "application/rtf" << 0;
    QTest::newRow("xml") << "copy.xml"
                         << "text/xml" << 0;
    QTest::newRow("jpeg") << "PHOTO.JPG"
                          << "image/jpeg" << 1;
    // An extension that no single type claims gets the name of its group.
    QTest::newRow("pict only in the group") << "old.pict"
                                            << "all_picts" << 1;
    QTest::newRow("pdf") << "page.pdf"
                         << "all_picts" << 1;
    QTest::newRow("mp4 is a movie") << "clip.mp4"
                                    << "video/mpeg" << 2;
    QTest::newRow("m4a is a sound") << "song.m4a"
                                    << "all_audio" << 3;
    QTest::newRow("m2a only in the group") << "song.m2a"
                                           << "all_audio" << 3;
    // A .wma file gets a video type, so its kind is 2, the movies, and not 3.
    QTest::newRow("wma") << "song.wma"
                         << "video/x-ms-wmv" << 2;
    QTest::newRow("essay") << "x.vsy"
                           << "Essay" << 0;
    QTest::newRow("database") << "VDRData.rdb"
                              << "database" << 0;
    QTest::newRow("no extension") << "README"
                                  << "" << 0;
    // Only the last part of the path is searched for a dot; otherwise "vdr2 old/README" would pass
    // for an extension.
    QTest::newRow("a dot only in the folder") << "Unit.vdr2 old/README"
                                              << "" << 0;
    // A dot with nothing behind it counts as no extension.
    QTest::newRow("a name ending in a dot") << "Unit 1."
                                            << "" << 0;
    QTest::newRow("extension in capitals, in a folder") << "/home/a/Quizzes/Unit 1.VDR2"
                                                        << "QuizFile12" << 0;
}

void TestGlobals::fileTypes()
{
    QFETCH(QString, file);
    QFETCH(QString, type);
    QFETCH(int, media);
    QCOMPARE(FileTypes1::typeNameOf(file), type);
    QCOMPARE(int(gGetMediaTypeOfFile(file)), media);
}

void TestGlobals::declaredTypes()
{
    FileTypes1::_Initialize();
    FileTypes1::_Initialize(); // a second declaration changes nothing
    // Adding a file type changes this count, and one that is not imported also changes the 6
    // further down.
    QCOMPARE(FileTypes1::all().size(), 29);
    // Type names compare without regard to letter case, but the 12 still matters: a .vd9 file has
    // the type quizFile and is refused on the next line.
    QVERIFY(FileTypes1::isOfType(QStringLiteral("a.vdr2"), QStringLiteral("quizFile12")));
    QVERIFY(!FileTypes1::isOfType(QStringLiteral("a.vd9"), QStringLiteral("QuizFile12")));
    // Comparing addresses shows that the accessor hands out one shared object, not a new one per
    // call.
    QCOMPARE(&FileTypes1::QuizFile12(), &FileTypes1::QuizFile12());
    // The trailing space belongs to the stored code, so a comparison against "Mp3" would fail.
    QCOMPARE(FileTypes1::AudioMpeg3().MacType, QStringLiteral("Mp3 "));
    QCOMPARE(FileTypes1::Rtf().MacType, QStringLiteral("RTF"));
    QCOMPARE(FileTypes1::AudioXWav().MacType, QStringLiteral(".WAV"));
    QVERIFY(FileTypes1::Textxml().MacType.isEmpty());
    int own = 0;
    for (const FileType &t : FileTypes1::all()) {
        QVERIFY(t.MimeType.isEmpty());
        if (!t.Imported) {
            ++own;
            QVERIFY(t.UTI.startsWith(QLatin1String("com.norwend.vendrel.")));
        }
    }
    QCOMPARE(own, 6);
    const QString media = QStringLiteral("all_picts;all_video;all_audio");
    // The message names the file that was refused, since the loop would otherwise not tell which
    // of the five it was.
    for (const char *f : {"a.pict", "a.PDF", "a.m2a", "a.wma", "a.mov"})
        QVERIFY2(FileTypes1::accepts(media, QString::fromLatin1(f)), f);
    QVERIFY(!FileTypes1::accepts(media, QStringLiteral("a.txt")));
    QVERIFY(FileTypes1::dialogFilter(QString()).isEmpty()); // every file
    QVERIFY(FileTypes1::dialogFilter(QStringLiteral("application/rtf;text/plain")).contains(QLatin1String("*.rtf")));
}

void TestGlobals::scramblerRoundTrips()
{
    // The generator is shared and random; a fixed seed makes a failure here repeatable.
    r = std::make_shared<QRandomGenerator>(42);
    QCOMPARE(scrambleStr(QString()), QString());
    QCOMPARE(unscrambleStr(QString()), QString());
    // Every byte value, one at a time and all together.
    QString all;
    // The loop starts at character 0, so neither direction may treat it as the end of the text.
    for (int c = 0; c < 256; ++c) {
        const QString one = QString(QChar(char16_t(c)));
        const QString s = scrambleStr(one);
        // Even a single character comes out as two, so a scrambled text is not the length of its
        // source.
        QCOMPARE(s.size(), 2);
        QCOMPARE(unscrambleStr(s), one);
        all += one;
    }
    QCOMPARE(unscrambleStr(scrambleStr(all)), all);
    // Long UTF-8 text, with characters outside the basic plane and next to the surrogates.
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("Élève naïve 数学 🎓 \uD7FF\uE000 ");
    // These are the last and the first code point outside the basic plane, each held as a
    // surrogate pair that has to survive scrambling intact.
    text += QString::fromUcs4(U"\U0010FFFF\U00010000");
    QSet<QString> forms;
    for (int i = 0; i < 20; ++i) {
        const QString s = scrambleStr(text);
        QVERIFY(s != text);
        // Converting to UTF-8 replaces a lone surrogate, so the text would come back different if
        // scrambling had produced one.
        QVERIFY(QString::fromUtf8(s.toUtf8()) == s); // only valid characters
        QCOMPARE(unscrambleStr(s), text);
        forms.insert(s);
    }
    // Two different forms in twenty are enough, since the same form may come up more than once.
    QVERIFY(forms.size() > 1); // scrambling the same text usually differs
}

void TestGlobals::errorTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("caution");
    QTest::newRow("1") << 1 << "Week 3.vdr2"
                       << "Unable to find the Week 3.vdr2 file."
                       << "Data could not be read." << true;
    // An empty name is not treated specially: it leaves two spaces in the headline. The space at
    // the end of the explanation is part of the expected text too.
    QTest::newRow("2 empty name") << 2 << ""
                                  << "Unable to open the  file."
                                  << "Permissions may not allow this account to access this file. " << true;
    // The name is passed for this code as well but does not appear in the message.
    QTest::newRow("6") << 6 << "x"
                       << "This quiz file appears to be corrupted. It will not display correctly.\nLoading of the quiz "
                          "has been stopped."
                       << "Contact Norwend Software for help with this file." << true;
    QTest::newRow("7") << 7 << "x"
                       << "This file appears to have no data."
                       << "Contact Norwend Software for help with this file." << true;
    QTest::newRow("8") << 8 << ""
                       << "The category file for this test could not be found."
                       << "Please see the test administrator." << true;
    // Notices, not failures: the note icon.
    QTest::newRow("3") << 3 << "x"
                       << "This file was created on the Windows platform. Styling information has been removed.\nYou "
                          "can open this file in the Quiz Editor and reset styling as you desire."
                       << "When file is saved, this message will not appear." << false;
    QTest::newRow("4") << 4 << "x"
                       << "This quiz was created by a previous version of Vendrel.\nBe sure to check that any "
                          "pictures, movies, or sounds have been transferred to the <Pictures_Movies_Sounds> folder in "
                          "the default location."
                       << "Close without saving to leave in previous format." << false;
}

void TestGlobals::errorTable()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, headline);
    QFETCH(QString, explanation);
    QFETCH(bool, caution);
    respondToErrors(quint8(code), name);
    QCOMPARE(env->prompter.shown().size(), 1);
    const auto &s = env->prompter.shown().first();
    QCOMPARE(s.text, headline);
    QCOMPARE(s.explanation, explanation);
    QCOMPARE(s.caution, caution);
    // The recorded message has to go first, because the check after the loop wants nothing shown.
    env->prompter.clear();
    // Codes without a message do nothing. 5 is a gap inside the range 1 to 8, and 255 is the
    // largest code that fits.
    for (int silent : {0, 5, 9, 255})
        respondToErrors(quint8(silent), name);
    QVERIFY(env->prompter.shown().isEmpty());
}

void TestGlobals::startUpMessage()
{
    App &app = App::instance();
    // With true as second argument the text is ignored and the message emptied, which gives the
    // shared App object a known start.
    app.SetStartUpMsg(QString(), true);
    app.SetStartUpMsg(QStringLiteral("A"), false);
    app.SetStartUpMsg(QString(), false);
    app.SetStartUpMsg(QStringLiteral("B"), false);
    // Each text added gets its own line end, and the empty one between A and B adds nothing, not
    // even a blank line.
    QCOMPARE(app.GetStartUpMsg(), QStringLiteral("A\nB\n"));
    app.SetStartUpMsg(QStringLiteral("ignored"), true);
    QCOMPARE(app.GetStartUpMsg(), QString());
}

void TestGlobals::versionsAndDocuments()
{
    App &app = App::instance();
    QCOMPARE(app.getShortVers(), QStringLiteral("v. 2019.1"));
    QCOMPARE(app.getLongVers(), QStringLiteral("Vendrel v. 2019.1"));
    // The version belongs to the shared App object, so it is put back after the check.
    const quint16 kept = app.curAppVersion;
    app.curAppVersion = 9;
    // The last digit goes behind the dot and the part before it is filled with zeros to four
    // places.
    QCOMPARE(app.formattedVersion(), QStringLiteral("0000.9"));
    app.curAppVersion = kept;

    app.myClickedFile.clear();
    app.Event_OpenDocument(QStringLiteral("/q/First.vdr2"));
    app.Event_OpenDocument(QStringLiteral("/q/vdrProxyIcon.png"));
    // Opening the program's own icon file leaves the document remembered before it in place.
    QCOMPARE(app.myClickedFile, QStringLiteral("/q/First.vdr2"));
    app.Event_OpenDocument(QStringLiteral("/q/Second.vdr2"));
    // Of several documents opened, the last one is remembered.
    QCOMPARE(app.myClickedFile, QStringLiteral("/q/Second.vdr2"));
    QVERIFY(!app.Event_CancelClose());
}

// The stored size is the screen less 120 across and 72 down: 1200 × 712 gives 1080 × 640, the
// smallest size without a warning. One pixel less in height alone is enough to bring it up.
void TestGlobals::screenArea_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("storedW");
    QTest::addColumn<int>("storedH");
    QTest::addColumn<bool>("caution");
    QTest::newRow("too small") << 1199 << 711 << 1079 << 639 << true;
    QTest::newRow("just enough") << 1200 << 712 << 1080 << 640 << false;
    QTest::newRow("too low") << 1200 << 711 << 1080 << 639 << true;
}

void TestGlobals::screenArea()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, storedW);
    QFETCH(int, storedH);
    QFETCH(bool, caution);
    App::instance().SetDefaultScrnSize(w, h);
    // The size is stored even when the screen is too small; the warning does not stop it.
    QCOMPARE(gStrdScrnWdt, storedW);
    QCOMPARE(gStrdScrnHgt, storedH);
    QCOMPARE(env->prompter.messages().size(), caution ? 1 : 0);
    // first() must not be called on an empty list, so the text is compared only where a message is
    // expected.
    if (caution)
        QCOMPARE(env->prompter.messages().first(),
                 QStringLiteral("Your main screen is not large enough to support Vendrel v. 2019.1"));
    env->prompter.clear();
}

void TestGlobals::printerSettings()
{
    gPrinterSettings.clear();
    // queuePageSetup prepares the answer to the next page setup dialog, and false as second
    // argument means the user cancels it.
    env->prompter.queuePageSetup(QStringLiteral("setup-1"));
    obtainPrinterSettings();
    QCOMPARE(gPrinterSettings, QStringLiteral("setup-1"));
    env->prompter.queuePageSetup(QString(), false);
    obtainPrinterSettings(); // cancelled: the setup there was is kept
    QCOMPARE(gPrinterSettings, QStringLiteral("setup-1"));
    // Without this, gGetPrinterSetup would find setup-1 and never ask.
    gPrinterSettings.clear();

    QString setup;
    env->prompter.queuePageSetup(QString(), false);
    QVERIFY(!gGetPrinterSetup(setup)); // cancelled: the caller does not print
    env->prompter.queuePageSetup(QStringLiteral("setup-2"));
    QVERIFY(gGetPrinterSetup(setup));
    QCOMPARE(setup, QStringLiteral("setup-2"));
    QString again;
    // No answer is queued here: the setup accepted just before was kept in gPrinterSettings and is
    // handed out again.
    QVERIFY(gGetPrinterSetup(again)); // kept: no dialog this time
    QCOMPARE(again, QStringLiteral("setup-2"));
    // The setup is shared by the process and would otherwise stay set for whatever runs next.
    gPrinterSettings.clear();
}

VENDREL_TEST_MAIN(TestGlobals, QGuiApplication)
#include "tst_globals.moc"
