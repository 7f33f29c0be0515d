// ctest: busy
#include "QuizFixture.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace QuizFixture;

namespace {
// The visible format of one character, reduced to the parts a universal style sets, so that a
// whole text can be checked character by character.
struct Look
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0;
    QColor colour;
    QString font;
};

// The look of every character of the stored text.
QList<Look> looksOf(const QString &stored)
{
    QTextDocument doc;
    Rtf::toDocument(stored, doc);
    QList<Look> out;
    // A cursor reports the format of the character before it, so position pos describes character
    // pos - 1. Starting at 1 covers the first character, and stopping below characterCount leaves
    // out the final paragraph separator.
    for (int pos = 1; pos < doc.characterCount(); ++pos) {
        QTextCursor c(&doc);
        c.setPosition(pos);
        if (doc.characterAt(pos - 1) == QChar::ParagraphSeparator)
            continue;
        const QTextCharFormat f = c.charFormat();
        const QStringList families = f.fontFamilies().toStringList();
        // Any weight above Medium counts as bold. The size is rounded, so a stored 13.9 would show
        // up as 14.
        out.append({f.fontWeight() > QFont::Medium, f.fontItalic(), f.fontUnderline(), qRound(f.fontPointSize()),
                    f.foreground().color(), families.isEmpty() ? QString() : families.constFirst()});
    }
    return out;
}
} // namespace

// Applies the style held in the preferences to whole quizzes and checks which texts change, which
// stay and what the user is told. Each test expects exactly one dialog, so the prompter's record
// has to be empty when a test or data row begins.
class TestQuizStyle : public VendrelTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The tests write their style straight into these settings, so the object must exist
        // before the first of them runs.
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        QVERIFY(QDir().mkpath(Globals::gPrefs->getDefaultLocations(2)));
    }

    void oneStyleForEveryChoice_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        // The parts are font, bold, italic, underline, size and colour, separated by slashes. The
        // colour digits run red, green, blue, so FF0000 is red.
        QTest::newRow("size 14, red") << "DejaVu Serif/False/False/False/14/&cFF0000" << 14 << QColor(Qt::red) << false;
        // A fractional size is cut, not rounded: 13.9 gives 13. The lower-case true must work as
        // well.
        QTest::newRow("size 13.9 is 13, bold")
            << "DejaVu Sans/true/False/False/13.9/&c0000FF" << 13 << QColor(Qt::blue) << true;
    }

    void oneStyleForEveryChoice()
    {
        QFETCH(QString, style);
        QFETCH(int, size);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        Globals::gPrefs->getSettings() = style.split(u'/');
        const QString font = style.section(u'/', 0, 0);

        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0123456789A"));
        quiz.getMyData(2).setQType(2);
        quiz.getMyData(2).setCurrentText(3, QStringLiteral("First Match"));
        quiz.getMyData(10).setQType(10);
        QList<QStringList> before;
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i) {
            qData &q = quiz.getMyData(i);
            // Leaves question 2 its First Match text in field 3, keeps field 4 of question 5
            // empty, makes field 7 plain and fills the rest with centred text of mixed formats.
            for (int f = 0; f < 8; ++f)
                if (f != 3 || i != 2)
                    q.setCurrentText(f, f == 4 && i == 5 ? QString()
                                        : f == 7         ? QStringLiteral("plain %1").arg(f)
                                                         : styled(QStringLiteral("<p align=center>a <b>bold</b> "
                                                                                         "<i><u>word</u></i> %1</p>")
                                                                      .arg(f)));
            q.setExplanation(styled(QStringLiteral("<b>why</b>")));
            QStringList fields;
            for (int f = 0; f < 8; ++f)
                fields << q.getQorA(quint8(f));
            before << fields;
        }
        quiz.curQNum = 4;
        quiz.setUniversalStyle();

        // The pass visits every question, yet the current question must be the same afterwards.
        QCOMPARE(quiz.curQNum, qint64(4));
        QVERIFY(quiz.univStyleChged);
        QCOMPARE(env->prompter.shown().size(), 1);
        QCOMPARE(env->prompter.shown().constFirst().kind, QStringLiteral("alert"));
        QCOMPARE(env->prompter.shown().constFirst().text, QStringLiteral("Style adjustment is complete"));

        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i) {
            const qData &q = quiz.getMyData(i);
            // Kinds 2, 7, 8 and 9 are exempt and must keep their stored texts unchanged;
            // explanations are exempt for every kind.
            const bool target = !QList<int>{2, 7, 8, 9}.contains(q.QType());
            QCOMPARE(q.getExplanation(), styled(QStringLiteral("<b>why</b>")));
            for (int f = 0; f < 8; ++f) {
                const QString stored = q.getQorA(quint8(f));
                if (!target) {
                    QCOMPARE(stored, before.at(i).at(f));
                    continue;
                }
                if (before.at(i).at(f).isEmpty()) {
                    QVERIFY(stored.isEmpty()); // still an empty field for the empty-question checks
                    continue;
                }
                QVERIFY(Rtf::isRtf(stored));
                QCOMPARE(Rtf::plainText(stored).trimmed(), Rtf::plainText(before.at(i).at(f)).trimmed());
                const QList<Look> looks = looksOf(stored);
                // Without this check an empty list would let the loop below pass without comparing
                // anything.
                QVERIFY(!looks.isEmpty());
                for (const Look &l : looks) {
                    QCOMPARE(l.bold, bold);
                    QVERIFY(!l.italic);
                    QVERIFY(!l.underline);
                    QCOMPARE(l.size, size);
                    QCOMPARE(l.colour, colour);
                    QCOMPARE(l.font, font);
                }
                // Only character formats are replaced; the paragraphs stay centred. Field 7
                // started as plain text and had no alignment to keep.
                if (f != 7) {
                    QTextDocument doc;
                    Rtf::toDocument(stored, doc);
                    QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
                }
            }
        }
    }

    void onlyMatchingAndSurveys()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("[]789"));
        QStringList before;
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i)
            before << quiz.getQuizFldTextByIndex(i, 0, false);
        // No question here may change, yet the pass still sets the flag and shows its one message.
        quiz.setUniversalStyle();
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i)
            QCOMPARE(quiz.getQuizFldTextByIndex(i, 0, false), before.at(i));
        QVERIFY(quiz.univStyleChged);
        QCOMPARE(env->prompter.shown().size(), 1);

        // A quiz without questions must pass through as well, with curQNum still -1.
        vdrQuiz empty(QStringLiteral("e.vdr2"));
        empty.setUniversalStyle();
        QVERIFY(empty.univStyleChged);
        QCOMPARE(empty.curQNum, qint64(-1));
    }
};

VENDREL_TEST_MAIN(TestQuizStyle, QGuiApplication)
#include "tst_quizstyle.moc"
