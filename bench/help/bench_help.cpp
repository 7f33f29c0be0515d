// Prints how long the HTML field takes to render a help page of 200 KB and
// 10,000 tags: the text work alone, the whole rendering into the field (text,
// colours and every style run), QTextDocument::setHtml of the same page, and, as
// the floor, the page's characters set unstyled into a field of the same size. A page twice as long shows whether the
// work grows with the page.
#include "../BenchCore.h"
#include "controls/HTMLField.h"
#include "controls/HtmlRender.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>

namespace {

// A help page of at least `tags` tags (*made says how many): headings, paragraphs with bold, italic,
// coloured and linked words, list items, pictures, anchors and entities.
QString helpPage(int tags, int *made)
{
    QString page = QStringLiteral("<html>\n<head><title>Benchmark</title></head>\n<body link=#0000C0>\n");
    int n = 8; // the tags above and the closing ones below
    for (int i = 0; n < tags; ++i) {
        switch (i % 8) {
        case 0:
            page += QStringLiteral("<h2><a name=s%1>Section %1</a></h2>\n").arg(i);
            n += 4;
            break;
        case 1:
            page += QStringLiteral("<p>The <b>quiz editor</b> keeps each question with its points and "
                                   "category; caf&eacute; &amp; cr&egrave;me.</p>\n");
            n += 4;
            break;
        case 2:
            page += QStringLiteral("<ul><li>Choose <i>New Quiz</i> from the menu<li>Add questions</ul>\n");
            n += 6;
            break;
        case 3:
            page += QStringLiteral("See <a href=\"A_%1.html\">the next page</a> or <a href=#s%1>this one</a>.<br>\n")
                        .arg(i);
            n += 5;
            break;
        case 4:
            page += QStringLiteral("<font color=#C00000 size=+2>Careful:</font> write &lt;b&gt; for a tag.\n");
            n += 2;
            break;
        case 5:
            page += QStringLiteral("<img src=\"shot%1.png\" alt=\"Editor\"> <small>&copy; 2019</small>\n").arg(i);
            n += 3;
            break;
        case 6:
            page += QStringLiteral("<font face=Courier>code sample</font> and <b>bold <i>italic</i></b> text\n");
            n += 6;
            break;
        default:
            page += QStringLiteral("Plain text that wraps in the source at about eighty columns, as help\n"
                                   "pages do, with nothing in it to style at all.\n");
            break;
        }
    }
    page += QStringLiteral("</body></html>\n");
    *made = n;
    return page;
}

void measure(int tags)
{
    int made = 0;
    const QString page = helpPage(tags, &made);
    HTMLField field;
    field.resize(900, 560);
    const double text = Bench::bestMs(5, [&] { HtmlRender::render(page, 12); });
    const double render = Bench::bestMs(5, [&] { field.Render(page); });
    const double setHtml = Bench::bestMs(5, [&] {
        QTextDocument doc;
        doc.setHtml(page);
    });
    // The floor: the plainest rendering of the same page, its characters without a
    // style, set into a text field of the same size and laid out.
    QString plain = HtmlRender::render(page, 12).text;
    plain.replace(u'\r', u'\n');
    QTextEdit bare;
    bare.resize(field.size());
    const double floor = Bench::bestMs(5, [&] {
        bare.setPlainText(plain);
        bare.document()->documentLayout()->documentSize();
    });
    std::printf("%lld KB, %d tags: render text %.1f ms; HTMLField::Render %.1f ms (%lld runs); "
                "QTextDocument::setHtml %.1f ms\n",
                qlonglong(page.toUtf8().size() / 1024), made, text, render,
                qlonglong(field.bolds().size() + field.italics().size() + field.headers().size() +
                          field.fonts().size() + field.colors().size() + field.sizes().size() + field.links().size()),
                setHtml);
    std::printf("  floor: the same characters unstyled in a field of that size (setPlainText) %.1f ms; "
                "HTMLField::Render / floor %.2f\n",
                floor, render / floor);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    QApplication app(argc, argv);
    measure(10000);
    measure(20000);
    return 0;
}
