// What the fuzz targets that go through files and widgets share.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A property that must hold for every input: when it does not, the target
// says which and stops, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                     \
  do {                                                                            \
    if (!(condition)) {                                                           \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                               \
    }                                                                             \
  } while (false)

namespace fuzz {

// A folder of this process's own for the files an input is written to, on
// a RAM disk where there is one (a settings write syncs the disk), inside
// $STELVANE_FUZZ_SCRATCH when that is set (run_fuzzers.sh removes it, also
// after a crash), removed at exit. Also set as the program directory.
const std::string& ScratchDirectory();

void WriteFile(const std::string& path, std::string_view bytes);

// A QApplication on the offscreen platform, made once, for list widgets.
void EnsureApplication();

}  // namespace fuzz
