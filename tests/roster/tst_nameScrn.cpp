// ctest: busy cost 17
#include "support/EventLimit.h"
#include "support/RefusedHashing.h"
#include "support/WindowTest.h"

#include "RosterTestSupport.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlStatement.h"
#include "app/StudentPassword.h"
#include "app/vdrPrefs.h"
#include "controls/PlusMinusContainer.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "controls/progressScrn.h"
#include "roster/AddSingleNmScrn.h"
#include "roster/NameScrn2.h"
#include "roster/PhotoCanvas.h"
#include "roster/nameListCtr.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPasswordDigestor>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QThreadPool>
#include <QUrl>

using namespace Globals;
using RosterTest::clickRow;
using RosterTest::sqlite;
using RosterTest::students;

class TestNameScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void opensFromTheStartWindow();
    void formAddsAndShowsStudents();
    void duplicateNameIsAskedAbout();
    void namesWithQuotesAndWildcardsStayExact();
    void classesAddedAndDeleted();
    void emptyDatabaseAsksForAFirstClass();
    void unsavedChangesAreOffered();
    void keysThatChangeNothingLeaveNothingUnsaved();
    void passwordsAreHashedAndNeverShown();
    void photosAreFittedAndNonPicturesRefused();
    void importRoster_data();
    void importRoster();
    void importEncodings_data();
    void importEncodings();
    void largeRosterImportsWhileTheWindowAnswers();
    void importReadErrorIsShown();
    void importWhenPasswordsCannotBeStored();
    void studentsWhenPasswordsCannotBeStored();
    void importRefusesLongFields_data();
    void importRefusesLongFields();
    void importRefusesBinaryAndCanBeStopped();
    void exportAndPrintTheClassList();
    void menuEnabling();
    void addOneStudent();
    void formFieldsCountCharacters_data();
    void formFieldsCountCharacters();

private:
    NameScrn2 *openNames(const QStringList &classes = {QStringLiteral("Math")});
    // Opens the window on the one class className and imports bytes as the file roster.txt.
    NameScrn2 *importInto(const QString &className, const QByteArray &bytes);
    void typeInto(QLineEdit *f, const QString &text);
    // Answers the class-name prompt with name (empty: Cancel).
    void answerClassPrompt(const QString &expectedProposal, const QString &name);
};

NameScrn2 *TestNameScrn::openNames(const QStringList &classes)
{
    for (const QString &c : classes)
        if (!DBCtrl::insertClass(c))
            return nullptr;
    NameScrn2 *w = NameScrn2::instance();
    w->show();
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        return nullptr;
    return w;
}

NameScrn2 *TestNameScrn::importInto(const QString &className, const QByteArray &bytes)
{
    NameScrn2 *w = openNames({className});
    if (!w)
        return nullptr;
    const QString path = env->home() + QStringLiteral("/roster.txt");
    RosterTest::writeFile(path, bytes);
    env->prompter.queuePath(path);
    chooseMenu(w, QStringLiteral("FileImportNames"));
    return w;
}

void TestNameScrn::typeInto(QLineEdit *f, const QString &text)
{
    f->setFocus();
    QTest::keyClicks(f, text);
}

void TestNameScrn::answerClassPrompt(const QString &expectedProposal, const QString &name)
{
    answerTextPrompt(expectedProposal, name);
}

void TestNameScrn::opensFromTheStartWindow()
{
    QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
    gPrefs->prAllowAddName = true;
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    QVERIFY(s->startBtn(2)->isEnabled());
    // No administrator password is set: the gate lets the button through.
    click(s->startBtn(2));
    VTRY_VERIFY(topWindow(QStringLiteral("NameScrn2")));
    auto *w = qobject_cast<NameScrn2 *>(topWindow(QStringLiteral("NameScrn2")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Names and Classes Editor"));
    QCOMPARE(w->myNameListCtr()->getCurClass(), QStringLiteral("Math"));
    QCOMPARE(w->actionBtn()->myCaption, QStringLiteral("Add Name"));
    QVERIFY(w->actionBtn()->isVisible());
    QVERIFY(!w->enterNotice()->isVisible());
    QCOMPARE(w->cancelBtn()->myCaption, QStringLiteral("Close Screen"));
    screenshot(w, QStringLiteral("names-window"));
    // Grown, the pane widens and the form keeps its distance from the right edge.
    w->resize(w->size() + QSize(260, 100));
    VTRY_COMPARE(w->myNameListCtr()->geometry(), QRect(40, 20, 814 + 260, 734 + 100));
    QCOMPARE(w->actionBtn()->geometry(), QRect(963 + 260, 561, 160, 39));
    QCOMPARE(w->myNameListCtr()->nameList()->geometry(), QRect(330, 0, 484 + 260, 710 + 100));
    QCOMPARE(w->myNameListCtr()->classList()->geometry(), QRect(0, 0, 300, 810));
    QCOMPARE(w->myNameListCtr()->NameAddDelete()->geometry(), QRect(330, 810, 45, 22));
    screenshot(w, QStringLiteral("names-window-grown"));

    // "Close Screen" brings the start window back; "Add My Own Name" opens the dialog.
    click(w->cancelBtn());
    VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
    s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    QVERIFY(s->startBtn(7)->isVisible() && s->startBtn(7)->isEnabled());
    bool shown = false;
    expectModal(QStringLiteral("AddSingleNmScrn"), [&](QWidget *d) {
        shown = true;
        screenshot(d, QStringLiteral("add-one-student"));
        auto *dlg = qobject_cast<AddSingleNmScrn *>(d);
        QCOMPARE(dlg->classSelector()->currentText(), QStringLiteral("Select A Class"));
        click(dlg->closeBtn());
    });
    click(s->startBtn(7));
    QVERIFY(shown);
    QVERIFY(students().isEmpty());
}

void TestNameScrn::formAddsAndShowsStudents()
{
    NameScrn2 *w = openNames();
    QVERIFY(w);
    // Return with only the last name typed: a beep and the note, nothing stored.
    typeInto(w->LNameFld(), QStringLiteral("Lee"));
    QTest::keyClick(w->LNameFld(), Qt::Key_Return);
    QCOMPARE(env->prompter.beeps(), 1);
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("Please enter a name before proceeding.")});
    QCOMPARE(w->LNameFld()->text(), QStringLiteral("Lee")); // Return typed nothing
    QVERIFY(students().isEmpty());

    typeInto(w->FNameFld(), QStringLiteral("Ann"));
    QVERIFY(w->editDirty);
    QTest::keyClick(w->FNameFld(), Qt::Key_Return);
    QCOMPARE(students(), QStringList{QStringLiteral("Math|Ann|Lee|")});
    QVERIFY(!w->editDirty);
    QVERIFY(w->FNameFld()->text().isEmpty() && w->LNameFld()->text().isEmpty());
    printingLB *list = w->myNameListCtr()->nameList();
    QCOMPARE(list->ListCount(), 1);
    QCOMPARE(list->Cell(0, 0) + "|" + list->Cell(0, 1), QStringLiteral("Ann|Lee"));

    // The row selected fills the form and the button edits.
    clickRow(list, 0);
    QCOMPARE(w->FNameFld()->text(), QStringLiteral("Ann"));
    QCOMPARE(w->LNameFld()->text(), QStringLiteral("Lee"));
    QCOMPARE(w->actionBtn()->myCaption, QStringLiteral("Edit Name"));
    QVERIFY(!w->curPhoto.isNull()); // stored with the placeholder
    screenshot(w, QStringLiteral("names-window-edit"));

    // An edit through the button stores the change and empties the form for the next student.
    w->stNumFld()->selectAll();
    typeInto(w->stNumFld(), QStringLiteral("A-7"));
    click(w->actionBtn());
    QCOMPARE(students(), QStringList{QStringLiteral("Math|Ann|Lee|A-7")});
    QCOMPARE(list->Cell(0, 2), QStringLiteral("A-7"));
    QCOMPARE(w->actionBtn()->myCaption, QStringLiteral("Add Name"));
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(w->curID, qint64(-1));

    // A paste into each of the four fields keeps its first 1,000 characters.
    QGuiApplication::clipboard()->setText(QString(1500, u'n'));
    for (QLineEdit *f : {w->FNameFld(), w->LNameFld(), w->stNumFld(), w->pwFld()}) {
        f->setFocus();
        QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->text(), QString(1000, u'n'));
    }
    screenshot(w, QStringLiteral("names-window-long-paste"));
    click(w->actionBtn());
    QCOMPARE(students().last(),
             "Math|" + QString(1000, u'n') + u'|' + QString(1000, u'n') + u'|' + QString(1000, u'n'));
}

