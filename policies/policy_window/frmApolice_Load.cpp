// Opening the policy window: its load step, and Fill, which creates a new term when asked to and
// loads the term into the header.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/logic/PolicyWindowLogic.h"

#include <cmath>
#include <string>
#include <vector>

using core::Variant;

namespace policies {

namespace {

const char* const PlacementKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno\\CLT\\Rarireze";

bool Present(const Variant& v) { return !v.IsNull() && !v.IsEmpty(); }

std::string Decimal(long n) { return std::to_string(n); }

// The one-line address of a contact's address row: the street, then the free postal code and
// locality, or the code and locality of the postal-code table.
const char* const MoradaCompleta =
    "CASE WHEN tbContactos_Moradas.cpostal_id is null AND cpostal is null AND localidade_descrit is null THEN morada"
    " WHEN tbContactos_Moradas.cpostal_id is null AND cpostal is null AND localidade_descrit is not null THEN morada"
    " + ' ' + localidade_descrit"
    " WHEN tbContactos_Moradas.cpostal_id is null AND cpostal is not null AND localidade_descrit is null THEN morada"
    " + ' ' + cpostal"
    " WHEN tbContactos_Moradas.cpostal_id is null AND cpostal is not null AND localidade_descrit is not null THEN"
    " morada + ' ' + cpostal + ' ' + localidade_descrit"
    " WHEN tbContactos_Moradas.cpostal_id is not null THEN morada + ' ' + tbContactos_Moradas_Cpostais.codigo + ' ' +"
    " tbContactos_Moradas_Cpostais.localidade END";

// The term with the names of everything it refers to. A new sub-policy reads its master's newest
// term with the same text (newest: the first row, no verification columns).
std::string LoadQuery(bool masterTerm)
{
    std::string sql = masterTerm ? "SELECT TOP 1 " : "SELECT ";
    sql += "apolice_main_id, vwClientes_Rarireze_Software.seguradora_id, comercial_id, origem_id, executivo_id, "
           "proposta_no, vwClientes_Rarireze_Software.ramo_id, vwClientes_Rarireze_Software.duracao_id, "
           "vwClientes_Rarireze_Software.modo_pag_id, data_inicio, data_termo, "
           "vwClientes_Rarireze_Software.forma_pagamento_id, vwClientes_Rarireze_Software.local_pagamento_id, "
           "premio_simples, premio, premio_total, nvigor, tipo_id, motivo_reprovacao, apolice_no, anulacao_data, "
           "anulacao_motivo, anulacao_by, anulacao_date, data_contrato, data_envio_cliente, data_envio_segur, "
           "data_reprovacao, vwClientes_Rarireze_Software.modified_by, vwClientes_Rarireze_Software.modified_date, "
           "vwClientes_Rarireze_Software.created_by, vwClientes_Rarireze_Software.created_date, credor_id, "
           "tomador_id, envio_contacto_id, motivo_reprovacao, nib_iban, vwClientes_Rarireze_Software.produto_id, "
           "envio_morada_id, seguradora, executivo, comercial, angariador, ramo, tbSeguradoras_Produtos.descrit as "
           "produto, risco, cliente, ";
    sql += " C1.nome_union as envio_contacto, C2.nome_union as segurado, C3.nome_union as credor, anulacao_no, "
           "tbClientes_Rarireze_Duracoes.descrit as duracao,";
    sql += MoradaCompleta;
    sql += " as envio_morada, tbClientes_Rarireze_Formas_Pagamento.descrit as forma_pagamento, "
           "tbClientes_Rarireze_Locais_Pagamento.descrit as local_pagamento, tbModos_Pagamento.descrit as modo_pag, "
           "apolice_verified, apolice_verified_by, apolice_verified_date, vwClientes_Rarireze_Software.contacto_id, ";
    sql += masterTerm ? " pro_doc_id, cond_doc_id, declara_doc_id, gerais_doc_id, updates_not_allowed, apolice_verified, "
                        "apolice_verified_by, apolice_verified_date "
                      : " pro_doc_id, cond_doc_id, declara_doc_id, gerais_doc_id, updates_not_allowed, apolice_verified, "
                        "apolice_verified_by, apolice_verified_date, apolice_master_id, balcao_id ";
    sql += " FROM vwClientes_Rarireze_Software LEFT JOIN tbSeguradoras_Produtos ON "
           "vwClientes_Rarireze_Software.produto_id = tbSeguradoras_Produtos.produto_id LEFT JOIN tbContactos as C1 ON "
           "vwClientes_Rarireze_Software.envio_contacto_id =  C1.contacto_id LEFT JOIN tbContactos as C2 ON "
           "vwClientes_Rarireze_Software.tomador_id =  C2.contacto_id LEFT JOIN tbContactos as C3 ON "
           "vwClientes_Rarireze_Software.credor_id =  C3.contacto_id LEFT JOIN tbContactos_Moradas ON "
           "vwClientes_Rarireze_Software.envio_morada_id = tbContactos_Moradas.morada_id LEFT JOIN "
           "tbContactos_Moradas_Cpostais ON tbContactos_Moradas.cpostal_id = tbContactos_Moradas_Cpostais.cpostal_id "
           "LEFT JOIN tbClientes_Rarireze_Duracoes ON vwClientes_Rarireze_Software.duracao_id = "
           "tbClientes_Rarireze_Duracoes.duracao_id LEFT JOIN tbClientes_Rarireze_Formas_Pagamento ON "
           "vwClientes_Rarireze_Software.forma_pagamento_id = tbClientes_Rarireze_Formas_Pagamento.forma_pagamento_id ";
    sql += " LEFT JOIN tbClientes_Rarireze_Locais_Pagamento ON vwClientes_Rarireze_Software.Local_Pagamento_id = "
           "tbClientes_Rarireze_Locais_Pagamento.Local_Pagamento_id LEFT JOIN tbModos_Pagamento ON "
           "vwClientes_Rarireze_Software.modo_pag_id = tbModos_Pagamento.modo_pag_id ";
    sql += masterTerm ? " WHERE apolice_main_id = " : " WHERE vwClientes_Rarireze_Software.apolice_id = ";
    return sql;
}

// The probe as the window runs it: reconnects a lost connection unless a transaction was open on it.
bool Probe(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

// Watches the connection for the length of a batch of writes: a reconnection in between means the
// statements before it were lost with their transaction.
struct WatchedBatch
{
    WatchedBatch() { modSQLConnection::SetReconnectFlag(Data, true); }
    ~WatchedBatch() { modSQLConnection::SetReconnectFlag(Data, false); }
    bool Lost() const { return Data.bSQLTransactionLost; }
};

// The outer tabs as the window's design builds them (the same for every policy window), taken from
// the first window loaded, before its rights removed any.
class DesignedTabs
{
public:
    explicit DesignedTabs(ui::TabStrip& strip)
    {
        for (int i = 1; i <= strip.Tabs().Count(); ++i) {
            const ui::Tab& t = strip.Tabs()(i);
            tabs_.push_back({t.Key(), t.Caption(), t.Image()});
        }
    }
    // Puts the strip back to the design, its first tab selected without a Click; True when it
    // differed in its tabs or in the tab selected (captions are simply set back).
    bool Restore(ui::TabStrip& strip) const
    {
        bool same = strip.Tabs().Count() == static_cast<int>(tabs_.size());
        for (size_t i = 0; same && i < tabs_.size(); ++i)
            same = strip.Tabs()(static_cast<int>(i) + 1).Key() == tabs_[i].key;
        const ui::Tab* selected = strip.SelectedItem();
        same = same && (tabs_.empty() || (selected && selected->Index() == 1));
        if (same) {
            for (size_t i = 0; i < tabs_.size(); ++i)
                strip.Tabs()(static_cast<int>(i) + 1).SetCaption(tabs_[i].caption);
            return false;
        }
        strip.Tabs().Clear();
        for (const Designed& t : tabs_)
            strip.Tabs().Add(-1, t.key, t.caption, t.image);
        return true;
    }

private:
    struct Designed
    {
        std::string key, caption;
        int image = 0;
    };
    std::vector<Designed> tabs_;
};

const DesignedTabs& DesignedOuterTabs(ui::TabStrip& strip)
{
    static const DesignedTabs designed(strip);
    return designed;
}

} // namespace

void frmApolice::Form_Load()
{
    KeepAlive();
    Trap(
        "frmApolice", "Form_Load", false,
        [&] {
            if (!Probe(this)) return false;
            LastWidth = static_cast<long>(core::Round(Width(), 0));
            LastHeight = static_cast<long>(core::Round(Height(), 0));
            modControls::ApplyFontFromConfig(Data, this);
            if (modControls::State().fontName.empty()) modControls::State().fontName = "MS Sans Serif";
            // A window loaded again on the same instance (a reload in place) starts, as a window
            // loaded afresh does, from its designed tabs; the rights then remove what they hide.
            if (DesignedOuterTabs(TabStrip1).Restore(TabStrip1)) {
                ShowOuterPage("tabApolice");
                SetOuterButtons(true);
                lastOuterTab_ = "tabApolice";
            }
            if (modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0064"))
                TabStrip1.Tabs().Remove("permissoes");
            if (modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0059"))
                TabStrip1.Tabs().Remove("tabDocumentos");
            // The placement the window had when it was last closed is read, and takes no part: the
            // window is placed for the screen it opens on, which may not be the one it closed on.
            for (const char* value : {"Left", "Top", "Width", "Height"})
                modRegistry::ObterValorDWORD(PlacementKey, value);
            const ui::Rect work = ui::Screen.WorkArea();
            const long workPx = work.height > 0 ? static_cast<long>(work.height / ui::Screen.TwipsPerPixelY()) : -1;
            const auto p = policy_window::WindowPlacement(ui::Screen.Width(), ui::Screen.Height(), workPx);
            SetLeft(p.left);
            SetWidth(p.width);
            SetTop(p.top);
            SetHeight(p.height);
            for (ui::ListView* list : {&ListView1, &ListView2, &ListView3, &ListView5, &ListView6})
                modControls::ToggleHeaderButtons(*this, *list);
            return true;
        },
        [&] { return ErrorText(); });
}

bool frmApolice::Fill()
{
    if (Working) return false;
    Working = true;
    const bool creating = Apolice_ID == 0;
    bool created = false;
    const bool loaded = Trap(
        "frmApolice", "Fill", false,
        [&] {
            if (!IsLoaded()) ui::Load(*this);
            KeepAlive();
            if (!menus_) {
                menus_ = std::make_shared<frmApolice_Menus>();
                menus_->Main = this;
            }
            ApplyRestrictions();
            LastInnerTab = "0";
            ListView1.ListItems().Clear();
            ListView3.ListItems().Clear();
            ListView5.ListItems().Clear();
            // Nothing of the term shown before survives a reload.
            newPolicyCreated_ = false;
            filling_ = true;
            ClearBoundControls();
            filling_ = false;
            if (creating) {
                if (!NovaApolice()) return false;
                created = true;
            }
            return CarregarApolice();
        },
        [&] { return ErrorText(); });
    if (creating && !created) {
        // Nothing of the new term remains: the window holds no id of it.
        Apolice_ID = 0;
        Apolice_Main_ID = 0;
    }
    return loaded;
}

void frmApolice::ApplyRestrictions()
{
    for (const auto& row : policy_window::RestrictionRows()) {
        if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, row.right)) continue;
        for (const auto& c : row.hidden) {
            switch (c.kind) {
            case policy_window::RestrictedControl::Button:
                Toolbar1.Buttons()(c.name).SetVisible(false);
                break;
            case policy_window::RestrictedControl::MenuItem:
                if (ui::Menu* item = menus_->Item(c.name)) item->SetVisible(false);
                break;
            case policy_window::RestrictedControl::Control:
                if (ui::Control* control = FindControl(c.name)) control->SetVisible(false);
                break;
            case policy_window::RestrictedControl::LabelElement:
                Label(c.index).SetVisible(false);
                break;
            }
        }
    }
}

// A new term of the client (or a sub-policy of Apolice_Master_ID), in one transaction: the next
// proposal number, the client's people and office, the default rights and the client's commission
// agents. False, with nothing written, when any step fails.
bool frmApolice::NovaApolice()
{
    if (!Probe(this)) return false;
    WatchedBatch watch;
    db::Connection& cn = Data.SqlServer();
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.Fill");
    const auto probe = [&] { return Probe(this) && !watch.Lost(); };
    // A sub-policy copies the newest term of its master, read under the master contract's lock; a
    // new contract's rows are its own until the commit.
    if (Apolice_Master_ID != 0) HoldUntilEnd(cn, ContractTermsLock(Apolice_Master_ID));

    // The counter holds the next number. It is moved on before it is read, inside this transaction,
    // so that two people creating terms at once never read the same number, and a term given up
    // gives its number back with the rollback.
    long proposta = 0;
    {
        long contador = 0;
        {
            db::Recordset rs(cn, "SELECT TOP 1 contador_id FROM tbContadores ORDER BY contador_id");
            if (!rs.EOF()) contador = core::CLng(rs["contador_id"].Value());
        }
        if (contador != 0) {
            cn.Execute("UPDATE tbContadores SET proposta_no = proposta_no + 1 WHERE contador_id = " + Decimal(contador));
            db::Recordset rs(cn, "SELECT proposta_no FROM tbContadores WHERE contador_id = " + Decimal(contador));
            if (!rs.EOF()) proposta = core::CLng(rs["proposta_no"].Value()) - 1;
        }
    }
    if (!probe()) return false;
    long duracao = 0;
    {
        // No durations at all: none is given, as when no row comes back.
        db::Recordset rs(cn, "SELECT min(duracao_id) as dur_id FROM tbClientes_Rarireze_Duracoes");
        if (!rs.EOF() && !rs["dur_id"].Value().IsNull()) duracao = core::CLng(rs["dur_id"].Value());
    }
    if (!probe()) return false;
    long comercial = 0, executivo = 0, origem = 0, balcao = 0;
    {
        db::Recordset rs(cn, "SELECT comercial_id, executivo_id, origem_id, balcao_id FROM tbClientes WHERE contacto_id = " +
                                 Decimal(Contacto_ID));
        if (!rs.EOF()) {
            const auto take = [&](const char* column, long& value) {
                const Variant v = rs[column].Value();
                if (!v.IsNull()) value = core::CLng(v);
            };
            take("comercial_id", comercial);
            take("executivo_id", executivo);
            take("origem_id", origem);
            take("balcao_id", balcao);
        }
    }
    if (!probe()) return false;
    const auto orNull = [](long v) { return v == 0 ? std::string("null") : Decimal(v); };
    const std::string user = modData::FormatSQLValue(Variant(Username), 4);
    std::string sql;
    if (NovaApolice_Seguradora_ID == 0)
        sql = "INSERT INTO tbClientes_Rarireze (contacto_id, created_date, created_by, modified_date, modified_by, "
              "data_inicio, data_termo, proposta_no, duracao_id, comercial_id, executivo_id, origem_id, balcao_id, "
              "data_contrato, data_envio_cliente, data_envio_segur) VALUES (" +
              Decimal(Contacto_ID);
    else
        sql = "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id,created_date,created_by,modified_date,"
              "modified_by, data_inicio, data_termo, proposta_no, duracao_id, comercial_id, executivo_id, origem_id, "
              "balcao_id, data_contrato, data_envio_cliente, data_envio_segur) VALUES (" +
              Decimal(Contacto_ID) + "," + Decimal(NovaApolice_Seguradora_ID);
    sql += ",GETDATE()," + user + ",GETDATE(), " + user + ", null, null, '" + Decimal(proposta) + "'," +
           Decimal(duracao) + ", " + orNull(comercial) + ", " + orNull(executivo) + ", " + orNull(origem) + ", " +
           orNull(balcao) + ",GETDATE() ,GETDATE(), GETDATE() ); SELECT @@Identity as last";
    long newId = 0;
    {
        // The id comes with the insert itself, from the same batch.
        db::Recordset rs = cn.Execute(sql);
        if (rs.State() == db::adStateOpen && !rs.EOF() && !rs["last"].Value().IsNull())
            newId = core::CLng(rs["last"].Value());
    }
    std::string groupCode, userCode;
    std::string currentUser = Data.strCurrentUser;
    modCheckPermissions::GetDefaultPermitions(Data, currentUser, "tbClientes_Rarireze", groupCode, userCode);
    // Its probe may have reopened a connection that lost this transaction: nothing more is written.
    if (watch.Lost()) return false;
    if (groupCode.empty() && userCode.empty()) return false;
    if (newId == 0) return false;
    Apolice_ID = newId;
    Apolice_Main_ID = newId;
    // The new contract's terms, written under its own lock as every writer of them names it.
    HoldUntilEnd(cn, ContractTermsLock(newId));
    cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id =" + Decimal(Apolice_ID));
    cn.Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, group_code, user_code) VALUES (" +
               Decimal(Apolice_ID) + "," + modData::FormatSQLValue(Variant(groupCode), 4) + "," +
               modData::FormatSQLValue(Variant(userCode), 4) + ")");

