// ctest: busy cost 21 full-stacks
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/Prev_NextCtr.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/progressScrn.h"
#include "editor/MediaStore.h"
#include "editor/PicCtr.h"
#include "editor/PictureScrn.h"
#include "editor/create2.h"
#include "model/vdrQuiz.h"
#include "panels/MediaFixture.h"
#include "panels/MovieCtr.h"
#include "panels/mediaManager.h"
#include "panels/myMovPlayer.h"
#include "platform/media/MediaPlayer.h"
#include "platform/widgets/Canvas.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

using namespace Globals;
using MediaFixture::pathOf;

namespace {

// Default location 1 is the folder the fixture's files land in. The tests list it in full to show
// that no stray copy was made, and one of them removes it to make a copy fail.
QString mediaFolder()
{
    return gPrefs->getDefaultLocations(1);
}

// A one-question quiz whose question holds names as its media names list.
void questionWith(const QString &names)
{
    // The question has to exist and be the current one before it is given names. In the list a tab
    // parts the items and a trailing "^^" marks an item as review-only, so "a.png^^\tb.wav" is a
    // marked picture followed by an unmarked sound.
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Media.vdr2"));
    quiz->setParamsDefault();
    quiz->newQues();
    quiz->curQNum = 0;
    quiz->setMediaNames(names);
    gCurQuiz = quiz;
}

// Equal digests stand for equal bytes. Comparing picture sizes would not do for that: a picture
// encoded a second time keeps its size but not its bytes.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Moves a file the fixture wrote into the media folder out to folder; its new path.
QString moveOut(const QString &path, const QString &folder)
{
    // QFile::rename does not overwrite, so a file of that name in the target folder is removed
    // first. Afterwards the media folder no longer holds the file, and a copy found there later
    // must have been made by the window.
    const QString to = folder + u'/' + QFileInfo(path).fileName();
    QFile::remove(to);
    QFile::rename(path, to);
    return to;
}

// The position text between the arrows, such as "1 of 4", or "0 of 0" when the question has no
// media.
QString rangeText(PictureScrn *w)
{
    return w->picPrevNext()->displayFld()->text();
}

// isHidden() tells whether the arrow itself was hidden. !isVisible() would also be true for an
// arrow whose window is not on screen.
bool arrowsHidden(PictureScrn *w)
{
    return w->picPrevNext()->prevArrowCnv()->isHidden() && w->picPrevNext()->nextArrowCnv()->isHidden();
}

} // namespace

// Drives the media window through its buttons, menu and drop area, then compares the media names
// left in gCurQuiz and the files left in the media folder. Prompts are answered by the scripted
// prompter in env or by answers set up beforehand, so an answer has to be in place before the
// click that needs it.
class TestPictureScrn : public WindowTest
{
    Q_OBJECT

private:
    // Made anew for each test and deleted after it. It plays the user's own folder, from which
    // files are chosen or dropped.
    std::unique_ptr<QTemporaryDir> outside;

    // The media window over owner, as a plain window so the watchdog answers its prompts.
    PictureScrn *openWindow(QWidget *owner = nullptr)
    {
        // The modality is set before show(), because Qt does not apply a change of modality to a
        // window that is already visible. Returns null if the window is not exposed in time, so
        // callers check the result before using it.
        PictureScrn *w = PictureScrn::instance(owner);
        w->setWindowModality(Qt::NonModal);
        w->show();
        if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
            return nullptr;
        return w;
    }
    // Call this before the menu choice or click that raises the prompt, since the prompt is
    // answered while that call is still running. The proposal is the text expected in the field,
    // and a null answer stands for Cancel.
    void answerName(const QString &prompt, const QString &proposal, const QString &answer)
    {
        answerTextPrompt(proposal, answer, [prompt](const QString &question) { QCOMPARE(question, prompt); });
    }
    // A picture file outside the media folder.
    QString outsidePicture(const QString &name, QSize size = QSize(200, 100))
    {
        // QImage::save picks the format from the file's suffix, so the name needs one that Qt can
        // write. Tests pass differing sizes to tell pictures apart later.
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString path = outside->filePath(name);
        img.save(path);
        return path;
    }
    // Hands the path straight to the drop area's handler, without drag events. The highlighting
    // and the setting aside of the picture are tested with real events in
    // dropAreaSetsThePictureAsideDuringADrag.
    static void drop(PictureScrn *w, const QString &path) { w->myPicCtr()->dropped({QUrl::fromLocalFile(path)}); }

protected:
    void setUpTest() override
    {
        // A test starts with a question that has no media. One that needs names calls questionWith
        // again before it opens the window, since the window shows the first item as it opens.
        outside = std::make_unique<QTemporaryDir>();
        questionWith(QString());
    }
    void tearDownTest() override
    {
        // A failed check returns from the test at once and may leave the window open. It is closed
        // here so that the next test does not meet it.
        if (auto *w = qobject_cast<PictureScrn *>(topWindow(QStringLiteral("PictureScrn"))))
            w->close();
        // A picture left on the clipboard would enable Paste in a later test, and
        // opensOnAQuestionWithoutMedia expects it to be off.
        QGuiApplication::clipboard()->clear();
        outside.reset();
    }

private Q_SLOTS:
    void opensOnAQuestionWithoutMedia();
    void pastedPictureIsNamedWrittenAndAttached();
    void pasteNameIsAskedBeforeAnythingChanges();
    void newMediaArriveByBrowseAndDrop_data();
    void newMediaArriveByBrowseAndDrop();
    void filesThatCannotBeTakenLeaveNothingBehind();
    void namesInTheMediaFolderAreNeverReplaced();
    void steppingCarriesEachItemsMark();
    void itemsThatCannotBeShownStayInTheList();
    void changeNameCopiesUnderTheNewName();
    void removeTakesTheItemOnScreen();
    void dropAreaScalesPictures_data();
    void dropAreaScalesPictures();
    void dropAreaSetsThePictureAsideDuringADrag();
    void largeCopiesRunOffTheInterfaceThread();
    void editorEntryShowsTheWindowUntilItCloses();
    void screenshots();
};

