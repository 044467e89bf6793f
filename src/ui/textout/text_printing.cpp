#include "ui/textout/text_printing.h"

#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>

namespace songrove::textout {

PrinterSource defaultPrinter()
{
    return []() -> std::variant<std::unique_ptr<QPrinter>, Failure> {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return Failure{Failure::Kind::NoPrinter, kNoPrinter};
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    };
}

std::optional<Failure> printDocument(QTextDocument &document, QPrinter &printer, double dpi)
{
    printer.setDocName(QString());
    printer.setFullPage(false);
    if (!printer.isValid())
        return Failure{Failure::Kind::Print, kPrintFailed};
    // The page in the document's pixels: the document is laid out page by page at that size
    // and scaled to the printer, with no margin of its own and no page numbers.
    const QSizeF points = printer.pageLayout().paintRect(QPageLayout::Point).size();
    document.setPageSize(QSizeF(points.width() * dpi / 72.0, points.height() * dpi / 72.0));
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    frame.setBorder(0);
    document.rootFrame()->setFrameFormat(frame);
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return Failure{Failure::Kind::Print, kPrintFailed};
    return std::nullopt;
}

} // namespace songrove::textout