    if (Apolice_Master_ID != 0) {
        if (!probe()) return false;
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_master_id = " + Decimal(Apolice_Master_ID) +
                   " WHERE apolice_main_id = " + Decimal(Apolice_Main_ID));
        db::Recordset rs(cn, LoadQuery(true) + Decimal(Apolice_Master_ID) + " ORDER BY apolice_id DESC");
        if (!rs.EOF()) {
            const auto lit = [&](const char* column, int type) { return modData::FormatSQLValue(rs[column].Value(), type); };
            const std::string copy =
                "UPDATE tbClientes_Rarireze SET seguradora_id = " + lit("seguradora_id", 2) +
                ", comercial_id = " + lit("comercial_id", 2) + ", origem_id = " + lit("origem_id", 2) +
                ", executivo_id = " + lit("executivo_id", 2) + ", duracao_id = " + lit("duracao_id", 2) +
                ", modo_pag_id = " + lit("modo_pag_id", 2) + " , data_inicio = GETDATE(), data_termo= " +
                lit("data_termo", 1) + ", forma_pagamento_id = " + lit("forma_pagamento_id", 2) +
                ", local_pagamento_id = " + lit("local_pagamento_id", 2) +
                ", premio_simples = 0, premio = 0, premio_total = 0, tipo_id = " + lit("tipo_id", 2) +
                ", apolice_no = " + lit("apolice_no", 3) + ", anulacao_data = " + lit("anulacao_data", 1) +
                ", anulacao_motivo = " + lit("anulacao_motivo", 3) + ", anulacao_by = " + lit("anulacao_by", 3) +
                ", anulacao_date = " + lit("anulacao_date", 5) + ", data_contrato = " + lit("data_contrato", 5) +
                ", data_envio_cliente = " + lit("data_envio_cliente", 1) +
                ", data_envio_segur = " + lit("data_envio_segur", 1) +
                ", envio_contacto_id = " + lit("envio_contacto_id", 2) + ", nib_iban = " + lit("nib_iban", 3) +
                ", envio_morada_id = " + lit("envio_morada_id", 2) + " WHERE apolice_id = " + Decimal(Apolice_ID);
            cn.Execute(copy);
        }
    }

