/*
 * Shows one test's results on three tabbed pages and keeps the totals that the painted bars are
 * drawn from. setTheData loads the statistics, misses, survey totals and quiz, then has
 * tabPanel1_Change show the current page; the category and survey pages are worked out anew
 * whenever they are chosen. The lists hold names and counts as text, while the percentage bars are
 * drawn by paint handlers that read members such as myMissList and curTotsArray, so those must be
 * set before a repaint. m_quiz may be null after a load, and the code that fills the pages checks
 * for that. setMenuState tells listeners whether the shown page has something to print.
 */
#include "scores/test_analysis/TestDetCtr.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/printingLB.h"
#include "model/NumberText.h"
#include "model/scoresCalculator.h"
#include "model/surveyData.h"
#include "model/vdrQuiz.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/ControlTable.h"
#include "scores/ScoresControls.h"
#include "scores/SetScaleScrn.h"
#include "scores/test_analysis/StatTxt.h"
#include "scores/test_analysis/TestAnalysis.h"
#include "scores/test_analysis/TstatFld.h"
#include "scores/test_analysis/respFld.h"
#include "scores/test_analysis/survGraphCnv.h"

#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

using namespace Globals;
using ScoresControls::memberName;

namespace {
constexpr int kAnalysisStatRows = 6;
constexpr int kSurveyResponses = 10;
// Row n of both top tables, the captions and the texts from statisticTexts belong together, so a
// row must be moved in all of them. The fields start a pixel or two above their labels because
// they are 22 high against 20: in row 0 the label centres at 221 and the field at 220.
const int kStatLabelTops[kAnalysisStatRows] = {211, 251, 292, 332, 372, 411};
const int kStatFieldTops[kAnalysisStatRows] = {209, 249, 290, 330, 370, 410};
const char *const kAnalysisStatCaptions[kAnalysisStatRows] = {
    "Mean (Avg.):", "Median:", "Highest Score:", "Lowest Score:", "Std. Deviation:", "Total Scores:"};
// Shown until a test is loaded. regrade takes an empty field as a sign that there is nothing to
// recount, so this text and a cleared field do not mean the same there.
const QString kAnalysisEmptyDistribution = QStringLiteral("A's = \nB's = \nC's = \nD's = \nF's = ");
const QString kAnalysisNoSurveys = QStringLiteral("No surveys in this quiz.");
const QColor kSurveyBarGrey(221, 221, 221);

// Holds one page's controls at the panel's own places; the part of it over the
// tabs is cut away, so the tabs below it take their clicks.
QWidget *analysisPageWidget(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAttribute(Qt::WA_NoSystemBackground);
    return w;
}

// Stretches the whole picture over the widget's rectangle, whatever the picture's own size; the
// smooth transform keeps its edges even when it is scaled.
void drawArrowPicture(QPainter &g, const QWidget *on, const QString &name)
{
    const QImage pic = Resources::picture(name);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(on->rect(), pic, pic.rect());
}

} // namespace

TestDetCtr::TestDetCtr(QWidget *parent) : QWidget(parent)
{
    // The resizeEvent override looks up tabPanel1, which does not exist yet. Resizing here works
    // because Qt holds back the resize event of a hidden widget until just before it is shown, and
    // by then buildControls has run.
    resize(640, 670);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    buildControls();
}

// Defined here and not in the header because the unique_ptr members point to types the header only
// declares; deleting them needs the full types included above.
TestDetCtr::~TestDetCtr() = default;

