// Question copies: one question of the choice panel written to a small XML file
// in the copy folder, pasted once into a blank question of any quiz.
#include "editor/create2.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "editor/SelectCopiedQScrn.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "panels/RankSubCtr.h"
#include "platform/FileModes.h"
#include "platform/Prompter.h"
#include "platform/rtf/Rtf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextEdit>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Globals;

namespace {
using CopyAttributes = QList<std::pair<QString, QString>>;

const QString kCopyNoneWaiting = QStringLiteral("There are no copied questions available.");

// Takes qint64, not quint8, so parseXMLClip can test a number read from a file before narrowing
// it: 256 is refused here, whereas cast first it would become 0 and pass.
bool copyIsCopyableKind(qint64 kind)
{
    // Accepts 0, 1, 3 to 6 and 10. Kind 2 and kinds 7 to 9 stay out, as does everything else,
    // including the -1 that parseXMLClip uses for "no valid type".
    return (kind >= 0 && kind <= 1) || (kind >= 3 && kind <= 6) || kind == 10;
}

// The copy file's name: the question's first 16 characters as one file name
// (no separators, no control characters, no leading dot), then ".xml".
QString copyFileName(const QString &questionText)
{
    QString name = questionText.left(16);
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u'_';
    // Runs at most once, since the underscore ends the condition: "..a" becomes "_.a". On
    // Unix-like systems a leading dot would hide the file from copyFiles, whose listing does not
    // ask for hidden files.
    while (name.startsWith(u'.'))
        name[0] = u'_';
    // An empty or all-blank question text still needs a name, so it gives "Question.xml".
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Question");
    return name + QStringLiteral(".xml");
}

// A media name that names a file of the media folder itself ("^^" marks review-only items).
bool copyIsBareMediaName(QString name)
{
    // The name is a by-value copy, so cutting the mark here leaves the caller's string intact. A
    // name that is only "^^" becomes empty and is refused below.
    if (name.endsWith(QStringLiteral("^^")))
        name.chop(2);
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return false;
    for (QChar c : std::as_const(name))
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Overwrites out even on failure, where toLongLong gives 0. Callers must go by the returned flag,
// as 0 is also a valid kind and category row.
bool copyNumber(const QString &text, qint64 &out)
{
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

// The copy files in the folder, in the folder's listing order.
QFileInfoList copyFiles(const QString &folder)
{
    QFileInfoList files;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0)
            files << f;
    return files;
}
} // namespace

// Returns an empty string when there are no preferences or no data location. Callers must test for
// that; appending to an empty path would point at "/tmpCopy" in the file system root.
QString create2::copyFolder()
{
    const QString data = gPrefs ? gPrefs->getDefaultLocations(2) : QString();
    return data.isEmpty() ? QString() : data + QStringLiteral("/tmpCopy");
}

// Checks the question and its kind, has copyAllQs gather the attributes, then writes them as one
// QuizQ element inside VDR. The quiz itself is not written to here.
void create2::copyCurQToClip()
{
    if (!gCurQuiz || !verifyCurQ())
        return;
    const quint8 kind = gCurQuiz->getType();
    if (kind == 2 || (kind >= 7 && kind <= 9)) {
        gShowMsg(true,
                 kind == 2 ? QStringLiteral("A Matching question cannot be copied in its entirety. ")
                           : QStringLiteral("A Survey question cannot be copied in its entirety. "),
                 QStringLiteral("You can copy and paste individual ques. or ans."));
        return;
    }
    if (!copyIsCopyableKind(kind))
        return;
    const CopyAttributes attributes = copyAllQs(kind);
    const QString folder = copyFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        Prompter::instance().alert(QStringLiteral("XML error: the copy folder could not be made."));
        return;
    }
    // QSaveFile puts the file in place only on commit, so a failed write leaves no half-written
    // copy for the paste to find. A copy with the same name is replaced.
    QSaveFile out(folder + u'/' + copyFileName(MultTab()->getQuizFldContents(0)));
    // Inside the private data folder: the user's alone.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (FileModes::openSaveFile(out, FileModes::kPrivate)) {
        QXmlStreamWriter xml(&out);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("VDR"));
        xml.writeStartElement(QStringLiteral("QuizQ"));
        for (const auto &[name, value] : attributes)
            xml.writeAttribute(name, value);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
        // Success leaves here. A failed open, write or commit falls through to the one alert
        // below.
        if (!xml.hasError() && out.commit())
            return;
    }
    Prompter::instance().alert(QStringLiteral("XML error: ") + out.errorString());
}

