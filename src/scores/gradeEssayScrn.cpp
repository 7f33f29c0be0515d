/*
 * Shows ungraded essays from files, takes the points typed for one and adds them to the stored
 * score of the student's take. fillFileList lists the files, fileList_Change reacts to the
 * selection, and showData reads the chosen file into the fields and into the members that
 * ChgSingleScore uses later. Both score buttons store the points and then drop the essay with
 * removeShownEssay; the saving one writes a text copy before that. m_listChanging holds back
 * fileList_Change while rows are removed, and m_shownEssay tells whether the typed points still
 * belong to the essay shown.
 */
#include "scores/gradeEssayScrn.h"
#include "app/DBCtrl.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "app/widgets/WindowPlacement.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/EssayFile.h"
#include "model/NumberText.h"
#include "model/dictHelper.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "scores/dataFld.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Globals;

namespace {
const QString kEssayExtension = QStringLiteral(".vsy");
const QString kNoEssays = QStringLiteral("Unable to get Essays");

QString dataFldName(int index)
{
    return QStringLiteral("dataFld") + QString::number(index);
}

std::function<QWidget *(QWidget *)> makeDataFld(int index)
{
    return [index](QWidget *parent) -> QWidget * { return new dataFld(index, parent); };
}

// Several rows can be selected, which deleteEssayFile uses to remove them together; the fields and
// the score buttons work on the first selected row, as shownRow finds it.
QWidget *makeEssayList(QWidget *parent)
{
    auto *list = new printingLB(parent);
    list->setColumnCount(1);
    list->setHeading(0, QStringLiteral("Ungraded Essays"));
    list->setColumnWidths(QStringLiteral("100%"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setDragEnabled(false);
    return list;
}

// The text can be edited. Edits reach the text copy that saveEssayFile writes, not the essay file
// itself. Tab moves to the next field instead of typing a tab.
QWidget *makeEssayText(QWidget *parent)
{
    auto *area = new QPlainTextEdit(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setTabChangesFocus(true);
    QPalette p = area->palette();
    p.setColor(QPalette::Base, QColor(255, 246, 221));
    p.setColor(QPalette::Text, Qt::black);
    area->setPalette(p);
    return area;
}

QWidget *makeDeleteButton(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The text copy of an essay: the four data lines, an empty line, then the essay.
QString essayCopyText(const QStringList &data, const QString &essay)
{
    QString text;
    for (const QString &line : data)
        text += line + EOL;
    return text + EOL + essay;
}

// The missed list without the first entry that names question number; unchanged without it.
QString withoutQuestion(const QString &missList, const QString &number)
{
    // Whole entries are compared, so 2 does not match 12. Taking 12 out of "3, 12, 7, " gives "3,
    // 7, ": the empty entry after the last separator is kept and puts the separator back when the
    // entries are joined.
    QStringList entries = missList.split(QStringLiteral(", "));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).trimmed() == number) {
            entries.removeAt(i);
            break;
        }
    }
    return entries.join(QStringLiteral(", "));
}
} // namespace

gradeEssayScrn *gradeEssayScrn::showNew()
{
    auto *w = new gradeEssayScrn;
    w->show();
    return w;
}

gradeEssayScrn::gradeEssayScrn()
    : VendrelWindow("gradeEssayScrn", [] {
          Frame f{Kind::Document, QStringLiteral("Essay Grader"), QSize(800, 600)};
          f.minSize = QSize(800, 600);
          // Closed by its button or by the close box, it hands over to the start window.
          f.showsStartOnClose = true;
          return f;
      }())
{
    using ControlMakers::label;
    // Neither set holds the right edge, since setCtrlPositions works out the horizontal places
    // from the window's width.
    const unsigned bottom = Lock::Left | Lock::Bottom, tall = Lock::Left | Lock::Top | Lock::Bottom;
    const Qt::Alignment left = Qt::AlignLeft;
    const QString none;
    // The names are the keys by which the accessors and setCtrlPositions find the controls, so a
    // name changed here must change there too.
    buildControls({
        {"fileList", makeEssayList, QRect(30, 30, 200, 500), tall},
        {"StaticText1", label(left), QRect(242, 30, 80, 20), Lock::TopLeft, QStringLiteral("Student Name:"), 10},
        {"StaticText2", label(left), QRect(242, 60, 80, 20), Lock::TopLeft, QStringLiteral("Student Class:"), 10},
        {"StaticText3", label(left), QRect(550, 30, 32, 20), Lock::TopLeft, QStringLiteral("Test:"), 10},
        {"StaticText4", label(left), QRect(550, 60, 32, 20), Lock::TopLeft, QStringLiteral("Date:"), 10},
        {"dataFld0", makeDataFld(0), QRect(322, 30, 200, 20)},
        {"dataFld1", makeDataFld(1), QRect(322, 60, 200, 20)},
        {"dataFld2", makeDataFld(2), QRect(586, 30, 160, 20)},
        {"dataFld3", makeDataFld(3), QRect(586, 60, 160, 20)},
        {"essayFld", makeEssayText, QRect(242, 112, 528, 350), tall},
        {"availPtsFld", label(left), QRect(242, 468, 111, 20), bottom, QStringLiteral("Points Available:"), 10},
        {"StaticText6", label(left), QRect(362, 468, 84, 20), bottom, QStringLiteral("Points Awarded:"), 10},
        {"pointsFld", ControlMakers::field(), QRect(454, 468, 50, 22), bottom},
        {"closeBtn", make<newCnvBtn>(), QRect(550, 548, 140, 29), bottom},
        {"scoreNDeleteBtn", make<newCnvBtn>(), QRect(282, 500, 160, 34), bottom, none, 0, false, false},
        {"scoreNSaveBtn", make<newCnvBtn>(), QRect(282, 548, 160, 34), bottom, none, 0, false, false},
        {"deleteBtn", makeDeleteButton, QRect(32, 534, 22, 22), bottom, QStringLiteral("-"), 18, true},
        {"deleteNotice", label(left), QRect(58, 536, 158, 20), bottom, QStringLiteral("Delete without scoring"), 10},
        {"lookupBtn", make<newCnvBtn>(), QRect(550, 500, 140, 29), bottom, none, 0, false, false},
    });
    for (QLabel *l : {StaticText1(), StaticText2(), StaticText3(), StaticText4(), availPtsFld(), StaticText6()})
        ControlMakers::fitText(l);

    closeBtn()->setCaption(QStringLiteral("Close Screen"), false, 0, false);
    scoreNDeleteBtn()->setCaption(QStringLiteral("Score and Delete"), true, 0, false);
    scoreNSaveBtn()->setCaption(QStringLiteral("Score and Save"), true, 0, false);
    lookupBtn()->setCaption(QStringLiteral("Lookup"), false, 0, false);
    scoreNDeleteBtn()->setToolTip(QStringLiteral("The essay text will be deleted and cannot be recovered."));
    scoreNSaveBtn()->setToolTip(QStringLiteral("The essay text will be saved as a TEXT file to the VDR_Data folder."));

    connect(fileList(), &QTreeWidget::itemSelectionChanged, this, &gradeEssayScrn::fileList_Change);
    connect(essayFld(), &QPlainTextEdit::selectionChanged, this, &gradeEssayScrn::essayFld_SelChange);
    connect(essayFld(), &QPlainTextEdit::cursorPositionChanged, this, &gradeEssayScrn::essayFld_SelChange);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &gradeEssayScrn::closeBtn_MouseUp);
    connect(scoreNDeleteBtn(), &newCnvBtn::MouseUp, this, &gradeEssayScrn::scoreNDeleteBtn_MouseUp);
    connect(scoreNSaveBtn(), &newCnvBtn::MouseUp, this, &gradeEssayScrn::scoreNSaveBtn_MouseUp);
    connect(deleteBtn(), &QPushButton::clicked, this, &gradeEssayScrn::deleteBtn_Action);
    connect(lookupBtn(), &newCnvBtn::MouseUp, this, &gradeEssayScrn::lookupBtn_MouseUp);
    pointsFld()->installEventFilter(this);