// With no item there is nothing to remove, so the button under cancelBtn() reads "Cancel". Once an
// item is on screen or waiting to be attached, the same button reads "Remove", and the other tests
// use its caption to tell the two states apart.
void TestPictureScrn::opensOnAQuestionWithoutMedia()
{
    PictureScrn *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Add Media Screen"));
    QCOMPARE(w->content()->size(), QSize(620, 540));
    QCOMPARE(rangeText(w), QStringLiteral("0 of 0"));
    QVERIFY(arrowsHidden(w));
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Cancel"));
    QVERIFY(w->attachBtn()->isHidden());
    QVERIFY(w->chgBtn()->isHidden());
    QVERIFY(w->closeBtn()->isVisible());
    QVERIFY(w->myPicCtr()->isVisible());
    QVERIFY(w->myMovieCtr()->isHidden());
    QVERIFY(w->hearSndBtn()->isHidden());
    QVERIFY(w->TitleFld()->text().isEmpty());
    QVERIFY(!w->showExplOnly()->isChecked());
    QCOMPARE(w->infoFld()->toPlainText(), PictureScrn::instructions());
    // Nothing on the clipboard: Paste is off.
    QVERIFY(!menuEnabled(w, QStringLiteral("EditPaste")));
    click(w->closeBtn());
    VTRY_VERIFY(!topWindow(QStringLiteral("PictureScrn")));
    QCOMPARE(gCurQuiz->getMediaNames(), QString());
}

// Follows a pasted picture from the name prompt through Attach to the question's list, then opens
// the window a second time from the editor to see the stored item come back. The editor's box has
// to follow: off before the media is attached, on after the window closes.
void TestPictureScrn::pastedPictureIsNamedWrittenAndAttached()
{
    create2 *editor = create2::instance();
    editor->initTimer()->stop(); // the test works on the new quiz: no quiz chooser
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor, eventLimitMs()));
    QVERIFY(!editor->pictBtn()->value);
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QGuiApplication::clipboard()->setImage(picture);

    // The editor is the owner here, but openWindow keeps the window non-modal, so the test can go
    // on driving it line by line. The second opening, further down, is modal and needs a handler.
    PictureScrn *w = openWindow(editor);
    QVERIFY(w);
    QVERIFY(menuEnabled(w, QStringLiteral("EditPaste")));
    // With no item on screen the proposal is "Untitled Picture"; otherwise it is the name of the
    // item shown. The answer "Beach" has no extension, so the picture becomes "Beach.jpg".
    answerName(QStringLiteral("Please provide a name for this picture."), QStringLiteral("Untitled Picture"),
               QStringLiteral("Beach"));
    chooseMenu(w, QStringLiteral("EditPaste"));
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Beach.jpg"));
    QVERIFY(w->attachBtn()->isVisible());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));
    QVERIFY(w->closeBtn()->isHidden());
    QCOMPARE(w->infoFld()->toPlainText(), PictureScrn::waitingText());
    QCOMPARE(w->displayPic.size(), QSize(120, 80));
    // Nothing is written before Attach.
    QVERIFY(!QFileInfo::exists(pathOf(QStringLiteral("Beach.jpg"))));

    // Ticked while the picture still waits. The mark goes along at Attach and turns up as "^^" in
    // the stored name below.
    w->showExplOnly()->setChecked(true);
    click(w->attachBtn());
    QCOMPARE(rangeText(w), QStringLiteral("1 of 1"));
    QVERIFY(w->closeBtn()->isVisible());
    QVERIFY(w->chgBtn()->isVisible());
    QCOMPARE(w->infoFld()->toPlainText(), PictureScrn::instructions());
    // Reads the written file itself: it is JPEG and has the 120x80 of the clipboard picture.
    QImageReader reader(pathOf(QStringLiteral("Beach.jpg")));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(120, 80));

    click(w->closeBtn());
    VTRY_VERIFY(!topWindow(QStringLiteral("PictureScrn")));
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("Beach.jpg^^"));
    QVERIFY(editor->pictBtn()->value);

    // Opened again from the editor's box, it shows the stored item in its opening state:
    // Close Screen and Remove, no Attach and no Change Name.
    bool reopened = false;
    // The handler is set up before the click, because clicking the box does not return until the
    // modal window has closed. A failed check inside the lambda leaves only the lambda, so the
    // flag tells the test afterwards that the window really came up.
    expectModal(QStringLiteral("PictureScrn"), [&](QWidget *again) {
        auto *p = qobject_cast<PictureScrn *>(again);
        QVERIFY(p);
        reopened = true;
        QCOMPARE(p->TitleFld()->text(), QStringLiteral("Beach.jpg"));
        QVERIFY(p->showExplOnly()->isChecked());
        QCOMPARE(p->cancelBtn()->myCaption, QStringLiteral("Remove"));
        QVERIFY(p->attachBtn()->isHidden());
        QVERIFY(p->closeBtn()->isVisible());
        // Change Name was visible right after Attach, but it is not offered for a stored item when
        // the window opens.
        QVERIFY(p->chgBtn()->isHidden());
        click(p->closeBtn());
    });
    click(editor->pictBtn());
    QVERIFY(reopened);
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("Beach.jpg^^"));
    // Clears both marks so that the quiz made here does not count as unsaved work in the editor.
    editor->quizDirty = editor->questionDirty = false;
}

