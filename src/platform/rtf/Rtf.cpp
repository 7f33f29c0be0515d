/*
 * Turns formatted text to and from RTF, whole strings or files at a time. Reading goes through
 * rtfBody, which finds where the RTF starts, and then one parser feeding a sink: plain text, a
 * blankness test or a QTextDocument. Writing walks the blocks and fragments of a document in
 * writeBody and hands paragraphs, styled runs and pictures to an RtfWriter, whose finishing call
 * gives a string, bytes or output to a device. Page geometry, where wanted, goes to the writer
 * before the body.
 */
#include "platform/rtf/Rtf.h"

#include "platform/rtf/RtfDocumentSink.h"
#include "platform/rtf/RtfParser.h"
#include "platform/rtf/RtfTextSink.h"
#include "platform/rtf/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace Rtf {

namespace {

// What a run's format leaves unset comes from the document's default font
// where that was set, and from the system's default style otherwise.
struct Defaults
{
    QString family;
    int halfPoints = defaultPointSize * 2;

    explicit Defaults(const QTextDocument &doc)
    {
        const QFont f = doc.defaultFont();
        // The mask tells which attributes were set on the font itself, so a value merely inherited
        // from the system does not count.
        const auto mask = f.resolveMask();
        family = (mask & (QFont::FamilyResolved | QFont::FamiliesResolved)) && !f.family().isEmpty()
                     ? f.family()
                     : defaultFontFamily();
        // A font sized in pixels reports a point size of -1; the built-in size then stays.
        if ((mask & QFont::SizeResolved) && f.pointSizeF() > 0)
            halfPoints = qRound(f.pointSizeF() * 2);
    }
};

int halfPointsOf(qreal points)
{
    return qBound(1, qRound(points * 2), 3276);
}

RtfRunStyle styleOf(const QTextCharFormat &f, const Defaults &d)
{
    RtfRunStyle s;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.constFirst().isEmpty())
        s.family = families.constFirst();
    else
        s.family = d.family;
    s.halfPoints = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? halfPointsOf(f.fontPointSize())
                                                                                      : d.halfPoints;
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.color = f.foreground().color().rgb();
    // Weight becomes on or off: DemiBold and above count as bold, Medium does not.
    s.bold = f.fontWeight() > QFont::Medium;
    s.italic = f.fontItalic();
    const QTextCharFormat::UnderlineStyle u = f.underlineStyle();
    // Wavy, dotted and dashed lines all become a plain underline; the spelling checker's mark is
    // no formatting and is left out.
    s.underline = f.fontUnderline() || (u != QTextCharFormat::NoUnderline && u != QTextCharFormat::SpellCheckUnderline);
    return s;
}

// The paragraph alignment as the number the writer takes: 0 left, 1 centred, 2 right, 3 justified.
// Vertical flags are masked off first.
int alignOf(const QTextBlockFormat &bf)
{
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return 1;
    if (a & Qt::AlignJustify)
        return 3;
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) // our documents are written left to right
        return 2;
    return 0;
}

// Writes the picture an image run names, when the document holds its bytes or image.
void writeImage(RtfWriter &w, const QTextDocument &doc, const QTextImageFormat &img)
{
    const QVariant res = doc.resource(QTextDocument::ImageResource, QUrl(img.name()));
    QByteArray data;
    // Bytes kept on the format win over the resource, so they go out as they are, without being
    // encoded again.
    if (img.hasProperty(pictureBytesProperty)) {
        data = img.property(pictureBytesProperty).toByteArray();
    } else if (res.typeId() == QMetaType::QByteArray) {
        data = res.toByteArray();
    } else {
        QImage image;
        if (res.typeId() == QMetaType::QImage)
            image = res.value<QImage>();
        else if (res.typeId() == QMetaType::QPixmap)
            image = res.value<QPixmap>().toImage();
        // With neither bytes nor an image to be had, the picture is left out and the text around
        // it goes on.
        if (image.isNull())
            return;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // The leading bytes decide the format; data that is neither PNG nor JPEG is not written.
    const bool png = data.startsWith("\x89PNG");
    if (!png && !data.startsWith("\xff\xd8\xff"))
        return;
    QBuffer buffer(&data);
    QImageReader reader(&buffer, png ? "png" : "jpeg");
    // The signature names the format: no other image plugin needs to be loaded to ask.
    reader.setAutoDetectImageFormat(false);
    const QSize pixels = reader.size();
    if (!pixels.isValid())
        return;
    // Each side falls back to the pixel size on its own.
    const QSizeF shown(img.width() > 0 ? img.width() : pixels.width(),
                       img.height() > 0 ? img.height() : pixels.height());
    w.picture(data, png, pixels, shown);
}

} // namespace

QString defaultFontFamily()
{
    return QStringLiteral("Lucida Grande");
}

namespace {

// The RTF text from its opening brace; empty when text is not RTF.
QStringView rtfBody(QStringView text)
{
    // Leading white space is allowed. The result is a view into the caller's text, which must
    // outlive it.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    text = text.sliced(i);
    return text.startsWith(QLatin1StringView("{\\rtf")) ? text : QStringView();
}

} // namespace

