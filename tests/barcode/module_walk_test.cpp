// Every entry whose bars are walked module by module or element by element,
// drawn in every box width from 20 mm to 80 mm (each 0.01 mm) at the four
// rotations: the rectangles of one bar always touch, and every bar and space
// keeps its module count. A one-unit gap inside a bar is a white hairline on
// paper that readers reject.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "platform/recording_surface.h"

namespace barcode {
namespace {

using platform::RecordingSurface;

struct WalkCase {
  const char* name;
  int32_t symbology;
  std::string data;
  int32_t addCheckDigit;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

constexpr int32_t kLeft = 317;  // an offset, so positions are not counted from 0
constexpr int32_t kTop = 123;
constexpr int32_t kAcross = 1500;

bool AlongX(int32_t rotation) { return rotation == 0 || rotation == 180; }

BarcodeRect Box(int32_t rotation, int32_t length) {
  return AlongX(rotation) ? BarcodeRect{kLeft, kTop, kLeft + length, kTop + kAcross}
                          : BarcodeRect{kLeft, kTop, kLeft + kAcross, kTop + length};
}

void Draw(RecordingSurface& surface, const WalkCase& c, int32_t rotation, int32_t length) {
  surface.Clear();
  BarcodeRequest r;
  r.surface = &surface;
  r.symbology = c.symbology;
  r.data = c.data;
  r.addCheckDigit = c.addCheckDigit;
  r.rotation = rotation;
  r.showText = 0;
  r.box = Box(rotation, length);
  EncodeBarcode(r);
}

// The bars along the symbol, merged where rectangles touch or overlap, as
// their edges in order: from, to, from, to ... The walks draw in order along
// the box, so the rectangles are merged as they come; the sweep below draws
// some 700 000 symbols, and `edges` is reused.
void BarEdges(const RecordingSurface& surface, bool alongX, std::vector<int32_t>& edges) {
  edges.clear();
  for (const RecordingSurface::Call& c : surface.Calls()) {
    if (c.op != RecordingSurface::Op::FillRectangle) continue;
    const int32_t a = alongX ? c.a : c.b, b = alongX ? c.c : c.d;
    const int32_t from = std::min(a, b), to = std::max(a, b);
    if (edges.empty() || from > edges.back()) {
      edges.push_back(from);
      edges.push_back(to);
    } else {
      ASSERT_GE(from, edges[edges.size() - 2]) << "rectangles out of order";
      edges.back() = std::max(edges.back(), to);
    }
  }
}

std::vector<int32_t> BarEdges(const RecordingSurface& surface, bool alongX) {
  std::vector<int32_t> edges;
  BarEdges(surface, alongX, edges);
  return edges;
}

// The symbol's unit count (modules, quiet zones included): a very long box
// makes every narrow element about one module of box length / count.
int32_t UnitCount(const WalkCase& c) {
  RecordingSurface surface;
  const int32_t length = 1000000;
  Draw(surface, c, 0, length);
  const std::vector<int32_t> edges = BarEdges(surface, true);
  // A hairline gap inside a bar is no element: leave out anything far below
  // any module width this long box can have.
  int32_t narrowest = length;
  for (size_t i = 0; i + 1 < edges.size(); ++i)
    if (edges[i + 1] - edges[i] > 100) narrowest = std::min(narrowest, edges[i + 1] - edges[i]);
  return static_cast<int32_t>(std::lround(static_cast<double>(length) / narrowest));
}

// The bar edges in modules from the start edge, drawn with a module of
// exactly 100 units.
std::vector<int32_t> ModuleEdges(const WalkCase& c, int32_t rotation, int32_t units) {
  RecordingSurface surface;
  Draw(surface, c, rotation, units * 100);
  std::vector<int32_t> edges = BarEdges(surface, AlongX(rotation));
  const int32_t start = AlongX(rotation) ? kLeft : kTop;
  for (int32_t& e : edges) {
    EXPECT_EQ((e - start) % 100, 0) << "an edge off the module grid at a whole module width";
    e = (e - start) / 100;
  }
  return edges;
}

// "" when the drawing holds the reference bars at this module width, else
// what is wrong.
std::string WalkFault(const std::vector<int32_t>& edges, const std::vector<int32_t>& reference, int32_t start,
                      double m) {
  std::ostringstream fault;
  if (edges.size() != reference.size()) {
    fault << edges.size() / 2 << " bars, not " << reference.size() / 2;
    // Name the first space much narrower than a module: a gap inside a bar.
    for (size_t i = 1; i + 1 < edges.size(); i += 2)
      if (edges[i + 1] - edges[i] < m / 2) {
        fault << "; a gap of " << edges[i + 1] - edges[i] << " at " << edges[i];
        break;
      }
    return fault.str();
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    // Truncation puts an edge up to one unit before its exact place; 32-bit
    // float sums drift by a small fraction of a unit more.
    const double exact = start + reference[i] * m;
    if (edges[i] < exact - 1.5 || edges[i] > exact + 0.5) {
      fault << "edge " << i << " at " << edges[i] << ", module " << reference[i] << " is at " << exact;
      return fault.str();
    }
  }
  return {};
}

class ModuleWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(ModuleWalk, BarsStayWholeAtEveryBoxWidth) {
  const WalkCase& c = GetParam();
  const int32_t units = UnitCount(c);
  ASSERT_GT(units, 0);
  RecordingSurface surface;
  for (int32_t rotation : {0, 90, 180, 270}) {
    const std::vector<int32_t> reference = ModuleEdges(c, rotation, units);
    ASSERT_FALSE(reference.empty());
    const int32_t start = AlongX(rotation) ? kLeft : kTop;
    int failures = 0;
    std::vector<int32_t> edges;
    for (int32_t length = 2000; length <= 8000; ++length) {
      Draw(surface, c, rotation, length);
      const double m = static_cast<float>(static_cast<double>(length) / units);
      BarEdges(surface, AlongX(rotation), edges);
      const std::string fault = WalkFault(edges, reference, start, m);
      if (fault.empty()) continue;
      ADD_FAILURE() << c.name << " at " << rotation << " degrees, box " << length << ": " << fault;
      if (++failures == 5) break;
    }
  }
}

// The edges of the bars of a module-drawn symbol (bars as module ranges),
// worked out as the drawing rules give them: the running position held as a
// 32-bit float, a module's far edge the sum formed in double and truncated
// before any rounding.
std::vector<int32_t> ModuleStringEdges(const std::vector<int32_t>& moduleEdges, int32_t start, float m) {
  const int32_t count = moduleEdges.empty() ? 0 : moduleEdges.back();
  std::vector<float> position{static_cast<float>(start)};
  for (int32_t k = 0; k < count; ++k) position.push_back(static_cast<float>(static_cast<double>(position[k]) + m));
  std::vector<int32_t> edges;
  for (size_t i = 0; i + 1 < moduleEdges.size(); i += 2) {
    edges.push_back(static_cast<int32_t>(position[moduleEdges[i]]));
    edges.push_back(static_cast<int32_t>(static_cast<double>(position[moduleEdges[i + 1] - 1]) + m));
  }
  return edges;
}

// Entries drawn element by element, or with quiet zones inside the box.
bool IsPlainModuleString(int32_t symbology) {
  for (int32_t other : {2, 3, 4, 12, 13, 30, 31})
    if (symbology == other) return false;
  return true;
}

class ModuleStringWalk : public ModuleWalk {};

TEST_P(ModuleStringWalk, FarEdgesAreTheDoubleSumTruncated) {
  const WalkCase& c = GetParam();
  const int32_t units = UnitCount(c);
  RecordingSurface surface;
  std::vector<int32_t> edges;
  for (int32_t rotation : {0, 90, 180, 270}) {
    const std::vector<int32_t> reference = ModuleEdges(c, rotation, units);
    const int32_t start = AlongX(rotation) ? kLeft : kTop;
    int failures = 0;
    for (int32_t length = 2000; length <= 8000; length += 3) {
      Draw(surface, c, rotation, length);
      BarEdges(surface, AlongX(rotation), edges);
      const float m = static_cast<float>(static_cast<double>(length) / units);
      if (edges == ModuleStringEdges(reference, start, m)) continue;
      ADD_FAILURE() << c.name << " at " << rotation << " degrees, box " << length;
      if (++failures == 5) break;
    }
  }
}

// Code 128 B "AB" in a box 12.73 mm wide from 0: a bar ends at 1205, where a
// sum rounded to a float before truncation gives 1206.
TEST(ModuleWalk, FarEdgeOfAKnownSymbol) {
  RecordingSurface surface;
  BarcodeRequest r;
  r.surface = &surface;
  r.symbology = 8;
  r.data = "AB";
  r.showText = 0;
  r.box = {0, 0, 1273, 1000};
  EncodeBarcode(r);
  std::vector<int32_t> farEdges;
  for (const auto& call : surface.Calls())
    if (call.op == RecordingSurface::Op::FillRectangle) farEdges.push_back(call.c);
  EXPECT_NE(std::find(farEdges.begin(), farEdges.end(), 1205), farEdges.end());
  EXPECT_EQ(std::find(farEdges.begin(), farEdges.end(), 1206), farEdges.end());
}

const WalkCase kEntries[] = {
    {"Codabar", 2, "A40156B", 1}, {"Code39", 3, "CODE39-1", 1}, {"Code39Extended", 4, "Code 39+", 1},
    {"Code93", 5, "CODE 93", 0}, {"Code93Extended", 6, "Code 93e", 0}, {"Code128A", 7, "ABC-1234", 1},
    {"Code128B", 8, "ABC-1234", 1}, {"Code128C", 9, "12345678", 1}, {"MsiPlessey", 10, "1234567", 1},
    {"Ean13", 12, "690123456789", 1}, {"Ean8", 13, "6901234", 1}, {"EanUcc128A", 14, "0112345678901231", 1},
    {"EanUcc128B", 15, "10ABC123", 1}, {"EanUcc128C", 16, "0112345678901231", 1},
    {"Industrial2Of5", 17, "123456", 1}, {"Interleaved2Of5", 18, "123456", 0}, {"Code11", 19, "123-45", 1},
    {"Matrix2Of5", 21, "123456", 1}, {"Emc", 24, "2100000144000000918388", 1}, {"Pzn", 25, "123456", 1},
    {"Sscc18", 26, "37610425002123456", 1}, {"Opc", 28, "020711721", 1}, {"Itf14", 29, "1540014128876", 1},
    {"UpcA", 30, "03600029145", 1}, {"UpcE", 31, "123456", 1}, {"UpcE0", 32, "012345", 1},
    {"UpcE1", 33, "012345", 1}, {"UpcSupp2", 34, "12", 0}, {"UpcSupp5", 35, "52495", 0},
    {"EanUcc14", 36, "1061414100041", 1}, {"SwissPostParcel", 37, "993413796700168509", 1},
};

std::vector<WalkCase> PlainModuleStrings() {
  std::vector<WalkCase> cases;
  for (const WalkCase& c : kEntries)
    if (IsPlainModuleString(c.symbology)) cases.push_back(c);
  return cases;
}

std::string CaseName(const testing::TestParamInfo<WalkCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Entries, ModuleWalk, testing::ValuesIn(kEntries), CaseName);
INSTANTIATE_TEST_SUITE_P(Entries, ModuleStringWalk, testing::ValuesIn(PlainModuleStrings()), CaseName);

}  // namespace
}  // namespace barcode