    // The window gets its size first because setCtrlPositions measures the content area. The list
    // is filled last, when the fields and the connections are ready.
    setScrnSize(this);
    setCtrlPositions();
    fillFileList();
}

// ---- Controls ------------------------------------------------------------------------

printingLB *gradeEssayScrn::fileList() const
{
    return control<printingLB>(QStringLiteral("fileList"));
}
QLabel *gradeEssayScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *gradeEssayScrn::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
QLabel *gradeEssayScrn::StaticText3() const
{
    return control<QLabel>(QStringLiteral("StaticText3"));
}
QLabel *gradeEssayScrn::StaticText4() const
{
    return control<QLabel>(QStringLiteral("StaticText4"));
}
::dataFld *gradeEssayScrn::dataFld(int index) const
{
    return control<::dataFld>(dataFldName(index));
}
QPlainTextEdit *gradeEssayScrn::essayFld() const
{
    return control<QPlainTextEdit>(QStringLiteral("essayFld"));
}
QLabel *gradeEssayScrn::availPtsFld() const
{
    return control<QLabel>(QStringLiteral("availPtsFld"));
}
QLabel *gradeEssayScrn::StaticText6() const
{
    return control<QLabel>(QStringLiteral("StaticText6"));
}
QLineEdit *gradeEssayScrn::pointsFld() const
{
    return control<QLineEdit>(QStringLiteral("pointsFld"));
}
newCnvBtn *gradeEssayScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
newCnvBtn *gradeEssayScrn::scoreNDeleteBtn() const
{
    return control<newCnvBtn>(QStringLiteral("scoreNDeleteBtn"));
}
newCnvBtn *gradeEssayScrn::scoreNSaveBtn() const
{
    return control<newCnvBtn>(QStringLiteral("scoreNSaveBtn"));
}
QPushButton *gradeEssayScrn::deleteBtn() const
{
    return control<QPushButton>(QStringLiteral("deleteBtn"));
}
QLabel *gradeEssayScrn::deleteNotice() const
{
    return control<QLabel>(QStringLiteral("deleteNotice"));
}
newCnvBtn *gradeEssayScrn::lookupBtn() const
{
    return control<newCnvBtn>(QStringLiteral("lookupBtn"));
}

