// ctest: half-busy
#include "support/EventLimit.h"
#include "support/PrintChecks.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/WidgetPrompter.h"
#include "printing/DocumentMarginsWindow.h"
#include "printing/RTFScrnFind.h"
#include "printing/printerRTFScrn.h"
#include "styles/StyleCtr.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

// The printed document window: opening on a quiz, its page size and margins,
// the style bar and alignment, the pointer position, find and replace, export and print.
class TestPrinterRTFScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheQuiz();
    void marginsDialog_data();
    void marginsDialog();
    void marginsEscapeCancels();
    void marginsInACommaLocale();
    void styleAndAlignment();
    void colourAtTheCaretSurvivesTheChooser();
    void coordinates();
    void findAndReplace();
    void exportAndPrint();
    void firstPrintShowsThePageSetup();
    void styleBarShowsTheTextAtThePoint();

protected:
    void tearDownTest() override { QLocale::setDefault(QLocale::c()); }

private:
    // A quiz of count choice questions "Question n", given in sequence.
    static std::shared_ptr<vdrQuiz> quiz(int count);
    printerRTFScrn *open(int count = 3);
    // Answers the question heading dialog of the next window with Continue (no heading).
    void continueHeading()
    {
        expectModal(QStringLiteral("getQuesHeaderScrn"),
                    [](QWidget *d) { press(find<newCnvBtn>(d, QStringLiteral("contBtn"))); });
    }
    static void press(newCnvBtn *b) { WindowTest::click(b); }
    static QString text(printerRTFScrn *w) { return w->mainTA()->getDoc()->textDocument()->toPlainText(); }
    // Exports the document to path through the window's button; the file's bytes (empty when none was written).
    QByteArray exportRtf(printerRTFScrn *w, const QString &path)
    {
        env->prompter.queuePath(path);
        press(w->findChild<newCnvBtn *>(QStringLiteral("exportRTFBtn")));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

std::shared_ptr<vdrQuiz> TestPrinterRTFScrn::quiz(int count)
{
    auto q = std::make_shared<vdrQuiz>(QStringLiteral("Birds.vdr2"));
    q->setParamsDefault();
    for (int i = 0; i < count; ++i) {
        q->newQues();
        q->setQuesType(0);
        q->setQuizFlds(0, QStringLiteral("Question %1: which bird sings at dawn?").arg(i + 1));
    }
    q->myParams.giveMethod = 0;
    q->myParams.seqLo = 0;
    q->myParams.seqHi = quint16(count - 1);
    return q;
}

printerRTFScrn *TestPrinterRTFScrn::open(int count)
{
    continueHeading();
    printerRTFScrn *w = printerRTFScrn::openOn(quiz(count));
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        QTest::qFail("the printed document window was never shown", __FILE__, __LINE__);
    return w;
}

void TestPrinterRTFScrn::opensOnTheQuiz()
{
    printerRTFScrn *w = open(60);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vendrel Full View Screen"));
    QCOMPARE(w->content()->width(), 880);
    const QString doc = text(w);
    QVERIFY2(doc.startsWith(QStringLiteral("Birds   (Version A)\n")), qPrintable(doc.left(80)));
    QVERIFY(doc.contains(QStringLiteral("\n\n Question 1: which bird sings at dawn?")));
    QVERIFY(doc.contains(QStringLiteral("Question 60")));
    QVERIFY(w->mainTA()->pageCount() > 2);
    QCOMPARE(w->rangeLbl()->text(), QStringLiteral("Displaying #'s 1 to 60"));
    QVERIFY(w->displayTypeBtn(0)->isChecked());
    QVERIFY(!w->displayTypeBtn(1)->isChecked());
    QVERIFY(w->includeChecks(0)->isChecked());
    QVERIFY(w->includeChecks(1)->isChecked());
    QVERIFY(!w->includeChecks(2)->isChecked());
    QCOMPARE(w->Coordinates()->text(), QStringLiteral("Coordinates (---, ---) (---: ---, ---) (-, -)"));
    // The document area follows the window's height; the label stays 18 points above its bottom.
    const int h = w->content()->height();
    QCOMPARE(w->mainTA()->height(), h - 72);
    QCOMPARE(w->Coordinates()->y(), h - 18);
    QCOMPARE(w->newVersBtn()->toolTip(),
             QStringLiteral("Reshuffles the questions and answers IF those options are set in the Quiz Parameters"));
    QVERIFY(menuEnabled(w, QStringLiteral("EditRedo")));
    w->bar()->updateMenuItems();
    QCOMPARE(w->bar()->item(QStringLiteral("FilePrint"))->text(), QStringLiteral("Print Test"));
    QCOMPARE(w->bar()->item(QStringLiteral("FileExportNames"))->text(), QStringLiteral("Export As RTF"));
    screenshot(w, QStringLiteral("printerRTFScrn"));
    // Help opens on printing beside this window.
    chooseMenu(w, QStringLiteral("HelpHelp"));
    QWidget *help = nullptr;
    VTRY_VERIFY((help = topWindow(QStringLiteral("helpScrn2"))));
    help->close();

    // A new version is built with the next letter; the undo history starts empty.
    press(w->newVersBtn());
    QVERIFY(text(w).startsWith(QStringLiteral("Birds   (Version B)")));
    QVERIFY(!w->mainTA()->canUndo());
    // Every build shows the test: the display type and the print item follow.
    for (bool create : {false, true}) {
        w->isAnsKey = true;
        w->displayTypeBtn(1)->setChecked(true);
        if (create)
            press(w->newVersBtn());
        else
            click(w->applyBtn());
        QVERIFY(w->displayTypeBtn(0)->isChecked());
        w->bar()->updateMenuItems();
        QCOMPARE(w->bar()->item(QStringLiteral("FilePrint"))->text(), QStringLiteral("Print Test"));
    }

    // A filtered list shows only its questions, in its order.
    continueHeading();
    QPointer<printerRTFScrn> filtered = printerRTFScrn::openOn(quiz(5), {3, 1});
    QCOMPARE(filtered->rangeLbl()->text(), QStringLiteral("FILTERED VIEW"));
    QCOMPARE(filtered->rangeLbl()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    QVERIFY(filtered->newVersBtn()->isHidden());
    QVERIFY(text(filtered).contains(QStringLiteral("\n\n Question 4:")));
    QVERIFY(text(filtered).indexOf(QStringLiteral("Question 4")) <
            text(filtered).indexOf(QStringLiteral("Question 2")));
    QVERIFY(!text(filtered).contains(QStringLiteral("Question 1:")));
    click(filtered->applyBtn());
    QCOMPARE(filtered->rangeLbl()->text(), QStringLiteral("Displaying #'s 1 to 5"));
    QVERIFY(!filtered->newVersBtn()->isHidden());

    // The find window belongs to its document window and goes with it.
    press(w->findChild<newCnvBtn *>(QStringLiteral("findReplaceBtn")));
    QPointer<RTFScrnFind> find = w->myFindScrn.data();
    QVERIFY(find && find->isVisible());
    filtered->close();
    chooseMenu(w, QStringLiteral("FileClose"));
    VTRY_VERIFY(!find);
}

void TestPrinterRTFScrn::marginsDialog_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("over the width") << "4.25"
                                    << "4.26" << false;
    QTest::newRow("no text left") << "4.25"
                                  << "4.25" << false;
    QTest::newRow("less than an inch left") << "4"
                                            << "4" << false;
    QTest::newRow("an inch and a half left") << "3.5"
                                             << "3.5" << true;
}

void TestPrinterRTFScrn::marginsDialog()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, accepted);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    printerRTFScrn *w = open();
    bool checked = false;
    expectModal(QStringLiteral("DocumentMarginsWindow"), [&](QWidget *d) {
        auto *menu = find<QComboBox>(d, QStringLiteral("PageMarginMenu"));
        QCOMPARE(menu->currentText(), QStringLiteral("US Letter (8.50 x 11.00)"));
        for (const char *name : {"LeftField", "RightField", "TopField", "BottomField"})
            QCOMPARE(find<QLineEdit>(d, QString::fromLatin1(name))->text(), QStringLiteral("0.50"));
        auto *l = find<QLineEdit>(d, QStringLiteral("LeftField"));
        auto *r = find<QLineEdit>(d, QStringLiteral("RightField"));
        // The mask lets no sign, letter or third decimal in.
        l->clear();
        QTest::keyClicks(l, QStringLiteral("-a1.234"));
        QCOMPARE(l->text(), QStringLiteral("1.23"));
        l->setText(left);
        r->setText(right);
        const int beeps = env->prompter.beeps();
        QTest::keyClick(d, Qt::Key_Return); // Return presses Apply
        QCOMPARE(d->isVisible(), !accepted);
        QCOMPARE(env->prompter.beeps(), beeps + (accepted ? 0 : 1));
        if (!accepted) {
            QCOMPARE(l->text(), left);
            click(find<QPushButton>(d, QStringLiteral("CancelButton")));
        }
        checked = true;
    });
    press(w->findChild<newCnvBtn *>(QStringLiteral("marginsBtn")));
    QVERIFY(checked);
    PgDocument *doc = w->mainTA()->getDoc();
    QCOMPARE(doc->getLeftMargin(), accepted ? left.toDouble() : 0.5);
    QCOMPARE(doc->getRightMargin(), accepted ? right.toDouble() : 0.5);
    QCOMPARE(doc->getTopMargin(), 0.5);
    w->close();
}

