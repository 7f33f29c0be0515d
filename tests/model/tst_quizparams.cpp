// ctest: busy
#include "QuizFixture.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/vdrPrefs.h"
#include "model/vdrQuiz.h"
#include "model/viewFilter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace QuizFixture;

namespace {
// Which yes/no field of the parameters is set, by name.
QStringList setFlags(const qParams &p)
{
    // The result follows the order of the table below, so a list with two or more names can only
    // be compared in that order. A new yes/no field has to be added here, and the counts 8 and 7
    // in yesNoParameters then change too.
    QStringList on;
    const QList<QPair<const char *, bool>> fields{{"allowExit", p.allowExit},
                                                  {"allowPreGradeRev", p.allowPreGradeRev},
                                                  {"allowSeeRev", p.allowSeeRev},
                                                  {"allowSeeScore", p.allowSeeScore},
                                                  {"enabled", p.enabled},
                                                  {"varyAns", p.varyAns},
                                                  {"lockPtsToDiff", p.lockPtsToDiff},
                                                  {"lockRangeTop", p.lockRangeTop}};
    for (const auto &f : fields)
        if (f.second)
            on << QString::fromLatin1(f.first);
    return on;
}

// QVERIFY is a plain return on failure, which is why this helper returns void; it leaves only the
// helper, while the calling test is marked failed and runs on. Truncate lets a later row replace a
// longer file of the same name, and the QFile closes, and so flushes, when it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

// Qt Test runs initTestCase once before the other slots and feeds each slot from the _data slot of
// the same name, once per row. The rows build their own quizzes, so what they share is the
// preferences in Globals::gPrefs, the category file under m_sets and the folder m_dir. Messages
// the quiz would show are read back from env->prompter.
class TestQuizParams : public VendrelTest
{
    Q_OBJECT

    QString m_sets;
    // The folder lives as long as the test object and is deleted with it. Rows of openingAQuizFile
    // write the same quiz.vdr2 here, one after another.
    QTemporaryDir m_dir;

    // A quiz of the layout whose category set "Science" holds three names.
    std::unique_ptr<vdrQuiz> quizWithCats(const QString &layout, const QList<int> &cats)
    {
        // Entry i of cats goes to question i, so cats may not be longer than the layout has
        // questions. The questions must be filled in before getMyData can reach them.
        auto quiz = std::make_unique<vdrQuiz>(QStringLiteral("t.vdr2"));
        fill(*quiz, layout);
        for (qsizetype i = 0; i < cats.size(); ++i)
            quiz->getMyData(i).setQCat(quint8(cats.at(i)));
        // The function returns a value, so QVERIFY with its bare return would not compile here. A
        // set that can't be read only leaves a warning, and the comparisons in the calling test
        // then fail.
        if (!quiz->myCurCats.initNewCat(QStringLiteral("Science"), QString()))
            qWarning("the category set could not be read");
        return quiz;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The preferences must exist before the next line asks them for the folder that category
        // sets are read from.
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        m_sets = Globals::gPrefs->getDefaultLocations(2) + QStringLiteral("/VDR_Category Sets");
        QVERIFY(QDir().mkpath(m_sets));
        // The line order fixes the indexes that later tests rely on: 0 is Physics, 1 Biology, 2
        // Chemistry. Index 3 and above have no name in this set.
        writeFile(m_sets + QStringLiteral("/Science.txt"), "Physics\nBiology\nChemistry\n");
    }

    void yesNoParameters_data()
    {
        // An empty field name marks an index that stands for no parameter. Such an index must
        // change nothing when set and must read as false.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("field");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "allowExit";
        QTest::newRow("2") << 2 << "allowPreGradeRev";
        QTest::newRow("3") << 3 << "allowSeeRev";
        QTest::newRow("4") << 4 << "allowSeeScore";
        QTest::newRow("5") << 5 << "enabled";
        QTest::newRow("6") << 6 << "";
        QTest::newRow("7") << 7 << "varyAns";
        // lockRangeTop has no row of its own: none of the listed indexes may reach it, and 8
        // belongs to lockPtsToDiff.
        QTest::newRow("8 is not the range top") << 8 << "lockPtsToDiff";
        QTest::newRow("9") << 9 << "";
        QTest::newRow("255") << 255 << "";
    }