// ---- Layout --------------------------------------------------------------------------

void gradeEssayScrn::relayout(QSize)
{
    // lookupBtn stands last in the table, so once it is found the other controls that
    // setCtrlPositions moves are there too; before that, this call does nothing.
    if (controls().control(QStringLiteral("lookupBtn"))) // the table is built
        setCtrlPositions();
}

// Spreads the controls over the present width; the two delete controls are left out. At a content
// width of 800, Q is 200, essayW is 528 and L is 242, which are the figures in the constructor's
// table. At 1000 they are 250, 660 and 292.
void gradeEssayScrn::setCtrlPositions()
{
    const int W = content()->width();
    const int Q = W / 4;             // a quarter, cut toward zero
    const int essayW = W * 66 / 100; // 0.66 of the width, cut toward zero
    const int L = Q + 42;            // the right-hand area begins 12 to the right of the list
    const auto move = [this](const char *name, int left, int width = -1) {
        const QString n = QString::fromLatin1(name);
        // Each move starts from the built rectangle, not the present one, so repeated resizing
        // cannot add up small shifts. A width of -1 keeps the built width.
        QRect r = controls().builtGeometry(n);
        r.moveLeft(left);
        if (width >= 0)
            r.setWidth(width);
        place(n, r);
    };
    move("fileList", 30, Q);
    move("StaticText1", L);
    move("StaticText2", L);
    move("dataFld0", L + 80);
    move("dataFld1", L + 80);
    move("StaticText3", L + 308);
    move("StaticText4", L + 308);
    move("dataFld2", L + 344);
    move("dataFld3", L + 344);
    move("essayFld", L, essayW);
    move("availPtsFld", L);
    move("StaticText6", L + 120);
    move("pointsFld", L + 212);
    move("scoreNDeleteBtn", L + 40);
    move("scoreNSaveBtn", L + 40);
    move("lookupBtn", L + 308);
    move("closeBtn", L + 308);
}

// ---- The fields ----------------------------------------------------------------------

void gradeEssayScrn::clearFields()
{
    // Leaves pointsFld and the members read from the essay file as they are. fileList_Change
    // empties the points, and the old members are used only through the score buttons, which are
    // hidden here.
    for (int i = 0; i < 4; ++i)
        dataFld(i)->clear();
    essayFld()->clear();
    scoreNDeleteBtn()->setVisible(false);
    scoreNSaveBtn()->setVisible(false);
}

