#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The seam in front of the platform's colour chooser: windows ask through it,
// and tests put an answering function in its place so no dialog ever blocks them.
namespace ColorChooser {

// Answers a request: the chosen colour, or nothing when the user cancels.
using Chooser = std::function<std::optional<QColor>(const QString &prompt, const QColor &start, QWidget *parent)>;

// Shows the chooser with the prompt, starting on start; the chosen colour, or nothing on cancel.
std::optional<QColor> choose(const QString &prompt, const QColor &start, QWidget *parent);
// Puts chooser in place of the platform's dialog; an empty function restores the dialog.
void setChooser(Chooser chooser);

} // namespace ColorChooser
