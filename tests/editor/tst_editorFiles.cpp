// ctest: half-busy cost 15
#include "support/EventLimit.h"
#include "support/RefusedHashing.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/getInputScrn.h"
#include "controls/menus/CreateMenu.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/printingLB.h"
#include "controls/progressScrn.h"
#include "editor/ParamsScrn2.h"
#include "editor/SelectCopiedQScrn.h"
#include "editor/create2.h"
#include "editor/selectTestScrn.h"
#include "exchange/CreateXMLScrn.h"
#include "exchange/importStartScrn.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MediaFiles.h"
#include "panels/MultCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/widgets/Canvas.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

using namespace Globals;

namespace {
QString quizzes()
{
    return gPrefs->getDefaultLocations(0);
}

// A quiz of choice questions "<name> question <n>" with two answers, the first correct.
std::shared_ptr<vdrQuiz> makeQuiz(const QString &name, int questions)
{
    auto quiz = std::make_shared<vdrQuiz>(name + QStringLiteral(".vdr2"));
    quiz->setParamsDefault();
    for (int i = 0; i < questions; ++i) {
        quiz->newQues();
        quiz->setQuesType(0);
        quiz->setQuizFlds(0, name + QStringLiteral(" question ") + QString::number(i + 1));
        quiz->setQuizFlds(1, QStringLiteral("yes"));
        quiz->setQuizFlds(2, QStringLiteral("no"));
        quiz->setCorAns(QStringLiteral("1,0,x,x,x,x,x"));
        quiz->setQuesPts(2);
        quiz->setQuesDiff(3);
    }
    quiz->curQNum = 0;
    return quiz;
}

// A quiz of one question of every kind, each one that passes its entry check; the
// matching question is a group of two items.
std::shared_ptr<vdrQuiz> quizOfEveryKind()
{
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Every.vdr2"));
    quiz->setParamsDefault();
    const auto add = [&](quint8 kind, const QStringList &fields, const QString &key) {
        quiz->newQues();
        quiz->setQuesType(kind);
        for (int i = 0; i < fields.size(); ++i)
            quiz->setQuizFlds(quint8(i), fields.at(i));
        quiz->setCorAns(key);
    };
    add(0, {"Which is red?", "apple", "sky"}, "1,0,x,x,x,x,x");
    add(1, {"Which are fruit?", "apple", "cherry", "stone"}, "1,1,0,x,x,x,x");
    add(2, {"Paris", "France", "", "First Match", "", "Match each city with its country."}, "A");
    add(2, {"Rome", "Italy", "", "Last Match"}, "B");
    add(3, {"The capital of France?", "Paris"}, "match case");
    add(4, {"Name a primary colour.", "red", "blue"}, "");
    add(5, {"Describe the sea."}, "");
    add(6, {"Describe a forest.", "Trees and animals"}, "");
    add(7, {"How often do you read?", "never", "rarely", "sometimes", "often", "always"}, "");
    add(8, {"Pick a pet.", "cat\tdog", "fish\tbird"}, "");
    add(9, {"Any comments?"}, "");
    add(10, {"Order by size."}, "ant\tcat\thorse");
    quiz->curQNum = 0;
    return quiz;
}

// Writes quiz as fileName into folder (the quizzes folder when empty); returns the path.
QString writeQuiz(const vdrQuiz &quiz, const QString &fileName, const QString &folder = QString())
{
    const QString dir = folder.isEmpty() ? quizzes() : folder;
    QDir().mkpath(dir);
    const QString path = dir + u'/' + fileName;
    return quiz.writeFile(path) ? path : QString();
}

std::shared_ptr<vdrQuiz> readQuiz(const QString &path)
{
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
    if (!quiz->openQuiz_setRead(path, false))
        return nullptr;
    return quiz;
}

QString questionText(vdrQuiz &quiz, qint64 index)
{
    return quiz.getQuizFldTextByIndex(index, 0, true);
}

// Writes down the windows shown, in order, and what the busy window said when it showed.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList names;
    QString busyText;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) {
            names << QString::fromLatin1(o->metaObject()->className());
            if (auto *busy = qobject_cast<progressScrn *>(o))
                busyText = busy->StaticText1()->text();
        }
        return false;
    }
};

QStringList menuCaptions(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << a->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return out;
}
} // namespace

class TestEditorFiles : public WindowTest
{
    Q_OBJECT

private:
    // The editor, up and exposed; chooser false keeps the quiz chooser from coming up.
    create2 *openEditor(bool chooser = false)
    {
        create2 *e = create2::instance();
        if (!chooser)
            e->initTimer()->stop();
        e->show();
        if (!QTest::qWaitForWindowExposed(e, eventLimitMs()))
            return nullptr;
        return e;
    }
    // Opens the file through the editor as File > Open would once the chooser returned it.
    void showFile(create2 *e, const QString &path, const std::function<void()> &thenExpect = {})
    {
        expectModal(QStringLiteral("selectTestScrn"), [path](QWidget *w) {
            auto *c = static_cast<selectTestScrn *>(w);
            c->theSelQuiz = path;
            c->close();
        });
        if (thenExpect)
            thenExpect();
        chooseMenu(e, QStringLiteral("FileOpen"));
    }
    // Types text at the end of a field of the choice panel.
    static void typeInto(QTextEdit *field, const QString &text)
    {
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, text);
    }
    // Answers the password prompt: each entry typed and accepted in turn, then Cancel when cancel.
    void answerLock(const QStringList &entries, bool cancel)
    {
        expectModal(QStringLiteral("getInputScrn"), [entries, cancel](QWidget *w) {
            auto *p = static_cast<getInputScrn *>(w);
            for (const QString &typed : entries) {
                p->theMsgFld()->clear();
                QTest::keyClicks(p->theMsgFld(), typed);
                click(p->acceptBtn());
            }
            if (cancel && p->isVisible())
                click(p->cancelBtn());
        });
    }
    void tearDownTest() override
    {
        create2::paramsWindow() = create2::defaultParamsWindow();
        if (create2 *e = create2::openEditor())
            e->quizDirty = false;
    }

private Q_SLOTS:
    void chooserAsBuiltAndItsChoices();
    void chooserDeletesIntoDeletedQuizzes();
    void editorOpensThroughTheChooser();
    void newQuizCommand();
    void lockingPassword_data();
    void lockingPassword();
    void olderLockWhenPasswordsCannotBeStored();
    void lockedQuizShowsNothingBeforeItsPassword();
    void administratorLockAfterARestart();
    void appendQuiz();
    void saveSaveAsAndTheScoresWarning();
    void titleShowsTheModifiedMark();
    void lookingThroughTheQuizChangesNothing();
    void saveWaitsForTheParametersWindow();
    void recentQuizzesMenu();
    void documentFromTheCommandLine();
    void backupTimer();
    void menuEnablingRules();
    void copyAndPasteAcrossQuizzes();
    void pickerChoosesAmongCopies();
    void pasteRefusals_data();
    void pasteRefusals();
    void cancelLosesNothing_data();
    void cancelLosesNothing();
    void fileRoundTripWithTheModel();
    void wholeProgramEditsAQuiz();
    void wholeProgramSavesANewQuizThroughItsParameters();
    void editorCommandsOpenTheirWindows();
};