void TestNameScrn::duplicateNameIsAskedAbout()
{
    NameScrn2 *w = openNames();
    QVERIFY(w);
    QVERIFY(DBCtrl::insertName("Ann", "Lee", "", "", "Math", QImage()) > 0);
    const QString question = QStringLiteral("The name Ann Lee already exists in the Math Class. It is advised that "
                                            "you change this name before adding to this class.");
    // Escape means "Cancel": nothing is added and the name stays in the form to be changed.
    typeInto(w->FNameFld(), QStringLiteral("Ann"));
    typeInto(w->LNameFld(), QStringLiteral("Lee"));
    env->prompter.queueEscape(question);
    QTest::keyClick(w->LNameFld(), Qt::Key_Return);
    QCOMPARE(students().size(), 1);
    QCOMPARE(w->FNameFld()->text(), QStringLiteral("Ann"));
    QVERIFY(w->editDirty);
    const ScriptedPrompter::Shown asked = env->prompter.shown().last();
    QCOMPARE(asked.explanation, QStringLiteral("Click <Cancel> to go back and change the Name. "));

    // "Continue to Save" stores the second Ann Lee.
    env->prompter.queueAnswer(Prompter::Cancel, question);
    click(w->actionBtn());
    QCOMPARE(students(), (QStringList{"Math|Ann|Lee|", "Math|Ann|Lee|"}));
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 1); // the list shows what this window added
}

void TestNameScrn::namesWithQuotesAndWildcardsStayExact()
{
    NameScrn2 *w = openNames({QStringLiteral("100%_A"), QStringLiteral("100XXA")});
    QVERIFY(w);
    QCOMPARE(w->myNameListCtr()->getCurClass(), QStringLiteral("100%_A"));
    const QStringList firsts = {QStringLiteral("Pat"), QStringLiteral("50%"), QStringLiteral("a_b")};
    for (const QString &first : firsts) {
        typeInto(w->FNameFld(), first);
        typeInto(w->LNameFld(), QStringLiteral("O'Neil"));
        click(w->actionBtn());
    }
    QCOMPARE(students(), (QStringList{"100%_A|Pat|O'Neil|", "100%_A|50%|O'Neil|", "100%_A|a_b|O'Neil|"}));
    // The other class, whose name the wildcards would match, holds none of them.
    clickRow(w->myNameListCtr()->classList(), 1);
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 0);
    clickRow(w->myNameListCtr()->classList(), 0);
    printingLB *list = w->myNameListCtr()->nameList();
    QCOMPARE(list->ListCount(), 3);

    // Deleting "a_b" and "Pat" (rows 2 and 0) deletes exactly those two.
    clickRow(list, 0);
    clickRow(list, 2, Qt::ControlModifier);
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("Are you sure you want to delete the selected student names?"));
    chooseMenu(w, QStringLiteral("EditClear"));
    QCOMPARE(students(), QStringList{QStringLiteral("100%_A|50%|O'Neil|")});
    QCOMPARE(list->ListCount(), 1);
    QCOMPARE(list->Cell(0, 0), QStringLiteral("50%"));

    // One student selected: the question names the first name; Cancel keeps the student.
    clickRow(list, 0);
    env->prompter.queueAnswer(Prompter::Cancel, QStringLiteral("Are you sure you want to delete 50% from this list?"));
    chooseMenu(w, QStringLiteral("EditClear"));
    QCOMPARE(students().size(), 1);
}

