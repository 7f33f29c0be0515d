/*
 * The painter opened in the constructor serves every page; a page is counted only once its sheet
 * is there.
 */
#include "platform/widgets/PgPrintJob.h"

#include "platform/PrintJob.h"

PgPrintJob::PgPrintJob(PrintJob &job) : m_job(job)
{
    m_job.begin(m_painter);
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
    if (m_pages > 0 && !m_job.newPage())
        return false;
    ++m_pages;
    return true;
}
