#include "policies/policy_window/logic/PolicyCommands.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"

namespace policies::policy_window {

namespace {

std::string Decimal(long n) { return std::to_string(n); }

bool Blank(const std::string& text) { return core::Trim(text).empty(); }

bool Present(const core::Variant& v) { return !v.IsNull() && !v.IsEmpty(); }

} // namespace

// ---- Policy number and rejection reason ----

std::optional<std::string> NumberRefusal(const std::string& motivo)
{
    if (motivo.empty()) return std::nullopt;
    return std::string("Não pode registar o número de apólice porque a proposta está registada como reprovada.");
}

std::optional<std::string> ReasonRefusal(const std::string& motivo, const std::string& numero)
{
    if (motivo.empty() || Blank(numero)) return std::nullopt;
    return "Não pode registar o motivo de reprovação porque a apólice já está registada com o número " + numero + ".";
}

std::string DuplicateNumberQuery(long apoliceMainId, const std::string& numberLiteral,
                                 const std::string& insurerLiteral)
{
    std::string sql = "SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_main_id <> " +
                      Decimal(apoliceMainId) + " AND apolice_no = " + numberLiteral;
    if (!insurerLiteral.empty()) sql += " AND seguradora_id = " + insurerLiteral;
    return sql;
}

const char* const DuplicateNumberMessage =
    "Atenção: o número desta apolice já existe na base de dados. Deve alterar este número de apólice.";

// ---- Contract verification ----

const char* const VerifyProposalMessage = "Não pode verificar o contrato sem converter esta proposta em apólice.";
const char* const UnverifyProposalMessage =
    "Não pode alterar as verificações deste contrato sem converter esta proposta em apólice.";
const char* const UnverifyQuestion = "Tem a certeza que pretende remover a verificação deste contrato?";
const char* const VerifyNothingWrittenMessage =
    "Não foi possível gravar a verificação: o registo do contrato desta apólice não foi encontrado na base de dados.";
const char* const UnverifyNothingWrittenMessage =
    "Não foi possível remover a verificação: o registo do contrato desta apólice não foi encontrado na base de dados.";
const char* const PutInForceNothingWrittenMessage =
    "Não foi possível converter a apólice: a anuidade não foi encontrada na base de dados.";

std::string VerificationQuery(long apoliceMainId)
{
    return "SELECT apolice_verified, apolice_verified_by, apolice_verified_date FROM tbClientes_Rarireze WHERE "
           "apolice_main_id = apolice_id AND apolice_main_id = " +
           Decimal(apoliceMainId);
}

std::string VerifyStatement(long apoliceMainId, const std::string& userLiteral)
{
    return "UPDATE tbClientes_Rarireze SET apolice_verified = 1, apolice_verified_by = " + userLiteral +
           ", apolice_verified_date = GETDATE() WHERE apolice_main_id = apolice_id AND apolice_main_id = " +
           Decimal(apoliceMainId);
}

std::string UnverifyStatement(long apoliceMainId)
{
    return "UPDATE tbClientes_Rarireze SET apolice_verified = 0, apolice_verified_by = null, apolice_verified_date = "
           "null WHERE apolice_main_id = apolice_id AND apolice_main_id = " +
           Decimal(apoliceMainId);
}

std::string VerifiedToolTip(const std::string& by, const core::Variant& when, bool readFromDatabase)
{
    const std::string date = Present(when) ? core::Format(when, "dd-mm-yyyy Hh:Nn") : std::string();
    return "Verificado por " + by + " (" + date + (readFromDatabase ? ").|" : ").");
}

// ---- Mediation transfer ----

std::string TransferFlagQuery(long apoliceMainId)
{
    return "SELECT TOP 1 transferencia, transferencia_data_inicio, transferencia_data_fim FROM tbClientes_Rarireze "
           "WHERE transferencia = 1 AND apolice_main_id = " +
           Decimal(apoliceMainId);
}

std::string TransferDatesQuery(long apoliceMainId)
{
    return "SELECT TOP 1 transferencia, transferencia_data_inicio, transferencia_data_fim FROM tbClientes_Rarireze "
           "WHERE apolice_main_id = " +
           Decimal(apoliceMainId);
}

std::string TransferStatement(long apoliceMainId, bool set)
{
    if (set)
        return "UPDATE tbClientes_Rarireze SET transferencia = 1, transferencia_data_inicio = GETDATE(), "
               "transferencia_data_fim = null WHERE apolice_main_id = " +
               Decimal(apoliceMainId);
    return "UPDATE tbClientes_Rarireze SET transferencia = 0, transferencia_data_fim = GETDATE() WHERE "
           "apolice_main_id = " +
           Decimal(apoliceMainId);
}

std::string TransferToolTip(const core::Variant& inicio, const core::Variant& fim)
{
    std::string t;
    if (Present(inicio)) t = "Data Início: " + core::Format(inicio, "dd-mm-yyyy");
    if (Present(fim)) t = (t.empty() ? "" : t + ", ") + "Data Fim: " + core::Format(fim, "dd-mm-yyyy");
    return t;
}

// ---- Put a term back in force ----

const char* const NotCancelledOnlyMessage =
    "Esta função é reservada a apólices que não estejam anuladas.\n\r\n\rNota: Se pretende Revalidar uma apólice "
    "anulada clique em 'Revalidar Apólice'.";
const char* const PutInForceQuestion = "Deseja converter esta apólice para o estado em vigor?";
const char* const LatestTermOnlyMessage =
    "Só pode converter para apólice em vigor a última apólice do histórico de renovações.";

std::string LatestTermQuery(long apoliceId)
{
    return "SELECT * FROM vwClientes_Rarireze_Historico_Simples WHERE tipo_id <> 3 AND tipo_id <> 5 AND tipo_id <> 6 "
           "AND apolice_id = " +
           Decimal(apoliceId);
}

std::string PutInForceStatement(long apoliceId)
{
    return "UPDATE tbClientes_Rarireze SET nvigor = 0 WHERE apolice_id = " + Decimal(apoliceId);
}

// ---- Delete a term ----

std::vector<DeleteCheck> DeleteChecks(long apoliceId, long apoliceMainId)
{
    const std::string id = Decimal(apoliceId);
    const std::string main = Decimal(apoliceMainId);
    return {
        {"SELECT Count(*) as num FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + id,
         "Não é possível apagar esta apólice porque tem um ou mais recibos registados. Tem de remover todos estes "
         "registos primeiro."},
        {"SELECT Count(*) as num FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + id,
         "Não é possível apagar esta apólice porque tem um ou mais riscos registados. Tem de remover todos estes "
         "registos primeiro."},
        {"SELECT Count(*) as num FROM tbClientes_Sinistros WHERE apolice_id = " + id,
         "Não é possível apagar esta apólice porque tem um ou mais processos de sinistros registados. Tem de remover "
         "todos estes registos primeiro."},
        // The contract's first term holds the contract's key: its later terms hang on it.
        {"SELECT Count(*) as num FROM tbClientes_Rarireze WHERE apolice_main_id = " + id + " AND apolice_id <> " + id,
         "Não é possível apagar esta apólice porque é a primeira anuidade do contrato e o contrato tem outras "
         "anuidades registadas. Tem de remover todas as outras anuidades primeiro."},
        // Deleting a master's only term would leave its sub-policies pointing at no contract.
        {"SELECT Count(*) as num FROM tbClientes_Rarireze WHERE apolice_master_id = " + main +
             " AND apolice_main_id <> " + main +
             " AND (SELECT Count(*) FROM tbClientes_Rarireze WHERE apolice_main_id = " + main + ") = 1",
         "Não é possível apagar esta apólice porque tem uma ou mais sub-apólices registadas. Tem de remover todos "
         "estes registos primeiro."},
    };
}

std::string DeleteQuestion(const std::string& numero) { return "Deseja apagar a apólice nº " + numero; }

std::string TermCountQuery(long apoliceMainId)
{
    return "SELECT Count(*) as num FROM tbClientes_Rarireze WHERE apolice_main_id = " + Decimal(apoliceMainId);
}

std::vector<std::string> DeleteStatements(long apoliceId, long apoliceMainId, bool onlyTerm)
{
    const std::string id = Decimal(apoliceId);
    const std::string main = Decimal(apoliceMainId);
    std::vector<std::string> out;
    if (onlyTerm) {
        out.push_back("DELETE FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + main);
        // The contract's documents are filed under the contract, whichever of its terms it was.
        out.push_back("DELETE FROM tbArquivo_Documental WHERE tipo_id = 1 AND related_id=" + main);
        out.push_back("DELETE FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main);
    }
    for (const char* table : {"tbClientes_Rarireze_Coberturas", "tbClientes_Rarireze_Obs", "tbClientes_Rarireze_Actas",
                              "tbClientes_Rarireze"})
        out.push_back(std::string("DELETE FROM ") + table + " WHERE apolice_id=" + id);
    return out;
}

// ---- Shared messages ----

const char* const NoAlterRightMessage =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este lhe "
    "estabeleça as permissões necessárias.";
const char* const NoRemoveRightMessage =
    "Não tem permissões para remover este registo, contacte o administrador do sistema para que este lhe estabeleça "
    "as permissões necessárias.";
const char* const NoViewRightMessage =
    "Não tem permissões para visualizar estes registos, contacte o administrador do sistema para que este lhe "
    "estabeleça as permissões necessárias.";
const char* const SecurityTitle = "Sistema de Segurança";

} // namespace policies::policy_window