int gradeEssayScrn::shownRow() const
{
    for (int row = 0; row < fileList()->ListCount(); ++row)
        if (fileList()->Selected(row))
            return row;
    return -1;
}

// Empty while no data folder is known, so callers test for that before they touch a file.
QString gradeEssayScrn::essayPath(const QString &rowText) const
{
    return essayF.isEmpty() ? QString() : QDir(essayF).filePath(gAddExt(rowText, kEssayExtension));
}

// Runs on a change of selection and is also called directly after rows were removed, once
// m_listChanging is false again.
void gradeEssayScrn::fileList_Change()
{
    if (m_listChanging)
        return;
    const int row = shownRow();
    // Points typed for one essay never go to another: another essay shown, or none, starts empty.
    const QString shown = row < 0 ? QString() : fileList()->Cell(row, 0);
    // The text is compared, not the row number, because removing rows moves the others up. If the
    // selection is widened and the topmost essay stays the same, the points already typed remain.
    if (shown != m_shownEssay) {
        m_shownEssay = shown;
        pointsFld()->clear();
    }
    if (row < 0)
        clearFields();
    else
        showData(shown);
    deleteBtn()->setVisible(row >= 0);
    deleteNotice()->setVisible(row >= 0);
}

void gradeEssayScrn::essayFld_SelChange()
{
    lookupBtn()->setVisible(essayFld()->textCursor().hasSelection());
}

bool gradeEssayScrn::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps a key from the field, false lets it through. A paste passes unchecked
    // here, so ChgSingleScore still has to read the leading number and limit it.
    if (watched == pointsFld() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shortcuts (copy, paste, select all) and moving on with Tab stay the field's own.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        return pointsFld_KeyDown(Keys::keyText(key));
    }
    return VendrelWindow::eventFilter(watched, event);
}

bool gradeEssayScrn::pointsFld_KeyDown(const QString &key)
{
    if (key.isEmpty())
        return false; // a modifier alone types nothing
    const char16_t code = key.at(0).unicode();
    if (code >= u'0' && code <= u'9')
        return false;
    Prompter::instance().beep();
    return true;
}

void gradeEssayScrn::lookupBtn_MouseUp()
{
    lookupBtn()->hndlMouseUp();
    QString selected = essayFld()->textCursor().selectedText();
    // Qt marks a line break inside selectedText with the paragraph separator character U+2029; the
    // lookup gets an ordinary newline instead.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    dictHelper::lookupWord(selected);
}

void gradeEssayScrn::closeBtn_MouseUp()
{
    closeBtn()->hndlMouseUp();
    close();
}

// ---- Essay files ---------------------------------------------------------------------

void gradeEssayScrn::fillFileList()
{
    const QString data = gPrefs ? gPrefs->getDefaultLocations(2) : QString();
    const bool hasData = !data.isEmpty() && QFileInfo(data).isDir();
    essayF = hasData ? QDir(data).filePath(QStringLiteral("Essays")) : QString();
    if (!hasData || !QFileInfo(essayF).isDir()) {
        // The notice is a row like the others. If it is selected, showData finds no essay folder
        // and only clears the fields.
        fileList()->AddRow({kNoEssays});
        return;
    }
    // In the folder's own order; sub-folders and other files are passed over.
    QDirIterator it(essayF, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(kEssayExtension, Qt::CaseInsensitive))
            fileList()->AddRow({gStripFileExt(name)});
    }
}

// A missing essay folder clears the fields without a message; a file that cannot be read also
// reports an error. In both cases clearFields hides the score buttons, and they appear again only
// after a successful read.
void gradeEssayScrn::showData(const QString &name)
{
    const QString path = essayPath(name);
    if (path.isEmpty() || !QFileInfo(essayF).isDir()) {
        clearFields();
        return;
    }
    const std::optional<EssayFile> essay = EssayFile::read(path);
    if (!essay) {
        // Emptied first: the score buttons must never act on an essay other than the selected one.
        clearFields();
        respondToErrors(2, QStringLiteral("Essay"));
        return;
    }
    // ChgSingleScore takes these four from the last essay read, so they are set together with the
    // fields and before the score buttons appear.
    curStudID = essay->studentNumber;
    curPtsAvail = essay->points;
    curQues = essay->question;
    curTakeID = essay->takeID;
    dataFld(0)->setText(essay->studentName);
    dataFld(1)->setText(essay->className);
    dataFld(2)->setText(gStripFileExt(essay->quizName));
    dataFld(3)->setText(essay->takeDate);
    // Puts the cursor at the start so that a text longer than its field shows its beginning.
    for (int i = 0; i < 4; ++i)
        dataFld(i)->setCursorPosition(0);
    essayFld()->setPlainText(essay->essay);
    availPtsFld()->setText(QStringLiteral("Points Available: ") + QString::number(curPtsAvail));
    scoreNDeleteBtn()->setVisible(true);
    scoreNSaveBtn()->setVisible(true);
}