// Builds the outer table first, since the three page tables take its page widgets as parents, and
// connects signals last, when the controls the handlers look up exist. The names given here are
// the keys the accessors below search for, so a rename has to be made in both places.
void TestDetCtr::buildControls()
{
    using namespace ControlMakers;
    const QSize built(640, 670);
    // The two print areas start at x = 647, past the built width of 640, so the panel's own edge
    // clips them from view while they remain real text areas that can be laid out.
    m_controls = new ControlTable(this, built);
    m_controls->build({
        {"tabPanel1",
         [](QWidget *parent) -> QWidget * {
             auto *tabs = new QTabWidget(parent);
             // The tab pages are empty widgets: only the tab bar is used. What a tab shows lives
             // in the page widgets listed after it, which tabPanel1_Change shows and hides, so the
             // order of the captions must match the order in pageHolder.
             for (const char *page : {"Test Analysis", "Category Analysis", "Survey Analysis"})
                 tabs->addTab(new QWidget, QString::fromLatin1(page));
             return tabs;
         },
         QRect(10, 0, 620, 650)},
        {"testAnalysisPage", analysisPageWidget, QRect(0, 0, 640, 670)},
        {"categoryAnalysisPage", analysisPageWidget, QRect(0, 0, 640, 670), Lock::TopLeft, QString(), 0, false, false},
        {"surveyAnalysisPage", analysisPageWidget, QRect(0, 0, 640, 670), Lock::TopLeft, QString(), 0, false, false},
        {"printQuesFld", ScoresControls::textArea(true, true, true), QRect(647, 46, 400, 120)},
        {"printCommFld", ScoresControls::textArea(true, true, true), QRect(647, 181, 400, 120)},
    });

    m_pages[0] = new ControlTable(pageHolder(0), built);
    // The third column of testDisplayBox is 220 wide because its bar takes two pixels a percent,
    // so a full bar of 200 still fits. Changing the width or the factor in
    // testDisplayBox_CellBackgroundPaint calls for a look at the other.
    m_pages[0]->build({
        {"StaticText8", label(Qt::AlignHCenter | Qt::AlignVCenter), QRect(85, 32, 470, 20), Lock::TopLeft,
         QStringLiteral("Analysis from all classes with scores for this quiz.")},
        {"testDisplayBox",
         ScoresControls::fixedList(
             {QStringLiteral("Ques"), QStringLiteral("Misses"), QStringLiteral("Percent who missed this question")},
             {60, 68, 220}),
         QRect(36, 62, 348, 578), Lock::TopLeft, QString(), Fonts::kSystemSize - 1},
        {"Separator1",
         [](QWidget *parent) -> QWidget * {
             auto *line = new QFrame(parent);
             line->setFrameShape(QFrame::VLine);
             line->setFrameShadow(QFrame::Plain);
             return line;
         },
         QRect(387, 57, 1, 500)},
        {"StaticText4", label(Qt::AlignHCenter | Qt::AlignVCenter), QRect(441, 57, 150, 20), Lock::TopLeft,
         QStringLiteral("Grade Distribution")},
        {"DistFld", ScoresControls::textArea(false, false), QRect(451, 78, 120, 86), Lock::TopLeft,
         kAnalysisEmptyDistribution, 12},
        {"chgScaleBtn", make<QPushButton>(), QRect(474, 173, 84, 20), Lock::TopLeft, QStringLiteral("Change Scale"),
         10},
    });
    for (int n = 0; n < kAnalysisStatRows; ++n) {
        // The pointer from qPrintable lives only until this statement ends, so the name has to be
        // made inside the add call and not gathered beforehand.
        m_pages[0]->add({qPrintable(memberName("StatTxt", n)),
                         [n](QWidget *parent) -> QWidget * {
                             // The word class is needed because the accessor StatTxt hides the
                             // type of the same name inside this class; the same holds for
                             // TstatFld, respFld and survGraphCnv.
                             auto *l = new class StatTxt(n, parent);
                             l->setTextFormat(Qt::PlainText);
                             l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                             // The red of the last caption is the darkest that still reads as red: the
                             // pure red cannot reach 4.5 : 1 on any light ground.
                             ScoresControls::textColour(l, n == 5 ? QColor(204, 0, 0) : QColor(Qt::black));
                             return l;
                         },
                         QRect(418, kStatLabelTops[n], 100, 20), Lock::TopLeft,
                         QString::fromLatin1(kAnalysisStatCaptions[n])});
        m_pages[0]->add(
            {qPrintable(memberName("TstatFld", n)),
             [n](QWidget *parent) -> QWidget * { return ScoresControls::valueField(new class TstatFld(n, parent)); },
             QRect(522, kStatFieldTops[n], 60, 22)});
    }

    m_pages[1] = new ControlTable(pageHolder(1), built);
    m_pages[1]->build({
        {"noCatsWarn", label(Qt::AlignHCenter | Qt::AlignVCenter, QColor(255, 2, 20)), QRect(120, 38, 400, 20),
         Lock::TopLeft, QStringLiteral("There are no categories assigned to this test."), 0, false, false},
        {"catDisplayBox",
         ScoresControls::fixedList({QStringLiteral("Category"), QStringLiteral("Percent Correct in this Category")},
                                   {200, 300}),
         QRect(70, 70, 500, 580)},
    });

    m_pages[2] = new ControlTable(pageHolder(2), built);
    m_pages[2]->build({
        {"StaticText2", label(Qt::AlignLeft | Qt::AlignVCenter), QRect(71, 33, 100, 16), Lock::TopLeft,
         QStringLiteral("Question:"), 10},
        {"quesFld", ScoresControls::textArea(true, true), QRect(70, 51, 490, 80)},
        {"StaticText1", label(Qt::AlignLeft | Qt::AlignVCenter), QRect(71, 452, 100, 16), Lock::TopLeft,
         QStringLiteral("Comments:"), 10},
        {"commentsFld", ScoresControls::textArea(false, true), QRect(70, 470, 490, 118)},
        {"survPrevBtn", make<Canvas>(), QRect(203, 600, 24, 24), Lock::TopLeft, QString(), 0, false, false},
        {"prevTxt", label(Qt::AlignLeft | Qt::AlignVCenter), QRect(232, 602, 44, 20), Lock::TopLeft,
         QStringLiteral("Prev"), 0, false, false},
        {"nextTxt", label(Qt::AlignRight | Qt::AlignVCenter), QRect(317, 602, 44, 20), Lock::TopLeft,
         QStringLiteral("Next"), 0, false, false},
        {"ctFld", [](QWidget *parent) { return ScoresControls::valueField(new QLineEdit(parent), Qt::AlignCenter); },
         QRect(268, 600, 54, 20), Lock::TopLeft, QString(), 10},
        {"survNextBtn", make<Canvas>(), QRect(366, 600, 24, 24), Lock::TopLeft, QString(), 0, false, false},
    });
    // Response n and its bar share a top of 150 + 30 * n. The last row, n = 9, starts at 420 and
    // ends at 442, just above the comments caption at 452, so there is no room for an eleventh
    // row.
    for (int n = 0; n < kSurveyResponses; ++n) {
        m_pages[2]->add(
            {qPrintable(memberName("respFld", n)),
             [n](QWidget *parent) -> QWidget * { return ScoresControls::valueField(new class respFld(n, parent)); },
             QRect(70, 150 + 30 * n, 160, 22)});
        m_pages[2]->add({qPrintable(memberName("survGraphCnv", n)),
                         [n](QWidget *parent) -> QWidget * { return new class survGraphCnv(n, parent); },
                         QRect(250, 150 + 30 * n, 300, 22)});
    }
    StaticText2()->setAutoFillBackground(true);
    DistFld()->setAttribute(Qt::WA_MacShowFocusRect, false);
    for (Canvas *arrow : {survPrevBtn(), survNextBtn()}) {
        arrow->setAttribute(Qt::WA_TranslucentBackground);
        arrow->setCursor(Qt::PointingHandCursor);
    }
    // The two print areas only hold texts to measure and print.
    printQuesFld()->setFocusPolicy(Qt::NoFocus);
    printCommFld()->setFocusPolicy(Qt::NoFocus);
    printCommFld()->setAcceptRichText(false);

    // Connected only now because a QTabWidget emits currentChanged when its first tab is added.
    // Had the slot been connected then, it would have looked for pages that were not built.
    connect(tabPanel1(), &QTabWidget::currentChanged, this, &TestDetCtr::tabPanel1_Change);
    connect(DistFld(), &QTextEdit::selectionChanged, this, &TestDetCtr::DistFld_SelChange);
    DistFld()->installEventFilter(this);
    connect(chgScaleBtn(), &QPushButton::clicked, this, &TestDetCtr::chgScaleBtn_Action);
    for (int n = 0; n < kSurveyResponses; ++n)
        connect(survGraphCnv(n), &Canvas::Paint, this, [this, n](QPainter &g) { survGraphCnv_Paint(n, g); });
    connect(survNextBtn(), &Canvas::MouseUp, this, &TestDetCtr::survNextBtn_MouseUp);
    connect(survPrevBtn(), &Canvas::MouseUp, this, &TestDetCtr::survPrevBtn_MouseUp);
    connect(survNextBtn(), &Canvas::Paint, this, &TestDetCtr::survNextBtn_Paint);
    connect(survPrevBtn(), &Canvas::Paint, this, &TestDetCtr::survPrevBtn_Paint);
    // The painter is asked again at each repaint and reads the members as they stand then, so the
    // bars follow myMissList and locTotalTakes without being stored in the rows.
    testDisplayBox()->setCellPainter([this](QPainter &g, const QRect &cell, int row, int column) {
        testDisplayBox_CellBackgroundPaint(g, cell, row, column);
    });
    catDisplayBox()->setCellPainter([this](QPainter &g, const QRect &cell, int row, int column) {
        catDisplayBox_CellBackgroundPaint(g, cell, row, column);
    });
}

