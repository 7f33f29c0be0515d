/*
 * Works on a QTextEdit handed in by the caller and keeps no state of its own. A style command
 * builds a format holding just the properties it changes and passes it to merge, so the other
 * properties of the text survive. Toggles and the style report judge a selection by its first
 * character, read through firstFormat. Case changes first compute the new text and then write it
 * back character by character, unless its length has changed.
 */
#include "panels/StyledField.h"
#include "app/StyleRecord.h"
#include "platform/rtf/Rtf.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace StyledField {
namespace {
// Changes the selected text and also the format carried by the caret, so without a selection the
// style applies to what is typed next.
void merge(QTextEdit *field, const QTextCharFormat &f)
{
    QTextCursor c = field->textCursor();
    if (c.hasSelection())
        c.mergeCharFormat(f);
    field->mergeCurrentCharFormat(f);
}

// The format of the selection's first character (the cursor reports the one before its position).
QTextCharFormat firstFormat(const QTextEdit *field)
{
    QTextCursor c = field->textCursor();
    if (c.hasSelection()) {
        // For a selection from 3 to 7 the cursor goes to 3 and steps to 4, where charFormat
        // reports the character between them, the first one selected.
        c.setPosition(c.selectionStart());
        c.movePosition(QTextCursor::NextCharacter);
    }
    return c.charFormat();
}
} // namespace

QWidget *makeArea(QWidget *parent)
{
    auto *f = new QTextEdit(parent);
    f->setAcceptRichText(true);
    f->setTabChangesFocus(true);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
}

// An empty font name or a size of zero or less is left out of the format, so the field's own font
// or size applies there.
void applyDefaultStyle(QTextEdit *field, const QStringList &settings)
{
    const StyleRecord s = StyleRecord::fromSettings(settings);
    field->clear();
    QTextCharFormat f;
    if (!s.font.isEmpty())
        f.setFontFamilies({s.font});
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setForeground(s.colour);
    if (s.size > 0)
        f.setFontPointSize(s.size);
    setEmptyStyle(field, f);
}

void setEmptyStyle(QTextEdit *field, const QTextCharFormat &format)
{
    // A caret that moves drops the format it carried and takes that of the text before
    // it; in an empty field that is the paragraph's own character format.
    QTextCursor c(field->document());
    c.setBlockCharFormat(format);
    field->setCurrentCharFormat(format);
}

// A mixed selection is reported by its first character alone; out is left untouched when nothing
// is selected.
bool selectionStyle(const QTextEdit *field, SelStyle &out)
{
    if (!field->textCursor().hasSelection())
        return false;
    const QTextCharFormat f = firstFormat(field);
    const QFont font = f.font();
    out.font = font.family();
    out.bold = font.bold();
    out.italic = font.italic();
    out.underline = font.underline();
    // NoBrush means the text carries no colour of its own and is drawn in the palette's text
    // colour.
    out.colour =
        f.foreground().style() == Qt::NoBrush ? field->palette().color(QPalette::Text) : f.foreground().color();
    // fontPointSize is 0 when the format sets no size, so the field's own font gives it.
    const qreal pt = f.fontPointSize() > 0 ? f.fontPointSize() : field->font().pointSizeF();
    out.size = int(pt); // the style bar shows whole points; a fraction is dropped
    return true;
}

void toggleBold(QTextEdit *field)
{
    QTextCharFormat f;
    // One value goes to the whole selection: if it starts bold and goes on normal, it all becomes
    // normal.
    f.setFontWeight(firstFormat(field).font().bold() ? QFont::Normal : QFont::Bold);
    merge(field, f);
}

void toggleItalic(QTextEdit *field)
{
    QTextCharFormat f;
    f.setFontItalic(!firstFormat(field).font().italic());
    merge(field, f);
}

void toggleUnderline(QTextEdit *field)
{
    QTextCharFormat f;
    f.setFontUnderline(!firstFormat(field).font().underline());
    merge(field, f);
}

// Writes the three properties out as off, because a merge leaves unset properties unchanged.
void setPlain(QTextEdit *field)
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    merge(field, f);
}

