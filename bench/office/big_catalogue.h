#pragma once

#include "core/catalogue/catalogue.h"
#include "core/office/excel_export.h"

// The collection the office benchmarks export and import.
namespace songrove::bench {

inline constexpr int kRows = 75000;

// A catalogue that looks like a scanned collection: a few hundred folders, distinct
// names and songs, sizes, dates and times. Built once.
const Catalogue &bigCatalogue();

// The shipped export options with widest-cell lengths of such a collection.
ExcelExportInput exportInput();

} // namespace songrove::bench