void TestDetCtr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pages lie over the tab panel below its tabs, so the tabs stay clickable.
    const int tabs = tabPanel1()->tabBar()->sizeHint().height();
    for (int page = 0; page < 3; ++page)
        pageHolder(page)->setMask(QRegion(0, tabs + 1, 640, 670 - tabs - 1));
}

// ---- Controls ------------------------------------------------------------------------

QWidget *TestDetCtr::pageHolder(int page) const
{
    // The index is used unchecked, so page must be 0, 1 or 2. The order is that of the tabs.
    static const char *const names[3] = {"testAnalysisPage", "categoryAnalysisPage", "surveyAnalysisPage"};
    return m_controls->require<QWidget>(QString::fromLatin1(names[page]));
}
// This and the accessors below search their table by name at each call and keep no pointer.
// Controls of a page are found in that page's table, those shared by the pages in m_controls.
QTabWidget *TestDetCtr::tabPanel1() const
{
    return m_controls->require<QTabWidget>(QStringLiteral("tabPanel1"));
}
QTextEdit *TestDetCtr::DistFld() const
{
    return m_pages[0]->require<QTextEdit>(QStringLiteral("DistFld"));
}
class StatTxt *TestDetCtr::StatTxt(int index) const
{
    return m_pages[0]->require<class StatTxt>(memberName("StatTxt", index));
}
class TstatFld *TestDetCtr::TstatFld(int index) const
{
    return m_pages[0]->require<class TstatFld>(memberName("TstatFld", index));
}
QPushButton *TestDetCtr::chgScaleBtn() const
{
    return m_pages[0]->require<QPushButton>(QStringLiteral("chgScaleBtn"));
}
QLabel *TestDetCtr::StaticText4() const
{
    return m_pages[0]->require<QLabel>(QStringLiteral("StaticText4"));
}
QLabel *TestDetCtr::StaticText8() const
{
    return m_pages[0]->require<QLabel>(QStringLiteral("StaticText8"));
}
QFrame *TestDetCtr::Separator1() const
{
    return m_pages[0]->require<QFrame>(QStringLiteral("Separator1"));
}
printingLB *TestDetCtr::testDisplayBox() const
{
    return m_pages[0]->require<printingLB>(QStringLiteral("testDisplayBox"));
}
QLabel *TestDetCtr::noCatsWarn() const
{
    return m_pages[1]->require<QLabel>(QStringLiteral("noCatsWarn"));
}
printingLB *TestDetCtr::catDisplayBox() const
{
    return m_pages[1]->require<printingLB>(QStringLiteral("catDisplayBox"));
}
QLabel *TestDetCtr::StaticText1() const
{
    return m_pages[2]->require<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *TestDetCtr::StaticText2() const
{
    return m_pages[2]->require<QLabel>(QStringLiteral("StaticText2"));
}
QTextEdit *TestDetCtr::quesFld() const
{
    return m_pages[2]->require<QTextEdit>(QStringLiteral("quesFld"));
}
class respFld *TestDetCtr::respFld(int index) const
{
    return m_pages[2]->require<class respFld>(memberName("respFld", index));
}
class survGraphCnv *TestDetCtr::survGraphCnv(int index) const
{
    return m_pages[2]->require<class survGraphCnv>(memberName("survGraphCnv", index));
}
QTextEdit *TestDetCtr::commentsFld() const
{
    return m_pages[2]->require<QTextEdit>(QStringLiteral("commentsFld"));
}
Canvas *TestDetCtr::survPrevBtn() const
{
    return m_pages[2]->require<Canvas>(QStringLiteral("survPrevBtn"));
}
Canvas *TestDetCtr::survNextBtn() const
{
    return m_pages[2]->require<Canvas>(QStringLiteral("survNextBtn"));
}
QLabel *TestDetCtr::prevTxt() const
{
    return m_pages[2]->require<QLabel>(QStringLiteral("prevTxt"));
}
QLabel *TestDetCtr::nextTxt() const
{
    return m_pages[2]->require<QLabel>(QStringLiteral("nextTxt"));
}
QLineEdit *TestDetCtr::ctFld() const
{
    return m_pages[2]->require<QLineEdit>(QStringLiteral("ctFld"));
}
QTextEdit *TestDetCtr::printQuesFld() const
{
    return m_controls->require<QTextEdit>(QStringLiteral("printQuesFld"));
}
QTextEdit *TestDetCtr::printCommFld() const
{
    return m_controls->require<QTextEdit>(QStringLiteral("printCommFld"));
}

// ---- Loading a test --------------------------------------------------------------------

void TestDetCtr::setTheData(const QString &fileName)
{
    // The order matters: the totals come from m_testData, the misses need locTotalQues, and the
    // survey data and quiz must be settled before the page shown is filled at the end. Assigning
    // the new objects destroys those of the test loaded before.
    locTestName = fileName;
    m_quiz = std::make_unique<vdrQuiz>(locTestName);
    m_testData = std::make_unique<scoresCalculator>(locTestName, QString());
    locTotalQues = m_testData->getTotalQuestions();
    locTotalTakes = m_testData->getTakeCt();
    fillStatBoxes();
    myMissList = TestAnalysis::missesPerQuestion(m_testData->getListsOfMisses(), locTotalQues);

    printingLB *list = testDisplayBox();
    // Updates stay off while the rows are exchanged, so the list is redrawn once and not for every
    // change.
    list->setUpdatesEnabled(false);
    list->DeleteAllRows();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(myMissList.size());
    // Row i stands for question index i but is captioned from 1, so index 0 reads "#1". Only two
    // texts are given; the third column is left to the cell painter. The list takes ownership of
    // the items.
    for (qsizetype i = 0; i < myMissList.size(); ++i)
        rows.append(new QTreeWidgetItem(
            QStringList{QLatin1Char('#') + QString::number(i + 1), QString::number(myMissList.at(i))}));
    list->addTopLevelItems(rows);
    list->setUpdatesEnabled(true);

    m_survey = std::make_unique<surveyData>(locTestName);

    // The read is judged before any page is set up or printing offered, so no page
    // ever works from a quiz that was not read.
    const QString path = findTheQuiz(m_quiz->quizName);
    // When no file is found, result 1 is used and readFile is not called. The branches below then
    // sort the outcomes: with a missing category set, ReadOk or 3 the quiz is kept; any other
    // result is reported and the quiz dropped, which the category and survey pages take as having
    // no quiz.
    const quint8 result = path.isEmpty() ? quint8(1) : m_quiz->readFile(path, false);
    if (result == vdrQuiz::CategorySetMissing) {
        gShowMsg(true, QStringLiteral("The category file for ") + locTestName + QStringLiteral(" was not available"),
                 QStringLiteral("Category and Survey Data will not be available."));
    } else if (result != vdrQuiz::ReadOk && result != 3) {
        respondToErrors(result, locTestName);
        m_quiz.reset();
    }
    // Called directly because the tab itself has not changed and so gives no signal. The hidden
    // pages keep their old contents until they are chosen, when they are filled afresh.
    tabPanel1_Change(tabPanel1()->currentIndex());
}

QString TestDetCtr::findTheQuiz(const QString &fileName) const
{
    // Missing preferences, an unset or vanished folder and an empty name all give an empty path,
    // which setTheData handles as a file not found.
    const QString folder = gPrefs ? gPrefs->getDefaultLocations(0) : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || fileName.isEmpty())
        return {};
    // The file of exactly that name wins; else the first whose name differs only in case.
    QString caseless;
    // Returns true only for an exact match. A match that differs in case is noted on the side, the
    // first one only, and the search goes on: asked for "final.vdr2", it notes "Final.vdr2" but
    // still prefers a "final.vdr2" met later.
    auto look = [&](const QFileInfo &item) {
        if (item.fileName() == fileName)
            return true;
        if (caseless.isEmpty() && item.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            caseless = item.filePath();
        return false;
    };
    const QDir::Filters filter = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
    // Entries come in name order and a folder is searched when its turn comes, so with the same
    // file in "Art" and directly in the quizzes folder as "Final.vdr2", the copy in "Art" is
    // returned. The inner listing leaves out folders, which limits the search to one level.
    for (const QFileInfo &item : QDir(folder).entryInfoList(filter, QDir::Name)) {
        if (item.isDir()) {
            for (const QFileInfo &inner : QDir(item.filePath()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
                if (look(inner))
                    return inner.filePath();
        } else if (look(item)) {
            return item.filePath();
        }
    }
    return caseless;
}

void TestDetCtr::clearAll()
{
    // myMissList and the totals stay filled, but with no rows left the cell painters have nothing
    // to draw. The emptied distribution also makes regrade do nothing until a test is loaded
    // again.
    for (int n = 0; n < kAnalysisStatRows; ++n)
        TstatFld(n)->clear();
    DistFld()->clear();
    testDisplayBox()->DeleteAllRows();
    catDisplayBox()->DeleteAllRows();
}

void TestDetCtr::tabPanel1_Change(int page)
{
    // Visibility is set before the page is filled. Choosing the survey page again starts it at its
    // first question, as setUpSurveyDisplay resets the position.
    for (int p = 0; p < 3; ++p)
        pageHolder(p)->setVisible(p == page);
    if (page == 1)
        setUpCatDisplay();
    else if (page == 2)
        setUpSurveyDisplay();
    else
        Q_EMIT setMenuState(true);
}

// ---- The test analysis page ------------------------------------------------------------

void TestDetCtr::fillStatBoxes()
{
    // Needs m_testData, which setTheData creates just before the call. The list must hold at least
    // kAnalysisStatRows texts, as at() does not accept an index beyond the end.
    const QStringList texts = TestAnalysis::statisticTexts(*m_testData);
    for (int n = 0; n < kAnalysisStatRows; ++n)
        TstatFld(n)->setText(texts.at(n));
    DistFld()->setPlainText(m_testData->setGradeScale());
}

void TestDetCtr::DistFld_SelChange()
{
    TestAnalysis::collapseSelection(DistFld());
}

bool TestDetCtr::eventFilter(QObject *watched, QEvent *event)
{
    // No key changes the grade distribution.
    if (watched == DistFld() && event->type() == QEvent::KeyPress)
        return true;
    return QWidget::eventFilter(watched, event);
}

void TestDetCtr::chgScaleBtn_Action()
{
    // regrade follows as soon as edit returns, whether or not the scale was changed; an unchanged
    // scale merely gives the same counts again.
    SetScaleScrn::edit(window());
    regrade();
}

void TestDetCtr::regrade()
{
    // Only the distribution depends on the scale; the statistics stay.
    if (m_testData && !DistFld()->toPlainText().isEmpty())
        DistFld()->setPlainText(m_testData->setGradeScale());
}

void TestDetCtr::testDisplayBox_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column)
{
    if (column != 2 || row < 0 || row >= myMissList.size())
        return;
    // Two pixels a percent: with 7 of 28 takes missing the question, boundedPercent gives 25 and
    // the length is 50. Halving the length for the figure gives back exactly 25. With no takes the
    // percentage is 0, so the figure is "0%" without a bar.
    const int length = TestAnalysis::boundedPercent(myMissList.at(row), locTotalTakes) * 2;
    TestAnalysis::drawBar(g, length, cell.width(), 2, cell.height() - 4);
    g.setPen(Qt::black);
    TestAnalysis::barFont(g, 10, true);
    TestAnalysis::drawBarFigure(g, 96, cell, QString::number(length / 2) + QLatin1Char('%'));
}

// ---- The category analysis page --------------------------------------------------------

void TestDetCtr::setUpCatDisplay()
{
    printingLB *list = catDisplayBox();
    list->DeleteAllRows();
    const QStringList *names = m_quiz ? m_quiz->myCurCats.getCatItemsList() : nullptr;
    if (!m_quiz || !names || names->isEmpty()) {
        // Without a quiz nothing of another test may stay on the page.
        noCatsWarn()->setVisible(m_quiz != nullptr);
        catItemTotPoss.clear();
        catItemTotActual.clear();
        Q_EMIT setMenuState(false);
        return;
    }
    const TestAnalysis::CategoryTotals totals = TestAnalysis::categoryTotals(*m_quiz, myMissList, locTotalTakes);
    // Both lists run in the order of the names, so a row number in catDisplayBox is also the index
    // into them. They are stored before the rows are added because the cell painter reads them by
    // row.
    catItemTotPoss = totals.possible;
    catItemTotActual = totals.correct;
    noCatsWarn()->hide();
    for (const QString &name : *names)
        list->AddRow({name, QString()});
    Q_EMIT setMenuState(true);
}

void TestDetCtr::catDisplayBox_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column)
{
    if (column != 1 || row < 0)
        return;
    // A row without an entry counts as 0 of 0, which boundedPercent turns into 0 percent, so the
    // painter never reads past either list.
    const qint64 possible = row < catItemTotPoss.size() ? catItemTotPoss.at(row) : 0;
    const qint64 actual = row < catItemTotActual.size() ? catItemTotActual.at(row) : 0;
    // Three pixels a percent fill the 300 wide column: 45 correct of 60 possible is 75 percent, a
    // length of 225, and dividing by 3 returns the 75 for the figure.
    const int length = TestAnalysis::boundedPercent(actual, possible) * 3;
    TestAnalysis::drawBar(g, length, cell.width(), 2, cell.height() - 4);
    g.setPen(Qt::black);
    TestAnalysis::barFont(g, 10, false);
    TestAnalysis::drawBarFigure(g, 146, cell, QString::number(length / 3) + QLatin1Char('%'));
}

// ---- The survey analysis page ----------------------------------------------------------

void TestDetCtr::setUpSurveyDisplay()
{
    if (!m_quiz || !m_survey) {
        clearSurveyPage(QString());
        Q_EMIT setMenuState(false);
        return;
    }
    myQuesList = m_survey->findQuesForATest(locTestName);
    // By number: question 120 comes before question 1000.
    std::stable_sort(myQuesList.begin(), myQuesList.end(), [](const QString &a, const QString &b) {
        return NumberText::leadingIntegerOr0(a) < NumberText::leadingIntegerOr0(b);
    });
    // Holds the last index, not the count: three questions give 2 and none gives -1. The arrow
    // handlers and parseData compare the position with it directly.
    totSurvCt = myQuesList.size() - 1;
    if (totSurvCt < 0) {
        clearSurveyPage(kAnalysisNoSurveys);
        Q_EMIT setMenuState(false);
        return;
    }
    curSurvQCt = 0;
    parseData();
    Q_EMIT setMenuState(true);
}

void TestDetCtr::clearSurveyPage(const QString &message)
{
    // With the position at 0 and the last index at -1, parseData and both arrow handlers return at
    // once, so no question can be reached on a cleared page.
    myQuesList.clear();
    totSurvCt = -1;
    curSurvQCt = 0;
    // Ten zeros, together with the response total set to 0 below, make every bar repaint as plain
    // grey with "0%" in place of the former question's result.
    curTotsArray = QList<qint64>(kSurveyResponses, 0);
    if (m_survey) {
        m_survey->totRespsByQ = 0;
        m_survey->commentsByQ.clear();
    }
    quesFld()->setPlainText(message);
    for (int n = 0; n < kSurveyResponses; ++n) {
        respFld(n)->clear();
        respFld(n)->hide();
        survGraphCnv(n)->update();
    }
    commentsFld()->clear();
    ctFld()->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{survPrevBtn(), survNextBtn(), prevTxt(), nextTxt()})
        w->hide();
}

