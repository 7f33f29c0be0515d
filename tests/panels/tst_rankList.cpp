// ctest: busy
#include "MediaFixture.h"
#include "controls/PlusMinusContainer.h"
#include "panels/RankListBox.h"
#include "panels/RankSubCtr.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

// The rank-order item list: typed in by the author, dragged into order by the
// taker, checked for at least three items, and marked in the review.
class TestRankList : public PanelTest
{
    Q_OBJECT
    std::unique_ptr<QWidget> host;
    // A child of host and deleted with it, so the pointer is good only as long as the current host
    // lives.
    RankSubCtr *rank = nullptr;

    void prepare() override
    {
        host = std::make_unique<QWidget>();
        host->resize(740, 490);
        rank = new RankSubCtr(host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get(), eventLimitMs()));
    }

    RankListBox *list() const { return rank->RankOrderLB(); }
    // The rectangle is in viewport coordinates, so the mouse events must go to list()->viewport()
    // and not to the list itself. The row has to exist, since item() gives null outside the list.
    QPoint rowCentre(int row) const { return list()->visualItemRect(list()->item(row)).center(); }
    // Looked up through the focus at each call, because Return and Enter move the typing on to a
    // cell in a new row. Gives null when the focus is not on a line edit.
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    void clickPlusMinus(bool plus)
    {
        // Both signs belong to one control, so the place of the click tells them apart: x = 8 is
        // plus and x = 36 is minus.
        QTest::mouseClick(rank->rankPlusMinus(), Qt::LeftButton, {}, QPoint(plus ? 8 : 36, 10));
    }