// Escape cancels what was typed, however valid, and the close box does the same.
void TestPrinterRTFScrn::marginsEscapeCancels()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    printerRTFScrn *w = open();
    const int row = w->pageSize;
    for (const bool escape : {true, false}) {
        expectModal(QStringLiteral("DocumentMarginsWindow"), [&](QWidget *d) {
            find<QLineEdit>(d, QStringLiteral("LeftField"))->setText(QStringLiteral("1.5"));
            find<QComboBox>(d, QStringLiteral("PageMarginMenu"))->setCurrentIndex(2);
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
            QVERIFY(!d->isVisible());
        });
        press(w->findChild<newCnvBtn *>(QStringLiteral("marginsBtn")));
        PgDocument *doc = w->mainTA()->getDoc();
        QCOMPARE(doc->getLeftMargin(), 0.5);
        QCOMPARE(doc->getPageHeight(), 11.0);
        QCOMPARE(w->pageSize, row);
    }
    w->close();
}

// A locale writing "0,50" reads back 0.5, never 0; the page size applies before the margins.
void TestPrinterRTFScrn::marginsInACommaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    printerRTFScrn *w = open();
    expectModal(QStringLiteral("DocumentMarginsWindow"), [&](QWidget *d) {
        QCOMPARE(find<QLineEdit>(d, QStringLiteral("TopField"))->text(), QStringLiteral("0,50"));
        find<QComboBox>(d, QStringLiteral("PageMarginMenu"))->setCurrentIndex(2);
        find<QLineEdit>(d, QStringLiteral("BottomField"))->setText(QStringLiteral("1,25"));
        click(find<QPushButton>(d, QStringLiteral("ApplyButton")));
        QVERIFY(!d->isVisible());
    });
    press(w->findChild<newCnvBtn *>(QStringLiteral("marginsBtn")));
    PgDocument *doc = w->mainTA()->getDoc();
    QCOMPARE(doc->getTopMargin(), 0.5);
    QCOMPARE(doc->getBottomMargin(), 1.25);
    QCOMPARE(doc->getPageHeight(), 14.0);
    QCOMPARE(w->pageSize, 2);
    w->close();
}

