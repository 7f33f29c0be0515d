// libFuzzer target for the quiz file reader: reads the input as a whole quiz
// and as questions appended to an open quiz, then checks that what was read
// writes out as a file that reads back undamaged.
#include "SilentPrompter.h"
#include "model/vdrQuiz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SilentPrompter::installOnce();

    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("Fuzz.vdr2");

    vdrQuiz quiz(name);
    quiz.readFromData(bytes, name, false);

    vdrQuiz open(name);
    open.readFromData(bytes, name, true);

    // Whatever was kept is a sound quiz: written out, it reads back whole.
    vdrQuiz back(name);
    if (back.readFromData(quiz.fileData(), name, false) == vdrQuiz::Damaged || back.getTotalQs() != quiz.getTotalQs())
        __builtin_trap();
    return 0;
}
