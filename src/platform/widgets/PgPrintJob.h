#pragma once

#include <QPainter>

class PrintJob;

// Paints one print job for paged text controls that print into it one call
// after another (a copy each): every page after the job's first starts a new sheet.
class PgPrintJob
{
public:
    // Starts painting the job; isActive() is false when it could not.
    explicit PgPrintJob(PrintJob &job);
    // Ends painting: the job gets its last sheet.
    ~PgPrintJob();

    bool isActive() const { return m_painter.isActive(); }
    PrintJob &job() { return m_job; }
    // Paints in points from the printable area's top-left corner.
    QPainter &painter() { return m_painter; }
    // Begins the next page: a new sheet for every page but the job's first. False when that failed.
    bool beginPage();
    // Pages begun so far.
    int pageCount() const { return m_pages; }

private:
    PrintJob &m_job;
    QPainter m_painter;
    int m_pages = 0;
};
