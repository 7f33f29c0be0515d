#include "platform/widgets/PrinterJob.h"

#include <QPagedPaintDevice>

PrinterJob::PrinterJob(PrintKit::ChosenPrinter printer) : m_printer(std::move(printer)) {}

PrinterJob::~PrinterJob() = default;

QPagedPaintDevice *PrinterJob::device()
{
    return m_printer.device.get();
}

int PrinterJob::resolution() const
{
    return m_printer.resolution;
}

int PrinterJob::fromPage() const
{
    return m_printer.fromPage;
}

int PrinterJob::toPage() const
{
    return m_printer.toPage;
}
