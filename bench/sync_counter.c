/* Counts the disk syncs of the process it is preloaded into: every fsync and
 * fdatasync call (SQLite syncs through these two on Linux, its journal's
 * folder included). At exit the count is written to the file named by
 * STELVANE_SYNC_COUNT_FILE. print_bench preloads it into the printing tool. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>

static atomic_long syncs;

typedef int (*SyncFunction)(int);

static int Forward(const char* name, int fd) {
  SyncFunction real = (SyncFunction)dlsym(RTLD_NEXT, name);
  atomic_fetch_add(&syncs, 1);
  return real ? real(fd) : -1;
}

int fsync(int fd) { return Forward("fsync", fd); }
int fdatasync(int fd) { return Forward("fdatasync", fd); }

__attribute__((destructor)) static void WriteCount(void) {
  const char* path = getenv("STELVANE_SYNC_COUNT_FILE");
  if (!path) return;
  FILE* file = fopen(path, "w");
  if (!file) return;
  fprintf(file, "%ld\n", (long)atomic_load(&syncs));
  fclose(file);
}
