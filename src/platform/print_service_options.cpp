// The options a label job carries to the print service.
#include <strings.h>

#include <cstdio>

#include "platform/print_service.h"
#include "platform/print_service_call.h"

namespace platform {

namespace service_detail {

// Replaces the value of the first entry whose name matches by SameName, or else appends a new one,
// so a name put twice keeps its first place in the list and takes its last value.
void Put(JobOptions& options, const std::string& name, const std::string& value) {
  for (auto& option : options)
    if (SameName(option.first, name.c_str())) {
      option.second = value;
      return;
    }
  options.emplace_back(name, value);
}

// Returns the first matching entry's value, or an empty string when no entry matches, so an absent
// option reads the same as one set to nothing.
std::string OptionValue(const JobOptions& options, const char* name) {
  for (const auto& [optionName, value] : options)
    if (SameName(optionName, name)) return value;
  return {};
}

// Names that either fix how pages come out or are set by LabelJobOptions itself; such options are
// kept out of what is passed on from saved and chosen options.
bool PageOption(const std::string& name) {
  static const char* const kNames[] = {
      "page-set",      "page-ranges", "number-up",     "number-up-layout", "page-border",
      "fit-to-page",   "fitplot",     "print-scaling", "scaling",          "natural-scaling",
      "ppi",           "mirror",      "MirrorPrint",   "orientation-requested", "landscape",
      "booklet",       "copies",      "media",         "media-col",        "PageSize",
      "PageRegion",    "position",    "page-left",     "page-right",       "page-top",
      "page-bottom",   "multiple-document-handling",   "job-pages-per-set"};
  for (const char* known : kNames)
    if (SameName(name, known)) return true;
  return false;
}

}  // namespace service_detail

namespace {

using service_detail::PageOption;
using service_detail::Put;
using service_detail::SameName;

// What the service tells about the queue itself among its saved options.
bool QueueDescription(const std::string& name) {
  // Case-blind prefix tests: names such as "printer-info" or "marker-levels" match, as does
  // "device-uri".
  return strncasecmp(name.c_str(), "printer-", 8) == 0 || strncasecmp(name.c_str(), "marker-", 7) == 0 ||
         SameName(name, "device-uri");
}

// Millimetres from 0.01 mm, with no trailing zeros: 7025 is "70.25".
std::string Millimetres(int32_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const int32_t rest = hundredths % 100;
  if (rest != 0) {
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02d", static_cast<int>(rest));
    text += ".";
    // A trailing zero is dropped: 7050 gives rest 50, fraction "50", and text "70.5"; 705 gives
    // "7" and fraction "05", so text "7.05".
    text += fraction[1] == '0' ? std::string(1, fraction[0]) : std::string(fraction);
  }
  return text;
}

}  // namespace

// Saved options go in first and chosen ones second, so Put lets a chosen value override a saved
// one of the same name; page and queue-description names and empty names are skipped.
JobOptions LabelJobOptions(const JobOptions& saved, const JobOptions& chosen, int32_t paperWidthHundredths,
                           int32_t paperHeightHundredths, bool landscape) {
  JobOptions options;
  for (const JobOptions* source : {&saved, &chosen})
    for (const auto& [name, value] : *source)
      if (!name.empty() && !PageOption(name) && !QueueDescription(name)) Put(options, name, value);
  // The paper and orientation the pages were drawn for, each page once, as
  // drawn: these replace the queue's own defaults too.
  Put(options, "media", "Custom." + Millimetres(paperWidthHundredths) + "x" + Millimetres(paperHeightHundredths) + "mm");
  // In IPP's orientation-requested, 3 is portrait and 4 is landscape.
  Put(options, "orientation-requested", landscape ? "4" : "3");
  Put(options, "page-set", "all");
  // The upper bound is the largest 32-bit int, so every page is in range.
  Put(options, "page-ranges", "1-2147483647");
  Put(options, "number-up", "1");
  Put(options, "fit-to-page", "false");
  Put(options, "print-scaling", "none");
  Put(options, "mirror", "false");
  Put(options, "copies", "1");
  return options;
}

}  // namespace platform
