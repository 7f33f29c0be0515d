// The print module: Qt Print Support's dialogs behind the plain classes of
// platform/widgets/PrintKit.h, loaded on first use.
#include "platform/OnDemandModule.h"
#include "platform/widgets/PrintKit.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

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
        QPageSetupDialog dlg(&printer, nullptr);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        setup = {printer.pageLayout(), printer.printerName()};
        return true;
    }
};

} // namespace

VENDREL_MODULE_KIT(PrintKit::Kit, DialogKit)
