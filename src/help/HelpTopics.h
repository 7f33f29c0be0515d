#pragma once

// The help topic numbers: rows of the help index table (indexCtnr::table()),
// counted from 0. Each window's Help command calls
// helpScrn2::showTopic(HelpTopic::...) with the row whose title names it; 0
// opens the index alone.
namespace HelpTopic {
enum : int {
    Index = 0,            // the start window (and any window without a topic of its own)
    QuizEditor = 1,       // "Getting Started" under "Creating/Editing Quizzes:"
    PrintingQuizzes = 6,  // the printed document window
    Importing = 7,        // the question import wizard
    SpeakingTheQuiz = 11, // the test-taking window
    Downloading = 13,     // the sample download window
    CreatingClasses = 16, // the names window (classes and students)
    Preferences = 17,     // the preferences window
    ScoresByTest = 19,    // the scores by test window
    ScoresByStudent = 20, // the scores by student window
    Essays = 21,          // the essay grading window
    Installation = 26,    // the new-version window
};
} // namespace HelpTopic
