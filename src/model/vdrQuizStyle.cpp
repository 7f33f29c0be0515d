// Putting every text field the choice panel shows into the preferences' default style.
#include "model/vdrQuiz.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "platform/Prompter.h"
#include "platform/rtf/Rtf.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {
// Any other text counts as false, including the empty part that stands for a missing one.
bool isTrue(const QString &part)
{
    return part.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The six parts of the default style: font, bold, italic, underline, size, colour.
QTextCharFormat defaultStyle()
{
    QStringList parts;
    if (Globals::gPrefs)
        parts = Globals::gPrefs->getSettings();
    else
        parts = vdrPrefs(vdrPrefs::NoLoad{}).resetDefStyl().split(QLatin1Char('/'));
    // Padding keeps at(0) to at(5) in range when the setting is short; a missing part then reads
    // as empty.
    while (parts.size() < 6)
        parts.append(QString());
    QTextCharFormat f;
    f.setFontWeight(isTrue(parts.at(1)) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(isTrue(parts.at(2)));
    f.setFontUnderline(isTrue(parts.at(3)));
    // Text that is no number converts to 0, which leaves the size unset, so each text keeps its
    // own. "12.7" gives 12.
    const double size = std::trunc(parts.at(4).trimmed().toDouble());
    if (size >= 1)
        f.setFontPointSize(size);
    QString colour = parts.at(5).trimmed();
    // A colour written "&cFF0000" becomes "#FF0000", a form QColor can parse.
    if (colour.startsWith(QLatin1String("&c"), Qt::CaseInsensitive))
        colour = QLatin1Char('#') + colour.mid(2);
    const QColor c = QColor::fromString(colour);
    f.setForeground(c.isValid() ? c : QColor(Qt::black));
    // Without a font name the family stays unset, and the merge then leaves each text's own family
    // alone.
    if (!parts.at(0).isEmpty())
        f.setFontFamilies({parts.at(0)});
    return f;
}
} // namespace

// The answer is for the current question, so curQNum must be set first. Kinds 2, 7, 8 and 9 are
// among those left out.
bool vdrQuiz::isTargetType() const
{
    switch (getType()) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
        return true;
    default:
        return false;
    }
}

void vdrQuiz::setUniversalStyle()
{
    const qint64 last = getTotalQs();
    const QTextCharFormat style = defaultStyle();
    // The loop uses curQNum as its cursor because the field methods take no question index; the
    // user's place is put back afterwards.
    const qint64 keep = curQNum;
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    for (qint64 i = 0; i <= last; ++i) {
        curQNum = i;
        if (!isTargetType())
            continue;
        for (int f = 0; f < qData::kFieldCount; ++f) {
            const QString stored = getQuizFldText(f, false);
            // An empty field has no text to style; it stays empty so the empty-question checks still see it.
            if (stored.isEmpty())
                continue;
            // Text that cannot be read as RTF is taken as plain text, and is written back through
            // Rtf::fromDocument all the same.
            if (!Rtf::toDocument(stored, doc))
                doc.setPlainText(stored);
            QTextCursor all(&doc);
            all.select(QTextCursor::Document);
            // Merging overwrites only the properties the style sets; others, such as strike-out,
            // survive.
            all.mergeCharFormat(style);
            setQuizFlds(quint8(f), Rtf::fromDocument(doc));
        }
    }
    curQNum = keep;
    univStyleChged = true;
    Prompter::instance().alert(QStringLiteral("Style adjustment is complete"));
}
