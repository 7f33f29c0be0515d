// ctest: busy
#include "support/TestBase.h"

#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// One run of a document as the tests compare it.
struct Run
{
    QString text;
    // The first family the format names, empty when it names none.
    QString family;
    qreal points = 0;
    QRgb color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const Run &o) const = default;
};

// Gives one entry per fragment. Paragraph ends leave no trace and an empty paragraph gives no
// entry, so tests that care about paragraphs compare blockCount as well.
QList<Run> runsOf(const QTextDocument &doc)
{
    QList<Run> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList fams = f.fontFamilies().toStringList();
            runs.append({it.fragment().text(), fams.value(0), f.fontPointSize(), f.foreground().color().rgb(),
                         f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline()});
        }
    }
    return runs;
}

// Makes one string of the runs so that a failed comparison shows them. A bold red run reads
// "[bold|Times New Roman|18|#ff0000|b]".
QString describe(const QList<Run> &runs)
{
    QStringList out;
    for (const Run &r : runs)
        out << QStringLiteral("[%1|%2|%3|%4|%5%6%7]")
                   .arg(r.text, r.family)
                   .arg(r.points)
                   .arg(QColor(r.color).name())
                   .arg(r.bold ? "b" : "")
                   .arg(r.italic ? "i" : "")
                   .arg(r.underline ? "u" : "");
    return out.join(QLatin1Char(' '));
}

// Encodes a picture of one flat colour in memory. The format argument decides the encoder, so the
// same helper also supplies JPEG bytes.
QByteArray pngBytes(int w, int h, const char *format = "PNG")
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(10, 120, 200));
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return data;
}

// What another reader makes of our RTF: unrtf's plain text, past its banner.
// It shows every \uN by its "?" fallback; runs of blanks are folded, as the two
// readers lay out tabs and line ends differently.
QString unrtfText(const QString &rtf)
{
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("<no temp file>");
    // Latin-1 loses nothing here, as the writer puts out seven-bit characters.
    file.write(rtf.toLatin1());
    // Closing flushes the text before unrtf opens the file by name; the file itself stays until
    // the QTemporaryFile object goes.
    file.close();
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file.fileName()});
    // Failures come back as a text in angle brackets, so the caller's comparison fails and shows
    // the reason.
    if (!p.waitForFinished(20000))
        return QStringLiteral("<unrtf did not finish>");
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    const qsizetype banner = out.indexOf(QLatin1StringView("-----------------\n"));
    // Skips the dashes and line end that were searched for; without a banner the whole output is
    // used.
    return (banner < 0 ? out : out.mid(banner + 18)).simplified();
}

// The text as a reader that knows no \uN shows it.
QString withFallbacks(QString text)
{
    for (QChar &c : text)
        if (c.unicode() >= 0x80)
            c = u'?';
    return text.simplified();
}

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainTextOfForeignRtf_data();
    void plainTextOfForeignRtf();
    void blankAsThePlainTextTrimmed_data();
    void blankAsThePlainTextTrimmed();
    void codePagesOtherThanBuiltIn();
    void stylesAsWordProcessorsWriteThem();
    void styledRunsSurviveWriteAndRead();
    void writerIsStableAndSevenBit();
    void readWriteIsFixedPoint();
    void anotherReaderAgreesWithWriter_data();
    void anotherReaderAgreesWithWriter();
    void plainTextRoundTrip_data();
    void plainTextRoundTrip();
    void picturesAreKeptByteForByte();
    void hostileInputIsBounded_data();
    void hostileInputIsBounded();
};

