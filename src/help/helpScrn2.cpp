/*
 * Runs the help window: requests from the index, from links in a page and from the opening topic
 * go through getHelpText(), which chooses the system browser or the viewer. The viewer answers by
 * signals. A completed page sets curDocName, from which Print and the browser command find the
 * local copy; an error may start a second load from the local folder, using the name kept in
 * m_serverPage. Printing renders the local copy into the hidden stylFld and lays out a clone of
 * its document for the printer.
 */
#include "help/helpScrn2.h"
#include "app/Globals.h"
#include "app/widgets/WindowPlacement.h"
#include "controls/HTMLField.h"
#include "controls/menus/HelpBar.h"
#include "controls/newCnvBtn.h"
#include "help/HelpPages.h"
#include "help/HelpViewer.h"
#include "help/indexCtnr.h"
#include "platform/Keys.h"
#include "platform/PrintJob.h"
#include "platform/Prompter.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>

#include <memory>
#include <utility>

using namespace Globals;

namespace {
// The viewer's place beside the index, and across the whole width without it.
const QRect kViewerBesideIndex(196, 0, 904, 560);
// Both places end at x = 1100, the window's opening width (196 + 904 beside the index), and at y =
// 560, above the buttons at 564.
const QRect kViewerAlone(0, 0, 1100, 560);
// The printed text's distance from the printable area's edges, in points.
constexpr qreal kPrintMargin = 36;

QWidget *makeErrLbl(QWidget *parent)
{
    auto *l = new QLabel(parent);
    // A load error quotes the server's and the page's words: plain text only.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

QWidget *makeStylFld(QWidget *parent)
{
    auto *f = new HTMLField(parent);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return f;
}

void showPrintCaution()
{
    gShowMsg(true, QStringLiteral("An error was encountered while printing the file"),
             QStringLiteral("The 'Help' file could not be opened."));
}
} // namespace

helpScrn2 *helpScrn2::showTopic(int topic)
{
    auto *w = new helpScrn2(topic);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

helpScrn2::helpScrn2(int topic)
    : VendrelWindow("helpScrn2", Frame{Kind::Document, QStringLiteral("Help"), QSize(1100, 600), QSize(800, 540)})
{
    m_bar = installMenuBar<HelpBar>();
    using namespace Lock;
    buildControls({
        {"myIndexCtnr", make<indexCtnr>(), QRect(0, 0, 200, 560), Left | Top | Bottom},
        {"myHTML", make<HelpViewer>(), kViewerBesideIndex, All},
        {"hideBtn", make<newCnvBtn>(), QRect(40, 564, 120, 29), Left | Bottom},
        {"closeBtn", make<newCnvBtn>(), QRect(196, 564, 120, 29), Left | Bottom},
        // Never seen: it holds the local copy of a page while it prints.
        {"stylFld", makeStylFld, QRect(-364, 297, 352, 120), TopLeft, QString(), 0, false, false},
        {"errLbl", makeErrLbl, QRect(348, 564, 710, 35), Right | Bottom},
    });

    // Connected before the opening topic is requested below, so that the outcome of the first page
    // reaches these slots.
    connect(myIndexCtnr(), &indexCtnr::linkClicked, this, &helpScrn2::myIndexCtnr_linkClicked);
    connect(myHTML(), &HelpViewer::DocumentComplete, this, &helpScrn2::myHTML_DocumentComplete);
    connect(myHTML(), &HelpViewer::Error, this, &helpScrn2::myHTML_Error);
    connect(myHTML(), &HelpViewer::PageRequested, this, &helpScrn2::getHelpText);
    connect(hideBtn(), &newCnvBtn::MouseUp, this, &helpScrn2::hideBtn_MouseUp);
    connect(closeBtn(), &newCnvBtn::Open, this, &helpScrn2::closeBtn_Open);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &helpScrn2::closeBtn_MouseUp);
    closeBtn_Open();
    AddMenuHandlers();
    Event_Open();

    // setVisibles() switches away from whatever this says, so it must be true for the call below
    // to hide the index.
    indexVisible = true;
    // A number past the table's last row names nothing: the index alone.
    if (topic > 0 && topic < indexCtnr::table().size()) {
        setVisibles();
        const QString page = myIndexCtnr()->getTopic(topic);
        // A row that answers "folder" has no page to request: the window then opens with the index
        // hidden and nothing loading.
        if (page != u"folder")
            getHelpText(page);
    } else {
        // The index is already in place, so only the caption is set; setVisibles() would hide the
        // index.
        hideBtn()->setCaption(QStringLiteral("Hide Index"), false, 0, false);
        hideBtn()->update();
    }
}

// ---- Controls ------------------------------------------------------------------------

indexCtnr *helpScrn2::myIndexCtnr() const
{
    // The name must stay the one given in the constructor's buildControls() table, as in the
    // accessors below.
    return control<indexCtnr>(QStringLiteral("myIndexCtnr"));
}
HelpViewer *helpScrn2::myHTML() const
{
    return control<HelpViewer>(QStringLiteral("myHTML"));
}
newCnvBtn *helpScrn2::hideBtn() const
{
    return control<newCnvBtn>(QStringLiteral("hideBtn"));
}
newCnvBtn *helpScrn2::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
HTMLField *helpScrn2::stylFld() const
{
    return control<HTMLField>(QStringLiteral("stylFld"));
}
QLabel *helpScrn2::errLbl() const
{
    return control<QLabel>(QStringLiteral("errLbl"));
}

// ---- Window events ---------------------------------------------------------------------

void helpScrn2::Event_Open()
{
    setScrnSize(this);
}

void helpScrn2::keyPressEvent(QKeyEvent *e)
{
    // Return and Enter close the help window; Escape does not (nothing here
    // asks a question, and a page being read should not vanish by accident).
    if (gIsEnterKey(Keys::keyText(e))) {
        e->accept();
        close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void helpScrn2::AddMenuHandlers()
{
    // Wraps an action without a result into the handler the bar takes, which answers true after
    // each run.
    const auto handle = [this](const char *item, std::function<void()> run) {
        m_bar->setHandler(QString::fromLatin1(item), [run] {
            run();
            return true;
        });
    };
    handle("FileClose", [this] { close(); });
    handle("FilePrint", [this] { _FilePrint_Action(); });
    handle("FilePageSetup", [] { obtainPrinterSettings(); });
    handle("FileOpenInDefaultBrowser", [this] { _FileOpenInDefaultBrowser_Action(); });
    handle("FileQuit", [this] { quitFromHere(); });
    // The Edit items are the viewer's own: the bar runs them on the focused text.
    m_bar->updateMenuItems();
}

// ---- Index, pages and buttons ------------------------------------------------------------

void helpScrn2::myIndexCtnr_linkClicked(const QString &page)
{
    if (page == u"folder")
        return;
    getHelpText(page);
}

void helpScrn2::getHelpText(const QString &page)
{
    // Checked before any use, because the name is appended to server paths and folder paths below.
    // "../x.html" is dropped here without a message.
    if (!HelpPages::isSafePageName(page))
        return;
    if (HelpPages::opensInBrowser(page)) {
        const QUrl product = HelpPages::productAddress();
        if (!product.isEmpty()) {
            QUrl address = product;
            address.setPath(product.path() + page);
            QDesktopServices::openUrl(address);
            return;
        }
        // Without a server the browser gets the local copy.
        const QString local = HelpPages::localPage(page);
        if (local.isEmpty())
            showPrintCaution();
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(local));
        return;
    }
    const QUrl base = HelpPages::baseAddress();
    if (base.isEmpty()) {
        myHTML_Error(404, QStringLiteral("The help pages are not installed."));
        return;
    }
    QUrl address = base;
    // The base path ends in "/", so "a.html" becomes "/VDR_Help/a.html" on a server. setPath()
    // takes the name literally: a "?" or "#" in it stays part of the path.
    address.setPath(base.path() + page);
    // A page the server does not give is read from the local help folder instead.
    m_serverPage = address.isLocalFile() ? QString() : page;
    // m_serverPage has to be set before this call, since myHTML_Error() reads it when the load
    // fails.
    myHTML()->LoadURL(address);
}

void helpScrn2::myHTML_DocumentComplete(const QString &address)
{
    // Only a completed page changes this, so after a failed load Print and the browser command
    // still work on the page loaded before.
    curDocName = HelpPages::pageNameOf(QUrl(address));
}

void helpScrn2::myHTML_Error(int, const QString &message)
{
    errLbl()->setText(message + u'\n' + QStringLiteral("Help Files can be found at: ") + HelpPages::baseForDisplay());
    // The same page is installed with the program: it is shown beneath the error line,
    // which stays to say that the server did not give it.
    const QString local = HelpPages::localPage(std::exchange(m_serverPage, QString()));
    // Taking the name out of m_serverPage allows a single second try: if the local copy fails too,
    // the next call finds an empty name, gets an empty path and stops.
    if (!local.isEmpty())
        myHTML()->LoadURL(QUrl::fromLocalFile(local));
}

// Acts on the old value of indexVisible and flips it last, so the caption names what the next
// click will do: hiding the index leaves "Show Index".
void helpScrn2::setVisibles()
{
    QString caption;
    if (indexVisible) {
        myIndexCtnr()->setVisible(false);
        place(QStringLiteral("myHTML"), kViewerAlone);
        caption = QStringLiteral("Show Index");
    } else {
        myIndexCtnr()->setVisible(true);
        place(QStringLiteral("myHTML"), kViewerBesideIndex);
        caption = QStringLiteral("Hide Index");
    }
    hideBtn()->setCaption(caption, false, 0, false);
    hideBtn()->update();
    indexVisible = !indexVisible;
}

void helpScrn2::hideBtn_MouseUp()
{
    hideBtn()->hndlMouseUp();
    setVisibles();
}

// Called by the constructor and again on the button's Open signal; both set the same caption.
void helpScrn2::closeBtn_Open()
{
    closeBtn()->setCaption(QStringLiteral("Close"), true, 0, false);
}

void helpScrn2::closeBtn_MouseUp()
{
    closeBtn()->hndlMouseUp();
    close();
}

// ---- Printing and the browser ------------------------------------------------------------

QString helpScrn2::localCopyOrCaution() const
{
    // Before the first completed page curDocName is empty, which localPage() answers with an empty
    // path, so the caution covers that case too. Callers just stop on an empty path.
    const QString path = HelpPages::localPage(curDocName);
    if (path.isEmpty())
        showPrintCaution();
    return path;
}

void helpScrn2::_FilePrint_Action()
{
    const QString path = localCopyOrCaution();
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Must come before printMe(), which prints whatever stylFld holds.
    stylFld()->Render(QString::fromUtf8(f.readAll()));
    printMe();
}

void helpScrn2::_FileOpenInDefaultBrowser_Action()
{
    const QString path = localCopyOrCaution();
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void helpScrn2::printMe()
{
    QString setup;
    if (!gGetPrinterSetup(setup))
        return;
    const std::unique_ptr<PrintJob> job = Prompter::instance().print(QStringLiteral("Help"), setup, false);
    if (!job)
        return;
    // Declared after job so that it is destroyed first: a QPainter must stop painting before its
    // device goes away.
    QPainter g;
    if (!job->begin(g)) {
        gShowMsg(true, QStringLiteral("An error was encountered while printing the file"),
                 QStringLiteral("The printer could not be started."));
        return;
    }
    // The page is read from the printer as the dialog left it.
    const QRectF area = job->pageRect();
    QSizeF block(area.width() - 2 * kPrintMargin, area.height() - 2 * kPrintMargin);
    qreal margin = kPrintMargin;
    // An area 612 points wide leaves 612 - 72 = 540 for the text. One of 130 points would leave
    // 58, less than an inch, so the margins are dropped and the whole area is used.
    if (block.width() < 72 || block.height() < 72) {
        block = area.size();
        margin = 0;
    }
    // Laid out at the printer's resolution, so the text measures as it prints.
    const qreal scale = job->resolution() / 72.0;
    // A clone is laid out, so the printer's device, margin and page size never touch the field's
    // own document.
    std::unique_ptr<QTextDocument> doc(stylFld()->document()->clone());
    doc->setDefaultFont(stylFld()->font());
    doc->documentLayout()->setPaintDevice(job->device());
    // The margin comes from moving the painter below; the document's default margin would add to
    // it.
    doc->setDocumentMargin(0);
    // At 300 dots per inch a block of 540 by 720 points becomes a page of 2250 by 3000 units.
    doc->setPageSize(block * scale);

    QAbstractTextDocumentLayout::PaintContext context;
    // The default palette follows the system's colours, and a dark theme would print light text on
    // white paper.
    context.palette.setColor(QPalette::Text, Qt::black);
    const int pages = std::max(1, doc->pageCount());
    for (int p = 0; p < pages; ++p) {
        // begin() has already opened the first page, so a new one is asked for from the second on.
        // If that fails, the remaining pages are not printed.
        if (p > 0 && !job->newPage())
            break;
        // Saved and restored for each page, otherwise the moves and scalings would add up from
        // page to page.
        g.save();
        // Moved before scaling, because the margin is in points while the document is in printer
        // units.
        g.translate(margin, margin);
        g.scale(1 / scale, 1 / scale);
        // The strip of the document that belongs to this page: with pages 3000 units high, p = 2
        // covers 6000 to 9000, and the move below brings 6000 to the top.
        const QRectF view(0, p * block.height() * scale, block.width() * scale, block.height() * scale);
        g.translate(0, -view.top());
        g.setClipRect(view);
        // The painter's clip cuts off what reaches into the neighbouring pages; this one lets the
        // layout skip blocks outside the strip.
        context.clip = view;
        doc->documentLayout()->draw(&g, context);
        g.restore();
    }
}
