#include "model/tester.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "model/ModelFolders.h"
#include "model/vdrQuiz.h"
#include "platform/BinaryWriter.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {
const QString kEssayFolder = QStringLiteral("Essays");
const QString kEssayExt = QStringLiteral(".vsy");

QString shortDate(const QDateTime &when)
{
    return QLocale().toString(when.date(), QLocale::ShortFormat);
}
} // namespace

tester::tester(qint64 studentNumber, const QString &studentName, const QString &className, const QString &uniqueID,
               const QString &quizFileName)
    : ID(studentNumber), name(studentName), num(uniqueID), quizName(quizFileName), stClass(className)
{
}

tester::~tester() = default;

void tester::addToMisses(qint64 question, const QString &answer)
{
    missedQNums.append(question);
    wrongAnswers.append(answer);
}

void tester::addToPoints(qint64 points)
{
    pointsEarned += points;
}

QString tester::essayFileName(qint64 question) const
{
    QString quiz = Globals::Remove(quizName, QStringLiteral("., "));
    // Path separators go too, whatever the name's length, so the file always lies in the essays folder.
    quiz.remove(u'/');
    quiz.remove(u'\\');
    return QStringLiteral("st#") + QString::number(ID) + QStringLiteral("_Q#") + QString::number(question + 1) +
           QLatin1Char('_') + quiz + kEssayExt;
}

QByteArray tester::essayFileData(const QString &essay, qint64 question, qint64 points) const
{
    QByteArray bytes;
    BinaryWriter out(bytes);
    out.writeS16(qint16(ID & 0xFFFF));
    out.writeS16(qint16(points & 0xFFFF));
    out.writeS16(qint16(question & 0xFFFF));
    out.writeShortText(name);
    out.writeShortText(stClass);
    out.writeShortText(quizName);
    out.writeShortText(shortDate(Globals::gToday()));
    out.writeLongText(QString::fromLatin1(BinaryWriter::base64Lines(essay.toUtf8())));
    return bytes;
}

void tester::addEssay(const QString &essay, qint64 question, qint64 points)
{
    // Listed first, so that the result e-mail carries the essay even when no file can be written.
    myEssays.append(essay);

    const QString data = ModelFolders::defaultLocation(2);
    if (data.isEmpty()) {
        Globals::gShowMsg(false, QStringLiteral("Unable to write to the 'VDR_Data/Essays' folder"),
                          QStringLiteral("Permissions may not allow writing to this folder."));
        return;
    }
    const QDir folder(QDir(data).filePath(kEssayFolder));
    Globals::gCreateNewFolder(folder.path());

    // An essay still waiting to be graded is never replaced: a taken name gets a number.
    const QString fileName = essayFileName(question);
    const QString stem = fileName.chopped(kEssayExt.size());
    const QByteArray bytes = essayFileData(essay, question, points);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? fileName : stem + QLatin1Char('_') + QString::number(n) + kEssayExt;
        QFile file(folder.filePath(candidate));
        if (file.exists())
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue; // made by someone else in between
            break;
        }
        if (file.write(bytes) == bytes.size() && file.flush()) {
            file.close();
            return;
        }
        file.close();
        file.remove(); // never leave half an essay to be graded
        break;
    }
    Globals::gShowMsg(false, QStringLiteral("Unable to save Essay to the 'VDR_Data/Essays' folder."),
                      QStringLiteral("Permissions may not allow writing to this folder."));
}

QString tester::getEmailBody(const QString &missedList) const
{
    if (Globals::gCurQuiz)
        return getEmailBody(missedList, *Globals::gCurQuiz);
    return getEmailBody(missedList, vdrQuiz(quizName));
}

QString tester::getEmailBody(const QString &missedList, const vdrQuiz &quiz) const
{
    Globals::renewToday();
    const QString eol = Globals::EOL;
    QString body;
    body += QStringLiteral("Student: ") + name + eol;
    body += QStringLiteral("Student ID: ") + num + eol;
    body += QStringLiteral("Student's Class: ") + stClass + eol;
    body += QStringLiteral("Quiz: ") + Globals::gStripFileExt(quizName) + eol;
    body += QStringLiteral("Date Taken: ") + shortDate(Globals::gToday()) + eol;
    body += eol;
    body += QStringLiteral("Raw Score: ") + quiz.getRawScore(*this) + eol;
    body += QStringLiteral("Percent: ") + quiz.getPercent(*this) + eol;
    body += QStringLiteral("Missed Questions from original order: ") + missedList + eol;
    if (!myEssays.isEmpty()) {
        body += QStringLiteral("Student Essay(s): ") + eol;
        for (const QString &essay : myEssays)
            body += essay + eol + eol;
    }
    return body;
}

void tester::addToSurvey(qint64 question, const QString &answer)
{
    DBCtrl::sv_InsertSurvey(quizName, question, answer);
}

QString tester::getAWrongAnswer(qint64 i) const
{
    return i >= 0 && i < wrongAnswers.size() ? wrongAnswers.at(i) : QString();
}

void tester::reinitVars()
{
    missedQNums.clear();
    wrongAnswers.clear();
    pointsEarned = 0;
}

qint64 tester::insertScore(const vdrQuiz &quiz, const QString &missList) const
{
    TakerInfo info;
    info.ID = ID;
    info.name = name;
    info.stClass = stClass;
    info.quizName = quizName;
    info.quizTotalQs = quizTotalQs;
    info.rawScore = quiz.getRawScore(*this);
    return DBCtrl::sc_InsertScore(info, missList);
}
