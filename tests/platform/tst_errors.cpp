// ctest: busy
#include "platform/Errors.h"
#include "support/TestBase.h"

#include <QCoreApplication>

#include <regex>
#include <stdexcept>

// Checks the text made from encoded stack frames and from exceptions. Table rows pass a frame
// through CleanMangledFunction and compare the whole declaration, while ParseParams is tested
// directly on bare type codes. The exception tests compare the name given for a thrown type, then
// really throw from a helper to see that its frame reaches CleanStack. No state is shared, so the
// tests can run in any order.
class TestErrors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleansEncodedFrames_data();
    void cleansEncodedFrames();
    void parsesTypeCodes();
    void namesExceptionKinds();
    void capturesTheStackWhereThrown();
};

void TestErrors::cleansEncodedFrames_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("line");
    // Between the two percent signs stands the return type, after them the parameters: i8 gives
    // int64, o<ScoreBoard> is the instance and is dropped, then i8b gives int64 and boolean. With
    // nothing between the signs the line becomes a Sub.
    QTest::newRow("function") << "ScoreBoard.addPoints%i8%o<ScoreBoard>i8b"
                              << "Function ScoreBoard.addPoints( int64, boolean ) as int64";
    // Unlike a one-part owner such as Clock, the instance stays in the list here as the first
    // parameter.
    QTest::newRow("two-part owner keeps instance")
        << "LessonWnd.LessonWnd.nextBtn_Click%%o<LessonWnd.LessonWnd>o<RoundBtn>"
        << "Sub LessonWnd.LessonWnd.nextBtn_Click( LessonWnd.LessonWnd, RoundBtn )";
    // The $ puts "extends" on the first parameter, so s becomes "extends string" and u4 a plain
    // uint32.
    QTest::newRow("extension") << "TextKit.$padLeft%s%su4"
                               << "Function TextKit.padLeft( extends string, uint32 ) as string";
    QTest::newRow("assigns") << "Gauge.=Level%%o<Gauge>f8"
                             << "Sub Gauge.Level( assigns double )";
    QTest::newRow("paramarray") << "Roster.*addNames%%o<Roster>A1s"
                                << "Sub Roster.addNames( paramarray string() )";
    QTest::newRow("event") << "Board.#cellPicked%b%o<Board>i4i4"
                           << "Event Board.cellPicked( int32, int32 ) as boolean";
    QTest::newRow("no parameters") << "Clock.tick%%o<Clock>"
                                   << "Sub Clock.tick()";
    // Both marks apply to the same parameter, with paramarray written before assigns.
    QTest::newRow("assigns and paramarray") << "Grid.=*cells%%o<Grid>A1i4"
                                            << "Sub Grid.cells( paramarray assigns int32() )";
    QTest::newRow("start-up frame") << "_Main"
                                    << "";
    QTest::newRow("interpreter main loop") << "Runtime._RuntimeRun"
                                           << "";
    QTest::newRow("not a method frame") << "Clock.tick"
                                        << "";
    // f8 is double but f9 has no word, and one unreadable type empties the whole line.
    QTest::newRow("return type with no word") << "Clock.tick%f9%o<Clock>"
                                              << "";
    QTest::newRow("extension without parameters") << "Kit.$pad%%"
                                                  << "";
    // A2 announces an array, but no element type follows it.
    QTest::newRow("array mark past the end") << "Kit.go%%A2"
                                             << "";
}

void TestErrors::cleansEncodedFrames()
{
    QFETCH(QString, frame);
    QFETCH(QString, line);
    QCOMPARE(StackCleaner::CleanMangledFunction(frame), line);
}

void TestErrors::parsesTypeCodes()
{
    // A2 is an array of two dimensions, hence the single comma in int64(,).
    QCOMPARE(StackCleaner::ParseParams(QStringLiteral("&A2i8o<Note>")),
             QStringList({QStringLiteral("byref int64(,)"), QStringLiteral("Note")}));
    // An i without a size reads as int0, and the unknown X and z add no entries.
    QCOMPARE(StackCleaner::ParseParams(QStringLiteral("u2iXcz")),
             QStringList({QStringLiteral("uint16"), QStringLiteral("int0"), QStringLiteral("color")}));
}

void TestErrors::namesExceptionKinds()
{
    QCOMPARE(modErrors::TypeOfException(NilObjectException()), QStringLiteral("NilObjectException"));
    QCOMPARE(modErrors::TypeOfException(RegExSearchPatternException()), QStringLiteral("RegExException"));
    QCOMPARE(modErrors::TypeOfException(std::out_of_range("x")), QStringLiteral("OutOfBoundsException"));
    QCOMPARE(modErrors::TypeOfException(std::bad_alloc()), QStringLiteral("OutOfMemoryException"));
    QCOMPARE(modErrors::TypeOfException(std::regex_error(std::regex_constants::error_brack)),
             QStringLiteral("RegExException"));
    // A type without a name of its own gives an empty string, and one that carries no stack gives
    // an empty list.
    QCOMPARE(modErrors::TypeOfException(std::runtime_error("io")), QString());
    QCOMPARE(StackCleaner::CleanStack(std::runtime_error("no stack")), QStringList());
}

// Not inlined, so the frame is in the captured stack under its own name.
[[gnu::noinline]] void throwFromHelper()
{
    throw TypeMismatchException(QStringLiteral("wrong type"));
}

void TestErrors::capturesTheStackWhereThrown()
{
    try {
        throwFromHelper();
        QFAIL("no exception");
    } catch (const std::exception &e) {
        const QStringList lines = StackCleaner::CleanStack(e);
        QVERIFY2(!lines.isEmpty(), "empty stack");
        // The helper's frame is already unwound when the handler runs, so its name must come from
        // a stack recorded earlier.
        QVERIFY2(lines.join(u'\n').contains(QLatin1String("throwFromHelper()")), qPrintable(lines.join(u'\n')));
        for (const QString &l : lines)
            QVERIFY(!l.trimmed().isEmpty());
    }
}

VENDREL_TEST_MAIN(TestErrors, QCoreApplication)
#include "tst_errors.moc"