void TestEditorFiles::chooserAsBuiltAndItsChoices()
{
    writeQuiz(*makeQuiz("Algebra", 1), QStringLiteral("Algebra.vdr2"));
    writeQuiz(*makeQuiz("Loud", 1), QStringLiteral("LOUD.VDR2"));
    writeQuiz(*makeQuiz("Fractions", 1), QStringLiteral("Fractions.vdr2"), quizzes() + QStringLiteral("/Term 2"));
    QFile notes(quizzes() + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    gPrefs->prRecentFiles = {QStringLiteral("Fractions")};

    QString chosen;
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        QCOMPARE(c->windowTitle(), QStringLiteral("Select Action"));
        QCOMPARE(c->content()->size(), QSize(400, 600));
        QCOMPARE(c->windowModality(), Qt::WindowModal);
        QVERIFY(c->selectActionBtn(0)->isChecked());
        QCOMPARE(c->RecentQuizFld()->text(), QStringLiteral("Fractions"));
        printingLB *lb = c->quizList();
        QCOMPARE(lb->ListCount(), 3); // Algebra, LOUD, Term 2; no .txt
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << lb->Cell(i, 0);
        QCOMPARE(names, (QStringList{"Algebra", "LOUD", "Term 2"}));
        // A sub-folder's quizzes come as child rows when it opens.
        QTreeWidgetItem *folder = lb->topLevelItem(2);
        folder->setExpanded(true);
        QCOMPARE(folder->childCount(), 1);
        QCOMPARE(folder->child(0)->text(0), QStringLiteral("Fractions"));
        screenshot(c, QStringLiteral("quiz-chooser"));
        // Selecting a row chooses "Select A Previous Quiz To Open"; the upper-case file opens by its real name.
        lb->setCurrentItem(lb->topLevelItem(1));
        QVERIFY(c->selectActionBtn(2)->isChecked());
        click(c->actionBtn());
    });
    create2 *e = openEditor();
    QVERIFY(e);
    chosen = selectTestScrn::getSelQuiz(e, false);
    QCOMPARE(chosen, quizzes() + QStringLiteral("/LOUD.VDR2"));

    // From Open: no new quiz; "Continue Working With ..." finds the quiz in its sub-folder.
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        QVERIFY(!c->selectActionBtn(0)->isEnabled());
        QVERIFY(c->selectActionBtn(2)->isChecked());
        // Select with no row selected does nothing.
        click(c->actionBtn());
        QVERIFY(c->isVisible());
        c->selectActionBtn(1)->setChecked(true);
        click(c->actionBtn());
    });
    QCOMPARE(selectTestScrn::getSelQuiz(e, true), quizzes() + QStringLiteral("/Term 2/Fractions.vdr2"));

    // A folder row gives no quiz; a recent quiz that is gone cannot be found.
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        c->quizList()->setCurrentItem(c->quizList()->topLevelItem(2));
        click(c->actionBtn());
    });
    QCOMPARE(selectTestScrn::getSelQuiz(e, true), QString());
    gPrefs->prRecentFiles = {QStringLiteral("Gone")};
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        c->selectActionBtn(1)->setChecked(true);
        QTest::keyClick(c, Qt::Key_Return);
    });
    QCOMPARE(selectTestScrn::getSelQuiz(e, false), QString());
    QCOMPARE(env->prompter.shown().size(), 2);
    for (const auto &s : env->prompter.shown()) {
        QCOMPARE(s.kind, QStringLiteral("alert"));
        QCOMPARE(s.text, QStringLiteral("Error in getting the selected quiz"));
    }

    // No recent quiz: the choice is off. Escape leaves with nothing.
    gPrefs->prRecentFiles.clear();
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        QVERIFY(!c->selectActionBtn(1)->isEnabled());
        QVERIFY(c->RecentQuizFld()->text().isEmpty());
        c->quizList()->setCurrentItem(c->quizList()->topLevelItem(0));
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QCOMPARE(selectTestScrn::getSelQuiz(e, true), QString());
}

void TestEditorFiles::chooserDeletesIntoDeletedQuizzes()
{
    const QString a = writeQuiz(*makeQuiz("A", 1), QStringLiteral("A.vdr2"));
    const QString b = writeQuiz(*makeQuiz("B", 1), QStringLiteral("B.vdr2"), quizzes() + QStringLiteral("/Sub"));
    const QString deleted = QFileInfo(quizzes()).absolutePath() + QStringLiteral("/deleted quizzes");
    create2 *e = openEditor();
    QVERIFY(e);
    expectModal(QStringLiteral("selectTestScrn"), [&](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        printingLB *lb = c->quizList();
        // Nothing selected: a beep.
        WindowTest::click(c->deleteBtn());
        QCOMPARE(env->prompter.beeps(), 1);
        // A quiz of a sub-folder goes straight into "deleted quizzes"; its row goes.
        QTreeWidgetItem *sub = lb->topLevelItem(1);
        sub->setExpanded(true);
        lb->setCurrentItem(sub->child(0));
        env->prompter.queueAnswer(Prompter::Action,
                                  QStringLiteral("Would you like to remove B from the active Quizzes folder?"));
        WindowTest::click(c->deleteBtn());
        QVERIFY(QFileInfo::exists(deleted + QStringLiteral("/B.vdr2")));
        QVERIFY(!QFileInfo::exists(b));
        QCOMPARE(sub->childCount(), 0);
        // The first row is selected after a move; Cancel keeps the file.
        lb->setCurrentItem(lb->topLevelItem(0));
        env->prompter.queueAnswer(Prompter::Cancel);
        WindowTest::click(c->deleteBtn());
        QVERIFY(QFileInfo::exists(a));
        // A second quiz of the same name already set aside is never overwritten.
        QFile same(deleted + QStringLiteral("/A.vdr2"));
        QVERIFY(same.open(QIODevice::WriteOnly));
        same.write("older");
        same.close();
        env->prompter.queueAnswer(Prompter::Action);
        WindowTest::click(c->deleteBtn());
        QVERIFY(QFileInfo::exists(a));
        QCOMPARE(env->prompter.messages().last(),
                 QStringLiteral("There was an error trying to move the file to the deleted folder"));
        QVERIFY(c->isVisible());
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QCOMPARE(selectTestScrn::getSelQuiz(e, true), QString());
    QFile older(deleted + QStringLiteral("/A.vdr2"));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older"));
}

void TestEditorFiles::editorOpensThroughTheChooser()
{
    const QString path = writeQuiz(*makeQuiz("Unit 3", 3), QStringLiteral("Unit 3.vdr2"));
    // The chooser comes up by itself once the editor is open.
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        QVERIFY(c->selectActionBtn(0)->isEnabled());
        c->quizList()->setCurrentItem(c->quizList()->topLevelItem(0));
        click(c->actionBtn());
    });
    create2 *e = openEditor(true);
    QVERIFY(e);
    VTRY_COMPARE(shownTitle(e), QStringLiteral("Create Quiz: Unit 3"));
    QCOMPARE(gCurQuiz->getTotalQs(), 2);
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Unit 3 question 1"));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 3"));
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("2"));
    QVERIFY(!e->quizDirty && !e->questionDirty);
    QCOMPARE(gCurQuiz->curFileLocation, QFileInfo(path).absolutePath());

    // "Create A New Quiz" at the opening keeps the new quiz.
    e->close();
    VTRY_VERIFY(!create2::openEditor());
    expectModal(QStringLiteral("selectTestScrn"),
                [](QWidget *w) { click(static_cast<selectTestScrn *>(w)->actionBtn()); });
    e = openEditor(true);
    QVERIFY(e);
    VTRY_VERIFY(!e->initTimer()->isActive());
    VTRY_VERIFY(!topWindow(QStringLiteral("selectTestScrn")));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Untitled"));
    QCOMPARE(gCurQuiz->getTotalQs(), 0);
}

void TestEditorFiles::newQuizCommand()
{
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, writeQuiz(*makeQuiz("History", 2), QStringLiteral("History.vdr2")));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: History"));
    chooseMenu(e, QStringLiteral("FileNewQuiz"));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Untitled"));
    QCOMPARE(gCurQuiz->getTotalQs(), 0);
    QCOMPARE(gCurQuiz->getType(), 0);
    QVERIFY(!e->paramWarning()->isVisible());
    QVERIFY(e->filteredViewList.isEmpty());
    QCOMPARE(gPrefs->prRecentFiles.value(0), QStringLiteral("History"));
    QCOMPARE(menuCaptions(e->bar()->menu(u"FileOpenRecent")), (QStringList{"History", "Clear Menu..."}));
    // A new quiz after an untitled one lists nothing more.
    chooseMenu(e, QStringLiteral("FileNewQuiz"));
    QCOMPARE(gPrefs->prRecentFiles, QStringList{QStringLiteral("History")});
}

