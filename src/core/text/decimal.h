#pragma once

#include <QStringView>

#include <optional>

namespace songrove {

// A decimal integer written as an optional sign and at least one digit, nothing else,
// within 32 bits; nothing when the text is not one.
std::optional<qint32> decimalInteger(QStringView text);

} // namespace songrove
