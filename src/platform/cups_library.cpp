#include "platform/cups_library.h"

#include <dlfcn.h>


namespace platform {

namespace {

// The library's run-time name: the one its headers were built for.
constexpr const char* kCupsLibrary = "libcups.so.2";

struct Loaded {
  CupsLibrary functions;
  std::string error;  // empty when every function was found
};

Loaded Load() {
  Loaded loaded;
  // Never unloaded: its threads and handlers may outlive any one job.
  void* handle = dlopen(kCupsLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    loaded.error = why && *why ? why : kCupsLibrary;
    return loaded;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#define PLATFORM_CUPS_FUNCTION(name)                                                  \
  loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (!loaded.functions.name) loaded.error = std::string(kCupsLibrary) + ": " + #name;
#include "platform/cups_functions.inc"
#undef PLATFORM_CUPS_FUNCTION
#pragma GCC diagnostic pop
  return loaded;
}

}  // namespace

const CupsLibrary* LoadCupsLibrary(std::string* error) {
  static const Loaded loaded = Load();
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace platform