void TestEditorFiles::lockingPassword_data()
{
    QTest::addColumn<bool>("hashed");       // the lock stored as a hash, else in the older scrambled form
    QTest::addColumn<QStringList>("typed"); // entries accepted in turn at the prompt
    QTest::addColumn<bool>("cancel");       // then Cancel
    QTest::addColumn<bool>("opens");
    QTest::newRow("hash, right") << true << QStringList{"Owl7"} << false << true;
    QTest::newRow("scrambled, right") << false << QStringList{"Owl7"} << false << true;
    QTest::newRow("hash, wrong then cancel") << true << QStringList{"owl7", "admin"} << true << false;
    QTest::newRow("scrambled, wrong then right") << false << QStringList{"Owl", "Owl7"} << false << true;
    QTest::newRow("cancel") << true << QStringList{} << true << false;
}

void TestEditorFiles::lockingPassword()
{
    QFETCH(bool, hashed);
    QFETCH(QStringList, typed);
    QFETCH(bool, cancel);
    QFETCH(bool, opens);
    gPrefs->setAdminPassword(QStringLiteral("admin"));
    auto quiz = makeQuiz("Locked", 2);
    quiz->setLockingPW(hashed ? QuizLockPassword::hash(QStringLiteral("Owl7")) : QStringLiteral("Owl7"));
    const QString path = writeQuiz(*quiz, QStringLiteral("Locked.vdr2"));
    // The hash stays as it was written; the older form reads back as the password.
    QCOMPARE(QuizLockPassword::isHash(readQuiz(path)->getLockingPW()), hashed);

    create2 *e = openEditor();
    QVERIFY(e);
    typeInto(e->MultTab()->quizFld(0), QStringLiteral("kept"));
    // Nothing to ask about before the open (an open leaves the changed marks as they are).
    e->quizDirty = false;
    e->setWindowModified(false);
    QPointer<create2> editor = e;
    showFile(e, path, [&] { answerLock(typed, cancel); });
    if (opens) {
        QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Locked"));
        QCOMPARE(questionText(*gCurQuiz, 0), QStringLiteral("Locked question 1"));
        QVERIFY(!env->prompter.messages().contains(QStringLiteral("That quiz has been locked by the test creator.")));
        return;
    }
    QCOMPARE(env->prompter.messages().value(0), QStringLiteral("That quiz has been locked by the test creator."));
    VTRY_VERIFY(!editor || editor->isClosing());
    QVERIFY(!gCurQuiz || gCurQuiz->quizName != QStringLiteral("Locked.vdr2"));
    VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
    // The administrator's own password opens the quiz without a prompt.
    gPrefs->setAdminPassword(QStringLiteral("Owl7"));
    e = openEditor();
    QVERIFY(e);
    showFile(e, path);
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Locked"));
}

// Where OpenSSL refuses the derivation (editor/tst_editorFiles_nullProvider), a quiz whose
// lock is an earlier file's password still opens with it, but a save, which would store the
// lock as a hash, is refused with the reason and leaves the file as it was.
void TestEditorFiles::olderLockWhenPasswordsCannotBeStored()
{
    if (!RefusedHashing::refused())
        QSKIP("OpenSSL derives hashes here; run with OPENSSL_CONF naming the null provider");
    auto quiz = makeQuiz("Locked", 2);
    quiz->setLockingPW(QStringLiteral("Owl7"));
    const QString path = writeQuiz(*quiz, QStringLiteral("Locked.vdr2"));
    const auto readBytes = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = readBytes(path);
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, path, [&] { answerLock({QStringLiteral("Owl7")}, true); });
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Locked"));
    typeInto(e->MultTab()->quizFld(0), QStringLiteral(" edited"));
    chooseMenu(e, QStringLiteral("FileSave"));
    QCOMPARE(env->prompter.messages(),
             QStringList{"The quiz was not saved, because its password cannot be stored on this computer."});
    QVERIFY(env->prompter.shown().constLast().explanation.contains(QStringLiteral("OpenSSL")));
    QCOMPARE(readBytes(path), before);
    QVERIFY(e->quizDirty);
    QCOMPARE(gCurQuiz->getLockingPW(), QStringLiteral("Owl7"));
}

// Behind the password prompt nothing of the locked quiz shows: no question counter, no
// arrows, no picture.
void TestEditorFiles::lockedQuizShowsNothingBeforeItsPassword()
{
    const QString media = MediaFiles::mediaFolder();
    QVERIFY(QDir().mkpath(media));
    QImage lake(120, 40, QImage::Format_RGB32);
    lake.fill(QColor(30, 120, 200));
    QVERIFY(lake.save(media + QStringLiteral("/lake.png")));
    auto quiz = makeQuiz("Secret", 15);
    quiz->setMediaNames(QStringLiteral("lake.png"));
    quiz->setLockingPW(QuizLockPassword::hash(QStringLiteral("Owl7")));
    const QString path = writeQuiz(*quiz, QStringLiteral("Secret.vdr2"));

    create2 *e = openEditor();
    QVERIFY(e);
    const QImage noPicture = e->seePict()->grab().toImage();
    bool looked = false;
    showFile(e, path, [&] {
        expectModal(QStringLiteral("getInputScrn"), [&](QWidget *w) {
            screenshot(e, QStringLiteral("editor-locked-quiz-before-password"));
            QCOMPARE(e->QCtFld()->text(), QString());
            QVERIFY(!e->prevBtn()->isVisible() && !e->nextBtn()->isVisible());
            QVERIFY(!e->pictBtn()->value);
            QCOMPARE(e->mediaNmDisplay()->text(), QString());
            QCOMPARE(e->seePict()->grab().toImage(), noPicture);
            looked = true;
            auto *p = static_cast<getInputScrn *>(w);
            QTest::keyClicks(p->theMsgFld(), QStringLiteral("Owl7"));
            click(p->acceptBtn());
        });
    });
    QVERIFY(looked);
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Secret"));
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("1 of 15"));
    QVERIFY(e->nextBtn()->isVisible());
    QCOMPARE(e->mediaNmDisplay()->text(), QStringLiteral("lake.png"));
}

