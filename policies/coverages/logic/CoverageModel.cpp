#include "policies/coverages/logic/CoverageModel.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"

namespace policies::coverages {

using core::Variant;

namespace {

// A flag counts when it is there and not 0.
bool Set(const Variant& v) { return !v.IsNull() && !v.IsEmpty() && core::CDbl(v) != 0; }
std::string TextOr(const Variant& v, const std::string& none) { return v.IsNull() || v.IsEmpty() ? none : core::CStr(v); }
// A column as a sub-item shows it: two blanks stand for Null.
std::string Column(const Variant& v) { return TextOr(v, "  "); }
std::string Number(const std::string& tag) { return modData::FormatSQLValue(Variant(tag), 2); }
std::string Text(const std::string& text) { return modData::FormatSQLValue(Variant(text), 3); }

} // namespace

std::string CoverageTreeSQL(long ramoId, long apoliceId)
{
    return "SELECT tbCoberturas.depende_id, tbCoberturas.cobertura_id, tbCoberturas.code, tbCoberturas.descrit, "
           "tbCoberturas.valor, tbCoberturas.texto, tbCoberturas.expand, tbCoberturas.obrigatoria, "
           "tbCoberturas.propriedade, 1 as system, tbCoberturas.taxa, tbCoberturas.franquia, "
           "tbCoberturas.copagamento, tbCoberturas.premio_fixo FROM tbCoberturas LEFT JOIN tbSeguradoras_Ramos ON "
           "tbCoberturas.ramo_descrit_id = tbSeguradoras_Ramos.ramo_descrit_id WHERE tbSeguradoras_Ramos.ramo_id = " +
           std::to_string(ramoId) +
           " UNION SELECT depende_id, cobertura_user_id as cobertura_id, CASE WHEN depende_id is null THEN (CASE WHEN "
           "code is null THEN '' ELSE code END) ELSE (CASE WHEN code is null THEN 'CP' ELSE code END) END as code, "
           "descrit, valor, texto, 1 as expand, 0 as obrigatoria, 0 as propriedade, 0 as system, taxa, franquia, "
           "copagamento, premio_fixo FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE apolice_id = " +
           std::to_string(apoliceId) + " ORDER BY depende_id, code, descrit";
}

std::string SavedCoveragesSQL(long apoliceId)
{
    return "SELECT * FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + std::to_string(apoliceId);
}

NodeSpec NodeFromRow(const CoverageRow& row)
{
    NodeSpec node;
    node.key = "#" + core::CStr(row.cobertura_id);
    const std::string code = TextOr(row.code, ""), descrit = TextOr(row.descrit, "");
    if (row.depende_id.IsNull()) {
        node.kind = Kind::Group;
        node.label = code + " - " + descrit;
        node.image = GroupImage;
        node.bold = true;
    } else {
        node.parentKey = "#" + core::CStr(row.depende_id);
        node.label = code + " - " + descrit + " ";
        if (Set(row.propriedade)) {
            node.kind = Kind::Property;
            node.image = PropertyImage;
        } else if (Set(row.obrigatoria)) {
            node.kind = Kind::Mandatory;
            node.tag += "#OBRIGATORIA";
            node.checked = true;
            node.foreColor = NotSavedColour;
        } else {
            node.kind = Kind::Optional;
            node.foreColor = NotSavedColour;
        }
    }
    if (Set(row.expand)) {
        node.tag += "#EXPAND";
        node.expanded = true;
    }
    if (!row.system.IsNull() && core::CDbl(row.system) == 0) node.tag += "#USERDEF";
    return node;
}

ItemSpec ItemFromRow(const CoverageRow& row)
{
    ItemSpec item;
    item.key = "#" + core::CStr(row.cobertura_id);
    item.text = TextOr(row.descrit, " ");
    item.tag = TextOr(row.code, "");
    item.subItems = {
        {row.code.IsNull() ? "  " : "#" + core::CStr(row.code), ""},
        {Column(row.valor), ""},
        {Column(row.texto), ""},
        {Column(row.expand), ""},
        {Column(row.obrigatoria), ""},
        {Column(row.propriedade), ""},
        {Column(row.depende_id), ""},
        Set(row.valor) ? SubItem{core::Format(Variant(0L), "#,##0.00"), "0"} : SubItem{},
        {Column(row.taxa), ""},
        {Column(row.franquia), ""},
        {Column(row.copagamento), ""},
        {Column(row.premio_fixo), ""},
        {"1", ""},
    };
    return item;
}

NodeSpec OrphanNode()
{
    NodeSpec node;
    node.kind = Kind::Group;
    node.key = OrphanKey;
    node.label = OrphanLabel;
    node.image = GroupImage;
    node.bold = true;
    return node;
}

ItemSpec OrphanItem()
{
    ItemSpec item;
    item.key = OrphanItemKey;
    item.text = " ";
    item.subItems = {{}, {}, {}, {"0", ""}, {"0", ""}, {"0", ""}, {" ", ""}, {core::Format(Variant(0L), "#,##0.00"), ""}};
    return item;
}

bool IsValueCoverage(const std::string& sub2) { return sub2 != "0"; }
bool IsTextCoverage(const std::string& sub2, const std::string& sub3) { return sub2 == "0" && sub3 != "0"; }

SavedApplication ApplySavedRow(const std::string& itemText, const std::string& itemTag, const std::string& sub2,
                               const std::string& sub3, const SavedRow& row)
{
    SavedApplication out;
    if (IsValueCoverage(sub2)) {
        out.sub8Changed = true;
        if (row.valor.IsNull()) {
            out.sub8Text = core::Format(Variant(0L), "#,##0.00");
            out.sub8Tag = "0";
            out.label = itemText;
        } else {
            out.sub8Text = core::Format(row.valor, "#,##0.00;- #,##0.00");
            out.sub8Tag = core::CStr(row.valor);
            out.label = itemTag + " - " + itemText;
            if (core::CDbl(row.valor) != 0) *out.label += " (" + core::Format(row.valor, "#,##0.00") + ")";
        }
    } else if (IsTextCoverage(sub2, sub3)) {
        out.sub8Changed = true;
        out.label = itemTag + " - " + itemText;
        if (!row.texto.IsNull()) {
            out.sub8Text = core::CStr(row.texto);
            *out.label += " (" + out.sub8Text + ")";
        }
    }
    const Variant* amounts[] = {&row.taxa, &row.franquia, &row.copagamento, &row.premio_fixo};
    for (size_t i = 0; i < 4; ++i)
        out.amountTags[i] = TextOr(*amounts[i], "0");
    out.obsTag = TextOr(row.obs, "");
    return out;
}

ResetValue ResetItemValue(const std::string& itemTag, const std::string& sub2)
{
    if (itemTag == "0") return {"", std::nullopt};
    if (IsValueCoverage(sub2)) return {core::Format(Variant(0L), "€ #,##0.00"), "0"};
    return {"", ""};
}

bool SavesNode(bool checked, int image, std::optional<int> parentImage)
{
    if (checked) return true;
    return image == PropertyImage && parentImage && *parentImage == PropertyImage;
}

long CoverageId(const std::string& key)
{
    if (key.size() < 2 || key.size() > 11 || key[0] != '#') core::Raise(core::errTypeMismatch);
    for (size_t i = 1; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') core::Raise(core::errTypeMismatch);
    return std::stol(key.substr(1));
}

std::string DeleteSavedSQL(long apoliceId)
{
    return "DELETE FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + std::to_string(apoliceId);
}

std::string InsertSQL(long apoliceId, const SaveItem& item)
{
    std::string sql = "INSERT INTO tbClientes_Rarireze_Coberturas (cobertura_id, valor, texto, apolice_id, taxa, "
                      "franquia, copagamento, premio_fixo, obs) VALUES ( " +
                      std::to_string(CoverageId(item.key));
    if (item.sub2 == "0" && item.sub3 == "0")
        sql += ", null, null, ";
    else if (IsValueCoverage(item.sub2))
        sql += ", " + Number(item.sub8Tag) + ", null,";
    else
        sql += ", null, " + Text(item.sub8Text) + ", ";
    sql += std::to_string(apoliceId);
    for (const std::string& tag : item.amountTags)
        sql += ", " + Number(tag);
    sql += ", " + Text(item.obsTag) + ")";
    return sql;
}

std::string UserSpecificSQL(long apoliceId)
{
    return "SELECT * FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE apolice_id = " + std::to_string(apoliceId);
}

std::string DeleteUserSpecificSQL(long coberturaUserId)
{
    return "DELETE FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE cobertura_user_id = " +
           std::to_string(coberturaUserId);
}

std::string SaveErrorText(const std::string& windowText, int tabIndex)
{
    return windowText + "| TabStrip2 = " + std::to_string(tabIndex);
}

} // namespace policies::coverages
