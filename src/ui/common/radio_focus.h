#pragma once

class QButtonGroup;

namespace songrove {

// Tab and Shift+Tab reach an exclusive group of radio buttons at its checked item (at its
// first one while none is checked), never at the others, so that Space there changes
// nothing; the arrow keys still move between the items.
void tabToCheckedItem(QButtonGroup *group);

} // namespace songrove