// A quiz locked with the administrator password, in a run after the one that set it. The
// gate asks, from the settings file's hash, with or without a keyring; the password typed
// there opens the quiz without asking, and so does the keyring's, read when the quiz opens;
// with neither, the quiz asks for its own password. (Registered a second time without a
// keyring on the session: editor/tst_editorFiles_nokeyring.)
void TestEditorFiles::administratorLockAfterARestart()
{
    // The window tests share one keyring service, which each of them empties as it starts:
    // this one keeps its entry under a service of its own.
    startWithOwnPasswords(QStringLiteral("vendrel-test-editorFiles-lock"));
    CredentialStore &store = CredentialStore::instance();
    const bool keyring = keyringAnswers();
    const QString admin = QStringLiteral("Owl7");
    gPrefs->setAdminPassword(admin);
    gPrefs->saveLocalSettingsFile();
    auto quiz = makeQuiz("Locked", 2);
    quiz->setLockingPW(QuizLockPassword::hash(admin));
    const QString path = writeQuiz(*quiz, QStringLiteral("Locked.vdr2"));
    // A new run: nothing in memory, the preferences read again; the keyring keeps what it holds.
    const auto restart = [] {
        CredentialStore::instance().clearMemory();
        gPrefs = std::make_shared<vdrPrefs>();
    };
    const auto closeEditor = [] {
        if (create2 *e = create2::openEditor()) {
            e->quizDirty = false;
            e->close();
        }
        VTRY_VERIFY(!create2::openEditor());
    };

    // The gate asks; what is typed there opens the quiz the chooser gives.
    store.remove(vdrPrefs::adminPasswordEntry());
    restart();
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    bool asked = false;
    expectModal(QStringLiteral("getInputScrn"), [admin, &asked](QWidget *w) {
        auto *d = static_cast<getInputScrn *>(w);
        asked = d->promptTxt()->text() == QStringLiteral("Please enter the administrative password.");
        QTest::keyClicks(d->theMsgFld(), admin);
        click(d->acceptBtn());
    });
    expectModal(QStringLiteral("selectTestScrn"), [path](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        c->theSelQuiz = path;
        c->close();
    });
    click(s->startBtn(1));
    QVERIFY(asked);
    VTRY_VERIFY(create2::openEditor() && shownTitle(create2::openEditor()) == QStringLiteral("Create Quiz: Locked"));
    closeEditor();

    // The keyring's password, read as the quiz opens (it was stored after the start).
    if (keyring) {
        restart();
        QCOMPARE(store.store(vdrPrefs::adminPasswordEntry(), admin), CredentialStore::Status::Ok);
        QString kept;
        const auto status = store.fetch(vdrPrefs::adminPasswordEntry(), kept);
        QVERIFY2(status == CredentialStore::Status::Ok && kept == admin,
                 qPrintable(QStringLiteral("the keyring gave back %1 (%2)").arg(kept, store.lastError())));
        create2 *e = openEditor();
        QVERIFY(e);
        showFile(e, path);
        QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Locked"));
        closeEditor();
        store.remove(vdrPrefs::adminPasswordEntry());
    }

    // Neither: the quiz asks for its lock's password.
    restart();
    create2 *e = openEditor();
    QVERIFY(e);
    bool lockAsked = false;
    showFile(e, path, [&] {
        expectModal(QStringLiteral("getInputScrn"), [admin, &lockAsked](QWidget *w) {
            auto *d = static_cast<getInputScrn *>(w);
            lockAsked = d->promptTxt()->text() == QStringLiteral("Please enter the password to unlock this test.");
            QTest::keyClicks(d->theMsgFld(), admin);
            click(d->acceptBtn());
        });
    });
    QVERIFY(lockAsked);
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Locked"));
}

void TestEditorFiles::appendQuiz()
{
    const QString more = writeQuiz(*makeQuiz("More", 3), QStringLiteral("More.vdr2"));
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, writeQuiz(*makeQuiz("Base", 2), QStringLiteral("Base.vdr2")));
    chooseMenu(e, QStringLiteral("ControlNext"));
    env->prompter.queueAnswer(
        Prompter::Action, QStringLiteral("This action will ADD the questions of the opened quiz to the current quiz"));
    env->prompter.queuePath(more);
    chooseMenu(e, QStringLiteral("FileAppendQuiz"));
    QCOMPARE(gCurQuiz->getTotalQs(), 4);
    QCOMPARE(gCurQuiz->curQNum, 1);
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("2 of 5"));
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Base.vdr2"));
    QCOMPARE(questionText(*gCurQuiz, 4), QStringLiteral("More question 3"));
    QVERIFY(e->quizDirty && !gCurQuiz->paramsSet && e->paramWarning()->isVisible());
    // With the parameters unset a second append is refused.
    chooseMenu(e, QStringLiteral("FileAppendQuiz"));
    QCOMPARE(env->prompter.messages().last(),
             QStringLiteral("Please select the 'Quiz Parameters' button before proceeding with this action."));
    QCOMPARE(gCurQuiz->getTotalQs(), 4);
}

void TestEditorFiles::titleShowsTheModifiedMark()
{
    // The window marks a changed quiz in its title and never complains that it cannot.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("placeholder")));
    create2 *e = openEditor();
    QVERIFY(e);
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Untitled"));
    typeInto(e->MultTab()->quizFld(0), QStringLiteral("What"));
    QVERIFY(e->isWindowModified());
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Untitled*"));
    // A "[*]" of the quiz's own name is shown as written, the mark after it.
    env->prompter.queueAnswer(Prompter::Alternate,
                              QStringLiteral("Would you like to save the current quiz before continuing?"));
    showFile(e, writeQuiz(*makeQuiz("Odd [*] name", 2), QStringLiteral("Odd [*] name.vdr2")));
    QVERIFY(!e->isWindowModified());
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Odd [*] name"));
    typeInto(e->MultTab()->quizFld(0), QStringLiteral(" edited"));
    QVERIFY(e->isWindowModified());
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Odd [*] name*"));
}

// Moving through a quiz without an edit leaves it unchanged: no mark in the title and
// no question at Quit.
void TestEditorFiles::lookingThroughTheQuizChangesNothing()
{
    const QString path = writeQuiz(*quizOfEveryKind(), QStringLiteral("Every.vdr2"));
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, path);
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Every"));
    for (int press = 0; press < 10; ++press) {
        click(e->nextBtn());
        QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Every"));
    }
    QCOMPARE(gCurQuiz->curQNum, 11);
    QCOMPARE(gCurQuiz->getType(), quint8(10));
    QVERIFY(!e->quizDirty);
    QCOMPARE(env->prompter.shown().size(), 0);
    chooseMenu(e, QStringLiteral("FileQuit"));
    VTRY_COMPARE(programEnds, 1);
    QCOMPARE(env->prompter.shown().size(), 0);
}
void TestEditorFiles::saveSaveAsAndTheScoresWarning()
{
    const QString path = writeQuiz(*makeQuiz("Unit 3", 2), QStringLiteral("Unit 3.vdr2"));
    TakerInfo taker;
    taker.ID = 1;
    taker.name = QStringLiteral("Ann Lee");
    taker.stClass = QStringLiteral("5B");
    taker.quizName = QStringLiteral("Unit 3.vdr2");
    taker.quizTotalQs = 1;
    taker.rawScore = QStringLiteral("2 of 4");
    QVERIFY(DBCtrl::sc_InsertScore(taker, QString()) > 0);
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, path);
    QVERIFY(!menuEnabled(e, QStringLiteral("FileSave")));
    typeInto(e->MultTab()->quizFld(0), QStringLiteral(" edited"));
    QVERIFY(e->quizDirty && e->isWindowModified());
    QVERIFY(menuEnabled(e, QStringLiteral("FileSave")));

    // Save warns about the scores; "Cancel Save" writes nothing.
    const QString warning = QStringLiteral(
        "There are scores for this quiz. Changing this quiz using the current name may result in confusion.");
    env->prompter.queueAnswer(Prompter::Cancel, warning);
    chooseMenu(e, QStringLiteral("FileSave"));
    QCOMPARE(questionText(*readQuiz(path), 0), QStringLiteral("Unit 3 question 1"));
    QVERIFY(e->quizDirty);
    env->prompter.queueAnswer(Prompter::Action, warning);
    chooseMenu(e, QStringLiteral("FileSave"));
    QCOMPARE(questionText(*readQuiz(path), 0), QStringLiteral("Unit 3 question 1 edited"));
    QVERIFY(!e->quizDirty && !e->isWindowModified());
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Unit 3"));

    // Save As suggests a copy's name and never warns.
    const int before = int(env->prompter.shown().size());
    const QString copy = quizzes() + QStringLiteral("/Unit 3b.vdr2");
    env->prompter.queuePath(copy);
    chooseMenu(e, QStringLiteral("FileSaveAs"));
    QCOMPARE(env->prompter.shown().size(), before + 1);
    QCOMPARE(env->prompter.shown().last().kind, QStringLiteral("save"));
    QCOMPARE(env->prompter.shown().last().detail, QStringLiteral("Unit 3_copy.vdr2"));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Unit 3b"));
    QVERIFY(QFileInfo::exists(copy));
}