void TestNameScrn::classesAddedAndDeleted()
{
    NameScrn2 *w = openNames({QStringLiteral("Math"), QStringLiteral("Art")});
    QVERIFY(w);
    nameListCtr *pane = w->myNameListCtr();
    QVERIFY(DBCtrl::insertName("Ann", "Lee", "", "", "Art", QImage()) > 0);
    VTRY_VERIFY(pane->ClassAddDelete()->isLive());

    // The class plus: a name in use is refused, a new one is appended and selected.
    answerClassPrompt(QStringLiteral("New Class"), QStringLiteral("Math"));
    WindowTest::clickAt(pane->ClassAddDelete(), QPoint(11, 11));
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("That class name already is being used. ")});
    QCOMPARE(pane->getCurClass(), QStringLiteral("Math"));
    answerClassPrompt(QStringLiteral("New Class"), QStringLiteral("Mr. O'Neil's"));
    WindowTest::clickAt(pane->ClassAddDelete(), QPoint(11, 11));
    QCOMPARE(pane->getCurClass(), QStringLiteral("Mr. O'Neil's"));
    QCOMPARE(sqlite("SELECT ClassNms FROM ClassData ORDER BY Serial"), (QStringList{"Math", "Art", "Mr. O'Neil's"}));
    QVERIFY(pane->NameAddDelete()->isVisible());

    // The class minus deletes the class and its students; the pane is left with no class.
    clickRow(pane->classList(), 1);
    QCOMPARE(pane->nameList()->ListCount(), 1);
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("Delete the Art class and all students from this class?"));
    WindowTest::clickAt(pane->ClassAddDelete(), QPoint(34, 11));
    QCOMPARE(sqlite("SELECT ClassNms FROM ClassData ORDER BY Serial"), (QStringList{"Math", "Mr. O'Neil's"}));
    QVERIFY(students().isEmpty());
    QCOMPARE(pane->classList()->ListCount(), 2);
    QVERIFY(pane->getCurClass().isEmpty());
    QVERIFY(!pane->NameAddDelete()->isVisible());
    QVERIFY(!w->actionBtn()->isVisible());
    QVERIFY(!w->FNameFld()->isEnabled());
    // The minus with no class beeps.
    WindowTest::clickAt(pane->ClassAddDelete(), QPoint(34, 11));
    QCOMPARE(env->prompter.beeps(), 1);
}

void TestNameScrn::emptyDatabaseAsksForAFirstClass()
{
    answerClassPrompt(QStringLiteral("Default Class"), QStringLiteral("Default Class"));
    NameScrn2 *w = openNames({});
    QVERIFY(w);
    QVERIFY(w->myNameListCtr()->getCurClass().isEmpty());
    QVERIFY(!w->actionBtn()->isVisible());
    VTRY_COMPARE(w->myNameListCtr()->getCurClass(), QStringLiteral("Default Class"));
    QCOMPARE(sqlite("SELECT ClassNms FROM ClassData"), QStringList{QStringLiteral("Default Class")});
    QVERIFY(w->actionBtn()->isVisible());
}

void TestNameScrn::unsavedChangesAreOffered()
{
    NameScrn2 *w = openNames({QStringLiteral("Math"), QStringLiteral("Art")});
    QVERIFY(w);
    printingLB *list = w->myNameListCtr()->nameList();
    const QString ask = QStringLiteral("Would you like to save the current data before continuing?");
    for (const char *first : {"Ann", "Bob"}) {
        typeInto(w->FNameFld(), QString::fromLatin1(first));
        click(w->actionBtn());
    }
    QCOMPARE(list->ListCount(), 2);

    // Escape at the question means "Save Data": the edit is stored, and the clicked student shown.
    clickRow(list, 0);
    typeInto(w->LNameFld(), QStringLiteral("Lee"));
    env->prompter.queueEscape(ask);
    clickRow(list, 1);
    QCOMPARE(students(), (QStringList{"Math|Ann|Lee|", "Math|Bob||"}));
    QCOMPARE(w->FNameFld()->text(), QStringLiteral("Bob"));
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(!w->editDirty);

    // A save that fails (the first name emptied) keeps the form as typed and the selection where it was.
    w->FNameFld()->clear();
    typeInto(w->LNameFld(), QStringLiteral("Ray"));
    env->prompter.queueAnswer(Prompter::Action, ask);
    clickRow(list, 0);
    QCOMPARE(env->prompter.messages().last(), QStringLiteral("Please enter a name before proceeding."));
    QCOMPARE(w->LNameFld()->text(), QStringLiteral("Ray"));
    QVERIFY(list->topLevelItem(1)->isSelected() && !list->topLevelItem(0)->isSelected());
    QVERIFY(w->editDirty);

    // The class stays too while the save fails; "Discard Data" lets it change and stores nothing.
    env->prompter.queueAnswer(Prompter::Action, ask);
    clickRow(w->myNameListCtr()->classList(), 1);
    QCOMPARE(w->myNameListCtr()->getCurClass(), QStringLiteral("Math"));
    env->prompter.queueAnswer(Prompter::Cancel, ask);
    clickRow(w->myNameListCtr()->classList(), 1);
    QCOMPARE(w->myNameListCtr()->getCurClass(), QStringLiteral("Art"));
    QVERIFY(w->LNameFld()->text().isEmpty());
    QCOMPARE(students(), (QStringList{"Math|Ann|Lee|", "Math|Bob||"}));

    // Closing with unsaved changes asks the same question; a new student is saved on the way out.
    typeInto(w->FNameFld(), QStringLiteral("Cy"));
    env->prompter.queueAnswer(Prompter::Action, ask);
    QVERIFY(w->close());
    QCOMPARE(students().last(), QStringLiteral("Art|Cy||"));
}

