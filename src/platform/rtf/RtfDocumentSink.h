#pragma once

#include "platform/rtf/RtfParser.h"

#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

// Builds a QTextDocument from what the reader hands over: runs of text in
// their character format, paragraphs with their alignment, and PNG or JPEG
// pictures kept byte for byte as the document's image resources.
class RtfDocumentSink
{
public:
    static constexpr bool kStyled = true;
    // Pictures larger than this on either side are dropped.
    static constexpr int kMaxPictureSide = 16384;

    RtfDocumentSink(QTextDocument &doc, const RtfTables &tables);

    // The pixel size of data when it is a PNG or JPEG picture a document takes (*png
    // tells which); an invalid size when it is not.
    static QSize pictureSize(const QByteArray &data, bool *png);

    void text(QStringView t, const RtfState &st);
    void character(QChar c, const RtfState &st) { text(QStringView(&c, 1), st); }
    void paragraph(const RtfState &st);
    void lineBreak(const RtfState &st) { character(QChar::LineSeparator, st); }
    void picture(const RtfPicture &pict, const RtfState &st);
    void finish(const RtfState &st);

private:
    void beginContent(const RtfState &st);
    void flush();
    QTextCharFormat charFormat(const RtfState &st) const;
    void applyAlignment(const RtfState &st);

    QTextDocument &m_doc;
    const RtfTables &m_tables;
    QTextCursor m_cursor;
    QString m_pending;
    QTextCharFormat m_format;
    RtfState m_formatState;
    bool m_haveFormat = false;
    bool m_pendingBlock = false; // a paragraph ended; the next content opens a new one
    bool m_blockEmpty = true;
};
