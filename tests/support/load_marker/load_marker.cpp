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
