// The user guide's pictures: the program's real windows, offscreen, in a clean
// home that tools/make_guide_screenshots makes (/home/teacher, seen by this
// process alone), on a class, a quiz and a few takes written here through the
// program's own model and database code. It stands on the window tests'
// harness, so each picture starts from fresh preferences, folders and database,
// and a window that asks something unexpected fails its picture rather than
// hanging. Before a picture is saved, every text its window shows is read: a
// picture that shows a temporary folder or a build folder is refused. It is no
// test: CTest never runs it, and it refuses to run in any home but the one the
// script made, whose folders it empties.
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/ExpandingLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/nwsLabel.h"
#include "controls/printingLB.h"
#include "editor/EditorWindow.h"
#include "editor/ParamsScrn2.h"
#include "exchange/importStartScrn.h"
#include "help/helpScrn2.h"
#include "help/indexCtnr.h"
#include "help/indexLB.h"
#include "maintenance/PrefScrn.h"
#include "maintenance/backUpDlog.h"
#include "model/tester.h"
#include "panels/MultCtr.h"
#include "platform/widgets/Canvas.h"
#include "printing/printerRTFScrn.h"
#include "roster/NameScrn2.h"
#include "roster/nameListCtr.h"
#include "scores/gradeEssayScrn.h"
#include "scores/scoresScrn2.h"
#include "start/SelectionSteps.h"
#include "taking/QuizFiles.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstdio>

using namespace Globals;

namespace {
const QString kQuiz = QStringLiteral("Planets.vdr2");
const QString kClass = QStringLiteral("Room 4");
// The file the script puts into the home it made; nowhere else does this program run.
const QString kHomeMark = QStringLiteral(".vendrel-guide-home");

const QList<QuizFiles::Ques> kQuestions = {
    {0, {"Which planet is the largest?", "Jupiter", "Mars", "Venus", "Mercury"}, "1,0,0,0,x,x,x"},
    {0, {"Which planet is called the red planet?", "Venus", "Mars", "Saturn", "Neptune"}, "0,1,0,0,x,x,x"},
    {0, {"Which planet has the widest rings?", "Earth", "Mercury", "Saturn", "Mars"}, "0,0,1,0,x,x,x"},
    {3, {"Which planet do we live on?", "Earth"}, "x"},
    {5, {"Describe what you would pack for a trip to the Moon."}, ""},
};

QString guideHome()
{
    return QDir::homePath();
}

// The class and its students, through the database code the names window uses.
void makeClass()
{
    QVERIFY(DBCtrl::insertClass(kClass));
    for (const auto &[first, last, id] :
         {std::tuple{"Ann", "Lee", "S-101"}, std::tuple{"Ben", "Cho", "S-102"}, std::tuple{"Cara", "Diaz", "S-103"}})
        QVERIFY(DBCtrl::insertName(first, last, id, QString(), kClass, QImage()) > 0);
}

// The quiz, written into the quizzes folder by the quiz model, with its review before grading.
void makeQuiz()
{
    QuizFiles::writeQuiz(kQuiz, kQuestions, [](vdrQuiz &q) {
        q.myParams.notice = QStringLiteral("Read each question twice.");
        q.myParams.allowSeeScore = true;
        q.myParams.allowSeeRev = true;
    });
}

// The students' earlier takes, as the results window stores them.
void storeTakes()
{
    const QStringList ids = DBCtrl::getStudNames_IDByClassAsArray(kClass);
    const QStringList raws = {"4 of 5", "3 of 5", "5 of 5"};
    const QStringList misses = {"2, ", "1, 3, ", ""};
    for (int i = 0; i < ids.size() && i < raws.size(); ++i) {
        TakerInfo t;
        t.ID = ids.at(i).section(u'\t', -1).toLongLong();
        t.name = ids.at(i).section(u'\t', 0, 0);
        t.stClass = kClass;
        t.quizName = kQuiz;
        t.quizTotalQs = kQuestions.size() - 1;
        t.rawScore = raws.at(i);
        QVERIFY(DBCtrl::sc_InsertScore(t, misses.at(i)) > 0);
    }
}

// A weekly backup into a folder of the home, for the backup window's picture.
void setBackupPlace()
{
    const QString location = guideHome() + QStringLiteral("/Backups");
    QVERIFY(QDir().mkpath(location));
    gPrefs->prBULocation = gPrefs->createGSI(location);
    gPrefs->prBUFreq = 7 * 24 * 3600;
    gPrefs->prBUItems = 111; // the data, quizzes and media folders
    gPrefs->prBULast = double(gToday().toSecsSinceEpoch());
    gPrefs->saveLocalSettingsFile();
}

// The quiz as the program reads it from its file.
std::shared_ptr<vdrQuiz> loadQuiz()
{
    auto quiz = std::make_shared<vdrQuiz>(kQuiz);
    if (quiz->readFile(gPrefs->getDefaultLocations(0) + u'/' + kQuiz, false) != vdrQuiz::ReadOk)
        return nullptr;
    return quiz;
}

void clickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    QVERIFY(item);
    WindowTest::clickAt(list->viewport(), list->visualItemRect(item).center());
}

