#pragma once

#include <QPainter>

class QPrinter;

// One print job on a printer that paged text controls print into, one call
// after another: every page after the job's first starts a new sheet.
class PgPrintJob
{
public:
    // Starts painting on the printer; isActive() is false when it could not.
    explicit PgPrintJob(QPrinter &printer);
    // Ends the job: the printer gets its last sheet.
    ~PgPrintJob();

    bool isActive() const { return m_painter.isActive(); }
    QPrinter &printer() { return m_printer; }
    QPainter &painter() { return m_painter; }
    // Begins the next page: a new sheet for every page but the job's first. False when the printer refuses it.
    bool beginPage();
    // Pages begun so far.
    int pageCount() const { return m_pages; }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    int m_pages = 0;
};