    if (!probe()) return false;
    {
        db::Recordset rs(cn, "SELECT * FROM tbClientes_Comissoes WHERE contacto_id = " + Decimal(Contacto_ID));
        for (; !rs.EOF(); rs.MoveNext()) {
            std::string insert =
                "INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, base_id, "
                "comissao, franquia, maximo, minimo, reducao_base_id, reducao_comissao, modified_by, created_by, "
                "modified_date, created_date) VALUES (" +
                Decimal(Apolice_Main_ID);
            for (const char* column : {"comissionista_id", "tipo_id", "base_id", "comissao", "franquia", "maximo",
                                       "minimo", "reducao_base_id", "reducao_comissao"})
                insert += ", " + modData::FormatSQLValue(rs[column].Value(), 2);
            for (const char* column : {"modified_by", "created_by"})
                insert += ", " + modData::FormatSQLValue(rs[column].Value(), 3);
            cn.Execute(insert + ", GETDATE(), GETDATE() )");
        }
    }
    if (!probe()) return false;
    tx.Commit();

    if (Apolice_Master_ID == 0) {
        newPolicyCreated_ = true;
        PreencherCombo("FXSeguradora_id", "");
        modControlFill::SetComboDropDownSize(*this, FXSeguradora_ID, 30, 1.0f);
    }
    return true;
}