void TestEditorFiles::saveWaitsForTheParametersWindow()
{
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, writeQuiz(*makeQuiz("Params", 1), QStringLiteral("Params.vdr2")));
    chooseMenu(e, QStringLiteral("FileNewQuestion"));
    QVERIFY(!gCurQuiz->paramsSet);
    typeInto(e->MultTab()->quizFld(0), QStringLiteral("New one"));
    typeInto(e->MultTab()->quizFld(1), QStringLiteral("a"));
    typeInto(e->MultTab()->quizFld(2), QStringLiteral("b"));
    e->MultTab()->setAnsBtn(0);
    // A quiz whose parameters are not set shows the warning, and Save goes through the parameters window.
    QVERIFY(e->paramWarning()->isVisible());

    // The parameters window saves through the save timer, as it does in the program.
    int shownParams = 0;
    create2::paramsWindow() = [&shownParams](create2 *editor) {
        ++shownParams;
        gCurQuiz->paramsSet = true;
        editor->callSaveTimer()->start();
    };
    QVERIFY(menuEnabled(e, QStringLiteral("FileSave")));
    chooseMenu(e, QStringLiteral("FileSave"));
    QCOMPARE(shownParams, 1);
    QVERIFY(!e->quizDirty);
    QVERIFY(!e->callSaveTimer()->isActive());
    auto saved = readQuiz(quizzes() + QStringLiteral("/Params.vdr2"));
    QCOMPARE(saved->getTotalQs(), 1);
    QCOMPARE(questionText(*saved, 1), QStringLiteral("New one"));

    // The timer on its own saves the quiz it was started for, and no other.
    typeInto(e->MultTab()->quizFld(0), QStringLiteral(" again"));
    e->callSaveTimer()->start();
    VTRY_VERIFY(!e->quizDirty);
    QCOMPARE(questionText(*readQuiz(quizzes() + QStringLiteral("/Params.vdr2")), 1), QStringLiteral("New one again"));

    // "Save" at the unsaved-changes question while the parameters are unset: a
    // parameters window left without saving stops the command; nothing is written.
    chooseMenu(e, QStringLiteral("FileNewQuestion"));
    typeInto(e->MultTab()->quizFld(0), QStringLiteral("Third"));
    typeInto(e->MultTab()->quizFld(1), QStringLiteral("c"));
    typeInto(e->MultTab()->quizFld(2), QStringLiteral("d"));
    e->MultTab()->setAnsBtn(1);
    create2::paramsWindow() = [&shownParams](create2 *) { ++shownParams; };
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("Would you like to save the current quiz before continuing?"));
    chooseMenu(e, QStringLiteral("FileNewQuiz"));
    QCOMPARE(shownParams, 2);
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Params.vdr2"));
    QVERIFY(e->quizDirty);
    QCOMPARE(readQuiz(quizzes() + QStringLiteral("/Params.vdr2"))->getTotalQs(), 1);
}

void TestEditorFiles::recentQuizzesMenu()
{
    writeQuiz(*makeQuiz("A", 1), QStringLiteral("A.vdr2"));
    writeQuiz(*makeQuiz("B", 2), QStringLiteral("B.vdr2"), quizzes() + QStringLiteral("/Sub"));
    gPrefs->prRecentFiles = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    create2 *e = openEditor();
    QVERIFY(e);
    QMenu *recent = e->bar()->menu(u"FileOpenRecent");
    // The oldest at the top, the most recent last, then "Clear Menu...".
    QCOMPARE(menuCaptions(recent), (QStringList{"C", "B", "A", "Clear Menu..."}));
    recent->actions().at(1)->trigger();
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: B"));
    QCOMPARE(gCurQuiz->getTotalQs(), 1);
    // Opening from the menu does not move the name.
    QCOMPARE(gPrefs->prRecentFiles.value(0), QStringLiteral("A"));
    recent->actions().at(0)->trigger();
    QCOMPARE(env->prompter.messages().last(), QStringLiteral("Unable to find that quiz."));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: B"));
    gPrefs->prefFileDirty = false;
    recent->actions().last()->trigger();
    QVERIFY(gPrefs->prRecentFiles.isEmpty());
    QVERIFY(gPrefs->prefFileDirty);
    QVERIFY(recent->actions().isEmpty());
}

void TestEditorFiles::documentFromTheCommandLine()
{
    const QString path =
        writeQuiz(*makeQuiz("Desktop", 2), QStringLiteral("Desktop.vdr2"), env->home() + QStringLiteral("/Documents"));
    App::instance().Event_OpenDocument(path);
    // No chooser: the document opens instead.
    create2 *e = openEditor(true);
    QVERIFY(e);
    VTRY_COMPARE(shownTitle(e), QStringLiteral("Create Quiz: Desktop"));
    QVERIFY(App::instance().myClickedFile.isEmpty());
    QTest::qWait(400); // no chooser comes in this time
    QVERIFY(!topWindow(QStringLiteral("selectTestScrn")));
    QCOMPARE(questionText(*gCurQuiz, 1), QStringLiteral("Desktop question 2"));

    // A document of the older type is refused and forgotten; the chooser is not offered.
    e->close();
    VTRY_VERIFY(!create2::openEditor());
    const QString old = env->home() + QStringLiteral("/Documents/Old.vd9");
    QFile f(old);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    App::instance().Event_OpenDocument(old);
    e = openEditor(true);
    QVERIFY(e);
    VTRY_VERIFY(App::instance().myClickedFile.isEmpty());
    QTest::qWait(400); // no chooser comes in this time
    QVERIFY(!topWindow(QStringLiteral("selectTestScrn")));
    QCOMPARE(shownTitle(e), QStringLiteral("Create Quiz: Untitled"));
    QVERIFY(!env->prompter.messages().isEmpty());
}

void TestEditorFiles::backupTimer()
{
    gPrefs->prBULocation = gPrefs->createGSI(env->home() + QStringLiteral("/Backups"));
    QVERIFY(QDir().mkpath(env->home() + QStringLiteral("/Backups")));
    gPrefs->prBUItems = 111;
    gPrefs->prBULast = 0;
    gPrefs->prBUFreq = 86400;
    create2 *e = openEditor();
    QVERIFY(e);
    QVERIFY(e->checkBUTimer()->isActive());
    QCOMPARE(e->checkBUTimer()->interval(), 60000);
    // Daily backups are not the editor's: the timer stops at its first firing.
    e->checkBUTimer()->setInterval(10);
    VTRY_VERIFY(!e->checkBUTimer()->isActive());
    QVERIFY(!topWindow(QStringLiteral("backUpDlog")));
    e->close();
    VTRY_VERIFY(!create2::openEditor());

    gPrefs->prBUFreq = 3600;
    e = openEditor();
    QVERIFY(e);
    e->checkBUTimer()->setInterval(10);
    VTRY_VERIFY(topWindow(QStringLiteral("backUpDlog")));
    QVERIFY(e->checkBUTimer()->isActive());
    VTRY_VERIFY(gPrefs->prBULast > 0);
}

void TestEditorFiles::menuEnablingRules()
{
    create2 *e = openEditor();
    QVERIFY(e);
    auto enabled = [e](const char *item) { return menuEnabled(e, QString::fromLatin1(item)); };
    // A new quiz of one question.
    QVERIFY(!enabled("FileAppendQuiz") && !enabled("EditDelete") && !enabled("EditInsert"));
    QVERIFY(!enabled("ControlPrevious") && !enabled("ControlNext") && !enabled("FileSave"));
    QVERIFY(enabled("FileNewQuestion") && enabled("FileSaveAs") && enabled("FileOpen") && enabled("FileNewQuiz"));
    QVERIFY(enabled("FileQuit") && enabled("FileClose") && enabled("EditPasteQuestion"));
    QVERIFY(enabled("EditCopyQuestion") && !enabled("EditCheckSpelling") && enabled("ControlTrueFalse"));
    QVERIFY(enabled("SetAsCorrectAns3"));
    // Print and Export need more than one question; Import is always there.
    QVERIFY(!enabled("FilePrint") && !enabled("FileExport") && enabled("FileImport"));
    QVERIFY(enabled("ControlShowSpecial"));

    // Per kind: Copy Question and Duplicate.
    const struct
    {
        quint8 kind;
        bool copy;
        bool duplicate;
    } kinds[] = {{0, true, true},  {1, true, true},  {2, false, false}, {3, true, true},
                 {4, true, true},  {5, true, true},  {6, true, true},   {7, false, true},
                 {8, false, true}, {9, false, true}, {10, true, true}};
    for (const auto &k : kinds) {
        auto quiz = makeQuiz("Kinds", 3);
        quiz->curQNum = 1;
        quiz->setQuesType(k.kind);
        if (k.kind == 2)
            quiz->setQuizFlds(3, QStringLiteral("First Match"));
        gCurQuiz = quiz;
        e->setUpCatMenu();
        e->displayNextQuestion();
        QVERIFY2(enabled("EditCopyQuestion") == k.copy, qPrintable(QString::number(k.kind)));
        QVERIFY2(enabled("EditDuplicate") == k.duplicate, qPrintable(QString::number(k.kind)));
        QVERIFY(enabled("ControlPrevious") && enabled("EditInsert") && enabled("EditDelete"));
        QVERIFY(enabled("FileAppendQuiz") && enabled("FilePrint"));
    }
    // On the last question: no Insert, no Next.
    gCurQuiz = makeQuiz("Last", 3);
    gCurQuiz->curQNum = 2;
    e->displayNextQuestion();
    QVERIFY(!enabled("EditInsert") && !enabled("ControlNext") && enabled("FileNewQuestion"));
    gCurQuiz->curQNum = 0;
    e->displayNextQuestion();
    QVERIFY(!enabled("ControlPrevious") && enabled("ControlNext"));
}