void TestPrinterRTFScrn::styleAndAlignment()
{
    printerRTFScrn *w = open();
    PagedText *ta = w->mainTA();
    ta->selectAll();
    StyleCtr *bar = w->rtfStyleCtr();
    auto *bold = bar->findChild<QToolButton *>(QStringLiteral("boldBtn"));
    QVERIFY(bold);
    click(bold);
    QVERIFY(ta->selectionBold());
    QVERIFY(bold->isChecked()); // the bar shows the selection's style
    QSignalSpy changed(ta, &PagedText::SelectionChanged);
    ta->changeSize(14);
    ta->selectAll();
    QCOMPARE(ta->selectionFontSize(), 14);

    w->alignMenu()->setCurrentIndex(1);
    Q_EMIT w->alignMenu()->activated(1);
    const QTextDocument *doc = ta->getDoc()->textDocument();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Selecting other text leaves the menu on its last choice.
    ta->getDoc()->moveInsertionPointToBeginning();
    QCOMPARE(w->alignMenu()->currentText(), QStringLiteral("Center"));
    w->close();
}

// A colour chosen at the insertion point goes to what is typed there next, after the
// colour chooser has come and gone and the user has clicked back on the same place.
void TestPrinterRTFScrn::colourAtTheCaretSurvivesTheChooser()
{
    printerRTFScrn *w = open(2);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, eventLimitMs()));
    PagedText *ta = w->mainTA();
    QTextDocument *doc = ta->getDoc()->textDocument();
    const int end = doc->find(QStringLiteral("dawn?")).position();
    QVERIFY(end > 0);
    ta->getDoc()->cursor().setPosition(end);
    const QPoint place = ta->caretRect().center();
    ta->getDoc()->moveInsertionPointToBeginning();
    click(ta->viewport()); // the focus, elsewhere in the text
    clickAt(ta, place);
    QCOMPARE(ta->getDoc()->cursor().position(), end);
    const QColor red(0xCC, 0, 0);
    chooseColourThroughTheChooser(w->rtfStyleCtr()->colorSel(), red);
    // The window manager gives the window its focus back once the chooser is gone.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, eventLimitMs()));
    clickAt(ta, place);
    QTest::keyClicks(ta, QStringLiteral(" red"));
    QVERIFY(text(w).contains(QStringLiteral("dawn? red")));
    screenshot(w, QStringLiteral("printerRTFScrn-colour-at-caret"));

    QTemporaryDir dir;
    QTextDocument back;
    QVERIFY(Rtf::toDocument(QString::fromLatin1(exportRtf(w, dir.filePath(QStringLiteral("Birds.rtf")))), back));
    const int typed = back.find(QStringLiteral(" red")).position(); // just after the match
    QVERIFY(typed > 0);
    const auto colourBefore = [&back](int at) {
        QTextCursor c(&back);
        c.setPosition(at);
        return c.charFormat().foreground().color();
    };
    QVERIFY(colourBefore(typed - 4) != red); // the "?" before it
    for (int at = typed - 3; at <= typed; ++at)
        QCOMPARE(colourBefore(at), red);
    w->close();
}

