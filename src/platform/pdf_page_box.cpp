// Exact page sizes for the PDF files Qt writes, by an incremental update.
#include "platform/pdf_page_box.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace platform {

namespace {

struct Ref {
  long long number = -1;
  long long generation = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) { return IsSpace(c) || std::strchr("()<>[]{}/%", c) != nullptr; }

size_t SkipSpace(const std::string& text, size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// A whole name key ("/Pages" not inside "/PagesX"), from from on.
size_t FindKey(const std::string& text, const char* key, size_t from = 0) {
  const size_t length = std::strlen(key);
  for (size_t at = text.find(key, from); at != std::string::npos; at = text.find(key, at + 1))
    if (at + length >= text.size() || IsDelimiter(text[at + length])) return at;
  return std::string::npos;
}

bool ReadInteger(const std::string& text, size_t* at, long long* value) {
  *at = SkipSpace(text, *at);
  if (*at >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[*at])) || text[*at] == '-')) return false;
  char* end = nullptr;
  *value = std::strtoll(text.c_str() + *at, &end, 10);
  *at = static_cast<size_t>(end - text.c_str());
  return true;
}

// "N G R" at at.
bool ReadRef(const std::string& text, size_t* at, Ref* ref) {
  size_t p = *at;
  if (!ReadInteger(text, &p, &ref->number) || !ReadInteger(text, &p, &ref->generation)) return false;
  p = SkipSpace(text, p);
  if (p >= text.size() || text[p] != 'R') return false;
  *at = p + 1;
  return true;
}

Ref RefOf(const std::string& dict, const char* key) {
  Ref ref;
  size_t at = FindKey(dict, key);
  if (at == std::string::npos) return {};
  at += std::strlen(key);
  if (!ReadRef(dict, &at, &ref)) return {};
  return ref;
}

// The value of /Type is the name given.
bool HasType(const std::string& dict, const char* type) {
  size_t at = FindKey(dict, "/Type");
  if (at == std::string::npos) return false;
  at = SkipSpace(dict, at + 5);
  const size_t length = std::strlen(type);
  return dict.compare(at, length, type) == 0 && (at + length >= dict.size() || IsDelimiter(dict[at + length]));
}

// The four numbers of the array after key, and where the array spans.
bool ReadBox(const std::string& dict, const char* key, double box[4], size_t* begin, size_t* end) {
  size_t at = FindKey(dict, key);
  if (at == std::string::npos) return false;
  *begin = at;
  at = SkipSpace(dict, at + std::strlen(key));
  if (at >= dict.size() || dict[at] != '[') return false;
  ++at;
  for (int i = 0; i < 4; ++i) {
    at = SkipSpace(dict, at);
    char* stop = nullptr;
    box[i] = std::strtod(dict.c_str() + at, &stop);
    if (stop == dict.c_str() + at) return false;
    at = static_cast<size_t>(stop - dict.c_str());
  }
  at = SkipSpace(dict, at);
  if (at >= dict.size() || dict[at] != ']') return false;
  *end = at + 1;
  return true;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

class PdfReader {
 public:
  explicit PdfReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (file_ && std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
  }
  ~PdfReader() {
    if (file_) std::fclose(file_);
  }
  PdfReader(const PdfReader&) = delete;
  PdfReader& operator=(const PdfReader&) = delete;

  long long Size() const { return size_; }

  std::string Read(long long offset, long long length) {
    if (!file_ || offset < 0 || offset >= size_) return {};
    length = std::min(length, size_ - offset);
    std::string bytes(static_cast<size_t>(length), '\0');
    if (std::fseek(file_, offset, SEEK_SET) != 0) return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_));
    return bytes;
  }

  // The cross-reference table the file ends with, and its trailer.
  bool ReadTable() {
    const std::string tail = Read(std::max(0LL, size_ - 1024), 1024);
    const size_t key = tail.rfind("startxref");
    if (key == std::string::npos) return false;
    size_t at = key + 9;
    if (!ReadInteger(tail, &at, &tableOffset_)) return false;
    const std::string table = Read(tableOffset_, size_ - tableOffset_);
    at = SkipSpace(table, 0);
    if (table.compare(at, 4, "xref") != 0) return false;  // a cross-reference stream: not Qt's
    at += 4;
    while (true) {
      at = SkipSpace(table, at);
      if (table.compare(at, 7, "trailer") == 0) break;
      long long first = 0, count = 0;
      if (!ReadInteger(table, &at, &first) || !ReadInteger(table, &at, &count) || first < 0 || count < 0)
        return false;
      for (long long i = 0; i < count; ++i) {
        long long offset = 0, generation = 0;
        if (!ReadInteger(table, &at, &offset) || !ReadInteger(table, &at, &generation)) return false;
        at = SkipSpace(table, at);
        if (at >= table.size()) return false;
        const char type = table[at++];
        const size_t number = static_cast<size_t>(first + i);
        if (offsets_.size() <= number) offsets_.resize(number + 1, -1);
        offsets_[number] = type == 'n' ? offset : -1;
      }
    }
    const size_t open = table.find("<<", at);
    if (open == std::string::npos) return false;
    int depth = 0;
    for (size_t p = open; p + 1 < table.size(); ++p) {
      if (table.compare(p, 2, "<<") == 0) {
        ++depth;
        ++p;
      } else if (table.compare(p, 2, ">>") == 0) {
        --depth;
        ++p;
        if (depth == 0) {
          trailer_ = table.substr(open + 2, p - 1 - (open + 2));
          return true;
        }
      }
    }
    return false;
  }

  // The text of an object between "obj" and "endobj".
  bool Object(const Ref& ref, std::string* body) {
    if (ref.number < 0 || static_cast<size_t>(ref.number) >= offsets_.size() || offsets_[ref.number] < 0) return false;
    // Pages and catalogs are short: a little is read first, more only when needed.
    for (long long length = 1024; length <= (1 << 20); length *= 8) {
      const std::string text = Read(offsets_[ref.number], length);
      size_t at = 0;
      long long number = 0, generation = 0;
      if (!ReadInteger(text, &at, &number) || !ReadInteger(text, &at, &generation) || number != ref.number)
        return false;
      at = SkipSpace(text, at);
      if (text.compare(at, 3, "obj") != 0) return false;
      const size_t end = text.find("endobj", at);
      if (end != std::string::npos) {
        *body = text.substr(at + 3, end - at - 3);
        return true;
      }
      if (static_cast<long long>(text.size()) < length) return false;
    }
    return false;
  }

  long long TableOffset() const { return tableOffset_; }
  const std::string& Trailer() const { return trailer_; }

 private:
  std::FILE* file_;
  long long size_ = 0;
  long long tableOffset_ = 0;
  std::vector<long long> offsets_;
  std::string trailer_;
};