void TestDetCtr::parseData()
{
    if (curSurvQCt < 0 || curSurvQCt > totSurvCt)
        return;
    const qint64 q = NumberText::leadingIntegerOr0(myQuesList.at(curSurvQCt));
    // Must come first: the comments and, in the bars' painting, the response total are read from
    // m_survey afterwards and have to belong to this question. update() only schedules the
    // painting, so the bars are drawn with the new counts.
    curTotsArray = m_survey->getTotRespByQNum(locTestName, q);
    for (int n = 0; n < kSurveyResponses; ++n)
        survGraphCnv(n)->update();
    const QString comments = TestAnalysis::shownComments(m_survey->commentsByQ);
    commentsFld()->setPlainText(comments);
    commentsFld()->setVisible(!comments.isEmpty());
    survNextBtn()->setVisible(curSurvQCt < totSurvCt);
    // isVisibleTo asks whether the arrow would show if its page did. isVisible would be false
    // whenever the page or window is still hidden, and the caption would then stay hidden beside a
    // visible arrow.
    nextTxt()->setVisible(survNextBtn()->isVisibleTo(pageHolder(2)));
    survPrevBtn()->setVisible(curSurvQCt > 0);
    prevTxt()->setVisible(survPrevBtn()->isVisibleTo(pageHolder(2)));
    // Position and last index both count from 0, so each gets one added: position 0 with a last
    // index of 2 reads "1 of 3".
    ctFld()->setText(QString::number(curSurvQCt + 1) + QStringLiteral(" of ") + QString::number(totSurvCt + 1));
    if (m_quiz) {
        // showQuestion passes no question number to the quiz, so the current one has to be set
        // before it is called.
        m_quiz->curQNum = q;
        showQuestion();
    }
}

