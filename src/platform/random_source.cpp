// Pseudo-random numbers behind a small interface, so tests can seed them.
#include "platform/random_source.h"

#include <chrono>
#include <random>

namespace platform {
namespace {

class ClockRandomSource : public RandomSource {
 public:
  void ReseedFromClock() override {
    engine_.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  }
  int32_t Next(int32_t lo, int32_t hi) override {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int32_t>(lo, hi)(engine_);
  }

 private:
  std::mt19937_64 engine_{std::random_device{}()};
};

ClockRandomSource& DefaultSource() {
  static ClockRandomSource source;
  return source;
}

RandomSource* current = nullptr;

}  // namespace

RandomSource& Random() { return current ? *current : DefaultSource(); }

void SetRandomSource(RandomSource* source) { current = source; }

int32_t SeededRandomSource::Next(int32_t lo, int32_t hi) {
  if (hi < lo) return lo;
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int32_t>(lo + static_cast<int64_t>(z % span));
}

}  // namespace platform
