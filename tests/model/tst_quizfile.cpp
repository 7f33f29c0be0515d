// ctest: busy
#include "QuizBytes.h"
#include "support/TestBase.h"

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/vdrPrefs.h"
#include "model/vdrQuiz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <latch>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// openMessages matches just the start of this text, so the reader may add more after it; kNewer is
// compared whole.
const QString kCorrupt = QStringLiteral("This quiz file appears to be corrupted. It will not display correctly.");
const QString kNewer = QStringLiteral("This file was created by a newer version of Vendrel.");

// A file that cannot be opened gives an empty array, so to a caller a missing file and an empty
// one look the same.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY here returns from this helper alone: the test is marked as failed, but its
// caller carries on. The bytes are sure to be on disk once f goes out of scope and closes, which
// is before the caller reads them.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A complete question: a caution-free save.
qData question(int kind, const QString &text)
{
    // The kind is narrowed to one byte. Field 0 is the question's text and field 1 an answer;
    // saveRefusals passes an empty text to get a question that stops a save.
    qData q{quint8(kind)};
    q.setCurrentText(0, text);
    q.setCurrentText(1, QStringLiteral("answer"));
    q.setCorAns(QStringLiteral("1"));
    return q;
}

// A prompter that also keeps the name the save dialog suggests.
class SuggestionPrompter : public ScriptedPrompter
{
public:
    QString suggested;
    QString saveFile(const QString &title, const QString &prompt, const QString &folder, const QString &name,
                     const QString &filter) override
    {
        // Noted before the scripted base answers, so the suggestion is kept even when the dialog
        // is cancelled.
        suggested = name;
        return ScriptedPrompter::saveFile(title, prompt, folder, name, filter);
    }
};
} // namespace

// Tests reading, saving and opening of quiz files. Reading is fed bytes laid out by sampleFile, so
// it does not depend on the writer; saving is then checked against fileData() and by reading back.
// The numeric codes seen here are 0 for a whole file, 1 for no name, 2 for a file that cannot be
// read, 6 for damage and 8 for a category set that cannot be used. getTotalQs() is the index of
// the last question, so -1 means an empty quiz and many checks add 1.
class TestQuizFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The folder is shared by all the test functions of this object and is not emptied between
    // them, so a new test needs file names of its own or must expect leftovers.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Parameters and two questions of the given version, with the field ends in marks.
    static QuizBytes sampleFile(int version, QList<qsizetype> *recordEnds = nullptr)
    {
        SampleParams p;
        p.catSet.clear(); // no category set, so a whole file reads with code 0
        p.catCounts.clear();
        // The file holds the password scrambled; versionGates expects the plain "pw" back from the
        // reader.
        p.scrambledPW = Globals::scrambleStr(QStringLiteral("pw"));
        QuizBytes q;
        appendParams(q, version, p);
        // The first end noted is that of the parameters, which is where question 0 starts. With
        // two questions the list holds three offsets: start of question 0, start of question 1,
        // and the file size.
        if (recordEnds)
            recordEnds->append(q.b.size());
        for (int i = 0; i < 2; ++i) {
            SampleQuestion s;
            // Kinds 3 and 4, and below difficulties 4 and 5, differ between the two questions, so
            // a reader that returns one record twice or loses its alignment is noticed.
            s.kind = 3 + i;
            for (int f = 0; f < 8; ++f)
                s.fields[f] = QStringLiteral("q%1 f%2").arg(i).arg(f);
            s.corAns = QStringLiteral("x");
            s.url = QStringLiteral("https://example.org,2");
            s.diff = 4 + i;
            appendQuestion(q, version, s);
            if (recordEnds)
                recordEnds->append(q.b.size());
        }
        return q;
    }