void TestEditorFiles::copyAndPasteAcrossQuizzes()
{
    auto source = makeQuiz("Science", 2);
    source->setQuizFlds(0, QStringLiteral("What is the boiling point of water?"));
    source->setMediaNames(QStringLiteral("kettle.png\tsteam.mov^^"));
    source->setQuesPts(4);
    source->setQuesDiff(6);
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, writeQuiz(*source, QStringLiteral("Science.vdr2")));
    chooseMenu(e, QStringLiteral("EditCopyQuestion"));
    const QString file = create2::copyFolder() + QStringLiteral("/What is the boil.xml");
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!e->quizDirty);

    // Into the other quiz's new blank question.
    showFile(e, writeQuiz(*makeQuiz("Physics", 1), QStringLiteral("Physics.vdr2")));
    chooseMenu(e, QStringLiteral("FileNewQuestion"));
    chooseMenu(e, QStringLiteral("EditPasteQuestion"));
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("What is the boiling point of water?"));
    QCOMPARE(e->MultTab()->quizFld(2)->toPlainText(), QStringLiteral("no"));
    QCOMPARE(e->PtsFld()->text(), QStringLiteral("4"));
    QCOMPARE(e->diffFld()->text(), QStringLiteral("6"));
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("kettle.png\tsteam.mov^^"));
    QCOMPARE(gCurQuiz->getMyData(1).CorAns(), QStringLiteral("1,0,x,x,x,x,x"));
    QVERIFY(e->quizDirty);
    QVERIFY(!QFileInfo::exists(file));
    // Saved, the pasted question is in the file as copied.
    QVERIFY(e->hndlSave(false));
    auto saved = readQuiz(quizzes() + QStringLiteral("/Physics.vdr2"));
    QCOMPARE(saved->getTotalQs(), 1);
    QCOMPARE(questionText(*saved, 1), QStringLiteral("What is the boiling point of water?"));
    QCOMPARE(saved->getMyData(1).QPts(), 4);

    chooseMenu(e, QStringLiteral("FileNewQuestion"));
    chooseMenu(e, QStringLiteral("EditPasteQuestion"));
    QCOMPARE(env->prompter.messages().last(), QStringLiteral("There are no copied questions available."));

    // A question text that looks like a path still names one file in the copy folder.
    e->MultTab()->quizFld(0)->setPlainText(QStringLiteral("../../escape/x"));
    e->MultTab()->quizFld(1)->setPlainText(QStringLiteral("a"));
    e->MultTab()->quizFld(2)->setPlainText(QStringLiteral("b"));
    e->MultTab()->setAnsBtn(0);
    chooseMenu(e, QStringLiteral("EditCopyQuestion"));
    QCOMPARE(QDir(create2::copyFolder()).entryList(QDir::Files), QStringList{QStringLiteral("_._.._escape_x.xml")});
}

void TestEditorFiles::pickerChoosesAmongCopies()
{
    QVERIFY(QDir().mkpath(create2::copyFolder()));
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        QFile f(create2::copyFolder() + u'/' + QString::fromLatin1(name) + QStringLiteral(".xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<VDR><QuizQ type=\"5\" QuizFld0=\"") + name + "\"/></VDR>");
    }
    create2 *e = openEditor();
    QVERIFY(e);
    // Cancel pastes nothing and keeps every copy.
    expectModal(QStringLiteral("SelectCopiedQScrn"), [](QWidget *w) {
        auto *p = static_cast<SelectCopiedQScrn *>(w);
        QCOMPARE(p->windowTitle(), QStringLiteral("Select Question"));
        QCOMPARE(p->InstrLbl()->text(), QStringLiteral("Select the question to be pasted"));
        QCOMPARE(p->theQList()->ListCount(), 3);
        screenshot(p, QStringLiteral("copied-question-picker"));
        // The keys move the selection but pick nothing.
        p->theQList()->setFocus();
        QTest::keyClick(p->theQList(), Qt::Key_Down);
        QVERIFY(p->isVisible());
        click(p->xCancelBtn());
    });
    chooseMenu(e, QStringLiteral("EditPasteQuestion"));
    QVERIFY(e->MultTab()->quizFld(0)->toPlainText().isEmpty());
    QCOMPARE(QDir(create2::copyFolder()).entryList(QDir::Files).size(), 3);
    // A click on a row pastes that copy, and only that one is used up.
    expectModal(QStringLiteral("SelectCopiedQScrn"), [](QWidget *w) {
        auto *p = static_cast<SelectCopiedQScrn *>(w);
        QTreeWidgetItem *row = p->theQList()->topLevelItem(1);
        WindowTest::clickAt(p->theQList()->viewport(), p->theQList()->visualItemRect(row).center());
    });
    chooseMenu(e, QStringLiteral("EditPasteQuestion"));
    QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Beta"));
    QCOMPARE(gCurQuiz->getType(), 5);
    QCOMPARE(QDir(create2::copyFolder()).entryList(QDir::Files), (QStringList{"Alpha.xml", "Gamma.xml"}));
}

void TestEditorFiles::pasteRefusals_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept"); // the copy file is still there afterwards
    QTest::newRow("not well-formed") << QByteArray("<VDR><QuizQ type=\"0\"") << QStringLiteral("XML error: ") << true;
    QTest::newRow("other element") << QByteArray("<VDR><Other type=\"0\"/></VDR>")
                                   << QStringLiteral("The selected XML file was not a Vendrel question.") << false;
    QTest::newRow("matching kind") << QByteArray("<VDR><QuizQ type=\"2\" QuizFld0=\"x\"/></VDR>")
                                   << QStringLiteral("The selected XML file was not a Vendrel question.") << false;
    QTest::newRow("kind out of range") << QByteArray("<VDR><QuizQ type=\"300\" QuizFld0=\"x\"/></VDR>")
                                       << QStringLiteral("The selected XML file was not a Vendrel question.") << false;
    QTest::newRow("paths and categories dropped")
        << QByteArray("<VDR><QuizQ type=\"3\" QuizFld0=\"Capital?\" QuizFld1=\"Paris\" CatSet=\"\" CatListIdx=\"9\" "
                      "MediaName=\"../../etc/passwd&#9;map.png&#9;/tmp/x.png&#9;.hidden\" Pts=\"250\"/></VDR>")
        << QString() << false;
}

