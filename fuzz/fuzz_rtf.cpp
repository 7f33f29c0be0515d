// Arbitrary bytes through the styled-text reader: the plain-text path and the
// document reader must neither crash nor hang, what the writer makes of a
// document must read back to the same RTF, and the runs read without a document
// must write, and replace, exactly as the document does.
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfRuns.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // images and fonts in documents need one
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const qsizetype n = qsizetype(size);
    // Stored fields arrive as UTF-8; as Latin-1 every byte (\bin data too) arrives whole.
    QString text = QString::fromUtf8(bytes, n);
    if (!Rtf::isRtf(text))
        text.prepend(QLatin1StringView("{\\rtf1 "));
    Rtf::plainText(text);
    Rtf::plainText(QString::fromLatin1(bytes, n));

    QTextDocument doc;
    if (!Rtf::toDocument(text, doc))
        abort();
    const QString written = Rtf::fromDocument(doc);
    QTextDocument again;
    if (!Rtf::toDocument(written, again) || Rtf::fromDocument(again) != written)
        abort(); // reading our own output and writing it again must change nothing

    std::optional<RtfRuns> runs = RtfRuns::read(text);
    if (!runs)
        return 0; // a text only a document can hold
    if (runs->toRtf() != written)
        abort();
    const QString find = QStringLiteral("e"), replace = QStringLiteral("E\u00e9{");
    Rtf::replaceInDocument(doc, find, replace);
    if (!runs->replaceAll(find, replace) || runs->toRtf() != Rtf::fromDocument(doc))
        abort();
    return 0;
}