void addModelTexts(const QAbstractItemModel *model, const QModelIndex &parent, QStringList &texts)
{
    for (int row = 0; row < model->rowCount(parent); ++row)
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
            if (column == 0)
                addModelTexts(model, index, texts);
        }
}

// Every text the window shows: its title, its menus, and the text of each shown
// control, the program's own painted ones included.
QStringList shownTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    if (QMenuBar *bar = window->findChild<QMenuBar *>())
        for (const QAction *a : bar->actions())
            texts << a->text();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *f = qobject_cast<QLineEdit *>(w))
            texts << f->text() << f->placeholderText();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            texts << p->toPlainText();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
        else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model())
            addModelTexts(v->model(), v->rootIndex(), texts);
        else if (auto *n = qobject_cast<newCnvBtn *>(w))
            texts << n->myCaption;
        else if (auto *n = qobject_cast<nwsLabel *>(w))
            texts << n->myTxt;
        else if (auto *n = qobject_cast<nwsCheckBox *>(w))
            texts << n->myText;
    }
    // Rich text fields, the help viewer and the paged document keep theirs in documents.
    for (const QTextDocument *d : window->findChildren<QTextDocument *>())
        texts << d->toPlainText();
    texts.removeAll(QString());
    return texts;
}

// What no picture of the guide may show: a folder that exists only while a test
// or this program runs, or the build and source folders of this machine.
QString forbiddenIn(const QString &text)
{
    const QStringList forbidden = {
        QDir::tempPath() + u'/',
        QStringLiteral("/tmp/"),
        QStringLiteral(".qttest"),
        QStringLiteral("qt_temp"),
        QStringLiteral(VENDREL_BINARY_DIR),
        QStringLiteral(VENDREL_SOURCE_DIR),
    };
    for (const QString &f : forbidden)
        if (text.contains(f))
            return f;
    return QString();
}

// Saves the picture build/screenshots/guide-<name>.png, which the script copies
// into docs/images: the whole window, or the part crop of it; refuses it when a
// text of the window names a forbidden folder.
void shoot(QWidget *w, const QString &name, const QRect &crop = QRect())
{
    QVERIFY(w);
    for (const QString &text : shownTexts(w)) {
        const QString bad = forbiddenIn(text);
        QVERIFY2(bad.isEmpty(),
                 qPrintable(QStringLiteral("the picture %1 would show \"%2\": %3").arg(name, bad, text)));
    }
    if (crop.isNull()) {
        WindowTest::screenshot(w, QStringLiteral("guide-") + name);
        return;
    }
    const QString path = QStringLiteral(VENDREL_BINARY_DIR "/screenshots/guide-") + name + QStringLiteral(".png");
    QFile::remove(path);
    QVERIFY(w->grab(crop & w->rect()).save(path, "PNG"));
}

} // namespace

class GuideScreenshots : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void startWindow();
    void quizEditor();
    void parameters();
    void namesWindow();
    void testSelection();
    void testWindowAndResults();
    void essayGrader();
    void scores();
    void printedDocument();
    void importWindow();
    void help();
    void backup();
    void preferences();

private:
    // Every picture shows the same school: the class, the quiz and the earlier takes;
    // no backup is set but in the backup window's, so that the preferences show what a
    // new program shows ("Not Set*").
    void setUpTest() override
    {
        makeClass();
        makeQuiz();
        storeTakes();
    }
    static StartScrn *startWindowShown()
    {
        StartScrn *start = StartScrn::instance();
        return QTest::qWaitForWindowExposed(start) ? start : nullptr;
    }
};

void GuideScreenshots::startWindow()
{
    StartScrn *start = startWindowShown();
    QVERIFY(start);
    shoot(start, QStringLiteral("start"));
}

void GuideScreenshots::quizEditor()
{
    // The editor as the program opens it, sized for the screen: at its smallest
    // size the column covers the end of the macro row.
    create2 *editor = showEditor();
    QVERIFY(editor);
    std::shared_ptr<vdrQuiz> quiz = loadQuiz();
    QVERIFY(quiz);
    showInEditor(editor, quiz, 1);
    shoot(editor, QStringLiteral("editor"));
}

