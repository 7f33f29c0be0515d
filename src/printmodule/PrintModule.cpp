// The print module: Qt Print Support's dialogs behind the plain classes of
// platform/widgets/PrintKit.h, loaded on first use.
#include "platform/OnDemandModule.h"
#include "platform/widgets/PrintKit.h"

#include <QApplication>
#include <QFontInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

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

class DialogKit : public PrintKit::Kit
{
public:
    std::optional<PrintKit::ChosenPrinter> print(QWidget *parent, const QString &title,
                                                 const std::optional<PageSetup::Setup> &setup, bool pageRange) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(title);
        if (setup)
            apply(*printer, *setup);
        const DefaultFontInPoints points;
        QPrintDialog dlg(printer.get(), parent);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        PrintKit::ChosenPrinter chosen;
        chosen.resolution = printer->resolution();
        chosen.fromPage = printer->fromPage();
        chosen.toPage = printer->toPage();
        chosen.device = std::move(printer);
        return chosen;
    }

    bool pageSetup(PageSetup::Setup &setup, bool setupKnown) override
    {
        QPrinter printer;
        if (setupKnown)
            apply(printer, setup);
        const DefaultFontInPoints points;
        QPageSetupDialog dlg(&printer, nullptr);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        setup = {printer.pageLayout(), printer.printerName()};
        return true;
    }
};

} // namespace

VENDREL_MODULE_KIT(PrintKit::Kit, DialogKit)