// A cancelled or refused name must leave the stored picture, its title and the buttons as they
// were. The sizes tell the pictures apart: 200x100 is the stored one, 50x50 the one on the
// clipboard, 10x10 the file already holding the wanted name.
void TestPictureScrn::pasteNameIsAskedBeforeAnythingChanges()
{
    const QString shown = MediaFixture::writePicture(QStringLiteral("Shown.png"));
    questionWith(QStringLiteral("Shown.png"));
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    PictureScrn *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->displayPic.size(), QSize(200, 100));

    // Cancelled, then a name that cannot be a file: the stored picture stays on screen.
    answerName(QStringLiteral("Please provide a name for this picture."), QStringLiteral("Shown.png"), QString());
    chooseMenu(w, QStringLiteral("EditPaste"));
    answerName(QStringLiteral("Please provide a name for this picture."), QStringLiteral("Shown.png"),
               QStringLiteral("../Beach"));
    chooseMenu(w, QStringLiteral("EditPaste"));
    // One message after two attempts: cancelling says nothing, and only "../Beach", which would
    // lead out of the media folder, is refused with a message.
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("That name cannot be used for a media file.")});
    QCOMPARE(w->displayPic.size(), QSize(200, 100));
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Shown.png"));
    QVERIFY(w->attachBtn()->isHidden());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));

    // A name the folder holds already: the new picture is written beside it, never over it.
    const QByteArray before = hashOf(shown);
    MediaFixture::writePicture(QStringLiteral("Beach.jpg"), QSize(10, 10));
    answerName(QStringLiteral("Please provide a name for this picture."), QStringLiteral("Shown.png"),
               QStringLiteral("Beach.jpg"));
    chooseMenu(w, QStringLiteral("EditPaste"));
    // Until Attach the title shows the name as it was typed. The free name is chosen when the file
    // is written: "Beach.jpg" is taken, so the picture becomes "Beach 2.jpg".
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Beach.jpg"));
    click(w->attachBtn());
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Beach 2.jpg"));
    QCOMPARE(QImageReader(pathOf(QStringLiteral("Beach.jpg"))).size(), QSize(10, 10));
    QCOMPARE(QImageReader(pathOf(QStringLiteral("Beach 2.jpg"))).size(), QSize(50, 50));
    QCOMPARE(hashOf(shown), before);
    click(w->closeBtn());
    VTRY_VERIFY(!topWindow(QStringLiteral("PictureScrn")));
    // The new item goes behind the stored one, and neither has a mark because the box was never
    // ticked.
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("Shown.png\tBeach 2.jpg"));
}

// The kind column says which control must show the file: 1 the picture area, 2 the movie panel, 3
// the sound button. A PDF counts as 1, since it is drawn as a picture.
void TestPictureScrn::newMediaArriveByBrowseAndDrop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("browse");
    QTest::addColumn<int>("kind");
    QTest::newRow("PNG by Browse") << "Photo.png" << true << 1;
    QTest::newRow("PNG dropped") << "Photo.png" << false << 1;
    QTest::newRow("PDF dropped") << "Sheet.pdf" << false << 1;
    QTest::newRow("sound by Browse") << "Tone.wav" << true << 3;
    QTest::newRow("sound dropped") << "Tone.wav" << false << 3;
    QTest::newRow("movie by Browse") << "Clip.avi" << true << 2;
    QTest::newRow("movie dropped") << "Clip.avi" << false << 2;
}