// After "Edit Name" stored the student, keys that type nothing (Tab, Shift) leave the
// form with nothing to save: "Close Screen" closes without a question.
void TestNameScrn::keysThatChangeNothingLeaveNothingUnsaved()
{
    NameScrn2 *w = openNames();
    QVERIFY(w);
    typeInto(w->FNameFld(), QStringLiteral("Ann"));
    click(w->actionBtn());
    printingLB *list = w->myNameListCtr()->nameList();
    QCOMPARE(list->ListCount(), 1);
    clickRow(list, 0);
    w->stNumFld()->selectAll();
    typeInto(w->stNumFld(), QStringLiteral("A-7"));
    QCOMPARE(w->actionBtn()->myCaption, QStringLiteral("Edit Name"));
    click(w->actionBtn());
    QCOMPARE(students(), QStringList{QStringLiteral("Math|Ann||A-7")});
    for (QLineEdit *f : {w->FNameFld(), w->LNameFld(), w->pwFld()}) {
        QTest::keyClick(f, Qt::Key_Tab);
        QTest::keyClick(f, Qt::Key_Shift);
        QTest::keyClick(f, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(f, Qt::Key_Left);
        QTest::keyClick(f, Qt::Key_Backspace); // in an empty field
    }
    QVERIFY(!w->editDirty);
    const QPointer<NameScrn2> names = w;
    click(w->cancelBtn());
    VTRY_VERIFY(!names || !names->isVisible());
    for (const ScriptedPrompter::Shown &shown : env->prompter.shown())
        QVERIFY2(shown.kind != QLatin1String("question"), qPrintable(shown.text));
}

void TestNameScrn::passwordsAreHashedAndNeverShown()
{
    NameScrn2 *w = openNames();
    QVERIFY(w);
    typeInto(w->FNameFld(), QStringLiteral("Ann"));
    typeInto(w->pwFld(), QStringLiteral("s3cret"));
    click(w->actionBtn());
    const qint64 id = w->myNameListCtr()->studentNumber(0);
    auto storedPW = [id] {
        return sqlite(QStringLiteral("SELECT PW FROM StudentData WHERE StID = %1").arg(id)).value(0);
    };
    QString pw = storedPW();
    QVERIFY2(pw.startsWith(QLatin1String("pbkdf2-sha256$")), qPrintable(pw));
    QVERIFY(!pw.contains(QLatin1String("s3cret")));
    QCOMPARE(unscrambleStr(pw) == QLatin1String("s3cret"), false);
    QVERIFY(DBCtrl::checkStudentPassword(id, QStringLiteral("s3cret")));
    QVERIFY(!DBCtrl::checkStudentPassword(id, QStringLiteral("S3cret")));

    // The form shows a mask; left as it is the password is kept.
    printingLB *list = w->myNameListCtr()->nameList();
    clickRow(list, 0);
    QCOMPARE(w->pwFld()->text(), NameScrn2::passwordMask());
    typeInto(w->LNameFld(), QStringLiteral("Lee"));
    click(w->actionBtn());
    QCOMPARE(storedPW(), pw);
    QVERIFY(DBCtrl::checkStudentPassword(id, QStringLiteral("s3cret")));

    // Typed, it is replaced.
    clickRow(list, 0);
    w->pwFld()->selectAll();
    typeInto(w->pwFld(), QStringLiteral("n3w"));
    click(w->actionBtn());
    QVERIFY(DBCtrl::checkStudentPassword(id, QStringLiteral("n3w")));
    QVERIFY(!DBCtrl::checkStudentPassword(id, QStringLiteral("s3cret")));

    // Emptied, it is removed.
    clickRow(list, 0);
    w->pwFld()->selectAll();
    QTest::keyClick(w->pwFld(), Qt::Key_Backspace);
    click(w->actionBtn());
    QCOMPARE(storedPW(), QString());
    QVERIFY(DBCtrl::checkStudentPassword(id, QString()));
    clickRow(list, 0);
    QVERIFY(w->pwFld()->text().isEmpty());
    click(w->actionBtn());

    // An older scrambled password is accepted and replaced by a hash when the student is saved.
    SqlStatement st = DBCtrl::VDRData().prepare("UPDATE StudentData SET PW = ? WHERE StID = ?");
    st.bind(1, scrambleStr(QStringLiteral("old"))).bind(2, id);
    QVERIFY(st.exec());
    clickRow(list, 0);
    QCOMPARE(w->pwFld()->text(), NameScrn2::passwordMask());
    click(w->actionBtn());
    pw = storedPW();
    QVERIFY2(StudentPassword::isHash(pw), qPrintable(pw));
    QVERIFY(DBCtrl::checkStudentPassword(id, QStringLiteral("old")));
    // No stored password can be turned back.
    for (const QString &p : sqlite(QStringLiteral("SELECT PW FROM StudentData")))
        QVERIFY(p.isEmpty() || StudentPassword::isHash(p));
}

void TestNameScrn::photosAreFittedAndNonPicturesRefused()
{
    NameScrn2 *w = openNames();
    QVERIFY(w);
    PhotoCanvas *canvas = w->photoCnv();
    auto drop = [canvas](QMimeData *data) {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &enter);
        QDropEvent e(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &e);
        delete data;
    };
    QImage big(2000, 1000, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    auto *pic = new QMimeData;
    pic->setImageData(big);
    drop(pic);
    QCOMPARE(w->curPhoto.size(), QSize(232, 116));
    QVERIFY(w->editDirty);

    // A dropped file that is not a picture beeps and keeps the photo.
    const QString text = env->home() + QStringLiteral("/notes.txt");
    RosterTest::writeFile(text, "not a picture");
    auto *file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(text)});
    drop(file);
    QCOMPARE(env->prompter.beeps(), 1);
    QCOMPARE(w->curPhoto.size(), QSize(232, 116));
    // Chosen through the plus button, it is refused with the caution icon: a failure, not a note.
    env->prompter.queuePath(text);
    VTRY_VERIFY(w->picPlus_Minus()->isLive());
    WindowTest::clickAt(w->picPlus_Minus(), QPoint(11, 11));
    QCOMPARE(env->prompter.messages(), QStringList{"That file is not a picture that can be used."});
    QVERIFY(env->prompter.shown().last().caution);
    QCOMPARE(w->curPhoto.size(), QSize(232, 116));

    // A picture file through the plus button; the stored photo is the fitted one.
    const QString png = env->home() + QStringLiteral("/face.png");
    QImage tall(300, 900, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    QVERIFY(tall.save(png));
    env->prompter.queuePath(png);
    VTRY_VERIFY(w->picPlus_Minus()->isLive());
    WindowTest::clickAt(w->picPlus_Minus(), QPoint(11, 11));
    QCOMPARE(w->curPhoto.size(), QSize(93, 280));
    typeInto(w->FNameFld(), QStringLiteral("Ann"));
    click(w->actionBtn());
    const QImage stored = DBCtrl::getStudentPicByID(w->myNameListCtr()->studentNumber(0));
    QCOMPARE(stored.size(), QSize(93, 280));

    // Edit > Paste of a picture replaces the photo even with the focus in a field.
    clickRow(w->myNameListCtr()->nameList(), 0);
    QImage small(50, 60, QImage::Format_RGB32);
    small.fill(Qt::red);
    QApplication::clipboard()->setImage(small);
    w->FNameFld()->setFocus();
    chooseMenu(w, QStringLiteral("EditPaste"));
    QCOMPARE(w->curPhoto.size(), QSize(50, 60));
    QCOMPARE(w->FNameFld()->text(), QStringLiteral("Ann"));
    screenshot(w, QStringLiteral("names-window-photo"));

    // The minus asks; "Delete" clears the photo.
    env->prompter.queueAnswer(Prompter::Action,
                              QStringLiteral("Are you sure you wish to remove this student's picture?"));
    WindowTest::clickAt(w->picPlus_Minus(), QPoint(34, 11));
    QVERIFY(w->curPhoto.isNull());
    click(w->actionBtn()); // stored with the placeholder
    QVERIFY(!DBCtrl::getStudentPicByID(w->myNameListCtr()->studentNumber(0)).isNull());
}

void TestNameScrn::importRoster_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << "roster.txt" << QByteArray("Ann Smith\r\nBob\tJones\t1234\tpw\n\nAnn Smith");
    QTest::newRow("rtf") << "roster.rtf"
                         << QByteArray("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Ann Smith\\par Bob\\tab "
                                       "Jones\\tab 1234\\tab pw\\par Ann Smith\\par}");
}

