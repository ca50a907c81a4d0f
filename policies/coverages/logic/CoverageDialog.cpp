#include "policies/coverages/logic/CoverageDialog.h"

namespace policies::coverages {

std::string DependeDeSQL(long ramoId, long apoliceId)
{
    return "SELECT tbCoberturas.cobertura_id, CASE WHEN tbCoberturas.depende_id is not null THEN '    ' ELSE '' END "
           "+ ' ' + CASE WHEN tbCoberturas.code IS null THEN '' ELSE tbCoberturas.code END + ' - ' +  "
           "tbCoberturas.descrit as descrit, code FROM tbCoberturas LEFT JOIN tbSeguradoras_Ramos ON "
           "tbCoberturas.ramo_descrit_id = tbSeguradoras_Ramos.ramo_descrit_id WHERE tbSeguradoras_Ramos.ramo_id = " +
           std::to_string(ramoId) +
           " UNION SELECT  CASE WHEN cobertura_user_id < 10000000 THEN (10000000 + cobertura_user_id) ELSE "
           "cobertura_user_id END as cobertura_id, CASE WHEN depende_id is not null THEN '    ' ELSE '' END + ' ' + "
           "CASE WHEN code IS null THEN '' ELSE code END + ' - ' +  descrit as descrit, code FROM "
           "tbClientes_Rarireze_Coberturas_UserSpecific WHERE apolice_id =  " +
           std::to_string(apoliceId) + "  ORDER BY code";
}

std::string UpdateCoverageSQL(long id, const CoverageEntry& e)
{
    return "UPDATE tbClientes_Rarireze_Coberturas_UserSpecific SET descrit = " + e.descrit + ", code = " + e.code +
           ", depende_id = " + e.depende + ", valor = " + e.valor + ", texto = " + e.texto + ", taxa = " + e.taxa +
           ", franquia = " + e.franquia + ", copagamento = " + e.copagamento + ", premio_fixo = " + e.premio_fixo +
           " WHERE cobertura_user_id = " + std::to_string(id);
}

std::string InsertCoverageSQL(long apoliceId, const CoverageEntry& e)
{
    return "INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, code, depende_id, valor, "
           "texto, taxa, franquia, copagamento, premio_fixo) VALUES (" +
           std::to_string(apoliceId) + "," + e.descrit + "," + e.code + "," + e.depende + "," + e.valor + ", " +
           e.texto + ", " + e.taxa + ", " + e.franquia + ", " + e.copagamento + ", " + e.premio_fixo + ")";
}

std::string UpdateGroupSQL(long id, const std::string& descrit, const std::string& code)
{
    return "UPDATE tbClientes_Rarireze_Coberturas_UserSpecific SET descrit = " + descrit + ", code = " + code +
           ", depende_id = null , valor = 0, texto = 0 WHERE cobertura_user_id = " + std::to_string(id);
}

std::string InsertGroupSQL(long apoliceId, const std::string& descrit, const std::string& code)
{
    return "INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, code, depende_id, valor, "
           "texto) VALUES (" +
           std::to_string(apoliceId) + "," + descrit + "," + code + ", null, 0, 0)";
}

} // namespace policies::coverages
