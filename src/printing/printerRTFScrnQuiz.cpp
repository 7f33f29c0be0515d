// The printed document window's writing of the quiz: the test view (header,
// questions by kind, pictures, explanations), its answer key and the page footer.
#include "app/Globals.h"
#include "model/vdrQuiz.h"
#include "panels/MediaFiles.h"
#include "panels/mediaPicture.h"
#include "platform/Errors.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/PgPage.h"
#include "platform/widgets/PgPicture.h"
#include "platform/widgets/PgUtilities.h"
#include "printing/getQuesHeaderScrn.h"
#include "printing/printerRTFScrn.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

using namespace Globals;

namespace {
const QColor kHeadingColor(0x05, 0x00, 0xE1);
const QString kAnswerBlank = QStringLiteral("____");
// Blanks after a matching item's text up to the answer column, and before an extra answer.
constexpr qint64 kMatchColumn = 80;
constexpr qint64 kExtraAnswerIndent = 97;
// Where the second survey response starts, counted from the start of the first.
constexpr qint64 kSurveyColumn = 70;
constexpr int kDocAnswerFields = 7;

// A matching item starts with the number the editor gave it as it was added ("4) "), which
// is its place in the quiz, not on this paper: the paper's own number stands there instead,
// so the item is numbered once and by the key's number. Text typed otherwise is printed as it is.
QString numberedAsPrinted(const QString &item, qint64 number)
{
    static const QRegularExpression editorNumber(QStringLiteral("^[0-9]+\\) "));
    const QRegularExpressionMatch m = editorNumber.match(item);
    if (!m.hasMatch())
        return item;
    return QString::number(number) + QStringLiteral(") ") + item.mid(m.capturedLength());
}

bool isPngOrJpegFile(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG") || bytes.startsWith("\xff\xd8\xff");
}

// Dots an inch at which a PDF's first page is drawn for the printed document: its own size on
// paper, sharp enough for a printer.
constexpr double kPdfDotsPerInch = 200;

// The picture of a media file: the file decoded, or, for a PDF, its first page drawn at its own
// size on paper; a null image when it cannot be read.
QImage printedPicture(const QString &path, const QByteArray &bytes)
{
    QImage image = QImage::fromData(bytes);
    if (!image.isNull())
        return image;
    const mediaPicture pdf = mediaPicture::open(path);
    if (pdf.isNull() || pdf.size().isEmpty())
        return {};
    image = pdf.imageStretched((QSizeF(pdf.size()) * (kPdfDotsPerInch / 72.0)).toSize());
    image.setDotsPerMeterX(qRound(kPdfDotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(kPdfDotsPerInch / 0.0254));
    return image;
}
} // namespace

QString printerRTFScrn::getLeadStr(qint64 n)
{
    if (n < 0)
        return QString();
    return QString(int(n / 26 + 1), QChar(char16_t(u'A' + n % 26)));
}

QString printerRTFScrn::addSpaces(qint64 count)
{
    return count > 0 ? QString(int(count), u' ') : QString();
}

QString printerRTFScrn::parseSurvAnswers(const QString &text, int row)
{
    if (text.isEmpty())
        return QString();
    const QStringList parts = text.split(u'\t');
    QString line = EOL + QString::number(row) + QStringLiteral(") ") + parts.at(0);
    if (parts.size() >= 2)
        line += addSpaces(kSurveyColumn - parts.at(0).size()) + QString::number(row + 5) + QStringLiteral(") ") +
                parts.at(1);
    return line;
}

void printerRTFScrn::insertLIneEndings(PgDocument *doc, int count)
{
    doc->insertPlain(QString(qBound(0, count, 255), u'\n'));
}

void printerRTFScrn::writeHeader(PgDocument *doc)
{
    const vdrQuiz &quiz = *m_quiz;
    QString header = gStripFileExt(quiz.quizName) + QStringLiteral("   (Version ") + versionLetter() +
                     QStringLiteral(")") + EOL + QStringLiteral("Student Name: ") + QString(33, u'_') + addSpaces(7) +
                     QStringLiteral("Date: ") + QString(19, u'_');
    if (!quiz.myParams.notice.isEmpty())
        header += EOL + quiz.myParams.notice;
    doc->setText(header);
    doc->moveInsertionPointToEnd();
}

void printerRTFScrn::showQuizLoop(PgDocument *doc, bool keepHeading, const std::optional<QList<qint64>> &list)
{
    if (!m_quiz)
        return;
    vdrQuiz &quiz = *m_quiz;
    try {
        writeHeader(doc);
        if (list && !list->isEmpty()) {
            // The editor's filtered view is laid out as it stands, with shuffles of its own.
            m_filteredDraw = VersionDraw();
            m_building = &m_filteredDraw;
            quiz.initPrintWithFilter(list);
        } else if (m_draw) {
            // A later build of this version: the same questions in the same order.
            m_building = &*m_draw;
            quiz.setTakeOrder(m_draw->takeOrder);
            quiz.takeCurNum = 0;
        } else {
            quiz.initForTake();
            m_draw.emplace();
            m_draw->takeOrder = quiz.getTakeArray();
            m_building = &*m_draw;
        }
        if (!keepHeading)
            qHeaderTxt = getQuesHeaderScrn::getUserHeader(this);
        while (!quiz.endOfTest()) {
            quiz.setTakeQues();
            const int start = doc->cursor().position();
            getCurrentQues(doc);
            if (inclPics)
                writePictures(doc);
            // A question stands on one page with its answers and pictures, unless it is
            // taller than a page; the pictures are sized to leave room for its text.
            doc->keepTogether(start, doc->cursor().position());
            if (inclExpl)
                getCurrentExpl(doc);
            quiz.incTakeNum();
        }
    } catch (const std::exception &) {
        // What was written stays; the teacher can set the quiz right and build again.
        gShowMsg(true, QStringLiteral("There was an error. Please reset the Quiz Preferences for this test."),
                 QStringLiteral("You may then be able to print."));
        return;
    }
    doc->moveInsertionPointToBeginning();
}

void printerRTFScrn::writePictures(PgDocument *doc)
{
    const QString names = m_quiz->getMediaNames();
    if (names.isEmpty())
        return;
    insertLIneEndings(doc, 1);
    const QString folder = MediaFiles::mediaFolder();
    for (const QString &stored : names.split(u'\t')) {
        // Pictures shown only after grading print like the others.
        const QString path = MediaFiles::pathInFolder(folder, RTrim(stored, QStringLiteral("^^")));
        if (path.isEmpty() || !QFileInfo(path).isFile() || gGetMediaTypeOfFile(path) != 1)
            continue;
        // Read once for the window's life unless the file changes: a new version shows the same pictures.
        const QFileInfo info(path);
        const QString stamp = path + u'|' + QString::number(info.size()) + u'|' +
                              QString::number(info.lastModified().toMSecsSinceEpoch());
        std::shared_ptr<PgPicture> &picture = m_pictures[stamp];
        if (!picture) {
            QFile file(path);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            // Shrunk to the page with its question's text; the file itself goes into the RTF.
            picture = std::make_shared<PgPicture>(mainTA(), printedPicture(path, bytes), true, true);
            if (isPngOrJpegFile(bytes))
                picture->setSourceBytes(bytes);
        }
        if (!picture->image().isNull())
            doc->insertPicture(*picture);
    }
}

void printerRTFScrn::getCurrentExpl(PgDocument *doc)
{
    vdrQuiz &quiz = *m_quiz;
    const QString explanation = quiz.getExplData();
    if (explanation.isEmpty())
        return;
    const quint8 kind = quiz.getType();
    if (kind != 3 && kind != 4)
        insertLIneEndings(doc, 2);
    doc->insertPlain(QStringLiteral("Explanation #%1: ").arg(quiz.takeCurNum + 1), QColor(0, 0, 0));
    doc->insertRtfString(explanation);
}

template <typename List>
void printerRTFScrn::shuffleAsDrawn(QHash<qint64, QList<qsizetype>> &orders, qint64 key, List &list)
{
    QList<qsizetype> order = orders.value(key);
    if (order.size() != list.size()) {
        // Shuffling the positions draws from r as shuffling the list itself would.
        order.resize(list.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        gShuffle(order);
        orders.insert(key, order);
    }
    const List drawn = list;
    for (qsizetype i = 0; i < order.size(); ++i)
        list[i] = drawn.at(order.at(i));
}

void printerRTFScrn::setAnsOrder()
{
    ansOrder.clear();
    if (!m_quiz->getBooleanParams(7)) {
        for (quint8 f = 1; f <= kDocAnswerFields; ++f)
            ansOrder.append(f);
        return;
    }
    // Only the answers that have text are shuffled; the empty fields follow, each listed once.
    QList<quint8> empty;
    for (quint8 f = 1; f <= kDocAnswerFields; ++f)
        (m_quiz->getQuizFldText(f, true).isEmpty() ? empty : ansOrder).append(f);
    shuffleAsDrawn(draw().answerOrders, m_quiz->curQNum, ansOrder);
    ansOrder += empty;
}

void printerRTFScrn::getCurrentQues(PgDocument *doc)
{
    vdrQuiz &quiz = *m_quiz;
    const quint8 kind = quiz.getType();
    if (kind != 2) {
        insertLIneEndings(doc, 2);
        QString heading = qHeaderTxt;
        heading.replace(u'^', QString::number(quiz.takeCurNum + 1));
        doc->insertPlain(heading + u' ', kHeadingColor);
        if (kind <= 10)
            doc->insertRtfString(quiz.getQuizFldText(0, false));
    }
    // A lettered answer or rubric line: a line end, the letter, ") " and the stored text.
    auto lettered = [&](qint64 letter, quint8 field) {
        doc->insertPlain(EOL + getLeadStr(letter) + QStringLiteral(") "));
        doc->insertRtfString(quiz.getQuizFldText(field, false));
    };
    switch (kind) {
    case 0:
    case 1:
        if (inclAnswers) {
            setAnsOrder();
            // An empty field prints nothing and its letter is not given to another answer.
            for (int p = 0; p < ansOrder.size(); ++p) {
                if (!quiz.getQuizFldText(ansOrder.at(p), true).isEmpty())
                    lettered(p, ansOrder.at(p));
            }
        } else {
            // Not printed: the key names the answers in their stored order.
            ansOrder.clear();
            for (quint8 f = 1; f <= kDocAnswerFields; ++f)
                ansOrder.append(f);
        }
        setCorrectAns(kind);
        break;
    case 2: {
        const qint64 first = quiz.curQNum;
        quiz.incMatchCount(false);
        const qint64 last = quiz.curQNum;
        const QStringList answers = arrangeMatchAnswers(first, last);
        insertLIneEndings(doc, 2);
        quiz.curQNum = first;
        const QString instructions = quiz.getQuizFldText(5, true);
        if (!instructions.isEmpty())
            doc->insertPlain(instructions);
        insertLIneEndings(doc, 2);
        for (qint64 q = first; q <= last; ++q) {
            quiz.curQNum = q;
            const QString item = numberedAsPrinted(quiz.getQuizFldText(0, true), quiz.takeCurNum + 1);
            const qint64 n = q - first;
            QString line = kAnswerBlank + item;
            if (n < answers.size())
                line += addSpaces(kMatchColumn - item.size()) + getLeadStr(n) + QStringLiteral(") ") +
                        answers.at(n).section(u'\t', 1, 1);
            doc->insertPlain(line);
            insertLIneEndings(doc, 1);
            if (q < last)
                quiz.incTakeNum();
        }
        for (qint64 n = last - first + 1; n < answers.size(); ++n) {
            doc->insertPlain(addSpaces(kExtraAnswerIndent) + getLeadStr(n) + QStringLiteral(") ") +
                             answers.at(n).section(u'\t', 1, 1));
            insertLIneEndings(doc, 1);
        }
        insertLIneEndings(doc, 2);
        break;
    }
    case 3:
    case 4:
    case 5:
    case 9:
        insertLIneEndings(doc, 4);
        setCorrectAns(kind);
        break;
    case 6:
        for (quint8 f = 1; f <= kDocAnswerFields; ++f) {
            if (!quiz.getQuizFldText(f, true).isEmpty())
                lettered(f - 1, f);
        }
        insertLIneEndings(doc, 8);
        setCorrectAns(kind);
        break;
    case 7:
    case 8:
        for (quint8 p = 1; p <= kDocAnswerFields; ++p) {
            const QString responses = quiz.getQuizFldText(p, false);
            if (!responses.isEmpty())
                doc->insertPlain(parseSurvAnswers(responses, p));
        }
        setCorrectAns(kind);
        break;
    case 10: {
        insertLIneEndings(doc, 1);
        QStringList items = quiz.getCorAnsForRank().split(u'\t', Qt::SkipEmptyParts);
        shuffleAsDrawn(draw().rankOrders, quiz.curQNum, items);
        for (const QString &item : items) {
            doc->insertPlain(kAnswerBlank + item);
            insertLIneEndings(doc, 1);
        }
        setCorrectAns(kind);
        break;
    }
    default:
        break;
    }
}

QStringList printerRTFScrn::arrangeMatchAnswers(qint64 first, qint64 last)
{
    vdrQuiz &quiz = *m_quiz;
    QStringList answers, correct;
    for (qint64 i = first; i <= last; ++i) {
        quiz.curQNum = i;
        const QString own = quiz.getQuizFldText(1, false);
        if (!own.isEmpty())
            answers << getLeadStr(answers.size()) + u'\t' + own;
        correct << quiz.getCorAnsArray().join(u',');
        if (i == last) {
            const QString extra = quiz.getQuizFldText(2, false);
            if (!extra.isEmpty()) {
                const QStringList pieces = extra.split(u'\t');
                for (qsizetype j = 0; j < pieces.size(); ++j)
                    answers << getLeadStr(last - first + 1 + j) + u'\t' + pieces.at(j);
            }
        }
    }
    shuffleAsDrawn(draw().matchOrders, first, answers);
    // One entry per item, so that every key line stays beside its question.
    for (const QString &label : correct) {
        QString letter = QStringLiteral("?");
        for (qsizetype k = 0; k < answers.size(); ++k) {
            if (!label.isEmpty() && answers.at(k).section(u'\t', 0, 0).compare(label, Qt::CaseInsensitive) == 0) {
                letter = getLeadStr(k);
                break;
            }
        }
        ansKey << letter;
    }
    return answers;
}

void printerRTFScrn::setCorrectAns(quint8 kind)
{
    vdrQuiz &quiz = *m_quiz;
    try {
        switch (kind) {
        case 0:
        case 1: {
            const QStringList flags = quiz.getCorAnsArray();
            QString entry;
            for (qsizetype p = 0; p < ansOrder.size(); ++p) {
                const qsizetype f = ansOrder.at(p);
                if (f >= 1 && f - 1 < flags.size() && flags.at(f - 1).trimmed() == u"1")
                    entry += getLeadStr(p) + u'\t';
            }
            ansKey << RTrim(entry, QStringLiteral("\t"));
            break;
        }
        case 3:
        case 4:
            ansKey << quiz.getSAAnswerArray().join(u'\t');
            break;
        case 5:
        case 6:
            ansKey << QStringLiteral("*essay");
            break;
        case 7:
        case 8:
        case 9:
            ansKey << QStringLiteral("*surv");
            break;
        case 10:
            ansKey << quiz.getCorAnsForRank().replace(u'\t', EOL);
            break;
        default:
            break;
        }
    } catch (const OutOfBoundsException &) {
        ansKey << QStringLiteral("?");
        gShowMsg(true, QStringLiteral("There was an error in setting the correct answer."),
                 QStringLiteral("Re-editing the quiz may solve the issue."));
    }
}

void printerRTFScrn::showAnsKey()
{
    QString text = gStripFileExt(m_quiz ? m_quiz->quizName : QString()) + QStringLiteral(" Answer Key.") + EOL +
                   QStringLiteral("(Version ") + versionLetter() + QStringLiteral(")") + EOL + EOL;
    for (qsizetype n = 0; n < ansKey.size(); ++n) {
        QString heading = qHeaderTxt;
        heading.replace(u'^', QString::number(n + 1));
        text += heading + u' ' + ansKey.at(n) + EOL;
    }
    PgDocument *doc = mainTA()->getDoc();
    doc->setText(text);
    doc->moveInsertionPointToEnd();
}

void printerRTFScrn::mainTA_PostPageDraw(QPainter &g, const PgPage &page, bool printing, double scale)
{
    PagedText *ta = mainTA();
    if (!ta->isPageViewMode())
        return;
    const double s = printing ? scale : ta->getDisplayScale();
    QFont font(QStringLiteral("arial"));
    font.setPixelSize(qMax(1, qRound(12 * s))); // the surface counts 72 × s units an inch
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    g.save();
    g.setFont(font);
    g.setPen(QColor(0, 0, 0));
    const PgDocument *doc = ta->getDoc();
    const double x = PgUtilities::getScaledLength(doc->getLeftMargin() + doc->getMarginWidth() - 0.75, s, 72);
    const double y = PgUtilities::getScaledLength(doc->getTopMargin() + doc->getMarginHeight() + 0.15, s, 72);
    g.drawText(QPointF(x, y), QStringLiteral("Page %1").arg(page.getAbsolutePage() + 1));
    g.restore();
}