void TestNameScrn::importRoster()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    NameScrn2 *w = openNames({QStringLiteral("Period 1")});
    QVERIFY(w);
    const QString path = env->home() + QLatin1Char('/') + fileName;
    RosterTest::writeFile(path, bytes);
    env->prompter.queuePath(path);
    // The second "Ann Smith" asks; its "Cancel" skips that line. No write
    // transaction is open while the question waits for the teacher.
    env->prompter.queueAnswer(Prompter::Action, QStringLiteral("The name Ann Smith already exists in the Period 1 "
                                                               "Class. It is advised that you change this name "
                                                               "before adding to this class."));
    int asked = 0;
    env->prompter.whenAsked([&](const Prompter::Question &q) {
        ++asked;
        QVERIFY(!DBCtrl::VDRData().inTransaction());
        QCOMPARE(q.alternate, QStringLiteral("Stop Import"));
    });
    chooseMenu(w, QStringLiteral("FileImportNames"));
    env->prompter.whenAsked(nullptr);
    QCOMPARE(asked, 1);
    QCOMPARE(students(), (QStringList{"Period 1|Ann|Smith|", "Period 1|Bob|Jones|1234"}));
    printingLB *list = w->myNameListCtr()->nameList();
    QCOMPARE(list->ListCount(), 2);
    QCOMPARE(list->Cell(1, 2), QStringLiteral("1234"));
    QVERIFY(list->selectedItems().isEmpty());
    const qint64 bob = list->RowTag(1).toLongLong();
    QVERIFY(DBCtrl::checkStudentPassword(bob, QStringLiteral("pw")));
    QVERIFY(StudentPassword::isHash(
        sqlite(QStringLiteral("SELECT PW FROM StudentData WHERE StID = %1").arg(bob)).value(0)));
}

void TestNameScrn::importEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("stored"); // empty: the file is refused
    const QStringList accented = {QStringLiteral("Period 1|Jos\u00e9|Mu\u00f1oz|\u20ac12"),
                                  QStringLiteral("Period 1|Ann|O\u2019Neil|")};
    const QByteArray utf8 = "Jos\xc3\xa9\tMu\xc3\xb1oz\t\xe2\x82\xac"
                            "12\r\nAnn\tO\xe2\x80\x99Neil\r\n";
    QTest::newRow("UTF-8") << utf8 << accented;
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xef\xbb\xbf") + utf8 << accented;
    // A spreadsheet's "Text" export.
    QTest::newRow("Windows-1252") << QByteArray("Jos\xe9\tMu\xf1oz\t\x80"
                                                "12\r\nAnn\tO\x92Neil\r\n")
                                  << accented;
    QTest::newRow("a NUL byte") << QByteArray("Jos\xe9\tMu\xf1oz\r\n") + '\0' + "Bob\tLee\r\n" << QStringList();
}

void TestNameScrn::importEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, stored);
    NameScrn2 *w = importInto(QStringLiteral("Period 1"), bytes);
    QVERIFY(w);
    QCOMPARE(students(), stored);
    QCOMPARE(env->prompter.messages(),
             stored.isEmpty() ? QStringList{QStringLiteral("The file roster.txt is not a text file.")} : QStringList());
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), stored.size());
}

void TestNameScrn::largeRosterImportsWhileTheWindowAnswers()
{
    // As on two cores, so that the work lasts long enough to be cancelled on any machine.
    QThreadPool *pool = StudentPassword::hashingThreads();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(2);
    const auto restore = qScopeGuard([&] { pool->setMaxThreadCount(threads); });
    NameScrn2 *w = openNames({QStringLiteral("Period 1"), QStringLiteral("Period 2")});
    QVERIFY(w);
    constexpr int kStudents = 1000;
    QByteArray roster;
    for (int i = 1; i <= kStudents; ++i)
        roster += "First" + QByteArray::number(i) + "\tLast\t" + QByteArray::number(i) + "\tpw" +
                  QByteArray::number(i) + "\r\n";
    const QString path = env->home() + QStringLiteral("/school.txt");
    RosterTest::writeFile(path, roster);

    // A beat every 100 ms while the passwords are hashed: the window's event loop goes on.
    QElapsedTimer clock;
    QList<qint64> beats;
    QTimer beat;
    beat.setInterval(100);
    connect(&beat, &QTimer::timeout, this, [&] { beats.append(clock.elapsed()); });
    // Imports the file, running steps on the busy window once it is up; the longest pause
    // between beats from the choice of the file to the end of the hashing.
    qint64 pause = 0;
    const auto import = [&](const std::function<void(progressScrn *)> &steps) {
        bool shown = false;
        qint64 hashed = -1;
        expectModal(QStringLiteral("progressScrn"), [&](QWidget *d) {
            auto *p = qobject_cast<progressScrn *>(d);
            QVERIFY(p && p->working());
            shown = true;
            QCOMPARE(p->StaticText1()->text(), QStringLiteral("One moment ..."));
            QCOMPARE(p->progressBar()->maximum(), kStudents);
            steps(p);
            // The window goes as soon as the work has ended.
            const QPointer<progressScrn> busy = p;
            VTRY_VERIFY(!busy || !busy->working());
            hashed = clock.elapsed();
        });
        env->prompter.queuePath(path);
        beats = {0};
        clock.start();
        beat.start();
        chooseMenu(w, QStringLiteral("FileImportNames"));
        beat.stop();
        if (hashed < 0) // no busy window: the whole import counts
            hashed = clock.elapsed();
        pause = 0;
        qint64 last = 0;
        for (const qint64 b : beats + QList<qint64>{hashed})
            if (b <= hashed) {
                pause = std::max(pause, b - last);
                last = b;
            }
        QVERIFY(shown);
        QVERIFY(!DBCtrl::VDRData().inTransaction());
    };
    const auto watchIt = [&](progressScrn *p) { VTRY_VERIFY(p->progressBar()->value() > 0); };
    // The pictures are taken in the second import, whose pauses are not measured: taking
    // them holds the event loop.
    const auto cancelIt = [&](progressScrn *p) {
        VTRY_VERIFY(p->progressBar()->value() > 0);
        screenshot(p, QStringLiteral("roster-import-progress"));
        screenshot(w, QStringLiteral("roster-import-names-behind"));
        QVERIFY(p->progressBar()->value() < kStudents);
        click(p->cancelBtn());
        QVERIFY(!p->cancelBtn()->isEnabled());
    };

    import(watchIt);
    // Reading the 1,000 lines holds the loop a moment (0.2 s under the sanitizer); hashing them
    // on this thread held it for seconds.
    QVERIFY2(pause < 500, qPrintable(QStringLiteral("the window stood still for %1 ms").arg(pause)));
    QCOMPARE(students().size(), kStudents);
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), kStudents);
    QCOMPARE(students().last(), QStringLiteral("Period 1|First1000|Last|1000"));
    // Every password stored as the earlier derivation (Qt's) would have made it.
    const QStringList stored = sqlite(QStringLiteral("SELECT PW FROM StudentData ORDER BY StID"));
    QCOMPARE(stored.size(), kStudents);
    for (int i : {1, 2, 500, kStudents}) {
        const QStringList parts = stored.at(i - 1).split(QLatin1Char('$'));
        QCOMPARE(parts.size(), 4);
        const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
        QCOMPARE(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "pw" + QByteArray::number(i), salt,
                                                    parts.at(1).toInt(), 32),
                 QByteArray::fromBase64(parts.at(3).toLatin1()));
    }
    QVERIFY(DBCtrl::checkStudentPassword(w->myNameListCtr()->studentNumber(999), QStringLiteral("pw1000")));

    // Cancel, pressed while the passwords are hashed, stores nothing.
    clickRow(w->myNameListCtr()->classList(), 1);
    QCOMPARE(w->myNameListCtr()->getCurClass(), QStringLiteral("Period 2"));
    import(cancelIt);
    QCOMPARE(students().size(), kStudents);
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 0);
    QVERIFY(!topWindow(QStringLiteral("progressScrn")));
    QVERIFY(env->prompter.messages().isEmpty());
}