void TestDetCtr::showQuestion()
{
    // Field 0 is the question's text and fields 1 to 5 its responses. The question may be stored
    // as RTF, which is converted into the document; the responses are plain one-line texts.
    const QString text = m_quiz->getQuizFldText(0, false);
    if (Rtf::isRtf(text))
        Rtf::toDocument(text, *quesFld()->document());
    else
        quesFld()->setPlainText(text);
    const quint8 kind = m_quiz->getType();
    // Type 7 uses rows 0 to 4, type 8 all ten, and any other type hides them all.
    for (int n = 0; n < kSurveyResponses; ++n)
        respFld(n)->setVisible((kind == 7 && n < 5) || kind == 8);
    if (kind == 7) {
        for (int n = 0; n < 5; ++n)
            respFld(n)->setText(m_quiz->getQuizFldText(n + 1, true));
    } else if (kind == 8) {
        for (int n = 0; n < 5; ++n) {
            // One field of type 8 carries two responses parted by a tab, the second going five
            // rows further down: "Agree" tab "Often" in field 3 puts "Agree" in row 2 and "Often"
            // in row 7. Without a tab the second text is empty.
            const QString both = m_quiz->getQuizFldText(n + 1, true);
            respFld(n)->setText(both.section(u'\t', 0, 0));
            respFld(n + 5)->setText(both.section(u'\t', 1, 1));
        }
    }
}