// Runs once for each row of the data function. Browse and drop have to end in the same state, so
// apart from how the file is handed over the checks are shared.
void TestPictureScrn::newMediaArriveByBrowseAndDrop()
{
    QFETCH(QString, name);
    QFETCH(bool, browse);
    QFETCH(int, kind);
    QString made;
    if (name.endsWith(QLatin1String(".png")))
        made = MediaFixture::writePicture(name);
    else if (name.endsWith(QLatin1String(".pdf")))
        made = MediaFixture::writePdf(name);
    else if (name.endsWith(QLatin1String(".wav")))
        made = MediaFixture::writeWav(name);
    else
        made = MediaFixture::writeMovie(name);
    // The movie helper returns an empty path when the tool is not there to make the file. The skip
    // ends this row only; the picture, PDF and sound rows still run.
    if (made.isEmpty())
        QSKIP("gst-launch-1.0 (gstreamer1.0-tools) is needed to make the test movie");
    // The fixture writes into the media folder. Without this move the window would use the file in
    // place, and the check for a copy would prove nothing.
    const QString source = moveOut(made, outside->path());

    PictureScrn *w = openWindow();
    QVERIFY(w);
    if (browse) {
        // The path is queued first because the open dialog takes its answer during the click.
        env->prompter.queuePath(source);
        click(w->browseBtn());
        // The open dialog says what to choose, and its button reads "Select".
        const ScriptedPrompter::Shown &asked = env->prompter.shown().last();
        QCOMPARE(asked.kind, QStringLiteral("open"));
        QCOMPARE(asked.text, QStringLiteral("Select a Sound"));
        QCOMPARE(asked.explanation, QStringLiteral("Select a picture, sound, or video file."));
        QCOMPARE(asked.detail, QStringLiteral("Select"));
    } else {
        drop(w, source);
    }
    // A file is copied as soon as it is chosen or dropped, before Attach, whereas a pasted picture
    // is written only at Attach.
    QCOMPARE(env->prompter.messages(), QStringList());
    QCOMPARE(w->TitleFld()->text(), name);
    // The copy lies in the media folder; the chosen file stays where it was.
    QCOMPARE(hashOf(pathOf(name)), hashOf(source));
    QVERIFY(w->attachBtn()->isVisible());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));
    QVERIFY(w->closeBtn()->isHidden());
    QVERIFY(w->chgBtn()->isHidden());
    QCOMPARE(w->infoFld()->toPlainText(), PictureScrn::waitingText());
    QCOMPARE(w->myPicCtr()->isVisible(), kind == 1);
    QCOMPARE(w->myMovieCtr()->isVisible(), kind == 2);
    // The movie panel is moved as well as hidden: it stands at x 8 for a movie and at -400, left
    // of the window, for the other kinds.
    QCOMPARE(w->myMovieCtr()->x(), kind == 2 ? 8 : -400);
    QCOMPARE(w->hearSndBtn()->isVisible(), kind == 3);
    // The path to be played is the copy in the media folder, not the file the user chose, so the
    // item does not depend on the source staying where it is.
    if (kind == 3)
        QCOMPARE(w->displaySnd.path, QFileInfo(pathOf(name)).absoluteFilePath());
    if (kind == 2)
        QCOMPARE(w->displayMov.path, QFileInfo(pathOf(name)).absoluteFilePath());

    click(w->attachBtn());
    QCOMPARE(rangeText(w), QStringLiteral("1 of 1"));
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));
    // After Attach the empty picture area is back, whatever kind was attached, ready to take the
    // next drop.
    QVERIFY(w->myPicCtr()->isVisible());
    QVERIFY(w->myMovieCtr()->isHidden());
    click(w->closeBtn());
    VTRY_VERIFY(!topWindow(QStringLiteral("PictureScrn")));
    QCOMPARE(gCurQuiz->getMediaNames(), name);
}

// Tries five files, each failing for a reason of its own, with Shown.png as the stored item that
// has to survive them all. Then the media folder itself is taken away so that the copy fails.
void TestPictureScrn::filesThatCannotBeTakenLeaveNothingBehind()
{
    const QString shown = MediaFixture::writePicture(QStringLiteral("Shown.png"));
    questionWith(QStringLiteral("Shown.png"));
    PictureScrn *w = openWindow();
    QVERIFY(w);
    const QString broken = outside->filePath(QStringLiteral("Broken.png"));
    {
        // The block ends the file's life here, which closes it and puts its bytes on disk before
        // they are copied below.
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    const QString m4a = outside->filePath(QStringLiteral("Song.m4a"));
    // The same bytes serve three times; the suffix decides what is tried. ".png" fails as a
    // picture, ".m4a" as a sound, and ".txt" is no known media type.
    QFile(broken).copy(m4a);
    const QString text = outside->filePath(QStringLiteral("Notes.txt"));
    QFile(broken).copy(text);

    drop(w, broken);
    env->prompter.queuePath(m4a);
    click(w->browseBtn());
    env->prompter.queuePath(text);
    click(w->browseBtn());
    // A name that would break the question's list ("^^" marks review-only media).
    drop(w, outsidePicture(QStringLiteral("Sun^^set.png")));
    // This file was never made. It raises no message box but shows as "File Not Found" in the
    // title, which is why five attempts give four messages.
    drop(w, outside->filePath(QStringLiteral("Gone.png")));
    QCOMPARE(env->prompter.messages(),
             (QStringList{App::instance().getLongVers() + QStringLiteral(" was unable to open that picture"),
                          App::instance().getLongVers() + QStringLiteral(" was unable to open that sound"),
                          QStringLiteral("Vendrel was not able to recognize that media type."),
                          QStringLiteral("The name of this file cannot be used for a media file.")}));
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("File Not Found"));
    // No copies, and the stored item is still the one on screen.
    QVERIFY(!QFileInfo::exists(pathOf(QStringLiteral("Broken.png"))));
    QVERIFY(!QFileInfo::exists(pathOf(QStringLiteral("Song.m4a"))));
    // Lists the whole folder, so a copy left under some other name would be noticed too.
    QCOMPARE(QDir(mediaFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Shown.png")});
    QCOMPARE(w->displayPic.path(), shown);
    QVERIFY(w->attachBtn()->isHidden());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));

    // A cancelled open dialog changes nothing either.
    env->prompter.queuePath(QString());
    click(w->browseBtn());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));

    // The media folder gone: the copy fails, is said in a message box, and nothing waits.
    env->prompter.clear();
    const QString late = outsidePicture(QStringLiteral("Late.png"));
    QVERIFY(QDir(mediaFolder()).removeRecursively());
    drop(w, late);
    QCOMPARE(env->prompter.messages(),
             QStringList{QStringLiteral("Vendrel was unable to move the file to the default location.")});
    QVERIFY(w->infoFld()->toPlainText().startsWith(
        QStringLiteral("Vendrel was unable to move the file to the default location.")));
    QVERIFY(w->attachBtn()->isHidden());
    // An empty myPicName means no new item is waiting, so there is nothing that Attach could add
    // to the question.
    QVERIFY(w->myPicName.isEmpty());
}

