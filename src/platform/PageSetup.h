#pragma once

#include <QPageLayout>
#include <QString>

// A page layout and a printer name as one storable text, and back. The text is
// ours ("vendrel-page-setup/1" and key=value fields) and is kept unread by the
// rest of the program.
namespace PageSetup {

struct Setup
{
    QPageLayout layout;
    QString printerName;
};

QString toText(const Setup &setup);
// Reads a text made by toText; false (and setup unchanged) for any other text.
bool fromText(const QString &text, Setup &setup);

} // namespace PageSetup
