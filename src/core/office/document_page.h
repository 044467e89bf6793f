#pragma once

#include <QMarginsF>

#include <algorithm>

// The page a document of plain paragraphs is printed on, as a word processor lays out a new
// document.
namespace songrove::office {

// A word processor's default margin, on every side of the page.
inline constexpr double kDocumentMarginMm = 25.0;

// The margins in millimetres: kDocumentMarginMm on each side, or the printer's own there
// (`printerMinimumMm`, the edge of the page it cannot print on) where that is larger.
inline QMarginsF documentMargins(const QMarginsF &printerMinimumMm)
{
    return QMarginsF(std::max(kDocumentMarginMm, printerMinimumMm.left()),
                     std::max(kDocumentMarginMm, printerMinimumMm.top()),
                     std::max(kDocumentMarginMm, printerMinimumMm.right()),
                     std::max(kDocumentMarginMm, printerMinimumMm.bottom()));
}

} // namespace songrove::office
