#pragma once

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "countdown/countdownScrn.h"
#include "maintenance/backUpDlog.h"
#include "model/qData.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "support/EventLimit.h"
#include "support/TestClock.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

// The steps that bring a window into the state it is audited in, written once for
// every table that audits it there (the window's own folder's audit and the frame
// table), so the two always judge the same window.
namespace WindowOpenings {

// The backup window, run on a Backups folder in home with every item chosen, once it
// has finished; nullptr when the folder could not be made, or the window never came
// or closed before it finished.
inline QPointer<backUpDlog> finishedBackup(const QString &home)
{
    const QString location = home + QStringLiteral("/Backups");
    if (!QDir().mkpath(location))
        return nullptr;
    Globals::gPrefs->prBULocation = Globals::gPrefs->createGSI(location);
    Globals::gPrefs->prBUItems = 111;
    backUpDlog::showBackup();
    QPointer<backUpDlog> w = qobject_cast<backUpDlog *>(WindowTest::topWindow(QStringLiteral("backUpDlog")));
    if (!w || !waitForEvent([&] { return !w || w->isFinished(); }))
        return nullptr;
    return w;
}

// Two (empty) copied-question files, "Which planet.xml" and "Name the river.xml", in a
// copies folder in home, for the copied-question picker; their paths, or none when
// they could not be written.
inline QStringList writeCopiedQuestions(const QString &home)
{
    QDir folder(home);
    if (!folder.mkpath(QStringLiteral("copies")) || !folder.cd(QStringLiteral("copies")))
        return {};
    QStringList files;
    for (const QString &name : {QStringLiteral("Which planet.xml"), QStringLiteral("Name the river.xml")}) {
        files << folder.filePath(name);
        QFile f(files.last());
        if (!f.open(QIODevice::WriteOnly))
            return {};
    }
    return files;
}

// The countdown game as Ann Lee plays it on "Colours.vdr2", a choice question for each
// of questions (red, green, blue, white; green is right), given in order: its clock
// stands still, its draws are seeded and its instructions are not shown first.
// Put the real clock back with TestClock::uninstall().
inline countdownScrn *playCountdown(const QStringList &questions)
{
    TestClock::install();
    Globals::r = std::make_shared<QRandomGenerator>(42u);
    Globals::gPrefs->prNoShowCDCInstr = true;
    Globals::gCurTester = std::make_shared<tester>(7, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                                   QStringLiteral("A-7"), QStringLiteral("Colours.vdr2"));
    Globals::gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Colours.vdr2"));
    Globals::gCurQuiz->setParamsDefault();
    for (const QString &question : questions) {
        qData d(0);
        const QStringList texts{question, QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                                QStringLiteral("white")};
        for (int i = 0; i < texts.size(); ++i)
            d.setCurrentText(i, texts.at(i));
        d.setCorAns(QStringLiteral("0,1,0,0,x,x,x"));
        Globals::gCurQuiz->getMyData().append(d);
    }
    Globals::gCurQuiz->myParams.seqLo = 0;
    Globals::gCurQuiz->myParams.seqHi = quint16(qMax<qsizetype>(questions.size() - 1, 0));
    return countdownScrn::play();
}

} // namespace WindowOpenings