// Builds the ordered name and value list that parseXMLClip reads back. Question texts and settings
// come from the panel's widgets, while the category set and media names come from the quiz.
QList<std::pair<QString, QString>> create2::copyAllQs(quint8 kind)
{
    CopyAttributes a;
    a.append({QStringLiteral("type"), QString::number(kind)});
    MultCtr *mult = MultTab();
    // Kind 10 stores field 0 alone, without Pts or Diff. Pasting sets just the attributes present,
    // so the target keeps its own values for the rest.
    if (kind != 10) {
        for (int i = 0; i < 8; ++i)
            a.append(
                {QStringLiteral("QuizFld") + QString::number(i), Rtf::fromDocument(*mult->quizFld(i)->document())});
        a.append({QStringLiteral("Pts"), QString::number(limitPts(PtsFld()->text(), 99, 1))});
        a.append({QStringLiteral("Diff"), QString::number(limitPts(diffFld()->text(), 10, 1))});
    } else {
        a.append({QStringLiteral("QuizFld0"), Rtf::fromDocument(*mult->quizFld(0)->document())});
    }
    // The form of CorAns depends on the kind: the answer array for 0 and 1, "match case" or empty
    // for 3 and 4, a tab-joined list for 10. Kinds 5 and 6 write none.
    if (kind <= 1)
        a.append({QStringLiteral("CorAns"), mult->setAnsArray()});
    else if (kind == 3 || kind == 4)
        a.append(
            {QStringLiteral("CorAns"), mult->matchCaseBox()->isChecked() ? QStringLiteral("match case") : QString()});
    else if (kind == 10)
        a.append({QStringLiteral("CorAns"), mult->RankTab()->getAnsArray().join(QLatin1Char('\t'))});
    const QString set = gCurQuiz ? gCurQuiz->myParams.categorySet : QString();
    // CatSet must precede CatListIdx, because parseXMLClip works through the list in order and
    // needs the set name before it can judge the row.
    a.append({QStringLiteral("CatSet"), set});
    a.append({QStringLiteral("CatListIdx"), set.isEmpty() ? QString() : QString::number(QCatMenu()->currentIndex())});
    a.append({QStringLiteral("MediaName"), gCurQuiz ? gCurQuiz->getMediaNames() : QString()});
    return a;
}

// Finds a waiting copy, reads it completely, passes its attributes to parseXMLClip and then
// deletes the file. Each return before that last step leaves the file waiting.
void create2::pasteNewQFromClip()
{
    if (!gCurQuiz)
        return;
    const quint8 here = gCurQuiz->getType();
    // Only a blank question of the choice panel takes a copy: a match item or a
    // survey question would be broken by a question of another kind.
    if (here == 2 || (here >= 7 && here <= 9) || !MultTab()->getQuizFldContents(0).isEmpty() ||
        !MultTab()->getQuizFldContents(1).isEmpty()) {
        gShowMsg(true, QStringLiteral("Please create a new blank question before pasting"),
                 QStringLiteral("Use the 'New Question' button or select EditMenu:Insert"));
        return;
    }
    const QString folder = copyFolder();
    // An empty folder name must not reach copyFiles, since QDir takes an empty path as the current
    // directory.
    const QFileInfoList files = folder.isEmpty() ? QFileInfoList() : copyFiles(folder);
    if (files.isEmpty()) {
        gShowMsg(false, kCopyNoneWaiting, QString());
        return;
    }
    // The picker hands back the file behind the row the author clicked, never a name to look up.
    QString path;
    if (files.size() == 1) {
        path = files.first().absoluteFilePath();
    } else {
        QStringList paths;
        for (const QFileInfo &f : files)
            paths << f.absoluteFilePath();
        path = SelectCopiedQScrn::pickCopy(paths, this);
    }
    if (path.isEmpty())
        return;

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        Prompter::instance().alert(QStringLiteral("XML error: ") + in.errorString());
        return;
    }
    QXmlStreamReader xml(&in);
    CopyAttributes attributes;
    bool isQuestion = false;
    // The first call enters the root element, whose name is not checked, and the second enters its
    // first child, which must be QuizQ in any letter case.
    if (xml.readNextStartElement() && xml.readNextStartElement() &&
        xml.name().compare(QStringLiteral("QuizQ"), Qt::CaseInsensitive) == 0) {
        isQuestion = true;
        for (const QXmlStreamAttribute &at : xml.attributes())
            attributes.append({at.name().toString(), at.value().toString()});
    }
    // The whole document must be sound before anything of it is taken.
    while (!xml.atEnd())
        xml.readNext();
    // The loop above also stops at an error. A file cut off before its closing VDR tag is
    // therefore reported here, with the quiz untouched.
    if (xml.hasError()) {
        Prompter::instance().alert(QStringLiteral("XML error: ") + xml.errorString());
        return;
    }
    // Closed before the removal below, because Windows does not delete a file that is still open.
    in.close();
    if (!isQuestion)
        attributes.clear();
    parseXMLClip(attributes);
    // Runs whatever parseXMLClip returned, so a well-formed file that was refused is removed as
    // well.
    QFile::remove(path);
}

