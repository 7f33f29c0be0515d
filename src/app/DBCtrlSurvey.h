#pragma once

#include "app/DBCtrl.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"

// The SurveyData rows handed over one by one, for a reading of a million rows: the
// row function is inlined into the loop, with no call through std::function a row.
namespace DBCtrl {

namespace SurveyRows {
template <class Row> bool each(SqlStatement &st, Row &row)
{
    if (!st.isValid())
        return false;
    while (st.next())
        row(st.textBytes(0), st.int64(1), st.textBytes(2));
    return !st.failed();
}
} // namespace SurveyRows

// Hands every SurveyData row to row(testName, question, answer), in stored order, as
// UTF-8 bytes valid during the call, without gathering them; false when the query failed.
template <class Row> bool forEachSurvey(Row &&row)
{
    SqlStatement st = VDRData().prepare("SELECT testNm, QNum, AnsMade FROM SurveyData ORDER BY Serial");
    return SurveyRows::each(st, row);
}

// forEachSurvey over the rows of one test only (its name compared ignoring the case of ASCII letters).
template <class Row> bool forEachSurveyOfTest(const QString &testName, Row &&row)
{
    SqlStatement st = VDRData().prepare(
        "SELECT testNm, QNum, AnsMade FROM SurveyData WHERE testNm = ? COLLATE NOCASE ORDER BY Serial");
    st.bind(1, testName);
    return SurveyRows::each(st, row);
}

} // namespace DBCtrl
