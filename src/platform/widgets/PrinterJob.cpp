/*
 * Answers from the QPrinter it owns; the pointer from device() lasts as long as the job.
 */
#include "platform/widgets/PrinterJob.h"

#include <QPrinter>

PrinterJob::PrinterJob(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

// Defaulted here, where QPrinter is a complete type that unique_ptr can delete.
PrinterJob::~PrinterJob() = default;

QPagedPaintDevice *PrinterJob::device()
{
    return m_printer.get();
}

int PrinterJob::resolution() const
{
    return m_printer->resolution();
}

int PrinterJob::fromPage() const
{
    return m_printer->fromPage();
}

int PrinterJob::toPage() const
{
    return m_printer->toPage();
}