// A name already in the media folder has three outcomes, tried in turn: same bytes, other bytes,
// and the folder's own file. Nothing is attached in between; a further drop simply takes the place
// of the item that waits.
void TestPictureScrn::namesInTheMediaFolderAreNeverReplaced()
{
    const QString stored = MediaFixture::writePicture(QStringLiteral("Map.png"), QSize(30, 30));
    const QByteArray storedHash = hashOf(stored);
    PictureScrn *w = openWindow();
    QVERIFY(w);

    // The same bytes under the same name: the folder's file serves, no copy is made.
    const QString same = outside->filePath(QStringLiteral("Map.png"));
    QVERIFY(QFile::copy(stored, same));
    drop(w, same);
    QCOMPARE(w->myPicName, QStringLiteral("Map.png"));
    QCOMPARE(QDir(mediaFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Map.png")});

    // Other bytes under the same name: copied beside it under a free name, and said so.
    QFile::remove(same);
    outsidePicture(QStringLiteral("Map.png"), QSize(90, 40));
    drop(w, outside->filePath(QStringLiteral("Map.png")));
    QCOMPARE(w->myPicName, QStringLiteral("Map 2.png"));
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Map 2.png"));
    QVERIFY(w->infoFld()->toPlainText().contains(QStringLiteral("so this one was copied as Map 2.png")));
    QCOMPARE(hashOf(stored), storedHash);
    // 90x40 is the size of the dropped picture, so the copy holds the new bytes and not those of
    // the 30x30 one already stored.
    QCOMPARE(QImageReader(pathOf(QStringLiteral("Map 2.png"))).size(), QSize(90, 40));

    // A file dropped from the media folder itself is used in place.
    drop(w, stored);
    QCOMPARE(w->myPicName, QStringLiteral("Map.png"));
    // Map.png and Map 2.png. Dropping the stored file added no third one, and the earlier copy
    // stays although it was never attached.
    QCOMPARE(QDir(mediaFolder()).entryList(QDir::Files).size(), 2);
}

void TestPictureScrn::steppingCarriesEachItemsMark()
{
    MediaFixture::writePicture(QStringLiteral("a.png"));
    MediaFixture::writeWav(QStringLiteral("b.wav"));
    // Items one and three start out marked, two and four do not. The test flips the mark on each
    // while stepping through, so the list at the end must have exactly the opposite marks.
    // gone.jpg is deliberately never written.
    questionWith(QStringLiteral("a.png^^\tb.wav\tgone.jpg^^\tc.png"));
    MediaFixture::writePicture(QStringLiteral("c.png"), QSize(40, 40));
    PictureScrn *w = openWindow();
    QVERIFY(w);
    QCOMPARE(rangeText(w), QStringLiteral("1 of 4"));
    QVERIFY(w->picPrevNext()->prevArrowCnv()->isHidden());
    QVERIFY(w->picPrevNext()->nextArrowCnv()->isVisible());
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("a.png"));
    QVERIFY(w->showExplOnly()->isChecked());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));

    // The mark left on an item goes with it; the next item shows its own.
    w->showExplOnly()->setChecked(false);
    // Stepping stores the tick for the item being left before the next item sets the box to its
    // own mark. In the other order a.png's cleared box would be lost.
    click(w->picPrevNext()->nextArrowCnv());
    QCOMPARE(rangeText(w), QStringLiteral("2 of 4"));
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("b.wav"));
    QVERIFY(!w->showExplOnly()->isChecked());
    QVERIFY(w->hearSndBtn()->isVisible());
    QVERIFY(w->myPicCtr()->isHidden());
    w->showExplOnly()->setChecked(true);
    click(w->picPrevNext()->nextArrowCnv());
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("gone.jpg"));
    // A missing file keeps its place in the list. It can still be stepped to, marked and removed.
    QCOMPARE(w->notFoundWarn()->text(), QStringLiteral("File Not Found!"));
    QVERIFY(w->notFoundWarn()->isVisible());
    QVERIFY(w->showExplOnly()->isChecked());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));
    w->showExplOnly()->setChecked(false);
    click(w->picPrevNext()->nextArrowCnv());
    QCOMPARE(rangeText(w), QStringLiteral("4 of 4"));
    QVERIFY(w->notFoundWarn()->isHidden());
    // Only c.png is 40x40, so the size proves that the picture on screen belongs to item four.
    QCOMPARE(w->displayPic.size(), QSize(40, 40));
    // The mark of the item on screen counts at closing, without a step.
    w->showExplOnly()->setChecked(true);
    click(w->closeBtn());
    VTRY_VERIFY(!topWindow(QStringLiteral("PictureScrn")));
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("a.png\tb.wav^^\tgone.jpg\tc.png^^"));
}

