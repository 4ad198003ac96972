// The part of a name the table shows: the whole of an ordinary name, a long one cut after a
// bounded number of characters with "…", never in the middle of a character.
#include "text/shown_name.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace kurpalotti {
namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Row {
    const char* what;
    std::string name;
    std::string shown;
};

TEST(ShownNameTest, WholeUpToTheLimitThenCutWithAnEllipsis) {
    const std::size_t n = kShownNameLength;
    const std::vector<Row> rows = {
        {"empty", "", ""},
        {"ordinary", "Pelaaja 1", "Pelaaja 1"},
        {"exactly the limit", std::string(n, 'a'), std::string(n, 'a')},
        {"one past the limit", std::string(n + 1, 'a'), std::string(n - 1, 'a') + "…"},
        // Two bytes a letter: 100 letters are 200 bytes, and still whole.
        {"letters of two bytes at the limit", Repeat("ä", n), Repeat("ä", n)},
        {"letters of two bytes past it", Repeat("ä", n + 1), Repeat("ä", n - 1) + "…"},
        {"four-byte emoji past it", Repeat("😀", n + 5), Repeat("😀", n - 1) + "…"},
        // A byte that is no UTF-8 counts as one character and is kept as it is.
        {"stray bytes", Repeat("\xff", n + 1), Repeat("\xff", n - 1) + "…"},
        {"markup", "<img src=/dev/zero>", "<img src=/dev/zero>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ShownName(row.name), row.shown);
    }
}

// A name of ten megabytes costs no more to show than a short one: only its start is read. Past
// its first page the name lies in memory that cannot be read at all, so reading further would
// crash the test.
TEST(ShownNameTest, AHugeNameIsNotReadWhole) {
    const std::size_t size = 10u << 20;
    const long page = ::sysconf(_SC_PAGESIZE);
    void* memory = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    ASSERT_EQ(::mprotect(memory, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE), 0);
    char* bytes = static_cast<char*>(memory);
    std::fill(bytes, bytes + page, 'x');
    EXPECT_EQ(ShownName(std::string_view(bytes, size)),
              std::string(kShownNameLength - 1, 'x') + "…");
    ::munmap(memory, size);
}

}  // namespace
}  // namespace kurpalotti
