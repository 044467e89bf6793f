// Linked into every GoogleTest executable: core tests that need a QGuiApplication (fonts,
// text documents) run on the offscreen platform unless the caller chose one. CTest's test
// discovery starts the executables without the tests' environment, so the default has to
// live in the executable itself.
#include <cstdlib>

namespace {

const bool kOffscreenDefault = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

} // namespace