// The file exists but cannot be decoded, so the window warns "Cannot Be Shown Here!" where a
// missing file gives "File Not Found!". The failure is reported once, on opening, and must not
// cost the question its item or its mark.
void TestPictureScrn::itemsThatCannotBeShownStayInTheList()
{
    MediaFixture::writeBytes(QStringLiteral("bad.png"), "no picture here");
    MediaFixture::writePicture(QStringLiteral("ok.png"));
    questionWith(QStringLiteral("bad.png^^\tok.png"));
    PictureScrn *w = openWindow();
    QVERIFY(w);
    QCOMPARE(env->prompter.messages(),
             QStringList{App::instance().getLongVers() + QStringLiteral(" was unable to open that picture")});
    QCOMPARE(rangeText(w), QStringLiteral("1 of 2"));
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("bad.png"));
    QCOMPARE(w->notFoundWarn()->text(), QStringLiteral("Cannot Be Shown Here!"));
    QVERIFY(w->notFoundWarn()->isVisible());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));
    QVERIFY(w->showExplOnly()->isChecked());
    // Closing keeps the item with its mark; the question loses nothing.
    click(w->closeBtn());
    VTRY_VERIFY(!topWindow(QStringLiteral("PictureScrn")));
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("bad.png^^\tok.png"));
}

void TestPictureScrn::changeNameCopiesUnderTheNewName()
{
    const QString map = MediaFixture::writePicture(QStringLiteral("Map.jpg"), QSize(64, 48), "jpeg");
    MediaFixture::writeWav(QStringLiteral("Tone.wav"));
    MediaFixture::writePicture(QStringLiteral("World.jpg"), QSize(5, 5), "jpeg");
    questionWith(QStringLiteral("Map.jpg^^\tTone.wav"));
    PictureScrn *w = openWindow();
    QVERIFY(w);
    // Renaming is not offered at opening; it is once a dropped file was set aside with Remove.
    QVERIFY(w->chgBtn()->isHidden());
    drop(w, outsidePicture(QStringLiteral("Extra.png")));
    // The button reads "Remove" while Extra.png waits, so this click gives up the dropped file and
    // leaves the question's two items alone.
    click(w->cancelBtn());
    QVERIFY(w->chgBtn()->isVisible());
    // Going on and coming back puts Map.jpg on screen again, with its title, which the next prompt
    // proposes as the name.
    click(w->picPrevNext()->nextArrowCnv());
    click(w->picPrevNext()->prevArrowCnv());
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Map.jpg"));

    // "World" keeps the ".jpg"; the folder's World.jpg belongs to someone else, so a free name is taken.
    answerName(QStringLiteral("Please provide a new name for this media."), QStringLiteral("Map.jpg"),
               QStringLiteral("World"));
    click(w->chgBtn());
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("World 2.jpg"));
    QCOMPARE(hashOf(pathOf(QStringLiteral("World 2.jpg"))), hashOf(map)); // the same bytes, not re-encoded
    // The old file stays under its old name: a new name makes a copy and points this question at
    // it, so other questions that use Map.jpg are not affected.
    QVERIFY(QFileInfo::exists(map));
    QCOMPARE(QImageReader(pathOf(QStringLiteral("World.jpg"))).size(), QSize(5, 5));

    // A name that is no file name is refused.
    answerName(QStringLiteral("Please provide a new name for this media."), QStringLiteral("World 2.jpg"),
               QStringLiteral("a/b"));
    click(w->chgBtn());
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("That name cannot be used for a media file.")});
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("World 2.jpg"));

    // A sound is copied under its new name too, and keeps its extension.
    click(w->picPrevNext()->nextArrowCnv());
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Tone.wav"));
    answerName(QStringLiteral("Please provide a new name for this media."), QStringLiteral("Tone.wav"),
               QStringLiteral("Bell"));
    click(w->chgBtn());
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("Bell.wav"));
    QCOMPARE(hashOf(pathOf(QStringLiteral("Bell.wav"))), hashOf(pathOf(QStringLiteral("Tone.wav"))));
    click(w->closeBtn());
    VTRY_VERIFY(!topWindow(QStringLiteral("PictureScrn")));
    // The mark belongs to the item and not to the file name: Map.jpg^^ has become World 2.jpg^^.
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("World 2.jpg^^\tBell.wav"));
}

// The one button does two things. With a stored item on screen it takes that item out of the
// question; while new media waits it discards only the new media.
void TestPictureScrn::removeTakesTheItemOnScreen()
{
    MediaFixture::writePicture(QStringLiteral("a.png"));
    MediaFixture::writePicture(QStringLiteral("b.png"), QSize(30, 30));
    questionWith(QStringLiteral("a.png\tb.png^^"));
    PictureScrn *w = openWindow();
    QVERIFY(w);
    click(w->cancelBtn());
    // Written into the question at once; the next item is on screen and the button goes on removing.
    QCOMPARE(gCurQuiz->getMediaNames(), QStringLiteral("b.png^^"));
    QCOMPARE(rangeText(w), QStringLiteral("1 of 1"));
    QCOMPARE(w->TitleFld()->text(), QStringLiteral("b.png"));
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));
    click(w->cancelBtn());
    QCOMPARE(gCurQuiz->getMediaNames(), QString());
    QCOMPARE(rangeText(w), QStringLiteral("0 of 0"));
    QVERIFY(arrowsHidden(w));
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Cancel"));
    QVERIFY(w->TitleFld()->text().isEmpty());
    // The files stay: another question may use them.
    QVERIFY(QFileInfo::exists(pathOf(QStringLiteral("a.png"))));

    // "Remove" while new media waits drops only the new media.
    questionWith(QString());
    drop(w, outsidePicture(QStringLiteral("New.png")));
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Remove"));
    // The arrows are off while an item waits, so it has to be attached or removed before stepping
    // to another one.
    QVERIFY(!w->picPrevNext()->isEnabled());
    click(w->cancelBtn());
    QCOMPARE(rangeText(w), QStringLiteral("0 of 0"));
    QVERIFY(w->myPicName.isEmpty());
    QVERIFY(w->displayPic.isNull());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Cancel"));
    QVERIFY(w->closeBtn()->isVisible());
}

