// The stored print total as the whole number a print grows: its whole text
// read as the print list reads numbers, exactly, or not at all when it is
// no whole number that 64 bits hold.
#include <gtest/gtest.h>

#include "goods/goods_writes.h"
#include "platform/text.h"

namespace {

using platform::Gbk;

TEST(GrowableTotal, ReadsTheWholeTextExactlyOrNotAtAll) {
  struct Case {
    std::string stored;
    std::optional<int64_t> total;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", std::nullopt},
      {" 7", 7},
      {Gbk("　7 "), 7},
      {"6abc", std::nullopt},
      {"1,000", std::nullopt},
      {"0x10", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e", std::nullopt},
      {Gbk("１２"), 12},
      {"12.7", std::nullopt},
      {"12.0", 12},
      {"1.", 1},
      {"-12.7", std::nullopt},
      {"1e3", 1000},
      {"+.5e1", 5},
      {"1e-999", std::nullopt},
      {"1.25e2", 125},
      {"0e999", 0},
      {"0.000e99999999999999999999", 0},
      {"2147483648", 2147483648},
      {"9007199254740993", 9007199254740993},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"000000000000000000000000001", 1},
      {"information", std::nullopt},
      {"infinite", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1e19", std::nullopt},
      {"9e999", std::nullopt},
      {"inf", std::nullopt},
      {" -INF", std::nullopt},
      {"Infinity", std::nullopt},
      {"nan", std::nullopt},
      {"NaN(1)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(goods::GrowableTotal(c.stored), c.total);
  }
}

}  // namespace