void TestRtf::plainTextOfForeignRtf_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("expected");

    // Leaves the outermost group open, so a row that uses it must supply the closing brace itself.
    const QString hdr =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}"
                       "{\\f1\\froman\\fcharset0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}\n");

    // Text without an RTF header is passed through as it is, braces and backslash included.
    QTest::newRow("not rtf is unchanged") << QStringLiteral("just {text}\\") << QStringLiteral("just {text}\\");
    // \par ends a paragraph, so the last one does not open an empty third line; the line ends in
    // the source are dropped.
    QTest::newRow("paragraphs, final mark adds nothing")
        << hdr + "\\pard\\f0\\fs24 one\\par\ntwo\\par\n}" << QStringLiteral("one\ntwo");
    QTest::newRow("empty paragraph kept") << hdr + "a\\par\\par b}" << QStringLiteral("a\n\nb");
    QTest::newRow("line and tab") << hdr + "a\\line b\\tab c}" << QStringLiteral("a\nb\tc");
    QTest::newRow("source line ends are not text") << hdr + "one\r\ntwo\n three}" << QStringLiteral("onetwo three");
    QTest::newRow("escapes") << hdr + "\\{x\\} \\\\ y}" << QStringLiteral("{x} \\ y");
    QTest::newRow("special symbols")
        << hdr + "a\\~b\\-c\\_d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}"
        << QStringLiteral("a\u00A0b\u00ADc\u2011d\u2014\u2013\u2022\u2018\u2019\u201C\u201D");
    // Bytes 80, 93 and 94 are the euro sign and curly quotes in cp1252 but control codes in
    // Latin-1, so a plain byte-to-character copy would fail here.
    QTest::newRow("cp1252 hex") << hdr + "caf\\'e9 \\'80 \\'93q\\'94 na\\'efve}"
                                << QStringLiteral("caf\u00E9 \u20AC \u201Cq\u201D na\u00EFve");
    QTest::newRow("mac roman hex")
        << QStringLiteral("{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil Geneva;}}\\f0 caf\\'8e \\'db \\'d2x\\'d3 \\'a5}")
        << QStringLiteral("caf\u00E9 \u20AC \u201Cx\u201D \u2022");
    QTest::newRow("ansicpg10000 is mac roman")
        << QStringLiteral("{\\rtf1\\ansi\\ansicpg10000 \\'8a\\'9a}") << QStringLiteral("\u00E4\u00F6");
    QTest::newRow("unicode with one fallback")
        << hdr + "\\uc1 \\u8364?uro \\u-3913?x}" << QStringLiteral("\u20ACuro \uF0B7x");
    QTest::newRow("unicode with hex fallback, uc2")
        << hdr + "{\\uc2 \\u233\\'65\\'65x}\\u233\\'65y}" << QStringLiteral("\u00E9x\u00E9y");
    QTest::newRow("uc0 has no fallback") << hdr + "\\uc0\\u1046\\u1046 z}" << QStringLiteral("\u0416\u0416z");
    // -10179 and -8704 are D83D and DE00, the two halves of U+1F600; they must join although each
    // has its own fallback between them.
    QTest::newRow("surrogate pair") << hdr + "\\u-10179?\\u-8704?!}" << QStringLiteral("\U0001F600!");
    // Three fallback characters are announced but the group closes first, so the skipping must
    // stop there and leave "abc" alone.
    QTest::newRow("fallback skip ends at group") << hdr + "{\\uc3\\u20013}abc}" << QStringLiteral("\u4E2Dabc");
    QTest::newRow("nested groups restore state") << hdr + "a{\\b b{\\i c}d}e}" << QStringLiteral("abcde");
    // \* marks a group that may be skipped when its word is unknown; \info, \stylesheet, \header
    // and \footnote carry no such mark and must be known to the reader.
    QTest::newRow("destinations are skipped")
        << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1 Heading 1;}}"
                          "{\\info{\\title A title}{\\author Someone}}{\\*\\generator Writer 1.0;}"
                          "{\\*\\expandedcolortbl;;}{\\*\\unknownthing with {nested} text}"
                          "{\\header header text}{\\footnote note}text}")
        << QStringLiteral("text");
    QTest::newRow("field result is read, instruction is not")
        << hdr + "see {\\field{\\*\\fldinst{HYPERLINK \"http://x.example/\"}}{\\fldrslt{\\ul link}}} now}"
        << QStringLiteral("see link now");
    QTest::newRow("pictures give no text")
        << hdr + "a{\\*\\shppict{\\pict\\pngblip\\picw1\\pich1 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}"
        << QStringLiteral("ab");
    // The five bytes after "\bin5 " are }}{\} and are raw data; the brace after them closes the
    // group. Counting them as syntax would end the document early.
    QTest::newRow("bin data is passed over")
        << hdr + "a{\\*\\blob\\bin5 }}{\\}}b{\\pict\\bin3 {{{}c}" << QStringLiteral("abc");
    // A backslash before a line end stands for \par here, and the font table lists its fonts
    // without a group around each.
    QTest::newRow("cocoa line ends are paragraphs")
        << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
                          "\\pard\\tx560\\pardirnatural\\partightenfactor0\n\n\\f0\\fs24 \\cf0 one\\\ntwo}")
        << QStringLiteral("one\ntwo");
    QTest::newRow("leading blanks before rtf") << QStringLiteral("  \n{\\rtf1 x}") << QStringLiteral("x");
    // Of the two spaces after \b0 the first ends the control word and the second is text.
    QTest::newRow("control word delimiter space is eaten")
        << hdr + "\\b bold\\b0  plain}" << QStringLiteral("bold plain");
    // A dash belongs to the control word only when digits follow; here it is text.
    QTest::newRow("dash after word is text") << hdr + "a\\b- b}" << QStringLiteral("a- b");
    QTest::newRow("words of more than eight letters")
        << hdr + "{\\listoverridetable{x}}a\\ldblquote{\\ulthdashdd b}\\rdblquote}" << QStringLiteral("a\u201Cb\u201D");
    // Control words must match in full and in case: \parx, \PAR and \pardx break no paragraph, and
    // the unknown words disappear without leaving text.
    QTest::newRow("words that only begin as known ones do")
        << hdr + "a\\pa\\parx\\PAR\\ulnonex b\\pardx\\ucx c}" << QStringLiteral("abc");
}

