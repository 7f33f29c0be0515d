#pragma once

#include "platform/PrintJob.h"

#include <memory>

class QPdfWriter;

// A print job that writes its pages to a PDF file: what a test's answer to the
// print dialog yields, so the test can read the pages back.
class PdfPrintJob : public PrintJob
{
public:
    // A job for path with the layout of setupText (a page-setup text; unreadable: A4 portrait).
    PdfPrintJob(const QString &path, const QString &title, const QString &setupText, int fromPage = 0, int toPage = 0);
    ~PdfPrintJob() override;

    QPagedPaintDevice *device() override;
    int resolution() const override;
    int fromPage() const override { return m_from; }
    int toPage() const override { return m_to; }

private:
    std::unique_ptr<QPdfWriter> m_writer;
    int m_from;
    int m_to;
};
