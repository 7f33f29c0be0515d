/*
 * Builds the catalogue entry of the quiz in gCurQuiz as XML text and shows it in a text area to be
 * copied. The constructor makes the controls and connects the two buttons, then Event_Open either
 * fills in the quiz's name or switches the entry off when no quiz is open. A click on the create
 * button hands the quiz and the typed description to createTheXML, which checks each file name
 * before it becomes part of an address. The first unfit name ends the work with an alert and an
 * empty result.
 */
#include "exchange/CreateXMLScrn.h"

#include "app/Globals.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"
#include "platform/http/HttpClient.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QXmlStreamWriter>

#include <optional>

using namespace Globals;

namespace {
// Falls back to null by itself when the window is destroyed, so no dangling pointer stays here.
QPointer<CreateXMLScrn> g_createXMLScrn;

const QString kNoQuiz = QStringLiteral("No current quiz open");
// A media name ending so is shown only in review; the mark is not part of the file's name.
const QString kReviewMark = QStringLiteral("^^");

QTextEdit *makeEntryArea(QWidget *parent)
{
    auto *t = new QTextEdit(parent);
    t->setAcceptRichText(false);
    // Tab moves on to the next control instead of being typed into the text.
    t->setTabChangesFocus(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return t;
}

// Why name cannot stand in an address as it is, as the alert says it
// ("No spaces in Quiz Name"), or nothing when it can.
std::optional<QString> unfitName(const QString &name, const QString &what)
{
    if (name.contains(u' '))
        return QStringLiteral("No spaces in ") + what;
    // In an address "#" would begin the fragment, "?" the query and "%" an escape, so the name
    // would no longer be read as the file's path.
    for (const QChar c : name)
        if (c == u'#' || c == u'?' || c == u'%' || c.category() == QChar::Other_Control)
            return QStringLiteral("No #, ?, % or control characters in ") + what;
    return std::nullopt;
}

// The text without characters XML 1.0 cannot hold (control characters other than
// tab, CR and LF, lone surrogates, U+FFFE and U+FFFF), so the entry stays well-formed.
QString xmlSafe(const QString &text)
{
    QString out;
    // Characters are only dropped or copied, so the result is never longer than the text.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high and a low surrogate together are one valid character: both halves are copied
        // here, and the extra step of i keeps the low half from being judged alone.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        // A surrogate that gets this far has no partner. "A", U+0001, tab, "B" comes out as "A",
        // tab, "B".
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD))
            continue;
        out.append(c);
    }
    return out;
}
} // namespace

CreateXMLScrn *CreateXMLScrn::instance()
{
    return oneAtATime(g_createXMLScrn, [] { return new CreateXMLScrn; });
}

