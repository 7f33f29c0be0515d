#pragma once

#include <QString>
#include <QStringList>

#include <array>

class QTextDocument;
class BinaryReader;
class BinaryWriter;

// One question of a quiz: its kind, eight styled text fields, correct answers,
// media names, explanation, points, category, web address and difficulty.
// A plain holder: it checks none of its values. It also writes itself as one
// question record of the quiz file and reads itself back from one.
class qData
{
public:
    // The number of text fields: 0 the question, 1 to 7 the answers.
    static constexpr int kFieldCount = 8;
    // The highest question kind a quiz file may hold.
    static constexpr quint8 kLastKind = 10;

    // A question of the given kind worth 1 point in category 0, every text empty.
    explicit qData(quint8 kind = 0);

    // This question's identity in memory, kept by copies, never stored: it finds the
    // question again after the list around it has changed.
    quint64 serial() const { return mSerial; }

    quint8 QType() const { return mQType; }
    void setQType(quint8 kind) { mQType = kind; }
    quint8 QPts() const { return mQPts; }
    void setQPts(quint8 pts) { mQPts = pts; }
    quint8 QCat() const { return mQCat; }
    void setQCat(quint8 cat) { mQCat = cat; }
    QString CorAns() const { return mCorAns; }
    void setCorAns(const QString &answers) { mCorAns = answers; }
    qint64 QDiff() const { return mQDiff; }
    void setQDiff(qint64 diff) { mQDiff = diff; }

    // Stores text as text field index (0 to 7; OutOfBoundsException otherwise).
    void setCurrentText(qint64 index, const QString &text);
    // Reads one question record written under the given quiz file version.
    // False when in is null or the record is damaged (a count past the end, a kind above 10).
    bool readAQuestion(BinaryReader *in, qint64 fileVersion);
    // Appends one question record in the current layout; false when out is null.
    bool saveAQuestion(BinaryWriter *out) const;
    // Text field index as stored (RTF or a marker; OutOfBoundsException outside 0 to 7).
    QString getQorA(quint8 index) const;
    // The media names joined by one tab.
    QString getMediaAsString() const { return MediaNames.join(QLatin1Char('\t')); }
    // Replaces search by replacement, ignoring case, in the shown text of fields 0 to lastField;
    // styling and a match group's marker stay. scratch, when given, is a document to reuse.
    void DoReplaceTxt(const QString &search, const QString &replacement, quint8 lastField,
                      QTextDocument *scratch = nullptr);
    void setExplanation(const QString &text) { Explanation = text; }
    QString getExplanation() const { return Explanation; }
    // The correct-answer string split at every comma.
    QStringList getCorAnsAsArray() const { return mCorAns.split(QLatin1Char(',')); }
    // Replaces the media names by text split at every tab (none for an empty text).
    void setMediaAsArray(const QString &text);
    QString getCorAnsAsString() const { return mCorAns; }
    // The plain text of text field index (OutOfBoundsException outside 0 to 7).
    QString getQorATextOnly(qint64 index) const;
    // Empties the texts, answers, explanation and media and sets kind 0; points,
    // category, web address and difficulty stay.
    void ClearCurData();
    QString getURLData() const { return mQURL; }
    void setURL(const QString &record) { mQURL = record; }

private:
    std::array<QString, kFieldCount> Q_AData;
    QString mCorAns;
    QString Explanation;
    QStringList MediaNames;
    quint8 mQPts = 1;
    quint8 mQCat = 0;
    quint8 mQType = 0;
    QString mQURL;
    qint64 mQDiff = 0;
    quint64 mSerial;
};
