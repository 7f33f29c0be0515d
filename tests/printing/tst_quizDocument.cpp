// ctest: half-busy cost 10
#include "support/EventLimit.h"
#include "support/PrintChecks.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "model/vdrQuiz.h"
#include "panels/MatchLabels.h"
#include "panels/MediaFiles.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/WidgetPrompter.h"
#include "printing/getQuesHeaderScrn.h"
#include "printing/printerRTFScrn.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

// The quiz as the printed document writes it: the header, the question
// headings, each kind's text, matching and survey columns, pictures,
// explanations, lettered versions, the answer key, page numbers and RTF export.
class TestQuizDocument : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void headingDialog_data();
    void headingDialog();
    void headerAndHeadings();
    void randomRange();
    void kinds();
    void versionsShuffleAndKeyFollows();
    void versionLetterNamesOnePaper();
    void matchingColumnsAndKey();
    void matchItemsNumberedOnceOnPaperKeyAndExport();
    void picturesAndExplanations();
    void pictureStaysWithItsQuestion();
    void questionStaysWhole();
    void printsEveryLine();
    void printsPageNumbers();
    void exportsRtf();
    void allKindsPrintedAsTwoVersionsWithKeys();
    void exportedNameEndsInRtf_data();
    void exportedNameEndsInRtf();
    void exportStartsInTheDocumentsFolder_data();
    void exportStartsInTheDocumentsFolder();

protected:
    void tearDownTest() override { Globals::r.reset(); }

private:
    // An empty quiz of the given name, given in sequence over all its questions.
    static std::shared_ptr<vdrQuiz> newQuiz(const QString &name = QStringLiteral("Biology Unit 3.vdr2"));
    // Appends a question of kind with its text and answer fields (stored as RTF for
    // the kinds whose fields are styled) and its correct-answer string.
    static void add(vdrQuiz &q, quint8 kind, const QString &text, const QStringList &fields = {},
                    const QString &correct = QString());
    static void sequence(vdrQuiz &q);
    // count choice questions given in sequence, question k with the answers "Answer k.a of the
    // question." for a from 1 to answers, each showing picture when one is named.
    static std::shared_ptr<vdrQuiz> choiceQuiz(int count, int answers, const QString &picture = QString());
    // Saves a picture of size filled with colour in the media folder under name.
    static bool savePicture(const QString &name, QSize size, const QColor &colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return QDir().mkpath(MediaFiles::mediaFolder()) && image.save(MediaFiles::mediaFolder() + u'/' + name);
    }
    // Opens the window on q, answering the heading dialog with option (5: typed as other).
    printerRTFScrn *open(std::shared_ptr<vdrQuiz> q, int option = 0, const QString &other = QString(),
                         const QList<qint64> &filtered = {});
    static QString text(printerRTFScrn *w) { return w->mainTA()->getDoc()->textDocument()->toPlainText(); }
    static void press(newCnvBtn *b) { WindowTest::click(b); }
    // Clicks a radio button on its mark (its middle may lie past its caption).
    static void choose(QRadioButton *b) { WindowTest::clickAt(b, QPoint(6, b->height() / 2)); }
    // Prints w through its Print button to the PDF file path (a letter page with half-inch margins).
    void printToPdf(printerRTFScrn *w, const QString &path)
    {
        Globals::gPrinterSettings = PrintChecks::letterSetup();
        env->prompter.queuePrint(path);
        press(w->findChild<newCnvBtn *>(QStringLiteral("printBtn")));
    }
    QString key(printerRTFScrn *w)
    {
        click(w->displayTypeBtn(1));
        return text(w);
    }
};

std::shared_ptr<vdrQuiz> TestQuizDocument::newQuiz(const QString &name)
{
    auto q = std::make_shared<vdrQuiz>(name);
    q->setParamsDefault();
    return q;
}

void TestQuizDocument::add(vdrQuiz &q, quint8 kind, const QString &text, const QStringList &fields,
                           const QString &correct)
{
    q.newQues();
    q.setQuesType(kind);
    const bool styled = kind == 0 || kind == 1 || kind == 6;
    q.setQuizFlds(0, kind == 2 ? text : Rtf::fromPlainText(text));
    for (int f = 0; f < fields.size(); ++f)
        q.setQuizFlds(quint8(f + 1),
                      styled && !fields.at(f).isEmpty() ? Rtf::fromPlainText(fields.at(f)) : fields.at(f));
    if (!correct.isNull())
        q.setCorAns(correct);
}

void TestQuizDocument::sequence(vdrQuiz &q)
{
    q.myParams.giveMethod = 0;
    q.myParams.seqLo = 0;
    q.myParams.seqHi = quint16(q.getTotalQs());
}

std::shared_ptr<vdrQuiz> TestQuizDocument::choiceQuiz(int count, int answers, const QString &picture)
{
    auto q = newQuiz();
    for (int k = 1; k <= count; ++k) {
        QStringList fields;
        for (int a = 1; a <= answers; ++a)
            fields << QStringLiteral("Answer %1.%2 of the question.").arg(k).arg(a);
        add(*q, 0, QStringLiteral("Which of these is true of the cell's membrane?"), fields,
            QStringLiteral("1,0,0,0,0,0,0"));
        if (!picture.isEmpty())
            q->setMediaNames(picture);
    }
    sequence(*q);
    return q;
}

printerRTFScrn *TestQuizDocument::open(std::shared_ptr<vdrQuiz> q, int option, const QString &other,
                                       const QList<qint64> &filtered)
{
    expectModal(QStringLiteral("getQuesHeaderScrn"), [option, other](QWidget *d) {
        auto *dialog = qobject_cast<getQuesHeaderScrn *>(d);
        QVERIFY(dialog);
        if (!other.isNull())
            QTest::keyClicks(dialog->userOptFld(), other);
        choose(dialog->OptionBtn(option));
        press(dialog->contBtn());
    });
    printerRTFScrn *w = printerRTFScrn::openOn(std::move(q), filtered);
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        QTest::qFail("the printed document window was never shown", __FILE__, __LINE__);
    return w;
}

// ---- The heading dialog --------------------------------------------------------------------

void TestQuizDocument::headingDialog_data()
{
    QTest::addColumn<QList<int>>("choices"); // options chosen in turn
    QTest::addColumn<QString>("typed");      // typed into the field first
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("pattern");
    const QString sample = QStringLiteral("This is the first question of my test.");
    QTest::newRow("nothing changed") << QList<int>{} << QString() << sample << QString();
    QTest::newRow("question number") << QList<int>{1} << QString() << QStringLiteral("Question #1: ") + sample
                                     << QStringLiteral("Question #^:");
    QTest::newRow("back to none") << QList<int>{3, 0} << QString() << sample << QString();
    QTest::newRow("blank line") << QList<int>{4} << QString() << QStringLiteral("___ ") + sample
                                << QStringLiteral("___");
    QTest::newRow("other, number twice") << QList<int>{5} << QStringLiteral("Q1 of 1:")
                                         << QStringLiteral("Q1 of 1: ") + sample << QStringLiteral("Q^ of ^:");
    QTest::newRow("other, typed after") << QList<int>{5} << QString() << QStringLiteral(" ") + sample
                                        << QStringLiteral("Part ^");
    QTest::newRow("typed, another option")
        << QList<int>{5, 2} << QStringLiteral("Ignored 1") << QStringLiteral("#1 ") + sample << QStringLiteral("#^");
}

