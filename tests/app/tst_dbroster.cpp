// ctest: waits
#include "DbFixture.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"
#include "app/StudentPassword.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPasswordDigestor>

using namespace DbFixture;

// Checks the student and class records kept through DBCtrl, and the password hashes of
// StudentPassword that go with them. Most steps write through DBCtrl and read back either through
// it or with sqlite(), which shows what is really stored. init gives each test a fresh database,
// and the expected student numbers, counted from 1, rely on that. Messages to the user are
// collected by the prompter of the test's own environment, so a test can compare them or state
// that there were none.
class TestDbRoster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { freshDatabase(); }

    void classesWithAwkwardNamesAreStoredFoundAndDeletedExactly()
    {
        TestEnvironment env;
        QVERIFY(!DBCtrl::getAllClasses()); // none, not an empty list
        // Each name is a trap: the quote would break SQL put together as text, "100%_done" used as
        // a LIKE pattern would also match "100%Xdone", and "o'neil" differs from the first only in
        // case.
        const QStringList names = {"O'Neil", "100%_done", "100%Xdone", "o'neil"};
        for (const QString &n : names)
            QVERIFY(DBCtrl::insertClass(n));
        QCOMPARE(*DBCtrl::getAllClasses(), names);
        // Only the exact name is a duplicate; "o'neil" was accepted above, so case counts.
        QVERIFY(!DBCtrl::insertClass("O'Neil"));
        QCOMPARE(env.prompter.messages(), QStringList{"That class name already is being used. "});
        QVERIFY(!env.prompter.shown().first().caution);

        QVERIFY(DBCtrl::insertName("Ann", "Lee", "", "", "100%_done", QImage()));
        QVERIFY(DBCtrl::insertName("Bob", "Ray", "", "", "100%Xdone", QImage()));
        QVERIFY(DBCtrl::sc_InsertScore({1, "Ann Lee", "100%_done", "Unit 3.vdr2", 9, "1 of 2"}, ""));
        DBCtrl::deleteClass("100%_done");
        QCOMPARE(*DBCtrl::getAllClasses(), (QStringList{"O'Neil", "100%Xdone", "o'neil"}));
        // A class without students gives this one entry in place of an empty list.
        QCOMPARE(DBCtrl::getStudNames_IDByClassAsArray("100%_done"), QStringList{"No Names"});
        // Each entry is the name, a tab and the student number. Bob, the second student added, is
        // still there, so % and _ in the deleted name were not taken as wildcards.
        QCOMPARE(DBCtrl::getStudNames_IDByClassAsArray("100%Xdone"), QStringList{"Bob Ray\t2"});
        QCOMPARE(sqlite("SELECT count(*) FROM ScoreData"), QStringLiteral("1")); // scores stay
        env.checkNoUnexpectedDialogs();
    }

    void studentNumbersNeverReuseANumberStillInUse()
    {
        TestEnvironment env;
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(DBCtrl::insertName("S", QString::number(i), "", "", "A", QImage()), qint64(i));
        // A new number is one above the highest in use. With 5 deleted the highest is 4, so 5 is
        // given out again.
        DBCtrl::deleteName("5");
        QCOMPARE(DBCtrl::insertName("S", "again", "", "", "A", QImage()), qint64(5));
        // Deleting 3 leaves a gap that is not filled: the highest is still 5, so the next number
        // is 6.
        DBCtrl::deleteName("3");
        QCOMPARE(DBCtrl::insertName("S", "six", "", "", "A", QImage()), qint64(6));
        // A deleted student's scores, paused takes and review lists keep their number taken.
        DBCtrl::insertTestInProg(9, "Unit.vdr2", "0,1", "");
        QCOMPARE(DBCtrl::insertRevTest(12, "Unit.vdr2", "1"), 1);
        // The highest student number is 6, but a paused take holds 9 and a review list 12, so the
        // next is 13. The score for 20 below raises it to 21 in the same way.
        QCOMPARE(DBCtrl::insertName("S", "next", "", "", "A", QImage()), qint64(13));
        QVERIFY(DBCtrl::sc_InsertScore({20, "S", "A", "Unit.vdr2", 3, "1 of 2"}, ""));
        QCOMPARE(DBCtrl::nextStudentNumber(), qint64(21));
        // A number text with wildcards matches no student.
        DBCtrl::deleteName("%");
        DBCtrl::deleteName("1%");
        // Students 1, 2, 4, 5, 6 and 13 remain. Used as a pattern, "1%" would have removed 1 and
        // 13.
        QCOMPARE(sqlite("SELECT count(*) FROM StudentData"), QStringLiteral("6"));
        env.checkNoUnexpectedDialogs();
    }

    void studentRowPasswordAndPictureRoundTrip()
    {
        TestEnvironment env;
        QImage pic(40, 30, QImage::Format_RGB32);
        pic.fill(Qt::red);
        const qint64 id = DBCtrl::insertName("Seán", "O'Neil", "X-7", "p'w%_", "100%_done", pic);
        const qint64 noPic = DBCtrl::insertName("Al", "Bo", "", "", "100%_done", QImage());
        // Pictures are PNG bytes; the password is kept as a salted hash, never given back.
        QCOMPARE(sqlite(QStringLiteral("SELECT hex(substr(StPic, 1, 8)) FROM StudentData WHERE StID = %1").arg(id)),
                 QStringLiteral("89504E470D0A1A0A"));
        const QString stored = sqlite(QStringLiteral("SELECT PW FROM StudentData WHERE StID = %1").arg(id));
        QVERIFY2(stored.startsWith("pbkdf2-sha256$10000$"), qPrintable(stored));
        // The second condition rules out the older scrambled form, which unscrambleStr could turn
        // back into the password.
        QVERIFY(!stored.contains("p'w%_") && Globals::unscrambleStr(stored) != "p'w%_");
        QCOMPARE(DBCtrl::getStudentPWbyID(id), QString());
        QVERIFY(DBCtrl::checkStudentPassword(id, "p'w%_"));
        QVERIFY(!DBCtrl::checkStudentPassword(id, "p'w%"));
        QVERIFY(DBCtrl::studentHasPassword(id) && !DBCtrl::studentHasPassword(noPic));
        // A student without a password is matched by empty input and by nothing else.
        QVERIFY(DBCtrl::checkStudentPassword(noPic, QString()) && !DBCtrl::checkStudentPassword(noPic, "x"));
        // An unknown number fails even with empty input, so a missing student is not mistaken for
        // one without a password.
        QVERIFY(!DBCtrl::checkStudentPassword(99, QString()));
        QCOMPARE(DBCtrl::getStudentPWbyID(noPic), QString());
        QCOMPARE(DBCtrl::getStudentPicByID(id).size(), QSize(40, 30));
        QCOMPARE(DBCtrl::getStudentPicByID(id).pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(DBCtrl::getStudentPicByID(noPic).size(), QSize(96, 96)); // the placeholder
        // No such student gives a null image, unlike a student without a picture, who gets the
        // placeholder.
        QVERIFY(DBCtrl::getStudentPicByID(99).isNull());
        QCOMPARE(DBCtrl::getStudentPWbyID(99), QString());
        QVERIFY(!DBCtrl::getStudentInfoFromID(99));

        std::optional<RecordSet> row = DBCtrl::getStudentInfoFromID(id);
        QVERIFY(row);
        QCOMPARE(row->rowCount(), 1);
        // The column is called FName in the table; the look-up ignores case.
        QCOMPARE(row->text("fname"), QStringLiteral("Seán"));
        QCOMPARE(row->text("UniqueID"), QStringLiteral("X-7"));

        // The class listing carries no pictures.
        std::optional<RecordSet> list = DBCtrl::getStudNamesByClass("100%_done");
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 2);
        QVERIFY(!list->columnNames().contains("StPic", Qt::CaseInsensitive));
        QCOMPARE(list->text("LName"), QStringLiteral("O'Neil"));
        // An empty class name gives no result at all, while an unknown class below gives a result
        // with no rows.
        QVERIFY(!DBCtrl::getStudNamesByClass(QString()));
        QCOMPARE(DBCtrl::getStudNamesByClass("100%Xdone")->rowCount(), 0);
        QCOMPARE(DBCtrl::getStudNames_IDByClassAsArray("100%_done"),
                 (QStringList{QStringLiteral("Seán O'Neil\t%1").arg(id), QStringLiteral("Al Bo\t%1").arg(noPic)}));
        env.checkNoUnexpectedDialogs();
    }

    void passwordHashesAndOlderScrambledPasswords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        const QString hash = StudentPassword::hash("s3cret");
        QTest::newRow("hash") << hash << "s3cret" << true;
        QTest::newRow("hash, wrong") << hash << "S3cret" << false;
        QTest::newRow("hash, empty typed") << hash << "" << false;
        // A password stored in the older scrambled form must still let its student in.
        QTest::newRow("older scrambled") << Globals::scrambleStr("old") << "old" << true;
        QTest::newRow("older scrambled, wrong") << Globals::scrambleStr("old") << "olD" << false;
        QTest::newRow("none") << ""
                              << "" << true;
        QTest::newRow("none, typed") << ""
                                     << "x" << false;
        QString damaged = hash;
        // The 32-byte key is 44 characters in base64. Without the last four, 40 remain, which
        // decode to 30 bytes, so the key is too short to match.
        damaged.chop(4);
        QTest::newRow("damaged key") << damaged << "s3cret" << false;
        // The count comes from the stored text. One of this size has to be refused, as really
        // running that many rounds would take very long.
        QTest::newRow("huge count") << QString(hash).replace("$10000$", "$999999999$") << "s3cret" << false;
    }
    void passwordHashesAndOlderScrambledPasswords()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(StudentPassword::matches(stored, typed), matches);
        // The same password hashes differently each time (a new salt).
        QVERIFY(StudentPassword::hash("s3cret") != StudentPassword::hash("s3cret"));
    }

    // Hashes stored before the derivation moved to OpenSSL were Qt's (QPasswordDigestor):
    // both must give the same key, so every stored hash still verifies, whichever made it.
    void hashesAgreeWithQtsDerivation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << "s3cret";
        QTest::newRow("one character") << "x";
        // Both sides must turn the text into the same UTF-8 bytes. The last character takes two
        // units in a QString and four bytes in UTF-8.
        QTest::newRow("accents and symbols") << QStringLiteral("Se\u00e1n-\u00df\u20ac\U0001F600");
        // Longer than SHA-256's block: HMAC hashes such a key first.
        QTest::newRow("longer than a block") << QString(100, QLatin1Char('k'));
    }
    void hashesAgreeWithQtsDerivation()
    {
        QFETCH(QString, password);
        const auto qtKey = [&](const QString &plain, const QByteArray &salt, int iterations) {
            return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, iterations, 32);
        };
        // A stored hash has four parts divided by "$": the scheme, the count, the salt and the
        // key, the last two in base64, which never contains that sign. Qt derives the key again
        // from the stored count and salt and compares it with the stored one.
        const auto verifiedByQt = [&](const QString &stored) {
            const QStringList parts = stored.split(QLatin1Char('$'));
            return parts.size() == 4 && parts.at(0) == "pbkdf2-sha256" &&
                   qtKey(password, QByteArray::fromBase64(parts.at(2).toLatin1()), parts.at(1).toInt()) ==
                       QByteArray::fromBase64(parts.at(3).toLatin1());
        };
        // First direction: a hash made by the program, verified by Qt. The hashes put together
        // below go the other way, made by Qt and checked by the program.
        QVERIFY(verifiedByQt(StudentPassword::hash(password)));
        // A hash as Qt made it, with its own salt and count, still opens.
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        const QString old = QStringLiteral("pbkdf2-sha256$10000$") + QString::fromLatin1(salt.toBase64()) + u'$' +
                            QString::fromLatin1(qtKey(password, salt, 10000).toBase64());
        QVERIFY(StudentPassword::matches(old, password));
        QVERIFY(!StudentPassword::matches(old, password + u'!'));
        // A count of 7 matches only if the count is read from the stored text and not assumed to
        // be 10000.
        const QString fewer = QStringLiteral("pbkdf2-sha256$7$") + QString::fromLatin1(salt.toBase64()) + u'$' +
                              QString::fromLatin1(qtKey(password, salt, 7).toBase64());
        QVERIFY(StudentPassword::matches(fewer, password));

        // Many at once: each in its place, an empty password left empty.
        QFuture<QString> all = StudentPassword::hashAll({password, QString(), password});
        // results() waits until the whole batch is done and gives the hashes in the order of the
        // input.
        const QStringList stored = all.results();
        QCOMPARE(stored.size(), 3);
        QVERIFY(verifiedByQt(stored.at(0)) && verifiedByQt(stored.at(2)));
        QVERIFY(stored.at(0) != stored.at(2)); // each its own salt
        QCOMPARE(stored.at(1), QString());
        // The empty password counts as one step of progress too, so the value reaches the size of
        // the list.
        QCOMPARE(all.progressValue(), 3);
    }

    // Hashes stored by earlier versions, with their salts and counts, still open, and only
    // with their own password; a new hash of the same password is made with this version's count.
    void storedHashesStillOpen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii")
            << "pbkdf2-sha256$10000$Dx4tPEtaaXiHlqW0w9Lh8A==$lBwQFpXxt2nepoCBbjnN9WXswlPFGIDtHAbuWAaKHBE="
            << "s3cret";
        QTest::newRow("accents and symbols")
            << "pbkdf2-sha256$10000$obLD1OX2BxgpOktcbX6PkA==$lIrGmleH24tdcQrFv4nnyOg4WdY+ECul3vE3HVWyTc8="
            << QStringLiteral("Se\u00e1n \u00df\u20ac");
        // With a count of 1 the derivation is a single round, the smallest case.
        QTest::newRow("one round")
            << "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAQ==$rr0I660QUmV4LLF454cF5PSLpMq2wxOgnrUffMoyFd0="
            << "x";
    }
    void storedHashesStillOpen()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QVERIFY(StudentPassword::matches(stored, password));
        // One character less must fail; for the password "x" that leaves an empty input.
        QVERIFY(!StudentPassword::matches(stored, password.left(password.size() - 1)));
        // A new hash does not take over the stored count: the row with a count of 1 gets 10000
        // here as well.
        const QString again = StudentPassword::hash(password);
        QVERIFY(again.startsWith(QLatin1String("pbkdf2-sha256$10000$")));
        QVERIFY(StudentPassword::matches(again, password));
    }

    void olderScrambledPasswordIsReplacedWhenChecked()
    {
        TestEnvironment env;
        const qint64 id = DBCtrl::insertName("Ann", "Lee", "", "", "A", QImage());
        // Written with plain SQL, because insertName would store a hash and not the older form.
        SqlStatement st = DBCtrl::VDRData().prepare("UPDATE StudentData SET PW = ? WHERE StID = ?");
        st.bind(1, Globals::scrambleStr("old")).bind(2, id);
        QVERIFY(st.exec());
        QVERIFY(!DBCtrl::checkStudentPassword(id, "wrong"));
        // A wrong attempt must leave the stored text as it was, since only a matching input gives
        // a password to hash.
        QVERIFY(!StudentPassword::isHash(sqlite("SELECT PW FROM StudentData")));
        QVERIFY(DBCtrl::checkStudentPassword(id, "old"));
        // The successful check has rewritten the row, and the check after it shows that the new
        // hash opens with the same password.
        QVERIFY(StudentPassword::isHash(sqlite("SELECT PW FROM StudentData")));
        QVERIFY(DBCtrl::checkStudentPassword(id, "old"));
        // Kept on an update that leaves the password alone; removed by an empty one.
        QVERIFY(DBCtrl::updateName("Ann", "Lee", "", std::nullopt, "A", QImage(), id));
        QVERIFY(DBCtrl::checkStudentPassword(id, "old"));
        QVERIFY(DBCtrl::updateName("Ann", "Lee", "", QString(), "A", QImage(), id));
        QCOMPARE(sqlite("SELECT PW FROM StudentData"), QString());
        // Deletes say whether they deleted.
        QVERIFY(DBCtrl::deleteName(QString::number(id)));
        QVERIFY(!DBCtrl::deleteName("not a number"));
        QVERIFY(DBCtrl::insertClass("A"));
        QVERIFY(DBCtrl::deleteClass("A"));
        env.checkNoUnexpectedDialogs();
    }

    void updateNameRewritesTheRowAndReportsAMissingOne()
    {
        TestEnvironment env;
        const qint64 id = DBCtrl::insertName("Ann", "Lee", "1", "old", "A", QImage());
        QImage pic(8, 8, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        DBCtrl::updateName("Anne", "Lee-O'Hara", "2", "", "B", pic, id);
        // The empty field between the bars is the password: the empty text given to updateName
        // removed "old".
        QCOMPARE(sqlite("SELECT StID, FName, LName, UniqueID, PW, StClass FROM StudentData"),
                 QStringLiteral("%1|Anne|Lee-O'Hara|2||B").arg(id));
        QCOMPARE(DBCtrl::getStudentPicByID(id).pixelColor(0, 0), QColor(Qt::blue));
        // Number 77 does not exist: the update reports this and, as the count below shows, adds no
        // row.
        DBCtrl::updateName("X", "Y", "", "", "B", pic, 77);
        QCOMPARE(env.prompter.shown().size(), 1);
        QCOMPARE(env.prompter.shown().first().kind, QStringLiteral("alert"));
        QCOMPARE(env.prompter.shown().first().text, QStringLiteral("Unable to update record"));
        QCOMPARE(sqlite("SELECT count(*) FROM StudentData"), QStringLiteral("1"));
    }

    void duplicateNamesAreFoundAndAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("added");
        // The labels and the enum names run crosswise: the button labelled "Cancel" answers with
        // Prompter::Action, and "Continue to Save" with Prompter::Cancel.
        QTest::newRow("Cancel") << int(Prompter::Action) << false;
        QTest::newRow("Continue to Save") << int(Prompter::Cancel) << true;
        // -1 is no Prompter answer, only this table's sign for pressing Escape.
        QTest::newRow("Escape") << -1 << false; // Escape never saves the duplicate
    }
    void duplicateNamesAreFoundAndAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(bool, added);
        TestEnvironment env;
        DBCtrl::insertName("Mary Ann", "O'Neil", "", "", "Room 4", QImage());
        // First and last name are compared as one text, ignoring case, and only within the given
        // class.
        QVERIFY(DBCtrl::checkForDuplName("mary ann o'NEIL", "Room 4"));
        QVERIFY(!DBCtrl::checkForDuplName("Mary Ann O'Neil", "Room 5"));
        QCOMPARE(DBCtrl::hndlAddName("Bo", "Li", "", "", "Room 4", QImage()), qint64(2)); // no question
        if (answer < 0)
            env.prompter.queueEscape();
        else
            env.prompter.queueAnswer(Prompter::Answer(answer));
        // Ann and Bo hold 1 and 2, so a confirmed duplicate becomes 3; 0 means that nothing was
        // added.
        QCOMPARE(DBCtrl::hndlAddName("MARY ANN", "o'neil", "", "", "Room 4", QImage()), added ? qint64(3) : 0);
        QCOMPARE(env.prompter.shown().size(), 1);
        const auto q = env.prompter.shown().first();
        QCOMPARE(q.kind, QStringLiteral("question"));
        QCOMPARE(q.text, QStringLiteral("The name MARY ANN o'neil already exists in the Room 4 Class. It is advised "
                                        "that you change this name before adding to this class."));
        env.checkNoUnexpectedDialogs();
    }

    void writesOnAReadOnlyFileShowTheDatabaseError()
    {
        TestEnvironment env;
        QVERIFY(DBCtrl::insertClass("A"));
        const qint64 id = DBCtrl::insertName("Ann", "Lee", "", "", "A", QImage());
        // Comes after the class and the student are written, so the calls below have rows that
        // they could have changed.
        readOnlyDatabase();
        QVERIFY(!DBCtrl::insertClass("B"));
        QCOMPARE(DBCtrl::insertName("Bob", "Ray", "", "", "A", QImage()), 0);
        DBCtrl::updateName("X", "Y", "", "", "A", QImage(), id);
        DBCtrl::deleteName(QString::number(id));
        DBCtrl::deleteClass("A");
        // One message for each of the five writes above. 8 is SQLite's SQLITE_READONLY.
        QCOMPARE(env.prompter.messages(), QStringList(5, QStringLiteral("Database Error: 8")));
        QCOMPARE(env.prompter.shown().first().explanation, QStringLiteral("attempt to write a readonly database"));
        QCOMPARE(*DBCtrl::getAllClasses(), QStringList{"A"}); // reads still work
        QCOMPARE(sqlite("SELECT FName FROM StudentData"), QStringLiteral("Ann"));
    }
};

VENDREL_TEST_MAIN(TestDbRoster, QGuiApplication)
#include "tst_dbroster.moc"