void TestRtf::plainTextOfForeignRtf()
{
    QFETCH(QString, rtf);
    QFETCH(QString, expected);
    QCOMPARE(Rtf::plainText(rtf), expected);
    // Every row also holds isBlank to the meaning of plainText, trimmed.
    QCOMPARE(Rtf::isBlank(rtf), expected.trimmed().isEmpty());
    // Text that is no RTF was passed through above and has no document form to compare.
    if (!Rtf::isRtf(rtf))
        return;
    // The document reader sees the same characters (QTextDocument's plain text turns
    // no-break spaces into spaces and line separators into line ends).
    QTextDocument doc;
    QVERIFY(Rtf::toDocument(rtf, doc));
    QString fromDoc = doc.toRawText();
    fromDoc.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    QCOMPARE(fromDoc, expected);
}

// A question is empty when its text holds nothing but white space, however the RTF writes it.
void TestRtf::blankAsThePlainTextTrimmed_data()
{
    // There is no column for the expected result: plainText is the reference, so a new row needs
    // nothing but its RTF.
    QTest::addColumn<QString>("rtf");
    const QString hdr =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0\\fs24 ");
    QTest::newRow("nothing") << QString();
    QTest::newRow("plain blanks") << QStringLiteral(" \t\n ");
    QTest::newRow("plain text") << QStringLiteral("  a ");
    QTest::newRow("header only") << hdr + "}";
    QTest::newRow("paragraphs, lines, tabs") << hdr + "\\par \\line\\tab   \\par}";
    QTest::newRow("no-break space escapes") << hdr + "\\~\\'a0\\u160?\\u8239?}";
    QTest::newRow("hex escape of a letter") << hdr + "\\par \\'e9}";
    QTest::newRow("unicode escape of a letter") << hdr + "  \\u1046?}";
    QTest::newRow("zero-width space is no white space") << hdr + "\\u8203?}";
    QTest::newRow("fallback of a blank escape is dropped") << hdr + "\\uc1\\u160x}";
    QTest::newRow("text only in a skipped group") << hdr + "{\\*\\generator Writer;}{\\info{\\title T}}}";
    QTest::newRow("a picture only") << hdr + "{\\pict\\pngblip\\picw1\\pich1 89504e47}}";
    QTest::newRow("text after a stray closing brace") << hdr + "}} x";
    // The one visible character comes last, so a scan that gives up early would call this blank.
    QTest::newRow("last character") << hdr + "\\par\\par\\par .}";
}

void TestRtf::blankAsThePlainTextTrimmed()
{
    QFETCH(QString, rtf);
    QCOMPARE(Rtf::isBlank(rtf), Rtf::plainText(rtf).trimmed().isEmpty());
}

void TestRtf::codePagesOtherThanBuiltIn()
{
    // Which converters exist depends on how Qt was built. Without windows-1251 the whole test is
    // skipped; without Shift_JIS only the last comparison is.
    if (!QStringDecoder("windows-1251").isValid())
        QSKIP("Qt has no converter for windows-1251 here");
    // Cyrillic through a font's charset, Windows-1251 through the document code page.
    const QString byFont = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset204 Arial;}}"
        "\\f0 caf\\'e9 {\\f1 \\'cf\\'f0\\'e8}}");
    // \fcharset204 of font 1 overrides the document's code page for the bytes in its group, while
    // \'e9 in font 0 is still read as cp1252.
    QCOMPARE(Rtf::plainText(byFont), QStringLiteral("caf\u00E9 \u041F\u0440\u0438"));
    QCOMPARE(Rtf::plainText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1251 \\'cf}")), QStringLiteral("\u041F"));
    // Each character takes two hex escapes here, 93 fa and 96 7b, so bytes must be gathered before
    // they are decoded; one at a time they would give four wrong characters.
    if (QStringDecoder("Shift_JIS").isValid())
        QCOMPARE(Rtf::plainText(QStringLiteral("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}")),
                 QStringLiteral("\u65E5\u672C"));
}

