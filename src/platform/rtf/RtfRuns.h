#pragma once

#include "platform/rtf/RtfWriter.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// A styled text as paragraphs of characters, each character with the look it is
// shown in, read from RTF and written back without a QTextDocument. What it
// reads, and what it writes after a replacement, is exactly what going through a
// document would give; a text the document would take apart otherwise (one that
// holds a character which breaks a paragraph inside a run) is not read, and the
// caller takes the document's road.
class RtfRuns
{
public:
    // The runs of rtf, or nullopt when it is not RTF or a document must read it.
    static std::optional<RtfRuns> read(const QString &rtf);

    // Replaces every occurrence of find (ignoring case, a no-break space matching a blank)
    // within a paragraph by replace, in the look of the first character it replaces; the
    // search resumes after the inserted text, as QTextDocument::find and
    // QTextCursor::insertText do. False, with nothing changed, when find or replace holds
    // a character only a document can place (a paragraph break, a picture's place).
    bool replaceAll(const QString &find, const QString &replace);

    // The text as Rtf::fromDocument writes the document it stands for.
    QString toRtf() const;

private:
    friend class RtfRunSink;

    struct Piece
    {
        RtfRunStyle style;
        // A picture: its PNG or JPEG bytes, its pixel size and its shown size in pixels.
        bool picture = false;
        bool png = false;
        QByteArray data;
        QSize pixels;
        QSizeF shown;
    };
    struct Paragraph
    {
        int align = 0;
        QString text;       // a picture is U+FFFC
        QList<int> pieceOf; // the piece of each character of text
    };

    QList<Piece> m_pieces;
    QList<Paragraph> m_paragraphs{Paragraph()};
};