void TestPrinterRTFScrn::coordinates()
{
    printerRTFScrn *w = open();
    PagedText *ta = w->mainTA();
    const QString outside = QStringLiteral("Coordinates (---, ---) (---: ---, ---) (-, -)");
    QCOMPARE(w->Coordinates()->text(), outside);
    Q_EMIT ta->MouseEnter();
    const QRect page = ta->pageRect(0);
    const QPoint onText = page.topLeft() + QPoint(36 + 5, 36 + 8);
    Q_EMIT ta->MouseMove(onText.x(), onText.y());
    const QRegularExpression overPage(QStringLiteral("^Coordinates \\(%1, %2\\) \\(0 : \\d+, \\d+\\) \\(0, \\d+\\)$")
                                          .arg(onText.x())
                                          .arg(onText.y()));
    QVERIFY2(overPage.match(w->Coordinates()->text()).hasMatch(), qPrintable(w->Coordinates()->text()));
    // Beside the page: no page position.
    const QPoint beside(page.left() - 4, page.top() + 50);
    Q_EMIT ta->MouseMove(beside.x(), beside.y());
    QCOMPARE(w->Coordinates()->text(),
             QStringLiteral("Coordinates (%1, %2)  (---: ---, ---) (-, -)").arg(beside.x()).arg(beside.y()));
    Q_EMIT ta->MouseExit();
    QCOMPARE(w->Coordinates()->text(), outside);
    w->close();
}