bool isRtf(QStringView text)
{
    return !rtfBody(text).isEmpty();
}

QString plainText(const QString &rtf)
{
    const QStringView body = rtfBody(rtf);
    // Text that is not RTF is already plain and comes back unchanged.
    if (body.isEmpty())
        return rtf;
    RtfTables tables;
    RtfTextSink sink(body.size()); // never more characters out than in
    RtfParser<RtfTextSink> parser(body, sink, tables);
    parser.run();
    return sink.take();
}

bool isBlank(const QString &rtf)
{
    const QStringView body = rtfBody(rtf);
    if (body.isEmpty())
        return QStringView(rtf).trimmed().isEmpty();
    RtfTables tables;
    RtfBlankSink sink;
    RtfParser<RtfBlankSink> parser(body, sink, tables);
    parser.run();
    return sink.blank();
}

bool toDocument(const QString &rtf, QTextDocument &doc)
{
    // Cleared before the check, so a false return leaves the document empty.
    doc.clear();
    const QStringView body = rtfBody(rtf);
    if (body.isEmpty())
        return false;
    const bool undo = doc.isUndoRedoEnabled();
    // Filling the document is not recorded as an undo step; the caller's setting is put back at
    // the end.
    doc.setUndoRedoEnabled(false);
    RtfTables tables;
    // One edit block: no cursor lays the document out while it is being filled.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    RtfDocumentSink sink(doc, tables);
    RtfParser<RtfDocumentSink> parser(body, sink, tables);
    parser.run();
    edit.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    return true;
}

namespace {

// An empty block still writes its paragraph, which keeps blank lines.
void writeBody(RtfWriter &w, const QTextDocument &doc, const Defaults &defaults)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        w.beginParagraph(alignOf(block.blockFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                // The document joins a picture placed twice side by side into one
                // fragment: each of its characters is a picture of its own.
                for (int i = 0; i < frag.length(); ++i)
                    writeImage(w, doc, f.toImageFormat());
                continue;
            }
            w.text(frag.text(), styleOf(f, defaults));
        }
        w.endParagraph();
    }
}

// A twip is 1/1440 inch: 8.5 inches gives 12240.
int twips(qreal inches)
{
    return qRound(inches * 1440);
}

} // namespace

QString fromDocument(const QTextDocument &doc)
{
    const Defaults defaults(doc);
    RtfWriter w(defaults.family);
    writeBody(w, doc, defaults);
    return w.finish();
}

void replaceInDocument(QTextDocument &doc, const QString &find, const QString &replace)
{
    if (find.isEmpty())
        return;
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    // One edit block: the cursors then never lay the document out.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    QTextCursor at(&doc);
    for (;;) {
        // No find flags are given, so case is ignored; a match does not span two blocks.
        QTextCursor hit = doc.find(find, at);
        if (hit.isNull())
            break;
        QTextCursor first(&doc);
        // A cursor's charFormat is that of the character before it. For a match starting at 4,
        // position 5 gives the format of the match's first character, which the replacement takes
        // on.
        first.setPosition(hit.selectionStart() + 1);
        hit.insertText(replace, first.charFormat());
        // The search resumes after the inserted text, so replacing "a" with "aa" ends instead of
        // matching its own output.
        at = hit;
    }
    edit.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

QString fromDocument(const QTextDocument &doc, const PageGeometry &page)
{
    // Latin-1 maps each byte to the character of the same value, so the string holds the file's
    // bytes one for one.
    return QString::fromLatin1(fileBytes(doc, page));
}

namespace {
// Leaves the writer unfinished: the caller picks whether the result is gathered as bytes or
// written to a device.
RtfWriter pageWriter(const QTextDocument &doc, const PageGeometry &page)
{
    const Defaults defaults(doc);
    RtfWriter w(defaults.family);
    w.pageGeometry(twips(page.width), twips(page.height), twips(page.left), twips(page.right), twips(page.top),
                   twips(page.bottom));
    writeBody(w, doc, defaults);
    return w;
}
} // namespace

QByteArray fileBytes(const QTextDocument &doc, const PageGeometry &page)
{
    return pageWriter(doc, page).finishBytes();
}

bool writeFile(const QTextDocument &doc, const PageGeometry &page, QIODevice &out)
{
    return pageWriter(doc, page).writeTo(out);
}

QString fromPlainText(const QString &text)
{
    RtfWriter w(defaultFontFamily());
    RtfRunStyle style;
    style.family = defaultFontFamily();
    qsizetype start = 0;
    for (;;) {
        // Each break ends a paragraph, so "a\n" gives "a" and an empty one, and empty text gives a
        // single empty paragraph.
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        w.beginParagraph(0);
        w.text(QStringView(text).sliced(start, end - start), style);
        w.endParagraph();
        if (end >= text.size())
            break;
        start = end + 1;
        // A carriage return and line feed together are one break: in "a\r\nb" the next paragraph
        // starts at 3, not 2.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
    return w.finish();
}

} // namespace Rtf
