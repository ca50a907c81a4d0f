// Loading a search definition into the search window: PRegistryEntry, PHideMenus and the loader.
#include "search/window/frmPesquisar.h"

#include "common/modCheckPermissions.h"
#include "common/modControlFill.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"
#include "search/component/Data.h"
#include "search/engine/SearchRules.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/modGeneral_Module_Window.h"

using namespace core;

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";

std::string Literal(const std::string& text) { return modData::FormatSQLValue(Variant(text), 4); }

std::string Field(db::Recordset& rs, const std::string& name)
{
    return modData::ListField(rs, name, 3, ComponentTexts);
}

// 0 is off, any other value on; a null takes the option's own default.
bool Flag(const Variant& value, bool whenNull)
{
    if (value.IsNull() || value.IsEmpty()) return whenNull;
    return CDbl(value) != 0;
}

} // namespace

void frmPesquisar::SetPRegistryEntry(const std::string& key)
{
    Trap(FormName, "Let PRegistryEntry", [&] {
        if (key != prpRegEntry) prpRegEntry = key;
    });
}

std::string frmPesquisar::PRegistryEntry()
{
    return Trap(FormName, "Get PRegistryEntry", std::string(), [&] { return prpRegEntry; });
}

void frmPesquisar::SetPHideMenus(const Variant& hide)
{
    Trap(FormName, "Let PHideMenus", [&] {
        const bool show = SearchRules::EqualsFalse(hide);
        for (ui::Menu* item : {&Menus->mnt2, &Menus->mnRestringuir, &Menus->mnLimpar, &Menus->mnRefrescar, &Menus->mnO,
                               &Menus->mnListagem})
            item->SetVisible(show);
        prpHideMenus = hide;
    });
}

Variant frmPesquisar::PHideMenus()
{
    return Trap(FormName, "Get PHideMenus", Variant(), [&] { return prpHideMenus; });
}

