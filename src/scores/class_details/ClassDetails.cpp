/*
 * Takes apart the texts behind the class details and builds the tab-separated export. exportText
 * writes two title lines and a heading line, then one line for each take, split by takeFields, and
 * last the names without a score if flags[0] is set. Names and take fields lose their own tabs
 * before they are joined, so a tab in the output is a separator.
 */
#include "scores/class_details/ClassDetails.h"
#include "app/Globals.h"
#include "model/NumberText.h"

#include <QRegularExpression>

namespace ClassDetails {

namespace {
// Entry k - 1 is the heading of flags[k] and of field k in a take line, so the three orders must
// change together.
const char *const kExportHeadings[6] = {"% Correct", "Date Taken", "Student ID", "Raw Score", "Take ID", "Missed #'s"};

QString exportCellText(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n\\x{2028}\\x{2029}]"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

void appendExportLine(QString &out, const QStringList &cells)
{
    out += Globals::RTrim(cells.join(u'\t'), QStringLiteral("\t")) + Globals::EOL;
}
} // namespace

// With count 3, a line of the parts Lee, Ann, 90 and x has one too many, so Lee and Ann are joined
// again by their tab. A short line is filled up with empty fields, so callers can read every index
// below count.
QStringList takeFields(const QString &line, int count)
{
    QStringList fields = line.split(u'\t');
    while (fields.size() > count)
        fields[0] += u'\t' + fields.takeAt(1);
    while (fields.size() < count)
        fields.append(QString());
    return fields;
}

QStringList missedRows(const QString &missList)
{
    QStringList rows;
    for (const QString &entry : missList.split(u',')) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        rows.append(trimmed.size() == 1 ? QLatin1Char('0') + trimmed : trimmed);
    }
    return rows;
}

qint64 averageKey(const QString &text)
{
    return NumberText::leadingIntegerOr0(text);
}

QString exportText(const QString &testName, const QString &className, const std::array<bool, 7> &flags,
                   const QStringList &takeLines, const QStringList &withoutScore)
{
    QString out;
    out += QStringLiteral("Test: ") + exportCellText(testName) + Globals::EOL;
    out += QStringLiteral("Class: ") + exportCellText(className) + Globals::EOL;
    QStringList heading{QStringLiteral("Student Name")};
    for (int k = 1; k <= 6; ++k)
        if (flags[k])
            heading.append(QString::fromLatin1(kExportHeadings[k - 1]));
    appendExportLine(out, heading);
    for (const QString &line : takeLines) {
        const QStringList fields = takeFields(line, 7);
        QStringList cells{exportCellText(fields.at(0))};
        for (int k = 1; k <= 6; ++k)
            if (flags[k])
                cells.append(exportCellText(fields.at(k)));
        appendExportLine(out, cells);
    }
    if (flags[0])
        for (const QString &name : withoutScore)
            appendExportLine(out, {exportCellText(name)});
    return out;
}

} // namespace ClassDetails