private Q_SLOTS:
    void authorTypesTheItems()
    {
        QVERIFY(rank->isHidden());
        rank->setVisibles(true);
        QVERIFY(rank->isVisible() && rank->rankPlusMinus()->isVisible());
        QVERIFY(rank->rankInstrFld()->text().startsWith("Add items here in the correct rank order."));
        QSignalSpy dirty(rank, &RankSubCtr::rankItemDirty);

        for (int i = 0; i < 3; ++i)
            clickPlusMinus(true);
        QCOMPARE(dirty.count(), 3);
        QCOMPARE(list()->count(), 3);
        QVERIFY(list()->isEditing());
        // Each plus opens the row it adds, so after three clicks the typing goes into row 2 while
        // rows 0 and 1 stay empty.
        QCOMPARE(list()->currentRow(), 2);

        // Return and Enter take the typed text and open a new last row; they never reach the cell.
        // Every key that changes a cell marks the question changed, as every new row does.
        QTest::keyClicks(editor(), QStringLiteral("Red"));
        // Three new rows and the three letters of "Red" make 6.
        QCOMPARE(dirty.count(), 6);
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClicks(editor(), QStringLiteral("Green"));
        QTest::keyClick(editor(), Qt::Key_Enter);
        // From 6, Return adds a row (7), "Green" adds five letters (12) and Enter adds another row
        // (13).
        QCOMPARE(dirty.count(), 13);
        QCOMPARE(list()->currentRow(), 4);
        QTest::keyClick(editor(), Qt::Key_Escape);
        QCOMPARE(rank->getAnsArray(), (QStringList{"", "", "Red", "Green", ""}));

        // Two filled rows are too few, yet the failed check still drops the empty ones, so a call
        // changes the list whatever it returns.
        QVERIFY(!rank->checkMyEntries());
        QCOMPARE(rank->getAnsArray(), (QStringList{"Red", "Green"}));
        // The cell still open is taken as typed before the empty rows go.
        clickPlusMinus(true);
        QTest::keyClicks(editor(), QStringLiteral("Blue"));
        QVERIFY(list()->isEditing());
        QVERIFY(rank->checkMyEntries());
        QVERIFY(!list()->isEditing());
        QCOMPARE(rank->getAnsArray(), (QStringList{"Red", "Green", "Blue"}));

        // A double click edits a row that holds text.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QVERIFY(list()->isEditing());
        editor()->setText(QStringLiteral("Lime"));
        // Tab takes the edited text into the row and, unlike Return, adds no row after it.
        QTest::keyClick(editor(), Qt::Key_Tab);
        QCOMPARE(rank->getAnsArray(), (QStringList{"Red", "Lime", "Blue"}));
    }

    void minusRemovesTheSelectedRow()
    {
        rank->setVisibles(true);
        rank->setRankDisplay(QStringLiteral("a\tb\tc"));
        QSignalSpy dirty(rank, &RankSubCtr::rankItemDirty);
        // Filling the list selects no row, so minus has nothing to remove: it beeps once and
        // leaves the three rows alone.
        clickPlusMinus(false);
        QCOMPARE(env->prompter.beeps(), 1);
        QCOMPARE(rank->getAnsArray().size(), 3);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(1));
        clickPlusMinus(false);
        QCOMPARE(rank->getAnsArray(), (QStringList{"a", "c"}));
        // Neither filling the list nor removing a row emits rankItemDirty, although adding a row
        // with plus does.
        QCOMPARE(dirty.count(), 0);
        QCOMPARE(env->prompter.beeps(), 1);
    }

    void checkMyEntries_data()
    {
        // The items are joined by tabs, one row for each part. The columns then give the expected
        // result of the check and the rows it leaves behind.
        QTest::addColumn<QString>("items");
        QTest::addColumn<bool>("enough");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("empty rows removed") << "a\t\tb\t\tc" << true << QStringList{"a", "b", "c"};
        // Only rows with no characters at all are dropped; the single space survives and brings
        // the count to three.
        QTest::newRow("a blank is an item") << "a\t \tb" << true << QStringList{"a", " ", "b"};
        // Three rows go in, but the middle one is empty, so two are left and the minimum of three
        // is missed.
        QTest::newRow("two are too few") << "a\t\tb" << false << QStringList{"a", "b"};
        QTest::newRow("none") << "" << false << QStringList{};
    }

    void checkMyEntries()
    {
        QFETCH(QString, items);
        QFETCH(bool, enough);
        QFETCH(QStringList, left);
        rank->setRankDisplay(items);
        QCOMPARE(rank->checkMyEntries(), enough);
        QCOMPARE(rank->getAnsArray(), left);
        // A new display replaces the old rows and keeps empty ones; it is checkMyEntries() that
        // takes them out.
        rank->setRankDisplay(QStringLiteral("x\t\ty"));
        QCOMPARE(rank->getAnsArray(), (QStringList{"x", "", "y"}));
        rank->clearAll();
        QVERIFY(rank->getAnsArray().isEmpty());
    }

    void takerDragsRowsIntoOrder()
    {
        Globals::gIsTesting = true;
        auto *other = new RankSubCtr(host.get());
        // This control is built with gIsTesting already set and must hide plus and minus without a
        // setVisibles() call. It was not shown itself, so isVisible() would be false in any case;
        // isVisibleTo() asks about the button's own state.
        QVERIFY(!other->rankPlusMinus()->isVisibleTo(other));
        delete other;
        rank->setVisibles(false);
        QVERIFY(!rank->rankPlusMinus()->isVisible());
        QCOMPARE(rank->rankInstrFld()->text(), QStringLiteral("Drag items to the correct order."));
        rank->setRankDisplay(QStringLiteral("a\tb\tc\td"));
        QSignalSpy dirty(rank, &RankSubCtr::rankItemDirty);

        // The drag passes over row 1 on its way, as a real one would. The item ends up on the row
        // where it is released and those between move up: "a" goes from row 0 to row 2, giving b,
        // c, a, d.
        QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseMove(list()->viewport(), rowCentre(1));
        QTest::mouseMove(list()->viewport(), rowCentre(2));
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QCOMPARE(rank->getAnsArray(), (QStringList{"b", "c", "a", "d"}));
        // Dragged below the last row, the item goes last.
        QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseMove(list()->viewport(), rowCentre(3) + QPoint(0, 100));
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, rowCentre(3) + QPoint(0, 100));
        QCOMPARE(rank->getAnsArray(), (QStringList{"c", "a", "d", "b"}));

        // While testing the rows can only be dragged.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QVERIFY(!list()->isEditing());
        // Dragging answers the question and does not edit it, so the quiz is not reported as
        // changed.
        QCOMPARE(dirty.count(), 0);
    }

    void reviewMarksMisplacedItems_data()
    {
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("rows");
        // Rows are compared by position: Red against Green and Green against Red differ and get
        // the mark, Blue matches.
        QTest::newRow("swapped pair") << "Red\tGreen\tBlue"
                                      << "Green\tRed\tBlue" << QStringList{"**Red", "**Green", "Blue"};
        // Only positions that were answered can be wrong. "x" marks row 0, while rows 2 and 3 have
        // no given item and stay unmarked.
        QTest::newRow("short answer") << "a\tb\tc\td"
                                      << "x\tb" << QStringList{"**a", "b", "c", "d"};
        QTest::newRow("letter case ignored") << "Red\tGreen\tBlue"
                                             << "red\tGREEN\tblue" << QStringList{"Red", "Green", "Blue"};
        // The key sets the number of rows, so the fourth given item, "z", has nothing to be
        // compared with and is ignored.
        QTest::newRow("longer answer") << "a\tb\tc"
                                       << "a\tc\tb\tz" << QStringList{"a", "**b", "**c"};
        QTest::newRow("nothing given") << "a\tb\tc"
                                       << "" << QStringList{"a", "b", "c"};
    }

    void reviewMarksMisplacedItems()
    {
        QFETCH(QString, correct);
        QFETCH(QString, given);
        QFETCH(QStringList, rows);
        rank->setVisibles(false);
        rank->setRankDisplayWithMisses(correct, given);
        // The ** is part of the row text itself, so getAnsArray() returns it too after a review.
        QCOMPARE(rank->getAnsArray(), rows);
        QCOMPARE(rank->rankInstrFld()->text(),
                 QStringLiteral("The ** indicates item which were out of place in your answer."));
        // The review shows the key: its rows are not for typing into.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QVERIFY(!list()->isEditing());
        // One data row is enough for the picture, since all of them would use the same picture
        // name. The QByteArray makes == compare the characters and not the pointers.
        if (QByteArray(QTest::currentDataTag()) == "swapped pair")
            VERIFY_SCREENSHOT(host.get(), QStringLiteral("rank-review"));
    }
};

VENDREL_TEST_MAIN(TestRankList, QApplication)
#include "tst_rankList.moc"
