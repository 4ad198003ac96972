// The font configuration read on another core while the program connects to the display.
//
// The first text the window measures makes fontconfig read its configuration (tens of XML files
// and the font caches, about 6 ms), on the window's thread and before the table can show. Read
// here first, on a thread of its own from the program's first line, it overlaps the display
// connection, which mostly waits on the X server. The library is the one Qt already loaded; when
// it is not there nothing happens, and Qt reads the configuration as it always would.
#pragma once

#include <thread>

namespace kurpalotti {

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();  // waits for the reading to end
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits for the reading, before the first text is measured.
    void Finish();

private:
    std::thread reader_;
};

}  // namespace kurpalotti
