// libFuzzer target for the question import: any text, under every kind and line
// end, into an empty quiz, one with a blank last question and one with a filled
// one. A run that fails leaves the quiz as it was, and start-over after a run
// that succeeded gives it back byte for byte.
#include "SilentPrompter.h"
#include "model/QuestionImporter.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SilentPrompter::installOnce();
    if (size < 2)
        return 0;

    // The first byte chooses the kind and the line end, the second the quiz's last question.
    static const QString kLineEnds[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"), QString()};
    const uint8_t setup = data[0];
    const uint8_t last = data[1] % 3;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Fuzz.vdr2"));
    if (last > 0) {
        qData q(3);
        if (last == 2)
            q.setCurrentText(0, Rtf::fromPlainText(QStringLiteral("Kept")));
        quiz->getMyData().append(q);
        quiz->curQNum = 0;
    }
    const QByteArray before = quiz->fileData();
    const QStringList style = {QStringLiteral("Serif"), QStringLiteral("True"), QStringLiteral("False"),
                               QStringLiteral("True"),  QStringLiteral("13"),   QStringLiteral("&c123456")};
    QuestionImporter importer(quiz, (setup & 0x80) ? style : QStringList());
    importer.curSelQType = quint8(setup % 5);
    importer.myEOL = kLineEnds[(setup / 5) % 4];

    if (importer.importLoop(text)) {
        // At most one question a block, each with its points and kind set.
        const qsizetype blocks = importer.myEOL.isEmpty() ? 1 : text.count(importer.myEOL + importer.myEOL) + 1;
        if (quiz->getTotalQs() + 1 > blocks + (last > 0 ? 1 : 0))
            __builtin_trap();
        importer.ReinitToStartOver();
    }
    if (quiz->fileData() != before)
        __builtin_trap();
    return 0;
}
