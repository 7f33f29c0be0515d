/*
 * Routes a colour request to the installed function if there is one, else to Qt's modal colour
 * dialog, whose invalid colour on cancel becomes an empty optional.
 */
#include "styles/ColorChooser.h"

#include <QColorDialog>

namespace ColorChooser {

namespace {
Chooser &installed()
{
    static Chooser chooser;
    return chooser;
}
} // namespace

std::optional<QColor> choose(const QString &prompt, const QColor &start, QWidget *parent)
{
    if (installed())
        return installed()(prompt, start, parent);
    const QColor c = QColorDialog::getColor(start, parent, prompt);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void setChooser(Chooser chooser)
{
    installed() = std::move(chooser);
}

} // namespace ColorChooser