void TestQuizDocument::headingDialog()
{
    QFETCH(QList<int>, choices);
    QFETCH(QString, typed);
    QFETCH(QString, example);
    QFETCH(QString, pattern);
    QString result;
    expectModal(QStringLiteral("getQuesHeaderScrn"), [&](QWidget *d) {
        auto *dialog = qobject_cast<getQuesHeaderScrn *>(d);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Question Headers"));
        QVERIFY(dialog->OptionBtn(0)->isChecked());
        if (!typed.isNull())
            QTest::keyClicks(dialog->userOptFld(), typed);
        for (int option : choices)
            choose(dialog->OptionBtn(option));
        // Text typed once "Other..." is chosen changes the example no more, but counts at Continue.
        if (QTest::currentDataTag() == QByteArrayLiteral("other, typed after"))
            QTest::keyClicks(dialog->userOptFld(), QStringLiteral("Part 1"));
        QCOMPARE(dialog->exampleFld()->text(), example);
        if (QTest::currentDataTag() == QByteArrayLiteral("question number"))
            screenshot(dialog, QStringLiteral("getQuesHeaderScrn"));
        // Escape keeps what was chosen: there is nothing to cancel.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    result = getQuesHeaderScrn::getUserHeader(nullptr);
    QCOMPARE(result, pattern);
}

// ---- The test view -------------------------------------------------------------------------

void TestQuizDocument::headerAndHeadings()
{
    auto q = newQuiz();
    for (int i = 1; i <= 4; ++i)
        add(*q, 3, QStringLiteral("Name organelle %1.").arg(i), {QStringLiteral("nucleus")});
    q->myParams.giveMethod = 0;
    q->myParams.seqLo = 0;
    q->myParams.seqHi = 2;
    printerRTFScrn *w = open(q, 1);
    const QString doc = text(w);
    const QString header = QStringLiteral("Biology Unit 3   (Version A)\nStudent Name: ") + QString(33, u'_') +
                           QString(7, u' ') + QStringLiteral("Date: ") + QString(19, u'_');
    QCOMPARE(doc.left(header.size() + 2), header + QStringLiteral("\n\n"));
    QVERIFY2(doc.contains(QStringLiteral("\n\nQuestion #1: Name organelle 1.\n\n\n\n\n\nQuestion #2: ")),
             qPrintable(doc));
    QVERIFY(doc.contains(QStringLiteral("Question #3: Name organelle 3.")));
    QVERIFY(!doc.contains(QStringLiteral("organelle 4")));
    QCOMPARE(w->rangeLbl()->text(), QStringLiteral("Displaying #'s 1 to 3"));
    // The heading alone is in the heading colour; the question text is not.
    QTextDocument *td = w->mainTA()->getDoc()->textDocument();
    const int at = int(doc.indexOf(QStringLiteral("Question #2: ")));
    QTextCursor c(td);
    c.setPosition(at + 1);
    QCOMPARE(c.charFormat().foreground().color(), QColor(0x05, 0x00, 0xE1));
    c.setPosition(at + int(QStringLiteral("Question #2: N").size()));
    QVERIFY(c.charFormat().foreground().color() != QColor(0x05, 0x00, 0xE1));
    // The insertion point is at the start when the build is done.
    QCOMPARE(w->mainTA()->getDoc()->cursor().position(), 0);

    // A notice follows the student line; past Z the versions double their letter.
    q->myParams.notice = QStringLiteral("Calculators allowed.\nNo notes.");
    w->testVersNum = 25;
    press(w->newVersBtn());
    QVERIFY2(text(w).startsWith(QStringLiteral("Biology Unit 3   (Version AA)\nStudent Name: ")), qPrintable(text(w)));
    QVERIFY(text(w).contains(QStringLiteral("Date: ") + QString(19, u'_') +
                             QStringLiteral("\nCalculators allowed.\nNo notes.\n\nQuestion #1: ")));
    screenshot(w, QStringLiteral("quizDocument"));
    w->close();
}

void TestQuizDocument::randomRange()
{
    auto q = newQuiz();
    for (int i = 1; i <= 20; ++i)
        add(*q, 5, QStringLiteral("Essay %1").arg(i));
    q->myParams.giveMethod = 1;
    q->myParams.randomTot = 14;
    printerRTFScrn *w = open(q);
    QCOMPARE(w->rangeLbl()->text(), QStringLiteral("Displaying 15 random questions"));
    QCOMPARE(int(text(w).count(QStringLiteral("Essay "))), 15);
    QCOMPARE(w->ansKey.size(), 15);
    // A filtered build names itself so; the next build gives the range again in the label's own colour.
    auto f = newQuiz();
    for (int i = 1; i <= 5; ++i)
        add(*f, 5, QStringLiteral("Essay %1").arg(i));
    sequence(*f);
    printerRTFScrn *filtered = open(f, 0, QString(), {4, 0});
    QCOMPARE(filtered->rangeLbl()->text(), QStringLiteral("FILTERED VIEW"));
    QVERIFY(text(filtered).indexOf(QStringLiteral("Essay 5")) < text(filtered).indexOf(QStringLiteral("Essay 1")));
    const QColor normal =
        filtered->findChild<QLabel *>(QStringLiteral("rangeInstrLbl"))->palette().color(QPalette::WindowText);
    QVERIFY(filtered->rangeLbl()->palette().color(QPalette::WindowText) != normal);
    click(filtered->applyBtn());
    QCOMPARE(filtered->rangeLbl()->text(), QStringLiteral("Displaying #'s 1 to 5"));
    QCOMPARE(filtered->rangeLbl()->palette().color(QPalette::WindowText), normal);
    filtered->close();
    w->close();
}

// Each kind's text after its heading and the key entry it records, answers included or not.
void TestQuizDocument::kinds()
{
    auto q = newQuiz();
    add(*q, 0, QStringLiteral("Which is a mammal?"),
        {QStringLiteral("Shark"), QStringLiteral("Trout"), QString(), QStringLiteral("Whale")},
        QStringLiteral("0,0,0,1,x,x,x"));
    add(*q, 1, QStringLiteral("Which are plants?"),
        {QStringLiteral("Fern"), QStringLiteral("Moss"), QStringLiteral("Mushroom")}, QStringLiteral("1,1,0,x,x,x,x"));
    add(*q, 3, QStringLiteral("Name the powerhouse of the cell."),
        {QStringLiteral("mitochondria"), QStringLiteral("mitochondrion")});
    add(*q, 6, QStringLiteral("Explain osmosis."),
        {QStringLiteral("Names the membrane"), QString(), QStringLiteral("Gives an example")});
    add(*q, 8, QStringLiteral("How do you feel about labs?"),
        {QStringLiteral("Agree\tDisagree"), QStringLiteral("Unsure")});
    add(*q, 9, QStringLiteral("Any comments?"));
    add(*q, 10, QStringLiteral("Order by size."), {}, QStringLiteral("Atom\tCell\tOrgan"));
    sequence(*q);
    printerRTFScrn *w = open(q, 3); // "1)"
    QString doc = text(w);
    QVERIFY2(doc.contains(QStringLiteral("1) Which is a mammal?\nA) Shark\nB) Trout\nD) Whale\n\n2) ")),
             qPrintable(doc));
    QVERIFY(doc.contains(QStringLiteral("2) Which are plants?\nA) Fern\nB) Moss\nC) Mushroom\n\n3) ")));
    QVERIFY(doc.contains(QStringLiteral("3) Name the powerhouse of the cell.\n\n\n\n\n\n4) ")));
    QVERIFY(doc.contains(QStringLiteral("4) Explain osmosis.\nA) Names the membrane\nC) Gives an example") +
                         QString(8, u'\n') + QStringLiteral("\n\n5) ")));
    QVERIFY(doc.contains(QStringLiteral("5) How do you feel about labs?\n1) Agree") + QString(65, u' ') +
                         QStringLiteral("6) Disagree\n2) Unsure\n\n6) Any comments?")));
    const QRegularExpression rank(QStringLiteral("7\\) Order by size\\.\\n(____(Atom|Cell|Organ)\\n){3}$"));
    QVERIFY2(rank.match(doc).hasMatch(), qPrintable(doc.right(80)));
    for (const char *item : {"____Atom", "____Cell", "____Organ"})
        QCOMPARE(int(doc.count(QString::fromLatin1(item))), 1);

    const QString keyHead = QStringLiteral("Biology Unit 3 Answer Key.\n(Version A)\n\n");
    const QString entries = QStringLiteral("1) D\n2) A\tB\n3) mitochondria\tmitochondrion\n4) *essay\n5) *surv\n"
                                           "6) *surv\n7) Atom\nCell\nOrgan\n");
    QCOMPARE(key(w), keyHead + entries);
    w->bar()->updateMenuItems();
    QCOMPARE(w->bar()->item(QStringLiteral("FilePrint"))->text(), QStringLiteral("Print Key"));

    // Without answers the choices go, the rubric, rows and items stay, and the key keeps one line a question.
    w->includeChecks(0)->setChecked(false);
    click(w->applyBtn());
    doc = text(w);
    QVERIFY(doc.contains(QStringLiteral("1) Which is a mammal?\n\n2) Which are plants?\n\n3) ")));
    QVERIFY(doc.contains(QStringLiteral("A) Names the membrane")));
    QVERIFY(doc.contains(QStringLiteral("6) Disagree")));
    QVERIFY(doc.contains(QStringLiteral("____Organ")));
    QCOMPARE(key(w), keyHead + entries);
    w->close();
}

// Create builds the next version with a new shuffle of the answers, and the key follows the print.
void TestQuizDocument::versionsShuffleAndKeyFollows()
{
    Globals::r = std::make_shared<QRandomGenerator>(41);
    auto q = newQuiz();
    const QStringList answers{
        QStringLiteral("Ribosome"), QString(), QStringLiteral("Golgi body"), QStringLiteral("Vacuole"),
        QStringLiteral("Lysosome"), QString(), QStringLiteral("Nucleolus")};
    add(*q, 0, QStringLiteral("Which makes proteins?"), answers, QStringLiteral("1,0,0,0,0,0,0"));
    add(*q, 0, QStringLiteral("No answers were written for this one."), {}, QStringLiteral("x,x,x,x,x,x,x"));
    add(*q, 5, QStringLiteral("Describe a cell."));
    sequence(*q);
    q->setBooleanParams(7, true);
    printerRTFScrn *w = open(q, 1);
    const QRegularExpression lines(QStringLiteral("\\n([A-G])\\) ([A-Za-z ]+)"));
    auto printed = [&] {
        QStringList order;
        for (auto it = lines.globalMatch(text(w)); it.hasNext();) {
            const auto m = it.next();
            order << m.captured(1) + m.captured(2);
        }
        return order;
    };
    auto keyLetter = [&] {
        const QString k = key(w);
        const QRegularExpression first(QStringLiteral("\\nQuestion #1: ([A-G])\\n"));
        return first.match(k).captured(1);
    };
    const QStringList a = printed();
    // The five answers with text, each once, lettered A to E; the empty fields print nothing.
    QCOMPARE(a.size(), 5);
    QStringList texts, letters;
    for (const QString &s : a) {
        letters << s.left(1);
        texts << s.mid(1);
    }
    QCOMPARE(letters, (QStringList{"A", "B", "C", "D", "E"}));
    texts.sort();
    QCOMPARE(texts, (QStringList{"Golgi body", "Lysosome", "Nucleolus", "Ribosome", "Vacuole"}));
    // A question without answer text prints none and the build goes on to the next.
    QVERIFY(text(w).contains(QStringLiteral("Question #3: Describe a cell.")));
    QString letter = keyLetter();
    QVERIFY(a.contains(letter + QStringLiteral("Ribosome")));
    QVERIFY(key(w).contains(QStringLiteral("\nQuestion #2: \nQuestion #3: *essay\n")));

    click(w->displayTypeBtn(0));
    QStringList next;
    for (int i = 0; i < 5 && (next.isEmpty() || next == a); ++i) {
        press(w->newVersBtn());
        next = printed();
    }
    QVERIFY(text(w).startsWith(QStringLiteral("Biology Unit 3   (Version ")));
    QVERIFY(next != a);
    letter = keyLetter();
    QVERIFY2(next.contains(letter + QStringLiteral("Ribosome")), qPrintable(next.join(u',') + u' ' + letter));
    QVERIFY(key(w).contains(QStringLiteral("(Version ") + w->versionLetter() + u')'));

    // The same seed gives the same versions.
    Globals::r = std::make_shared<QRandomGenerator>(41);
    printerRTFScrn *again = open(q, 1);
    const QStringList repeat = [&] {
        QStringList order;
        for (auto it = lines.globalMatch(text(again)); it.hasNext();) {
            const auto m = it.next();
            order << m.captured(1) + m.captured(2);
        }
        return order;
    }();
    QCOMPARE(repeat, a);
    again->close();
    w->close();
}

// Where the key and the paper differ, for a paper of choice questions "Pick k" whose right
// answer is "Right k" and of matching items whose answers are in items; empty when they agree.
static QString keyDisagreement(const QString &paper, const QString &key, const QList<std::pair<int, QString>> &items)
{
    QHash<int, QString> entries;
    const QRegularExpression line(QStringLiteral("(?:^|\\n)Question #(\\d+): ([^\\n]*)"));
    for (auto it = line.globalMatch(key); it.hasNext();) {
        const auto m = it.next();
        entries.insert(m.captured(1).toInt(), m.captured(2));
    }
    QString out;
    const QRegularExpression question(QStringLiteral("Question #(\\d+): Pick (\\d+)\\?([^#]*)"));
    int checked = 0;
    for (auto it = question.globalMatch(paper); it.hasNext(); ++checked) {
        const auto m = it.next();
        const QRegularExpression right(QStringLiteral("\\n([A-G])\\) Right ") + m.captured(2) + QStringLiteral("\\n"));
        const QString printed = right.match(m.captured(3)).captured(1);
        if (printed.isEmpty() || entries.value(m.captured(1).toInt()) != printed)
            out += QStringLiteral("question %1 prints %2, the key says %3; ")
                       .arg(m.captured(1), printed, entries.value(m.captured(1).toInt()));
    }
    if (checked == 0)
        out += QStringLiteral("no choice question printed; ");
    for (const auto &[number, answer] : items) {
        const QString letter = entries.value(number);
        if (!QRegularExpression(QStringLiteral("(?<![A-Z])") + letter + QStringLiteral("\\) ") + answer +
                                QStringLiteral("\\n"))
                 .match(paper)
                 .hasMatch())
            out += QStringLiteral("item %1 keyed %2 does not print %3 there; ").arg(number).arg(letter, answer);
    }
    return out;
}

// A version letter names one paper: every build under it lays out the draw of its first
// whole-quiz build, so the key shown for it is the key of the paper printed under it.
void TestQuizDocument::versionLetterNamesOnePaper()
{
    Globals::r = std::make_shared<QRandomGenerator>(2024);
    auto q = newQuiz();
    add(*q, 2, QStringLiteral("Frog"), {QStringLiteral("amphibian")}, QStringLiteral("A"));
    q->setQuizFlds(3, QStringLiteral("First Match"));
    add(*q, 2, QStringLiteral("Robin"), {QStringLiteral("bird")}, QStringLiteral("B"));
    add(*q, 2, QStringLiteral("Snake"), {QStringLiteral("reptile")}, QStringLiteral("C"));
    q->setQuizFlds(3, QStringLiteral("Last Match"));
    q->setQuizFlds(2, QStringLiteral("fish\tinsect"));
    for (int k = 1; k <= 7; ++k)
        add(*q, 0, QStringLiteral("Pick %1?").arg(k),
            {QStringLiteral("Right %1").arg(k), QStringLiteral("Wrong %1 one").arg(k),
             QStringLiteral("Wrong %1 two").arg(k), QStringLiteral("Wrong %1 three").arg(k)},
            QStringLiteral("1,0,0,0,x,x,x"));
    add(*q, 10, QStringLiteral("Order by size."), {}, QStringLiteral("Atom\tCell\tOrgan\tBody"));
    // Eight of the eleven, chosen at random, with the answers in a random order.
    q->myParams.giveMethod = 1;
    q->myParams.randomTot = 7;
    q->setBooleanParams(7, true);
    // The group is given first; its items key the first three lines.
    const QList<std::pair<int, QString>> items{
        {1, QStringLiteral("amphibian")}, {2, QStringLiteral("bird")}, {3, QStringLiteral("reptile")}};
    printerRTFScrn *w = open(q, 1);
    const QString paperA = text(w);
    const QString keyA = key(w);
    QCOMPARE(keyDisagreement(paperA, keyA, items), QString());

    press(w->newVersBtn());
    const QString paperB = text(w);
    QVERIFY(paperB.startsWith(QStringLiteral("Biology Unit 3   (Version B)")));
    QVERIFY(paperB.mid(40) != paperA.mid(40));
    const QString keyB = key(w);
    QVERIFY(keyB.contains(QStringLiteral("(Version B)")));
    QCOMPARE(keyDisagreement(paperB, keyB, items), QString());
    // The whole quiz again, and Apply, lay out Version B's paper once more, and its key stays.
    choose(w->displayTypeBtn(0));
    QCOMPARE(text(w), paperB);
    QCOMPARE(key(w), keyB);
    w->includeChecks(2)->setChecked(true);
    click(w->applyBtn());
    QCOMPARE(text(w), paperB);
    QCOMPARE(keyDisagreement(text(w), key(w), items), QString());
    QCOMPARE(key(w), keyB);
    // Without answers and with them again: still the same draw.
    w->includeChecks(0)->setChecked(false);
    click(w->applyBtn());
    w->includeChecks(0)->setChecked(true);
    click(w->applyBtn());
    QCOMPARE(text(w), paperB);

    // Create draws anew under the next letter.
    press(w->newVersBtn());
    const QString paperC = text(w);
    QVERIFY(paperC.startsWith(QStringLiteral("Biology Unit 3   (Version C)")));
    QVERIFY(paperC.mid(40) != paperB.mid(40));
    const QString keyC = key(w);
    QCOMPARE(keyDisagreement(paperC, keyC, items), QString());
    choose(w->displayTypeBtn(0));
    QCOMPARE(text(w), paperC);
    w->close();

    // A window on the editor's filtered view lays out its list; the whole quiz after it is
    // Version A's draw, laid out again by every later build.
    printerRTFScrn *filtered = open(q, 1, QString(), {5, 4});
    QVERIFY(text(filtered).indexOf(QStringLiteral("Pick 3?")) < text(filtered).indexOf(QStringLiteral("Pick 2?")));
    QCOMPARE(int(text(filtered).count(QStringLiteral("Pick "))), 2);
    click(filtered->applyBtn());
    const QString whole = text(filtered);
    QCOMPARE(int(whole.count(QStringLiteral("Question #"))), 5);
    QCOMPARE(keyDisagreement(whole, key(filtered), items), QString());
    choose(filtered->displayTypeBtn(0));
    QCOMPARE(text(filtered), whole);
    filtered->close();
}

void TestQuizDocument::matchingColumnsAndKey()
{
    Globals::r = std::make_shared<QRandomGenerator>(7);
    auto q = newQuiz();
    add(*q, 3, QStringLiteral("Warm-up"), {QStringLiteral("ok")});
    const QString longItem(84, u'x');
    add(*q, 2, QStringLiteral("Frog"), {QStringLiteral("amphibian")}, QStringLiteral("A"));
    q->setQuizFlds(3, QStringLiteral("First Match"));
    q->setQuizFlds(5, QStringLiteral("Match each animal with its class."));
    add(*q, 2, QStringLiteral("Snake"), {QString()}, QStringLiteral("c")); // no answer of its own
    add(*q, 2, longItem, {QStringLiteral("bird")}, QStringLiteral("Q"));   // names no answer
    add(*q, 2, QStringLiteral("Robin"), {QStringLiteral("reptile")}, QStringLiteral("B"));
    q->setQuizFlds(3, QStringLiteral("Last Match"));
    q->setQuizFlds(2, QStringLiteral("fish\tinsect"));
    add(*q, 5, QStringLiteral("After the group"));
    sequence(*q);
    printerRTFScrn *w = open(q, 1);
    const QString doc = text(w);
    QVERIFY2(doc.contains(QStringLiteral("\n\nMatch each animal with its class.\n\n____Frog") + QString(76, u' ')),
             qPrintable(doc));
    // The long item gets no blanks before its column; the extra answers stand 97 blanks in.
    QVERIFY(QRegularExpression(QStringLiteral("\\n____x{84}C\\) ")).match(doc).hasMatch());
    QCOMPARE(int(doc.count(QRegularExpression(QStringLiteral("\\n {97}E\\) \\w+\\n")))), 1);
    // The question after the group counts every item of it.
    QVERIFY(doc.contains(QStringLiteral("\n\n\nQuestion #6: After the group")));
    // Each key letter is the printed letter of the item's answer (labels: amphibian A, bird B, reptile C;
    // the extra answers by position, E and F); a label naming no answer keys "?".
    const QString k = key(w);
    const QRegularExpression entry(QStringLiteral("Question #(\\d): ([^\\n]*)\\n"));
    QStringList keyed;
    for (auto it = entry.globalMatch(k); it.hasNext();)
        keyed << it.next().captured(2);
    QCOMPARE(keyed.size(), 6);
    QCOMPARE(keyed.at(0), QStringLiteral("ok"));
    QCOMPARE(keyed.at(3), QStringLiteral("?"));
    QCOMPARE(keyed.at(5), QStringLiteral("*essay"));
    const QStringList expected{QStringLiteral("amphibian"), QStringLiteral("reptile"), QString(),
                               QStringLiteral("bird")};
    for (int item : {0, 1, 3}) {
        const QString pattern = QStringLiteral("(?<![A-Z])") + keyed.at(1 + item) + QStringLiteral("\\) ") +
                                expected.at(item) + QStringLiteral("\\n");
        QVERIFY2(QRegularExpression(pattern).match(doc).hasMatch(), qPrintable(pattern));
    }
    w->close();
}

// A group whose items carry the numbers the editor gave them ("3) ") prints each item
// under its number on that paper, once, in both versions, on paper, in the key and in the
// exported file; the quiz keeps its texts.
void TestQuizDocument::matchItemsNumberedOnceOnPaperKeyAndExport()
{
    Globals::r = std::make_shared<QRandomGenerator>(5);
    auto q = newQuiz();
    add(*q, 3, QStringLiteral("Name the gas plants give off."), {QStringLiteral("oxygen")});
    add(*q, 3, QStringLiteral("Name the green pigment."), {QStringLiteral("chlorophyll")});
    // The texts as the editor writes them (numbered when the group stood further down the
    // quiz), then one typed without the number and one whose number runs into the text.
    const QList<std::pair<QString, QString>> items{{QStringLiteral("12) Chlorophyll"), QStringLiteral("pigment")},
                                                   {QStringLiteral("13) Glucose"), QStringLiteral("sugar")},
                                                   {QStringLiteral("Water"), QStringLiteral("solvent")},
                                                   {QStringLiteral("6)Starch"), QStringLiteral("store")}};
    for (int i = 0; i < items.size(); ++i) {
        add(*q, 2, items[i].first, {items[i].second}, MatchLabels::label(i));
        if (i == 0)
            q->setQuizFlds(3, QStringLiteral("First Match"));
    }
    q->setQuizFlds(3, QStringLiteral("Last Match"));
    add(*q, 5, QStringLiteral("Explain photosynthesis."));
    q->myParams.giveMethod = 1;
    q->myParams.randomTot = quint16(q->getTotalQs());
    const QStringList stored{QStringLiteral("12) Chlorophyll"), QStringLiteral("13) Glucose"), QStringLiteral("Water"),
                             QStringLiteral("6)Starch")};
    printerRTFScrn *w = open(q, 1);
    QTemporaryDir dir;
    QStringList papers;
    for (const QString &letter : {QStringLiteral("A"), QStringLiteral("B")}) {
        if (letter == u"B")
            press(w->newVersBtn());
        const QString pdf = dir.filePath(letter + QStringLiteral(".pdf"));
        printToPdf(w, pdf);
        const QString paper =
            PrintChecks::toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        papers << paper;
        const QRegularExpression itemLine(QStringLiteral("____(?:(\\d+)\\) )?(Chlorophyll|Glucose|Water|6\\)Starch) +"
                                                         "([A-Z])\\) (\\w+)"));
        QHash<QString, int> numberOf;   // item -> its printed number, -1 for none
        QHash<QString, QString> column; // letter -> the answer printed under it
        for (auto it = itemLine.globalMatch(paper); it.hasNext();) {
            const auto m = it.next();
            numberOf.insert(m.captured(2), m.captured(1).isEmpty() ? -1 : m.captured(1).toInt());
            column.insert(m.captured(3), m.captured(4));
        }
        QVERIFY2(numberOf.size() == 4, qPrintable(paper));
        // The numbered items follow each other; what was typed without the number stays so.
        const int first = numberOf.value(QStringLiteral("Chlorophyll"));
        QVERIFY2(first >= 1, qPrintable(paper));
        QCOMPARE(numberOf.value(QStringLiteral("Glucose")), first + 1);
        QCOMPARE(numberOf.value(QStringLiteral("Water")), -1);
        QCOMPARE(numberOf.value(QStringLiteral("6)Starch")), -1);
        // Each number stands once: the headings count every item of the group, and no
        // number repeats another beside it.
        QList<int> numbers;
        const QRegularExpression numbered(QStringLiteral("(?:Question #(\\d+):|____(\\d+)\\) )"));
        for (auto it = numbered.globalMatch(paper); it.hasNext();) {
            const auto m = it.next();
            numbers << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
        }
        std::sort(numbers.begin(), numbers.end());
        QList<int> expected;
        for (int n = 1; n <= 7; ++n)
            if (n != first + 2 && n != first + 3)
                expected << n;
        QCOMPARE(numbers, expected);
        QVERIFY2(!QRegularExpression(QStringLiteral("\\d\\) *\\d+\\)")).match(paper).hasMatch(), qPrintable(paper));
        // The key names each numbered item by its printed number and the letter of its answer.
        const QString k = key(w);
        const QString printedKey = [&] {
            const QString keyPdf = dir.filePath(letter + QStringLiteral(" key.pdf"));
            printToPdf(w, keyPdf);
            return PrintChecks::toolOutput(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-layout"), keyPdf, QStringLiteral("-")});
        }();
        for (const auto &[item, answer, number] :
             {std::tuple{QStringLiteral("Chlorophyll"), QStringLiteral("pigment"), first},
              std::tuple{QStringLiteral("Glucose"), QStringLiteral("sugar"), first + 1},
              std::tuple{QStringLiteral("Water"), QStringLiteral("solvent"), first + 2}}) {
            const QRegularExpression entry(QStringLiteral("Question #%1: ([A-Z])\\n").arg(number));
            const QString keyed = entry.match(printedKey).captured(1);
            QVERIFY2(!keyed.isEmpty() && column.value(keyed) == answer,
                     qPrintable(QStringLiteral("%1 is number %2, keyed %3: %4").arg(item).arg(number).arg(keyed, k)));
        }
        choose(w->displayTypeBtn(0));

        // The exported paper numbers the items as the printed one does (unrtf writes a run of blanks as one).
        const QString rtf = dir.filePath(letter + QStringLiteral(".rtf"));
        env->prompter.queuePath(rtf);
        press(w->findChild<newCnvBtn *>(QStringLiteral("exportRTFBtn")));
        const QString back = PrintChecks::toolOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf});
        QVERIFY2(back.contains(QStringLiteral("____%1) Chlorophyll ").arg(first)) &&
                     back.contains(QStringLiteral("____%1) Glucose ").arg(first + 1)) &&
                     back.contains(QStringLiteral("____Water ")) && back.contains(QStringLiteral("____6)Starch ")),
                 qPrintable(back));
    }
    QVERIFY(papers.at(0) != papers.at(1));
    w->close();
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(q->getQuizFldTextByIndex(2 + i, 0, true), stored.at(i));
}

// The page (from 0) on which the first paragraph holding text starts, and the page of the
// first picture after it.
static int pageOf(const QTextBlock &b)
{
    return int((b.layout()->position().y() + b.layout()->lineAt(0).y()) / b.document()->pageSize().height());
}

static std::pair<int, int> pagesOf(const QTextDocument *td, const QString &text)
{
    QTextBlock b = td->begin();
    while (b.isValid() && !b.text().contains(text))
        b = b.next();
    if (!b.isValid())
        return {-1, -1};
    const int page = pageOf(b);
    while (b.isValid() && !b.text().contains(QChar::ObjectReplacementCharacter))
        b = b.next();
    return {page, b.isValid() ? pageOf(b) : -1};
}

void TestQuizDocument::picturesAndExplanations()
{
    const QString media = MediaFiles::mediaFolder();
    QVERIFY(savePicture(QStringLiteral("cell.png"), QSize(1920, 2880), Qt::darkGreen)); // 20 x 30 inches at 96 dpi
    QVERIFY(savePicture(QStringLiteral("leaf.jpg"), QSize(96, 48), Qt::red));
    QFile(media + QStringLiteral("/chime.wav")).open(QIODevice::WriteOnly);
    QVERIFY(savePicture(QStringLiteral("../outside.png"), QSize(96, 48), Qt::red));
    {
        // A PDF picture: its first page, 3 by 2 inches, prints at that size.
        QPdfWriter pdf(media + QStringLiteral("/diagram.pdf"));
        pdf.setPageSize(QPageSize(QSizeF(3, 2), QPageSize::Inch));
        QPainter g(&pdf);
        g.fillRect(QRect(0, 0, pdf.width() / 2, pdf.height() / 2), Qt::black);
    }

    auto q = newQuiz();
    add(*q, 5, QStringLiteral("Label the cell."));
    q->setMediaNames(QStringLiteral("cell.png^^\tchime.wav\tleaf.jpg\tdiagram.pdf\tmissing.png"));
    q->setExplData(Rtf::fromPlainText(QStringLiteral("Cells have walls.")));
    add(*q, 4, QStringLiteral("Name the gas."), {QStringLiteral("oxygen")});
    q->setMediaNames(QStringLiteral("../outside.png"));
    q->setExplData(Rtf::fromPlainText(QStringLiteral("Plants release it.")));
    sequence(*q);
    printerRTFScrn *w = open(q, 1);
    QVERIFY(!text(w).contains(QStringLiteral("Explanation #"))); // not included at first
    w->includeChecks(2)->setChecked(true);
    click(w->applyBtn());
    screenshot(w, QStringLiteral("quizDocumentPictures"));
    const QString doc = text(w);
    const QChar object(QChar::ObjectReplacementCharacter);
    QVERIFY2(doc.contains(QStringLiteral("Label the cell.\n\n\n\n\n") + object + object + object +
                          QStringLiteral("\n\nExplanation #1: Cells have walls.")),
             qPrintable(doc));
    // A short answer's label follows directly; a name leading out of the media folder shows nothing.
    QVERIFY(doc.contains(QStringLiteral("Name the gas.\n\n\n\n\nExplanation #2: Plants release it.")));

    QList<QTextImageFormat> pictures;
    const QTextDocument *td = w->mainTA()->getDoc()->textDocument();
    for (QTextBlock b = td->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat();
    QCOMPARE(pictures.size(), 3);
    // The large picture is shrunk, keeping its shape, to leave room on the page's 10 inches for
    // its question and the pictures on the line under it; the small one (1 inch wide) and the
    // PDF's page keep their sizes, and the question stands with all three on the page after
    // the header, which leaves them too little room.
    const double inch = pictures.at(1).width();
    const double cellHeight = pictures.at(0).height() / inch;
    QVERIFY2(cellHeight > 6 && cellHeight < 10 - 2 - 0.5, qPrintable(QString::number(cellHeight)));
    QVERIFY(qAbs(pictures.at(0).width() / pictures.at(0).height() - 2.0 / 3) < 0.01);
    QCOMPARE(pagesOf(td, QStringLiteral("Label the cell.")), std::make_pair(1, 1));
    QTextBlock pictureLine = td->findBlock(doc.indexOf(object));
    QCOMPARE(pageOf(pictureLine), 1);
    QCOMPARE(pictureLine.layout()->lineCount(), 2);
    QCOMPARE(
        int((pictureLine.layout()->position().y() + pictureLine.layout()->lineAt(1).y()) / td->pageSize().height()), 1);
    QVERIFY2(
        qAbs(pictures.at(2).width() / inch - 3.0) < 0.02 && qAbs(pictures.at(2).height() / inch - 2.0) < 0.02,
        qPrintable(QStringLiteral("%1 x %2").arg(pictures.at(2).width() / inch).arg(pictures.at(2).height() / inch)));
    w->close();
}

// The text of page n (from 1) of a printed PDF.
static QString pdfPage(const QString &pdf, int page)
{
    return PrintChecks::toolOutput(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                    QString::number(page), pdf, QStringLiteral("-")});
}

// Each picture of a printed PDF as "page:width x height" in its own pixels, with the height it
// is drawn at in inches.
static QList<std::pair<QString, double>> pdfPictures(const QString &pdf)
{
    QList<std::pair<QString, double>> pictures;
    const QStringList rows = PrintChecks::toolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                 .split(u'\n', Qt::SkipEmptyParts)
                                 .mid(2);
    for (const QString &row : rows) {
        const QStringList cells = row.simplified().split(u' ');
        if (cells.size() > 13 && cells.at(2) == u"image")
            pictures.append({cells.at(0) + u':' + cells.at(3) + u'x' + cells.at(4),
                             cells.at(4).toDouble() / cells.at(13).toDouble()});
    }
    return pictures;
}

// A question stands on one page with its pictures. One that does not fit on what is left of
// its page moves to the next with them; a picture that fits a page alone but not with its
// question's text is drawn smaller, leaving the text its room; a question whose text leaves
// less than an inch of a page starts at the top of one and its picture runs on.
void TestQuizDocument::pictureStaysWithItsQuestion()
{
    QVERIFY(savePicture(QStringLiteral("heart.png"), QSize(480, 672), Qt::darkBlue)); // 5 x 7 inches at 96 dpi
    QVERIFY(savePicture(QStringLiteral("spine.png"), QSize(300, 1100), Qt::darkRed)); // 11.5 inches high
    QVERIFY(savePicture(QStringLiteral("lung.png"), QSize(480, 480), Qt::darkGreen)); // 5 x 5 inches

    auto q = newQuiz();
    for (int i = 1; i <= 3; ++i)
        add(*q, 3, QStringLiteral("Filler question %1.").arg(i), {QStringLiteral("x")});
    add(*q, 5,
        QStringLiteral("Long question with a picture: describe the heart drawn below, naming every chamber, "
                       "every valve and the vessels that carry the blood in and out of it, in full sentences."));
    q->setMediaNames(QStringLiteral("heart.png"));
    add(*q, 5, QStringLiteral("Right after the heart."));
    add(*q, 0, QStringLiteral("Spine question: which part of the spine drawn below carries the most weight?"),
        {QStringLiteral("Cervical"), QStringLiteral("Thoracic"), QStringLiteral("Lumbar"), QStringLiteral("Sacral")},
        QStringLiteral("0,0,1,0,x,x,x"));
    q->setMediaNames(QStringLiteral("spine.png"));
    QStringList lines;
    for (int i = 1; i <= 44; ++i)
        lines << QStringLiteral("Line %1 of the lung question.").arg(i);
    add(*q, 5, QStringLiteral("Lung question.\n") + lines.join(u'\n'));
    q->setMediaNames(QStringLiteral("lung.png"));
    add(*q, 5, QStringLiteral("Last question."));
    sequence(*q);
    printerRTFScrn *w = open(q, 1);
    const QTextDocument *td = w->mainTA()->getDoc()->textDocument();
    // The fillers take the first page's top; the heart question and its picture stand together on the second.
    QCOMPARE(pagesOf(td, QStringLiteral("Filler question 3.")).first, 0);
    const auto heart = pagesOf(td, QStringLiteral("Long question with a picture"));
    QCOMPARE(heart, std::make_pair(1, 1));
    // The spine fits the page's 10 inches alone but not with its question: it is drawn shorter.
    const auto spine = pagesOf(td, QStringLiteral("Spine question"));
    QCOMPARE(spine.second, spine.first);
    // The lung question's text fills nearly a page: it starts at the top of one (nothing but
    // empty lines above it there) and its picture, at its own size, runs on to the next.
    const auto lung = pagesOf(td, QStringLiteral("Lung question."));
    QCOMPARE(lung.second, lung.first + 1);
    for (QTextBlock b = td->begin(); !b.text().contains(QStringLiteral("Lung question.")); b = b.next())
        QVERIFY2(pageOf(b) < lung.first || b.text().isEmpty(), qPrintable(b.text()));
    screenshot(w, QStringLiteral("quizDocumentPictureMoves"));

    // Printed, the pages hold the same: each page's text and pictures read back from the PDF.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pictures.pdf"));
    printToPdf(w, pdf);
    QVERIFY(pdfPage(pdf, 1).contains(QStringLiteral("Filler question 3.")));
    QVERIFY2(!pdfPage(pdf, 1).contains(QStringLiteral("Long question")), qPrintable(pdfPage(pdf, 1)));
    QVERIFY(pdfPage(pdf, 2).trimmed().startsWith(QStringLiteral("Question #4: Long question with a picture")));
    const QString spinePage = pdfPage(pdf, spine.first + 1);
    QVERIFY2(spinePage.contains(QStringLiteral("Question #6: Spine question")) &&
                 spinePage.contains(QStringLiteral("D) Sacral")),
             qPrintable(spinePage));
    QVERIFY(pdfPage(pdf, lung.first + 1).trimmed().startsWith(QStringLiteral("Question #7: Lung question.")));
    // pdfimages lists each picture with its page and the height it is drawn at.
    const auto pictures = pdfPictures(pdf);
    QStringList placed;
    for (const auto &p : pictures)
        placed << p.first;
    QCOMPARE(placed, (QStringList{QStringLiteral("2:480x672"), QStringLiteral("%1:300x1100").arg(spine.first + 1),
                                  QStringLiteral("%1:480x480").arg(lung.first + 2)}));
    QVERIFY2(qAbs(pictures.at(0).second - 7) < 0.05, qPrintable(QString::number(pictures.at(0).second)));
    QVERIFY2(pictures.at(1).second > 8 && pictures.at(1).second < 9.6,
             qPrintable(QString::number(pictures.at(1).second)));
    QVERIFY2(qAbs(pictures.at(2).second - 5) < 0.05, qPrintable(QString::number(pictures.at(2).second)));
    // Drawn, the spine's page shows the question at the top and the whole picture under it,
    // above the bottom margin and the page number.
    const QString folder = QFileInfo(screenshot(w, QStringLiteral("quizDocumentPictureMoves"))).absolutePath();
    const QString drawn = folder + QStringLiteral("/spinePage");
    PrintChecks::toolOutput(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), QStringLiteral("-f"),
                             QString::number(spine.first + 1), QStringLiteral("-l"), QString::number(spine.first + 1),
                             QStringLiteral("-singlefile"), pdf, drawn});
    const QImage page(drawn + QStringLiteral(".png"));
    QCOMPARE(page.size(), QSize(340, 440)); // 8.5 x 11 inches at 40 dpi
    QRect red;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 100 && c.green() < 40 && c.blue() < 40)
                red |= QRect(x, y, 1, 1);
        }
    QVERIFY2(red.top() > 20 + 4 * 6 && red.bottom() <= 420 && red.height() > 8 * 40,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));

    // New margins lay the pages out again, each picture sized anew for them; undone, as before.
    w->mainTA()->setMargins(0.5, 0.5, 1.5, 0.5);
    QCOMPARE(pagesOf(td, QStringLiteral("Long question with a picture")), std::make_pair(1, 1));
    const auto narrower = pagesOf(td, QStringLiteral("Spine question"));
    QCOMPARE(narrower.second, narrower.first);
    w->mainTA()->undo();
    QCOMPARE(pagesOf(td, QStringLiteral("Long question with a picture")), heart);
    QCOMPARE(pagesOf(td, QStringLiteral("Spine question")), spine);
    QCOMPARE(pagesOf(td, QStringLiteral("Lung question.")), lung);
    w->close();
}

