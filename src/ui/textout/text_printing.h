#pragma once

#include "core/textout/messages.h"

#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QTextDocument;

namespace songrove::textout {

// Where a printout goes: the system's default printer, or (in tests) a printer a test sets
// up. Gives the failure to show when there is none.
using PrinterSource = std::function<std::variant<std::unique_ptr<QPrinter>, Failure>()>;

// The system's default printer, high resolution, no dialog.
PrinterSource defaultPrinter();

// Prints the document over the whole printable page of the printer, starting a new page
// wherever the text does not fit, with an empty job title. `dpi` is the resolution the
// document was laid out at (its pixels).
std::optional<Failure> printDocument(QTextDocument &document, QPrinter &printer, double dpi);

} // namespace songrove::textout