void TestEditorFiles::pasteRefusals()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    QFETCH(bool, kept);
    create2 *e = openEditor();
    QVERIFY(e);
    gCurQuiz = makeQuiz("Target", 1);
    e->displayNextQuestion();
    chooseMenu(e, QStringLiteral("FileNewQuestion"));
    QVERIFY(QDir().mkpath(create2::copyFolder()));
    const QString file = create2::copyFolder() + QStringLiteral("/copy.xml");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    chooseMenu(e, QStringLiteral("EditPasteQuestion"));
    QCOMPARE(QFileInfo::exists(file), kept);
    if (message.isEmpty()) {
        QVERIFY(env->prompter.shown().isEmpty());
        QCOMPARE(gCurQuiz->getType(), 3);
        QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("map.png"));
        QCOMPARE(gCurQuiz->getQuesCatIdx(), 0);
        QCOMPARE(gCurQuiz->getQuesPts(), 99);
        return;
    }
    QVERIFY(env->prompter.shown().last().text.startsWith(message));
    QCOMPARE(gCurQuiz->getType(), 0);
    QCOMPARE(gCurQuiz->getTotalQs(), 1);
    QVERIFY(questionText(*gCurQuiz, 1).isEmpty());

    // Never onto a match item or a survey question, nor a question with text.
    for (const quint8 kind : {2, 7}) {
        gCurQuiz->setQuesType(kind);
        e->displayNextQuestion();
        env->prompter.clear();
        chooseMenu(e, QStringLiteral("EditPasteQuestion"));
        QCOMPARE(env->prompter.messages(),
                 QStringList{QStringLiteral("Please create a new blank question before pasting")});
        QCOMPARE(gCurQuiz->getType(), kind);
    }
}

void TestEditorFiles::cancelLosesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer"); // Prompter::Answer
    for (const char *command : {"FileOpen", "FileNewQuiz", "OpenRecent", "FileClose", "FileQuit"}) {
        QTest::addRow("%s, Cancel", command) << QString::fromLatin1(command) << int(Prompter::Cancel);
        QTest::addRow("%s, Don't Save", command) << QString::fromLatin1(command) << int(Prompter::Alternate);
        QTest::addRow("%s, Save", command) << QString::fromLatin1(command) << int(Prompter::Action);
    }
}

void TestEditorFiles::cancelLosesNothing()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    const QString path = writeQuiz(*makeQuiz("Work", 2), QStringLiteral("Work.vdr2"));
    writeQuiz(*makeQuiz("Other", 1), QStringLiteral("Other.vdr2"));
    gPrefs->prRecentFiles = {QStringLiteral("Other")};
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, path);
    QPointer<create2> editor = e;
    typeInto(e->MultTab()->quizFld(0), QStringLiteral(" typed"));
    const bool closing = command == u"FileClose" || command == u"FileQuit";
    env->prompter.queueAnswer(Prompter::Answer(answer),
                              closing ? QStringLiteral("Would you like to save your quiz before closing?")
                                      : QStringLiteral("Would you like to save the current quiz before continuing?"));
    if (command == u"FileOpen") {
        if (answer != Prompter::Cancel)
            expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        chooseMenu(e, command);
    } else if (command == u"OpenRecent") {
        e->bar()->menu(u"FileOpenRecent")->actions().at(0)->trigger();
    } else {
        chooseMenu(e, command);
    }
    const QString onDisk = questionText(*readQuiz(path), 0);
    if (answer == Prompter::Cancel) {
        // Everything as it was: the editor, the quiz in memory with the typing on screen, the file.
        QVERIFY(editor && !editor->isClosing());
        QCOMPARE(gCurQuiz->quizName, QStringLiteral("Work.vdr2"));
        QCOMPARE(e->MultTab()->quizFld(0)->toPlainText(), QStringLiteral("Work question 1 typed"));
        QVERIFY(e->quizDirty && e->isWindowModified());
        QCOMPARE(onDisk, QStringLiteral("Work question 1"));
        QVERIFY(!App::instance().quitFromSecondaryScrn);
        QCOMPARE(programEnds, 0);
        return;
    }
    QCOMPARE(onDisk,
             answer == Prompter::Action ? QStringLiteral("Work question 1 typed") : QStringLiteral("Work question 1"));
    if (closing) {
        VTRY_VERIFY(!editor || editor->isClosing());
        VTRY_COMPARE(programEnds, command == u"FileQuit" ? 1 : 0);
    } else if (command == u"OpenRecent") {
        QCOMPARE(gCurQuiz->quizName, QStringLiteral("Other.vdr2"));
    } else if (command == u"FileNewQuiz") {
        QCOMPARE(gCurQuiz->quizName, QStringLiteral("Untitled.vdr2"));
    }
}

void TestEditorFiles::fileRoundTripWithTheModel()
{
    // A file the model wrote opens unchanged: saved without an edit, it reads back the same.
    auto model = makeQuiz("Model", 3);
    model->curQNum = 1;
    model->setQuesType(3);
    model->setQuizFlds(1, QStringLiteral("Paris"));
    model->setCorAns(QStringLiteral("match case"));
    model->curQNum = 0;
    const QString path = writeQuiz(*model, QStringLiteral("Model.vdr2"));
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, path);
    QVERIFY(e->hndlSave(false));
    auto same = readQuiz(path);
    QCOMPARE(same->getTotalQs(), model->getTotalQs());
    for (qint64 q = 0; q <= model->getTotalQs(); ++q) {
        for (int f = 0; f < 8; ++f)
            QCOMPARE(same->getQuizFldTextByIndex(q, f, true), model->getQuizFldTextByIndex(q, f, true));
        QCOMPARE(same->getType(q), model->getType(q));
        QCOMPARE(same->getMyData(q).CorAns(), model->getMyData(q).CorAns());
        QCOMPARE(same->getMyData(q).QPts(), model->getMyData(q).QPts());
        QCOMPARE(same->getDifficulty(q), model->getDifficulty(q));
    }
    QCOMPARE(same->myParams.giveMethod, model->myParams.giveMethod);
    QCOMPARE(same->myParams.lockPtsToDiff, model->myParams.lockPtsToDiff);
    QCOMPARE(same->myParams.categorySet, model->myParams.categorySet);
    QVERIFY(same->paramsSet);

    // A round of editing: two kinds changed on screen, then read back field for field by the model.
    typeInto(e->MultTab()->quizFld(0), QStringLiteral("!"));
    e->MultTab()->setAnsBtn(1);
    e->PtsFld()->setText(QStringLiteral("5"));
    chooseMenu(e, QStringLiteral("ControlNext"));
    typeInto(e->MultTab()->quizFld(1), QStringLiteral(" France"));
    e->MultTab()->matchCaseBox()->setChecked(false);
    e->diffFld()->setText(QStringLiteral("9"));
    QVERIFY(e->hndlSave(false));
    auto read = readQuiz(path);
    QCOMPARE(read->getTotalQs(), 2);
    QCOMPARE(questionText(*read, 0), QStringLiteral("Model question 1!"));
    // One correct answer in this kind: the mark moved to answer 2.
    QCOMPARE(read->getMyData(0).CorAns(), QStringLiteral("0,1,x,x,x,x,x"));
    QCOMPARE(read->getMyData(0).QPts(), 5);
    QCOMPARE(read->getType(1), 3);
    QCOMPARE(read->getQuizFldTextByIndex(1, 1, true), QStringLiteral("Paris France"));
    QCOMPARE(read->getMyData(1).CorAns(), QString());
    QCOMPARE(read->getDifficulty(1), 9);
    QCOMPARE(questionText(*read, 2), QStringLiteral("Model question 3"));
    QCOMPARE(read->getMyData(2).QPts(), 2);
}

