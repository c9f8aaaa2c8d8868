// The column tables of the class, goods and print lists.
#include "goods/list_columns.h"

#include <iterator>
#include <string>

#include "platform/text.h"

namespace goods {

using platform::Gbk;
using platform::ListView;

namespace {

struct ColumnDef {
  const char* title;
  int width;
  int alignment;
};

const ColumnDef kPrintColumns[] = {
    {"打印", 44, ListView::AlignLeft},         {"打印数量", 80, ListView::AlignCentre},
    {"生产日期", 130, ListView::AlignCentre},  {"品名", 160, ListView::AlignLeft},
    {"条码", 120, ListView::AlignLeft},        {"品类", 60, ListView::AlignCentre},
    {"价格", 80, ListView::AlignRight},        {"净含量", 90, ListView::AlignCentre},
    {"保质期", 90, ListView::AlignCentre},     {"生产标准号", 110, ListView::AlignCentre},
    {"配料", 300, ListView::AlignLeft},        {"最近印数", 80, ListView::AlignCentre},
    {"共计印数", 80, ListView::AlignCentre},   {"商品编号", 0, ListView::AlignLeft},
};

const ColumnDef kGoodsColumns[] = {
    {"*", 20, ListView::AlignLeft},           {"商品编号", 100, ListView::AlignLeft},
    {"品名", 180, ListView::AlignLeft},       {"品类", 60, ListView::AlignCentre},
    {"条码", 130, ListView::AlignLeft},       {"价格", 70, ListView::AlignRight},
    {"保质期", 70, ListView::AlignCentre},    {"净含量", 70, ListView::AlignCentre},
    {"生产标准号", 110, ListView::AlignCentre}, {"配料", 300, ListView::AlignLeft},
};

void AddColumns(ListView& list, const ColumnDef* columns, size_t count) {
  for (size_t i = 0; i < count; ++i) list.AddColumn(Gbk(columns[i].title), columns[i].width, columns[i].alignment);
}

}  // namespace

void AddClassListColumns(ListView& list, bool picker) {
  list.AddColumn(picker ? std::string() : std::string("*"), picker ? 0 : 20, ListView::AlignLeft);
  list.AddColumn(Gbk("品类编号"), picker ? 60 : 80, ListView::AlignLeft);
  list.AddColumn(Gbk("品类名称"), picker ? 80 : 200, ListView::AlignLeft);
}

void AddGoodsListColumns(ListView& list) { AddColumns(list, kGoodsColumns, std::size(kGoodsColumns)); }

void AddPrintListColumns(ListView& list) { AddColumns(list, kPrintColumns, std::size(kPrintColumns)); }

}  // namespace goods
