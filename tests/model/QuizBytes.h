#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Quiz file bytes laid out by hand, field by field, independent of the program's
// own writer: big-endian numbers and UTF-8 texts behind their byte counts. Each
// field's end is kept in marks, so tests can cut the bytes at every field.
struct QuizBytes
{
    QByteArray b;
    QList<qsizetype> marks;

    QuizBytes &raw(const QByteArray &bytes)
    {
        b.append(bytes);
        marks.append(b.size());
        return *this;
    }
    QuizBytes &u8(int v) { return raw(QByteArray(1, char(v & 0xFF))); }
    QuizBytes &u16(int v)
    {
        QByteArray x;
        x.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
        return raw(x);
    }
    QuizBytes &s32(qint64 v)
    {
        QByteArray x;
        for (int shift = 24; shift >= 0; shift -= 8)
            x.append(char((v >> shift) & 0xFF));
        return raw(x);
    }
    QuizBytes &text8(const QString &t) { return count8(t.toUtf8()); }
    QuizBytes &text16(const QString &t) { return count16(t.toUtf8()); }
    QuizBytes &text32(const QString &t)
    {
        const QByteArray u = t.toUtf8();
        s32(u.size());
        return raw(u);
    }

private:
    QuizBytes &count8(const QByteArray &u)
    {
        u8(int(u.size()));
        return raw(u);
    }
    QuizBytes &count16(const QByteArray &u)
    {
        u16(int(u.size()));
        return raw(u);
    }
};

// The values a hand-made file carries, read back field by field by the tests.
struct SampleParams
{
    bool enabled = true, varyAns = true, seeScore = false, seeRev = true, allowExit = false, preGrade = true;
    int quesTime = 30, quizTime = 900, totalRecs = 1, randomTot = 1, seqLo = 0, seqHi = 1;
    QString notice = QStringLiteral("Read carefully — no notes."), email = QStringLiteral("t@example.org");
    QString catSet = QStringLiteral("Sciences"), catCounts = QStringLiteral("2,0,5");
    QString classes = QStringLiteral("Période 1\tRoom 7"), carried = QStringLiteral("17\t3");
    int giveMethod = 2;
    QString scrambledPW; // as the scrambler made it
    QString customOrder = QStringLiteral("2,1");
    bool lockPts = true;
    int diffLo = -5, diffHi = 300;
    bool lockTop = true;
};

// A parameters block of the given version, laid out as that version stores it.
inline QuizBytes &appendParams(QuizBytes &q, int version, const SampleParams &p)
{
    q.u16(version).u16(0);
    q.u8(p.enabled).u8(p.varyAns).u8(p.seeScore).u8(p.seeRev).u8(p.allowExit).u8(0).u8(p.preGrade);
    q.u16(p.quesTime).u16(p.quizTime).u16(p.totalRecs).u16(p.randomTot).u16(p.seqLo).u16(p.seqHi);
    q.text8(p.notice).text8(p.email).text8(p.catSet).text8(p.catCounts);
    q.text16(p.classes).text16(p.catCounts).text16(p.carried);
    q.u8(p.giveMethod);
    if (version >= 151)
        q.text8(p.scrambledPW);
    if (version < 300) {
        if (version >= 163)
            q.text16(p.customOrder);
        if (version >= 173)
            q.u8(p.lockPts).u16(p.diffLo).u16(p.diffHi);
        if (version >= 191)
            q.u8(p.lockTop);
    } else {
        q.u8(1);
        if (version >= 310)
            q.text16(p.customOrder);
    }
    return q;
}

struct SampleQuestion
{
    int kind = 1;
    QString fields[8];
    QString corAns, media, explanation, url;
    int pts = 3, cat = 2, diff = -56;
};

// One question record of the given version.
inline QuizBytes &appendQuestion(QuizBytes &q, int version, const SampleQuestion &s)
{
    q.u8(s.kind);
    for (const QString &f : s.fields)
        q.text32(f);
    q.text32(s.corAns).text32(s.media).text32(s.explanation);
    q.u8(s.pts).u8(s.cat);
    if (version > 150)
        q.text32(s.url);
    if (version >= 173 && version <= 299)
        q.u8(s.diff);
    return q;
}
