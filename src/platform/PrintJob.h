#pragma once

#include <QPageLayout>
#include <QRectF>

class QPagedPaintDevice;
class QPainter;

// What the print dialog yields: the device to paint the pages on (a printer,
// or a PDF file when a test answered the dialog) and what the user chose.
// Everything about the page is read from here, after the dialog.
class PrintJob
{
public:
    virtual ~PrintJob();

    // The device the pages are painted on.
    virtual QPagedPaintDevice *device() = 0;
    // The device's dots per inch.
    virtual int resolution() const = 0;
    // The first and last page chosen in the dialog; both 0 for all pages.
    virtual int fromPage() const = 0;
    virtual int toPage() const = 0;

    // The page layout as the dialog left it.
    QPageLayout pageLayout();
    // The printable rectangle of a page in points, its top-left corner at 0, 0.
    QRectF pageRect();
    // Begins painting with one unit one point from the printable area's top-left
    // corner; false when the printer or file cannot be started.
    bool begin(QPainter &painter);
    // Ends the page being painted and starts the next; false when that failed.
    bool newPage();
};