void TestNameScrn::importReadErrorIsShown()
{
    NameScrn2 *w = openNames();
    QVERIFY(w);
    env->prompter.queuePath(env->home() + QStringLiteral("/gone.txt"));
    chooseMenu(w, QStringLiteral("FileImportNames"));
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("Unable to find the gone.txt file.")});
    QVERIFY(errorReports.isEmpty());
    // A folder chosen as a file cannot be read either.
    env->prompter.queuePath(env->home());
    chooseMenu(w, QStringLiteral("FileImportNames"));
    QCOMPARE(env->prompter.messages().size(), 2);
    QVERIFY(errorReports.isEmpty());
    QVERIFY(students().isEmpty());
}

// Where OpenSSL refuses the derivation (roster/tst_nameScrn_nullProvider), a roster with
// passwords is refused as a whole with the reason; one without passwords needs no hash.
void TestNameScrn::importWhenPasswordsCannotBeStored()
{
    if (!RefusedHashing::refused())
        QSKIP("OpenSSL derives hashes here; run with OPENSSL_CONF naming the null provider");
    NameScrn2 *w = importInto(QStringLiteral("Period 1"), "Ann\tSmith\t1\tpw1\nBob\tJones\t2\t\n");
    QVERIFY(w);
    QCOMPARE(env->prompter.messages(),
             QStringList{"The names were not imported, because passwords cannot be stored on this computer."});
    QVERIFY2(env->prompter.shown().constLast().explanation.contains(QStringLiteral("error:")),
             qPrintable(env->prompter.shown().constLast().explanation));
    QVERIFY(errorReports.isEmpty());
    QVERIFY(students().isEmpty());
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 0);

    const QString path = env->home() + QStringLiteral("/no-passwords.txt");
    RosterTest::writeFile(path, "Ann Smith\nBob Jones\n");
    env->prompter.queuePath(path);
    chooseMenu(w, QStringLiteral("FileImportNames"));
    QCOMPARE(students(), (QStringList{"Period 1|Ann|Smith|", "Period 1|Bob|Jones|"}));
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 2);
}

// Where OpenSSL refuses the derivation, a student given a password is not saved, and the
// form keeps what was typed; one without, or keeping an older scrambled password, is.
void TestNameScrn::studentsWhenPasswordsCannotBeStored()
{
    if (!RefusedHashing::refused())
        QSKIP("OpenSSL derives hashes here; run with OPENSSL_CONF naming the null provider");
    NameScrn2 *w = openNames();
    QVERIFY(w);
    typeInto(w->FNameFld(), QStringLiteral("Ann"));
    typeInto(w->pwFld(), QStringLiteral("s3cret"));
    click(w->actionBtn());
    QCOMPARE(env->prompter.messages(),
             QStringList{"The student was not added, because passwords cannot be stored on this computer."});
    QVERIFY(students().isEmpty());
    QCOMPARE(w->FNameFld()->text(), QStringLiteral("Ann"));

    w->pwFld()->clear();
    click(w->actionBtn());
    QCOMPARE(students().size(), 1);
    const qint64 id = w->myNameListCtr()->studentNumber(0);
    printingLB *list = w->myNameListCtr()->nameList();
    clickRow(list, 0);
    typeInto(w->LNameFld(), QStringLiteral("Lee"));
    typeInto(w->pwFld(), QStringLiteral("n3w"));
    click(w->actionBtn());
    QCOMPARE(env->prompter.messages().value(1),
             QStringLiteral("The changes were not saved, because passwords cannot be stored on this computer."));
    QCOMPARE(students(), QStringList{"Math|Ann||"});
    // Without the password the rest is saved.
    w->pwFld()->clear();
    click(w->actionBtn());
    QCOMPARE(students(), QStringList{"Math|Ann|Lee|"});

    // An older scrambled password, kept by the mask, is saved as it was and still opens.
    SqlStatement st = DBCtrl::VDRData().prepare("UPDATE StudentData SET PW = ? WHERE StID = ?");
    st.bind(1, scrambleStr(QStringLiteral("old"))).bind(2, id);
    QVERIFY(st.exec());
    clickRow(list, 0);
    QCOMPARE(w->pwFld()->text(), NameScrn2::passwordMask());
    typeInto(w->stNumFld(), QStringLiteral("A-1"));
    click(w->actionBtn());
    QCOMPARE(env->prompter.messages().size(), 2);
    QCOMPARE(students(), QStringList{"Math|Ann|Lee|A-1"});
    QVERIFY(DBCtrl::checkStudentPassword(id, QStringLiteral("old")));
}

