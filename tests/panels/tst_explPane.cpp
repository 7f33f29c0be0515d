// ctest: busy
#include "MediaFixture.h"
#include "controls/newCnvBtn.h"
#include "panels/ExplCtr.h"
#include "platform/rtf/Rtf.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

// The pane in which the author writes a question's explanation.
class TestExplPane : public PanelTest
{
    Q_OBJECT

    QString stored() const { return Globals::gCurQuiz->getExplData(); }

    // Writes the bytes into the fixture's home folder and returns the full path. The file is
    // closed when f leaves scope, so the caller can drop the path at once and the pane finds the
    // whole content on disk.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = env->home() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Drops the files on the field as a file manager would; true when the drop was taken.
    static bool drop(ExplCtr &w, const QStringList &paths)
    {
        // The events hold a pointer to this object and do not copy it, so it has to outlive both
        // the drag-enter and the drop.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        // A text edit is a scroll area, which receives its drag and drop events through the
        // viewport. Events sent to the field itself would not take the path a real drop takes.
        QWidget *vp = w.explFld()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers synchronously and leaves the event with the caller, so the accepted
        // flag can be read right afterwards. A refused enter ends the attempt here, since a real
        // drag would then deliver no drop either.
        QApplication::sendEvent(vp, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent d(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &d);
        return d.isAccepted();
    }

private Q_SLOTS:
    void emptyExplanationTakesTheDefaultStyle()
    {
        // The entries used here are the font family, the bold flag, the size at index 4 and the
        // colour at index 5. "&c0000FF" is read as red, green, blue in hex, which gives QColor(0,
        // 0, 255) below.
        Globals::gPrefs->getSettings() = QStringList{"Lucida Grande", "True", "False", "False", "14", "&c0000FF"};
        ExplCtr w;
        w.show();
        w.scrnSetup(false);
        QTest::keyClicks(w.explFld(), "Why");
        QTextCursor c = w.explFld()->textCursor();
        // charFormat describes the character before the cursor, so position 1 reads the style of
        // the "W".
        c.setPosition(1);
        const QTextCharFormat f = c.charFormat();
        QVERIFY(f.font().bold());
        QVERIFY(!f.font().italic());
        QCOMPARE(f.fontPointSize(), 14.0);
        QCOMPARE(f.foreground().color(), QColor(0, 0, 255));
        QCOMPARE(f.fontFamilies().toStringList().value(0), QStringLiteral("Lucida Grande"));
    }

    void storedAsRtfAndShownAgainWithItsStyles()
    {
        ExplCtr w;
        w.show();
        w.scrnSetup(false);
        // This local spy hides the member function of the same name, which is why the explanation
        // is read through this->stored() further down.
        QSignalSpy stored(&w, &ExplCtr::setExpl);
        QTest::keyClicks(w.explFld(), "Boils at");
        QTest::keyClick(w.explFld(), Qt::Key_Return); // a new line, nothing stored
        QCOMPARE(stored.count(), 0);
        QVERIFY(w.ActionBtn()->isVisible());
        QTest::keyClicks(w.explFld(), "100");
        w.explFld()->selectAll();
        // The whole text is made bold while the default style is whatever the preferences hold, so
        // the bold seen after reloading can be traced to the stored RTF.
        w.setSelBold();
        // Return only broke the line, but the keypad's Enter stores: one setExpl signal, an
        // emptied field and RTF in the quiz.
        QTest::keyClick(w.explFld(), Qt::Key_Enter);
        QCOMPARE(stored.count(), 1);
        QVERIFY(w.explFld()->toPlainText().isEmpty());
        QVERIFY(Rtf::isRtf(this->stored()));
        QVERIFY(Rtf::plainText(this->stored()).contains(QStringLiteral("Boils at")));

        // Another default style does not touch a stored explanation's own styles.
        Globals::gPrefs->getSettings() = QStringList{"Courier", "False", "True", "False", "20", "&cFF0000"};
        // The field was emptied by storing, so this second setup has to fetch the text from the
        // quiz. The new preferences ask for italic without bold, the opposite of what was stored,
        // so a default style applied by mistake would show at once.
        w.scrnSetup(false);
        QCOMPARE(w.explFld()->toPlainText(), QStringLiteral("Boils at\n100"));
        QTextCursor c = w.explFld()->textCursor();
        c.setPosition(2);
        QVERIFY(c.charFormat().font().bold());
        QVERIFY(!c.charFormat().font().italic());
        QVERIFY(w.ActionBtn()->isVisible()); // once shown, "Add" stays
    }

    void addOnAnEmptyFieldStoresNothing()
    {
        // A stored explanation is in place first, so the test can tell "nothing stored" from
        // "stored as empty": the old RTF must come through unchanged.
        const QString before = Rtf::fromPlainText("Kept.");
        Globals::gCurQuiz->setExplData(before);
        ExplCtr w;
        w.show();
        w.scrnSetup(false);
        QSignalSpy stored(&w, &ExplCtr::setExpl);
        QSignalSpy closed(&w, &ExplCtr::explCancelled);
        w.explFld()->selectAll();
        QTest::keyClick(w.explFld(), Qt::Key_Delete);
        // Three spaces count as empty. Clicking "Add" then reports explCancelled once and sends no
        // setExpl.
        QTest::keyClicks(w.explFld(), "   ");
        QTest::mouseClick(w.ActionBtn(), Qt::LeftButton);
        QCOMPARE(stored.count(), 0);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(this->stored(), before);

        // The same rule with no earlier explanation and through the Enter key: the quiz must not
        // end up holding an RTF shell around no text.
        Globals::gCurQuiz->setExplData(QString());
        w.scrnSetup(false);
        QTest::keyClick(w.explFld(), Qt::Key_Enter);
        QCOMPARE(this->stored(), QString());
    }

    void cancelDeleteAsksBeforeRemoving_data()
    {
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("deleted");
        // With nothing stored there is nothing to lose, so the pane goes straight to hndlDelete
        // without asking.
        QTest::newRow("nothing stored") << QString() << -1 << true;
        QTest::newRow("stored, delete") << "Because." << int(Prompter::Action) << true;
        QTest::newRow("stored, keep") << "Because." << int(Prompter::Cancel) << false;
    }

    void cancelDeleteAsksBeforeRemoving()
    {
        QFETCH(QString, explanation);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        if (!explanation.isEmpty())
            Globals::gCurQuiz->setExplData(Rtf::fromPlainText(explanation));
        // The answer must be queued before the click that raises the question. For -1 nothing is
        // queued, and the count of shown prompts below confirms that none came up.
        if (answer >= 0)
            env->prompter.queueAnswer(Prompter::Answer(answer));
        ExplCtr w;
        w.show();
        w.scrnSetup(false);
        // Unsaved typing is added in each case, so the empty field checked later shows that the
        // typing is discarded even when the stored explanation is kept.
        QTest::keyClicks(w.explFld(), " more");
        QSignalSpy del(&w, &ExplCtr::hndlDelete);
        QSignalSpy kept(&w, &ExplCtr::explCancelled);
        QTest::mouseClick(w.CancelBtn(), Qt::LeftButton);
        QVERIFY(w.explFld()->toPlainText().isEmpty());
        // Exactly one of the two signals ends the action: hndlDelete when the explanation goes,
        // explCancelled when it stays.
        QCOMPARE(del.count(), deleted ? 1 : 0);
        QCOMPARE(kept.count(), deleted ? 0 : 1);
        QCOMPARE(env->prompter.shown().size(), answer >= 0 ? 1 : 0);
        if (!explanation.isEmpty())
            QCOMPARE(Rtf::plainText(stored()).trimmed(), explanation); // the editor removes it, not the pane
    }

    void droppedFiles()
    {
        ExplCtr w;
        w.show();
        w.scrnSetup(false);
        QTest::keyClicks(w.explFld(), "old");
        const QString txt = writeFile("a.txt", "Plain words");
        QTextDocument doc;
        doc.setHtml("<b>Bold</b> words");
        // The RTF comes from a document with one bold word, so the drop can be checked for styles
        // as well as text.
        const QString rtf = writeFile("b.rtf", Rtf::fromDocument(doc).toUtf8());
        const QString png = writeFile("c.png", "\x89PNG");

        QVERIFY(drop(w, {txt, rtf}));
        QCOMPARE(w.explFld()->toPlainText(), QStringLiteral("Plain words")); // only the first is read
        // A drop replaces the content: "Plain words" gives way to "Bold words" and is not joined
        // to it.
        QVERIFY(drop(w, {rtf}));
        QCOMPARE(w.explFld()->toPlainText().trimmed(), QStringLiteral("Bold words"));
        QTextCursor c = w.explFld()->textCursor();
        c.setPosition(2);
        QVERIFY(c.charFormat().font().bold());
        // drop() returns false when either the enter or the drop is refused, so this holds at
        // whichever of the two steps the image is turned away.
        QVERIFY(!drop(w, {png}));
        QVERIFY(w.ActionBtn()->isVisible()); // shown by the typing before; drops store nothing
        QVERIFY(stored().isEmpty());
        QVERIFY(env->prompter.shown().isEmpty());

        const QString damaged = writeFile("d.rtf", "{\\rtf1 {\\b unclosed");
        const QString before = w.explFld()->toPlainText();
        // The result is ignored because both outcomes are allowed: the reader may recover some
        // text, or refuse the file with a message and leave the field alone.
        drop(w, {damaged});
        if (!env->prompter.shown().isEmpty()) { // a reader that cannot finish refuses it, keeping the field
            QCOMPARE(env->prompter.messages().value(0), QStringLiteral("This RTF file could not be read."));
            QCOMPARE(w.explFld()->toPlainText(), before);
            // The messages are compared as a complete list at the end, so this one has to be
            // cleared before the size check.
            env->prompter.clear();
        }

        // One byte over the limit, the smallest file that must be refused.
        QByteArray big(ExplCtr::kMaxDropBytes + 1, 'x');
        const QString large = writeFile("e.txt", big);
        w.explFld()->setPlainText("mine");
        drop(w, {large});
        QCOMPARE(w.explFld()->toPlainText(), QStringLiteral("mine"));
        QCOMPARE(env->prompter.messages(), QStringList{"This file is too large to use as an explanation."});
    }

    void selectionStyleAndPlain()
    {
        ExplCtr w;
        w.show();
        w.scrnSetup(false);
        QTest::keyClicks(w.explFld(), "red text");
        w.explFld()->selectAll();
        w.setSelSize(18);
        w.setSelColor(Qt::red);
        w.setSelBold();
        w.setSelItalic();
        w.setSelULine();
        // Created after the styles are applied, so the counts below cover selection changes alone.
        QSignalSpy style(&w, &ExplCtr::setSelStyle);
        QTextCursor c = w.explFld()->textCursor();
        c.setPosition(0);
        w.explFld()->setTextCursor(c); // an insertion point only: nothing reported
        QCOMPARE(style.count(), 0);
        w.explFld()->selectAll();
        // Arguments 1 to 3 of the signal carry the style flags and argument 5 the point size, here
        // 18.
        QCOMPARE(style.count(), 1);
        QVERIFY(style.at(0).at(1).toBool() && style.at(0).at(2).toBool() && style.at(0).at(3).toBool());
        QCOMPARE(style.at(0).at(5).toLongLong(), 18);
        w.setSelPlain();
        // c is a copy of the field's cursor, so moving it reads a format without disturbing the
        // selection in the field.
        c.setPosition(3);
        const QTextCharFormat f = c.charFormat();
        QVERIFY(!f.font().bold() && !f.font().italic() && !f.font().underline());
        QCOMPARE(f.foreground().color(), QColor(Qt::red));
        QCOMPARE(f.fontPointSize(), 18.0);

        // Half sizes are reported as whole points: 12.5 arrives as 12. The merge acts on the
        // field's current selection, which setSelPlain must have left in place.
        QTextCharFormat half;
        half.setFontPointSize(12.5);
        w.explFld()->textCursor().mergeCharFormat(half);
        w.explFld()->selectAll();
        // Going to the end and then back to the start with the anchor kept selects the text anew,
        // backwards, which makes the pane report its style again.
        w.explFld()->moveCursor(QTextCursor::End);
        w.explFld()->moveCursor(QTextCursor::Start, QTextCursor::KeepAnchor);
        QCOMPARE(style.last().at(5).toLongLong(), 12);

        // The whole text is still selected, so the inserted character replaces it and "é" is all
        // that remains.
        w.insertChar(QStringLiteral("é"));
        QCOMPARE(w.explFld()->toPlainText(), QStringLiteral("é"));
    }

    void layoutFollowsTheSize()
    {
        ExplCtr w;
        w.resize(900, 400);
        w.show();
        // The buttons keep a fixed distance from the right and bottom edges: 900 - 140 = 760 and
        // 400 - 58 = 342. At 750 by 300 the same offsets give 610 and 242.
        QCOMPARE(w.ActionBtn()->pos(), QPoint(760, 342));
        QCOMPARE(w.CancelBtn()->pos(), QPoint(600, 342));
        QCOMPARE(w.titleTxt()->x(), 325);
        w.resize(750, 300);
        QCOMPARE(w.ActionBtn()->pos(), QPoint(610, 242));
        QCOMPARE(w.CancelBtn()->pos(), QPoint(450, 242));
        QCOMPARE(w.explFld()->size(), QSize(720, 162));

        w.scrnSetup(false);
        QTest::keyClicks(w.explFld(), "Water boils at 100 degrees at sea level.");
        VERIFY_SCREENSHOT(&w, QStringLiteral("explanation-pane"));
    }
};

VENDREL_TEST_MAIN(TestExplPane, QApplication)
#include "tst_explPane.moc"
