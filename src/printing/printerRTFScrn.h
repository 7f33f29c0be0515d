#pragma once

#include "controls/VendrelWindow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class MenuBar1;
class PagedText;
class PgDocument;
class PgPage;
class PgPicture;
class QPainter;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class RTFScrnFind;
class StyleCtr;
class newCnvBtn;
class vdrQuiz;

// The printed document window: the quiz as pages of an editable rich-text
// document, with the style bar, alignment, page size and margins, find and
// replace, print and RTF export. It is modal to the window that opens it and
// works on the quiz it was opened on (made the current quiz).
class printerRTFScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Opens the window on quiz with the question indices the editor's view filter
    // shows (empty: no filter), builds the document and shows the window, made with over
    // (the editor) as its owner and modal to it, without waiting; returns it (it deletes
    // itself when closed).
    static printerRTFScrn *openOn(std::shared_ptr<vdrQuiz> quiz, const QList<qint64> &filtered = {},
                                  QWidget *over = nullptr);

    // ---- Window state shared by the document's writers ------------------------
    bool inControl = false;
    int pageSize = 1; // row of DocumentMarginsWindow::pageSizes() applied
    QList<quint8> ansOrder;
    QStringList ansKey;
    int testVersNum = 0;
    bool isAnsKey = false;
    bool inclAnswers = false;
    bool inclPics = false;
    bool inclExpl = false;
    QString qHeaderTxt;
    QPointer<RTFScrnFind> myFindScrn;

    // ---- Controls -------------------------------------------------------------
    PagedText *mainTA() const;
    QLabel *Coordinates() const;
    StyleCtr *rtfStyleCtr() const;
    QComboBox *alignMenu() const;
    newCnvBtn *newVersBtn() const;
    QRadioButton *displayTypeBtn(int index) const;
    QCheckBox *includeChecks(int index) const;
    QPushButton *applyBtn() const;
    QLabel *rangeLbl() const;

    // The version letter: A for the first version, past Z doubled ("AA", "BB").
    QString versionLetter() const { return getLeadStr(testVersNum); }
    // The label of answer (or version) n from 0: A to Z, then AA, BB, ... ZZ, AAA.
    static QString getLeadStr(qint64 n);
    // One printed row of survey responses: a line end, "row) " and the first
    // response, then, when the text holds a second one after a tab, that one as
    // "row + 5) " starting 70 characters after the first.
    static QString parseSurvAnswers(const QString &text, int row);
    // count blanks; empty for 0 or less.
    static QString addSpaces(qint64 count);

    // Builds the test view: an empty document, the include options read, the
    // key emptied, the undo history cleared, the quiz written, one full update.
    // list: the filtered question list (used only when it has entries).
    void initTest(bool keepHeading, const std::optional<QList<qint64>> &list);
    // Writes the pointer position over the control into the coordinates label.
    void updateCoordinates(int x, int y);
    // The margins dialog on the document's margins and page size; Apply sets them.
    void setNewMargins();
    // Replaces the document with the answer key of the test last built.
    void showAnsKey();
    // Prints the document through the print dialog (with the kept page setup), one job.
    void HndlPrint();
    // Saves the document as an RTF file chosen in the save dialog.
    void HndlRTFExport();
    // Opens one more find and replace window on the document.
    void findReplaceBtn_MouseUp();

protected:
    void closed() override;

private:
    printerRTFScrn(std::shared_ptr<vdrQuiz> quiz, QWidget *over);

    void buildWindow();
    void connectControls();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void Event_Open();
    // Writes the test view into doc: header, take order, each question with
    // its pictures and explanation. A failure stops it with a message.
    void showQuizLoop(PgDocument *doc, bool keepHeading, const std::optional<QList<qint64>> &list);
    void writeHeader(PgDocument *doc);
    // Writes the current question's pictures after one break (nothing for no media).
    void writePictures(PgDocument *doc);
    // Writes the current question (a matching group whole) at the insertion point.
    void getCurrentQues(PgDocument *doc);
    void getCurrentExpl(PgDocument *doc);
    void insertLIneEndings(PgDocument *doc, int count);
    // The order in which the current question's answer fields are printed.
    void setAnsOrder();
    // The group's answers (label, tab, text) shuffled, its key entries recorded.
    QStringList arrangeMatchAnswers(qint64 first, qint64 last);
    // Appends the current question's answer-key entry.
    void setCorrectAns(quint8 kind);
    void mainTA_PostPageDraw(QPainter &g, const PgPage &page, bool printing, double scale);
    void setRangeLabel(const std::optional<QList<qint64>> &list);
    void mainTA_SelectionChanged();
    void alignMenu_Change(int row);
    void displayTypeBtn_Action(int index);
    void applyBtn_Action();
    void newVersBtn_MouseUp();
    // Puts list in the order kept under key in orders when the version's build has one for
    // a list of that length, else in a new random order, which it then keeps there.
    template <typename List> void shuffleAsDrawn(QHash<qint64, QList<qsizetype>> &orders, qint64 key, List &list);

    // What a version draws at its first whole-quiz build, so that every later build
    // under its letter (the whole quiz again, Apply, and so its key) lays out the same paper.
    struct VersionDraw
    {
        QList<qint64> takeOrder;
        // By question index (a matching group's by its first item): the positions, in the
        // list as built before the shuffle, of the entries in their printed order.
        QHash<qint64, QList<qsizetype>> answerOrders;
        QHash<qint64, QList<qsizetype>> matchOrders;
        QHash<qint64, QList<qsizetype>> rankOrders;
    };
    // The draw of the version on screen; none until its first whole-quiz build.
    std::optional<VersionDraw> m_draw;
    // The draw the build under way follows and adds to; a filtered build draws for itself.
    VersionDraw m_filteredDraw;
    VersionDraw *m_building = &m_filteredDraw;
    VersionDraw &draw() { return *m_building; }

    std::shared_ptr<vdrQuiz> m_quiz;
    // Pictures read, by path, size and time of change: each file is read once.
    QHash<QString, std::shared_ptr<PgPicture>> m_pictures;
    MenuBar1 *m_menuBar = nullptr;
};