// A question without pictures stands on one page too: its heading and every answer on the
// page where it starts, or all of them on the next one, never the page's foot between them.
void TestQuizDocument::questionStaysWhole()
{
    const int count = 15;
    auto q = choiceQuiz(count, 7);
    printerRTFScrn *w = open(q, 1);
    screenshot(w, QStringLiteral("quizDocumentWholeQuestions"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("whole.pdf"));
    printToPdf(w, pdf);
    const QRegularExpression pagesLine(QStringLiteral("Pages:\\s+(\\d+)"));
    const int pages = pagesLine.match(PrintChecks::toolOutput(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
    QVERIFY(pages >= 3);
    QStringList printed;
    for (int page = 1; page <= pages; ++page)
        printed << pdfPage(pdf, page);
    const auto pageWith = [&](const QString &text) {
        QList<int> found;
        for (int page = 0; page < pages; ++page)
            if (printed.at(page).contains(text))
                found << page + 1;
        return found;
    };
    for (int k = 1; k <= count; ++k) {
        const QList<int> heading = pageWith(QStringLiteral("Question #%1: ").arg(k));
        QCOMPARE(heading.size(), 1);
        for (int a = 1; a <= 7; ++a)
            QVERIFY2(
                pageWith(QStringLiteral("Answer %1.%2 ").arg(k).arg(a)) == heading,
                qPrintable(
                    QStringLiteral("question %1, answer %2, heading on page %3").arg(k).arg(a).arg(heading.value(0))));
    }
    // Each page but the last is filled to within one question of its foot.
    for (int page = 1; page < pages; ++page)
        QVERIFY2(printed.at(page - 1).count(QStringLiteral("Question #")) >= 4, qPrintable(printed.at(page - 1)));
    PrintChecks::toolOutput(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf,
                             QFileInfo(screenshot(w, QStringLiteral("quizDocumentWholeQuestions"))).absolutePath() +
                                 QStringLiteral("/wholeQuestions")});
    w->close();
}

// A long test whose questions move to later pages is shown and printed whole: no line after
// the first question moved is left out.
void TestQuizDocument::printsEveryLine()
{
    QVERIFY(savePicture(QStringLiteral("dot.png"), QSize(96, 96), Qt::darkBlue));
    const int count = 40;
    auto q = choiceQuiz(count, 5, QStringLiteral("dot.png"));
    printerRTFScrn *w = open(q, 1);
    const QTextDocument *td = w->mainTA()->getDoc()->textDocument();
    for (QTextBlock b = td->begin(); b.isValid(); b = b.next())
        QVERIFY2(b.text().isEmpty() || b.layout()->lineCount() > 0, qPrintable(b.text()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("every line.pdf"));
    printToPdf(w, pdf);
    const QString printed = PrintChecks::toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (int k = 1; k <= count; ++k)
        QVERIFY2(printed.contains(QStringLiteral("Answer %1.5 ").arg(k)), qPrintable(QString::number(k)));
    QCOMPARE(pdfPictures(pdf).size(), count);
    w->close();
}

void TestQuizDocument::printsPageNumbers()
{
    auto q = newQuiz();
    for (int i = 1; i <= 30; ++i)
        add(*q, 3, QStringLiteral("Short answer %1").arg(i), {QStringLiteral("x")});
    sequence(*q);
    printerRTFScrn *w = open(q);
    QVERIFY(w->mainTA()->pageCount() >= 2);
    screenshot(w, QStringLiteral("quizDocumentFooter"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("test.pdf"));
    printToPdf(w, pdf);
    const QString printed = PrintChecks::toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(printed.contains(QStringLiteral("Page 1")) && printed.contains(QStringLiteral("Page 2")),
             qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Short answer 30")));
    // The footer starts 0.75 inch left of the right margin, its baseline 0.15 inch under the bottom one.
    const QString boxes =
        PrintChecks::toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">Page</word>"));
    const QRegularExpressionMatch m = word.match(boxes);
    QVERIFY2(m.hasMatch(), qPrintable(boxes.left(600)));
    QVERIFY2(qAbs(m.captured(1).toDouble() - 7.25 * 72) < 2, qPrintable(m.captured(0)));
    const double yMin = m.captured(2).toDouble(), yMax = m.captured(3).toDouble();
    QVERIFY2(yMin < 10.65 * 72 && yMax > 10.65 * 72 - 1 && yMax - yMin < 20, qPrintable(m.captured(0)));
    w->close();
}

void TestQuizDocument::exportsRtf()
{
    // The same picture twice: the two print side by side, and the file holds both.
    QVERIFY(savePicture(QStringLiteral("whale.png"), QSize(96, 48), Qt::blue));
    auto q = newQuiz();
    add(*q, 0, QStringLiteral("Which is a mammal?"), {QStringLiteral("Shark"), QStringLiteral("Whale")},
        QStringLiteral("0,1,x,x,x,x,x"));
    q->setMediaNames(QStringLiteral("whale.png\twhale.png"));
    add(*q, 7, QStringLiteral("Rate the unit."), {QStringLiteral("Great"), QStringLiteral("Fine")});
    sequence(*q);
    printerRTFScrn *w = open(q, 1);
    QTemporaryDir dir;
    const QString test = dir.filePath(QStringLiteral("Test.rtf"));
    env->prompter.queuePath(test);
    press(w->findChild<newCnvBtn *>(QStringLiteral("exportRTFBtn")));
    QCOMPARE(env->prompter.shown().last().kind, QStringLiteral("save"));
    QCOMPARE(env->prompter.shown().last().text, QStringLiteral("Export As RTF"));
    QCOMPARE(env->prompter.shown().last().detail, QStringLiteral("Biology Unit 3.rtf"));
    QFile raw(test);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray rtf = raw.readAll();
    QVERIFY(rtf.contains("Biology Unit 3   (Version A)"));
    QCOMPARE(rtf.count("{\\pict\\pngblip"), 2);
    // unrtf writes each run of blanks as one.
    const QString back = PrintChecks::toolOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), test});
    for (const char *line : {"Biology Unit 3 (Version A)", "Student Name: _________________________________ Date: ",
                             "Question #1: Which is a mammal?", "A) Shark", "B) Whale", "Question #2: Rate the unit.",
                             "1) Great", "2) Fine"})
        QVERIFY2(back.contains(QString::fromLatin1(line)), line);

    // The key view is exported the same way, under the same suggested name.
    key(w);
    const QString keyFile = dir.filePath(QStringLiteral("Key.rtf"));
    env->prompter.queuePath(keyFile);
    chooseMenu(w, QStringLiteral("FileExportNames"));
    QCOMPARE(env->prompter.shown().last().detail, QStringLiteral("Biology Unit 3.rtf"));
    const QString keyBack = PrintChecks::toolOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), keyFile});
    for (const char *line : {"Biology Unit 3 Answer Key.", "(Version A)", "Question #1: B", "Question #2: *surv"})
        QVERIFY2(keyBack.contains(QString::fromLatin1(line)), line);

    // A file that cannot be written says so in the program's words, and the old file stays whole.
    const QByteArray before = [&] {
        QFile f(keyFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    env->prompter.queuePath(dir.filePath(QStringLiteral("no such folder/Key.rtf")));
    chooseMenu(w, QStringLiteral("FileExportNames"));
    QCOMPARE(env->prompter.shown().last().kind, QStringLiteral("alert"));
    QCOMPARE(env->prompter.shown().last().text, QStringLiteral("There was an error exporting the file."));
    QFile f(keyFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Cancelled: nothing written, nothing shown.
    const qsizetype shown = env->prompter.shown().size();
    env->prompter.queuePath(QString());
    chooseMenu(w, QStringLiteral("FileExportNames"));
    QCOMPARE(env->prompter.shown().size(), shown + 1);
    w->close();
}

// A quiz of all eleven kinds with a picture and a matching group, printed as Versions A
// and B with their keys; the pages are kept as PNG files under the build folder's
// screenshots/printed to be looked at beside their keys.
void TestQuizDocument::allKindsPrintedAsTwoVersionsWithKeys()
{
    Globals::r = std::make_shared<QRandomGenerator>(11);
    {
        QImage cell(360, 240, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter g(&cell);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(Qt::darkGreen, 6));
        g.setBrush(QColor(0xC8, 0xF0, 0xC8));
        g.drawEllipse(QRect(20, 20, 320, 200));
        g.setBrush(QColor(0x80, 0x40, 0xA0));
        g.drawEllipse(QRect(140, 80, 90, 70));
        g.setPen(Qt::black);
        QFont f = g.font();
        f.setPixelSize(22);
        g.setFont(f);
        g.drawText(QRect(0, 160, 360, 40), Qt::AlignCenter, QStringLiteral("nucleus?"));
        g.end();
        QVERIFY(QDir().mkpath(MediaFiles::mediaFolder()));
        QVERIFY(cell.save(MediaFiles::mediaFolder() + QStringLiteral("/cell drawing.png")));
    }
    auto q = newQuiz(QStringLiteral("Every Kind.vdr2"));
    add(*q, 0, QStringLiteral("Pick 1? The drawing shows which part of the cell?"),
        {QStringLiteral("Right 1"), QStringLiteral("Wall"), QStringLiteral("Membrane"), QStringLiteral("Vacuole")},
        QStringLiteral("1,0,0,0,x,x,x"));
    q->setMediaNames(QStringLiteral("cell drawing.png"));
    add(*q, 1, QStringLiteral("Which are plants?"),
        {QStringLiteral("Fern"), QStringLiteral("Moss"), QStringLiteral("Mushroom"), QStringLiteral("Yeast")},
        QStringLiteral("1,1,0,0,x,x,x"));
    add(*q, 2, QStringLiteral("Frog"), {QStringLiteral("amphibian")}, QStringLiteral("A"));
    q->setQuizFlds(3, QStringLiteral("First Match"));
    q->setQuizFlds(5, QStringLiteral("Match each animal with its class."));
    add(*q, 2, QStringLiteral("Robin"), {QStringLiteral("bird")}, QStringLiteral("B"));
    add(*q, 2, QStringLiteral("Snake"), {QStringLiteral("reptile")}, QStringLiteral("C"));
    q->setQuizFlds(3, QStringLiteral("Last Match"));
    q->setQuizFlds(2, QStringLiteral("fish\tinsect"));
    add(*q, 3, QStringLiteral("Name the powerhouse of the cell."),
        {QStringLiteral("mitochondria"), QStringLiteral("mitochondrion")});
    add(*q, 4, QStringLiteral("Name two gases plants use."),
        {QStringLiteral("carbon dioxide"), QStringLiteral("oxygen")});
    add(*q, 5, QStringLiteral("Describe a cell."));
    add(*q, 6, QStringLiteral("Explain osmosis."),
        {QStringLiteral("Names the membrane"), QStringLiteral("Says which way water moves"),
         QStringLiteral("Gives an example")});
    add(*q, 7, QStringLiteral("Rate the unit."),
        {QStringLiteral("Great"), QStringLiteral("Good"), QStringLiteral("Fair"), QStringLiteral("Poor")});
    add(*q, 8, QStringLiteral("What did you like?"),
        {QStringLiteral("Labs\tReading"), QStringLiteral("Videos\tQuizzes")});
    add(*q, 9, QStringLiteral("Any comments?"));
    add(*q, 10, QStringLiteral("Order by size."), {}, QStringLiteral("Atom\tCell\tOrgan\tBody"));
    // Every question, in a random order, with the answers in a random order.
    q->myParams.giveMethod = 1;
    q->myParams.randomTot = quint16(q->getTotalQs());
    q->setBooleanParams(7, true);
    printerRTFScrn *w = open(q, 1);
    const QString folder =
        QFileInfo(screenshot(w, QStringLiteral("allKindsVersionA"))).absolutePath() + QStringLiteral("/printed");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    // The matching group is given first: its items key the first three lines.
    const QList<std::pair<int, QString>> items{
        {1, QStringLiteral("amphibian")}, {2, QStringLiteral("bird")}, {3, QStringLiteral("reptile")}};
    auto printAs = [&](const QString &name) {
        const QString pdf = folder + u'/' + name + QStringLiteral(".pdf");
        printToPdf(w, pdf);
        PrintChecks::toolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("70"),
                                                             QStringLiteral("-png"), pdf, folder + u'/' + name});
        return PrintChecks::toolOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    };
    for (const QString &letter : {QStringLiteral("A"), QStringLiteral("B")}) {
        if (letter == u"B")
            press(w->newVersBtn());
        const QString paper = text(w);
        const QString printedPaper = printAs(QStringLiteral("Version ") + letter);
        const QString keyText = key(w);
        const QString printedKey = printAs(QStringLiteral("Version ") + letter + QStringLiteral(" key"));
        QVERIFY2(printedPaper.trimmed().startsWith(QStringLiteral("Every Kind")) &&
                     printedPaper.contains(QStringLiteral("(Version ") + letter + u')'),
                 qPrintable(printedPaper.left(200)));
        QVERIFY(printedPaper.contains(QStringLiteral("Question #11: ")));
        QVERIFY(printedKey.contains(QStringLiteral("(Version ") + letter + u')'));
        QCOMPARE(keyDisagreement(paper, keyText, items), QString());
        // The paper printed after its key is the one the key was made from.
        choose(w->displayTypeBtn(0));
        QCOMPARE(text(w), paper);
    }
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Version B key-1.png")));
    w->close();
}