// The rows pin down two ways of fitting a picture into 380x380. If one side is too long, it
// becomes 380 and the other shrinks in proportion. If both are too long, both are multiplied by
// 0.9 again and again until they fit. Fractions are cut off, not rounded.
void TestPictureScrn::dropAreaScalesPictures_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("380x380") << QSize(380, 380) << QSize(380, 380);
    // Both sides are too long: 381 x 0.9 = 342.9, cut to 342. One pixel over the limit therefore
    // costs a whole step.
    QTest::newRow("381x381, one step") << QSize(381, 381) << QSize(342, 342);
    // Only the width is too long: it becomes 380, and the height is 100 x 380 / 381 = 99.7, cut to
    // 99.
    QTest::newRow("381x100, truncated") << QSize(381, 100) << QSize(380, 99);
    QTest::newRow("100x381, truncated") << QSize(100, 381) << QSize(99, 380);
    QTest::newRow("760x380") << QSize(760, 380) << QSize(380, 190);
    QTest::newRow("500x300") << QSize(500, 300) << QSize(380, 228);
    QTest::newRow("300x500") << QSize(300, 500) << QSize(228, 380);
    // The fraction is cut at each step, not once at the end. The width goes 1000, 900, 810, 729,
    // 656, 590, 531, 477, 429, 386, 347, and the height ends at 171. The steps go on after the
    // height fits, until the width does too; multiplying by 0.9 ten times without cutting would
    // give 348.
    QTest::newRow("1000x500, ten steps") << QSize(1000, 500) << QSize(347, 171);
    QTest::newRow("2000x1500") << QSize(2000, 1500) << QSize(367, 275);
    QTest::newRow("4000x3000") << QSize(4000, 3000) << QSize(350, 261);
    QTest::newRow("small, not enlarged") << QSize(40, 30) << QSize(40, 30);
}

void TestPictureScrn::dropAreaScalesPictures()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, drawn);
    QCOMPARE(PicCtr::SetPicSize(picture), drawn);
    PicCtr area;
    QImage img(picture, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The area is given a pointer to the picture, so pic has to stay alive for as long as the area
    // is painted.
    mediaPicture pic = mediaPicture::fromImage(img);
    area.setPictureSource(&pic);
    // grab() makes the canvas paint itself into a pixmap, so the area need not be shown.
    const QImage shown = area.showPic()->grab().toImage();
    QCOMPARE(QSize(area.altWdt, area.altHgt), drawn);
    // Drawn from the top-left corner: red up to the drawn size, nothing beyond it.
    QCOMPARE(QColor(shown.pixel(drawn.width() - 1, drawn.height() - 1)), QColor(Qt::red));
    // A picture 380 wide fills the area, which leaves no pixel to its right to look at.
    if (drawn.width() < 380)
        QVERIFY(QColor(shown.pixel(drawn.width() + 1, 0)) != QColor(Qt::red));
    // Made once for its size, not again on the next paint.
    area.showPic()->grab();
    QCOMPARE(area.scaleCount(), 1);
}

