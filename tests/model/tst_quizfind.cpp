// ctest: busy
#include "QuizFixture.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/StyledFind.h"
#include "model/dictHelper.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

using namespace QuizFixture;

namespace {
// Trimming drops a line break at the end, and blanks at both ends, so the expected texts can be
// written without them.
QString plain(const QString &stored)
{
    return Rtf::plainText(stored).trimmed();
}

// Bold and italic of each character of the stored text, as "b", "i", "bi" or "-".
QStringList stylesOf(const QString &stored)
{
    QTextDocument doc;
    Rtf::toDocument(stored, doc);
    QStringList out;
    // A cursor reports the format of the character before it, so position 1 describes character 0.
    // characterCount() includes the closing paragraph mark, which the loop leaves out.
    for (int pos = 1; pos < doc.characterCount(); ++pos) {
        QTextCursor c(&doc);
        c.setPosition(pos);
        const QTextCharFormat f = c.charFormat();
        QString s;
        // Any weight above Medium counts as bold, so a half-bold run is reported as "b" too.
        if (f.fontWeight() > QFont::Medium)
            s += u'b';
        if (f.fontItalic())
            s += u'i';
        out << (s.isEmpty() ? QStringLiteral("-") : s);
    }
    return out;
}
} // namespace

// Tests finding and replacing on stored styled text, from StyledFind on one field up to findClass
// walking a whole quiz, and the dictionary look-up. A recurring concern is that RTF control words
// such as "par", "b" or "plain" are also ordinary words: a search has to see the shown text and
// not the markup. Dialogs are answered and recorded by env->prompter.
class TestQuizFind : public VendrelTest
{
    Q_OBJECT

    QList<QUrl> m_opened;

public Q_SLOTS:
    // Called by Qt through its name, so it must stay a slot with this signature. It takes the
    // place of a real dictionary and notes the address.
    void recordOpened(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void initTestCase()
    {
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        QVERIFY(QDir().mkpath(Globals::gPrefs->getDefaultLocations(2)));
        // From here on dict: addresses opened through QDesktopServices arrive at recordOpened and
        // start no program.
        QDesktopServices::setUrlHandler(QStringLiteral("dict"), this, "recordOpened");
    }

    void cleanupTestCase()
    {
        // The handler points to this object, so it has to be taken out before the object is
        // destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("dict"));
        Globals::gCurQuiz.reset();
    }

    void replaceShownTextOnly_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("expected");

        // The letter b is also the control word for bold. Both shown letters change, and the
        // markup around them must survive.
        QTest::newRow("b beside bold runs") << "<b>bold</b> b text"
                                            << "b"
                                            << "x"
                                            << "xold x text";
        // The line break is written as U+2028 in the expected text; the test turns line feeds into
        // it before comparing.
        QTest::newRow("par beside paragraphs") << "parade<br>a par"
                                               << "par"
                                               << "PAR"
                                               << "PARade\u2028a PAR";
        QTest::newRow("a control word only") << "plain words"
                                             << "fonttbl"
                                             << "X"
                                             << "plain words";
        QTest::newRow("accented, other case") << "caf\u00e9 <i>Caf\u00c9</i>"
                                              << "CAF\u00c9"
                                              << "tea"
                                              << "tea tea";
        // The search goes on behind the inserted text. Searching from the start of the replacement
        // would find its own "a" again without end.
        QTest::newRow("longer never finds itself") << "banana"
                                                   << "a"
                                                   << "aa"
                                                   << "baanaanaa";
        // Matches are taken from the left without overlapping: two pairs become "aa". That result
        // is not searched again, or it would shrink to "a".
        QTest::newRow("shorter skips nothing") << "aaaa"
                                               << "aa"
                                               << "a"
                                               << "aa";
        QTest::newRow("replaced by nothing") << "a b c"
                                             << "b "
                                             << ""
                                             << "a c";
        // The replacement is full of characters that mean something in RTF, so they must be
        // written escaped to show up as typed.
        QTest::newRow("backslash and braces") << "x"
                                              << "x"
                                              << "\\b {y}"
                                              << "\\b {y}";
    }

