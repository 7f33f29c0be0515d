// ctest: busy
#include "QuizBytes.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "model/qData.h"
#include "model/qParams.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "platform/Errors.h"

#include <QCoreApplication>

// Checks the stored bytes of question records and quiz parameter blocks. A round-trip test
// assembles the expected bytes with appendQuestion or appendParams, reads them into a qData or
// qParams, compares the fields, then saves the object and compares the bytes. Starting from
// separately built bytes exposes a mistake made alike in reading and writing, which saving first
// and reading back would hide. The other tests cover older and newer layouts, length limits,
// defaults and clamping. The generator in Globals::r is shared state, so a test that compares
// scrambled bytes has to seed it before each scrambling.
class TestQuizRecords : public QObject
{
    Q_OBJECT

private:
    // Each text differs from the others and many hold separators, escapes or non-ASCII letters, so
    // a swapped field, a split at the wrong character or a count taken in characters instead of
    // bytes fails a comparison. Callers may change single members afterwards, as questionVersions
    // does with diff.
    static SampleQuestion sampleQuestion(int kind)
    {
        SampleQuestion s;
        s.kind = kind;
        for (int i = 0; i < 8; ++i)
            s.fields[i] = QStringLiteral("{\\rtf1\\ansi\\f0 Field %1 \\u233?t\\'e9 \\par}").arg(i);
        s.fields[3] = QStringLiteral("é"); // two UTF-8 bytes
        s.corAns = QStringLiteral("1,3");
        s.media = QStringLiteral("frog.png\tsong.mp3^^");
        s.explanation = QStringLiteral("Because — of course.");
        s.url = QStringLiteral("https://example.org/a?b=1,2");
        // The top of the one-byte range; points are unsigned, while the difficulty byte below is
        // signed.
        s.pts = 255;
        s.cat = 0;
        s.diff = 200; // the byte 200 is the difficulty -56
        return s;
    }