private Q_SLOTS:
    // Runs once before the tests. The preferences must exist first, as they name the folder under
    // which categorySetOfFile later creates its category sets.
    void initTestCase()
    {
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        QVERIFY(QDir().mkpath(Globals::gPrefs->getDefaultLocations(2)));
        QVERIFY(m_dir.isValid());
    }

    void versionGates_data()
    {
        QTest::addColumn<int>("version");
        // The versions stand on both sides of each gate: 150/151 for password and link, 162/163
        // for the custom order, 172/173 for difficulty, 190/191 for the top of the locked range,
        // 191/192 for the caution and 299/300 where the newer fields drop out again. 310 brings
        // back the custom order alone.
        for (int v : {150, 151, 162, 163, 172, 173, 190, 191, 192, 299, 300, 310})
            QTest::addRow("%d", v) << v;
    }

    // A file laid out by hand under each version reads back field for field,
    // the second question aligned; only newer versions below 300 caution.
    void versionGates()
    {
        QFETCH(int, version);
        TestEnvironment env;
        const QuizBytes file = sampleFile(version);
        vdrQuiz quiz(QStringLiteral("x.vdr2"));
        // The last argument is false to replace the quiz's content; saveAndOpen passes true to
        // readFile to append instead.
        QCOMPARE(quiz.readFromData(file.b, QStringLiteral("Gates.vdr2"), false), quint8(0));
        // Of the versions listed, 192 and 299 bring the caution, while 300 and 310 read silently.
        QCOMPARE(env.prompter.messages(), version > 191 && version < 300 ? QStringList{kNewer} : QStringList{});

        // The password gate has no upper bound, but the other two close at 300. Version 300
        // therefore has a password and no difficulty range, and 299 has both.
        const bool v151 = version >= 151, v163 = version >= 163 && version < 300,
                   v173 = version >= 173 && version < 300;
        const qParams &p = quiz.myParams;
        // The name comes from the argument of readFromData and replaces the "x.vdr2" given to the
        // constructor.
        QCOMPARE(quiz.quizName, QStringLiteral("Gates.vdr2"));
        QVERIFY(quiz.paramsSet);
        QCOMPARE(p.getFileVers(), quint16(version));
        QCOMPARE(p.quizTime, quint16(900));
        QCOMPARE(p.disAllowedClasses, QStringList({"Période 1", "Room 7"}));
        QCOMPARE(p.giveMethod, quint8(2));
        QCOMPARE(p.testLockingPW, v151 ? QStringLiteral("pw") : QString());
        // Present from 163 to 299 and again from 310, so 300 must give an empty order.
        QCOMPARE(p.customOrder, v163 || version >= 310 ? QStringLiteral("2,1") : QString());
        QCOMPARE(p.lockPtsToDiff, v173);
        QCOMPARE(p.diffRangeLo, v173 ? qint64(-5) : qint64(0));
        QCOMPARE(p.diffRangeHi, v173 ? qint64(300) : qint64(0));
        QCOMPARE(p.lockRangeTop, version >= 191 && version < 300);

        // Two questions, so the last index is 1.
        QCOMPARE(quiz.getTotalQs(), qint64(1));
        for (int i = 0; i < 2; ++i) {
            const qData &q = quiz.getMyData().at(i);
            QCOMPARE(q.QType(), quint8(3 + i));
            QCOMPARE(q.getQorA(7), QStringLiteral("q%1 f7").arg(i));
            QCOMPARE(q.getCorAnsAsString(), QStringLiteral("x"));
            QCOMPARE(q.QPts(), quint8(3));
            QCOMPARE(q.getURLData(), v151 ? QStringLiteral("https://example.org,2") : QString());
            // A version without the field must give 0, not a value taken from neighbouring bytes;
            // from 173 to 299 the questions give 4 and 5.
            QCOMPARE(q.QDiff(), v173 ? qint64(4 + i) : qint64(0));
        }
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("questionsKept");
        QList<qsizetype> ends;
        const QuizBytes file = sampleFile(191, &ends);
        const QByteArray good = file.b;
        const qsizetype classesCount = file.marks.at(22); // after the four short texts
        const qsizetype second = ends.at(1);              // where the second record starts

        // Overwrites as many bytes as it is given, so the file keeps its length and the offsets in
        // ends and marks stay valid for the bytes behind the patch.
        auto patched = [&](qsizetype at, const QByteArray &with) {
            QByteArray b = good;
            b.replace(at, with.size(), with);
            return b;
        };
        // A record starts with its one-byte kind, so the count of field 0 begins one byte further
        // on.
        const qsizetype firstCount = second + 1; // the byte count of the second record's field 0
        QTest::newRow("kind 11") << patched(second, QByteArray(1, 11)) << 1;
        // ends.at(0) is the kind byte of the first question, so the damage comes before any whole
        // question and none is kept.
        QTest::newRow("kind 255") << patched(0 + ends.at(0), QByteArray(1, char(255))) << 0;
        // Hex 1F4 is a count of 500. It is an ordinary positive number, so a check for negative or
        // huge counts alone would let it through.
        QTest::newRow("length past the end") << patched(firstCount, QByteArray::fromHex("000001F4")) << 1;
        // 2^31 is the first value that no longer fits a signed 32-bit integer; the next row is the
        // largest that does. Together they catch a bounds check that overflows when the count is
        // added to a position.
        QTest::newRow("count 2^31") << patched(firstCount, QByteArray::fromHex("80000000")) << 1;
        QTest::newRow("count 2^31-1") << patched(firstCount, QByteArray::fromHex("7FFFFFFF")) << 1;
        // All bits set reads as -1 when signed and as 4294967295 when unsigned; either way the
        // reader must stop after the first question.
        QTest::newRow("count -1") << patched(firstCount, QByteArray::fromHex("FFFFFFFF")) << 1;
        // This damage lies in the parameters, before the first question, so nothing is kept.
        QTest::newRow("medium text past the end") << patched(classesCount, QByteArray::fromHex("FFFF")) << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("one byte") << QByteArray(1, 0) << 0;
        // Both questions are whole, but the extra byte starts a third record that has no more
        // bytes. The code is 6 although 2 questions are kept.
        QTest::newRow("trailing byte") << good + QByteArray(1, 1) << 2;
    }

    // No damaged file crashes the reader or allocates from its counts: each ends
    // with code 6, keeping the whole questions read before the damage.
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, questionsKept);
        TestEnvironment env;
        vdrQuiz quiz(QStringLiteral("Damaged.vdr2"));
        QCOMPARE(quiz.readFromData(bytes, QStringLiteral("Damaged.vdr2"), false), quint8(6));
        // The last index plus one is the number of questions: -1 + 1 = 0 for a file damaged in its
        // parameters.
        QCOMPARE(quiz.getTotalQs() + 1, qint64(questionsKept));
        // Stays false even in the rows where the parameters block itself was read whole and the
        // damage came later.
        QVERIFY(!quiz.paramsSet);

        // The same through a file, read in chunks.
        writeAll(path("Damaged.vdr2"), bytes);
        vdrQuiz fromFile(QStringLiteral("Damaged.vdr2"));
        // The file must give the same code and the same number of questions as the bytes in
        // memory, so the position of a chunk's edge cannot change the outcome.
        QCOMPARE(fromFile.readFile(path("Damaged.vdr2"), false), quint8(6));
        QCOMPARE(fromFile.getTotalQs() + 1, qint64(questionsKept));
    }

    // A valid quiz followed by 300 MB of zeros (which read as empty records) is refused
    // as damaged once the records outnumber what a quiz can number, without reading on.
    void zeroPaddedFileIsRefused()
    {
        TestEnvironment env;
        const QByteArray good = sampleFile(191).b;
        const QString padded = path(QStringLiteral("Padded.vdr2"));
        writeAll(padded, good);
        {
            QFile f(padded);
            // 300 << 20 is 314572800 bytes. Enlarging the file fills it with zeros that take no
            // room on disk where sparse files are supported.
            QVERIFY(f.resize(good.size() + (qint64(300) << 20))); // sparse: quick to make
        }
        // ru_maxrss is the highest resident size the process has reached, counted in kilobytes on
        // Linux, hence the factor 1024. It does not fall when memory is freed, so the difference
        // of two readings shows how far the peak was pushed up in between.
        const auto peak = [] {
            rusage use{};
            getrusage(RUSAGE_SELF, &use);
            return qint64(use.ru_maxrss) * 1024;
        };
        const qint64 before = peak();
        vdrQuiz quiz(QStringLiteral("Padded.vdr2"));
        QCOMPARE(quiz.readFile(padded, false), quint8(6));
        // The records read up to the limit are kept: 65535 questions, the last with index 65534.
        QCOMPARE(quiz.getTotalQs() + 1, qint64(65535));
        QVERIFY(!quiz.paramsSet);
        // Only the records kept, never the file's 300 MB.
        QVERIFY2(peak() - before < (qint64(300) << 20), qPrintable(QString::number((peak() - before) >> 20)));
        // Later parts use the name Padded.vdr2 for bytes in memory only, so the large file can go
        // now.
        QFile::remove(padded);

        // Exactly as many records as a quiz can number is still a quiz; one more is not.
        vdrQuiz plain(QStringLiteral("Padded.vdr2"));
        // The code and the number of questions of the unpadded sample are the base line for the
        // search below, so it need not repeat what sampleFile builds.
        const quint8 goodCode = plain.readFromData(good, QStringLiteral("Padded.vdr2"), false);
        const qint64 goodQuestions = plain.getTotalQs() + 1;
        qsizetype zeroRecord = 1; // the length of one record of zeros
        // Finds the record length by trial instead of fixing it here. Too few zeros are a cut
        // record and give code 6; the first length that keeps the good code and adds exactly one
        // question is the length of one record.
        for (;; ++zeroRecord) {
            // Ends the search with a failure if no length fits, where the loop would otherwise run
            // forever.
            QVERIFY(zeroRecord < 1000);
            vdrQuiz q(QStringLiteral("Padded.vdr2"));
            if (q.readFromData(good + QByteArray(zeroRecord, 0), QStringLiteral("Padded.vdr2"), false) == goodCode &&
                q.getTotalQs() + 1 == goodQuestions + 1)
                break;
        }
        // The sample has 2 questions, so 65533 zero records are added to reach 65535.
        const QByteArray full = good + QByteArray(zeroRecord * (65535 - goodQuestions), 0);
        vdrQuiz most(QStringLiteral("Padded.vdr2"));
        QCOMPARE(most.readFromData(full, QStringLiteral("Padded.vdr2"), false), goodCode);
        QCOMPARE(most.getTotalQs() + 1, qint64(65535));
        vdrQuiz oneMore(QStringLiteral("Padded.vdr2"));
        // One record more than the limit turns the same bytes from a valid quiz into damage, which
        // pins the limit from both sides.
        QCOMPARE(oneMore.readFromData(full + QByteArray(zeroRecord, 0), QStringLiteral("Padded.vdr2"), false),
                 quint8(6));
    }

    // Cut at every byte: a cut between records is a shorter quiz, any other cut is damage.
    void cutFiles()
    {
        TestEnvironment env;
        QList<qsizetype> ends;
        const QuizBytes file = sampleFile(191, &ends);
        // Makes sure the sample has enough fields for the cuts to fall inside many different ones;
        // a much shorter sample would let the loop pass while testing little.
        QVERIFY(file.marks.size() > 60);
        // The whole file is left out, so the last of the three ends is not reached and just two
        // cuts count as whole.
        for (qsizetype cut = 0; cut < file.b.size(); ++cut) {
            vdrQuiz quiz(QStringLiteral("Cut.vdr2"));
            const quint8 code = quiz.readFromData(file.b.left(cut), QStringLiteral("Cut.vdr2"), false);
            // The position in ends is also the number of whole questions before the cut: 0 for the
            // parameters alone, 1 after the first question, and -1 for a cut inside the parameters
            // or a record.
            const qsizetype whole = ends.indexOf(cut);
            QCOMPARE(code, quint8(whole >= 0 ? 0 : 6));
            // Position 0 expects a last index of -1, an empty quiz, and position 1 expects 0.
            if (whole >= 0)
                QCOMPARE(quiz.getTotalQs(), qint64(whole - 1));
        }
    }

    // Saved and opened again: the same questions, in order, and the same parameters.
    void saveAndOpen()
    {
        TestEnvironment env;
        vdrQuiz quiz(QStringLiteral("Unit 1.vdr2"));
        quiz.myParams.init();
        quiz.myParams.testLockingPW = QStringLiteral("lock me");
        quiz.myParams.notice = QStringLiteral("Bonne chance");
        quiz.curFileLocation = m_dir.path();
        for (int i = 0; i < 3; ++i)
            quiz.getMyData().append(question(i, QStringLiteral("Question %1").arg(i)));
        // A negative difficulty shows that the field keeps its sign through the file.
        quiz.getMyData()[2].setQDiff(-3);
        // A leftover under the temporary name must neither stop the save nor remain after it.
        writeAll(path(vdrQuiz::tempFileName()), "stale");
        // The target already exists with other content. If the save wrote over it without
        // replacing it whole, a tail of 'o' bytes could remain and the comparison with fileData()
        // would fail.
        writeAll(path("Unit 1.vdr2"), QByteArray(5000, 'o'));

        Globals::r = std::make_shared<QRandomGenerator>(3u); // the same scrambled password twice
        QVERIFY(quiz.beginSave(false));
        env.checkNoUnexpectedDialogs();
        QVERIFY(env.prompter.messages().isEmpty());
        QVERIFY(!QFile::exists(path(vdrQuiz::tempFileName())));
        // fileData() draws from the generator again, so it must start from the same seed as the
        // save did for the bytes to be equal.
        Globals::r = std::make_shared<QRandomGenerator>(3u);
        QCOMPARE(readAll(path("Unit 1.vdr2")), quiz.fileData());

        vdrQuiz back(QStringLiteral("Untitled.vdr2"));
        // Unlike a bare readFile, opening is also expected to set the folder and to go to question
        // 0, as the checks below show.
        QVERIFY(back.openQuiz_setRead(path("Unit 1.vdr2"), false));
        QVERIFY(env.prompter.messages().isEmpty());
        QCOMPARE(back.quizName, QStringLiteral("Unit 1.vdr2"));
        QCOMPARE(back.curFileLocation, m_dir.path());
        QCOMPARE(back.curQNum, qint64(0));
        // The password is kept as a hash from this save on.
        QCOMPARE(back.myParams.testLockingPW, quiz.myParams.testLockingPW);
        // The stored text is no longer the password, so it has to be tested through matches() and
        // cannot be compared with "lock me".
        QVERIFY(QuizLockPassword::matches(back.myParams.testLockingPW, QStringLiteral("lock me")));
        QCOMPARE(back.myParams.notice, QStringLiteral("Bonne chance"));
        QCOMPARE(back.myParams.getFileVers(), quint16(191));
        QCOMPARE(back.getTotalQs(), qint64(2));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(back.getQuizFldTextByIndex(i, 0, false), QStringLiteral("Question %1").arg(i));
        QCOMPARE(back.getMyData().at(2).QDiff(), qint64(-3));
        QCOMPARE(back.getType(1), quint8(1));
        // Index 3 is one past the last of three questions and must give an empty text.
        QCOMPARE(back.getQuizFldTextByIndex(3, 0, false), QString());

        // Appending the questions of a file keeps this quiz's name and parameters.
        back.myParams.notice = QStringLiteral("mine");
        // Three questions appended to three make six, so the last index becomes 5.
        QCOMPARE(back.readFile(path("Unit 1.vdr2"), true), quint8(0));
        QCOMPARE(back.getTotalQs(), qint64(5));
        QCOMPARE(back.myParams.notice, QStringLiteral("mine"));
        QCOMPARE(back.quizName, QStringLiteral("Unit 1.vdr2"));
        QVERIFY(!back.paramsSet);

        // A quiz with no questions is the parameters block alone.
        vdrQuiz empty(QStringLiteral("Empty.vdr2"));
        empty.curFileLocation = m_dir.path();
        QVERIFY(empty.beginSave(false));
        // Pins the size of a parameters block with default values; a field added to the written
        // format changes this number.
        QCOMPARE(QFileInfo(path("Empty.vdr2")).size(), qint64(43));
        vdrQuiz emptyBack(QStringLiteral("x"));
        QCOMPARE(emptyBack.readFile(path("Empty.vdr2"), false), quint8(0));
        QCOMPARE(emptyBack.getTotalQs(), qint64(-1));
    }

    void saveNames_data()
    {
        QTest::addColumn<QString>("quizName");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("written");
        // The name counts as untitled whatever its case, so the dialog comes although this is not
        // a "save as". The missing extension is added to the chosen name.
        QTest::newRow("untitled asks") << "UNTITLED.vdr2" << false << "Plants"
                                       << "UNTITLED.vdr2"
                                       << "Plants.vdr2";
        // The backslash is a legal character in a Linux file name but is turned into an
        // underscore.
        QTest::newRow("backslash") << "Untitled.vdr2" << false << "Term\\1"
                                   << "Untitled.vdr2"
                                   << "Term_1.vdr2";
        QTest::newRow("no name asks") << "" << false << "Plants"
                                      << ""
                                      << "Plants.vdr2";
        // "untitled" counts without its extension too. The chosen name already has the extension
        // in capitals, which is kept and not added a second time.
        QTest::newRow("capital extension") << "untitled" << false << "Rocks.VDR2"
                                           << "untitled"
                                           << "Rocks.VDR2";
        // A named quiz is asked for because of "save as", and the suggestion gets "_copy" before
        // its extension so that accepting it does not overwrite the original.
        QTest::newRow("save as") << "Birds.vdr2" << true << "Birds_copy.vdr2"
                                 << "Birds_copy.vdr2"
                                 << "Birds_copy.vdr2";
    }

    // The file written carries the name the quiz will carry.
    void saveNames()
    {
        QFETCH(QString, quizName);
        QFETCH(bool, saveAs);
        QFETCH(QString, chosen);
        QFETCH(QString, suggested);
        QFETCH(QString, written);
        TestEnvironment env;
        SuggestionPrompter prompter;
        // Takes the place of the environment's prompter, since only this one notes the suggested
        // name.
        Prompter *previous = Prompter::install(&prompter);
        // A fresh folder for each row lets the listing below show exactly what this save wrote.
        QTemporaryDir dir;
        vdrQuiz quiz(quizName);
        quiz.getMyData().append(question(0, QStringLiteral("Q")));
        prompter.queuePath(dir.filePath(chosen));
        const bool saved = quiz.beginSave(saveAs);
        // Put back before the first check: a failing check returns from the function and would
        // leave the installed pointer aimed at a destroyed local.
        Prompter::install(previous);
        QVERIFY(saved);
        QVERIFY(prompter.unexpected().isEmpty());
        QCOMPARE(prompter.suggested, suggested);
        QCOMPARE(quiz.quizName, written);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(quiz.curFileLocation, dir.path());
    }

    void saveRefusals()
    {
        TestEnvironment env;
        vdrQuiz quiz(QStringLiteral("Untitled.vdr2"));
        quiz.getMyData().append(question(0, QStringLiteral("Q")));
        quiz.getMyData().append(question(0, QString()));
        QVERIFY(!quiz.beginSave(false)); // an empty question stops the save before any dialog
        // The message counts from 1, so the question at index 1 is number 2.
        QCOMPARE(env.prompter.messages(), QStringList{"Question number 2 is empty"});
        env.checkNoUnexpectedDialogs();

        quiz.getMyData().removeLast();
        // The quiz is complete now and untitled, so the dialog opens; no path was queued, which
        // the scripted prompter answers as a cancel.
        QVERIFY(!quiz.beginSave(false)); // the dialog cancelled
        QCOMPARE(quiz.quizName, QStringLiteral("Untitled.vdr2"));
        env.prompter.clear();

        // A quiz with a proper name but no folder does not bring up the dialog; the save fails
        // with a message.
        vdrQuiz noFolder(QStringLiteral("Named.vdr2"));
        QVERIFY(!noFolder.beginSave(false));
        QCOMPARE(env.prompter.messages(), QStringList{"Unable to open the Named.vdr2 file."});
    }

    // A save that fails half-way (the disk refuses more bytes) leaves the old file whole.
    void failedSaveKeepsOldFile()
    {
        TestEnvironment env;
        vdrQuiz old(QStringLiteral("Big.vdr2"));
        old.curFileLocation = m_dir.path();
        old.getMyData().append(question(0, QStringLiteral("The old quiz")));
        QVERIFY(old.beginSave(false));
        const QByteArray before = readAll(path("Big.vdr2"));

        vdrQuiz big(QStringLiteral("Big.vdr2"));
        big.curFileLocation = m_dir.path();
        // Large enough to be written in several parts, the disk refusing the first.
        for (int i = 0; i < 200; ++i)
            big.getMyData().append(question(0, QString(4000, QLatin1Char('a' + i % 26))));

        // Going over the file-size limit sends SIGXFSZ, which by default ends the process.
        // Ignored, it lets the write fail with an error that the save can handle. It stays ignored
        // for the rest of the run, which killedSaveLeavesNoQuiz has to undo in its child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit is lowered, since an ordinary process could not raise a lowered hard
        // limit again. The quiz has 200 texts of 4000 characters, far above these 65536 bytes.
        small.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = big.beginSave(false);
        // The limit holds for the whole process, so it is lifted before any check can leave the
        // function.
        setrlimit(RLIMIT_FSIZE, &saved);

        QVERIFY(!ok);
        QCOMPARE(env.prompter.messages(), QStringList{"Unable to open the Big.vdr2 file."});
        QCOMPARE(readAll(path("Big.vdr2")), before);
        QVERIFY(!QFile::exists(path(vdrQuiz::tempFileName())));

        env.prompter.clear();
        vdrQuiz gone(QStringLiteral("Gone.vdr2"));
        // A folder that does not exist is reported with a message of its own, different from that
        // of a failed write.
        gone.curFileLocation = path("no such folder");
        gone.getMyData().append(question(0, QStringLiteral("Q")));
        QVERIFY(!gone.beginSave(false));
        QCOMPARE(env.prompter.messages(), QStringList{"There was an error in getting the location of the quiz file."});
    }

    // Two saves of different quizzes into one folder at the same moment: each file
    // holds its own quiz (or its save says it failed), and no temporary file stays.
    void simultaneousSavesKeepTheirOwnQuiz()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        vdrQuiz quizzes[2] = {vdrQuiz(QStringLiteral("First.vdr2")), vdrQuiz(QStringLiteral("Second.vdr2"))};
        for (int k = 0; k < 2; ++k) {
            quizzes[k].curFileLocation = dir.path();
            // Large enough that the two writes overlap.
            for (int i = 0; i < 20; ++i)
                quizzes[k].getMyData().append(question(0, QString(8000, QLatin1Char(k ? 'b' : 'a'))));
        }
        // Thread timing differs from round to round, so many rounds give an unlucky overlap a
        // chance to appear.
        for (int round = 0; round < 100; ++round) {
            // Without this the file of the previous round, which has the same content, could hide
            // a save that reports success but writes nothing.
            for (const vdrQuiz &q : quizzes)
                QFile::remove(dir.filePath(q.quizName));
            // Holds both threads until the second arrives, so that the saves begin as close
            // together as possible.
            std::latch start(2);
            // Each thread writes its own element, and the array is read after both joins, so no
            // lock is needed.
            bool saved[2] = {false, false};
            auto save = [&](int k) {
                start.arrive_and_wait();
                saved[k] = quizzes[k].beginSave(false);
            };
            std::thread first(save, 0), second(save, 1);
            first.join();
            second.join();
            // Compared on the main thread after the joins. A save that returned false is accepted;
            // one that returned true must have left exactly its own bytes.
            for (int k = 0; k < 2; ++k)
                if (saved[k])
                    QVERIFY2(readAll(dir.filePath(quizzes[k].quizName)) == quizzes[k].fileData(),
                             qPrintable(QStringLiteral("round %1: %2").arg(round).arg(quizzes[k].quizName)));
        }
        // Hidden files are listed too, as a temporary file may be one. Both quizzes must be there
        // after the last round.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"First.vdr2", "Second.vdr2"}));
    }

    // A link planted under a temporary name is never written through.
    void plantedLinkIsNotFollowed()
    {
        TestEnvironment env;
        QTemporaryDir dir, outside;
        const QString victim = outside.filePath("victim");
        writeAll(victim, "keep me");
        // The link sits in the quiz's folder under the temporary name and points to the file
        // outside, so opening that name for writing in the plain way would overwrite "victim".
        QVERIFY(QFile::link(victim, dir.filePath(vdrQuiz::tempFileName())));
        vdrQuiz quiz(QStringLiteral("Linked.vdr2"));
        quiz.curFileLocation = dir.path();
        quiz.getMyData().append(question(0, QStringLiteral("Q")));
        QVERIFY(quiz.beginSave(false));
        QCOMPARE(readAll(victim), QByteArray("keep me"));
        const QFileInfo saved(dir.filePath("Linked.vdr2"));
        // isFile() follows links and would be true for a link to a file, so isSymLink() is needed
        // to prove that the saved quiz is a file itself.
        QVERIFY(saved.isFile() && !saved.isSymLink());
        QCOMPARE(readAll(saved.filePath()), quiz.fileData());
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{"victim"});
    }

    // A save killed half-way leaves the old quiz whole, and no temporary file that
    // the open dialog or a type check would take for a quiz.
    void killedSaveLeavesNoQuiz()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        vdrQuiz old(QStringLiteral("Killed.vdr2"));
        old.curFileLocation = dir.path();
        old.getMyData().append(question(0, QStringLiteral("The old quiz")));
        QVERIFY(old.beginSave(false));
        const QByteArray before = readAll(dir.filePath("Killed.vdr2"));

        vdrQuiz big(QStringLiteral("Killed.vdr2"));
        big.curFileLocation = dir.path();
        for (int i = 0; i < 40; ++i)
            big.getMyData().append(question(0, QString(8000, QLatin1Char('k'))));
        // The child gets a copy of the quiz and does the save, so its death and its limits do not
        // touch the test process.
        const pid_t child = fork();
        if (child == 0) {
            // The file-size limit kills the save in the middle of its writes.
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            rlimit small{64 * 1024, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &small);
            // The child inherits the ignored signal from failedSaveKeepsOldFile if that ran
            // before. With the default action back, crossing the limit kills it in the middle of a
            // write.
            std::signal(SIGXFSZ, SIG_DFL);
            big.beginSave(false);
            // Reached only if the save was not killed. _exit keeps the child from going on with
            // the remaining tests, and the parent sees a normal exit and fails its check.
            _exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // Proves that the limit ended the save; otherwise the checks below would say nothing about
        // an interrupted one.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);

        QCOMPARE(readAll(dir.filePath("Killed.vdr2")), before);
        // Where the file system has unnamed temporary files nothing at all is left.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // The old quiz and at most one temporary file.
        QVERIFY(left.contains("Killed.vdr2") && left.size() <= 2);
        const QString filter = FileTypes1::dialogFilter(QStringLiteral("quizFile12"));
        // Takes the text between the parentheses, without the closing one, and splits it at
        // blanks: "Name (*.a *.b)" would give "*.a" and "*.b".
        const QStringList patterns = filter.mid(filter.indexOf('(') + 1).chopped(1).split(' ');
        QCOMPARE(QDir(dir.path()).entryList(patterns, QDir::Files | QDir::Hidden), QStringList{"Killed.vdr2"});
        // The type check must accept the quiz and reject whatever else was left beside it.
        for (const QString &name : left)
            QCOMPARE(FileTypes1::isOfType(dir.filePath(name), QStringLiteral("QuizFile12")), name == "Killed.vdr2");
    }

    void openMessages()
    {
        TestEnvironment env;
        writeAll(path("Old.vd9"), QByteArray(60, 0));
        vdrQuiz quiz(QStringLiteral("Untitled.vdr2"));
        QVERIFY(!quiz.openQuiz_setRead(path("Old.vd9"), false));
        QCOMPARE(
            env.prompter.messages(),
            QStringList{"This is a pre-version 2016 file. It must be converted before opening with this version."});
        QCOMPARE(quiz.getTotalQs(), qint64(-1));
        env.prompter.clear();

        // 195 is above 191 and below 300, so the file opens with the caution alone.
        writeAll(path("Newer.vdr2"), sampleFile(195).b);
        vdrQuiz newer(QStringLiteral("Untitled.vdr2"));
        QVERIFY(newer.openQuiz_setRead(path("Newer.vdr2"), false));
        QCOMPARE(env.prompter.messages(), QStringList{kNewer});
        QCOMPARE(newer.getTotalQs(), qint64(1));
        env.prompter.clear();

        // Three bytes short, so the file ends inside its second question.
        writeAll(path("Broken.vdr2"), sampleFile(191).b.chopped(3));
        vdrQuiz broken(QStringLiteral("Untitled.vdr2"));
        // A damaged file is reported and not opened as if whole: no folder to save over.
        QVERIFY(!broken.openQuiz_setRead(path("Broken.vdr2"), false));
        QVERIFY(broken.curFileLocation.isEmpty());
        QCOMPARE(env.prompter.messages().size(), 1);
        QVERIFY(env.prompter.messages().first().startsWith(kCorrupt));
        env.prompter.clear();

        // Through the dialog the old file is refused with a different message than when its path
        // is handed to openQuiz_setRead directly.
        env.prompter.queuePath(path("Old.vd9"));
        QVERIFY(!quiz.openQuiz_Begin(false));
        QCOMPARE(env.prompter.messages(), QStringList{"The selected file is not a Vendrel file."});
        env.prompter.clear();
        env.prompter.queuePath(path("Newer.vdr2"));
        QVERIFY(quiz.openQuiz_Begin(false));
        env.checkNoUnexpectedDialogs();

        vdrQuiz none(QStringLiteral("x"));
        // No name at all gives code 1; a missing file and a folder both give 2.
        QCOMPARE(none.readFile(QString(), false), quint8(1));
        QCOMPARE(none.readFile(path("missing.vdr2"), false), quint8(2));
        QCOMPARE(none.readFile(m_dir.path(), false), quint8(2));
    }

    // A quiz naming a missing set, or a set name that is a path, reads whole with code 8.
    void categorySetOfFile_data()
    {
        QTest::addColumn<QString>("setName");
        QTest::addColumn<int>("code");
        QTest::newRow("present") << "Trees" << 0;
        QTest::newRow("missing") << "Gone" << 8;
        // The target of this path is really created in the test, so a reader that followed it
        // would find a set and return 0.
        QTest::newRow("path") << "../../../escape" << 8;
        QTest::newRow("backslash") << "..\\escape" << 8;
    }

    void categorySetOfFile()
    {
        QFETCH(QString, setName);
        QFETCH(int, code);
        TestEnvironment env;
        const QString sets = Globals::gPrefs->getDefaultLocations(2) + QStringLiteral("/VDR_Category Sets");
        QVERIFY(QDir().mkpath(sets));
        writeAll(sets + QStringLiteral("/Trees.txt"), "Oak\nElm\n");
        // Three folders above the sets, which is where the "path" row would lead once ".txt" is
        // added.
        writeAll(sets + QStringLiteral("/../../../escape.txt"), "Outside\n");

        vdrQuiz quiz(QStringLiteral("Cats.vdr2"));
        quiz.myParams.categorySet = setName;
        quiz.myParams.myCatsToGive = QStringLiteral("1,1");
        quiz.getMyData().append(question(0, QStringLiteral("Q")));
        vdrQuiz back(QStringLiteral("x"));
        QCOMPARE(back.readFromData(quiz.fileData(), QStringLiteral("Cats.vdr2"), false), quint8(code));
        // The question is kept in all rows: code 8 concerns the set and not the quiz itself.
        QCOMPARE(back.getTotalQs(), qint64(0));
        QCOMPARE(back.myCurCats.getTotalItemsInCat(), qint64(code == 0 ? 2 : 0));
        // Items count from 0, so item 1 of Oak and Elm is Elm. Without a usable set the same call
        // gives "No Category".
        QCOMPARE(back.myCurCats.getSingleCatItem(1), code == 0 ? QStringLiteral("Elm") : QStringLiteral("No Category"));
    }

    void flightCheck()
    {
        TestEnvironment env;
        vdrQuiz quiz(QStringLiteral("Check.vdr2"));
        quiz.getMyData().append(question(0, QStringLiteral("Q")));
        // A question of kind 10 with a single item, which is one too few to rank.
        qData rank(10);
        rank.setCurrentText(0, QStringLiteral("Rank these"));
        rank.setCorAns(QStringLiteral("only one"));
        quiz.getMyData().append(rank);
        qData noAnswer(1);
        noAnswer.setCurrentText(0, QStringLiteral("Which?"));
        quiz.getMyData().append(noAnswer);
        // Stands for "up to the last question" and must be replaced by a real index; with three
        // questions that is 2.
        quiz.myParams.seqHi = qParams::kToLastQuestion;
        // More than the quiz can supply, so it is brought down to 2, the last index, as well.
        quiz.myParams.randomTot = 9;
        quiz.flightCheck();
        QCOMPARE(quiz.myParams.seqHi, quint16(2));
        QCOMPARE(quiz.myParams.randomTot, quint16(2));
        // Both findings are gathered into one message, separated by a line break, rather than
        // shown one after the other.
        QCOMPARE(env.prompter.messages(),
                 QStringList{"WARNING! At least 1 question does not have a correct answer set.\n"
                             "The rank_order question must have at least 2 items."});
    }
};

// No window system is needed here, so a core application is enough. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
VENDREL_TEST_MAIN(TestQuizFile, QCoreApplication)
#include "tst_quizfile.moc"
