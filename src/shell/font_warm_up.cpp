#include "shell/font_warm_up.h"

#include <dlfcn.h>

namespace kurpalotti {

namespace {

void ReadFontConfiguration() {
    // Only a library the program already has: nothing new is loaded for this.
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(library, "FcInit"))) init();
    dlclose(library);  // the count only: the library stays, Qt's own
}

}  // namespace

FontWarmUp::FontWarmUp() : reader_(ReadFontConfiguration) {}

FontWarmUp::~FontWarmUp() { Finish(); }

void FontWarmUp::Finish() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace kurpalotti