void TestNameScrn::importRefusesLongFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // empty: imported
    QTest::addColumn<QStringList>("imported");
    // One line of 15 MB (under the file's bound) after an empty line: the line counts as the file's third.
    QTest::newRow("15 MB first name") << "Ann Smith\n\n" + QByteArray(15 * 1024 * 1024, 'x') + "\nBob Jones\n"
                                      << "Line 3 has a field longer than 1,000 characters. Nothing was imported."
                                      << QStringList();
    QTest::newRow("long password") << "Ann\tSmith\n\r\nBob\tJones\t7\t" + QByteArray(1001, 'p') + "\n"
                                   << "Line 3 has a field longer than 1,000 characters. Nothing was imported."
                                   << QStringList();
    QTest::newRow("long ID in words") << "Ann Smith " + QByteArray(1001, '7') + "\n"
                                      << "Line 1 has a field longer than 1,000 characters. Nothing was imported."
                                      << QStringList();
    // 1,000 characters, in words or fields beyond the fourth, are within the bound.
    QTest::newRow("at the bound") << "Ann Smith " + QByteArray(1000, '7') + "\nBob\tJones\t\t\t" +
                                         QByteArray(5000, 'z') + "\n" + QByteArray(600, 'w') + ' ' +
                                         QByteArray(600, 'v') + "\n"
                                  << QString()
                                  << QStringList{"Period 1|Ann|Smith|" + QString(1000, u'7'), "Period 1|Bob|Jones|",
                                                 "Period 1|" + QString(600, u'w') + u'|' + QString(600, u'v') + u'|'};
    // The bound counts characters: an emoji is one, though UTF-16 holds it in two units.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("1,000 emoji") << "Ann\t" + emoji.repeated(1000).toUtf8() + "\n"
                                 << QString() << QStringList{"Period 1|Ann|" + emoji.repeated(1000) + u'|'};
    QTest::newRow("1,001 emoji") << "Ann\t" + emoji.repeated(501).toUtf8() + "\nBob\t" + emoji.repeated(1001).toUtf8() +
                                        "\n"
                                 << "Line 2 has a field longer than 1,000 characters. Nothing was imported."
                                 << QStringList();
}

void TestNameScrn::importRefusesLongFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    NameScrn2 *w = importInto(QStringLiteral("Period 1"), bytes);
    QVERIFY(w);
    if (!refusal.isEmpty()) {
        QCOMPARE(env->prompter.messages(), QStringList{refusal});
        QVERIFY(env->prompter.shown().last().caution);
        QCOMPARE(students(), QStringList());
        QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 0);
        return;
    }
    QCOMPARE(env->prompter.messages(), QStringList());
    QTEST(students(), "imported");
}

void TestNameScrn::importRefusesBinaryAndCanBeStopped()
{
    NameScrn2 *w = openNames({QStringLiteral("Period 1")});
    QVERIFY(w);
    QVERIFY(DBCtrl::insertName("Ann", "Smith", "", "", "Period 1", QImage()) > 0);
    const QString path = env->home() + QStringLiteral("/roster.txt");
    // A binary file (a NUL byte, or control bytes in bytes that are no UTF-8) is refused whole.
    for (const QByteArray &bytes :
         {QByteArray("Bob Jones\nCy\0Lee\n", 17), QByteArray("Bob Jones\nCy \x1b\xff\xfeLee\n")}) {
        RosterTest::writeFile(path, bytes);
        env->prompter.queuePath(path);
        chooseMenu(w, QStringLiteral("FileImportNames"));
        QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("The file roster.txt is not a text file.")});
        QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("No names were imported."));
        QVERIFY(env->prompter.shown().last().caution);
        env->prompter.clear();
        QCOMPARE(students(), QStringList{"Period 1|Ann|Smith|"});
    }

    // "Stop Import" at the duplicate stores nothing, not even the lines before it.
    RosterTest::writeFile(path, "Bob Jones\nAnn Smith\nCy Lee\n");
    env->prompter.queuePath(path);
    env->prompter.queueAnswer(Prompter::Alternate);
    chooseMenu(w, QStringLiteral("FileImportNames"));
    QCOMPARE(students(), QStringList{"Period 1|Ann|Smith|"});
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 0); // Ann was stored behind the pane's back

    // A line without a name is passed over; control characters leave the names.
    RosterTest::writeFile(path, "\t\t77\tpw\n   \nBo\x01\x1b"
                                "b\tJo\x7fnes\t12\n");
    env->prompter.queuePath(path);
    chooseMenu(w, QStringLiteral("FileImportNames"));
    QCOMPARE(students(), (QStringList{"Period 1|Ann|Smith|", "Period 1|Bob|Jones|12"}));
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 1);
    QCOMPARE(w->myNameListCtr()->nameList()->Cell(0, 0), QStringLiteral("Bob"));
}

void TestNameScrn::exportAndPrintTheClassList()
{
    NameScrn2 *w = openNames({QStringLiteral("Period 1")});
    QVERIFY(w);
    QVERIFY(DBCtrl::insertName("Ann", "Smith", "", "", "Period 1", QImage()) > 0);
    QVERIFY(DBCtrl::insertName("Bob", "Jo\tnes", "1234", "pw", "Period 1", QImage()) > 0);
    clickRow(w->myNameListCtr()->classList(), 0); // nothing changes: the class is already shown
    w->close();
    w = openNames({});
    QVERIFY(w);
    QCOMPARE(w->myNameListCtr()->nameList()->ListCount(), 2);

    const QString out = env->home() + QStringLiteral("/Exported File.txt");
    env->prompter.queuePath(out);
    chooseMenu(w, QStringLiteral("FileExportNames"));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString date = QLocale::system().toString(gToday().date(), QLocale::ShortFormat);
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Period 1\n") + date +
                                                 QStringLiteral("\nFirst Name\tLast Name\tID/Number\t\n"
                                                                "Ann\tSmith\t\t\nBob\tJo nes\t1234\t\n"));

    const QString pdf = env->home() + QStringLiteral("/list.pdf");
    env->prompter.queuePageSetup(QString());
    env->prompter.queuePrint(pdf);
    QVERIFY(menuEnabled(w, QStringLiteral("FilePrint")));
    chooseMenu(w, QStringLiteral("FilePrint"));
    const QString text = RosterTest::pdfText(pdf);
    for (const char *want : {"Period 1", "First Name", "Last Name", "ID/Number", "Ann", "Smith", "1234"})
        QVERIFY2(text.contains(QLatin1String(want)), want);
    QVERIFY(!text.contains(QLatin1String("pw")));
}