void gradeEssayScrn::deleteBtn_Action()
{
    deleteEssayFile();
}

void gradeEssayScrn::deleteEssayFile()
{
    printingLB *list = fileList();
    m_listChanging = true;
    // Goes from the last row to the first because RemoveRow moves up the rows below it. With rows
    // 1 and 2 selected, counting upwards would remove row 1, move row 2 into its place and then
    // pass it by.
    for (int row = list->ListCount() - 1; row >= 0; --row) {
        if (!list->Selected(row))
            continue;
        const QString fileName = gAddExt(list->Cell(row, 0), kEssayExtension);
        const QString path = essayPath(list->Cell(row, 0));
        const QFileInfo file(path);
        if (!path.isEmpty() && file.isFile() && QFile::remove(path)) {
            clearFields();
            list->RemoveRow(row);
        } else {
            gShowMsg(true, QStringLiteral("Error in deleting the ") + fileName + QStringLiteral(" file"),
                     QStringLiteral("It may be removed manually from the folder."));
        }
    }
    // Nothing stays selected, not even a row whose file could not be removed. The one call of
    // fileList_Change then empties the fields and the points for the whole run.
    list->clearSelection();
    m_listChanging = false;
    fileList_Change();
}

// Called after the points were stored. It works on the topmost selected row alone; a further
// selected row keeps its file.
void gradeEssayScrn::removeShownEssay()
{
    const int row = shownRow();
    if (row < 0)
        return;
    const QString rowText = fileList()->Cell(row, 0);
    const QString path = essayPath(rowText);
    // A file that is already gone gives no message, since the row is removed in any case.
    if (!path.isEmpty() && QFileInfo(path).isFile() && !QFile::remove(path)) {
        gShowMsg(true,
                 QStringLiteral("Error in deleting the ") + gAddExt(rowText, kEssayExtension) + QStringLiteral(" file"),
                 QStringLiteral("It may be removed manually from the folder."));
    }
    // Its points are stored: the row goes even when the file could not, so they are never added twice.
    clearFields();
    m_listChanging = true;
    fileList()->RemoveRow(row);
    m_listChanging = false;
    // Shows the essay that is then selected, if there is one, and empties the points of the one
    // just scored.
    fileList_Change();
}

// Writes the text copy of the shown essay. The folder is asked for while saveLoc is empty; later
// copies go to the kept folder without a dialog.
bool gradeEssayScrn::saveEssayFile()
{
    const int row = shownRow();
    if (row < 0)
        return false;
    const QString copyName = gRemoveSuffix(fileList()->Cell(row, 0), kEssayExtension) + QStringLiteral(".txt");
    const auto notSaved = [] {
        gShowMsg(true, QStringLiteral("Error in saving the file"), QStringLiteral("The Essay file was not saved."));
    };
    QString folder = saveLoc;
    if (folder.isEmpty()) {
        const QString chosen = Prompter::instance().saveFile(
            QStringLiteral("Save the essay as text."), QStringLiteral("Choose a location for the essay TEXT file."),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), copyName,
            FileTypes1::dialogFilter(FileTypes1::Text().Name));
        if (chosen.isEmpty())
            return false;
        // Only the folder is kept: every copy is named after its essay file.
        const QFileInfo place(chosen);
        folder = place.path().isEmpty() ? QString() : place.absolutePath();
        if (folder.isEmpty()) {
            notSaved();
            return false;
        }
    }
    QStringList data;
    for (int i = 0; i < 4; ++i)
        data << dataFld(i)->text();
    const QByteArray bytes = essayCopyText(data, essayFld()->toPlainText()).toUtf8();
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier copy of the same name whole. A successful one replaces that copy without
    // asking here.
    QSaveFile copy(QDir(folder).filePath(copyName));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        notSaved();
        return false;
    }
    // Kept once a copy was written there, so a folder that refuses copies is asked for again.
    saveLoc = folder;
    return true;
}

