// A library that leaves a file behind when its code runs in a program: an
// SQLite extension whose entry point creates the file that the environment
// variable STELVANE_LOAD_MARKER_FILE names. Tests load it nowhere; they
// show that nothing a user can type makes the program run it.
#include <cstdio>
#include <cstdlib>

extern "C" int sqlite3_extension_init(void*, char**, const void*) {
  if (const char* path = std::getenv("STELVANE_LOAD_MARKER_FILE"))
    if (FILE* file = std::fopen(path, "w")) std::fclose(file);
  return 0;
}

// Loaded as anything else (a driver named by its path), its start-up code
// leaves the same file.
__attribute__((constructor)) static void MarkOnLoad() {
  if (const char* path = std::getenv("STELVANE_LOAD_MARKER_FILE"))
    if (FILE* file = std::fopen(path, "w")) std::fclose(file);
}