    // A fixed seed makes the generator repeat its sequence. paramsRoundTrip calls this before
    // building the expected password and again before saving; without the second call the
    // generator would stand further along and the scrambled bytes could differ.
    static void seedScrambler() { Globals::r = std::make_shared<QRandomGenerator>(7u); }

private Q_SLOTS:
    void questionRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        for (int k = 0; k <= 10; ++k)
            QTest::addRow("kind %d", k) << k;
    }

    // A record of every kind is written exactly as the layout says, reads back
    // field for field and writes the same bytes again.
    void questionRoundTrip()
    {
        QFETCH(int, kind);
        const SampleQuestion s = sampleQuestion(kind);
        QuizBytes expected;
        appendQuestion(expected, 191, s);

        BinaryReader in(expected.b);
        qData q;
        QVERIFY(q.readAQuestion(&in, 191));
        // Ending exactly at the last byte shows that the reader consumed the whole record, not
        // merely that the fields it did read were right.
        QVERIFY(in.atEnd());
        QCOMPARE(q.QType(), quint8(kind));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(q.getQorA(quint8(i)), s.fields[i]);
        QCOMPARE(q.getCorAnsAsString(), s.corAns);
        QCOMPARE(q.getCorAnsAsArray(), QStringList({"1", "3"}));
        QCOMPARE(q.getMediaAsString(), s.media);
        QCOMPARE(q.getExplanation(), s.explanation);
        QCOMPARE(q.getURLData(), s.url);
        QCOMPARE(q.QPts(), quint8(255));
        QCOMPARE(q.QCat(), quint8(0));
        QCOMPARE(q.QDiff(), qint64(-56));

        QByteArray written;
        BinaryWriter out(written);
        QVERIFY(q.saveAQuestion(&out));
        QCOMPARE(written, expected.b);
    }

    void questionBasics()
    {
        qData q(3);
        QCOMPARE(q.QType(), quint8(3));
        QCOMPARE(q.QPts(), quint8(1));
        QCOMPARE(q.QDiff(), qint64(0));
        QVERIFY(q.getMediaAsString().isEmpty());

        // An empty record: the kind, twelve byte counts, points, category, difficulty.
        QByteArray empty;
        BinaryWriter out(empty);
        q.saveAQuestion(&out);
        // Kind, points, category and difficulty take one byte each and every count takes four,
        // even for an empty text: 1 + 12 * 4 + 3 = 52.
        QCOMPARE(empty.size(), 52);

        for (int i = 0; i < 8; ++i)
            q.setCurrentText(i, QStringLiteral("a Cat and a CAT %1").arg(i));
        // The last argument picks the field. Matching ignores case and replaces every occurrence,
        // so both Cat and CAT change in field 3 while field 4 keeps its text.
        q.DoReplaceTxt(QStringLiteral("cat"), QStringLiteral("dog"), 3);
        QCOMPARE(q.getQorA(3), QStringLiteral("a dog and a dog 3"));
        QCOMPARE(q.getQorA(4), QStringLiteral("a Cat and a CAT 4"));

        // Valid field indexes run from 0 to 7; the first index past either end must throw instead
        // of touching a neighbouring member.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, q.setCurrentText(8, QString()));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, q.getQorATextOnly(-1));

        q.setQType(4);
        q.setQPts(5);
        q.setQCat(2);
        q.setMediaAsArray(QStringLiteral("a.png"));
        q.setURL(QStringLiteral("https://example.org,1"));
        // Clearing empties the texts and the media and sets the kind to 0, but points, category
        // and web address survive. Code that reuses a question must not expect a fully new one.
        q.ClearCurData();
        QCOMPARE(q.QType(), quint8(0));
        QCOMPARE(q.QPts(), quint8(5));
        QCOMPARE(q.QCat(), quint8(2));
        QCOMPARE(q.getURLData(), QStringLiteral("https://example.org,1"));
        QVERIFY(q.getQorA(3).isEmpty());
        QVERIFY(q.getMediaAsString().isEmpty());
    }

    // Old layouts: up to 150 no web address, 151 to 172 and from 300 no difficulty.
    void questionVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("hasUrl");
        QTest::addColumn<bool>("hasDiff");
        // The rows sit in pairs on both sides of each layout change: 150/151, 172/173 and 299/300.
        // A comparison that is off by one fails in one row of a pair.
        QTest::newRow("150") << 150 << false << false;
        QTest::newRow("151") << 151 << true << false;
        QTest::newRow("172") << 172 << true << false;
        QTest::newRow("173") << 173 << true << true;
        QTest::newRow("299") << 299 << true << true;
        QTest::newRow("300") << 300 << true << false;
    }

    void questionVersions()
    {
        QFETCH(int, version);
        QFETCH(bool, hasUrl);
        QFETCH(bool, hasDiff);
        SampleQuestion s = sampleQuestion(5);
        // Not zero, so that a difficulty really read from the file can be told from the default 0
        // expected when the layout has none.
        s.diff = -7;
        QuizBytes bytes;
        appendQuestion(bytes, version, s);
        bytes.u8(0x2A); // the next record's first byte

        BinaryReader in(bytes.b);
        qData q;
        QVERIFY(q.readAQuestion(&in, version));
        // Exactly the extra byte must remain. Reading an absent item would swallow it, and
        // skipping a present one would leave more, shifting every later record in a quiz file.
        QCOMPARE(in.bytesLeft(), qsizetype(1));
        QCOMPARE(q.getURLData(), hasUrl ? s.url : QString());
        QCOMPARE(q.QDiff(), hasDiff ? qint64(-7) : qint64(0));
    }

    // A block with every field set reads back field for field and writes the same bytes.
    void paramsRoundTrip()
    {
        TestEnvironment env;
        seedScrambler();
        SampleParams p;
        p.scrambledPW = Globals::scrambleStr(QStringLiteral("sécret"));
        QuizBytes expected;
        appendParams(expected, 191, p);

        BinaryReader in(expected.b);
        qParams params;
        // The result is the number of records stored in the block, the same number that
        // saveTheParams takes as its second argument.
        QCOMPARE(params.readTheParams(&in), quint16(1));
        QVERIFY(in.atEnd() && !in.failed());
        QVERIFY(env.prompter.messages().isEmpty());
        QCOMPARE(params.getFileVers(), quint16(191));
        QCOMPARE(params.enabled, true);
        QCOMPARE(params.varyAns, true);
        QCOMPARE(params.allowSeeScore, false);
        QCOMPARE(params.allowSeeRev, true);
        QCOMPARE(params.allowExit, false);
        QCOMPARE(params.allowPreGradeRev, true);
        QCOMPARE(params.quesTime, quint16(30));
        QCOMPARE(params.quizTime, quint16(900));
        QCOMPARE(params.seqHi, quint16(1));
        QCOMPARE(params.notice, p.notice);
        QCOMPARE(params.emailDest, p.email);
        QCOMPARE(params.categorySet, p.catSet);
        QCOMPARE(params.myCatsToGive, p.catCounts);
        QCOMPARE(params.disAllowedClasses, QStringList({"Période 1", "Room 7"}));
        QCOMPARE(params.giveMethod, quint8(2));
        // The block holds the scrambled form; reading gives back the plain password, accent
        // included.
        QCOMPARE(params.testLockingPW, QStringLiteral("sécret"));
        QCOMPARE(params.customOrder, p.customOrder);
        QCOMPARE(params.lockPtsToDiff, true);
        QCOMPARE(params.diffRangeLo, qint64(-5));
        QCOMPARE(params.diffRangeHi, qint64(300));
        QCOMPARE(params.lockRangeTop, true);

        // Puts the generator back to the state it had when the expected password was scrambled, so
        // the two byte arrays can be equal.
        seedScrambler();
        QByteArray written;
        BinaryWriter out(written);
        QVERIFY(params.saveTheParams(&out, 1));
        QCOMPARE(written, expected.b);
        QVERIFY(!params.saveTheParams(nullptr, 1));
    }

    void paramsEmptyBlockSize()
    {
        qParams params;
        QByteArray written;
        BinaryWriter out(written);
        params.saveTheParams(&out, 0);
        QCOMPARE(written.size(), 43);                         // no password: its scrambled form is empty too
        // Numbers are stored high byte first: 0x00 0xBF is 191.
        QCOMPARE(written.left(2), QByteArray("\x00\xBF", 2)); // version 191
    }

    // Short texts are cut at a character boundary at 255 bytes; the counts survive
    // whole in their medium field; the block stays aligned.
    void paramsLongTexts()
    {
        TestEnvironment env;
        qParams params;
        // 128 + 100 * 2 = 328 bytes in UTF-8, although only 228 characters, so the limit must be
        // applied to the encoded text.
        params.notice = QString(128, u'x') + QString(100, QChar(0x00E9)); // byte 256 would split an é
        params.emailDest = QString(300, u'a');
        QStringList counts;
        // The joined numbers have 250 digits and 119 commas, 369 bytes in all, too long for a text
        // with a one-byte count.
        for (int i = 0; i < 120; ++i)
            counts << QString::number(i);
        params.myCatsToGive = counts.join(u',');
        params.lockRangeTop = true;
        // Does not fit in 16 bits. Only the low half is stored, so it reads back as 70000 - 65536
        // = 4464, with no error reported.
        params.diffRangeHi = 70000;
        QByteArray written;
        BinaryWriter out(written);
        params.saveTheParams(&out, 4);
        QCOMPARE(quint8(written.at(23)), quint8(254)); // the notice's byte count

        qParams back;
        BinaryReader in(written);
        QCOMPARE(back.readTheParams(&in), quint16(4));
        QVERIFY(in.atEnd() && !in.failed());
        QCOMPARE(back.notice, params.notice.left(128 + 63)); // 128 + 63 * 2 = 254 bytes
        QCOMPARE(back.emailDest, QString(255, u'a'));
        QCOMPARE(back.myCatsToGive, params.myCatsToGive);
        QCOMPARE(back.diffRangeHi, qint64(4464));
        QCOMPARE(back.lockRangeTop, true);
    }

    void paramsRules()
    {
        qParams p;
        p.customOrder = QStringLiteral("3,1");
        p.diffRangeLo = -2;
        // Restores the flags and the upper question limit, but leaves customOrder and diffRangeLo
        // alone. A caller who wants these cleared has to do it separately.
        p.init();
        QVERIFY(p.enabled && p.allowExit && p.allowPreGradeRev && p.allowSeeRev && p.allowSeeScore);
        QVERIFY(!p.varyAns);
        QCOMPARE(p.seqHi, qParams::kToLastQuestion);
        QCOMPARE(p.customOrder, QStringLiteral("3,1"));
        QCOMPARE(p.diffRangeLo, qint64(-2));

        // Beyond the last index is lowered to it; small values are real tops and stay.
        p.seqHi = qParams::kToLastQuestion;
        p.randomTot = 12;
        p.CheckHiTotals(9);
        QCOMPARE(p.seqHi, quint16(9));
        QCOMPARE(p.randomTot, quint16(9));
        p.seqHi = 0;
        p.randomTot = 0;
        p.CheckHiTotals(9);
        QCOMPARE(p.seqHi, quint16(0));
        QCOMPARE(p.randomTot, quint16(0));

        const struct
        {
            // Both limit methods follow the same rule with 9 as the last index: 12 and the
            // kToLastQuestion marker drop to 9, while 0, 1 and 5 stay.
            int before, after;
        } rows[] = {{0, 0}, {1, 1}, {12, 9}, {5, 5}, {qParams::kToLastQuestion, 9}};
        for (const auto &row : rows) {
            p.seqHi = quint16(row.before);
            p.limitSeqHi(9);
            QCOMPARE(p.seqHi, quint16(row.after));
            p.randomTot = quint16(row.before);
            p.limitRndHi(9);
            QCOMPARE(p.randomTot, quint16(row.after));
        }
    }

    void totalsOnlyKeepsParams()
    {
        TestEnvironment env;
        SampleParams sp;
        // Differs from the count of 1 that paramsRoundTrip reads from an unchanged SampleParams,
        // so the result must come from this block.
        sp.totalRecs = 6;
        QuizBytes bytes;
        appendParams(bytes, 173, sp);
        qParams p;
        p.init();
        p.notice = QStringLiteral("mine");
        BinaryReader in(bytes.b);
        QCOMPARE(p.readTotRecsOnly(&in), quint16(6));
        // The whole block is consumed although only the count and the version are taken over,
        // which leaves the reader at whatever follows the parameters.
        QVERIFY(in.atEnd());
        QCOMPARE(p.getFileVers(), quint16(173));
        QCOMPARE(p.notice, QStringLiteral("mine"));
        QCOMPARE(p.giveMethod, quint8(0));
        QCOMPARE(p.diffRangeHi, qint64(0));
        // Without a reader the answer is 0 records, not a crash.
        QCOMPARE(p.readTotRecsOnly(nullptr), quint16(0));
    }
};

VENDREL_TEST_MAIN(TestQuizRecords, QCoreApplication)
#include "tst_quizrecords.moc"