bool frmApolice::CarregarApolice()
{
    Refresh();
    ui::DoEvents();
    TabStrip1.SetEnabled(true);
    TabStrip1.SetVisible(true);
    Frame5.SetVisible(true);
    Frame2.SetVisible(false);
    Frame10.SetVisible(false);
    Frame3.SetVisible(false);
    // The hidden panes show no receipt until one of their rows is shown.
    for (std::optional<std::string>& shown : shownReceipt_)
        shown.reset();
    Frame1.SetVisible(true);
    if (!Probe(this)) return false;
    modControlFill::ControlFill(Data, FXBalcao_ID,
                                "SELECT tbContactos_Moradas.morada_id, CASE WHEN tbContactos_Moradas.descrit IS NULL "
                                "THEN '(não especificado)' ELSE tbContactos_Moradas.descrit END as descrit FROM "
                                "tbEmpresas LEFT JOIN tbContactos_Moradas ON tbContactos_Moradas.contacto_id = "
                                "tbEmpresas.contacto_id ORDER BY descrit",
                                "descrit", "morada_id");
    db::Recordset rs(Data.SqlServer(), LoadQuery(false) + Decimal(Apolice_ID));
    if (rs.EOF()) return false;
    {
        // The window's own writes into its fields are no edits.
        filling_ = true;
        struct Done
        {
            bool& flag;
            ~Done() { flag = false; }
        } done{filling_};
        ShowRow(rs);
    }
    rs.Close();
    LoadedTerm.Load(Data.SqlServer(), "apolice_id", Apolice_ID);
    return ClosingSteps();
}

