#include "platform/widgets/WidgetPrompter.h"
#include "platform/PageSetup.h"
#include "platform/SoundCues.h"
#include "platform/widgets/PrinterJob.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include <tuple>

namespace {
// The page setup's preview, in both dialogs, draws its text at a quarter of the default
// font's point size; the program gives its default font in pixels (its windows' text keeps
// to their controls so), which have no point size. While a dialog is open the default font
// is the same size given in points; the pixels come back with the dialog's end, in every
// window before anything is printed.
class DefaultFontInPoints
{
public:
    DefaultFontInPoints() : m_kept(QApplication::font())
    {
        if (m_kept.pixelSize() <= 0)
            return;
        QFont points = m_kept;
        points.setPointSizeF(QFontInfo(m_kept).pointSizeF());
        use(points);
    }
    ~DefaultFontInPoints()
    {
        if (QApplication::font() != m_kept)
            use(m_kept);
    }
    DefaultFontInPoints(const DefaultFontInPoints &) = delete;
    DefaultFontInPoints &operator=(const DefaultFontInPoints &) = delete;

private:
    // The windows take a new default font from events that are posted: they are handed
    // over here, so that no window is left with the other one.
    static void use(const QFont &font)
    {
        QApplication::setFont(font);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    }

    const QFont m_kept;
};

// Puts the printer and page of a setup on printer.
void apply(QPrinter &printer, const PageSetup::Setup &setup)
{
    if (!setup.printerName.isEmpty())
        printer.setPrinterName(setup.printerName);
    printer.setPageLayout(setup.layout);
}

// Shows what the dialog asks for: in Qt's own dialog a line above its controls, whose grid
// moves down a row and so keeps every control's room (a long prompt beside the name field
// would squeeze the others); a native dialog has no place for it but its title.
void showPrompt(QFileDialog &dlg, const QString &title, const QString &prompt)
{
    if (prompt.isEmpty())
        return;
    auto *grid = qobject_cast<QGridLayout *>(dlg.layout());
    if (!grid) {
        dlg.setWindowTitle(title + QStringLiteral(" \u2014 ") + prompt);
        return;
    }
    auto *line = new QLabel(prompt, &dlg);
    line->setObjectName(QStringLiteral("promptLine"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    QList<std::tuple<QLayoutItem *, int, int, int, int>> items;
    for (int i = grid->count() - 1; i >= 0; --i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.prepend({grid->takeAt(i), row + 1, column, rowSpan, columnSpan});
    }
    for (const auto &[item, row, column, rowSpan, columnSpan] : items)
        grid->addItem(item, row, column, rowSpan, columnSpan);
    grid->addWidget(line, 0, 0, 1, -1);
}

// Shows dlg, first grown to the room its controls ask for (Qt sizes it before its captions
// and prompt are set), and returns the path chosen, or an empty text when cancelled.
QString chosenPath(QFileDialog &dlg)
{
    if (dlg.layout()) {
        // A caption set after the dialog was made reaches its layout only through posted
        // requests: the inner layouts (the button box's) are brought up to date, then the dialog's.
        for (QLayout *l : dlg.findChildren<QLayout *>())
            l->activate();
        dlg.layout()->activate();
        dlg.resize(dlg.size().expandedTo(dlg.sizeHint()));
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// The program's questions and messages have no title text: a blank, as the platform fills
// an empty title with the program's name.
const QString kNoTitle = QStringLiteral(" ");
} // namespace

QWidget *WidgetPrompter::activeWindow()
{
    return QApplication::activeWindow();
}

void WidgetPrompter::showMessage(bool caution, const QString &message, const QString &explanation)
{
    QMessageBox box(caution ? QMessageBox::Warning : QMessageBox::Information, kNoTitle, message, QMessageBox::Ok,
                    activeWindow());
    box.setInformativeText(explanation);
    box.exec();
}

Prompter::Answer WidgetPrompter::ask(const Question &q)
{
    QMessageBox box(q.caution ? QMessageBox::Warning : QMessageBox::Question, kNoTitle, q.message,
                    QMessageBox::NoButton, activeWindow());
    box.setInformativeText(q.explanation);
    // Questions name outside things (a test, a student): never read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *action = box.addButton(q.action, QMessageBox::AcceptRole);
    QPushButton *cancel = q.cancel.isEmpty() ? nullptr : box.addButton(q.cancel, QMessageBox::RejectRole);
    QPushButton *alternate = q.alternate.isEmpty() ? nullptr : box.addButton(q.alternate, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    // Escape and the close box press the button that keeps data, never a destructive one.
    const Answer escape = q.escapeAnswer();
    box.setEscapeButton(escape == Alternate ? alternate : escape == Cancel ? cancel : action);
    box.exec();
    if (box.clickedButton() == action)
        return Action;
    if (alternate && box.clickedButton() == alternate)
        return Alternate;
    if (cancel && box.clickedButton() == cancel)
        return Cancel;
    return escape;
}

void WidgetPrompter::alert(const QString &text)
{
    QMessageBox::warning(activeWindow(), kNoTitle, text);
}

QString WidgetPrompter::openFile(const QString &title, const QString &prompt, const QString &folder,
                                 const QString &filter, const QString &actionCaption)
{
    QFileDialog dlg(activeWindow(), title, folder, filter);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (!actionCaption.isEmpty())
        dlg.setLabelText(QFileDialog::Accept, actionCaption);
    // The prompt says what to choose, which only Qt's own dialog can show beside its controls.
    if (!prompt.isEmpty())
        dlg.setOption(QFileDialog::DontUseNativeDialog);
    showPrompt(dlg, title, prompt);
    return chosenPath(dlg);
}

QString WidgetPrompter::saveFile(const QString &title, const QString &prompt, const QString &folder,
                                 const QString &suggestedName, const QString &filter)
{
    QFileDialog dlg(activeWindow(), title, folder, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    showPrompt(dlg, title, prompt);
    dlg.selectFile(suggestedName);
    // A filter of one file type: a name typed without its extension gets it
    // before the dialog checks whether the file exists.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    QStringList suffixes;
    for (auto it = pattern.globalMatch(filter); it.hasNext();) {
        const QString suffix = it.next().captured(1).toLower();
        if (!suffixes.contains(suffix))
            suffixes << suffix;
    }
    if (suffixes.size() == 1)
        dlg.setDefaultSuffix(suffixes.constFirst());
    return chosenPath(dlg);
}

QString WidgetPrompter::chooseFolder(const QString &title, const QString &prompt, const QString &folder,
                                     const QString &actionCaption)
{
    QFileDialog dlg(activeWindow(), title, folder);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    showPrompt(dlg, title, prompt);
    if (!actionCaption.isEmpty())
        dlg.setLabelText(QFileDialog::Accept, actionCaption);
    return chosenPath(dlg);
}

std::optional<QColor> WidgetPrompter::chooseColor(const QString &prompt, const QColor &start)
{
    const QColor c = QColorDialog::getColor(start, activeWindow(), prompt);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::unique_ptr<PrintJob> WidgetPrompter::print(const QString &title, const QString &setupText, bool pageRange)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    // An unreadable setup text leaves the printer as it comes.
    PageSetup::Setup setup;
    if (PageSetup::fromText(setupText, setup))
        apply(*printer, setup);
    const DefaultFontInPoints points;
    QPrintDialog dlg(printer.get(), activeWindow());
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
    if (dlg.exec() != QDialog::Accepted)
        return nullptr;
    return std::make_unique<PrinterJob>(std::move(printer));
}

bool WidgetPrompter::pageSetup(QString &setupText)
{
    QPrinter printer;
    PageSetup::Setup setup;
    if (PageSetup::fromText(setupText, setup))
        apply(printer, setup);
    const DefaultFontInPoints points;
    QPageSetupDialog dlg(&printer, nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    setupText = PageSetup::toText({printer.pageLayout(), printer.printerName()});
    return true;
}

void WidgetPrompter::beep()
{
    SoundCues::play(QStringLiteral("beep"));
}