// Works in two passes: the first settles the kind, the second stores the values. Both refusals
// come before the first setter, so a refused file changes nothing in the quiz.
bool create2::parseXMLClip(const QList<std::pair<QString, QString>> &attributes)
{
    auto refuse = [] {
        gShowMsg(true, QStringLiteral("The selected XML file was not a Vendrel question."),
                 QStringLiteral("Please select another question."));
        return false;
    };
    auto is = [](const QString &name, const char *what) {
        return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
    };
    if (!gCurQuiz || attributes.isEmpty())
        return refuse();
    // The kind decides the panel and the match groups: only the copyable kinds are taken.
    qint64 kind = -1;
    // A failed parse leaves 0 in kind, which is copyable, so -1 has to be put back.
    for (const auto &[name, value] : attributes)
        if (is(name, "type") && !copyNumber(value, kind))
            kind = -1;
    if (!copyIsCopyableKind(kind))
        return refuse();

    vdrQuiz &quiz = *gCurQuiz;
    const QString targetSet = quiz.myCurCats.getSetName();
    const QStringList *categories = quiz.myCurCats.getCatItemsList();
    // Without a category list the count is 0, and no row of a named set can pass the test below.
    const qint64 categoryCount = categories ? categories->size() : 0;
    QString setName;
    for (const auto &[name, value] : attributes) {
        qint64 number = 0;
        if (is(name, "type")) {
            quiz.setQuesType(quint8(kind));
        } else if (name.size() == 8 && name.startsWith(QStringLiteral("QuizFld"), Qt::CaseInsensitive) &&
                   name.at(7) >= u'0' && name.at(7) <= u'7') {
            // The digit follows the seven letters of "QuizFld", so "QuizFld3" gives field 3.
            // "QuizFld8" matches no branch and is ignored.
            quiz.setQuizFlds(quint8(name.at(7).unicode() - u'0'), value);
        } else if (is(name, "Pts")) {
            quiz.setQuesPts(limitPts(value, 99, 1));
        } else if (is(name, "Diff")) {
            quiz.setQuesDiff(limitPts(value, 10, 1));
        } else if (is(name, "CorAns")) {
            quiz.setCorAns(value);
        } else if (is(name, "CatSet")) {
            if (!value.isEmpty())
                setName = value;
        } else if (is(name, "CatListIdx")) {
            // A category travels only between sets of the same name, and only to a row the set has.
            if (setName.compare(targetSet, Qt::CaseInsensitive) != 0)
                continue;
            // An empty row, as written for a question without a set, means category 0. Otherwise,
            // in a named set of 5 categories, row 4 is taken, while 5 or -1 leaves the category as
            // it was.
            if (value.trimmed().isEmpty())
                quiz.setQuesCat(0);
            else if (copyNumber(value, number) && number >= 0 &&
                     (targetSet.isEmpty() ? number == 0 : number < categoryCount))
                quiz.setQuesCat(quint8(number));
        } else if (is(name, "MediaName")) {
            // Names are judged one by one: "a.png" and "../b.png" joined by a tab leave just
            // "a.png".
            QStringList kept;
            for (const QString &media : value.split(QLatin1Char('\t'), Qt::SkipEmptyParts))
                if (copyIsBareMediaName(media))
                    kept << media;
            quiz.setMediaNames(kept.join(QLatin1Char('\t')));
        }
    }
    // The loop wrote to the quiz, not to the panes, so the display calls follow it. The type is
    // read back because it may differ from the blank question's.
    setTabVisibility(quiz.getType());
    getCurrentQ();
    initPts(false);
    initDiff(false);
    // The pasted question is the quiz's now: a change to save.
    setDirtys();
    return true;
}