void TestEditorFiles::wholeProgramEditsAQuiz()
{
    auto quiz = makeQuiz("Term Test", 3);
    quiz->curQNum = 2;
    quiz->setQuesType(3);
    quiz->setQuizFlds(1, QStringLiteral("Rome"));
    quiz->setQuizFlds(2, QString());
    quiz->setCorAns(QString());
    quiz->curQNum = 0;
    const QString path = writeQuiz(*quiz, QStringLiteral("Term Test.vdr2"));

    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        WindowTest::clickAt(c->quizList()->viewport(),
                            c->quizList()->visualItemRect(c->quizList()->topLevelItem(0)).center());
        click(c->actionBtn());
    });
    click(s->startBtn(1));
    VTRY_VERIFY(create2::openEditor());
    create2 *e = create2::openEditor();
    VTRY_COMPARE(shownTitle(e), QStringLiteral("Create Quiz: Term Test"));
    // The teacher's keys go to the editor in front.
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));

    // A choice question and a short-answer question, typed as a teacher types them.
    typeInto(e->MultTab()->quizFld(1), QStringLiteral(" indeed"));
    // Through the window system, as a key the teacher presses: shortcuts come first.
    auto key = [e](Qt::Key k) { QTest::keyClick(e->windowHandle(), k, Qt::ControlModifier); };
    key(Qt::Key_2); // Set As Correct: Ans 2
    click(e->nextBtn());
    click(e->nextBtn());
    QCOMPARE(e->QCtFld()->text(), QStringLiteral("3 of 3"));
    typeInto(e->MultTab()->quizFld(2), QStringLiteral("Roma"));
    env->prompter.clear();
    key(Qt::Key_S);
    VTRY_VERIFY(!e->quizDirty);
    screenshot(e, QStringLiteral("editor-saved-term-test"));
    key(Qt::Key_Q);
    VTRY_COMPARE(programEnds, 1);

    auto saved = readQuiz(path);
    QVERIFY(saved);
    QCOMPARE(saved->getQuizFldTextByIndex(0, 1, true), QStringLiteral("yes indeed"));
    QCOMPARE(saved->getMyData(0).CorAns(), QStringLiteral("0,1,x,x,x,x,x"));
    QCOMPARE(saved->getQuizFldTextByIndex(2, 1, true), QStringLiteral("Rome"));
    QCOMPARE(saved->getQuizFldTextByIndex(2, 2, true), QStringLiteral("Roma"));
    QCOMPARE(saved->getType(2), 3);
    QCOMPARE(questionText(*saved, 1), QStringLiteral("Term Test question 2"));
}

void TestEditorFiles::wholeProgramSavesANewQuizThroughItsParameters()
{
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    // "Create/Edit A Test": the chooser's first choice is a new quiz.
    expectModal(QStringLiteral("selectTestScrn"), [](QWidget *w) {
        auto *c = static_cast<selectTestScrn *>(w);
        QVERIFY(c->selectActionBtn(0)->isChecked());
        click(c->actionBtn());
    });
    ShownWindows shown;
    click(s->startBtn(1));
    VTRY_VERIFY(create2::openEditor() && create2::openEditor()->isVisible());
    create2 *e = create2::openEditor();
    VTRY_VERIFY(!e->initTimer()->isActive() && !topWindow(QStringLiteral("selectTestScrn")));
    // The busy window stood there while the editor was made, and went once it was.
    QCOMPARE(shown.busyText, QStringLiteral("One moment ..."));
    QVERIFY(shown.names.contains(QStringLiteral("progressScrn")));
    QVERIFY(shown.names.indexOf(QStringLiteral("progressScrn")) < shown.names.indexOf(QStringLiteral("create2")));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<progressScrn *>(w) || !w->isVisible());
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));

    // Three questions of three kinds: multiple choice, short answer, survey.
    typeInto(e->MultTab()->quizFld(0), QStringLiteral("Which is a mammal?"));
    typeInto(e->MultTab()->quizFld(1), QStringLiteral("Whale"));
    typeInto(e->MultTab()->quizFld(2), QStringLiteral("Shark"));
    e->MultTab()->setAnsBtn(0);
    click(e->NewBtn());
    VTRY_COMPARE(e->QCtFld()->text(), QStringLiteral("2 of 2"));
    e->QTypeMenu()->setCurrentIndex(3);
    typeInto(e->MultTab()->quizFld(0), QStringLiteral("Name the largest ocean."));
    typeInto(e->MultTab()->quizFld(1), QStringLiteral("Pacific"));
    click(e->NewBtn());
    VTRY_COMPARE(e->QCtFld()->text(), QStringLiteral("3 of 3"));
    e->QTypeMenu()->setCurrentIndex(7);
    VTRY_VERIFY(e->SurveyTab()->isVisible());
    e->SurveyTab()->quesFld()->setFocus();
    QTest::keyClicks(e->SurveyTab()->quesFld(), QStringLiteral("Did you like this unit?"));
    typeInto(e->SurveyTab()->respEF(0), QStringLiteral("Yes"));
    typeInto(e->SurveyTab()->respEF(1), QStringLiteral("No"));
    QVERIFY(e->paramWarning()->isVisible());

    // Save opens the parameters window; the quiz is named there and saved.
    bool named = false;
    expectModal(QStringLiteral("ParamsScrn2"), [&named](QWidget *w) {
        auto *p = qobject_cast<ParamsScrn2 *>(w);
        QVERIFY(p);
        p->titleTxt()->setFocus();
        QTest::keyClicks(p->titleTxt(), QStringLiteral("Unit 3"));
        named = true;
        WindowTest::click(p->saveBtn());
    });
    chooseMenu(e, QStringLiteral("FileSave"));
    QVERIFY(named);
    VTRY_VERIFY(!e->quizDirty);
    QVERIFY(!e->paramWarning()->isVisible());
    const QString path = quizzes() + QStringLiteral("/Unit 3.vdr2");
    QVERIFY(QFileInfo::exists(path));

    auto saved = readQuiz(path);
    QVERIFY(saved);
    QCOMPARE(saved->getTotalQs(), qint64(2)); // the last index: three questions
    QCOMPARE(saved->getType(0), 0);
    QCOMPARE(saved->getQuizFldTextByIndex(0, 0, true), QStringLiteral("Which is a mammal?"));
    QCOMPARE(saved->getMyData(0).CorAns(), QStringLiteral("1,0,x,x,x,x,x"));
    QCOMPARE(saved->getType(1), 3);
    QCOMPARE(saved->getQuizFldTextByIndex(1, 1, true), QStringLiteral("Pacific"));
    QCOMPARE(saved->getType(2), 7);
    QCOMPARE(saved->getQuizFldTextByIndex(2, 0, true), QStringLiteral("Did you like this unit?"));
    QVERIFY(saved->paramsSet);
    QCOMPARE(saved->quizName, QStringLiteral("Unit 3.vdr2"));
}

void TestEditorFiles::editorCommandsOpenTheirWindows()
{
    create2 *e = openEditor();
    QVERIFY(e);
    showFile(e, writeQuiz(*makeQuiz("Tools", 3), QStringLiteral("Tools.vdr2")));

    // The parameters button opens the parameters window on the quiz.
    bool params = false;
    expectModal(QStringLiteral("ParamsScrn2"), [&params](QWidget *w) {
        params = true;
        QCOMPARE(qobject_cast<ParamsScrn2 *>(w)->titleTxt()->text(), QStringLiteral("Tools"));
        w->close();
    });
    click(e->paramBtn());
    QVERIFY(params);

    // Show Special Chars opens a palette the editor follows.
    chooseMenu(e, QStringLiteral("ControlShowSpecial"));
    QVERIFY(e->specWin && e->specWin->isVisible());
    e->specWin->close();

    // Import opens a new import window beside the editor.
    chooseMenu(e, QStringLiteral("FileImport"));
    VTRY_VERIFY(topWindow(QStringLiteral("importStartScrn")));
    topWindow(QStringLiteral("importStartScrn"))->close();

    // Find opens the find window; the filter button the view filters.
    chooseMenu(e, QStringLiteral("EditFind"));
    VTRY_VERIFY(e->findWin && e->findWin->isVisible());
    e->findWin->close();
    bool filters = false;
    expectModal(QStringLiteral("viewFiltersScrn"), [&filters](QWidget *w) {
        filters = true;
        w->close(); // as Cancel: no filter
    });
    click(e->filtersBtn2());
    QVERIFY(filters);
    QVERIFY(e->filteredViewList.isEmpty());

    // Export, like Print, needs more than one question.
    QVERIFY(menuEnabled(e, QStringLiteral("FileExport")));
}

VENDREL_WINDOW_TEST_MAIN(TestEditorFiles)
#include "tst_editorFiles.moc"