// The exported file's name ends in ".rtf", whatever the save dialog returned; only a file
// of a name lengthened after the dialog closed is asked about before it is replaced.
void TestQuizDocument::exportedNameEndsInRtf_data()
{
    QTest::addColumn<QString>("chosen");   // the name the save dialog returns
    QTest::addColumn<QString>("existing"); // a file there before, empty for none
    QTest::addColumn<int>("answer");       // -1 no question; else the answer (3: Escape)
    QTest::addColumn<QString>("written");  // the file written, empty for none
    auto row = [](const char *tag, const char *chosen, const char *existing, int answer, const char *written) {
        QTest::newRow(tag) << QString::fromUtf8(chosen) << QString::fromUtf8(existing) << answer
                           << QString::fromUtf8(written);
    };
    row("no extension", "Key", "", -1, "Key.rtf");
    row("ends in .rtf", "Key.rtf", "", -1, "Key.rtf");
    row("ends in .RTF", "Key.RTF", "", -1, "Key.RTF");
    row("another extension", "Key.rtf.txt", "", -1, "Key.rtf.txt.rtf");
    row("a dot inside the name", "Unit 3.5 key", "", -1, "Unit 3.5 key.rtf");
    row("kept name, asked by the dialog", "Key.rtf", "Key.rtf", -1, "Key.rtf");
    row("chosen name exists, longer does not", "Key.rtf.txt", "Key.rtf.txt", -1, "Key.rtf.txt.rtf");
    row("longer name exists, Replace", "Unit 3.5 key", "Unit 3.5 key.rtf", Prompter::Action, "Unit 3.5 key.rtf");
    row("longer name exists, Cancel", "Key.rtf.txt", "Key.rtf.txt.rtf", Prompter::Cancel, "");
    row("longer name exists, Escape", "Key.rtf.txt", "Key.rtf.txt.rtf", 3, "");
}

