// Any bytes as the settings file: load through the QSettings store, save, load again.
//
// The input is the file's content as it stands on disk; each input goes to a folder of its own,
// which is removed afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include <QSettings>
#include <QString>

#include "game/game_state.h"
#include "settings/qt_settings_store.h"
#include "settings/settings.h"
#include "settings_checks.h"
#include "support/memory_store.h"
#include "support/settings_io.h"

namespace kurpalotti::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path g_root;  // the scratch folder of this process, under $TMPDIR
unsigned long long g_runs = 0;

void RemoveRoot() {
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
}

// <folder>/Kurpalotti/Kurpalotti.conf, the file a store made with the folder as its path reads.
fs::path FileIn(const fs::path& folder) {
    return folder / "Kurpalotti" / "Kurpalotti.conf";
}

void PlaceFile(const fs::path& folder, const std::uint8_t* data, std::size_t size) {
    fs::create_directories(FileIn(folder).parent_path());
    std::ofstream out(FileIn(folder), std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(static_cast<bool>(out), "could not write the input file", FileIn(folder).string());
}

// The file streams retry a read or write that a signal interrupts; std::filesystem::copy_file
// does not, and libFuzzer's timeout alarm interrupts system calls every few seconds.
std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Check(static_cast<bool>(in), "could not open", file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString FileName(const fs::path& folder) {
    return QString::fromStdString(FileIn(folder).string());
}

}  // namespace
}  // namespace kurpalotti::fuzz

// A value "@Variant(...)" in the file is decoded by Qt, which reserves room for as many list
// items as four bytes of the value claim, up to 64 GB. The game never touches that room: the
// system grants the reservation or refuses it, and Qt reads on either way. Under ASan a granted
// one is not free, since freeing it poisons shadow memory in proportion (seconds for 20 GB), so
// here every allocation over 1 GB is refused, as a system short of memory would, instead of
// being reported. Memory really used is still bounded by libFuzzer's -rss_limit_mb.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace kurpalotti::fuzz;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kurpalotti-fuzz-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp failed", pattern);
    g_root = pattern;
    std::atexit(RemoveRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kurpalotti;
    using namespace kurpalotti::fuzz;

    const fs::path input = g_root / std::to_string(++g_runs);
    const fs::path copy = g_root / (std::to_string(g_runs) + "-saved");
    PlaceFile(input, data, size);

    GameState first;
    {
        QtSettingsStore store(FileName(input));
        testing::LoadInto(store, first);
        CheckUsable(first);
        testing::SaveFrom(store, first);
    }

    // The saved file, read afresh from a copy in a folder the cache has never seen.
    Check(fs::is_regular_file(FileIn(input)), "no settings file after a save");
    const std::string savedFile = FileBytes(FileIn(input));
    PlaceFile(copy, reinterpret_cast<const std::uint8_t*>(savedFile.data()), savedFile.size());
    GameState second;
    {
        const QtSettingsStore store(FileName(copy));
        testing::MemoryStore saved;
        testing::SaveFrom(saved, first);
        for (const Key& key : kKeys) {
            const std::optional<std::string> text = store.Read(key.section, key.key);
            const std::string& expected =
                saved.values.at({std::string(key.section), std::string(key.key)});
            Check(text.has_value(), "saved key missing from the file", std::string(key.key));
            Check(*text == expected, "saved text changed in the file",
                  std::string(key.key) + ": \"" + expected + "\" came back as \"" + *text + "\"");
        }
        testing::LoadInto(store, second);
    }
    CheckSameSettings(first, second, "reload of the saved file");

    std::error_code ignored;
    fs::remove_all(input, ignored);
    fs::remove_all(copy, ignored);
    return 0;
}