// ---- Score write-back ----------------------------------------------------------------

gradeEssayScrn::ScoreResult gradeEssayScrn::ChgSingleScore()
{
    // The entry is held between 0 and the essay's points: 12 typed for 10 available counts as 10,
    // and so as full points below.
    const qint64 awarded = limitValueRange(NumberText::leadingIntegerOr0(pointsFld()->text()), 0, curPtsAvail);
    const QString testName = dataFld(2)->text();
    // An essay that names its take scores into that take; an older one into the
    // student's earliest stored take of the test.
    std::optional<RecordSet> rows = curTakeID > 0 ? DBCtrl::sc_GetTakeScore(curTakeID, curStudID, testName)
                                                  : DBCtrl::sc_GetSingleScore(QString::number(curStudID), testName);
    if (!rows || rows->rowCount() == 0)
        return ScoreResult::NotFound;
    rows->moveFirst();
    const qint64 takeID = rows->integer(QStringLiteral("TakeID"));
    // A raw score reads like "18 of 25". A missing part gives an empty text from value(), which
    // counts as 0.
    const QStringList parts = rows->text(QStringLiteral("rawScore")).split(QStringLiteral(" of "));
    const qint64 earned = NumberText::leadingIntegerOr0(parts.value(0));
    const qint64 possible = NumberText::leadingIntegerOr0(parts.value(1));
    // The sum is held between the present score and the possible points: 18 of 25 with 5 awarded
    // becomes 23 of 25, with 10 awarded 25 of 25.
    const qint64 newEarned = limitValueRange(earned + awarded, earned, possible);
    const QString rawScore = QString::number(newEarned) + QStringLiteral(" of ") + QString::number(possible);
    // curQues counts from 0 and the list from 1, so for curQues 11 the entry "12" is looked for.
    QString missList = rows->text(QStringLiteral("missList"));
    // Only the full points take the essay out of the misses.
    if (awarded == curPtsAvail)
        missList = withoutQuestion(missList, QString::number(curQues + 1));
    missList = missList.trimmed();
    return DBCtrl::sc_UpdateSingleScore(takeID, rawScore, missList) ? ScoreResult::Updated : ScoreResult::UpdateFailed;
}

bool gradeEssayScrn::pointsEntered()
{
    // Only an empty field is turned away; 0 is a valid entry and leaves the earned points as they
    // were.
    if (!pointsFld()->text().isEmpty())
        return true;
    gShowMsg(false, QStringLiteral("Please enter a score for this essay."), QStringLiteral("Continue when finished."));
    return false;
}

// True means the points are stored, so the caller has to take the essay away; scoring the same
// essay again would add them a second time.
bool gradeEssayScrn::scoreShownEssay()
{
    switch (ChgSingleScore()) {
    case ScoreResult::Updated:
        return true;
    case ScoreResult::NotFound:
        gShowMsg(true, QStringLiteral("The original test could not be found in the data file."),
                 QStringLiteral("Score cannot be adjusted."));
        return false;
    case ScoreResult::UpdateFailed:
        return false; // the database's own message said why
    }
    return false;
}

void gradeEssayScrn::scoreNDeleteBtn_MouseUp()
{
    scoreNDeleteBtn()->hndlMouseUp();
    // The conditions run from left to right, and the essay file is removed only after the points
    // are stored.
    if (!pointsEntered() || !scoreShownEssay())
        return;
    removeShownEssay();
}

// If the score could not be stored, the copy stays and so does the essay in the list; a new try
// into the same folder writes the copy again.
void gradeEssayScrn::scoreNSaveBtn_MouseUp()
{
    scoreNSaveBtn()->hndlMouseUp();
    // The copy comes first: a cancelled dialog or a failed copy adds no points.
    if (!pointsEntered() || !saveEssayFile() || !scoreShownEssay())
        return;
    removeShownEssay();
}
