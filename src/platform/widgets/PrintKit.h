#pragma once

#include "platform/OnDemandModule.h"
#include "platform/PageSetup.h"

#include <QString>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

// The print and page-setup dialogs, with Qt Print Support under them, are in a
// module of their own loaded the first time a page is printed or set up, not at
// start-up. The program talks to it only through the plain classes here.
namespace PrintKit {

// The printer the print dialog chose, with what was chosen in it.
struct ChosenPrinter
{
    std::unique_ptr<QPagedPaintDevice> device; // the printer
    int resolution = 0;
    int fromPage = 0; // both 0 for all pages
    int toPage = 0;
};

class Kit
{
public:
    virtual ~Kit() = default;
    // The print dialog over parent for a document named title, on the printer and page
    // of setup when there is one; nothing when the dialog was cancelled.
    virtual std::optional<ChosenPrinter> print(QWidget *parent, const QString &title,
                                               const std::optional<PageSetup::Setup> &setup, bool pageRange) = 0;
    // The page-setup dialog starting from setup; true, with setup as chosen, when accepted.
    virtual bool pageSetup(PageSetup::Setup &setup, bool setupKnown) = 0;
};

inline OnDemandModule::Module<Kit> loader{"print", "Vendrel cannot print."};
// The kit, the module loaded on the first call; null without it, when nothing is printed
// and the user is told so at each print or page setup.
inline Kit *kit()
{
    return loader.getForCommand();
}
inline bool isLoaded()
{
    return loader.isLoaded();
}

} // namespace PrintKit
