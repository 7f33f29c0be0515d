#include "platform/widgets/PgPrintJob.h"

#include <QPrinter>

PgPrintJob::PgPrintJob(QPrinter &printer) : m_printer(printer)
{
    m_painter.begin(&printer);
}

PgPrintJob::~PgPrintJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PgPrintJob::beginPage()
{
    if (!m_painter.isActive())
        return false;
    if (m_pages > 0 && !m_printer.newPage())
        return false;
    ++m_pages;
    return true;
}
