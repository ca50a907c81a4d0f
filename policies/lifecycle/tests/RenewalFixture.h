#pragma once
// A term to renew, with something of everything the renewal carries, moves or leaves.
#include "policies/host/testing/ConnectedComponent.h"

#include <string>

namespace policies::testing {

struct RenewalTerm
{
    long term = 0;
    long atvar = 0;     // the variable-premium object
    long grupo = 0;     // own coverage group, selected
    long vidros = 0;    // own coverage under the group, selected
    long reboque = 0;   // own coverage under a catalogue coverage, not selected
    long extensao = 0;  // own coverage made before its parent
};

// A term 01-01-2024 to 31-12-2024 of contract AU-1 with its links (a vehicle, a property, an
// excluded vehicle, a variable-premium object with two payroll sheets, a variable-premium link
// without its object), two catalogue and four own coverages, a note with accents and an
// apostrophe and a null one, an amendment, a premium and an advance premium receipt, a rights row
// and a commission agent.
inline RenewalTerm MakeRenewalTerm(ConnectedComponent& c)
{
    RenewalTerm r;
    r.term = c.Insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, seguradora_id, tipo_id, nvigor, "
                      "data_inicio, data_termo, premio_total) VALUES ('AU-1', 1, 101, 1, 0, '2024-01-01', '2024-12-31', "
                      "312.45)");
    const std::string t = std::to_string(r.term);
    c.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + t);
    const long carro = c.Insert("INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula) VALUES ('45-QX-18')");
    c.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, "
              "excluido, capital, data) VALUES (" + t + ", " + std::to_string(carro) +
              ", 1, 1, 'Renault Clio', 0, 14500, '2024-01-01')");
    c.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, "
              "excluido) VALUES (" + t + ", 501, 3, 0, 'Moradia em Sintra', 0)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, "
              "excluido, excluido_data, capital) VALUES (" + t + ", 502, 1, 0, 'Vendido', 1, '2024-06-30', 9000)");
    r.atvar = c.Insert("INSERT INTO tbClientes_Rarireze_Bem_ATVar (capital_previsional, capital_efetivo, fat, inem, selo, "
                       "taxa_comercial, obs, descrit) VALUES (250000, 241000.5, 1.5, 0.02, 0.05, 0.0123, 'Notas', "
                       "'Pessoal da oficina')");
    const std::string a = std::to_string(r.atvar);
    for (const char* mes : {"1", "2"})
        c.Execute("INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, ano, mes, massa_salarial) VALUES (" +
                  a + ", 2024, " + mes + ", 20000)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, "
              "excluido) VALUES (" + t + ", " + a + ", 7, 0, 'Acidentes de trabalho', 0)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, "
              "excluido) VALUES (" + t + ", 999999, 7, 0, 'Sem objecto', 0)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto, taxa, franquia, "
              "copagamento, premio_fixo, obs) VALUES (" + t + ", 11, 5000, 'Franquia 10%', 0.5, 0.1, 20, 30, 'x')");
    c.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor) VALUES (" + t + ", 12, 0)");
    // Made first but hanging from the group made after it.
    r.extensao = c.Insert("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, valor, texto) "
                          "VALUES (" + t + ", 'Extensão', 1, 0)");
    r.grupo = c.Insert("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, code, valor, "
                       "texto) VALUES (" + t + ", 'Extras', 'EX', 0, 0)");
    r.vidros = c.Insert("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, depende_id, valor, "
                        "texto, taxa) VALUES (" + t + ", 'Vidros', " + std::to_string(r.grupo) + ", 1, 1, 1)");
    r.reboque = c.Insert("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, depende_id, "
                         "valor, texto) VALUES (" + t + ", 'Reboque', 11, 1, 0)");
    c.Execute("UPDATE tbClientes_Rarireze_Coberturas_UserSpecific SET depende_id = " + std::to_string(r.grupo) +
              " WHERE cobertura_user_id = " + std::to_string(r.extensao));
    for (const long own : {r.grupo, r.vidros, r.extensao})
        c.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto) VALUES (" + t +
                  ", " + std::to_string(own) + ", " + (own == r.vidros ? "750, 'Sem franquia'" : "0, NULL") + ")");
    c.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + t +
              ", 'Revisão pedida pela D. Conceição; carro d''Ávila')");
    c.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + t + ", NULL)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, acta_no, estado_id) VALUES (" + t + ", 'A-1', 1)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id) VALUES (" + t + ", 'R-1', 1)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id) VALUES (" + t + ", 'R-2', 2)");
    c.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, comissao) VALUES (" + t +
              ", 201, 0.1)");
    c.GrantContract(r.term);
    return r;
}

} // namespace policies::testing
