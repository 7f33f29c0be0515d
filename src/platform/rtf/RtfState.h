#pragma once

#include <QRgb>
#include <QString>
#include <QVarLengthArray>

// Where the text of the current group goes.
enum class RtfDestination : quint8 { Text, FontTable, ColorTable, Picture, Skip };

// The character and paragraph properties in force in one RTF group. Groups
// save and restore it, so it stays small and trivially copyable.
struct RtfState
{
    int font = -1;       // an \fN font number; -1 until one is named (the \deff font)
    int halfPoints = 24; // \fsN: the RTF default is 12 points
    int color = 0;       // \cfN colour table index; 0 is the automatic colour
    int codePage = 0;    // from the font's charset; 0 means the document's
    quint8 uc = 1;       // \ucN: fallback characters that follow each \uN
    quint8 align = 0;    // 0 left, 1 centre, 2 right, 3 justified
    RtfDestination dest = RtfDestination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // True when the two give text the same look.
    bool sameCharacterStyle(const RtfState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && color == o.color && bold == o.bold &&
               italic == o.italic && underline == o.underline;
    }
};

// One entry of \fonttbl.
struct RtfFont
{
    int number = -1;
    int codePage = 0; // 0: the document's
    QString name;
};

// The font and colour tables read so far, and the default font.
struct RtfTables
{
    QVarLengthArray<RtfFont, 8> fonts;
    QVarLengthArray<QRgb, 16> colors; // alpha 0 marks the automatic colour
    int defaultFont = 0;

    // The entry for font number n (the default font for -1); null when the table has none.
    const RtfFont *font(int n) const
    {
        if (n < 0)
            n = defaultFont;
        for (const RtfFont &f : fonts)
            if (f.number == n)
                return &f;
        return nullptr;
    }
};
