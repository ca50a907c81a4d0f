#pragma once
// The page of a search's printed list: the template's lines with the list's table and totals in
// place of their markers and every placeholder filled. Window-free: the caller reads the list and
// writes the lines; each row is built and handed over before the next one is read.
#include "platform/core/DateTime.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace modPrint {

// The nine style values, in this order, named after their rows of tbConfig.
inline constexpr std::size_t StyleCount = 9;
const std::array<const char*, StyleCount>& StyleNames();
const std::array<const char*, StyleCount>& StyleDefaults();
using Styles = std::array<std::string, StyleCount>;
Styles DefaultStyles();

struct PageValues
{
    std::string Title;
    std::string Subtitle;
    std::string BottomTitle;
    long Count = 0;
    core::DateTime Data_Inicio;
    core::DateTime Data_Fim;
    std::string Username;
    std::string Guid;
    Styles Style = DefaultStyles();
    // Asked afresh for each date placeholder of a line.
    std::function<core::DateTime()> ServerDate;
};

std::string HtmlEncode(const std::string& text);
std::string AlignName(int alignment);
// The line with every placeholder filled; Line ends up holding the same text.
std::string ApplyPlaceholders(std::string& Line, const PageValues& values);

struct PageColumn
{
    std::string Text;
    double Width = 0; // any unit: only the ratios count
    int Alignment = 0;
};

struct PageItem
{
    std::string Text;
    std::vector<std::string> SubItems; // sub-item j belongs to column j + 1
};

// The columns' width percentages of the page, the two 2 % margins left out.
std::vector<long> WidthPercentages(const std::vector<PageColumn>& columns);

struct PageList
{
    std::vector<PageColumn> Columns;
    long ItemCount = 0;
    // Fills the item at index (from 1).
    std::function<void(long index, PageItem& item)> Item;
    std::string Total1, Total2, Total3;
};

struct PageProgress
{
    std::function<void(long steps)> Start; // a table of more than 99 rows begins
    std::function<void()> Step;            // a row of it was written
};

// Writes the page: each template line (without its line end) in, each output line out.
void WritePage(const std::vector<std::string>& templateLines, const PageList& list, const PageValues& values,
               const std::function<void(const std::string&)>& writeLine, const PageProgress& progress = {});

} // namespace modPrint