void TestRtf::stylesAsWordProcessorsWriteThem()
{
    // The shape Word and TextEdit give: tables first, \plain and \pard resets, runs in groups.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Lucida Grande;}"
        "{\\f1\\froman\\fcharset0{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f2\\fnil\\fcharset0 Some Font Nobody Has;}}\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\n"
        "{\\stylesheet{ Normal;}}\\viewkind4\\uc1\\pard\\qc\\f0\\fs24 Title\\par\n"
        "\\pard\\plain\\f1\\fs36\\cf1 big {\\b bold}{\\i\\cf2  it}\\ul  under\\ulnone\\par\n"
        "\\pard\\qr\\f2\\fs20\\b\\i\\ul all\\b0\\i0\\ul0  none\\par\n}");
    QTextDocument doc;
    QVERIFY(Rtf::toDocument(rtf, doc));
    const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), green = qRgb(0, 128, 0);
    const QString lg = QStringLiteral("Lucida Grande"), tnr = QStringLiteral("Times New Roman"),
                  odd = QStringLiteral("Some Font Nobody Has");
    // \fs counts half points, so 24, 36 and 20 give 12, 18 and 10. The closing brace ends bold and
    // green, which makes " under" plain red again, and the last paragraph is still red because
    // \pard resets the paragraph but not the characters. The font nobody has keeps its name.
    const QList<Run> expected = {
        {QStringLiteral("Title"), lg, 12, black, false, false, false},
        {QStringLiteral("big "), tnr, 18, red, false, false, false},
        {QStringLiteral("bold"), tnr, 18, red, true, false, false},
        {QStringLiteral(" it"), tnr, 18, green, false, true, false},
        {QStringLiteral(" under"), tnr, 18, red, false, false, true},
        {QStringLiteral("all"), odd, 10, red, true, true, true},
        {QStringLiteral(" none"), odd, 10, red, false, false, false},
    };
    QCOMPARE(describe(runsOf(doc)), describe(expected));
    // The \par at the very end opens no fourth paragraph.
    QCOMPARE(doc.blockCount(), 3);
    QCOMPARE(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The second paragraph is back at the left because \pard cleared the \qc of the first.
    QCOMPARE(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void TestRtf::styledRunsSurviveWriteAndRead()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    auto fmt = [](const QString &family, qreal pt, QColor color, bool b, bool i, bool u) {
        QTextCharFormat f;
        f.setFontFamilies({family});
        f.setFontPointSize(pt);
        f.setForeground(color);
        f.setFontWeight(b ? QFont::Bold : QFont::Normal);
        f.setFontItalic(i);
        f.setFontUnderline(u);
        return f;
    };
    c.insertText(QStringLiteral("Plain "), fmt(QStringLiteral("Lucida Grande"), 12, Qt::black, false, false, false));
    c.insertText(QStringLiteral("bold{}\\ "), fmt(QStringLiteral("Helvetica"), 14, Qt::red, true, false, false));
    // 9.5 points is an odd number of half points (19), so rounding to whole points on the way
    // would show.
    c.insertText(QStringLiteral("\u00FCber \u4E2D "),
                 fmt(QStringLiteral("Courier"), 9.5, QColor(1, 2, 3), false, true, true));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    // A semicolon ends a name in the font table, so one inside the family name must be written in
    // a way that does not cut it short; the accent needs an escape there as well.
    c.insertText(QStringLiteral("semi;colon\tfont"),
                 fmt(QStringLiteral("Odd;Name \u00E9"), 30, Qt::blue, true, true, true));
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    // The last paragraph stays empty on purpose: it has no run to carry it, yet its existence and
    // its alignment must survive.
    c.insertBlock(justified);

    const QString rtf = Rtf::fromDocument(doc);
    QTextDocument back;
    QVERIFY(Rtf::toDocument(rtf, back));
    QCOMPARE(describe(runsOf(back)), describe(runsOf(doc)));
    QCOMPARE(back.blockCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(back.findBlockByNumber(i).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 doc.findBlockByNumber(i).blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    QCOMPARE(Rtf::plainText(rtf), doc.toRawText().replace(QChar::ParagraphSeparator, u'\n'));

    // Runs that name nothing are written in the document's default font when one was set,
    // and in the system's default style when not.
    QTextDocument bare;
    bare.setPlainText(QStringLiteral("x"));
    QTextDocument bareBack;
    Rtf::toDocument(Rtf::fromDocument(bare), bareBack);
    QCOMPARE(describe(runsOf(bareBack)),
             describe({{QStringLiteral("x"), Rtf::defaultFontFamily(), 12, qRgb(0, 0, 0)}}));
    // The default font belongs to the document and not to the run's format, so Palatino at 15 can
    // reach the output only if the writer looks there.
    bare.setDefaultFont(QFont(QStringLiteral("Palatino"), 15));
    Rtf::toDocument(Rtf::fromDocument(bare), bareBack);
    QCOMPARE(describe(runsOf(bareBack)),
             describe({{QStringLiteral("x"), QStringLiteral("Palatino"), 15, qRgb(0, 0, 0)}}));
}

void TestRtf::writerIsStableAndSevenBit()
{
    QTextDocument doc;
    // Covers a Latin-1 letter, a character beyond it, a surrogate pair and U+FFFD, whose number
    // does not fit a signed 16-bit value.
    doc.setPlainText(QStringLiteral("caf\u00E9 \u20AC \U0001F600 \uFFFD end\nline two"));
    const QString a = Rtf::fromDocument(doc);
    QCOMPARE(Rtf::fromDocument(doc), a);
    // The line end is the one control character allowed in the output.
    for (QChar ch : a)
        QVERIFY2(ch.unicode() < 0x80 && (ch.unicode() >= 0x20 || ch == u'\n'), qPrintable(a));
    QVERIFY(a.contains(QLatin1StringView("\\uc1")));
    QVERIFY(a.contains(QLatin1StringView("caf\\u233?")));
    QVERIFY(a.contains(QLatin1StringView("\\u-10179?\\u-8704?")));
    // U+FFFD is 65533, written as 65533 - 65536 = -3.
    QVERIFY(a.contains(QLatin1StringView("\\u-3?")));
    QCOMPARE(Rtf::plainText(a), doc.toPlainText());
}

void TestRtf::readWriteIsFixedPoint()
{
    // Foreign RTF: the first write settles it; writing what we read again changes nothing.
    const QStringList samples = {
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}"
                       "{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs20 a{\\b\\f1 b}\\cf1 c\\par\\qc d\\par\\par}"),
        QStringLiteral("{\\rtf1 no tables \\b at all\\par}"),
        QStringLiteral("{\\rtf1\\mac{\\fonttbl\\f0\\fnil Geneva;\\f1\\fnil Monaco;}\\f1 \\'8e\\tab\\line x}"),
        Rtf::fromPlainText(QStringLiteral("two\n\nlines\n")),
    };
    for (const QString &rtf : samples) {
        QTextDocument d1, d2;
        QVERIFY(Rtf::toDocument(rtf, d1));
        const QString w1 = Rtf::fromDocument(d1);
        QVERIFY(Rtf::toDocument(w1, d2));
        // Compares the second writing with the first, not with the sample: foreign RTF may be laid
        // out differently, but our own output has to stay as it is.
        QCOMPARE(Rtf::fromDocument(d2), w1);
        // Settling may change the form but must not lose text.
        QCOMPARE(Rtf::plainText(w1), Rtf::plainText(rtf));
    }
}

void TestRtf::anotherReaderAgreesWithWriter_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("Which planet is largest?\nJupiter");
    QTest::newRow("specials") << QStringLiteral("braces {x} and back\\slash\tand tab");
    QTest::newRow("accents and symbols") << QStringLiteral("Caf\u00E9 co\u00FBte 5 \u20AC \u2014 \u201Cquoted\u201D");
    QTest::newRow("greek and cyrillic") << QStringLiteral("\u03B1\u03B2\u03B3 \u0416\u0443\u043A");
}

