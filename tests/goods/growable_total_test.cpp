// The stored print total as the whole number a print grows: read as the
// print list reads numbers, exactly, or not at all when no 64-bit whole
// number holds it.
#include <gtest/gtest.h>

#include "goods/goods_writes.h"
#include "platform/text.h"

namespace {

using platform::Gbk;

TEST(GrowableTotal, ReadsTheLeadingNumberExactlyOrNotAtAll) {
  struct Case {
    std::string stored;
    std::optional<int64_t> total;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {" 7", 7},
      {"6abc", 6},
      {Gbk("１２"), 12},
      {"12.7", 12},
      {"-12.7", -12},
      {"1e3", 1000},
      {"+.5e1", 5},
      {"1e-999", 0},
      {"0e999", 0},
      {"0.000e99999999999999999999", 0},
      {"2147483648", 2147483648},
      {"9007199254740993", 9007199254740993},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"000000000000000000000000001", 1},
      {"information", 0},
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