void GuideScreenshots::parameters()
{
    std::shared_ptr<vdrQuiz> quiz = loadQuiz();
    QVERIFY(quiz);
    gCurQuiz = quiz;
    bool shown = false;
    expectModal(QStringLiteral("ParamsScrn2"), [&shown](QWidget *w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        shoot(w, QStringLiteral("parameters"));
        shown = true;
        w->close();
    });
    ParamsScrn2::showMe(nullptr, [] {});
    QVERIFY(shown);
}

void GuideScreenshots::namesWindow()
{
    StartScrn *start = startWindowShown();
    QVERIFY(start);
    click(start->startBtn(2));
    QTRY_VERIFY(topWindow("NameScrn2"));
    auto *names = qobject_cast<NameScrn2 *>(topWindow("NameScrn2"));
    QTRY_COMPARE(names->myNameListCtr()->getCurClass(), kClass);
    QTest::qWait(100);
    shoot(names, QStringLiteral("names"));
}

void GuideScreenshots::testSelection()
{
    // As the student first sees it: no quiz chosen, and no "Begin" before a click.
    testSelectionScrn *select = SelectionSteps::toTheTests();
    QVERIFY(select);
    QVERIFY(select->selCtr3()->testLB()->selectedItems().isEmpty());
    shoot(select, QStringLiteral("selection"));
}

void GuideScreenshots::testWindowAndResults()
{
    testSelectionScrn *select = SelectionSteps::toTheTests();
    QVERIFY(select);
    SelectionSteps::doubleClickRow(select->selCtr3()->testLB(), 0);
    QTRY_VERIFY(topWindow("testScrn"));
    auto *w = qobject_cast<testScrn *>(topWindow("testScrn"));
    QTRY_VERIFY(w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden());
    // The begin screen is its side column: the rest of the window waits for the first question.
    Canvas *column = w->backingCnv();
    shoot(w, QStringLiteral("begin"), QRect(column->mapTo(w, QPoint()), column->size()).adjusted(-12, -12, 12, 12));
    click(w->beginTestBtn());
    MultCtr *mult = w->testMultCtr();
    QTRY_VERIFY(mult->isVisible());
    click(mult->ansBtn(0));
    click(mult->enterBtn());
    click(mult->ansBtn(1));
    shoot(w, QStringLiteral("question"));
    click(mult->enterBtn());
    click(mult->ansBtn(0)); // a miss
    click(mult->enterBtn());
    click(mult->quizFld(1));
    QTest::keyClicks(mult->quizFld(1), QStringLiteral("Earth"));
    click(mult->enterBtn());
    QTRY_VERIFY(mult->essayFld()->isVisible());
    click(mult->essayFld());
    QTest::keyClicks(mult->essayFld(), QStringLiteral("Water, food, a warm suit and a camera."));
    bool shown = false;
    expectModal(QStringLiteral("resultsScrn"), [&shown](QWidget *r) {
        QVERIFY(QTest::qWaitForWindowExposed(r));
        QTest::qWait(100);
        shoot(r, QStringLiteral("results"));
        shown = true;
        click(static_cast<resultsScrn *>(r)->closeBtn());
    });
    click(mult->enterBtn());
    QTRY_VERIFY(shown);
}

void GuideScreenshots::essayGrader()
{
    const QStringList ids = DBCtrl::getStudNames_IDByClassAsArray(kClass);
    QVERIFY(!ids.isEmpty());
    const qint64 student = ids.first().section(u'\t', -1).toLongLong();
    TakerInfo t{student, QStringLiteral("Ann Lee"), kClass, kQuiz, qint64(kQuestions.size() - 1), "3 of 5"};
    const qint64 take = DBCtrl::sc_InsertScore(t, QStringLiteral("2, 5, "));
    QVERIFY(take > 0);
    tester taker(student, QStringLiteral("Ann Lee"), kClass, QStringLiteral("S-101"), kQuiz);
    taker.addEssay(QStringLiteral("I would pack water, food, a warm suit and a camera, because the Moon has no air "
                                  "and the nights there are very cold."),
                   4, 5);
    QVERIFY(taker.writeEssayFiles(take));
    gradeEssayScrn *w = gradeEssayScrn::showNew();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    clickRow(w->fileList(), 0);
    QTest::qWait(100);
    shoot(w, QStringLiteral("essays"));
}