void frmApolice::ClearBoundControls()
{
    for (ui::ComboBox* combo :
         {&FXSeguradora_ID, &FXComercial_id, &FXOrigem_ID, &FXExecutivo_Id, &FXDuracao_id, &FXForma_Pagamento_id,
          &FXLocal_Pagamento_id, &FXModo_Pag_id, &FXRamo_id, &FXProduto_id, &FXEnvio_Contacto_ID, &FXEnvio_Morada_ID,
          &FXAnulacao_Motivo, &FXMotivo_Reprovacao}) {
        combo->Clear();
        combo->SetTag("");
    }
    FXSeguradora_ID.SetLocked(false);
    FXBalcao_ID.SetListIndex(-1);
    for (ui::TextBox* box : {&FXProposta_No, &FXapolice_no, &FXPremio_Simples, &FXPremio, &FXPremio_Total,
                             &FXCredor_id, &FXTomador_id, &FXNIB}) {
        box->SetText("");
        box->SetTag("");
    }
    for (ui::MaskEdBox* date : {&FXData_Inicio, &FXData_Termo, &FXAnulacao_Data, &FXData_Contrato,
                                &FXData_Envio_Cliente, &FXData_Reprovacao})
        modControls::SetControlValue(*date, Variant::Null(), 0);
    FXUpdates.SetValue(0);
    verifiedBoxUpdating_ = true;
    FXApolice_Verified.SetValue(0);
    FXApolice_Verified.SetToolTipText("");
    verifiedBoxUpdating_ = false;
    Descrit2.SetCaption("");
    Descrit2.SetToolTipText("");
    Descrit1.SetCaption("");
    Label_Anulado.SetCaption("");
    Label_Modificado.SetCaption("");
    FXRisco_Label1.SetCaption("");
    notInForce_ = false;
    policyCancelled_ = false;
    // The lifecycle commands as designed: the state rules set only what applies to the term.
    auto& renovar = Toolbar1.Buttons()("btRenovar");
    auto& anular = Toolbar1.Buttons()("btAnular");
    renovar.SetEnabled(true);
    anular.SetEnabled(true);
    anular.SetCaption("Anular");
    menus_->mnRenovar.SetEnabled(true);
    menus_->mnAnular.SetEnabled(true);
    menus_->mnAnular.SetCaption("An&ular Apólice");
    menus_->mnSuspender.SetEnabled(true);
    menus_->mnSuspender.SetCaption("Suspender Apólice");
    menus_->mnConverterVigor.SetEnabled(true);
    for (ui::Toolbar* bar : {&Toolbar10, &Toolbar11, &Toolbar12, &Toolbar13}) {
        bar->Buttons()(1).SetImage(1);
        bar->SetTag("");
    }
}