// Every page object of the tree under node.
bool CollectPages(PdfReader& pdf, const Ref& node, std::set<long long>& seen, std::vector<Ref>& pages, int depth) {
  if (depth > 64 || !seen.insert(node.number).second) return false;
  std::string body;
  if (!pdf.Object(node, &body)) return false;
  if (HasType(body, "/Page")) {
    pages.push_back(node);
    return true;
  }
  if (!HasType(body, "/Pages")) return false;
  size_t at = FindKey(body, "/Kids");
  if (at == std::string::npos) return false;
  at = SkipSpace(body, at + 5);
  if (at >= body.size() || body[at] != '[') return false;
  ++at;
  while (true) {
    at = SkipSpace(body, at);
    if (at < body.size() && body[at] == ']') return true;
    Ref kid;
    if (!ReadRef(body, &at, &kid) || !CollectPages(pdf, kid, seen, pages, depth + 1)) return false;
  }
}

// The page's body with its boxes exact, the top edge where Qt put it; false
// when the page is not of this paper cut to whole points.
bool RestatePageBoxes(std::string& body, double widthPoints, double heightPoints) {
  double media[4];
  size_t begin = 0, end = 0;
  if (!ReadBox(body, "/MediaBox", media, &begin, &end)) return false;
  if (media[0] != 0 || media[1] != 0 || std::fabs(media[2] - widthPoints) > 1 ||
      std::fabs(media[3] - heightPoints) > 1)
    return false;
  const std::string box = "[0 " + Number(media[3] - heightPoints) + " " + Number(widthPoints) + " " +
                          Number(media[3]) + "]";
  for (const char* key : {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
    double other[4];
    if (!ReadBox(body, key, other, &begin, &end)) continue;
    if (std::equal(other, other + 4, media)) body.replace(begin, end - begin, std::string(key) + " " + box);
  }
  return true;
}

// The cross-reference section of the objects written, each with its offset
// in the update that starts at start.
std::string CrossReferences(std::vector<std::pair<Ref, long long>> written, long long start) {
  std::sort(written.begin(), written.end(),
            [](const auto& a, const auto& b) { return a.first.number < b.first.number; });
  std::string table = "xref\n";
  for (size_t i = 0; i < written.size();) {
    size_t j = i + 1;
    while (j < written.size() && written[j].first.number == written[j - 1].first.number + 1) ++j;
    table += std::to_string(written[i].first.number) + " " + std::to_string(j - i) + "\n";
    for (size_t k = i; k < j; ++k) {
      char entry[32];
      std::snprintf(entry, sizeof entry, "%010lld %05lld n \n", start + written[k].second,
                    written[k].first.generation);
      table += entry;
    }
    i = j;
  }
  return table;
}

// The trailer as it was, pointing back to the table before.
std::string UpdateTrailer(const PdfReader& pdf, long long tableOffset) {
  std::string trailer = pdf.Trailer();
  if (const size_t prev = FindKey(trailer, "/Prev"); prev != std::string::npos) {
    size_t at = prev + 5;
    long long ignored = 0;
    ReadInteger(trailer, &at, &ignored);
    trailer.erase(prev, at - prev);
  }
  return "trailer\n<<" + trailer + "/Prev " + std::to_string(pdf.TableOffset()) + "\n>>\nstartxref\n" +
         std::to_string(tableOffset) + "\n%%EOF\n";
}

}  // namespace

bool ExactPageSizeUpdate(const std::string& path, double widthPoints, double heightPoints, std::string* update) {
  update->clear();
  PdfReader pdf(path);
  if (pdf.Size() <= 0 || !pdf.ReadTable()) return false;
  std::string catalog;
  if (!pdf.Object(RefOf(pdf.Trailer(), "/Root"), &catalog)) return false;
  std::vector<Ref> pages;
  std::set<long long> seen;
  if (!CollectPages(pdf, RefOf(catalog, "/Pages"), seen, pages, 0)) return false;

  std::string& text = *update;
  std::vector<std::pair<Ref, long long>> written;  // object and its offset in the update
  for (const Ref& page : pages) {
    std::string body;
    if (!pdf.Object(page, &body)) return false;
    if (!RestatePageBoxes(body, widthPoints, heightPoints)) continue;
    written.push_back({page, static_cast<long long>(text.size())});
    text += std::to_string(page.number) + " " + std::to_string(page.generation) + " obj" + body + "endobj\n";
  }
  if (written.empty()) return true;

  const long long start = pdf.Size();
  const long long tableOffset = start + static_cast<long long>(text.size());
  text += CrossReferences(std::move(written), start);
  text += UpdateTrailer(pdf, tableOffset);
  return true;
}

}  // namespace platform