void frmPesquisar::PRegistryEntry_FillOptions(bool SmallWindow)
{
    Trap(FormName, "PRegistryEntry_FillOptions", [&] {
        // 1.
        if (PRegistryEntry().empty()) return;

        // 2. Reset.
        bOptionsVisible = true;
        ListView1.SetSmallIcons(nullptr);
        ListView1.SetIcons(nullptr);
        ImageList1.Clear();
        Parametros.ListItems().Clear();
        Combo5.Clear();
        for (int n = 1; n <= 3; ++n) {
            DSumLabel(n).SetVisible(false);
            DSumSeparator(n).SetVisible(false);
            DSum(n).SetVisible(false);
            DSum(n).SetText("");
        }
        NumberFim.SetText("");
        NumberIni.SetText("");

        // 3.
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;

        // 4. The search row.
        Variant autoSize;
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbPesquisas WHERE chave = " + Literal(PRegistryEntry()));
        if (!rs.EOF()) {
            const long id = CLng(rs["pesquisa_id"].Value());
            // The editors open were opened for the search loaded until now: they would write its
            // fields, columns or print layout as the new one's.
            if (id != Pesquisa_ID) CloseEditors();
            Pesquisa_ID = id;
            auto keep = [&](const char* column, std::string& into) {
                const Variant value = rs[column].Value();
                if (!value.IsNull()) into = CStr(value);
            };
            keep("primary_key", strPrimaryKey);
            keep("print_caption", strPrintCaption);
            keep("help_file", Data.gHelpFile);
            const Variant title = rs["title"].Value();
            const std::string caption = title.IsNull() ? "Pesquisar" : CStr(title);
            SetCaption(caption);
            FXSoftware_Nome.SetCaption(caption);
            for (int n = 1; n <= 3; ++n) {
                const std::string dsum = "dsum" + std::to_string(n);
                const Variant label = rs[dsum].Value();
                if (label.IsNull()) continue;
                DSumLabel(n).SetVisible(true);
                DSumSeparator(n).SetVisible(true);
                keep((dsum + "_field").c_str(), DSumField(n));
                keep((dsum + "_format").c_str(), DSumFormat(n));
                const std::string zero = Format(Variant(0L), DSumFormat(n));
                if (Trim(DSumLabel(n).Tag() + " " + zero) == "0") {
                    DSumLabel(n).SetTag(CStr(label));
                    DSumLabel(n).SetCaption(" ");
                } else {
                    DSumLabel(n).SetTag(CStr(label));
                    DSumLabel(n).SetCaption(DSumLabel(n).Tag() + " " + zero);
                }
            }
            autoSize = rs["AutoSize"].Value();
        }
        rs.Close();

        // 5. The search fields: the user's own rows when there are any, else the search's.
        Parametros.ListItems().Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        const std::string id = std::to_string(Pesquisa_ID);
        const std::string user = Literal(Data.gExtUser);
        rs.Open("SELECT tbPesquisas_Parametros_UserDefaults.*, tbPesquisas_Fields.name FROM "
                "tbPesquisas_Parametros_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
                "tbPesquisas_Parametros_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
                "tbPesquisas_Parametros_UserDefaults.descrit = tbPesquisas_Fields.name WHERE "
                "tbPesquisas_Parametros_UserDefaults.pesquisa_id = " +
                    id + " AND tbPesquisas_Parametros_UserDefaults.user_descrit = " + user +
                    " ORDER BY tbPesquisas_Parametros_UserDefaults.id",
                Data.SqlServer());
        const bool own = !rs.EOF();
        rs.Close();
        if (!own) {
            rs.Open(
                "SELECT tbPesquisas_Parametros.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.type, "
                "tbPesquisas_Fields.bound_field, tbPesquisas_Fields.list_field, tbPesquisas_Fields.sql_descrit, "
                "tbPesquisas_Fields.format FROM tbPesquisas_Parametros LEFT JOIN tbPesquisas_Fields ON "
                "tbPesquisas_Parametros.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
                "tbPesquisas_Parametros.descrit = tbPesquisas_Fields.name WHERE tbPesquisas_Parametros.pesquisa_id = " +
                    id + " ORDER BY tbPesquisas_Parametros.id",
                Data.SqlServer());
        } else {
            rs.Open(
                "SELECT tbPesquisas_Parametros_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.type, "
                "tbPesquisas_Fields.bound_field, tbPesquisas_Fields.list_field, tbPesquisas_Fields.sql_descrit, "
                "tbPesquisas_Fields.format FROM tbPesquisas_Parametros_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
                "tbPesquisas_Parametros_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
                "tbPesquisas_Parametros_UserDefaults.descrit = tbPesquisas_Fields.name WHERE "
                "tbPesquisas_Parametros_UserDefaults.pesquisa_id = " +
                    id + " AND tbPesquisas_Parametros_UserDefaults.user_descrit = " + user +
                    " ORDER BY tbPesquisas_Parametros_UserDefaults.id",
                Data.SqlServer());
        }

        // 6. One item per offered field; the rights that restrict a field withhold it also when
        // the user's rights cannot be read.
        for (; !rs.EOF(); rs.MoveNext()) {
            const Variant descrit = rs["descrit"].Value();
            bool offered = true;
            if (!descrit.IsNull()) {
                for (const auto& code : SearchRules::SearchFieldRights(CStr(descrit)))
                    if (modCheckPermissions::CheckSecurityPolicy(Data, Data.gExtUser, code)) offered = false;
            }
            if (!offered || rs["caption"].Value().IsNull()) continue;
            ui::ListItem& item =
                Parametros.ListItems().Add(-1, "#" + CStr(rs["id"].Value()), CStr(rs["caption"].Value()), 0, 1);
            item.SetToolTipText(Field(rs, "type") + " (" + Field(rs, "descrit") + ")");
            item.SetSubItems(1, Field(rs, "descrit"));
            item.SetSubItems(2, Field(rs, "type"));
            item.SetSubItems(3, Field(rs, "bound_field"));
            item.SetSubItems(4, Field(rs, "list_field"));
            item.SetSubItems(5, Field(rs, "sql_descrit"));
            item.SetSubItems(6, Field(rs, "format"));
        }
        rs.Close();

        // 7. The tables.
        Combo5.Clear();
        modControlFill::ControlFill(
            Data, Combo5, "SELECT * FROM tbPesquisas_Tables WHERE pesquisa_id = " + id + " ORDER BY id", "name", "id");

        // 8. The row icons, found without regard to case in the component's media.
        ImageList1.Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        rs.Open("SELECT * FROM tbPesquisas_Images WHERE pesquisa_id = " + id + " ORDER BY id", Data.SqlServer());
        for (; !rs.EOF(); rs.MoveNext()) {
            const Variant file = rs["descrit"].Value();
            if (!file.IsNull())
                ImageList1.Add(
                    -1, "",
                    ui::LoadPicture(modGeneral_Module::MediaFile(modGeneral_Module::ComponentFolder(), CStr(file))));
            bHasImages = true;
        }
        rs.Close();

        // 9.
        if (Visible() && WindowState() != ui::vbNormal) SetWindowState(ui::vbNormal);

        // 10. The options: the user's row, else the search's own.
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        rs.Open("SELECT * FROM tbPesquisas_UserDefaults WHERE pesquisa_id = " + id + " AND user_descrit = " + user,
                Data.SqlServer());
        if (rs.EOF()) {
            rs.Close();
            rs.Open("SELECT * FROM tbPesquisas WHERE pesquisa_id = " + id, Data.SqlServer());
        }
        if (rs.EOF()) {
            for (ui::ComboBox* combo : {&Combo2, &Combo3, &Combo4, &Combo5})
                if (combo->ListCount() > 0) combo->SetListIndex(0);
            if (Parametros.ListItems().Count() > 0) {
                ui::ListItem& first = Parametros.ListItems()(1);
                Parametros.SetSelectedItem(&first);
                first.EnsureVisible();
                TParametros();
            }
            OpcoesPesquisa(true);
            Menus->mnIgnorar.SetChecked(true);
            Menus->mnAutoExpandir.SetChecked(false);
            Menus->mnSelect.SetChecked(true);
            Menus->mnLimparAuto.SetChecked(false);
            rs.Close();
            return;
        }

        if (!Visible()) {
            auto stored = [&](const char* column, double whenNull) {
                const Variant value = rs[column].Value();
                return value.IsNull() ? whenNull : double(CLng(value));
            };
            const SearchRules::Place storedPlace{stored("window_left", 60), stored("window_top", 60),
                                                 stored("window_width", 15000), stored("window_height", 11000)};
            SearchRules::Place place;
            if (SearchRules::WindowPlace(PViewType, autoSize, storedPlace, ui::Screen.Width(), ui::Screen.Height(),
                                         SmallWindow, place)) {
                SetLeft(place.left);
                SetWidth(place.width);
                SetTop(place.top);
                SetHeight(place.height);
            }
        }

        auto comboText = [&](ui::ComboBox& combo, const char* column) {
            const Variant value = rs[column].Value();
            if (value.IsNull() || Trim(CStr(value)).empty()) {
                if (combo.ListCount() > 0) combo.SetListIndex(0);
            } else {
                SetComboText(combo, CStr(value));
            }
        };
        comboText(Combo2, "logica");
        SetComboText(Combo3, "e");
        comboText(Combo4, "campo");
        comboText(Combo5, "tabela");

        const Variant paramet = rs["paramet"].Value();
        ui::ListItem* chosen = nullptr;
        if (paramet.IsNull()) {
            if (Parametros.ListItems().Count() > 0) chosen = &Parametros.ListItems()(1);
        } else {
            for (int i = 1; i <= Parametros.ListItems().Count() && !chosen; ++i)
                if (Parametros.ListItems()(i).Text() == CStr(paramet)) chosen = &Parametros.ListItems()(i);
        }
        Parametros.SetSelectedItem(chosen);
        if (chosen) {
            chosen->EnsureVisible();
            TParametros();
        }

        OpcoesPesquisa(Flag(rs["opcoes"].Value(), true));
        Menus->mnIgnorar.SetChecked(Flag(rs["ignorar"].Value(), true));
        Menus->mnAutoExpandir.SetChecked(Flag(rs["autoexpand"].Value(), false));
        Menus->mnSelect.SetChecked(Flag(rs["autoselection"].Value(), true));
        Menus->mnLimparAuto.SetChecked(Flag(rs["autolimpar"].Value(), false));

        // 11.
        rs.Close();
    });
}

} // namespace search