void frmApolice::SingleEntry(ui::ComboBox& combo, const Variant& id, const Variant& name)
{
    if (!Present(id)) {
        combo.SetListIndex(-1);
        return;
    }
    if (!Present(name)) return;
    combo.Clear();
    combo.AddItem(core::CStr(name));
    combo.SetItemData(combo.NewIndex(), core::CLng(id));
    combo.SetListIndex(0);
}

void frmApolice::ShowRow(db::Recordset& rs)
{
    const auto v = [&](const char* column) { return rs[column].Value(); };
    const bool newSubPolicy = IsNew && Apolice_Master_ID != 0;

    Contacto_ID = core::CLng(v("contacto_id"));
    if (Present(v("apolice_main_id"))) Apolice_Main_ID = core::CLng(v("apolice_main_id"));
    Apolice_Master_ID = Present(v("apolice_master_id")) ? core::CLng(v("apolice_master_id")) : 0;

    SingleEntry(FXSeguradora_ID, v("seguradora_id"), v("seguradora"));
    if (!Present(v("seguradora"))) FXSeguradora_ID.SetListIndex(-1);
    FXSeguradora_ID.SetLocked(false);
    if (FXSeguradora_ID.ListIndex() != -1) FXSeguradora_ID.SetLocked(true);
    SingleEntry(FXComercial_id, v("comercial_id"), v("comercial"));
    SingleEntry(FXOrigem_ID, v("origem_id"), v("angariador"));
    SingleEntry(FXExecutivo_Id, v("executivo_id"), v("executivo"));
    SingleEntry(FXDuracao_id, v("duracao_id"), v("duracao"));
    SingleEntry(FXForma_Pagamento_id, v("forma_pagamento_id"), v("forma_pagamento"));
    SingleEntry(FXLocal_Pagamento_id, v("local_pagamento_id"), v("local_pagamento"));
    SingleEntry(FXModo_Pag_id, v("modo_pag_id"), v("modo_pag"));

    FXProposta_No.SetText(Present(v("proposta_no")) ? core::CStr(v("proposta_no")) : "");
    std::string numero = Present(v("apolice_no")) ? core::CStr(v("apolice_no")) : "";
    if (newSubPolicy && Present(v("apolice_no"))) numero += "0000";
    FXapolice_no.SetText(numero);

    const Variant ramo = v("ramo_id");
    if (!Present(ramo)) {
        FXRamo_id.Clear();
    } else if (core::CLng(ramo) == 0) {
        FXRamo_id.Clear();
        FXRamo_id.AddItem("(Apólice Multi-Ramo)");
        FXRamo_id.SetItemData(FXRamo_id.NewIndex(), 0);
        FXRamo_id.SetListIndex(0);
    } else {
        SingleEntry(FXRamo_id, ramo, v("ramo"));
    }
    modControlFill::SetComboDropDownSize(*this, FXRamo_id, 25, 2.0f);
    if (!Present(v("produto_id")))
        FXProduto_id.Clear();
    else
        SingleEntry(FXProduto_id, v("produto_id"), v("produto"));
    modControlFill::SetComboDropDownSize(*this, FXProduto_id, 15, 2.0f);

    const Variant noDate = Variant(core::NoDate);
    if (newSubPolicy)
        modControls::SetControlValue(FXData_Inicio,
                                     policy_window::NewSubPolicyStart(v("data_termo"), modCode::GetServerDate()), 0);
    else
        modControls::SetValueByType(FXData_Inicio, 1, Present(v("data_inicio")) ? v("data_inicio") : noDate);
    modControls::SetValueByType(FXData_Termo, 1, Present(v("data_termo")) ? v("data_termo") : noDate);
    modControls::SetControlValue(FXPremio_Simples, v("premio_simples"), 4);
    modControls::SetControlValue(FXPremio, v("premio"), 4);
    modControls::SetControlValue(FXPremio_Total, v("premio_total"), 4);
    modControls::SetControlValue(FXUpdates, v("updates_not_allowed"), 0);

    // The contract-verification box shows the stored verification.
    verifiedBoxUpdating_ = true;
    const Variant verified = v("apolice_verified");
    FXApolice_Verified.SetValue(Present(verified) && core::CDbl(verified) != 0 ? 1 : 0);
    if (Present(v("apolice_verified_by"))) {
        std::string tip = "Verificado por " + core::CStr(v("apolice_verified_by"));
        if (Present(v("apolice_verified_date")))
            tip += " (" + core::Format(v("apolice_verified_date"), "dd-mm-yyyy Hh:Nn") + ")";
        FXApolice_Verified.SetToolTipText(tip);
    }
    verifiedBoxUpdating_ = false;

    ApplyPolicyState(rs);
    if (Apolice_ID != 0) Descrit2.SetToolTipText("ID: " + Decimal(Apolice_ID));

    modControls::SetValueByType(FXAnulacao_Data, 1, Present(v("anulacao_data")) ? v("anulacao_data") : noDate);
    FXAnulacao_Motivo.SetText(Present(v("anulacao_motivo")) ? core::CStr(v("anulacao_motivo")) : "");
    loadedCancellation_ = CancellationLiterals();
    if (!FXapolice_no.Text().empty())
        Descrit2.SetCaption(Descrit2.Caption().empty() ? FXapolice_no.Text()
                                                       : Descrit2.Caption() + ", " + FXapolice_no.Text());

    if (Present(v("apolice_main_id"))) {
        Apolice_Main_ID = core::CLng(v("apolice_main_id"));
    } else {
        // A term without a contract becomes its own contract, under the lock of that contract.
        Apolice_Main_ID = Apolice_ID;
        db::Connection& cn = Data.SqlServer();
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.Fill");
        HoldUntilEnd(cn, ContractTermsLock(Apolice_ID));
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id=" +
                   Decimal(Apolice_ID) + " AND apolice_main_id IS NULL");
        tx.Commit();
    }
    if (Present(v("anulacao_by"))) {
        std::string note = "Apólice anulada por: " + core::CStr(v("anulacao_by"));
        if (Present(v("anulacao_date"))) note += ", " + core::Format(v("anulacao_date"), "dd-mm-yyyy Hh:Nn");
        Label_Anulado.SetCaption(note);
    }
    modControls::SetControlValue(FXRisco_Label1,
                                 Variant(Present(v("risco")) ? "Risco: " + core::CStr(v("risco")) + " " : "Risco: ... "),
                                 0);
    FXRisco_Label2.SetLeft(FXRisco_Label1.Left() + FXRisco_Label1.Width() + 150);
    modControls::SetControlValue(Descrit1, v("cliente"), 0);
    modControls::SetControlValue(FXData_Contrato, v("data_contrato"), 0);
    modControls::SetControlValue(FXData_Envio_Cliente, v("data_envio_cliente"), 0);
    modControls::SetControlValue(FXData_Reprovacao, v("data_reprovacao"), 0);
    std::string modificado = "Contrato modificado por ";
    if (Present(v("modified_by"))) {
        modificado += core::CStr(v("modified_by")) + " em ";
        if (Present(v("modified_date"))) modificado += core::Format(v("modified_date"), "dd/mmm/yyyy h:Nn:Ss");
    }
    Label_Modificado.SetCaption(modificado);
    const auto contact = [&](ui::TextBox& box, const char* idColumn, const char* nameColumn) {
        if (!Present(v(idColumn))) {
            box.SetText("");
            box.SetTag("");
        } else if (Present(v(nameColumn))) {
            modControls::SetControlValue(box, v(nameColumn), 0);
            box.SetTag(core::CStr(v(idColumn)));
        }
    };
    contact(FXCredor_id, "credor_id", "credor");
    modControls::SetControlValue(FXBalcao_ID, v("balcao_id"), 0);
    contact(FXTomador_id, "tomador_id", "segurado");
    SingleEntry(FXEnvio_Contacto_ID, v("envio_contacto_id"), v("envio_contacto"));
    SingleEntry(FXEnvio_Morada_ID, v("envio_morada_id"), v("envio_morada"));
    FXMotivo_Reprovacao.SetText(Present(v("motivo_reprovacao")) ? core::CStr(v("motivo_reprovacao")) : "");
    FXNIB.SetText(Present(v("nib_iban")) ? core::CStr(v("nib_iban")) : "");
    const struct
    {
        ui::Toolbar& bar;
        const char* column;
    } documents[] = {{Toolbar10, "pro_doc_id"}, {Toolbar11, "cond_doc_id"}, {Toolbar12, "gerais_doc_id"},
                     {Toolbar13, "declara_doc_id"}};
    for (const auto& d : documents) {
        const Variant id = v(d.column);
        d.bar.Buttons()(1).SetImage(Present(id) ? 2 : 1);
        d.bar.SetTag(Present(id) ? core::CStr(id) : "");
    }
    // A date the term does not have shows as an empty box rather than as the no-date date; the
    // box still reads as the no-date date.
    for (ui::MaskEdBox* date : {&FXData_Inicio, &FXData_Termo, &FXAnulacao_Data, &FXData_Contrato,
                                &FXData_Envio_Cliente, &FXData_Reprovacao})
        if (core::CDate(modControls::GetControlDate(*date, modControls::cftDate)) == core::NoDate)
            modControls::SetControlValue(*date, Variant::Null(), 0);
}

} // namespace policies
