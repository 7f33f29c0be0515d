#pragma once

#include "platform/PrintJob.h"

#include <memory>

class QPrinter;

// A print job on the printer the print dialog chose, with its copies, range
// and options: the printer makes the copies, so one job is sent.
class PrinterJob : public PrintJob
{
public:
    explicit PrinterJob(std::unique_ptr<QPrinter> printer);
    ~PrinterJob() override;

    QPagedPaintDevice *device() override;
    int resolution() const override;
    int fromPage() const override;
    int toPage() const override;

private:
    std::unique_ptr<QPrinter> m_printer;
};
