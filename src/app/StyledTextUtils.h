#pragma once

class QPainter;
class QTextDocument;
class QTextCharFormat;

// Estimates how tall styled text will be when drawn on a page.
namespace StyledTextUtils {

// Lines (as the document wraps them at its text width) times twice the largest
// font ascent of any style run. Leaves the painter set to the last run's style.
int getStyledEFHeight(const QTextDocument &area, QPainter &g);
// The line, from 0, on which the end of the document's text falls (0 when empty).
int LastLineIndex(const QTextDocument &area);
// Sets the painter's font and pen from a run's style.
void SetStyleFrom(QPainter &g, const QTextCharFormat &run);

} // namespace StyledTextUtils
