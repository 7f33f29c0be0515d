#pragma once

#include "platform/rtf/RtfParser.h"

#include <QString>

// Gathers only the characters of an RTF text: one "\n" between paragraphs,
// "\n" for a line break, nothing for pictures. A final paragraph mark ends the
// last paragraph and adds no empty one, as in the document reader.
class RtfTextSink
{
public:
    static constexpr bool kStyled = false;

    explicit RtfTextSink(qsizetype sizeHint) { m_out.reserve(sizeHint); }

    void text(QStringView t, const RtfState &)
    {
        breakIfPending();
        m_out.append(t);
    }
    void character(QChar c, const RtfState &)
    {
        breakIfPending();
        m_out.append(c);
    }
    void paragraph(const RtfState &)
    {
        breakIfPending();
        m_pendingBreak = true;
    }
    void lineBreak(const RtfState &)
    {
        breakIfPending();
        m_out.append(u'\n');
    }
    void picture(const RtfPicture &, const RtfState &) {}
    void finish(const RtfState &) {}

    QString take() { return std::move(m_out); }

private:
    void breakIfPending()
    {
        if (m_pendingBreak) {
            m_out.append(u'\n');
            m_pendingBreak = false;
        }
    }

    QString m_out;
    bool m_pendingBreak = false;
};

// Sees only whether an RTF text has a character that is not white space, and
// stops the reading at the first one: what plainText's trimmed() would leave.
class RtfBlankSink
{
public:
    static constexpr bool kStyled = false;

    void text(QStringView t, const RtfState &)
    {
        for (QChar c : t)
            if (!c.isSpace()) {
                m_found = true;
                return;
            }
    }
    void character(QChar c, const RtfState &) { m_found = m_found || !c.isSpace(); }
    void paragraph(const RtfState &) {}
    void lineBreak(const RtfState &) {}
    void picture(const RtfPicture &, const RtfState &) {}
    void finish(const RtfState &) {}

    bool enough() const { return m_found; }
    bool blank() const { return !m_found; }

private:
    bool m_found = false;
};
