/*
 * Estimates the drawn height of styled text from its wrapped line count and its tallest font.
 * getStyledEFHeight takes the count from LastLineIndex, then passes every run through SetStyleFrom
 * so that the painter's font can be measured.
 */
#include "app/StyledTextUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace StyledTextUtils {

int LastLineIndex(const QTextDocument &area)
{
    if (area.characterCount() <= 1) // an empty document holds only its closing paragraph mark
        return 0;
    (void)area.documentLayout(); // lays the document out
    int lines = 0;
    const QTextBlock last = area.lastBlock();
    for (QTextBlock b = area.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *l = b.layout();
        if (b == last) {
            // A block's length includes its closing separator, so this is the position just after
            // its last character.
            const int pos = b.length() - 1;
            const QTextLine line = l->lineForTextPosition(pos);
            return lines + (line.isValid() ? line.lineNumber() : qMax(0, l->lineCount() - 1));
        }
        // A block without laid-out lines still counts as one. With blocks of 2 and 3 lines, text
        // ending on the last line gives 2 + 2 = 4.
        lines += qMax(1, l->lineCount());
    }
    return lines;
}

void SetStyleFrom(QPainter &g, const QTextCharFormat &run)
{
    // Starts from the painter's present font, so a run that names no family or point size keeps
    // those of the run before.
    QFont f = g.font();
    f.setBold(run.fontWeight() >= QFont::Bold);
    f.setItalic(run.fontItalic());
    const QStringList families = run.fontFamilies().toStringList();
    if (!families.isEmpty())
        f.setFamilies(families);
    if (run.fontPointSize() > 0)
        f.setPointSizeF(run.fontPointSize());
    f.setUnderline(run.fontUnderline());
    g.setFont(f);
    g.setPen(run.foreground().color());
}

int getStyledEFHeight(const QTextDocument &area, QPainter &g)
{
    const int lines = LastLineIndex(area) + 1;
    int largest = 0;
    bool anyRun = false;
    for (QTextBlock b = area.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            anyRun = true;
            SetStyleFrom(g, frag.charFormat());
            // Measured for the painter's device, so the result is in that device's units; the
            // fraction is dropped.
            const int ascent = int(std::trunc(QFontMetricsF(g.font(), g.device()).ascent()));
            largest = qMax(largest, ascent);
        }
    }
    if (!anyRun)
        return 0;
    // Five lines with a largest ascent of 12 give 120.
    return lines * largest * 2;
}

} // namespace StyledTextUtils
