/*
 * Wraps a QPdfWriter as a print job: the constructor sets resolution, title and layout before any
 * caller can paint on device().
 */
#include "support/PdfPrintJob.h"
#include "platform/PageSetup.h"

#include <QPdfWriter>

PdfPrintJob::PdfPrintJob(const QString &path, const QString &title, const QString &setupText, int fromPage, int toPage)
    : m_writer(std::make_unique<QPdfWriter>(path)), m_from(fromPage), m_to(toPage)
{
    // The resolution of a high-resolution printer, so the pages come out as printed.
    m_writer->setResolution(1200);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Vendrel"));
    PageSetup::Setup s;
    if (PageSetup::fromText(setupText, s))
        m_writer->setPageLayout(s.layout);
}

// Defined here, where QPdfWriter is a complete type: the header only declares it, and unique_ptr
// must delete it.
PdfPrintJob::~PdfPrintJob() = default;

QPagedPaintDevice *PdfPrintJob::device()
{
    return m_writer.get();
}

int PdfPrintJob::resolution() const
{
    return m_writer->resolution();
}