void TestDetCtr::survGraphCnv_Paint(int index, QPainter &g)
{
    if (!m_survey)
        return;
    const QWidget *canvas = survGraphCnv(index);
    const int W = canvas->width(), H = canvas->height();
    const qint64 total = m_survey->totRespsByQ;
    const qint64 count = index < curTotsArray.size() ? curTotsArray.at(index) : 0;
    // 12 of 48 responses is 25 percent and a length of 75: coloured lines run from x = 0 to 75 and
    // the grey begins at 76. The grey rectangle is a full canvas wide and simply gets clipped at
    // the right edge.
    const int length = TestAnalysis::boundedPercent(count, total) * 3;
    if (length > 0) {
        TestAnalysis::drawBar(g, length, W, 0, H);
        g.fillRect(QRect(length + 1, 0, W, H), kSurveyBarGrey);
    } else {
        g.fillRect(QRect(0, 0, W, H), kSurveyBarGrey);
    }
    g.setPen(Qt::black);
    TestAnalysis::barFont(g, 10, false);
    g.drawText(140, 16, QString::number(length / 3) + QLatin1Char('%'));
}

void TestDetCtr::survNextBtn_MouseUp()
{
    // Together with the check in survPrevBtn_MouseUp this keeps the position within myQuesList
    // without relying on the arrows being hidden at either end.
    if (curSurvQCt >= totSurvCt)
        return;
    ++curSurvQCt;
    parseData();
}

void TestDetCtr::survPrevBtn_MouseUp()
{
    if (curSurvQCt <= 0 || totSurvCt < 0)
        return;
    --curSurvQCt;
    parseData();
}

void TestDetCtr::survNextBtn_Paint(QPainter &g)
{
    drawArrowPicture(g, survNextBtn(), QStringLiteral("R_arrow"));
}

void TestDetCtr::survPrevBtn_Paint(QPainter &g)
{
    drawArrowPicture(g, survPrevBtn(), QStringLiteral("L_arrow"));
}
