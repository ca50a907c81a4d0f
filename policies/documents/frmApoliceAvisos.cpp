#include "policies/documents/frmApoliceAvisos.h"

#include "common/OpenDocument.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/winreg/Shell.h"
#include "policies/documents/logic/modTemplates.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

using core::Variant;

namespace {

constexpr const char* WindowName = "frmApoliceAvisos";
constexpr const char* MailingComposerClassId = "{2C190D21-357D-4754-926E-1B0437F363F4}";

// The select list of both branches.
constexpr const char* Columns =
    "SELECT tbClientes_Rarireze_Recibos.recibo_id, tbMailling_Details.mailling_id, tbMailling_Tipos.descrit as tipo, "
    "tbMailling_Details.mailling_no, tbMailling.lote_id, tbMailling.created_date, tbMailling.created_by, "
    "tbClientes_Rarireze_Recibos.recibo_no, tbClientes_Rarireze_Recibos.premio_total ";

std::string Cell(db::Recordset& rs, const char* field, modData::ListFieldType kind)
{
    return modData::ListField(rs, field, kind, ComponentTexts);
}

} // namespace

frmApoliceAvisos::frmApoliceAvisos() : ui::Form(WindowName, "Avisos de Recibos", ui::Rect{0, 0, 12600, 7845})
{
    SetBorderStyle(ui::vbFixedSingle);
    Picture1.SetBorderStyle(0);
    // The band is dark so that its white title reads.
    Picture1.SetBackColor(ui::RGB(0, 51, 102));
    Picture1.SetTabStop(false);
    Label2.SetBackStyle(0);
    Label2.SetForeColor(ui::vbWhite);
    ui::Font title;
    title.name = "Arial";
    title.size = 9.75;
    title.bold = true;
    Label2.SetFont(title);
    Label1.SetBackStyle(0);
    Label1.SetForeColor(ui::vbWhite);
    Label1.SetAlignment(ui::vbRightJustify);
    Check1.SetBackColor(ui::RGB(0, 51, 102));
    Picture2.SetBorderStyle(1);
    Picture2.SetTabStop(false);
    ImageList1.Add("", ui::IconPath("letters"));
    ImageList1.Add("", ui::IconPath("mail"));
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetSmallIcons(&ImageList1);
    const struct
    {
        const char* header;
        double width;
        int alignment;
    } columns[] = {
        {"Tipo de Aviso", 3850, ui::lvwColumnLeft}, {"Data", 1200, ui::lvwColumnLeft},
        {"Nº Lote", 1200, ui::lvwColumnLeft},       {"Nº Referência", 1200, ui::lvwColumnLeft},
        {"Recibo", 2000, ui::lvwColumnLeft},        {"Prémio Total", 2000, ui::lvwColumnRight},
    };
    for (const auto& c : columns) ListView1.ColumnHeaders().Add(-1, "", c.header, c.width, c.alignment);

    Load = [this] { Form_Load(); };
    Unload = [this](int&) {
        composer_ = Variant();
        ui::ReleaseLater(std::move(self_));
    };
    Check1.Click = [this] { Fill(); };
    // The label turns the box over; the box's click fills again.
    Label1.Click = [this] { Check1.SetValue(Check1.Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked); };
    Command1.Click = [this] { Command1_Click(); };
    ListView1.DblClick = [this] { Command1_Click(); };
    Command2.Click = [this] { ui::Unload(*this); };
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    ListView1.ColumnClick = [this](ui::ColumnHeader& column) {
        ListView1.SetSortKey(column.Index() - 1);
        ListView1.SetSorted(true);
    };
}

void frmApoliceAvisos::Form_Load()
{
    self_ = weak_from_this().lock();
    if (const auto owner = Main.lock()) ui::CentreOn(*this, *owner);
    Fill();
}

