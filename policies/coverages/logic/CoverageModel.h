#pragma once
// A term's coverage model on values: the statements that read it, the node and list item each row
// makes, what a saved row changes, and what the save writes. The window keeps the model in its tree
// and hidden list (paired by position) and applies these; nothing here needs a window.
#include "platform/core/Variant.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace policies::coverages {

inline constexpr int GroupImage = 3;
inline constexpr int PropertyImage = 4;
inline constexpr const char* OrphanKey = "#ORFAO";
inline constexpr const char* OrphanItemKey = "#0";
inline constexpr const char* OrphanLabel = "99 - (Coberturas sem Grupo)";
// System colours: 3-D dark shadow before a saved row is applied, button text after.
inline constexpr long NotSavedColour = static_cast<long>(0x80000015);
inline constexpr long SavedColour = static_cast<long>(0x80000012);
inline constexpr int SubItemCount = 13;

// One row of the tree's statement, as read.
struct CoverageRow
{
    core::Variant depende_id, cobertura_id, code, descrit, valor, texto, expand, obrigatoria, propriedade, system,
        taxa, franquia, copagamento, premio_fixo;
};

// The branch's catalogue joined with the term's own entries, groups first.
std::string CoverageTreeSQL(long ramoId, long apoliceId);
// The term's saved coverages.
std::string SavedCoveragesSQL(long apoliceId);

enum class Kind { Group, Property, Mandatory, Optional };

struct NodeSpec
{
    Kind kind = Kind::Group;
    std::string key, label, tag;
    // The key the node hangs under ("#" and depende_id); empty for a root node.
    std::string parentKey;
    int image = 0;
    bool checked = false, bold = false, expanded = false;
    // -1: the tree's own colour.
    long foreColor = -1;
};

struct SubItem
{
    std::string text;
    // "" when none is set.
    std::string tag;
};

struct ItemSpec
{
    std::string key, text, tag;
    // Sub-items 1 to 13 at positions 0 to 12 (the orphan group's item has 8).
    std::vector<SubItem> subItems;
};

NodeSpec NodeFromRow(const CoverageRow& row);
ItemSpec ItemFromRow(const CoverageRow& row);
NodeSpec OrphanNode();
ItemSpec OrphanItem();

// A coverage carries a value unless its value flag reads exactly "0"; a text when it carries no value
// and its text flag is not exactly "0".
bool IsValueCoverage(const std::string& sub2);
bool IsTextCoverage(const std::string& sub2, const std::string& sub3);

// One saved row of the term.
struct SavedRow
{
    core::Variant cobertura_id, valor, texto, taxa, franquia, copagamento, premio_fixo, obs;
};

// What a saved row changes of a node and its item (read: the item's text, tag and flags).
struct SavedApplication
{
    bool sub8Changed = false;
    std::string sub8Text, sub8Tag;
    // The node's new label; none keeps it.
    std::optional<std::string> label;
    // Tags of sub-items 9 to 12, then 13.
    std::array<std::string, 4> amountTags;
    std::string obsTag;
};
SavedApplication ApplySavedRow(const std::string& itemText, const std::string& itemTag, const std::string& sub2,
                               const std::string& sub3, const SavedRow& row);

// The reset of one item's value (sub-item 8) by Limpar_Coberturas; none leaves it.
struct ResetValue
{
    std::string text;
    std::optional<std::string> tag;
};
ResetValue ResetItemValue(const std::string& itemTag, const std::string& sub2);

// Whether the save writes node i: checked, or an unchecked property coverage under a property
// coverage. parentImage is none when no node carries the parent's key: such a node is skipped.
bool SavesNode(bool checked, int image, std::optional<int> parentImage);

// What the save reads of a list item.
struct SaveItem
{
    std::string key, sub2, sub3, sub8Text, sub8Tag;
    std::array<std::string, 4> amountTags;
    std::string obsTag;
};
std::string DeleteSavedSQL(long apoliceId);
std::string InsertSQL(long apoliceId, const SaveItem& item);
std::string UserSpecificSQL(long apoliceId);
std::string DeleteUserSpecificSQL(long coberturaUserId);
// The coverage id of a key ("#" and digits); anything else raises 13.
long CoverageId(const std::string& key);

// The save's error text: the window's text, then the inner tab shown.
std::string SaveErrorText(const std::string& windowText, int tabIndex);

} // namespace policies::coverages
