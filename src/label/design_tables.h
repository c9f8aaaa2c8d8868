// Fixed contents of the label design window's lists: the paper sizes, the
// item list's columns and the font weights.
#pragma once

#include <array>
#include <string>

namespace label {

struct PaperSize {
  const char* name;
  const char* size;  // "width*height" in mm; empty for the custom entry
};

// The paper list; the last entry lets the user type the size.
inline constexpr std::array<PaperSize, 17> kPaperSizes = {{
    {"Letter", "215.90*279.40"},
    {"Tabloid", "279.40*431.80"},
    {"Ledger", "431.80*279.40"},
    {"Legal", "215.90*355.60"},
    {"A3", "297.00*420.00"},
    {"A4", "210.00*297.00"},
    {"A5", "148.00*210.00"},
    {"B4 (JIS)", "257.00*364.00"},
    {"B5 (JIS)", "182.00*257.00"},
    {"B4 (ISO)", "250.00*353.00"},
    {"Folio", "215.90*330.20"},
    {"Quarto", "215.00*275.00"},
    {"Envelope", "110.00*230.00"},
    {"US Std Fanfold", "377.80*279.40"},
    {"German Std Fanfold", "215.90*304.80"},
    {"Japanese Postcard", "100.00*148.00"},
    {"Customize", ""},
}};
inline constexpr int kA4Paper = 5;

struct ItemColumn {
  const char* title;  // UTF-8
  int width;
  int alignment;  // list view alignment code
};

// The item list: the row marker, then the eleven fields of an item record.
inline constexpr std::array<ItemColumn, 12> kItemColumns = {{
    {"*", 20, 0},
    {"项目", 100, 0},
    {"X坐标", 70, 1},
    {"Y坐标", 70, 1},
    {"W宽度", 70, 1},
    {"H高度", 70, 1},
    {"字体名称", 80, 0},
    {"字体大小", 80, 1},
    {"下划线", 70, 1},
    {"删除线", 70, 1},
    {"倾斜", 60, 1},
    {"粗细", 60, 1},
}};

struct WeightEntry {
  const char* text;  // UTF-8
  int value;
};

inline constexpr std::array<WeightEntry, 10> kWeightEntries = {{
    {"0或NULL", 0},
    {"100 非常细", 100},
    {"200 极细", 200},
    {"300 细", 300},
    {"400 标准", 400},
    {"500 中等", 500},
    {"600 半粗", 600},
    {"700 粗", 700},
    {"800 特粗", 800},
    {"900 黑体", 900},
}};

// The record of an item newly put on the label, after its name.
inline constexpr const char* kNewItemRecord = ",0,0,37.29,25.93,Arial,9,0,0,0,400";

}  // namespace label
