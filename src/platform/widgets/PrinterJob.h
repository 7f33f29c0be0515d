#pragma once

#include "platform/PrintJob.h"
#include "platform/widgets/PrintKit.h"

// A print job on the printer the print dialog chose, with its copies, range
// and options: the printer makes the copies, so one job is sent.
class PrinterJob : public PrintJob
{
public:
    explicit PrinterJob(PrintKit::ChosenPrinter printer);
    ~PrinterJob() override;

    QPagedPaintDevice *device() override;
    int resolution() const override;
    int fromPage() const override;
    int toPage() const override;

private:
    PrintKit::ChosenPrinter m_printer;
};
