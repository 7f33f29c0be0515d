#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QLineEdit;

// The roster import text: one student a line, the fields first name, last
// name, ID and password separated by tabs (a line without a tab is split at
// its blanks). Plain text is read as UTF-8, or as Windows-1252 when it is not
// UTF-8 (a spreadsheet's "Text" export); an RTF file is read as its plain text.
namespace RosterFile {

struct Student
{
    QString first;
    QString last;
    QString uniqueID;
    QString password;
};

// The largest roster file read; a bigger one is refused before it is read.
inline constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
// The most characters a field holds, imported or typed: far beyond any name or
// identifier, and short enough for the names window to list and paint at once.
inline constexpr qsizetype maxFieldChars = 1000;

// The length of a field as the bound counts it: in characters (Unicode code points),
// so that an emoji or another character beyond the first 65,536 counts once, as the
// user counts it, though the text holds it in two units.
qsizetype fieldLength(QStringView field);
// Keeps a form's one-line field to the bound, typed or pasted: of what is put in, the
// characters beyond the bound are dropped from its end, as a field's own length limit
// (which counts units) does.
void boundField(QLineEdit *field);

// The student of one line (never empty: empty lines are skipped before). The
// names lose any control characters.
Student parseLine(const QString &line);
// The lines of a text, split at LF, CR or CR LF; empty lines are dropped.
QStringList splitLines(const QString &text);
// The text of a file's bytes: UTF-8 when they are UTF-8 (a byte-order mark
// dropped), else Windows-1252; nullopt for bytes that are no text (a NUL
// anywhere, or no UTF-8 and a control byte other than tab, CR and LF).
std::optional<QString> decode(const QByteArray &bytes);

// The outcome of reading a roster file: the lines, or the file error code that
// respondToErrors shows (1 not found, 2 not readable), or the file was too large,
// or it is no text (see decode), or the number (counted from 1 in the file) of the
// first line one of whose fields holds more than maxFieldChars.
struct Read
{
    QStringList lines;
    quint8 error = 0;
    bool tooLarge = false;
    bool notText = false;
    qsizetype longFieldLine = 0;
};
// Reads the file at path: RTF when its name ends in ".rtf" or it begins as RTF, else plain text.
Read readFile(const QString &path);

} // namespace RosterFile
