#pragma once

#include "core/catalogue/sort.h"

namespace songrove::reference {

// The placing loop exactly as the program describes its sort: for every position the
// smallest unplaced key strictly below the start value (for texts: every key that does not
// begin with it), the first unplaced row when none is; quadratic, kept as the reference order for the real sort and for the benchmark.
// Leaves the header and the activation step out.
SortResult referenceSort(Catalogue &catalogue, SortCommand command);

// The same order by a plain stable sort of the keys, compared character by character: the
// rows whose keys may be chosen by key, equal keys in table order, then the others in table
// order. Checked against the placing loop, it is the reference for tables too long for it.
SortResult stableReferenceSort(Catalogue &catalogue, SortCommand command);

} // namespace songrove::reference
