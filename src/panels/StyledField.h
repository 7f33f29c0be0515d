#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QTextCharFormat;
class QTextEdit;
class QWidget;

// The styled text areas of the question panels and the explanation pane share
// these operations: the default style of an empty field, the style commands
// of the editor's style bar on the selection, changing case, and loading stored RTF.
namespace StyledField {

// The style of a selection as the editor's style bar shows it (size in whole points).
struct SelStyle
{
    QString font;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour;
    int size = 0;
};

// A styled text area of several lines, black on white, Tab moving the focus on.
QWidget *makeArea(QWidget *parent);
// Empties the field and gives what is typed next the default style of the six settings.
void applyDefaultStyle(QTextEdit *field, const QStringList &settings);
// Gives an empty field's text the style format, kept when the caret is moved (by a click
// into the field) before the first key.
void setEmptyStyle(QTextEdit *field, const QTextCharFormat &format);
// The style of the field's selection; false when the selection is empty.
bool selectionStyle(const QTextEdit *field, SelStyle &out);
// Toggles bold, italic or underline on the selection (on when the selection's first character lacks it).
void toggleBold(QTextEdit *field);
void toggleItalic(QTextEdit *field);
void toggleUnderline(QTextEdit *field);
// Turns bold, italic and underline off on the selection; font, size and colour stay.
void setPlain(QTextEdit *field);
void setFont(QTextEdit *field, const QString &family);
void setSize(QTextEdit *field, int points);
void setColour(QTextEdit *field, const QColor &colour);
// Replaces the field's content by stored text: RTF with its styles, anything else as plain
// text; damaged RTF shows its words. False when the RTF could not be read whole.
bool loadStored(QTextEdit *field, const QString &stored);

// The text in upper case (0), lower case (1) or title case (2, each word's first letter
// in its title case, one character for one); any other value leaves it as it is.
QString titleCase(const QString &text);
QString changedCase(const QString &text, quint8 how);
// Changes the case of the field's selection (of its whole text when nothing is
// selected, which then becomes the selection); every character keeps its own style.
void changeCase(QTextEdit *field, quint8 how);

} // namespace StyledField
