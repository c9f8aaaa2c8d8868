// The options a label job carries to the print service: what tunes the
// printer passes as saved or chosen; what would drop, repeat, turn or
// shrink a page is replaced by the job's own values, wherever it came from.
#include <gtest/gtest.h>

#include <map>

#include "platform/print_service.h"

namespace {

using platform::JobOptions;

// Turns the options into a map and fails the test if a name comes twice, so a job value must
// replace a passed one rather than sit beside it.
std::map<std::string, std::string> AsMap(const JobOptions& options) {
  std::map<std::string, std::string> map;
  for (const auto& [name, value] : options) {
    EXPECT_EQ(map.count(name), 0u) << name << " twice";
    map[name] = value;
  }
  return map;
}

TEST(LabelJobOptions, TuningPassesAndPageOptionsAreTheJobsOwn) {
  // Saved holds page options the job overrides and printer status entries, such as printer-info,
  // device-uri and marker-levels, that are absent from the expected result.
  const JobOptions saved = {{"Darkness", "10"},          {"page-set", "odd"},      {"number-up", "2"},
                            {"copies", "3"},             {"printer-info", "Shop"}, {"printer-state", "3"},
                            {"marker-levels", "10"},     {"device-uri", "file:/x"}, {"MediaType", "Gap"}};
  // Where both lists set Darkness, the chosen 30 wins. PageSize, Mirror, landscape and booklet are
  // also absent from the expected result.
  const JobOptions chosen = {{"Darkness", "30"},           {"PrintSpeed", "2"},      {"Resolution", "300dpi"},
                             {"InputSlot", "Tray"},        {"page-ranges", "2-3"},   {"number-up-layout", "btlr"},
                             {"fit-to-page", "true"},      {"Mirror", "true"},       {"orientation-requested", "4"},
                             {"PageSize", "A4"},           {"media", "A4"},          {"landscape", ""},
                             {"sides", "one-sided"},       {"job-priority", "50"},   {"booklet", "on"}};
  // 7000 × 3700 hundredths make Custom.70x37mm, and landscape false gives orientation 3.
  const std::map<std::string, std::string> options = AsMap(platform::LabelJobOptions(saved, chosen, 7000, 3700, false));
  const std::map<std::string, std::string> expected = {
      // as chosen, or as saved when nothing was chosen
      {"Darkness", "30"}, {"PrintSpeed", "2"}, {"Resolution", "300dpi"}, {"InputSlot", "Tray"},
      {"MediaType", "Gap"}, {"sides", "one-sided"}, {"job-priority", "50"},
      // the job's own
      {"media", "Custom.70x37mm"}, {"orientation-requested", "3"}, {"page-set", "all"},
      {"page-ranges", "1-2147483647"}, {"number-up", "1"}, {"fit-to-page", "false"}, {"print-scaling", "none"},
      {"mirror", "false"}, {"copies", "1"}};
  EXPECT_EQ(options, expected);
}

TEST(LabelJobOptions, ThePaperIsTheDocumentsToAHundredthOfAMillimetre) {
  struct Case {
    int32_t width, height;
    bool landscape;
    const char* media;
    const char* orientation;
  };
  // Sizes in hundredths are written in millimetres with trailing zeros dropped: 7025 is 70.25,
  // 10160 is 101.6 and 21000 is 210. Landscape changes only the orientation, not the order of
  // width and height in media.
  for (const Case& c : {Case{21000, 29700, false, "Custom.210x297mm", "3"},
                        Case{21000, 29700, true, "Custom.210x297mm", "4"},
                        Case{7025, 3655, false, "Custom.70.25x36.55mm", "3"},
                        Case{10160, 15240, false, "Custom.101.6x152.4mm", "3"},
                        Case{5001, 2999, false, "Custom.50.01x29.99mm", "3"}}) {
    SCOPED_TRACE(c.media);
    const auto options = AsMap(platform::LabelJobOptions({}, {}, c.width, c.height, c.landscape));
    EXPECT_EQ(options.at("media"), c.media);
    EXPECT_EQ(options.at("orientation-requested"), c.orientation);
  }
}

}  // namespace
