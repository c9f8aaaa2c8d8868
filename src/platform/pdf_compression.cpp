// Qt's PDF writer deflates every page at zlib's default level, and on a long
// print job that was a fifth of the time. Its fastest level takes about half
// as long for files about 40 % larger, which a print spool takes in its stride.
// The writer offers no setting, so the executables define zlib's entry point
// themselves (the link exports it, see CMakeLists.txt) and Qt's call binds
// here: a stream asked for at the default level gets the fastest; a level
// named explicitly is kept.
#include <zlib.h>

namespace platform {

// C linkage makes this the one deflateInit_ that zlib.h declares.
extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
  if (level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  // What zlib's own deflateInit_ passes on: its window and memory defaults.
  constexpr int kDefaultMemoryLevel = 8;
  return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY, version,
                       streamSize);
}

}  // namespace platform