void TestRtf::anotherReaderAgreesWithWriter()
{
    QFETCH(QString, text);
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    // Splitting at the middle puts the change to bold red inside the text, so the writer has to
    // emit formatting between characters that the other reader must not show as text.
    const qsizetype half = text.size() / 2;
    c.insertText(text.left(half));
    c.insertText(text.mid(half), bold);
    const QString rtf = Rtf::fromDocument(doc);
    QCOMPARE(unrtfText(rtf), withFallbacks(doc.toPlainText()));
}

void TestRtf::plainTextRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("hello");
    // The last line end must be kept, although a closing \par adds none when read, so the writer
    // has to express the empty paragraph after it.
    QTest::newRow("trailing line end") << QStringLiteral("a\n");
    QTest::newRow("blank lines") << QStringLiteral("\n\na\n\n");
    // fromPlainText must escape text that looks like RTF and not take it for finished RTF.
    QTest::newRow("rtf-looking text") << QStringLiteral("{\\rtf1 not really}");
    QTest::newRow("everything") << QStringLiteral("t\u00E4b\tx {}\\ \u20AC\U0001F600 \u00A0");
}

void TestRtf::plainTextRoundTrip()
{
    QFETCH(QString, text);
    const QString rtf = Rtf::fromPlainText(text);
    // Holds for the empty text too: it still gets a header that isRtf accepts.
    QVERIFY(Rtf::isRtf(rtf));
    QCOMPARE(Rtf::plainText(rtf), text);
    QTextDocument doc;
    doc.setPlainText(text);
    // Both ways from plain text to RTF must give the same string, so either can be used without
    // stored text differing.
    QCOMPARE(Rtf::fromDocument(doc), rtf);
    QCOMPARE(Rtf::fromPlainText(QString(text).replace(u'\n', QStringLiteral("\r\n"))), rtf);
}