void GuideScreenshots::scores()
{
    StartScrn *start = startWindowShown();
    QVERIFY(start);
    click(start->startBtn(3));
    QTRY_VERIFY(topWindow("scoresScrn2"));
    auto *w = qobject_cast<scoresScrn2 *>(topWindow("scoresScrn2"));
    printingLB *list = w->TestList();
    QTRY_VERIFY(list->ListCount() > 0);
    clickRow(list, 0);
    QTest::qWait(200);
    shoot(w, QStringLiteral("scores"));
}

void GuideScreenshots::printedDocument()
{
    std::shared_ptr<vdrQuiz> quiz = loadQuiz();
    QVERIFY(quiz);
    expectModal(QStringLiteral("getQuesHeaderScrn"),
                [](QWidget *d) { click(find<newCnvBtn>(d, QStringLiteral("contBtn"))); });
    printerRTFScrn *w = printerRTFScrn::openOn(quiz);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(200);
    shoot(w, QStringLiteral("printed"));
}

void GuideScreenshots::importWindow()
{
    create2 *editor = openEditorAtBuiltSize();
    QVERIFY(editor);
    showInEditor(editor, std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2")), 0);
    importStartScrn *w = importStartScrn::openImport();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    shoot(w, QStringLiteral("import"));
}

void GuideScreenshots::help()
{
    // The pages made from the guide, read from the build's help folder: no server.
    qputenv("VENDREL_SERVER_URL", "https://vendrel.invalid");
    StartScrn *start = startWindowShown();
    QVERIFY(start);
    click(start->startBtn(6));
    QTRY_VERIFY(topWindow("helpScrn2"));
    auto *w = qobject_cast<helpScrn2 *>(topWindow("helpScrn2"));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The index's "Getting Started" of making quizzes, picked as a user picks it.
    indexLB *index = w->myIndexCtnr()->myIndexLB();
    QTreeWidgetItem *row = index->topLevelItem(1);
    QVERIFY(row);
    clickAt(index->viewport(), index->visualItemRect(row).center());
    QTRY_COMPARE(w->curDocName, QStringLiteral("A_01.html"));
    QTest::qWait(100);
    shoot(w, QStringLiteral("help"));
}

void GuideScreenshots::backup()
{
    setBackupPlace();
    StartScrn *start = startWindowShown();
    QVERIFY(start);
    chooseMenu(start, QStringLiteral("FileBackupNow"));
    QTRY_VERIFY(topWindow("backUpDlog"));
    QPointer<backUpDlog> w = qobject_cast<backUpDlog *>(topWindow("backUpDlog"));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->CloseBtn()->isVisible(), 20000);
    shoot(w, QStringLiteral("backup"));
    click(w->CloseBtn());
}

void GuideScreenshots::preferences()
{
    StartScrn *start = startWindowShown();
    QVERIFY(start);
    bool shown = false;
    expectModal(QStringLiteral("PrefScrn"), [&shown](QWidget *w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *p = qobject_cast<PrefScrn *>(w);
        // The data folder the preferences name is the clean home's.
        const QString where = p->DataLocInfo()->text();
        QVERIFY2(where.endsWith(guideHome() + QStringLiteral("/.local/share/NWS")), qPrintable(where));
        shoot(w, QStringLiteral("preferences"));
        shown = true;
        // An administrator password and no practice-mode check let it close without a question.
        p->reqPWforPractice()->setChecked(false);
        p->PwordFld()->clear();
        QTest::keyClicks(p->PwordFld(), QStringLiteral("closing"));
        p->hndlSaving();
    });
    click(start->startBtn(5));
    QVERIFY(shown);
}

// Runs only in the home the script made and shows to this process alone: the
// harness empties that home's settings and storage folders before each picture.
static bool inTheGuideHome()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || qEnvironmentVariable("VENDREL_GUIDE_HOME") != home ||
        !QFileInfo::exists(home + u'/' + kHomeMark)) {
        std::fprintf(stderr, "make_guide_screenshots: run it through tools/make_guide_screenshots, which makes "
                             "the clean home it works in\n");
        return false;
    }
    if (const QString bad = forbiddenIn(home + u'/'); !bad.isEmpty()) {
        std::fprintf(stderr, "make_guide_screenshots: the home %s would show in the pictures\n", qPrintable(home));
        return false;
    }
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

int main(int argc, char **argv)
{
    if (!inTheGuideHome())
        return 2;
    prepareOffscreenScreen();
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    prepareTestApplication();
    GuideScreenshots tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "make_guide_screenshots.moc"