void TestNameScrn::menuEnabling()
{
    NameScrn2 *w = openNames({});
    QVERIFY(w);
    // No class yet (the first-class prompt is cancelled).
    answerClassPrompt(QStringLiteral("Default Class"), QString());
    VTRY_VERIFY(!w->openTimer()->isActive());
    for (const char *item : {"FileImportNames", "FileExportNames", "FilePrint"})
        QVERIFY2(!menuEnabled(w, QString::fromLatin1(item)), item);
    QVERIFY(menuEnabled(w, QStringLiteral("HelpHelp")));
    QCOMPARE(NamedMenuBar::of(w)->item(QStringLiteral("FilePrint"))->text(), QStringLiteral("Print Class List"));
    // Return in a field without a class: the note, no beep, nothing stored.
    QVERIFY(!w->FNameFld()->isEnabled());
    w->FNameFld()->setEnabled(true);
    typeInto(w->FNameFld(), QStringLiteral("Ann"));
    QTest::keyClick(w->FNameFld(), Qt::Key_Return);
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("Please select a class from the Class List.")});
    QCOMPARE(env->prompter.beeps(), 0);
    w->editDirty = false;

    // File > Quit closes the window and leaves the ending to the start window.
    chooseMenu(w, QStringLiteral("FileQuit"));
    VTRY_COMPARE(programEnds, 1);
}

void TestNameScrn::addOneStudent()
{
    // An empty database: the dialog makes "Default" and preselects it.
    auto run = [this](std::function<void(AddSingleNmScrn *)> steps) {
        expectModal(QStringLiteral("AddSingleNmScrn"),
                    [steps](QWidget *d) { steps(qobject_cast<AddSingleNmScrn *>(d)); });
        AddSingleNmScrn::showModal();
    };
    run([](AddSingleNmScrn *d) {
        QCOMPARE(d->classSelector()->currentText(), QStringLiteral("Default"));
        QCOMPARE(d->noticeLbl()->text(), QStringLiteral("I could not find any classes so I created one for you."));
        d->FNameFld()->setText(QStringLiteral("Ann"));
        d->LNameFld()->setText(QStringLiteral("Smith"));
        QTest::keyClick(d->FNameFld(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(students(), QStringList{QStringLiteral("Default|Ann|Smith|")});
    QVERIFY(DBCtrl::insertClass(QStringLiteral("Art")));

    run([](AddSingleNmScrn *d) {
        QCOMPARE(d->classSelector()->currentText(), QStringLiteral("Select A Class"));
        d->FNameFld()->setText(QStringLiteral(" ann "));
        d->LNameFld()->setText(QStringLiteral(" SMITH "));
        click(d->addBtn());
        QCOMPARE(d->noticeLbl()->text(), QStringLiteral("Please select a class"));
        d->classSelector()->setCurrentIndex(1);
        click(d->addBtn());
        QCOMPARE(d->noticeLbl()->text(), QStringLiteral("That name is a duplicate"));
        d->FNameFld()->clear();
        click(d->addBtn());
        QCOMPARE(d->noticeLbl()->text(), QStringLiteral("Please enter a name"));
        // Escape is Cancel.
        QTest::keyClick(d->FNameFld(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(students().size(), 1);
    QCOMPARE(sqlite("SELECT ClassNms FROM ClassData ORDER BY Serial"), (QStringList{"Default", "Art"}));

    run([](AddSingleNmScrn *d) {
        d->classSelector()->setCurrentIndex(2);
        // The same name in another class is stored, blanks and all.
        d->FNameFld()->setText(QStringLiteral(" Ann "));
        d->LNameFld()->setText(QStringLiteral("Smith"));
        click(d->addBtn());
    });
    QCOMPARE(students().last(), QStringLiteral("Art| Ann |Smith|"));

    // A pasted name keeps its first 1,000 characters, as the names window's form does.
    QGuiApplication::clipboard()->setText(QString(1500, u'm'));
    run([](AddSingleNmScrn *d) {
        d->classSelector()->setCurrentIndex(2);
        for (QLineEdit *f : {d->FNameFld(), d->LNameFld()}) {
            f->setFocus();
            QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(f->text().size(), 1000);
        }
        click(d->addBtn());
    });
    QCOMPARE(students().last(), "Art|" + QString(1000, u'm') + u'|' + QString(1000, u'm') + u'|');
}

void TestNameScrn::formFieldsCountCharacters_data()
{
    QTest::addColumn<bool>("dialog"); // the add-one-student dialog, else the names window's form
    QTest::addColumn<bool>("pasted");
    for (const bool dialog : {false, true}) {
        const char *form = dialog ? "add one student" : "names window";
        QTest::addRow("%s, typed", form) << dialog << false;
        QTest::addRow("%s, pasted", form) << dialog << true;
    }
}

// A form's name field holds 1,000 characters, as an imported one does, whatever units they
// take: 1,000 emoji go in, typed or pasted, and the 1,001st does not; the student is stored so.
void TestNameScrn::formFieldsCountCharacters()
{
    QFETCH(bool, dialog);
    QFETCH(bool, pasted);
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString bound = emoji.repeated(1000);
    // The field's characters, counted as the user counts them.
    const auto characters = [](QLineEdit *f) { return f->text().toUcs4().size(); };
    const auto fill = [&](QLineEdit *f) {
        f->setFocus();
        if (pasted) {
            QGuiApplication::clipboard()->setText(emoji.repeated(1500));
            QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(characters(f), 1000);
            QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
        } else {
            f->setText(emoji.repeated(999));
            QCOMPARE(characters(f), 999);
            // An input method hands an emoji over as one key's text.
            QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, emoji, Qt::NoModifier);
            QCOMPARE(characters(f), 1000);
            QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, emoji, Qt::NoModifier);
            QTest::keyClick(f, Qt::Key_A);
        }
        QCOMPARE(characters(f), 1000);
        QVERIFY(f->text() == bound);
    };
    if (dialog) {
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
        expectModal(QStringLiteral("AddSingleNmScrn"), [&](QWidget *w) {
            auto *d = qobject_cast<AddSingleNmScrn *>(w);
            d->classSelector()->setCurrentIndex(d->classSelector()->findText(QStringLiteral("Math")));
            fill(d->FNameFld());
            if (QTest::currentTestFailed())
                return;
            typeInto(d->LNameFld(), QStringLiteral("Lee"));
            click(d->addBtn());
        });
        AddSingleNmScrn::showModal();
    } else {
        NameScrn2 *w = openNames();
        QVERIFY(w);
        fill(w->FNameFld());
        if (QTest::currentTestFailed())
            return;
        typeInto(w->LNameFld(), QStringLiteral("Lee"));
        click(w->actionBtn());
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(students() == QStringList{"Math|" + bound + "|Lee|"});
}

VENDREL_WINDOW_TEST_MAIN(TestNameScrn)
#include "tst_nameScrn.moc"