void TestPrinterRTFScrn::findAndReplace()
{
    printerRTFScrn *w = open();
    PagedText *ta = w->mainTA();
    ta->getDoc()->setText(QStringLiteral("Cat sat.\nThe cat ran.\nA CAT slept."));
    ta->getDoc()->moveInsertionPointToBeginning();
    press(w->findChild<newCnvBtn *>(QStringLiteral("findReplaceBtn")));
    RTFScrnFind *f = w->myFindScrn;
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Search and Replace"));
    QTest::keyClicks(f->FindField(), QStringLiteral("cat"));
    click(f->FindButton());
    QCOMPARE(ta->getDoc()->cursor().selectedText(), QStringLiteral("Cat"));

    QTest::keyClicks(f->ReplaceField(), QStringLiteral("dog"));
    const int beeps = env->prompter.beeps();
    click(f->ReplaceAllBtn());
    QCOMPARE(text(w), QStringLiteral("Cat sat.\nThe dog ran.\nA dog slept."));
    QCOMPARE(env->prompter.beeps(), beeps + 1);
    QCOMPARE(env->prompter.shown().last().kind, QStringLiteral("alert"));
    QCOMPARE(env->prompter.shown().last().text, QStringLiteral("End of document reached."));
    // One undo step takes the whole Replace All back.
    ta->undo();
    QCOMPARE(text(w), QStringLiteral("Cat sat.\nThe cat ran.\nA CAT slept."));

    // A Find that reached the end never makes the next Replace All do nothing.
    ta->getDoc()->moveInsertionPointToEnd();
    click(f->FindButton());
    QVERIFY(f->endOfDoc);
    ta->getDoc()->moveInsertionPointToBeginning();
    click(f->ReplaceAllBtn());
    QCOMPARE(text(w), QStringLiteral("dog sat.\nThe dog ran.\nA dog slept."));
    QVERIFY(!f->endOfDoc);

    // Replace is one undo step too; an empty replacement deletes the selection.
    ta->getDoc()->moveInsertionPointToBeginning();
    f->FindField()->setText(QStringLiteral("dog "));
    f->ReplaceField()->clear();
    click(f->FindButton());
    click(f->ReplaceButton());
    QCOMPARE(text(w), QStringLiteral("sat.\nThe dog ran.\nA dog slept."));
    ta->undo();
    QCOMPARE(text(w), QStringLiteral("dog sat.\nThe dog ran.\nA dog slept."));
    // Replace with nothing selected does nothing.
    ta->getDoc()->moveInsertionPointToBeginning();
    click(f->ReplaceButton());
    QCOMPARE(text(w), QStringLiteral("dog sat.\nThe dog ran.\nA dog slept."));
    screenshot(f, QStringLiteral("RTFScrnFind"));
    w->close();
}

void TestPrinterRTFScrn::exportAndPrint()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    printerRTFScrn *w = open(40);
    w->mainTA()->setMargins(1, 0.75, 0.5, 0.5);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Birds.rtf"));
    const QByteArray rtf = exportRtf(w, path);
    QVERIFY(!rtf.isEmpty());
    for (const char *word : {"\\paperw12240", "\\paperh15840", "\\margl1440", "\\margr1080", "\\margt720"})
        QVERIFY2(rtf.contains(word), word);
    const QString back = PrintChecks::toolOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    QVERIFY2(back.contains(QStringLiteral("Question 40: which bird sings at dawn?")), qPrintable(back.left(400)));
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        PrintChecks::toolOutput(QStringLiteral("soffice"),
                                {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                 QStringLiteral("--outdir"), dir.path(), path});
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Birds.pdf"))));
    }

    // Print: the kept page setup, then the print dialog; every page of the document is printed.
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    Globals::gPrinterSettings = PrintChecks::letterSetup();
    env->prompter.queuePrint(pdf);
    chooseMenu(w, QStringLiteral("FilePrint"));
    const QString info = PrintChecks::toolOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch m = pages.match(info);
    QVERIFY2(m.hasMatch() && m.captured(1).toInt() > 1, qPrintable(info));
    const QString printed = PrintChecks::toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(printed.contains(QStringLiteral("Question 40")));
    w->close();
}