    void yesNoParameters()
    {
        QFETCH(int, index);
        QFETCH(QString, field);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        quiz.setBooleanParams(quint8(index), true);
        // The whole list is compared, so this also requires that a newly built quiz starts with
        // the other fields off.
        QCOMPARE(setFlags(quiz.myParams), field.isEmpty() ? QStringList() : QStringList{field});
        QCOMPARE(quiz.getBooleanParams(quint8(index)), !field.isEmpty());

        // With every field set, only the listed index reads and clears one.
        qParams &p = quiz.myParams;
        // Starting from all fields on catches what the first half can't: an index that clears the
        // wrong field or several at once.
        p.allowExit = p.allowPreGradeRev = p.allowSeeRev = p.allowSeeScore = p.enabled = p.varyAns = p.lockPtsToDiff =
            p.lockRangeTop = true;
        quiz.setBooleanParams(quint8(index), false);
        // Index 7 clears varyAns and leaves 7 names, while index 6 clears nothing and leaves all
        // 8.
        QCOMPARE(setFlags(quiz.myParams).size(), field.isEmpty() ? 8 : 7);
        QCOMPARE(quiz.getBooleanParams(quint8(index)), false);
    }

    void sixteenBitValuesClamp_data()
    {
        // The values are chosen so that plain truncation to 16 bits would show: 70000 would become
        // 4464, minus one would become 65535, and 2 to the 40th would become 0. The setters must
        // hold to the nearest end of 0 to 65535 instead.
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("70,000 seconds") << qint64(70000) << qint64(65535);
        QTest::newRow("minus one") << qint64(-1) << qint64(0);
        QTest::newRow("the largest") << qint64(65535) << qint64(65535);
        QTest::newRow("an ordinary value") << qint64(90) << qint64(90);
        // The cast comes before the shift because shifting a 32-bit int by 40 places is undefined.
        QTest::newRow("far beyond") << (qint64(1) << 40) << qint64(65535);
    }

