#include "policies/lifecycle/frmAlterarTomador.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "platform/com/Com.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

using core::Variant;

namespace {

// The Reactivate code of this dialog.
constexpr long ReactivateTomador = 2;

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

} // namespace

frmAlterarTomador::frmAlterarTomador()
    : TermChangeDialog("frmAlterarTomador", "Alteração do Tomador da Apólice", ReactivateTomador,
                       Texts{"&Alterar Tomador",
                             "Escolha esta opção se quiser que o sistema não anule a actual apólice e apenas crie a nova "
                             "cópia com o tomador indicado acima.",
                             "Para alterar o tomador desta apólice deve primeiro indicar o novo tomador. Clique em "
                             "procurar.",
                             "Alteração de Tomador",
                             "Não pode utilizar esta ferramenta em Rarireze Multi-Ramo.\n\r\n\rObs: anule manualmente "
                             "esta Apolice e crie uma nova com o novo tomador. Obrigado.",
                             "Não é possível alterar o tomador do contrato porque:",
                             "A opção 'Não anular a apolice actual' só é possivel se a apólice 'Nova'.",
                             "Alteração do Tomador da Apólice. Aguarde alguns momentos . . .",
                             "Alteração do Tomador da Apólice", "Alteração de Tomador de Seguro"})
{
    Label1.SetWordWrap(true);
    FXNovoTomador.SetFontBold(true);
    ImageList1.Add("", ui::IconPath("find"));
    Toolbar2.SetImageList(&ImageList1);
    Toolbar2.SetTextAlignment(ui::tbrTextAlignRight);
    Toolbar2.Buttons().Add(-1, "btProcurar", "Procurar", ui::tbrDefault, 1);
    Toolbar2.ButtonClick = [this](ui::ToolbarButton&) { Toolbar2_ButtonClick(); };
}

void frmAlterarTomador::Form_Load() { modControls::ApplyFontFromConfig(Data, this); }

void frmAlterarTomador::Toolbar2_ButtonClick()
{
    Trap("frmAlterarTomador", "Toolbar2_ButtonClick", false, [&] {
        // Released when the pick is done; the search component is left connected for its other users.
        Variant general(com::CreateObjectByClsid(frmApolice::SearchClassId));
        Variant user(Data.strCurrentUser), password(Data.strCurrentPassword), sqlUser(Data.strSQLUser),
            sqlPassword(Data.strSQLPassword), catalog(Data.strSQLInitialCatalog), source(Data.strSQLDataSource),
            secondary(Data.strSQLDataSourceSecondary), flags(0L);
        com::CallByName(general, "SQLConnect", com::vbMethod, user, password, sqlUser, sqlPassword, catalog, source,
                        secondary, flags);
        Variant entry = "LUMENO_CLT", browse = false, caller = Variant::Nothing();
        Variant index(0L), object(0L), related(0L);
        const Variant picked = com::CallByName(general, "OpenSearch", com::vbMethod, entry, browse, com::Missing,
                                               com::Missing, com::Missing, com::Missing, com::Missing, caller, index,
                                               object, related);
        const long id = picked.IsEmpty() || picked.IsNull() || core::CStr(picked).empty() ? 0 : core::CLng(picked);
        if (id == 0 || !IsLoaded()) return true;
        FXNovoTomador.SetTag(std::to_string(id));
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbContactos WHERE contacto_id = " + Id(id));
        // A contact that is not there keeps the name shown; its id is still the pick.
        if (!rs.EOF())
            FXNovoTomador.SetCaption(rs["nome_union"].Value().IsNull() ? std::string("(nome não definido)")
                                                                       : core::CStr(rs["nome_union"].Value()));
        return true;
    });
}

bool frmAlterarTomador::Chosen() { return !FXNovoTomador.Tag().empty() && FXNovoTomador.Tag() != "0"; }

std::string frmAlterarTomador::StateRefusal(long tipo)
{
    return std::string("Não é possível alterar o tomador do contrato porque a apólice está ") +
           (tipo == 3 ? "anulada." : "suspensa.");
}

std::string frmAlterarTomador::PendingReceiptsSQL()
{
    return "SELECT * FROM tbClientes_Rarireze_Recibos WHERE tipo_id <> 6 AND tipo_id <> 7 AND tipo_id <> 8 AND tipo_id "
           "<> 10 AND ((pcontas = 0 OR pcontas is null) AND (p_directo=0 OR p_directo is null)) AND apolice_id = ";
}

std::string frmAlterarTomador::ChangeStatement(long id)
{
    return "UPDATE tbClientes_Rarireze SET contacto_id = " + Id(core::CLng(Variant(FXNovoTomador.Tag()))) +
           " WHERE apolice_id = " + Id(id);
}

void frmAlterarTomador::Reload(frmApolice& owner, long id, long, bool)
{
    owner.Working = false;
    owner.Apolice_ID = id;
    owner.Contacto_ID = core::CLng(Variant(FXNovoTomador.Tag()));
    owner.IsNew = false;
    owner.Fill();
    owner.Fill_Descrit();
}

} // namespace policies
