#pragma once

#include <functional>

class QLabel;

namespace songrove {

// Makes a label act as a link: blue and underlined, with a pointing hand, reachable with
// the Tab key; `activate` runs on a left click and on Return, Enter or Space.
void makeLink(QLabel *label, std::function<void()> activate);

} // namespace songrove