    void sixteenBitValuesClamp()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, stored);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        // The setters take the wide value, so the limiting has to happen inside them, before the
        // value is narrowed.
        quiz.setQuizTime(value);
        quiz.setQuesTime(value);
        quiz.setSeqLo(value);
        quiz.setSeqHi(value);
        quiz.setRndTotal(value);
        QCOMPARE(quiz.getQuizTime(), stored);
        QCOMPARE(quiz.getQuesTime(), stored);
        QCOMPARE(quiz.getSeqLo(), stored);
        // The range top is read from the stored field, the other four values through their
        // getters. The cast gives both sides of the comparison the same type.
        QCOMPARE(qint64(quiz.myParams.seqHi), stored);
        QCOMPARE(quiz.getRndTotal(), stored);
    }

    void textParameters()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        // The classes travel as one tab-separated string, so a class name may contain blanks, as
        // "Period 1" does.
        quiz.setDisallowedClasses(QStringLiteral("Period 1\tPeriod 2"));
        QCOMPARE(quiz.getDisallowedClasses(), (QStringList{QStringLiteral("Period 1"), QStringLiteral("Period 2")}));
        quiz.setDisallowedClasses(QString());
        // Splitting an empty string in Qt gives a list with one empty entry, so the getter has to
        // treat "no classes" as a case of its own. The same holds for the custom order below.
        QVERIFY(quiz.getDisallowedClasses().isEmpty());

        quiz.setCustomOrder({QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1")});
        // The order is kept as one comma-separated string in the parameters, and the getter must
        // split it back into the same entries.
        QCOMPARE(quiz.myParams.customOrder, QStringLiteral("2,0,1"));
        QCOMPARE(quiz.getCustomOrder(), (QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1")}));
        quiz.setCustomOrder({});
        QCOMPARE(quiz.myParams.customOrder, QString());
        QVERIFY(quiz.getCustomOrder().isEmpty());

        quiz.setLockingPW(QStringLiteral("s3cret pw"));
        QCOMPARE(quiz.getLockingPW(), QStringLiteral("s3cret pw"));
        // The setter stores the password as typed. It becomes a hash only on saving, which
        // lockingPasswordIsStoredHashed covers.
        QCOMPARE(quiz.myParams.testLockingPW, QStringLiteral("s3cret pw"));
        quiz.setNotice(QStringLiteral("Bring a pencil."));
        QCOMPARE(quiz.getNotice(), QStringLiteral("Bring a pencil."));
        // The destination is kept without any check of its form, so whatever was typed comes back
        // unchanged.
        quiz.setEmailDest(QStringLiteral("not an address"));
        QCOMPARE(quiz.getEmailDest(), QStringLiteral("not an address"));
    }

    void categoryTotals()
    {
        auto quiz = quizWithCats(QStringLiteral("000"), {0, 0, 1});
        // Questions 0 and 1 are in category 0 and question 2 is in category 1, which gives 2 and
        // 1. The list ends at the highest index in use here, so Chemistry gets no trailing zero.
        QCOMPARE(quiz->getCatTotalsByItem(), (QList<qint64>{2, 1}));
        quiz->getMyData(2).setQCat(2);
        // Question numbers count from 0, so 2 is the last of the three. The getters without an
        // argument answer for this current question.
        quiz->curQNum = 2;
        QCOMPARE(quiz->getQuesCatStr(), QStringLiteral("Chemistry"));
        QCOMPARE(quiz->getQuesCatIdx(), qint64(2));
        QCOMPARE(quiz->getCurCat(), qint64(2));
        // Index 3 is one past the last name, so it is stored but reads as having no category. In
        // the totals below, the three named slots are there, and question 2 adds to none of them.
        quiz->setQuesCat(3);
        QCOMPARE(quiz->getQuesCatStr(), QStringLiteral("No Category"));
        // An index beyond the set's names is not counted.
        QCOMPARE(quiz->getCatTotalsByItem(), (QList<qint64>{2, 0, 0}));
        // 3 is one past the last question, so there is no current one. Asking without an index
        // then gives -1, while asking for question 0 by its index still works.
        quiz->curQNum = 3;
        QCOMPARE(quiz->getQuesCatIdx(), qint64(-1));
        QCOMPARE(quiz->getQuesCatIdx(0), qint64(0));
        QCOMPARE(quiz->getQuesCatStr(), QStringLiteral("No Category"));
        quiz->setQuesCat(1); // no current question: nothing changes

        quiz->getMyData(0).setQCat(1);
        quiz->getMyData(1).setQCat(1);
        quiz->getMyData(2).setQCat(2);
        quiz->setTakeOrder({0, 1, 2});
        // With categories 1, 1 and 2 in the take order, the counts are 0, 2 and 1. The leading "0"
        // for the unused Physics must stay, because an entry's position is its category index.
        QCOMPARE(quiz->getCatTotals4LimitedTest(), (QStringList{"0", "2", "1"}));

        // Without a category set there are no names to count against, so the totals are empty even
        // though both questions have a category index.
        vdrQuiz noSet(QStringLiteral("n.vdr2"));
        fill(noSet, QStringLiteral("00"));
        QVERIFY(noSet.getCatTotalsByItem().isEmpty());
        QCOMPARE(noSet.getQuesCatStr(), QStringLiteral("No Category"));
    }

    void countsToGive_data()
    {
        QTest::addColumn<bool>("hasSet");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("after");
        // The quiz has three Physics questions and one Biology question, so freshly counted totals
        // are "3,1". Stored counts that differ from this are left alone unless a reset is asked
        // for, but an empty list is filled in either way. Without a category set even a reset
        // leaves it empty.
        QTest::newRow("kept without reset") << true << "2,0,1" << false << "2,0,1";
        QTest::newRow("replaced on reset") << true << "2,0,1" << true << "3,1";
        QTest::newRow("filled when none") << true << "" << false << "3,1";
        QTest::newRow("no category set") << false << "" << true << "";
    }

    void countsToGive()
    {
        QFETCH(bool, hasSet);
        QFETCH(QString, stored);
        QFETCH(bool, reset);
        QFETCH(QString, after);
        auto quiz = quizWithCats(QStringLiteral("0000"), {0, 1, 0, 0});
        // quizWithCats has already loaded Science, so the set is replaced by one without a name to
        // get a quiz that has none.
        if (!hasSet)
            quiz->myCurCats.initNewCat(QString(), QString());
        // Splitting an empty string would give one empty entry, which is not the same as no
        // counts, so that case passes an empty list.
        quiz->myCurCats.setCatsToGive(stored.isEmpty() ? QStringList() : stored.split(u','));
        quiz->verifyCatGiveTotals(reset);
        QCOMPARE(quiz->myCurCats.getNumGiveByCatAsString(), after);
    }

    void removeCategories()
    {
        // Two of the three questions start away from category 0, so the loop below shows that they
        // were really reset.
        auto quiz = quizWithCats(QStringLiteral("000"), {2, 1, 0});
        quiz->myParams.categorySet = QStringLiteral("Science");
        quiz->myParams.myCatsToGive = QStringLiteral("1,1,1");
        quiz->deleteAllCats();
        for (qint64 i = 0; i < 3; ++i)
            QCOMPARE(quiz->getQuesCatIdx(i), qint64(0));
        QVERIFY(quiz->myCurCats.getSetName().isEmpty());
        QCOMPARE(quiz->myCurCats.getTotalItemsInCat(), qint64(0));
        // The set is held twice, live in myCurCats and as text in the parameters. Both must be
        // emptied, or the parameters would still name a set the quiz no longer has.
        QVERIFY(quiz->myParams.categorySet.isEmpty());
        QVERIFY(quiz->myParams.myCatsToGive.isEmpty());
    }

    void difficulty_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<qint64>("storedLow");
        QTest::addColumn<qint64>("storedHigh");
        QTest::addColumn<qint64>("givenLow");
        QTest::addColumn<qint64>("givenHigh");
        // The text is read up to the end of its leading whole number, so "2.9" is stored as 2, " 4
        // stars" as 4 and "-3.5" as -3. Text without a leading number is stored as 0. Reading back
        // raises whatever is below 1 to 1, so 0 and -3 both come back as 1.
        QTest::newRow("fraction cut") << "2.9"
                                      << "7" << qint64(2) << qint64(7) << qint64(2) << qint64(7);
        QTest::newRow("empty and letters") << ""
                                           << "seven" << qint64(0) << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("number then words") << " 4 stars"
                                           << "-3.5" << qint64(4) << qint64(-3) << qint64(4) << qint64(1);
    }

    void difficulty()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(qint64, storedLow);
        QFETCH(qint64, storedHigh);
        QFETCH(qint64, givenLow);
        QFETCH(qint64, givenHigh);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        quiz.setDiffLoHi(low, high);
        // The fields keep the number as read; the lower limit of 1 is applied only by getDiffLoHI.
        QCOMPARE(quiz.myParams.diffRangeLo, storedLow);
        QCOMPARE(quiz.myParams.diffRangeHi, storedHigh);
        QCOMPARE(quiz.getDiffLoHI(), (QList<qint64>{givenLow, givenHigh}));

        fill(quiz, QStringLiteral("00"));
        // A difficulty that was never set is stored as 0. getQuesDiff presents it as 1, while
        // getDifficulty gives the stored 0, so callers that must tell "unset" from "1" need the
        // latter.
        QCOMPARE(quiz.getQuesDiff(), qint64(1));
        QCOMPARE(quiz.getDifficulty(), qint64(0));
        quiz.setQuesDiff(6);
        QCOMPARE(quiz.getQuesDiff(), qint64(6));
        QCOMPARE(quiz.getDifficulty(0), qint64(6));
        // With two questions, 2 is past the end. setQuesDiff must then do nothing, and the last
        // line checks that it didn't fall back to the last question.
        quiz.curQNum = 2;
        quiz.setQuesDiff(3);
        QCOMPARE(quiz.getQuesDiff(), qint64(1));
        QCOMPARE(quiz.getDifficulty(1), qint64(0));
    }

    void viewFilterState()
    {
        viewFilter f;
        QVERIFY(!f.isFilterActive());
        // A single entry in one of the three lists is enough to make the filter active.
        f.diffViewList << 3;
        QVERIFY(f.isFilterActive());
        f.catViewList << QStringLiteral("Physics");
        f.typeViewList << 0;
        // All three lists hold an entry at this point, so a list left out of the reset would show
        // below.
        f.reinitArrays();
        QVERIFY(!f.isFilterActive());
        QVERIFY(f.catViewList.isEmpty() && f.typeViewList.isEmpty() && f.diffViewList.isEmpty());
    }

    void filteredView_data()
    {
        // An empty list puts no limit on its criterion. Entries within one list are alternatives,
        // and a question must meet all three lists. The passing numbers are question indexes
        // counted from 0.
        QTest::addColumn<QList<qint64>>("kinds");
        QTest::addColumn<QStringList>("cats");
        QTest::addColumn<QList<qint64>>("diffs");
        QTest::addColumn<QList<qint64>>("passing");

        // Kinds 0 5 1 0 [ ] 8; categories 0 1 2 7 1 1 0; difficulties 3 0 3 1 2 2 0.
        QTest::newRow("no criteria") << QList<qint64>{} << QStringList{} << QList<qint64>{}
                                     << QList<qint64>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("single answer and essay")
            << QList<qint64>{0, 5} << QStringList{} << QList<qint64>{} << QList<qint64>{0, 1, 3};
        // Question 3 has category 7, which the three-name set doesn't have, so it counts as being
        // without a category.
        QTest::newRow("no category") << QList<qint64>{} << QStringList{"No Category"} << QList<qint64>{}
                                     << QList<qint64>{3};
        // Category names match without regard to case, and naming one twice must not list its
        // questions twice.
        QTest::newRow("category, other case, repeated")
            << QList<qint64>{} << QStringList{"biology", "Biology"} << QList<qint64>{} << QList<qint64>{1, 4, 5};
        // Questions 1 and 6 have a stored difficulty of 0. getQuesDiff would show them as 1, but
        // the filter goes by the stored value, so only question 3 fits.
        QTest::newRow("never set is not 1") << QList<qint64>{} << QStringList{} << QList<qint64>{1} << QList<qint64>{3};
        // Question 0 fits by kind and category but has difficulty 3, and question 3 fits by kind
        // but has no category. The matching items 4 and 5 are Biology with difficulty 2 and pass
        // all three.
        QTest::newRow("all three") << QList<qint64>{2, 0} << QStringList{"Biology", "Physics"} << QList<qint64>{2, 0}
                                   << QList<qint64>{4, 5};
        QTest::newRow("none fits") << QList<qint64>{9} << QStringList{} << QList<qint64>{} << QList<qint64>{};
    }

    void filteredView()
    {
        QFETCH(QList<qint64>, kinds);
        QFETCH(QStringList, cats);
        QFETCH(QList<qint64>, diffs);
        QFETCH(QList<qint64>, passing);
        auto quiz = quizWithCats(QStringLiteral("0510[]8"), {0, 1, 2, 7, 1, 1, 0});
        const QList<qint64> d{3, 0, 3, 1, 2, 2, 0};
        for (qsizetype i = 0; i < d.size(); ++i)
            quiz->getMyData(i).setQDiff(d.at(i));
        // The current question is moved off 0 so that the last comparison can show that building
        // the view doesn't change it.
        quiz->curQNum = 2;
        QCOMPARE(quiz->initFilterView(kinds, cats, diffs), passing);
        QCOMPARE(quiz->curQNum, qint64(2));
    }

    void checkBeforeSaving_data()
    {
        // A change is a list of steps parted by semicolons, each a word, a question index and, for
        // some, a value. The expected message has two parts joined by a line feed: a missing text
        // or answer comes first, points or rank order second. A part with nothing to report stays
        // empty but keeps the line feed, and with both empty there is no message at all.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");

        const QString empty =
            QStringLiteral("At least 1 question is empty. Be sure to correct before giving this test.");
        const QString answer = QStringLiteral("WARNING! At least 1 question does not have a correct answer set.");
        const QString points = QStringLiteral("At least 1 question does not have the proper number of points");
        const QString rank = QStringLiteral("The rank_order question must have at least 2 items.");
        QTest::newRow("sound questions") << "0134"
                                         << "" << QString();
        QTest::newRow("an essay of 0 points") << "05"
                                              << "points 1 0"
                                              << "\n" + points;
        // The first part of the message has room for one finding, so the last faulty question
        // decides it. Here question 0 is empty and question 1 lacks an answer, and only the
        // missing answer is reported; the next row is the reverse.
        QTest::newRow("empty, then no answer: the later holds") << "00"
                                                                << "text 0;answer 1" << answer + "\n";
        QTest::newRow("no answer, then empty") << "00"
                                               << "answer 0;text 1" << empty + "\n";
        // Once a question's text is found empty, its missing answer and its 0 points go
        // unreported.
        QTest::newRow("an empty question skips its other checks") << "0"
                                                                  << "text 0;answer 0;points 0 0" << empty + "\n";
        QTest::newRow("matching item without text") << "[]"
                                                    << "text 0" << QString();
        QTest::newRow("kind 3 without answer field") << "3"
                                                     << "field1 0" << answer + "\n";
        QTest::newRow("both slots") << "40"
                                    << "field1 0;points 1 0" << answer + "\n" + points;
        // The items of a rank order question are the tab-separated parts of its answer, so "one"
        // is a single item and "one\ttwo" is two.
        QTest::newRow("rank order of one item") << "0"
                                                << "kind 0 10;answer 0 one"
                                                << "\n" + rank;
        QTest::newRow("rank order of two items") << "0"
                                                 << "kind 0 10;answer 0 one\ttwo" << QString();
        // Rank order is let off the points check, unlike the essay above. The survey kind below is
        // let off both the answer and the points check.
        QTest::newRow("rank order of 0 points") << "0"
                                                << "kind 0 10;answer 0 a\tb;points 0 0" << QString();
        QTest::newRow("survey without answer") << "7"
                                               << "answer 0;points 0 0" << QString();
    }

    void checkBeforeSaving()
    {
        QFETCH(QString, layout);
        QFETCH(QString, change);
        QFETCH(QString, message);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        // Skipping empty parts makes an empty change string mean no steps, so the layout is
        // checked as it was filled in.
        for (const QString &c : change.split(u';', Qt::SkipEmptyParts)) {
            // Only blanks split a step, so a tab inside an answer survives. An answer's remaining
            // words are joined again, and a step without any clears the answer.
            const QStringList w = c.split(u' ');
            qData &q = quiz.getMyData(w.at(1).toInt());
            if (w.at(0) == QLatin1String("text"))
                q.setCurrentText(0, Rtf::fromPlainText(QString()));
            else if (w.at(0) == QLatin1String("answer"))
                q.setCorAns(w.size() > 2 ? w.mid(2).join(u' ') : QString());
            else if (w.at(0) == QLatin1String("field1"))
                q.setCurrentText(1, QString());
            else if (w.at(0) == QLatin1String("points"))
                q.setQPts(quint8(w.at(2).toInt()));
            else if (w.at(0) == QLatin1String("kind"))
                q.setQType(quint8(w.at(2).toInt()));
        }
        quiz.flightCheck();
        if (message.isEmpty()) {
            QVERIFY(env->prompter.shown().isEmpty());
            return;
        }
        // The count is checked first because constFirst needs a list that isn't empty; a failed
        // QCOMPARE returns before reaching it.
        QCOMPARE(env->prompter.shown().size(), 1);
        const auto shown = env->prompter.shown().constFirst();
        QCOMPARE(shown.text, message);
        // The findings are only a caution: saving goes on whatever flightCheck reports.
        QCOMPARE(shown.explanation, QStringLiteral("The save will continue."));
        QVERIFY(shown.caution);
    }

    void checkBeforeSavingFixesTotals()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("000000000000"));
        // Both values count from 0, so with twelve questions the highest that fits is 11. The 40s
        // are brought down to 11 without a message.
        quiz.myParams.seqHi = 40;
        quiz.myParams.randomTot = 40;
        quiz.flightCheck();
        QCOMPARE(quiz.myParams.seqHi, quint16(11));
        QCOMPARE(quiz.myParams.randomTot, quint16(11));
        QVERIFY(env->prompter.shown().isEmpty());

        // A range to the first question and a one-question random give are kept.
        quiz.myParams.seqHi = 0;
        quiz.myParams.randomTot = 0;
        quiz.flightCheck();
        QCOMPARE(quiz.myParams.seqHi, quint16(0));
        QCOMPARE(quiz.myParams.randomTot, quint16(0));
    }

    void openingAQuizFile_data()
    {
        // An empty damage means a sound file; the other words are acted on by openingAQuizFile
        // when it prepares the path and the bytes.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");

        const QString corrupt =
            QStringLiteral("This quiz file appears to be corrupted. It will not display correctly.\n"
                           "Loading of the quiz has been stopped.");
        QTest::newRow("whole file") << "" << false << true << QString();
        QTest::newRow("whole file appended") << "" << true << true << QString();
        QTest::newRow("cut short") << "cut" << false << false << corrupt;
        QTest::newRow("cut short, appended") << "cut" << true << false << corrupt;
        // The message names only the file, not its folder. With no path at all that name is empty,
        // which accounts for the two blanks in the next row's text.
        QTest::newRow("missing") << "missing" << false << false << "Unable to open the gone.vdr2 file.";
        QTest::newRow("no path") << "nopath" << false << false << "Unable to find the  file.";
        // The bytes for this row are those of a sound file, so the extension .vd9 alone has to
        // trigger the refusal.
        QTest::newRow("previous version") << "old" << false << false
                                          << "This is a pre-version 2016 file. It must be converted before opening "
                                             "with this version.";
    }

    void openingAQuizFile()
    {
        QFETCH(QString, damage);
        QFETCH(bool, append);
        QFETCH(bool, result);
        QFETCH(QString, message);

        vdrQuiz source(QStringLiteral("s.vdr2"));
        fill(source, QStringLiteral("0000"));
        QByteArray bytes = source.fileData();
        QString path = m_dir.filePath(QStringLiteral("quiz.vdr2"));
        if (damage == QLatin1String("cut"))
            bytes.chop(5);
        if (damage == QLatin1String("missing"))
            path = m_dir.filePath(QStringLiteral("gone.vdr2"));
        else if (damage == QLatin1String("nopath"))
            path.clear();
        else if (damage == QLatin1String("old"))
            path = m_dir.filePath(QStringLiteral("quiz.vd9"));
        // The missing file must not be written, and an empty path has nowhere to write to.
        if (!path.isEmpty() && damage != QLatin1String("missing"))
            writeFile(path, bytes);

        vdrQuiz quiz(QStringLiteral("Untitled.vdr2"));
        // The receiving quiz already has two questions and stands on the second one, so the checks
        // can show what opening adds, resets or leaves alone.
        fill(quiz, QStringLiteral("55"));
        quiz.curQNum = 1;
        QCOMPARE(quiz.openQuiz_setRead(path, append), result);
        QCOMPARE(env->prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (result) {
            // The current question goes from 1 back to 0. The folder is taken over only when the
            // file is opened as the quiz itself; an appended file must not change where the quiz
            // is saved.
            QCOMPARE(quiz.curQNum, qint64(0));
            QCOMPARE(quiz.curFileLocation, append ? QString() : QFileInfo(path).absolutePath());
            // getTotalQs gives the index of the last question, not the count. The two questions
            // already there and the four read make six, so it is 5 with append and without it.
            QCOMPARE(quiz.getTotalQs(), qint64(5));
        } else {
            // A quiz read in part keeps no folder to save over and no half of an appended file.
            QVERIFY(quiz.curFileLocation.isEmpty());
            // The questions read before the break must be taken out again, leaving just the two
            // essays.
            if (append)
                QCOMPARE(layoutOf(quiz), QStringLiteral("55"));
        }
    }

    // The quiz's file is always a child of its folder, named by the one file-name rule.
    void currentQuizPath_data()
    {
        // Slashes and backslashes become underscores, so the dots in "../x.vdr2" stay but no
        // longer lead to another folder. The extension is added only when missing, whatever its
        // case, and a name with nothing before the extension becomes Untitled.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("no extension") << "Spelling"
                                      << "Spelling.vdr2";
        QTest::newRow("extension") << "Spelling.vdr2"
                                   << "Spelling.vdr2";
        QTest::newRow("capital extension") << "Rocks.VDR2"
                                           << "Rocks.VDR2";
        QTest::newRow("parent folder") << "../x.vdr2"
                                       << ".._x.vdr2";
        QTest::newRow("absolute") << "/etc/x.vdr2"
                                  << "_etc_x.vdr2";
        QTest::newRow("backslash") << "Term\\1"
                                   << "Term_1.vdr2";
        QTest::newRow("empty") << ""
                               << "Untitled.vdr2";
        QTest::newRow("only the extension") << ".vdr2"
                                            << "Untitled.vdr2";
    }
    void currentQuizPath()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        vdrQuiz quiz(name);
        // Until a folder is set there is no path, though the constructor has already put the name
        // into its final form.
        QVERIFY(quiz.getCurQuizPath().isEmpty());
        QCOMPARE(quiz.quizName, file);
        quiz.curFileLocation = m_dir.path();
        const QString path = quiz.getCurQuizPath();
        QCOMPARE(path, m_dir.filePath(file));
        // Comparing the parent folder shows that the file lies directly in m_dir, and the second
        // call below shows that asking for the path doesn't alter it.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
        QCOMPARE(quiz.getCurQuizPath(), path);
    }

    // A give asked for with the range-top lock closed, the way the parameters window
    // stores it, after saving, reopening (the window's limitHiRange) and deleting questions.
    void askedForCountsSurvive_data()
    {
        // A give of 1 is random and uses only hi; 0 is a range from lo to hi. Both numbers count
        // from 0, so a random hi of 1 asks for two questions. Each quiz starts with ten questions,
        // and given is how many must be handed out at the end.
        QTest::addColumn<int>("give");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi"); // the range top, or the random total
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("given");
        QTest::newRow("one random question") << 1 << 0 << 0 << 0 << 1;
        QTest::newRow("two random questions") << 1 << 0 << 1 << 3 << 2;
        QTest::newRow("random, all ten") << 1 << 0 << 9 << 0 << 10;
        // A hi of 8 asks for nine questions; after deleting four of the ten, only six are left to
        // give.
        QTest::newRow("random, more than are left") << 1 << 0 << 8 << 4 << 6;
        QTest::newRow("range 1 to 1") << 0 << 0 << 0 << 2 << 1;
        QTest::newRow("range 1 to 2") << 0 << 0 << 1 << 0 << 2;
        QTest::newRow("range 3 to 5") << 0 << 2 << 4 << 4 << 3;
        // Deleting three leaves indexes 0 to 6, so both ends of the range 7 to 9 come down to 6
        // and one question is given.
        QTest::newRow("range 8 to 10, three deleted") << 0 << 7 << 9 << 3 << 1;
    }

    void askedForCountsSurvive()
    {
        QFETCH(int, give);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, deleted);
        QFETCH(int, given);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0000000000"));
        quiz.setParamsDefault();
        quiz.myParams.lockRangeTop = true;
        quiz.myParams.giveMethod = quint8(give);
        if (give == 1) {
            quiz.setRndTotal(hi);
        } else {
            quiz.setSeqLo(lo);
            quiz.setSeqHi(hi);
        }
        // The order follows real use: the check before saving, the file's bytes, reading them into
        // a new quiz, then limiting the range. A count that is changed at one of these steps shows
        // up in the final take array.
        quiz.flightCheck();
        vdrQuiz back(QStringLiteral("t.vdr2"));
        // readFromData gives 0 when the data was read without trouble.
        QCOMPARE(int(back.readFromData(quiz.fileData(), QStringLiteral("t.vdr2"), false)), 0);
        back.limitHiRange();
        for (int i = 0; i < deleted; ++i) {
            // getTotalQs is the last index, so each pass deletes the last question and the ones
            // before it keep their numbers. The range is limited again after each deletion.
            back.curQNum = back.getTotalQs();
            back.deleteCurQ();
            back.limitHiRange();
        }
        back.initForTake();
        QCOMPARE(int(back.getTakeArray().size()), given);
        // A range starts at lo, or at the last question when lo now lies beyond it. A random give
        // has no fixed first question, so only its size is checked.
        if (give == 0)
            QCOMPARE(back.getTakeArray().first(), qint64(qMin(lo, int(back.getTotalQs()))));
    }

    // A new quiz, never given a range, gives every question, however many it gets.
    void defaultRangeIsTheWholeQuiz()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("000"));
        // The defaults are set while there are three questions, and fill then adds four more. All
        // seven must be given, so the default may not freeze the range top at the count of that
        // moment; newQuizDefaults shows that it is kToLastQuestion.
        quiz.setParamsDefault();
        fill(quiz, QStringLiteral("0000"));
        quiz.initForTake();
        QCOMPARE(quiz.getTakeArray().size(), 7);
    }

    void lowRangeEndAndMatchGroups_data()
    {
        // lo tells whether a range may start at the question, hi whether it may end there. A
        // matching group must stay whole, so a range can start only at its first item and end only
        // at its last.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("lo");
        QTest::addColumn<bool>("hi");
        // "0[=]0": 1 first item, 2 middle, 3 last.
        QTest::newRow("plain question") << 0 << true << true;
        QTest::newRow("first item") << 1 << true << false;
        QTest::newRow("middle item") << 2 << false << false;
        QTest::newRow("last item") << 3 << false << true;
    }

    void lowRangeEndAndMatchGroups()
    {
        QFETCH(int, index);
        QFETCH(bool, lo);
        QFETCH(bool, hi);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0[=]0"));
        QCOMPARE(quiz.verifyLoQwithMatch(index), lo);
        QCOMPARE(quiz.verifyHiQwithMatch(index), hi);
    }

    // The lock is written as a hash; an earlier file's password still opens the quiz
    // once read, and its first save turns it into a hash.
    void lockingPasswordIsStoredHashed()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0"));
        quiz.setParamsDefault();
        quiz.setLockingPW(QStringLiteral("old secret")); // as an earlier file reads
        QVERIFY(QuizLockPassword::matches(quiz.getLockingPW(), QStringLiteral("old secret")));
        // setParamsDefault has set the folder to the default location, which may not exist yet on
        // the machine running the tests.
        QVERIFY(QDir().mkpath(quiz.curFileLocation));
        // Saving replaces the plain password in the quiz itself as well as in the file, which is
        // why quiz.getLockingPW is a hash below.
        QVERIFY(quiz.beginSave(false));
        QFile saved(quiz.getCurQuizPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(QuizLockPassword::isHash(quiz.getLockingPW()));
        vdrQuiz back(QStringLiteral("t.vdr2"));
        QCOMPARE(int(back.readFromData(bytes, QStringLiteral("t.vdr2"), false)), 0);
        QVERIFY(QuizLockPassword::isHash(back.getLockingPW()));
        QVERIFY(QuizLockPassword::matches(back.getLockingPW(), QStringLiteral("old secret")));
        // The difference is the case of one letter, so the comparison must be exact. An empty
        // entry must not match a hash either.
        QVERIFY(!QuizLockPassword::matches(back.getLockingPW(), QStringLiteral("old secreT")));
        QVERIFY(!QuizLockPassword::matches(back.getLockingPW(), QString()));
        // A hash is kept as it is by the next save.
        vdrQuiz again(QStringLiteral("t.vdr2"));
        // Writing and reading once more must give the identical text. Hashing the hash again would
        // make the original password stop matching.
        QCOMPARE(int(again.readFromData(back.fileData(), QStringLiteral("t.vdr2"), false)), 0);
        QCOMPARE(again.getLockingPW(), back.getLockingPW());
        // An empty password stays empty instead of getting a hash, and an empty stored value means
        // there is no lock, so whatever is entered matches.
        QCOMPARE(QuizLockPassword::hash(QString()), QString());
        QVERIFY(QuizLockPassword::matches(QString(), QStringLiteral("anything")));
    }

    void safeQuizNames_data()
    {
        // This check refuses names rather than rewriting them as the vdrQuiz constructor does:
        // "a/b" is refused here. Two dots in a row are refused anywhere in the name, a single dot
        // only at the start, and blanks alone are accepted.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "Unit 3" << true;
        QTest::newRow("with extension") << "Unit 3.vdr2" << true;
        QTest::newRow("dots inside") << "v1.2 review" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("climbs") << "..x" << false;
        QTest::newRow("two dots inside") << "a..b" << false;
        QTest::newRow("hidden") << ".quiz" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("tab") << "a\tb" << false;
        // The string is built from a QChar because a text literal would end at the null character
        // and merely repeat the empty row.
        QTest::newRow("null") << QString(QChar(0)) << false;
    }

    void safeQuizNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(vdrQuiz::isSafeQuizName(name), safe);
    }

    void newQuizDefaults()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        quiz.setParamsDefault();
        // paramsSet and the folder must both be filled in by setParamsDefault. Index 5 is the
        // enabled field, so a new quiz starts enabled.
        QVERIFY(quiz.paramsSet);
        QCOMPARE(quiz.curFileLocation, Globals::gPrefs->getDefaultLocations(0));
        QVERIFY(quiz.getBooleanParams(5));
        QCOMPARE(quiz.myParams.seqHi, qParams::kToLastQuestion);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class.
VENDREL_TEST_MAIN(TestQuizParams, QGuiApplication)
#include "tst_quizparams.moc"