void TestRtf::picturesAreKeptByteForByte()
{
    const QByteArray png = pngBytes(4, 3);
    const QByteArray jpeg = pngBytes(5, 2, "JPEG");
    // Checks the test's own material: without an encoder for a format its bytes would be empty and
    // the cases below would prove nothing.
    QVERIFY(png.startsWith("\x89PNG") && jpeg.startsWith("\xff\xd8"));
    // \bin gives the number of raw bytes that follow its one delimiter space, so the count must be
    // exact.
    QString bin = QStringLiteral("{\\pict\\jpegblip\\bin") + QString::number(jpeg.size()) + u' ';
    // fromLatin1 turns each byte into one character of the same value, which lets raw JPEG data
    // travel in a QString.
    bin += QString::fromLatin1(jpeg) + u'}';
    // As Word writes it: \shppict with the PNG (goal size in twips, scaled), a metafile fallback beside it.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}}}\\pngblip"
                                       "\\picw4\\pich3\\picwgoal600\\pichgoal450\\picscalex50\\picscaley200\n") +
                        QString::fromLatin1(png.toHex()) +
                        QStringLiteral("}}{\\nonshppict{\\pict\\wmetafile8 0100ff}}b") + bin +
                        QStringLiteral("{\\pict\\pngblip 0102030405}c}");

    QTextDocument doc;
    QVERIFY(Rtf::toDocument(rtf, doc));
    QList<QTextImageFormat> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images << it.fragment().charFormat().toImageFormat();
    QCOMPARE(images.size(), 2); // the metafile and the bytes that are no picture are left out
    QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(images[0].name())).toByteArray(), png);
    QCOMPARE(images[0].width(), 20.0); // 600 twips at 50 %
    // 15 twips make one pixel at 96 dpi: 450 twips are 30 pixels, and 200 % makes 60. In the same
    // way the width is 600 / 15 = 40, halved to 20.
    QCOMPARE(images[0].height(), 60.0);
    QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(images[1].name())).toByteArray(), jpeg);
    // Pictures leave no mark in plainText, whereas a document's raw text has U+FFFC in their
    // place.
    QCOMPARE(Rtf::plainText(rtf), QStringLiteral("abc"));

    const QString written = Rtf::fromDocument(doc);
    // These 64 digits are the first 32 bytes; the writer breaks the line after 64 bytes, so they
    // stand on one line and can be searched for.
    QVERIFY(written.contains(QString::fromLatin1(png.toHex().left(64))));
    QTextDocument back;
    QVERIFY(Rtf::toDocument(written, back));
    QCOMPARE(Rtf::fromDocument(back), written);

    // The same picture twice side by side is two pictures, written and read back.
    const QString pict = QStringLiteral("{\\pict\\pngblip\\picw4\\pich3 ") + QString::fromLatin1(png.toHex()) + u'}';
    QTextDocument twice;
    QVERIFY(Rtf::toDocument(QStringLiteral("{\\rtf1\\ansi a") + pict + pict + QStringLiteral("b}"), twice));
    QTextDocument twiceBack;
    QVERIFY(Rtf::toDocument(Rtf::fromDocument(twice), twiceBack));
    // Neighbours of equal format can reach the writer as a single fragment holding two U+FFFC, so
    // it has to count characters, not fragments.
    QCOMPARE(twiceBack.toRawText(), QStringLiteral("a\uFFFC\uFFFCb"));

    // A picture of many runs of hex is written in lines of 64 bytes throughout, the
    // same by every road: whole, as a file's bytes and piece by piece to a device.
    QImage noise(300, 300, QImage::Format_RGB32);
    // The fixed seed gives the same noise on each run. Noise hardly compresses: 300 x 300 pixels
    // of three bytes are 270000 bytes, enough to pass the size check below.
    QRandomGenerator noiseFrom(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, 0xff000000u | noiseFrom.generate());
    QByteArray big;
    QBuffer bigBuffer(&big);
    bigBuffer.open(QIODevice::WriteOnly);
    noise.save(&bigBuffer, "PNG");
    // More than 196608 bytes makes the writer go through many lines, and a size that is no
    // multiple of 64 leaves a short last line to get right.
    QVERIFY2(big.size() > 3 * 64 * 1024 && big.size() % 64 != 0, QByteArray::number(big.size()));
    QTextDocument bigDoc;
    QVERIFY(Rtf::toDocument(QStringLiteral("{\\rtf1\\ansi x{\\pict\\pngblip ") + QString::fromLatin1(big.toHex()) +
                                QStringLiteral("}y}"),
                            bigDoc));
    // Builds the expected layout: a line end before each 64 bytes, that is 128 hex digits, with
    // the remainder on the last line, as mid() stops at the end of the data.
    QByteArray lines;
    for (qsizetype i = 0; i < big.size(); i += 64)
        lines += '\n' + big.mid(i, 64).toHex();
    // The same page goes to all three ways of writing, so any difference comes from the way and
    // not from the page.
    const Rtf::PageGeometry page;
    const QByteArray whole = Rtf::fileBytes(bigDoc, page);
    QVERIFY(whole.contains(lines + "\n}"));
    QCOMPARE(Rtf::fromDocument(bigDoc, page), QString::fromLatin1(whole));
    QByteArray pieces;
    QBuffer piecesBuffer(&pieces);
    piecesBuffer.open(QIODevice::WriteOnly);
    QVERIFY(Rtf::writeFile(bigDoc, page, piecesBuffer));
    QCOMPARE(pieces, whole);

    // A picture the document holds as an image (not as bytes) is written as PNG.
    QTextDocument made;
    QImage img(7, 7, QImage::Format_ARGB32);
    img.fill(Qt::green);
    // The resource is a QImage and not bytes, so there is no original encoding to keep and the
    // writer must make one.
    made.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:pic")), img);
    QTextCursor(&made).insertImage(QStringLiteral("mem:pic"));
    QTextDocument madeBack;
    QVERIFY(Rtf::toDocument(Rtf::fromDocument(made), madeBack));
    const QTextImageFormat f = madeBack.begin().begin().fragment().charFormat().toImageFormat();
    const QImage readBack =
        QImage::fromData(madeBack.resource(QTextDocument::ImageResource, QUrl(f.name())).toByteArray());
    QCOMPARE(readBack.size(), QSize(7, 7));
    // PNG loses nothing, so the pixel can be compared exactly.
    QCOMPARE(readBack.pixelColor(3, 3), QColor(Qt::green));
}

