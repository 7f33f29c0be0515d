#include "scores/test_analysis/TestAnalysis.h"
#include "app/Globals.h"
#include "model/NumberText.h"
#include "model/vdrQuiz.h"

#include <QPainter>
#include <QRegularExpression>

namespace TestAnalysis {

namespace {
constexpr quint8 kRandomFromCategories = 2;

bool isSurveyKind(quint8 kind)
{
    return kind >= 7 && kind <= 9;
}
} // namespace

QList<qint64> missesPerQuestion(const QStringList &missLists, qint64 lastIndex)
{
    QList<qint64> counts(qMax<qint64>(0, lastIndex + 1), 0);
    for (const QString &list : missLists) {
        for (const QStringView piece : QStringView(list).split(u", ")) {
            const qint64 n = NumberText::leadingIntegerOr0(piece);
            if (n >= 1 && n <= counts.size())
                ++counts[n - 1];
        }
    }
    return counts;
}

CategoryTotals categoryTotals(vdrQuiz &quiz, const QList<qint64> &misses, qint64 takes)
{
    CategoryTotals out;
    const QStringList *names = quiz.myCurCats.getCatItemsList();
    const qsizetype cats = names ? names->size() : 0;
    const QStringList &gives = quiz.myCurCats.getNumGiveByCatAsArray();
    QList<qint64> questions(cats, 0);
    for (qint64 q = 0; q <= quiz.getTotalQs(); ++q) {
        const qint64 c = quiz.getQuesCatIdx(q);
        if (c >= 0 && c < cats && !isSurveyKind(quiz.getType(q)))
            ++questions[c];
    }
    const bool byCategory = quiz.myParams.giveMethod == kRandomFromCategories;
    for (qsizetype i = 0; i < cats; ++i) {
        const double give = i < gives.size() ? gives.at(i).trimmed().toDouble() : 0.0;
        const qint64 perTake = byCategory && give > 0 ? qint64(give) : questions.at(i);
        out.possible.append(perTake * takes);
    }
    out.correct = out.possible;
    for (qsizetype k = 0; k < misses.size(); ++k) {
        const qint64 c = quiz.getQuesCatIdx(k);
        if (c >= 0 && c < cats)
            out.correct[c] -= misses.at(k);
    }
    for (qsizetype i = 0; i < cats; ++i)
        out.correct[i] = qBound<qint64>(0, out.correct.at(i), out.possible.at(i));
    return out;
}

int boundedPercent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    return int(qBound(0.0, Globals::calcPercent(part, whole), 100.0));
}

QString missesExportText(const QString &testName, const QList<qint64> &misses)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    const QString eol = Globals::EOL;
    QString out = QStringLiteral("Test: ") + QString(testName).replace(breaks, QStringLiteral(" ")) + eol;
    out += QStringLiteral("Question #\tTotal Misses") + eol;
    for (qsizetype k = 0; k < misses.size(); ++k)
        out += QStringLiteral("Question #%1\t%2").arg(k + 1).arg(misses.at(k)) + eol;
    return out;
}

QString safeFileComponent(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    if (out.startsWith(u'.'))
        out[0] = u'_';
    return out;
}

QColor barColor(int x, int width)
{
    const double t = width > 0 ? double(x) / width : 0.0;
    return QColor(int(221 * t + 118 * (1 - t)), int(6 * t + 162 * (1 - t)), int(59 * t + 221 * (1 - t)));
}

void drawBar(QPainter &g, int length, int width, int top, int bottom)
{
    for (int x = 0; x <= length && length > 0; ++x) {
        g.setPen(barColor(qMin(x, width), width));
        g.drawLine(x, top, x, bottom);
    }
}

QString shownComments(const QString &comments)
{
    static const QRegularExpression mark(QStringLiteral("^\\x{0095} ?"), QRegularExpression::MultilineOption);
    return QString(comments).remove(mark);
}

} // namespace TestAnalysis