void setFont(QTextEdit *field, const QString &family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    merge(field, f);
}

void setSize(QTextEdit *field, int points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    merge(field, f);
}

void setColour(QTextEdit *field, const QColor &colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    merge(field, f);
}

bool loadStored(QTextEdit *field, const QString &stored)
{
    if (!Rtf::isRtf(stored)) {
        field->setPlainText(stored);
        return true;
    }
    if (Rtf::toDocument(stored, *field->document()))
        return true;
    field->setPlainText(Rtf::plainText(stored));
    return false;
}

QString titleCase(const QString &text)
{
    // Lowers everything first and then raises the word starts, so "hELLO wORLD" becomes "hello
    // world" and then "Hello World".
    QString out = text.toLower();
    if (out.size() != text.size())
        return out; // a letter whose lower case is longer: the word starts cannot be matched up
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    qsizetype pos = 0;
    // Boundaries are found in text but written to out, which works because both have the same
    // length here. toNextBoundary gives -1 after the last one, which ends the loop.
    while (pos >= 0 && pos < text.size()) {
        if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) {
            // The word's first letter in its title case, one character for one, so the
            // text keeps its length (a surrogate pair stays whole).
            if (text.at(pos).isHighSurrogate() && pos + 1 < text.size()) {
                const char32_t t = QChar::toTitleCase(QChar::surrogateToUcs4(text.at(pos), text.at(pos + 1)));
                // A title-case form that fits in one unit would shorten the text, so such a letter
                // stays in lower case.
                if (QChar::requiresSurrogates(t)) {
                    out[pos] = QChar(QChar::highSurrogate(t));
                    out[pos + 1] = QChar(QChar::lowSurrogate(t));
                }
            } else {
                out[pos] = text.at(pos).toTitleCase();
            }
        }
        pos = words.toNextBoundary();
    }
    return out;
}

QString changedCase(const QString &text, quint8 how)
{
    switch (how) {
    case 0:
        return text.toUpper();
    case 1:
        return text.toLower();
    case 2:
        return titleCase(text);
    default:
        return text;
    }
}

void changeCase(QTextEdit *f, quint8 how)
{
    QTextCursor c = f->textCursor();
    if (c.selectionEnd() - c.selectionStart() < 1) {
        // The selection is set on the field even when an unknown value of how then leaves the text
        // unchanged.
        c.select(QTextCursor::Document);
        f->setTextCursor(c);
    }
    if (how > 2)
        return;
    const QString text = c.selectedText();
    const QString changed = changedCase(text, how);
    if (changed == text)
        return;
    const int start = c.selectionStart();
    // Upper case turns the 6 characters of "Straße" into the 7 of "STRASSE", so old and new
    // positions no longer match, and the new selection is measured by the new length.
    if (changed.size() != text.size()) {
        // A letter whose other case is longer (ß to SS): the selection is replaced whole.
        c.insertText(changed, c.charFormat());
        c.setPosition(start);
        c.setPosition(start + int(changed.size()), QTextCursor::KeepAnchor);
        f->setTextCursor(c);
        return;
    }
    // Each character keeps its own style: only the letters change.
    QTextCursor edit(f->document());
    // The edit block makes the single replacements one undo step.
    edit.beginEditBlock();
    for (int i = 0; i < text.size(); ++i) {
        // Upper-casing "abC" replaces the first two characters and skips the third. Paragraph
        // breaks have no case, so they are skipped too and the paragraphs stay intact.
        if (text.at(i) == changed.at(i))
            continue;
        edit.setPosition(start + i);
        edit.setPosition(start + i + 1, QTextCursor::KeepAnchor);
        // The cursor stands just after the selected character, so charFormat reports that
        // character's own style. One for one replacement keeps the later positions valid.
        const QTextCharFormat fmt = edit.charFormat();
        edit.insertText(QString(changed.at(i)), fmt);
    }
    edit.endEditBlock();
    // Selects the changed text again, so another case command works on the same range.
    c.setPosition(start);
    c.setPosition(start + int(changed.size()), QTextCursor::KeepAnchor);
    f->setTextCursor(c);
}

} // namespace StyledField