void TestQuizDocument::exportedNameEndsInRtf()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(QString, written);
    auto q = newQuiz();
    add(*q, 5, QStringLiteral("Describe a cell."));
    sequence(*q);
    printerRTFScrn *w = open(q, 1);
    QTemporaryDir dir;
    if (!existing.isEmpty()) {
        QFile old(dir.filePath(existing));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old file");
    }
    const QString question = QStringLiteral("A file named \"") + chosen +
                             QStringLiteral(".rtf\" already exists. Do you want to replace it?");
    if (answer == 3)
        env->prompter.queueEscape(question);
    else if (answer >= 0)
        env->prompter.queueAnswer(Prompter::Answer(answer), question);
    env->prompter.queuePath(dir.filePath(chosen));
    press(w->findChild<newCnvBtn *>(QStringLiteral("exportRTFBtn")));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QStringList expected;
    if (!existing.isEmpty())
        expected << existing;
    if (!written.isEmpty() && !expected.contains(written))
        expected << written;
    expected.sort();
    QCOMPARE(files, expected);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().startsWith("{\\rtf"), name == written);
    }
    const QList<ScriptedPrompter::Shown> &shown = env->prompter.shown();
    QCOMPARE(shown.last().kind, answer >= 0 ? QStringLiteral("question") : QStringLiteral("save"));
    if (answer >= 0) {
        QCOMPARE(shown.last().text, question);
        QVERIFY(shown.last().caution);
    }
    w->close();
}

