#include "search/print/Listagem.h"

#include "common/modCheckPermissions.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "search/component/Data.h"
#include "search/engine/ListingTotals.h"
#include "search/engine/SearchRules.h"
#include "search/engine/modGeneral_Module.h"
#include "search/window/frmPesquisar.h"

namespace search {

using core::Variant;
using report::Color;
using report::Control;
using report::Kind;

namespace {

const Color Grey64{64, 64, 64}, Grey128{128, 128, 128};

Control Item(const char* name, Kind kind, double left, double top, double width, double height,
             const std::string& caption = {}, int alignment = 0)
{
    Control c;
    c.name = name;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.caption = caption;
    c.alignment = alignment;
    return c;
}

Control Rule(const char* name, double top, double height, Color fill)
{
    Control c = Item(name, Kind::Shape, 0, top, 10530, height);
    c.fillColor = fill;
    c.borderColor = Grey128;
    return c;
}

Control Italic(Control c)
{
    c.font.italic = true;
    return c;
}

Control Bold(Control c)
{
    c.font.bold = true;
    return c;
}

bool Probe(const ListagemInputs& in) { return modSQLConnection::SQLCheckConnection(Data, in.probeWindow).empty(); }

} // namespace

report::Report Listagem()
{
    report::Report r;
    r.caption = "ZB_Search - Listagem (DataReport)";
    r.width = 10545;

    Control titulo = Bold(Item("Titulo", Kind::Label, 0, 30, 10515, 300, "Listagem", 2));
    titulo.font.size = 11.25;
    r.reportHeader = {"Section4", 390, {titulo}};

    r.pageHeader = {"Section2", 360, {Rule("Shape3", 15, 315, {224, 224, 224})}};
    r.detail = {"Section1", 322, {}};

    Control processado = Italic(Item("Label16", Kind::Label, 0, 135, 10545, 255, "Processado por Computador", 2));
    processado.foreColor = Grey128;
    r.pageFooter = {"Section3",
                    390,
                    {Rule("Shape2", 30, 45, {192, 192, 192}),
                     Italic(Item("Label18", Kind::Label, 8460, 120, 570, 255, "Página:")),
                     Italic(Item("Label15", Kind::Label, 9060, 120, 585, 240, "%p", 1)),
                     Italic(Item("Label19", Kind::Label, 9690, 120, 135, 240, "/")),
                     Italic(Item("Label17", Kind::Label, 9870, 120, 675, 240, "%P")), processado,
                     Italic(Item("Label_Impressao", Kind::Label, 15, 120, 4020, 255))}};

    Control count = Bold(Item("Function1", Kind::Count, 9840, 135, 660, 225, {}, 1));
    count.dataField = "Campo1";
    r.reportFooter = {"Section5",
                      1095,
                      {Rule("Shape1", 30, 45, {192, 192, 192}),
                       Bold(Item("Total", Kind::Label, 7020, 150, 2715, 195, "Total de registos listados:")), count,
                       Bold(Item("Label_Sum1_Caption", Kind::Label, 7020, 390, 3480, 195, {}, 1)),
                       Bold(Item("Label_Sum2_Caption", Kind::Label, 7020, 645, 3480, 195, {}, 1)),
                       Bold(Item("Label_Sum3_Caption", Kind::Label, 7020, 885, 3480, 195, {}, 1)),
                       Item("Label_Sum1", Kind::Label, 8985, 405, 1515, 195, {}, 1),
                       Item("Label_Sum2", Kind::Label, 8985, 660, 1515, 195, {}, 1),
                       Item("Label_Sum3", Kind::Label, 8985, 900, 1515, 195, {}, 1)}};
    return r;
}

std::shared_ptr<report::Report> ListagemJob(const ListagemInputs& in)
{
    frmPesquisar& window = *in.window;
    auto r = std::make_shared<report::Report>(Listagem());
    const std::string user = Data.gExtUser;

    if (!Probe(in)) return nullptr;
    std::string T;
    {
        db::Recordset rs(Data.SqlServer(), ListagemSQL::TableSQL(in.pesquisaId, in.tableName));
        if (!rs.EOF()) {
            std::string sql = core::CStr(rs["sql_descrit"].Value());
            T = modGeneral_Module::TSelect(sql);
        }
    }

    if (!Probe(in)) return nullptr;
    std::string S;
    {
        std::vector<std::string> keys;
        db::Recordset userRows(Data.SqlServer(), ListagemSQL::UserSortSQL(in.sortTables, in.pesquisaId, user));
        db::Recordset defaultRows;
        db::Recordset* rows = &userRows;
        if (userRows.EOF()) {
            defaultRows.Open(ListagemSQL::DefaultSortSQL(in.sortTables, in.pesquisaId), Data.SqlServer());
            rows = &defaultRows;
        }
        for (; !rows->EOF(); rows->MoveNext()) keys.push_back(core::CStr((*rows)["descrit"].Value()));
        S = SearchRules::OrderText(keys, T);
    }

    db::Connection& prints = Data.SqlServer_Prints();
    if (prints.ConnectionString() != Data.SqlServer().ConnectionString()) {
        if (prints.State() != db::adStateClosed) prints.Close();
        prints.Open(Data.SqlServer().ConnectionString());
    }
    if (prints.State() == db::adStateClosed) prints.Open();

    const std::string W = SearchRules::WhereClause(in.criteria, in.forcedWhere);
    {
        // The report's rows, read once.
        db::Recordset rs(prints, modGeneral_Module::GetValid(T, W) + S);
        for (long i = 0; i < rs.Fields().Count(); ++i) r->fields.push_back(rs.Fields(i).Name());
        for (; !rs.EOF(); rs.MoveNext()) {
            std::vector<Variant> row;
            row.reserve(r->fields.size());
            for (long i = 0; i < rs.Fields().Count(); ++i) row.push_back(rs.Fields(i).Value());
            r->rows.push_back(std::move(row));
        }
    }

    r->reportHeader["Titulo"].caption = in.caption;

    window.Listar(true, 0, "");
    // A long listing sums its totals apart: they are printed once they have arrived.
    if (window.Totals) window.Totals->Finish();
    const struct {
        ui::Label& label;
        ui::TextBox& box;
        const char* caption;
        const char* value;
    } totals[] = {{window.DSUM1_Label, window.DSUM1, "Label_Sum1_Caption", "Label_Sum1"},
                  {window.DSUM2_Label, window.DSUM2, "Label_Sum2_Caption", "Label_Sum2"},
                  {window.DSUM3_Label, window.DSUM3, "Label_Sum3_Caption", "Label_Sum3"}};
    for (const auto& t : totals) {
        const bool shown = t.label.Visible();
        r->reportFooter[t.caption].caption = shown ? t.label.Caption() : std::string();
        r->reportFooter[t.value].caption = shown ? t.box.Text() : std::string();
    }

    r->pageFooter["Label_Impressao"].caption = ListagemSQL::PrintStamp(core::Now(), Data.gExtUser);

    if (!Probe(in)) return nullptr;
    std::vector<ListagemSQL::LayoutRow> layout;
    {
        db::Recordset userRows(Data.SqlServer(), ListagemSQL::UserLayoutSQL(in.pesquisaId, user));
        db::Recordset defaultRows;
        db::Recordset* rows = &userRows;
        if (userRows.EOF()) {
            defaultRows.Open(ListagemSQL::DefaultLayoutSQL(in.pesquisaId, user), Data.SqlServer());
            rows = &defaultRows;
        }
        for (; !rows->EOF(); rows->MoveNext()) {
            db::Recordset& rs = *rows;
            layout.push_back({rs["descrit"].Value(), rs["caption"].Value(), rs["format"].Value(), rs["align"].Value(),
                              rs["width_print"].Value(), rs["width_print_user"].Value()});
        }
    }
    const auto holds = [&](const std::string& right) {
        return modCheckPermissions::CheckSecurityPolicy(Data, Data.gExtUser, right);
    };
    long n = 0;
    for (const auto& column : ListagemSQL::PlaceColumns(layout, holds)) {
        ++n;
        Control header = Bold(Item("", Kind::Label, double(column.left), 60, double(column.width), 240,
                                   column.caption, column.alignment));
        header.name = "Label" + std::to_string(n);
        header.foreColor = Grey64;
        r->pageHeader.controls.push_back(header);
        Control box = Item("", Kind::TextBox, double(column.left), 45, double(column.width), 270, {}, column.alignment);
        box.name = "Text" + std::to_string(n);
        box.foreColor = Grey64;
        box.dataField = column.field;
        box.format = column.format;
        r->detail.controls.push_back(box);
    }
    r->tag = in.caption;
    return r;
}

} // namespace search
