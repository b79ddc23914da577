// The X server this test runs on. Under tools/run-tests.sh every test is
// given a server of its own as a CTest resource, so that tests run side by
// side never share one; the server's number is the resource's id. Without
// a resource (the program run by hand, or ctest without a resource file)
// DISPLAY stays as it is.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The value of DISPLAY that the resource names, or "" when the test was
// given none. A resource that is there but unreadable ends the program: the
// test would otherwise run on whatever server DISPLAY names, perhaps one
// another test is using.
std::string ResourceDisplay()
{
    const char *count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    if (!count)
        return {};
    // One group of one slot: "id:<number>,slots:1".
    const char *group = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    const std::string value = group ? group : "";
    const std::string idKey = "id:";
    const std::string::size_type end = value.find(',');
    std::string id;
    if (value.compare(0, idKey.size(), idKey) == 0)
        id = value.substr(idKey.size(), end == std::string::npos ? std::string::npos : end - idKey.size());
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
        std::fprintf(stderr, "CTEST_RESOURCE_GROUP_0_DISPLAYS=\"%s\" names no X server\n", value.c_str());
        std::exit(1);
    }
    return ":" + id;
}

// Before main: nothing may open a display on the wrong server first.
const bool sDisplaySet = [] {
    const std::string display = ResourceDisplay();
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    return true;
}();

} // namespace
