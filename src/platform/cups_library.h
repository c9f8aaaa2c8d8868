// libcups, loaded at the first print to a queue rather than at every start:
// it brings in a dozen libraries (TLS, service discovery, Kerberos) that the
// program needs only then.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <string>

namespace platform {

// The printer's own options are read from its PPD, which the library marks
// as going away but which is still how a queue with a driver states them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct CupsLibrary {
#define PLATFORM_CUPS_FUNCTION(name) decltype(&::name) name = nullptr;
#include "platform/cups_functions.inc"
#undef PLATFORM_CUPS_FUNCTION
};
#pragma GCC diagnostic pop

// The loaded library, nullptr when it cannot be loaded; then error says why.
// Loaded once per process; thread-safe.
const CupsLibrary* LoadCupsLibrary(std::string* error);

}  // namespace platform
