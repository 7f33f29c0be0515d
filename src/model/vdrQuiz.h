#pragma once

#include "model/categoryClass.h"
#include "model/qData.h"
#include "model/qParams.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class QuizDataReader;
class QuizDataWriter;

// One quiz in memory: its questions in stored order, its parameters, its
// category set, the folder and name of its file, the editor's current question
// and the state of one take. It also saves itself as a quiz file and reads one.
class vdrQuiz
{
public:
    // Result codes of readFile.
    enum ReadResult : quint8 {
        ReadOk = 0,
        NoFileGiven = 1,
        CannotOpen = 2,
        Damaged = 6,
        CategorySetMissing = 8,
    };

    bool paramsSet = false;

private:
    QList<qint64> takeArray;

public:
    qint64 takeCount = 0;

private:
    QStringList ansMade;

public:
    qint64 reviewCount = 0;
    QString curFileLocation; // the folder of the quiz file; empty: none
    qint64 curQNum = -1;
    QString quizName; // the file name with its extension
    qint64 takeCurNum = 0;

private:
    QList<qData> myData;

public:
    qParams myParams;
    categoryClass myCurCats;

private:
    QString missesOnlyTakeList;

public:
    bool univStyleChged = false;

    // An empty quiz called name (the file name with extension); no parameter defaults applied.
    explicit vdrQuiz(const QString &name);
    virtual ~vdrQuiz();

    // The index of the last question: the question count minus one (-1 when empty).
    virtual qint64 getTotalQs() const;
    // The questions in stored order, for the quiz's own editing and take operations.
    virtual QList<qData> &getMyData();
    // The kind of the question at index (OutOfBoundsException outside the list).
    virtual quint8 getType(qint64 question) const;
    // Text field of the question at index: plain text, or as stored; empty on any failure.
    virtual QString getQuizFldTextByIndex(qint64 question, qint64 field, bool plainOnly) const;

    // Checks the quiz, asks for a file when it has none or saveAs is set, and writes it.
    // True when the file was written.
    virtual bool beginSave(bool saveAs);
    // Reads the quiz file at path into the quiz (a result code). totalsOnly appends the
    // file's questions and keeps this quiz's name and parameters.
    virtual quint8 readFile(const QString &path, bool totalsOnly);
    // readFile over the bytes of a quiz file; fileName becomes the quiz's name on a full read.
    virtual quint8 readFromData(QByteArrayView data, const QString &fileName, bool totalsOnly);
    // The whole quiz file as this version writes it.
    virtual QByteArray fileData() const;
    // Writes the whole quiz file to out; false when out refused any byte.
    virtual bool writeFileData(QIODevice *out) const;

    // Shows the open dialog and reads the chosen quiz file; false when cancelled or refused.
    virtual bool openQuiz_Begin(bool totalsOnly);
    // Reads the quiz file at path, reporting its faults; false only for a previous-version file.
    virtual bool openQuiz_setRead(const QString &path, bool totalsOnly);
    // True (after a caution naming it) when a question's text field 0 is empty.
    virtual bool hasEmptyQ();
    // The pre-save check: clamps the parameters to the questions and cautions about
    // incomplete questions. Never stops a save.
    virtual void flightCheck();

    // ---- The current question's media, link, explanation and rank answer -------
    // (what the question panel parts read and write; defined in vdrQuizMedia.cpp)
    // The kind of the current question, or 255 when curQNum names no question.
    virtual quint8 getType() const;
    // The current question's media names joined with tabs; empty when curQNum names no question.
    virtual QString getMediaNames() const;
    // Splits list at tabs and stores it as the current question's media (no change without one).
    virtual void setMediaNames(const QString &list);
    // The current question's web address record ("" when none or no current question).
    virtual QString getURLData() const;
    // Replaces the current question's web address record; "" removes the link.
    virtual void setURLData(const QString &record);
    // The current question's explanation as stored (RTF); "" when none.
    virtual QString getExplData() const;
    // The answer string stored for the current question, unsplit; "" when none.
    virtual QString getAnsMadeRank() const;
    // ---- end of the current question's media block -------------------------------

    // The name of the temporary file a save writes beside its target.
    static QString tempFileName() { return QStringLiteral("Tmp12Quiz"); }
    // name as a quiz file name: "/" and "\" become "_", and ".vdr2" is added when missing.
    static QString quizFileName(const QString &name);

private:
    bool saveFile(const QString &target);
    void writeRecords(QuizDataWriter &out) const;
    quint8 readFrom(QuizDataReader &in, const QString &fileName, bool totalsOnly);
};
