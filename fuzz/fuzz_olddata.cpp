// libFuzzer target for the readers of the previous version's data files: the
// input is read as a class file, as both score files and as a survey file, and
// every record kept must be whole (its lists all of one length).
#include "SilentPrompter.h"
#include "model/recoverClassData.h"
#include "model/recoverScoresData.h"
#include "model/recoverSurveyData.h"
#include "platform/BinaryReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SilentPrompter::installOnce();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    recoverClassData classes{QString()};
    BinaryReader classIn(bytes);
    classes.readRecords(classIn);
    const qsizetype students = classes.StudID.size();
    if (classes.StudName.size() != students || classes.StudPW.size() != students ||
        classes.StudClass.size() != students || classes.StudNum.size() != students)
        __builtin_trap();

    for (bool base64 : {true, false}) {
        recoverScoresData scores{QString()};
        BinaryReader scoresIn(bytes);
        scores.readRecords(scoresIn, base64);
        const qsizetype takes = scores.takeIDList.size();
        for (const QStringList *list : {&scores.quizNameList, &scores.stNameList, &scores.classList, &scores.dateList,
                                        &scores.rawList, &scores.missedList})
            if (list->size() != takes)
                __builtin_trap();
        if (scores.stIDList.size() != takes || scores.quizTotalList.size() != takes)
            __builtin_trap();
    }

    recoverSurveyData survey{QString()};
    BinaryReader surveyIn(bytes);
    survey.readRecords(surveyIn);
    const qsizetype answers = survey.survTestName.size();
    if (survey.survQuesNum.size() != answers || survey.survAnsMade.size() != answers)
        __builtin_trap();
    return 0;
}
