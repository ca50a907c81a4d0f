#include "policies/lifecycle/frmAlterarSeguradora.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

using core::Variant;

namespace {

// The Reactivate code of this dialog.
constexpr long ReactivateSeguradora = 3;

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

} // namespace

frmAlterarSeguradora::frmAlterarSeguradora()
    : TermChangeDialog("frmAlterarSeguradora", "Alteração da Companhia de Seguros da Apólice", ReactivateSeguradora,
                       Texts{"&Alterar Seguradora",
                             "Escolha esta opção se quiser que o sistema não anule a actual apólice e apenas crie a nova "
                             "cópia com a seguradora indicada acima.",
                             "Para alterar a seguradora desta apólice deve primeiro indicar a nova companhia de seguros.",
                             "Alteração da Seguradora",
                             "Não pode utilizar esta ferramenta em Rarireze Multi-Ramo.\n\r\n\rObs: anule manualmente "
                             "esta apolice e crie uma nova com a seguradora pretendida. Obrigado.",
                             "Não é possível alterar a Seguradora do contrato porque:",
                             "A opção 'Não anular a apolice actual' só é possivel selecionar se a apólice for do tipo "
                             "Nova.",
                             "Alteração da Companhia de Seguros. Aguarde alguns momentos . . .",
                             "Alteração da Companhia de Seguros", "Alteração de Companhia de Seguros"})
{
    Label4.SetWordWrap(true);
}

void frmAlterarSeguradora::Form_Load()
{
    Trap(
        "frmAlterarSeguradora", "Form_Load", false,
        [&] {
            if (!Probe()) return false;
            // The insurer the policy window shows is not offered; with none shown the comparison
            // with null offers nothing.
            auto owner = OwnerForm.lock();
            const std::string current =
                owner ? modControls::GetControlSQLValue(owner->FXSeguradora_ID, 0) : std::string("null");
            FXSeguradora_ID.Clear();
            db::Recordset rs(Data.SqlServer(),
                             "SELECT * FROM vwSeguradoras WHERE contacto_id <> " + current + " ORDER BY nome_union");
            for (; !rs.EOF(); rs.MoveNext()) {
                if (rs["nome_union"].Value().IsNull()) continue;
                FXSeguradora_ID.AddItem(core::CStr(rs["nome_union"].Value()));
                FXSeguradora_ID.SetItemData(FXSeguradora_ID.ListCount() - 1, core::CLng(rs["contacto_id"].Value()));
            }
            modControls::ApplyFontFromConfig(Data, this);
            return true;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
}

bool frmAlterarSeguradora::Probe() { return modSQLConnection::SQLCheckConnection(Data, this).empty(); }

std::string frmAlterarSeguradora::Escolhida() { return modControls::GetControlSQLValue(FXSeguradora_ID, 0); }

bool frmAlterarSeguradora::Chosen() { return FXSeguradora_ID.ListIndex() >= 0; }

std::string frmAlterarSeguradora::StateRefusal(long tipo)
{
    return "Não é possível alterar o contrato para a companhia de seguros '" + FXSeguradora_ID.Text() +
           "' porque a apólice está " + (tipo == 3 ? "anulada." : "suspensa.");
}

std::string frmAlterarSeguradora::PendingReceiptsSQL()
{
    return "SELECT * FROM tbClientes_Rarireze_Recibos WHERE ((pcontas = 0 OR pcontas is null) AND (p_directo=0 OR "
           "p_directo is null)) AND apolice_id = ";
}

bool frmAlterarSeguradora::BranchAccepted(long ramoId)
{
    if (!Probe()) return false;
    long kind = 0;
    {
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbSeguradoras_Ramos WHERE ramo_id = " + Id(ramoId));
        if (!rs.EOF()) kind = core::CLng(rs["ramo_descrit_id"].ValueOr(0L));
    }
    db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbSeguradoras_Ramos WHERE Ramo_Descrit_ID = " + Id(kind) +
                                           " AND seguradora_id = " + Escolhida());
    if (rs.EOF()) {
        ui::MsgBox("Não é possível alterar o contrato para a companhia de seguros '" + FXSeguradora_ID.Text() +
                       "' porque esta não trabalha com o ramo registado nesta apólice.",
                   ui::vbInformation, Caption());
        return false;
    }
    novoRamo_ = core::CLng(rs["ramo_id"].Value());
    return true;
}

std::string frmAlterarSeguradora::ChangeStatement(long id)
{
    return "UPDATE tbClientes_Rarireze SET seguradora_id = " + Escolhida() + ", Ramo_ID = " + Id(novoRamo_) +
           ", produto_id = null WHERE apolice_id = " + Id(id);
}

void frmAlterarSeguradora::Reload(frmApolice& owner, long id, long Apolice_Main_ID, bool inPlace)
{
    owner.Working = false;
    owner.Apolice_ID = id;
    if (inPlace) {
        owner.Apolice_Main_ID = Apolice_Main_ID;
        owner.Contacto_ID = Contacto_ID;
    }
    owner.IsNew = false;
    owner.Fill();
}

} // namespace policies