// "Print..." with no page set up yet shows the platform's page setup first, its page drawn
// in a preview whose text is a quarter of the default font's size: a size it has.
void TestPrinterRTFScrn::firstPrintShowsThePageSetup()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Point size <= 0")));
    printerRTFScrn *w = open();
    QVERIFY(Globals::gPrinterSettings.isEmpty());
    WidgetPrompter platform;
    Prompter *scripted = Prompter::install(&platform);
    const auto restore = qScopeGuard([scripted] { Prompter::install(scripted); });
    bool shown = false;
    expectModal(QStringLiteral("QPageSetupDialog"), [&](QWidget *d) {
        shown = true;
        QVERIFY(QTest::qWaitForWindowExposed(d, eventLimitMs()));
        screenshot(d, QStringLiteral("printerRTF-pageSetup"));
        static_cast<QDialog *>(d)->reject();
    });
    const QFont before = QApplication::font();
    const QFont windowFont = w->content()->font();
    QVERIFY(windowFont.pixelSize() > 0);
    press(w->findChild<newCnvBtn *>(QStringLiteral("printBtn")));
    QVERIFY(shown);
    // Cancelled: nothing is printed and no setup is kept; the window's text keeps its size in pixels.
    QVERIFY(Globals::gPrinterSettings.isEmpty());
    QCOMPARE(QApplication::font(), before);
    QCOMPARE(w->content()->font(), windowFont);
    w->close();
}

// The style bar names the font drawn and the size of the text at the insertion point: when
// the window opens, after a click into the text, and after a build puts the point back at
// the start of a new document.
void TestPrinterRTFScrn::styleBarShowsTheTextAtThePoint()
{
    continueHeading();
    auto q = quiz(2);
    // Stored as the editor stores it: RTF in a font this system lacks.
    q->setQuizFlds(0, Rtf::fromPlainText(QStringLiteral("Which bird sings at dusk?")));
    printerRTFScrn *w = printerRTFScrn::openOn(q);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    PagedText *ta = w->mainTA();
    QComboBox *font = w->rtfStyleCtr()->fontMenu();
    QComboBox *size = w->rtfStyleCtr()->sizeMenu();
    const auto drawn = [](const char *family) { return QFontInfo(QFont(QString::fromLatin1(family))).family(); };
    // The header, in the document's own style.
    QCOMPARE(font->currentText(), drawn("Arial"));
    QCOMPARE(size->currentText(), QStringLiteral("12"));
    screenshot(w, QStringLiteral("printerRTFScrnStyleBar"));

    // Clicked into the question's text: the family drawn for its stored font.
    QTextCursor &point = ta->getDoc()->cursor();
    point.setPosition(text(w).indexOf(QStringLiteral("sings at dusk")));
    const QPoint inText = ta->caretRect().center() + QPoint(2, 0);
    point.setPosition(0);
    clickAt(ta, inText);
    QVERIFY(ta->getDoc()->cursor().position() > text(w).indexOf(QStringLiteral("Which bird")));
    QCOMPARE(font->currentText(), drawn("Lucida Grande"));
    QCOMPARE(size->currentText(), QStringLiteral("12"));

    // A size picked for what is typed next at the start, then a new version built: the bar
    // shows the new document's text at the start again, not the size picked for the old one.
    ta->getDoc()->moveInsertionPointToBeginning();
    click(size);
    QAbstractItemView *list = size->view();
    VTRY_VERIFY(list->isVisible());
    // The list opened by the click takes no click at once (Qt's guard against the opening
    // click's release): chosen with the keys, from "12" two rows down.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    VTRY_VERIFY(!list->isVisible());
    QCOMPARE(size->currentText(), QStringLiteral("18"));
    QCOMPARE(ta->selectionFontSize(), 18);
    press(w->newVersBtn());
    QCOMPARE(ta->getDoc()->cursor().position(), 0);
    QCOMPARE(ta->selectionFontSize(), 12);
    QCOMPARE(size->currentText(), QStringLiteral("12"));
    QCOMPARE(font->currentText(), drawn("Arial"));
    w->close();
}

VENDREL_WINDOW_TEST_MAIN(TestPrinterRTFScrn)
#include "tst_printerRTFScrn.moc"