// Sends real drag events to the canvas. While a usable file hovers, the picture is set aside and
// the area highlighted; leaving, or a drop that fails, must bring the very same picture back.
void TestPictureScrn::dropAreaSetsThePictureAsideDuringADrag()
{
    MediaFixture::writePicture(QStringLiteral("a.png"));
    questionWith(QStringLiteral("a.png"));
    PictureScrn *w = openWindow();
    QVERIFY(w);
    QWidget *canvas = w->myPicCtr()->showPic();
    // Keeps the picture for comparison, because displayPic is null for as long as the drag is over
    // the area.
    const mediaPicture before = w->displayPic;

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(outsidePicture(QStringLiteral("b.png")))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(w->myPicCtr()->highlighted());
    QVERIFY(w->displayPic.isNull());
    const QImage highlighted = canvas->grab().toImage();
    // The pixel lies near the left edge, about halfway down the area, so it takes its colour from
    // the highlight frame.
    QCOMPARE(QColor(highlighted.pixel(1, 190)), QColor(0x16, 0x86, 0xFF));
    QDragLeaveEvent leave;
    QApplication::sendEvent(canvas, &leave);
    QVERIFY(!w->myPicCtr()->highlighted());
    QVERIFY(w->displayPic.isSameAs(before));

    // A file of another type is not taken.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(outside->filePath(QStringLiteral("notes.txt")))});
    QDragEnterEvent other(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &other);
    QVERIFY(!other.isAccepted());
    QVERIFY(!w->myPicCtr()->highlighted());

    // A drop that opens nothing gives the picture back and clears the frame.
    const QString broken = outside->filePath(QStringLiteral("broken.png"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("broken");
    // Closing writes the buffered bytes to disk before the drop reads the file.
    f.close();
    QMimeData brokenFile;
    brokenFile.setUrls({QUrl::fromLocalFile(broken)});
    // A real drop is always preceded by a drag entering, and it is the entering that sets the
    // picture aside, so both events are sent in that order.
    QDragEnterEvent again(QPoint(20, 20), Qt::CopyAction, &brokenFile, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &again);
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &brokenFile, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &dropped);
    QCOMPARE(env->prompter.messages().size(), 1);
    QVERIFY(!w->myPicCtr()->highlighted());
    QVERIFY(w->displayPic.isSameAs(before));

    // After Cancel the area is empty, and a drag that leaves brings no old picture back.
    w->attachBtn()->hide();
    // Puts the window into the state it has after Cancel, with no picture. The drag that follows
    // has nothing to set aside, and leaving must not give back the picture kept from an earlier
    // drag.
    w->reInitVars();
    QApplication::sendEvent(canvas, &enter);
    QApplication::sendEvent(canvas, &leave);
    QVERIFY(w->displayPic.isNull());
}

void TestPictureScrn::largeCopiesRunOffTheInterfaceThread()
{
    int ticks = 0;
    bool busyShown = false;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // The timer belongs to this thread, so it can tick only if events are handled here while the
    // work goes on elsewhere.
    timer.start(10);
    Qt::HANDLE worker = nullptr;
    // Only the size is large, 2^30 bytes or 1 GiB; the work itself is a sleep. The call returns
    // when the work is done, so the variables captured by reference are still there and can be
    // read right after it.
    MediaStore::runOffThread(qint64(1) << 30, [&] {
        worker = QThread::currentThreadId();
        QThread::msleep(300);
    });
    busyShown = ticks > 0;
    QVERIFY(worker != QThread::currentThreadId());
    // The interface went on handling its events meanwhile.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY(busyShown);
    // The progress window must be gone by the time the call returns, so no waiting is needed here.
    QVERIFY(!topWindow(QStringLiteral("progressScrn")));
}

void TestPictureScrn::editorEntryShowsTheWindowUntilItCloses()
{
    create2 *editor = create2::instance();
    editor->initTimer()->stop(); // the test works on the new quiz: no quiz chooser
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor, eventLimitMs()));
    MediaFixture::writePicture(QStringLiteral("a.png"));
    gCurQuiz->setMediaNames(QStringLiteral("a.png"));
    bool sawWindow = false;
    // openWindow is not used here, because the point is how the editor itself opens the window: as
    // its child, modal to it, with the click held until it closes. That is also why the check
    // after the click need not wait for the window to go.
    expectModal(QStringLiteral("PictureScrn"), [&](QWidget *w) {
        auto *p = qobject_cast<PictureScrn *>(w);
        QVERIFY(p);
        sawWindow = true;
        QCOMPARE(p->parentWidget(), editor);
        QCOMPARE(p->windowModality(), Qt::WindowModal);
        QCOMPARE(p->TitleFld()->text(), QStringLiteral("a.png"));
        // Takes out the only item, so the question ends with no names and the editor's box goes
        // off again.
        click(p->cancelBtn()); // Remove
        click(p->closeBtn());
    });
    // The editor's "Attach Media" box opens the window.
    click(editor->pictBtn());
    QVERIFY(sawWindow);
    QVERIFY(!topWindow(QStringLiteral("PictureScrn")));
    QCOMPARE(gCurQuiz->getMediaNames(), QString());
    QVERIFY(!editor->pictBtn()->value);
    // Opening the window marks the quiz changed; this empty question is not to be saved.
    QVERIFY(editor->quizDirty);
    editor->quizDirty = editor->questionDirty = false;
}

void TestPictureScrn::screenshots()
{
    const QString picture = outsidePicture(QStringLiteral("Harbour.png"), QSize(900, 600));
    PictureScrn *w = openWindow();
    QVERIFY(w);
    drop(w, picture);
    w->showExplOnly()->setChecked(true);
    screenshot(w, QStringLiteral("pictureScrn_picture"));
    // The movie is written into the media folder and dropped from there, so it is used in place.
    // It is made after the first screenshot, so that a machine without the tool still gets the
    // picture of the drop area.
    const QString movie = MediaFixture::writeMovie(QStringLiteral("Clip.avi"));
    if (movie.isEmpty())
        QSKIP("gst-launch-1.0 (gstreamer1.0-tools) is needed to make the test movie");
    // The picture is attached first, so that the movie is the only item waiting when the second
    // screenshot is taken.
    click(w->attachBtn());
    drop(w, movie);
    // Shown once it plays, or once the player has said it cannot (no sound device).
    myMovPlayer *player = w->myMovieCtr()->MoviePlayer1();
    VTRY_VERIFY(player->isPlaying() || player->mediaPlayer()->error() != MediaPlayer::NoError);
    screenshot(w, QStringLiteral("pictureScrn_movie"));
}

// Supplies the program's main for this test class. The include after it brings in moc's output,
// which a Q_OBJECT class declared in a .cpp file needs.
VENDREL_WINDOW_TEST_MAIN(TestPictureScrn)
#include "tst_pictureScrn.moc"