    void replaceShownTextOnly()
    {
        QFETCH(QString, html);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, expected);
        const QString stored = styled(html);
        const QString result = StyledFind::replaceAll(stored, find, replace);
        QVERIFY(Rtf::isRtf(result));
        QCOMPARE(plain(result).replace(u'\n', u'\u2028'), expected);
        // Exact equality, not just the same shown text: a field without a match must not be
        // rewritten.
        if (plain(stored) == expected)
            QCOMPARE(result, stored); // nothing to replace: the stored text is left alone
        // The same on a field that is not styled text.
        QTextDocument doc;
        doc.setHtml(html);
        const QString raw = doc.toPlainText();
        // For a plain field Qt's own replacement without regard to case is the measure. It works
        // on a copy because QString::replace changes the string in place.
        QCOMPARE(StyledFind::replaceAll(raw, find, replace).replace(u'\n', u'\u2028'),
                 QString(raw).replace(find, replace, Qt::CaseInsensitive).replace(u'\n', u'\u2028'));
    }

    void replacementKeepsStyles()
    {
        const QString stored = styled(QStringLiteral("<b>Bold</b> cat <i>cat</i>"));
        const QString result = StyledFind::replaceAll(stored, QStringLiteral("cat"), QStringLiteral("dog"));
        QCOMPARE(plain(result), QStringLiteral("Bold dog dog"));
        // "cat" and "dog" have the same length, so the two lists line up character by character.
        QCOMPARE(stylesOf(result), stylesOf(stored));
        QCOMPARE(stylesOf(result).mid(0, 4), (QStringList{"b", "b", "b", "b"}));
        // In "Bold dog dog" the second "dog" takes characters 9 to 11.
        QCOMPARE(stylesOf(result).mid(9, 3), (QStringList{"i", "i", "i"}));
    }

    // Replacing works on the text's runs without a document; what it writes must be
    // exactly what the document's road writes, for every kind of content a field holds.
    void replaceAsTheDocumentDoes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        // A tiny picture, encoded as PNG and written in hex, gives a run that is content but not
        // text, so a match must not reach across it.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString pict = "{\\pict\\pngblip\\picw4\\pich3\\picwgoal90 " + QString::fromLatin1(png.toHex()) + "}";
        // The opening brace of the document stays open here; the last "}" of each body closes it.
        // Font 2 has an empty name, and some bodies name fonts and colours that these tables lack,
        // so those cases are compared as well.
        const QString head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}{\\f1\\fcharset0 Times;}{\\f2 ;}}"
                             "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue90;}";
        const struct
        {
            const char *name;
            QString body;
        } texts[] = {
            {"styled runs across the word", "\\f0\\fs24 a c{\\b a}{\\i t}s and \\ul Cat\\ulnone  cat\\par }"},
            {"fonts, sizes and colours", "\\f1\\fs40\\cf2 cat \\f2\\fs0\\cf9 cat \\f7\\cf1 CAT\\plain  cat}"},
            {"paragraphs, alignment, empty ones", "\\qc cat\\par\\par\\pard\\qr c\\par at\\par\\qj cat}"},
            {"no final paragraph mark, aligned", "\\qc one cat}"},
            {"line breaks, tabs, no-break spaces", "cat\\line cat\\tab c\\~at a\\~cat, a cat}"},
            {"pictures around and inside", "cat" + pict + pict + "cat c" + pict + "at}"},
            {"escapes and code pages", "\\{cat\\} \\\\cat caf\\'e9 \\u8364?cat \\u-10179?\\u-8704?cat}"},
            {"a paragraph break written as a character", "cat\\u8233?cat}"},
            {"no text at all", "}"},
        };
        const struct
        {
            const char *name;
            QString find, replace;
        } edits[] = {
            {"longer", "cat", "tiger"},
            {"shorter, in capitals", "CAT", "ox"},
            {"by nothing", "cat", ""},
            {"by itself twice", "cat", "catcat"},
            {"a blank matches a no-break space", "a cat", "a dog"},
            {"across a paragraph: nothing", "cat\ncat", "dog"},
            {"by a paragraph break", "cat", "do\ng"},
            {"by escapes and wide characters", "cat", "{\\}\u00e9\U0001F600"},
        };
        // Nine texts with eight edits each make 72 rows.
        for (const auto &t : texts)
            for (const auto &e : edits)
                QTest::addRow("%s, %s", t.name, e.name) << head + t.body << e.find << e.replace;
    }

    void replaceAsTheDocumentDoes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QTextDocument doc;
        QVERIFY(Rtf::toDocument(stored, doc));
        // The slower road through a QTextDocument serves as the measure for the direct one.
        Rtf::replaceInDocument(doc, find, replace);
        // Loading and writing a document again may change the markup even without a replacement,
        // so where nothing matches the stored text itself is expected.
        const QString throughDocument = StyledFind::contains(stored, find) ? Rtf::fromDocument(doc) : stored;
        QCOMPARE(StyledFind::replaceAll(stored, find, replace), throughDocument);
    }

    void containsAsQtDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        const QString texts[] = {
            "A Parrot in part", "\u212Aelvin and \u017Fun", "\u0130stanbul ii", "caf\u00C9 \U0001F600x", "ab", ""};
        const QString needles[] = {"par",         "PART", "kelvin", "SUN", "istanbul", "i", "ii", "\u00e9 ",
                                   "\U0001F600X", "x",    "ab",     "abc", "",         "b", " p"};
        // Six texts with fifteen needles make 90 rows, among them an empty needle, which Qt finds
        // in any text, even an empty one.
        for (const QString &text : texts)
            for (const QString &needle : needles)
                QTest::addRow("%s | %s", qPrintable(text), qPrintable(needle)) << text << needle;
    }

    void containsAsQtDoes()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QCOMPARE(StyledFind::containsIgnoringCase(text, needle), text.contains(needle, Qt::CaseInsensitive));
    }

    void replaceAllOverEveryFieldKind()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0[=]5A"));
        quiz.getMyData().last().setQType(10);
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i) {
            qData &q = quiz.getMyData(i);
            // Field 3 of a question of kind 2 holds the group's marker, so it is left as fill()
            // made it.
            for (int f = 0; f < 8; ++f)
                if (!(q.QType() == 2 && f == 3))
                    q.setCurrentText(f, styled(QStringLiteral("<b>Match</b> %1 match").arg(f)));
            q.setExplanation(styled(QStringLiteral("a <i>match</i>")));
        }
        // Replaces the styled text set above for this one field, so that a plain field with
        // tab-separated answers goes through the same call.
        quiz.getMyData(3).setCurrentText(2, QStringLiteral("match one\tMATCH two")); // extra answers, plain
        quiz.doReplaceAll(QStringLiteral("match"), QStringLiteral("pair"));

        // The groups are intact, and the final "10" is the kind set above, not two questions.
        QCOMPARE(layoutOf(quiz), QStringLiteral("0[=]510"));
        // The markers contain the searched word but must stay, as in the next check.
        QCOMPARE(quiz.getQuizFldTextByIndex(1, 3, false), QStringLiteral("First Match"));
        QCOMPARE(quiz.getQuizFldTextByIndex(3, 3, false), QStringLiteral("Last Match"));
        QCOMPARE(quiz.getQuizFldTextByIndex(3, 2, false), QStringLiteral("pair one\tpair two"));
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i) {
            const qData &q = quiz.getMyData(i);
            for (int f = 0; f < 8; ++f) {
                // Passes over what was checked by itself above: the markers, and the extra answers
                // of question 3.
                if (q.QType() == 2 && (f == 3 || (i == 3 && f == 2)))
                    continue;
                QCOMPARE(plain(q.getQorA(quint8(f))), QStringLiteral("pair %1 pair").arg(f));
                QCOMPARE(stylesOf(q.getQorA(quint8(f))).constFirst(), QStringLiteral("b"));
            }
            QCOMPARE(plain(q.getExplanation()), QStringLiteral("a pair"));
        }
    }

    void findOnShownText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");

        const QString rtf = styled(QStringLiteral("A <b>Parrot</b> in the caf\u00e9"));
        QTest::newRow("word in other case") << rtf << 0 << "parrot" << true;
        QTest::newRow("in the last field") << rtf << 7 << "parrot" << true;
        QTest::newRow("accented letter") << rtf << 2 << "CAF\u00c9" << true;
        // "pard" appears in RTF as a control word but nowhere in the shown text, so a search of
        // the raw string would wrongly succeed.
        QTest::newRow("control word par") << rtf << 0 << "pard" << false;
        QTest::newRow("control word b") << styled(QStringLiteral("<b>x</b>")) << 0 << "b" << false;
        QTest::newRow("font table") << rtf << 1 << "Lucida" << false;
        QTest::newRow("colour table") << rtf << 1 << "green" << false;
        QTest::newRow("plain field") << QStringLiteral("just text") << 4 << "TEXT" << true;
        // Field 3 of a group marker is left out of the search although its text contains the word.
        QTest::newRow("a group's marker") << QStringLiteral("Last Match") << 3 << "match" << false;
        // An empty needle is contained in any text for containsIgnoringCase, so findString has to
        // turn it down itself.
        QTest::newRow("empty search") << rtf << 0 << "" << false;
    }

    void findOnShownText()
    {
        QFETCH(QString, stored);
        QFETCH(int, field);
        QFETCH(QString, search);
        QFETCH(bool, found);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        // Field 3 holds a marker only in a group question, so that row needs a group; the others
        // use two simple questions.
        fill(quiz, field == 3 ? QStringLiteral("[]") : QStringLiteral("00"));
        quiz.curQNum = 1;
        quiz.getMyData(1).setCurrentText(field, stored);
        QCOMPARE(quiz.findString(search), found);
        // Two questions end at index 1, so 2 is past the end and must give no match.
        quiz.curQNum = 2;
        QVERIFY(!quiz.findString(search));
    }

    void stateFields()
    {
        findClass find;
        QCOMPARE(find.curField, qint64(0));
        QCOMPARE(find.curPosition, qint64(0));
        QVERIFY(!find.QuesFldsDone);
        QVERIFY(!find.isGlobal());
        QCOMPARE(find.lastShown(), qint64(0));

        find.setSearchParams(QStringLiteral("cat"), QStringLiteral("dog"), true);
        find.curPosition = 5;
        // Going to the next field also puts the position back to 0, as a position belongs to one
        // field.
        find.increFld();
        QCOMPARE(find.curField, qint64(1));
        QCOMPARE(find.curPosition, qint64(0));
        find.QuesFldsDone = true;
        find.reinitVars();
        QCOMPARE(find.curField, qint64(0));
        QVERIFY(!find.QuesFldsDone);
        QCOMPARE(find.searchText(), QStringLiteral("cat")); // a whole-quiz search keeps its texts
        QCOMPARE(find.replaceText(), QStringLiteral("dog"));

        // With a search limited to one question, reinitVars() drops both texts as well, unlike
        // above.
        find.setSearchParams(QStringLiteral("cat"), QStringLiteral("dog"), false);
        find.reinitVars();
        QVERIFY(find.searchText().isEmpty());
        QVERIFY(find.replaceText().isEmpty());
    }

    void walkThroughTheQuiz_data()
    {
        QTest::addColumn<QString>("hits"); // "x": the question holds the word
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("global");
        QTest::addColumn<int>("answer"); // -1 no question expected, else the answer given
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("messages");

        const QStringList done{QStringLiteral("Search is complete.")};
        // The current question holds the word, yet nothing is shown: searchMgr starts behind the
        // question it is on, and a limited search may not leave it.
        QTest::newRow("limited to the question") << "x.x" << 0 << false << -1 << QList<qint64>{} << 0
                                                 << QStringList{QStringLiteral("End of question reached.")};
        QTest::newRow("on to a later question")
            << "x...x." << 0 << true << -1 << QList<qint64>{4} << 4 << QStringList{};
        QTest::newRow("next question") << ".xx" << 1 << true << -1 << QList<qint64>{2} << 2 << QStringList{};
        // Nothing follows question 3, so the user is asked; after a yes the search begins again at
        // 0 and stops at 1.
        QTest::newRow("on the last, yes, from the top")
            << ".x.x" << 3 << true << int(Prompter::Action) << QList<qint64>{1} << 1 << QStringList{};
        // After starting over, the question where the search began is included, so a single hit is
        // found again.
        QTest::newRow("yes finds where it started")
            << "..x." << 2 << true << int(Prompter::Action) << QList<qint64>{2} << 2 << QStringList{};
        // A full round without a hit must return to question 1, where it started.
        QTest::newRow("yes, nothing at all")
            << "...." << 1 << true << int(Prompter::Action) << QList<qint64>{} << 1 << done;
        // Question 0 holds the word, but after a no it is not looked at and the quiz stays on
        // question 2.
        QTest::newRow("no: back to the question shown")
            << "x.x." << 2 << true << int(Prompter::Cancel) << QList<qint64>{} << 2 << done;
    }

    void walkThroughTheQuiz()
    {
        QFETCH(QString, hits);
        QFETCH(int, start);
        QFETCH(bool, global);
        QFETCH(int, answer);
        QFETCH(QList<qint64>, shown);
        QFETCH(int, current);
        QFETCH(QStringList, messages);

        auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("t.vdr2"));
        fill(*quiz, QString(hits.size(), u'0'));
        for (qint64 i = 0; i < hits.size(); ++i)
            quiz->getMyData(i).setCurrentText(
                4, styled(hits.at(i) == u'x' ? QStringLiteral("a <b>PLAIN</b> bird") : QStringLiteral("a bird")));
        // findClass is not handed a quiz; it works on the current one, so this has to be set
        // before the search.
        Globals::gCurQuiz = quiz;
        quiz->curQNum = start;

        findClass find;
        QList<qint64> seen;
        // Stands in for the window that shows a match. It notes the current question and returns
        // its number, which lastShown() is expected to give afterwards.
        find.setShowMatch([&](const QString &search, const QString &replace) {
            // A failing QCOMPARE does a plain return, which a lambda returning a number does not
            // allow, so the checks sit in an inner one that returns nothing.
            [&] {
                QCOMPARE(search, QStringLiteral("plain"));
                QCOMPARE(replace, QStringLiteral("crow"));
            }();
            seen << quiz->curQNum;
            return quiz->curQNum;
        });
        // "plain" is also a control word of every stored text.
        find.setSearchParams(QStringLiteral("plain"), QStringLiteral("crow"), global);
        // An answer is queued just for the rows that expect the question; the count at the end
        // confirms that it came once or not at all.
        if (answer >= 0)
            env->prompter.queueAnswer(Prompter::Answer(answer));
        find.searchMgr();

        QCOMPARE(seen, shown);
        QCOMPARE(quiz->curQNum, qint64(current));
        if (!shown.isEmpty())
            QCOMPARE(find.lastShown(), shown.constLast());
        QCOMPARE(env->prompter.messages(), messages);
        int asked = 0;
        for (const auto &s : env->prompter.shown())
            if (s.kind == QLatin1String("question")) {
                ++asked;
                QCOMPARE(s.text, QStringLiteral("End of quiz. Do you want to continue searching from the beginning?"));
                QCOMPARE(s.explanation, QStringLiteral("Click 'No' to stop searching"));
            }
        QCOMPARE(asked, answer >= 0 ? 1 : 0);
        // Releases the quiz of this row so that the next test does not start with it.
        Globals::gCurQuiz.reset();
    }

    void dictionaryLookUp_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("blanks and accents")
            << QStringLiteral("caf\u00e9 au lait") << QByteArray("dict:///caf%C3%A9%20au%20lait");
        // The slash must be encoded as %2F, or it would split the word into parts of a path. The
        // characters a shell would act on are part of the word as well and stay inside the
        // address.
        QTest::newRow("shell characters") << QStringLiteral("a/b; rm -rf ~ $(x) `y`")
                                          << QByteArray("dict:///a%2Fb%3B%20rm%20-rf%20~%20%24%28x%29%20%60y%60");
        QTest::newRow("no word: the dictionary alone") << QString() << QByteArray("dict:///");
    }

    void dictionaryLookUp()
    {
        QFETCH(QString, word);
        QFETCH(QByteArray, address);
        // The first half needs a computer without a dictionary, so the test is skipped where one
        // is already set.
        if (dictHelper::hasDictionary())
            QSKIP("this computer names a dictionary for dict: addresses");
        m_opened.clear();
        dictHelper::lookupWord(word);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("Unable to find a dictionary")});
        QVERIFY(env->prompter.shown().constFirst().caution);
        // Drops the caution just checked, so that the last check sees the second look-up alone.
        env->prompter.clear();

        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(QDir().mkpath(config));
        QFile list(QDir(config).filePath(QStringLiteral("mimeapps.list")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // Names a default program for dict: addresses, which is enough for hasDictionary(); the
        // program need not exist, as the handler set in initTestCase takes the address.
        list.write("[Default Applications]\nx-scheme-handler/dict=test-dictionary.desktop\n");
        // Closed first so that the whole text is on disk when the list is read.
        list.close();
        QVERIFY(dictHelper::hasDictionary());
        dictHelper::lookupWord(word);
        // Removed before the comparisons: if one of them failed and left the list in place, the
        // next row would find a dictionary and be skipped.
        list.remove();
        QCOMPARE(m_opened.size(), 1);
        // Compared in its encoded form, since a decoded address would not show whether blanks and
        // accents were written as percent codes.
        QCOMPARE(m_opened.constFirst().toEncoded(), address);
        QVERIFY(env->prompter.shown().isEmpty());
    }
};

// The tests use images, fonts and text documents, which need a GUI application rather than a core
// one.
VENDREL_TEST_MAIN(TestQuizFind, QGuiApplication)
#include "tst_quizfind.moc"
