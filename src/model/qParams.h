#pragma once

#include <QString>
#include <QStringList>

class BinaryReader;
class BinaryWriter;

// How a quiz is given: which questions, the yes/no options of a take, the time
// limits, the notice, the results address, the classes that may not take it and
// the locking password. Writes and reads the parameters block at the head of the
// quiz file and keeps the quiz file version read from it.
class qParams
{
public:
    bool allowExit = false;        // yes/no parameter 1
    bool allowPreGradeRev = false; // yes/no parameter 2
    bool allowSeeRev = false;      // yes/no parameter 3
    bool allowSeeScore = false;    // yes/no parameter 4
    QString categorySet;
    QStringList disAllowedClasses;
    QString emailDest;
    bool enabled = false; // yes/no parameter 5
    QString myCatsToGive; // per-category counts joined by commas
    QString notice;
    quint16 quesTime = 0;  // seconds; 0 is none
    quint16 quizTime = 0;  // seconds; 0 is none
    quint16 randomTot = 0; // a last index
    quint16 seqHi = 0;
    quint16 seqLo = 0;
    bool varyAns = false; // yes/no parameter 7

private:
    QStringList studNumandPausedQ;

public:
    quint16 totalRecs = 0; // last question index as stored in the block
    quint8 giveMethod = 0;
    QString testLockingPW; // plain in memory, scrambled in the file
    QString customOrder;
    bool lockPtsToDiff = false; // yes/no parameter 8
    qint64 diffRangeLo = 0;
    qint64 diffRangeHi = 0;
    bool lockRangeTop = false;

    // The quiz file version this program writes: its own version minus 20000.
    static quint16 currentFileVersion();

    // Reads a whole parameters block into the fields and returns its record count (0 for no stream).
    // A file of a newer version below 300 is read with a caution; a damaged block fails in.
    quint16 readTheParams(BinaryReader *in);
    // Sets seqHi to lastIndex when it is 0 and lowers randomTot to lastIndex when above it.
    void CheckHiTotals(quint16 lastIndex);
    // Appends the parameters block, storing lastIndex as the record count; false for no stream.
    bool saveTheParams(BinaryWriter *out, quint16 lastIndex) const;
    // The defaults of a new quiz (see the field comments for those it leaves).
    void init();
    // seqHi = n when n is below it or when it is below 2.
    void limitSeqHi(qint64 n);
    // randomTot = n when n is below it or when it is below 2.
    void limitRndHi(qint64 n);
    // Reads past a parameters block keeping only its version; returns its record count.
    quint16 readTotRecsOnly(BinaryReader *in);
    quint16 getFileVers() const { return fileVersion; }

private:
    quint16 fileVersion = 0;
};