// The export's save dialog, the real one, starts in the documents folder, or in the home
// folder where the desktop names a documents folder that is not there, and says what to do.
void TestQuizDocument::exportStartsInTheDocumentsFolder_data()
{
    QTest::addColumn<QString>("userDirs"); // the desktop's user-dirs.dirs, empty for none
    QTest::addColumn<QString>("made");     // the folder that exists, under the home folder
    QTest::addColumn<QString>("starts");   // where the dialog starts, under the home folder
    QTest::newRow("documents folder") << QString() << QStringLiteral("/Documents") << QStringLiteral("/Documents");
    QTest::newRow("named, and there") << QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Papers/Teaching\"\n")
                                      << QStringLiteral("/Papers/Teaching") << QStringLiteral("/Papers/Teaching");
    QTest::newRow("named, not there") << QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Papers/Teaching\"\n")
                                      << QStringLiteral("/Papers") << QString();
    QTest::newRow("none at all") << QString() << QString() << QString();
}

void TestQuizDocument::exportStartsInTheDocumentsFolder()
{
    QFETCH(QString, userDirs);
    QFETCH(QString, made);
    QFETCH(QString, starts);
    const QString home = QDir::homePath();
    const QString dirsFile = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    const auto cleanHome = [&] {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(dirsFile);
        for (const char *folder : {"/Documents", "/Papers"})
            QDir(home + QString::fromLatin1(folder)).removeRecursively();
    };
    cleanHome();
    const auto cleanUp = qScopeGuard(cleanHome);
    if (!userDirs.isEmpty()) {
        QDir().mkpath(QFileInfo(dirsFile).absolutePath());
        QFile dirs(dirsFile);
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(userDirs.toUtf8());
        // Qt reads the desktop's folder names only outside its test mode; the home folder
        // is still this test's own.
        QStandardPaths::setTestModeEnabled(false);
    }
    if (!made.isEmpty())
        QVERIFY(QDir().mkpath(home + made));
    auto q = newQuiz();
    add(*q, 5, QStringLiteral("Describe a cell."));
    sequence(*q);
    printerRTFScrn *w = open(q, 1);
    WidgetPrompter real;
    Prompter *scripted = Prompter::install(&real);
    QString folder, title, name;
    QStringList labels;
    expectModal(QStringLiteral("QFileDialog"), [&](QWidget *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        QVERIFY(dialog);
        folder = dialog->directory().absolutePath();
        title = dialog->windowTitle();
        for (QLabel *l : dialog->findChildren<QLabel *>())
            if (l->isVisible())
                labels << l->text();
        name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        if (QTest::currentDataTag() == QByteArrayLiteral("documents folder"))
            screenshot(dialog, QStringLiteral("exportRtfDialog"));
        dialog->reject();
    });
    press(w->findChild<newCnvBtn *>(QStringLiteral("exportRTFBtn")));
    Prompter::install(scripted);
    QCOMPARE(folder, home + starts);
    QCOMPARE(title, QStringLiteral("Export As RTF"));
    QVERIFY2(labels.contains(QStringLiteral("Save RTF File As...")), qPrintable(labels.join(u'|')));
    QCOMPARE(name, QStringLiteral("Biology Unit 3.rtf"));
    // Cancelled: nothing written anywhere under the home folder.
    QCOMPARE(QDir(home).entryList({QStringLiteral("*.rtf")}, QDir::Files), QStringList());
    w->close();
}

VENDREL_WINDOW_TEST_MAIN(TestQuizDocument)
#include "tst_quizDocument.moc"