void TestRtf::hostileInputIsBounded_data()
{
    QTest::addColumn<QString>("rtf");
    // A prefix that the text must start with. Where it is empty, the row asks just that reading
    // ends within the size bound and that the result can be written and read back.
    QTest::addColumn<QString>("textStart");
    const QString open = QStringLiteral("{\\rtf1 ");
    QTest::newRow("unbalanced open") << open + "{{{{a" << QStringLiteral("a");
    QTest::newRow("stray close ends it") << open + "a}}}b" << QStringLiteral("a");
    // The "x" lies too deep and is dropped, but the braces must still be counted down there: "y"
    // is text again only if the closing ones bring the reader back to the outer group.
    QTest::newRow("deep nesting") << open + QString(200000, u'{') + "x" + QString(200000, u'}') + "y}"
                                  << QStringLiteral("y");
    QTest::newRow("deep nesting never closed") << open + QString(500000, u'{') + "x" << QString();
    // Numbers far past the range of int, for font size, font, colour, fallback count and
    // character, must not overflow or lead outside a table.
    QTest::newRow("huge numbers") << open + "\\fs99999999999999999999\\f-99999999999999\\cf4294967296"
                                            "\\uc99999999999\\u99999999999 a\\ucx}"
                                  << QString();
    QTest::newRow("long parameter digits") << open + "\\b" + QString(100000, u'9') + " z}" << QStringLiteral("z");
    QTest::newRow("long control word") << open + "\\" + QString(100000, u'a') + " z}" << QStringLiteral("z");
    QTest::newRow("truncated hex") << open + "a\\'" << QStringLiteral("a");
    QTest::newRow("truncated hex digit") << open + "a\\'4" << QStringLiteral("a");
    // A hex escape without valid digits loses its backslash and quote, while the characters after
    // it stay as text.
    QTest::newRow("bad hex") << open + "a\\'zzb}" << QStringLiteral("azzb");
    QTest::newRow("truncated unicode") << open + "a\\u" << QStringLiteral("a");
    QTest::newRow("truncated unicode minus") << open + "a\\u-" << QStringLiteral("a-");
    QTest::newRow("truncated backslash") << open + "a\\" << QStringLiteral("a");
    // The count reaches far past the end of the input, so the reader must stop at the end and not
    // step on by the number given.
    QTest::newRow("huge bin") << open + "a\\bin2147483647 xyz" << QStringLiteral("a");
    // A negative count skips nothing, so "xyz" is ordinary text.
    QTest::newRow("negative bin") << open + "a\\bin-5 xyz}" << QStringLiteral("axyz");
    QTest::newRow("huge bin in picture") << open + "{\\pict\\pngblip\\bin999999999999 ab}c}" << QString();
    QTest::newRow("picture claiming huge size")
        << open + "{\\pict\\pngblip\\picwgoal2147483647\\picscalex999999 89504e470d0a1a0a0000000d49484452"
                  "7fffffff7fffffff0806000000}z}"
        << QStringLiteral("z");
    QTest::newRow("picture scaled past its bound")
        << open + "{\\pict\\pngblip\\picw1\\pich1\\picwgoal16000000\\pichgoal15\\picscalex200 "
                  "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cfc0"
                  "000003010100c9fe92ef0000000049454e44ae426082}z}"
        << QString(); // the document starts with the picture
    // Font 1 is defined 5000 times over and \cf4999 points near the end of a table of as many
    // colours; the tables may be long but the text after them must still be reached.
    QTest::newRow("many fonts and colours")
        << open + "{\\fonttbl" + QStringLiteral("{\\f1 F;}").repeated(5000) + "}{\\colortbl" +
               QStringLiteral("\\red1;").repeated(5000) + "}\\f1\\cf4999 q}"
        << QStringLiteral("q");
    QTest::newRow("long font name") << open + "{\\fonttbl{\\f0 " + QString(100000, u'n') + ";}}w}"
                                    << QStringLiteral("w");
    // The NUL is added as a QChar because a string literal would end at it. It and \x01 are
    // dropped from the text, while \x7f is kept.
    QTest::newRow("nul and controls") << open + QString(QChar(0)) + "a\x01\x7f}" << QStringLiteral("a\x7f");
    QTest::newRow("only header") << QStringLiteral("{\\rtf") << QString();
}

void TestRtf::hostileInputIsBounded()
{
    QFETCH(QString, rtf);
    QFETCH(QString, textStart);
    const QString text = Rtf::plainText(rtf);
    // The message is cut to 40 characters, as some inputs run to hundreds of thousands.
    QVERIFY2(text.startsWith(textStart), qPrintable(text.left(40)));
    // The bound itself: the text may not outgrow its source, whatever counts or sizes the source
    // claims.
    QVERIFY(text.size() <= rtf.size());
    QTextDocument doc;
    QVERIFY(Rtf::toDocument(rtf, doc));
    QVERIFY(doc.toPlainText().startsWith(textStart));
    // What the writer makes of it reads back to the same RTF.
    const QString written = Rtf::fromDocument(doc);
    QTextDocument again;
    QVERIFY(Rtf::toDocument(written, again));
    // Even a document made from broken input must settle at once: what was written from it is read
    // and written again without change.
    QCOMPARE(Rtf::fromDocument(again), written);
}

// Fonts and images in the documents need a QGuiApplication; no widgets are used, so QApplication
// is not required.
VENDREL_TEST_MAIN(TestRtf, QGuiApplication)
#include "tst_rtf.moc"