CreateXMLScrn *CreateXMLScrn::showEntry()
{
    CreateXMLScrn *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

CreateXMLScrn::CreateXMLScrn()
    : VendrelWindow("CreateXMLScrn", Frame{Kind::Document, QStringLiteral("Admin Use Only"), QSize(600, 578)})
{
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    buildControls({
        {"Label1", make<QLabel>(), QRect(20, 20, 100, 20), Lock::TopLeft, QStringLiteral("Description")},
        {"descriptionFld", makeEntryArea, QRect(32, 42, 406, 100)},
        {"Label2", make<QLabel>(), QRect(20, 177, 100, 20), Lock::TopLeft, QStringLiteral("The XML")},
        {"xmlFld", makeEntryArea, QRect(31, 204, 535, 321)},
        {"createBtn", make<QPushButton>(), QRect(449, 43, 117, 20), Lock::TopLeft, QStringLiteral("Create XML")},
        {"quizNameFld", make<QLabel>(), QRect(152, 0, 296, 20), Lock::TopLeft, QStringLiteral("Untitled")},
        {"closeBtn", make<QPushButton>(), QRect(460, 537, 80, 20), Lock::TopLeft, QStringLiteral("Close")},
    });
    // A quiz's name is the teacher's text, never markup.
    quizNameFld()->setTextFormat(Qt::PlainText);
    createBtn()->setAutoDefault(false);
    closeBtn()->setDefault(true);
    connect(createBtn(), &QPushButton::clicked, this, &CreateXMLScrn::createBtn_Action);
    connect(closeBtn(), &QPushButton::clicked, this, &CreateXMLScrn::closeBtn_Action);
    // Comes last, as it writes to controls that buildControls must have made.
    Event_Open();
}

void CreateXMLScrn::Event_Open()
{
    if (gCurQuiz) {
        quizNameFld()->setText(gCurQuiz->quizName);
        descriptionFld()->setFocus();
    } else {
        descriptionFld()->setPlainText(kNoQuiz);
        descriptionFld()->setEnabled(false);
        createBtn()->setEnabled(false);
    }
}

void CreateXMLScrn::paintContent(QPainter &g)
{
    g.fillRect(content()->rect(), QColor(187, 216, 243));
}

QString CreateXMLScrn::sampleFolder()
{
    // The leading "/" makes the path absolute, so it replaces whatever path the server's address
    // has instead of being added to it.
    QString folder = HttpClient::serverUrl().resolved(QUrl(QStringLiteral("/Vendrel_Samples/"))).toString();
    // File names are appended directly to the result, so the slash must be there.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString CreateXMLScrn::createTheXML(const vdrQuiz &quiz, const QString &desc)
{
    const QString folder = sampleFolder();
    QString out;
    QXmlStreamWriter xml(&out);
    // Without added line breaks neighbouring tags meet as "><", which the split at the end relies
    // on.
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Samples"));
    xml.writeStartElement(QStringLiteral("Quiz"));
    xml.writeAttribute(QStringLiteral("name"), xmlSafe(gStripFileExt(quiz.quizName)));
    xml.writeAttribute(QStringLiteral("desc"), xmlSafe(desc));

    // Writes one "Comp", or alerts and returns false before anything of it is written. The caller
    // then gives up the half-built document and returns an empty string.
    const auto component = [&](const QString &type, const QString &name, const QString &what) {
        if (const std::optional<QString> why = unfitName(name, what)) {
            Prompter::instance().alert(*why);
            return false;
        }
        xml.writeEmptyElement(QStringLiteral("Comp"));
        xml.writeAttribute(QStringLiteral("type"), type);
        xml.writeAttribute(QStringLiteral("URL"), folder + name);
        return true;
    };
    // The address needs the full file name, while the "name" attribute above has the extension
    // stripped.
    if (!component(QStringLiteral("App"), quiz.quizName, QStringLiteral("Quiz Name")))
        return QString();
    QString set = quiz.myParams.categorySet;
    if (!set.isEmpty()) {
        // "Biology" becomes "Biology.txt"; "Biology.TXT" stays as it is. A quiz without a category
        // set gets no "Cat" component.
        if (!set.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            set += QStringLiteral(".txt");
        if (!component(QStringLiteral("Cat"), set, QStringLiteral("Category Name")))
            return QString();
    }
    for (QString media : quiz.getAllMedia()) {
        // "map.png^^" is addressed as "map.png". The loop variable is a copy, so chopping it
        // leaves the quiz's own name alone.
        if (media.endsWith(kReviewMark))
            media.chop(kReviewMark.size());
        if (!component(QStringLiteral("Media"), media, QStringLiteral("Media File Name")))
            return QString();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // One tag a line; an attribute value never holds "<", so this splits only between tags.
    return out.replace(QStringLiteral("><"), QStringLiteral(">") + Globals::EOL + QStringLiteral("<"));
}

void CreateXMLScrn::createBtn_Action()
{
    // Event_Open looked at gCurQuiz only when the window was made, so it is checked afresh at each
    // click.
    if (!gCurQuiz)
        return;
    const QString entry = createTheXML(*gCurQuiz, descriptionFld()->toPlainText());
    // After an alert the entry is empty, and the text already in the area stays.
    if (!entry.isEmpty())
        xmlFld()->setPlainText(entry);
}

void CreateXMLScrn::closeBtn_Action()
{
    close();
}

// The name looked up must match the one given to buildControls, here and in the accessors below.
QLabel *CreateXMLScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QTextEdit *CreateXMLScrn::descriptionFld() const
{
    return control<QTextEdit>(QStringLiteral("descriptionFld"));
}
QLabel *CreateXMLScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QTextEdit *CreateXMLScrn::xmlFld() const
{
    return control<QTextEdit>(QStringLiteral("xmlFld"));
}
QPushButton *CreateXMLScrn::createBtn() const
{
    return control<QPushButton>(QStringLiteral("createBtn"));
}
QLabel *CreateXMLScrn::quizNameFld() const
{
    return control<QLabel>(QStringLiteral("quizNameFld"));
}
QPushButton *CreateXMLScrn::closeBtn() const
{
    return control<QPushButton>(QStringLiteral("closeBtn"));
}