void frmApoliceAvisos::Fill()
{
    Trap(WindowName, "Fill", false, [&] {
        Check1.SetVisible(false);
        Label1.SetVisible(false);
        ListView1.SetHideSelection(true);
        ListView1.ListItems().Clear();
        const std::string filter =
            Check1.Value() != ui::vbUnchecked
                ? " AND tbClientes_Rarireze_Recibos.recibo_id = " + modData::FormatSQLValue(Variant(Recibo_ID), 2)
                : std::string();
        const std::string contract = modData::FormatSQLValue(Variant(Apolice_Main_ID), 2);
        db::Recordset rs(
            Data.SqlServer(),
            std::string(Columns) +
                " FROM tbMailling_Details LEFT JOIN tbMailling ON tbMailling_Details.lote_id = tbMailling.lote_id "
                "LEFT JOIN tbMailling_Tipos ON tbMailling_Tipos.tipo_id = tbMailling.tipo_id LEFT JOIN "
                "tbClientes_Rarireze_Recibos ON tbMailling_Details.related_id = tbClientes_Rarireze_Recibos.recibo_id  "
                "LEFT JOIN tbClientes_Rarireze ON tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id"
                " WHERE tbMailling_Tipos.related_id = 'recibo_id' AND tbClientes_Rarireze.apolice_main_id = " +
                contract + filter + " UNION " + " " + Columns +
                " FROM tbMailling_Details LEFT JOIN tbMailling ON tbMailling_Details.lote_id = tbMailling.lote_id "
                "LEFT JOIN tbMailling_Tipos ON tbMailling_Tipos.tipo_id = tbMailling.tipo_id LEFT JOIN "
                "tbClientes_Rarireze_Recibos_Pagamentos ON tbMailling_Details.related_id = "
                "tbClientes_Rarireze_Recibos_Pagamentos.p_pagamento_id LEFT JOIN tbClientes_Rarireze_Recibos ON "
                "tbClientes_Rarireze_Recibos.recibo_id = tbClientes_Rarireze_Recibos_Pagamentos.recibo_id LEFT JOIN "
                "tbClientes_Rarireze ON tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id "
                " WHERE tbMailling_Tipos.related_id = 'p_pagamento_id' AND tbClientes_Rarireze.apolice_main_id = " +
                contract + filter + " ORDER BY tbMailling.created_date, tbMailling_Details.mailling_id",
            db::adOpenForwardOnly, db::adLockReadOnly);
        for (; !rs.EOF(); rs.MoveNext()) {
            ui::ListItem& item = ListView1.ListItems().Add(-1, "#" + core::CStr(rs["mailling_id"].Value()),
                                                           Cell(rs, "tipo", 3), 0, 2);
            item.SetSubItems(1, Cell(rs, "created_date", 8));
            item.SetSubItems(2, Cell(rs, "lote_id", 6));
            item.SetSubItems(3, Cell(rs, "mailling_no", 6));
            item.SetSubItems(4, Cell(rs, "recibo_no", 3));
            item.SetSubItems(5, Cell(rs, "premio_total", 4));
            item.SetSelected(false);
            const Variant recibo = rs["recibo_id"].Value();
            if (!recibo.IsNull() && core::CLng(recibo) == Recibo_ID) {
                ListView1.SetHideSelection(false);
                ListView1.SetMultiSelect(true);
                item.SetSelected(true);
                item.EnsureVisible();
                Check1.SetVisible(true);
                Label1.SetVisible(true);
                if (Check1.Value() == ui::vbUnchecked) {
                    item.SetBold(true);
                    for (int i = 1; i <= 5; ++i) item.SetSubItemBold(i, true);
                }
            }
        }
        rs.Close();
        modControls::ApplyFontFromConfig(Data, this);
        // Read once per process: an empty name would send the next window to the configuration again.
        if (modControls::State().fontName.empty()) modControls::State().fontName = "MS Sans Serif";
        return true;
    });
}

void frmApoliceAvisos::Command1_Click()
{
    Trap(WindowName, "Command1_Click", false, [&] {
        if (ListView1.ListItems().Count() == 0) return false;
        ui::ListItem* row = ListView1.SelectedItem();
        if (!row) throw core::RuntimeError(91, "Object variable or With block variable not set");
        const long mailling_id = core::CLng(Variant(row->Key().substr(1)));
        if (mailling_id < 1) return false;
        db::Connection* shared = nullptr;
        if (!modSQLConnection::SQLCheckConnection(Data, this, shared, false, true).empty()) return false;
        std::string path;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT lote_id FROM tbMailling_Details WHERE mailling_id = " +
                                                   modData::FormatSQLValue(Variant(mailling_id), 2));
            if (!rs.EOF()) {
                composer_ = Variant(com::CreateObjectByClsid(MailingComposerClassId));
                Variant user(Data.strCurrentUser), password(Data.strCurrentPassword), sqlUser(Data.strSQLUser),
                    sqlPassword(Data.strSQLPassword), catalog(Data.strSQLInitialCatalog),
                    source(Data.strSQLDataSource), secondary(Data.strSQLDataSourceSecondary), flags(0L);
                com::CallByName(composer_, "SQLConnect", com::vbMethod, user, password, sqlUser, sqlPassword, catalog,
                                source, secondary, flags);
                Variant lote(core::CLng(rs["lote_id"].Value())), flag(true), line(mailling_id);
                path = core::CStr(com::CallByName(composer_, "GetMailingFile", com::vbMethod, lote, flag, line));
            }
        }
        if (!path.empty()) common::OpenDocument("open", path, modTemplates::ComponentFolder() + "/Reports/", Caption());
        return true;
    });
}

} // namespace policies
