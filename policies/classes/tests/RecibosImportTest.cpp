// A host fills the record "Rarireze_Lumn.Recibo" through late binding and imports it by name on
// "Rarireze_Lumn.Recibos", reading back the corrected record, the warnings and the flags.
#include "FakeHost.h"

#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <functional>

using com::CallByName;
using core::Currency;
using core::Variant;

namespace {

long RaisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const core::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

TEST(RecibosImport, AHostFillsTheRecordAndImportsItByName)
{
    policies::testing::ConnectedComponent component;
    policies::testing::ComponentClasses classes;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    const long term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                       "apolice_no_converted, tipo_id, nvigor, data_inicio, data_termo) VALUES (1, 3, "
                                       "'AU-1', 'AU1', 1, 0, '2025-01-01', '2026-12-31')");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                      std::to_string(term));

    Variant rcb(com::CreateObject("Rarireze_Lumn.Recibo"));
    const auto let = [&](const char* name, Variant value) { CallByName(rcb, name, com::vbLet, value); };
    const auto get = [&](const char* name) { return CallByName(rcb, name, com::vbGet); };
    let("Tipo", 1L);
    let("Data_Vencimento", "01-03-2025");
    let("Data_Inicio", core::DateSerial(2025, 3, 1));
    let("Data_Fim", core::DateSerial(2026, 2, 28).Serial());
    let("Premio_Simples", 100.1f);
    let("Premio_total", Currency::FromRaw(12345678900LL));
    let("Comissao_m_Perc", "12,5");
    let("Recibo_No", "O'NEIL/1");
    let("Seguradora_ID", "3");
    let("Apolice_No", "AU-1");
    let("P_Directo", 1L); // collected by the insurer: no current-account legs
    EXPECT_EQ(get("Premio_Simples").CurrencyValue(), Currency::FromRaw(1001000)) << "a Single at its shortest decimal";

    const struct
    {
        const char* field;
        Variant value;
    } wrongKinds[] = {{"Premio_comercial", Variant(true)}, {"Data_Emissao", Variant("amanhã")},
                      {"Premio_total", rcb}, {"Comissao_Perc", Variant("doze")}};
    for (const auto& w : wrongKinds)
        EXPECT_EQ(RaisedBy([&] { let(w.field, w.value); }), 13) << w.field;
    EXPECT_EQ(RaisedBy([&] { get("Premio_Liquido"); }), 438);

    Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    Variant warnings("de antes"), flags(7L), flagsString(99L);
    Variant no(false), yes(true);
    const Variant result =
        CallByName(recibos, "Importar", com::vbMethod, rcb, no, no, yes, no, no, no, warnings, flags, flagsString);
    EXPECT_EQ(core::CStr(result), "");
    EXPECT_EQ(core::CStr(warnings), "Na origem não existe valor para a comissão.\rData de resolução já foi ultrapassada.");
    EXPECT_EQ(core::CLng(flags), 2) << "a new receipt";
    EXPECT_EQ(core::CLng(flagsString), 99);
    // What the checks completed is in the host's record.
    EXPECT_EQ(get("Premio_comercial").CurrencyValue(), Currency::FromRaw(1201200));
    EXPECT_EQ(get("Premio_total").CurrencyValue(), Currency::FromRaw(12345678900LL));
    EXPECT_DOUBLE_EQ(core::CDbl(get("Comissao_m_Perc")), 0.125);
    EXPECT_DOUBLE_EQ(core::CDbl(get("Comissao_Perc")), 0) << "completed from its amount when stored";
    EXPECT_EQ(core::CDate(get("Data_Resolucao")), core::DateSerial(2025, 3, 1));
    EXPECT_EQ(core::CStr(get("Recibo_No")), "O'NEIL/1");
    EXPECT_EQ(core::CLng(get("Apolice_ID")), term) << "the term the receipt belongs to";
    // Stored under the id written back, and the contract's premiums recomputed from it.
    const long recibo = core::CLng(get("Recibo_ID"));
    EXPECT_EQ(core::CStr(component.Scalar("SELECT recibo_no FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                          std::to_string(recibo))),
              "O'NEIL/1");
    EXPECT_EQ(core::CCur(component.Scalar("SELECT premio_total FROM tbClientes_Rarireze WHERE apolice_id = " +
                                          std::to_string(term))),
              Currency::FromRaw(12345678900LL));

    // Its return and a collection by name: the id and the caller's warning text written back.
    Variant numero("o'neil-1"), data(core::DateSerial(2025, 4, 9)), motivo("Falta de pagamento"), by("importacao");
    Variant id(0L), aux(""), seguradora(0L), commit(1023L), warning("de antes");
    EXPECT_EQ(core::CStr(CallByName(recibos, "ImportarDevolucao", com::vbMethod, numero, data, motivo, by, id, aux,
                                    seguradora, commit, warning)),
              "");
    EXPECT_EQ(core::CLng(id), recibo);
    EXPECT_EQ(core::CStr(warning), "de antes");
    EXPECT_EQ(core::CLng(component.Scalar("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                          std::to_string(recibo))),
              6);
    Variant documento(""), valor(Currency(100)), modo(2L);
    id = Variant(0L);
    EXPECT_EQ(core::CStr(CallByName(recibos, "ImportarCobranca", com::vbMethod, numero, data, documento, valor, id, aux,
                                    seguradora, modo, commit, warning)),
              "");
    EXPECT_EQ(core::CStr(warning),
              "Cobranças: O Recibo está devolvido/anulado, não foi possivel registar o pagamento de: 100,00");
    // InsertCobranca has no warning text: it answers the refusal.
    Variant unknown("NADA");
    EXPECT_EQ(core::CStr(CallByName(recibos, "InsertCobranca", com::vbMethod, unknown, data, documento, valor)),
              "Cobranças: O recibo não existe na base de dados.");

    // Only a Recibo is a receipt.
    EXPECT_EQ(RaisedBy([&] { CallByName(recibos, "Importar", com::vbMethod, recibos); }), 13);
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

// What each import method does with the caller's warning text: Importar starts it afresh; a return or
// a collection keeps it unless it refuses, and then holds the refusal alone.
TEST(RecibosImport, EachMethodLeavesTheCallersWarningTextAsItsRuleSays)
{
    policies::testing::ConnectedComponent component;
    policies::testing::ComponentClasses classes;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    const auto contact = [&](const char* table, const char* key, const char* name) {
        const long id = component.Insert(std::string("INSERT INTO tbContactos (nome_union) VALUES ('") + name + "')");
        component.Execute(std::string("INSERT INTO ") + table + " (contacto_id, " + key + ") VALUES (" +
                          std::to_string(id) + ", " + std::to_string(id) + ")");
        return id;
    };
    const long client = contact("tbClientes", "cliente_id", "Maria Lopes");
    const long insurer = contact("tbSeguradoras", "seguradora_id", "Atlântida Seguros");
    contact("tbEmpresas", "empresa_id", "Velmor Mediação");
    const long term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                       "apolice_no_converted, tipo_id, nvigor, data_inicio, data_termo, modo_pag_id) "
                                       "VALUES (" +
                                       std::to_string(client) + ", " + std::to_string(insurer) +
                                       ", 'AU-1', 'AU1', 1, 0, '2025-01-01', '2026-12-31', 1)");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                      std::to_string(term));

    Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    const Variant before("de antes");
    Variant no(false), yes(true), zero(0L), none(""), commit(1023L), date(core::DateSerial(2025, 4, 9));
    const auto importar = [&](const char* numero, Currency total, Variant& warning) {
        Variant rcb(com::CreateObject("Rarireze_Lumn.Recibo"));
        const auto let = [&](const char* name, Variant value) { CallByName(rcb, name, com::vbLet, value); };
        let("Tipo", 1L);
        let("Seguradora_ID", insurer);
        let("Apolice_No", "AU-1");
        let("Recibo_No", numero);
        let("Data_Vencimento", core::DateSerial(2025, 3, 1));
        let("Data_Inicio", core::DateSerial(2025, 3, 1));
        let("Data_Fim", core::DateSerial(2025, 5, 31));
        let("Premio_comercial", Currency(90));
        let("Premio_total", total);
        Variant flags(0L), flagsString(0L);
        return core::CStr(CallByName(recibos, "Importar", com::vbMethod, rcb, no, no, yes, no, no, no, warning, flags,
                                     flagsString));
    };
    const auto devolucao = [&](const char* numero, Variant& warning) {
        Variant n(numero), motivo("Falta de pagamento"), by("importacao"), id(0L);
        return core::CStr(CallByName(recibos, "ImportarDevolucao", com::vbMethod, n, date, motivo, by, id, none, zero,
                                     commit, warning));
    };
    const auto cobranca = [&](const char* numero, Variant& warning) {
        Variant n(numero), doc("MB-1"), valor(Currency(100)), id(0L), modo(2L);
        return core::CStr(CallByName(recibos, "ImportarCobranca", com::vbMethod, n, date, doc, valor, id, none, zero,
                                     modo, commit, warning));
    };
    const auto companhia = [&](const char* numero, Variant& warning) {
        Variant n(numero), doc("ATL-1"), id(0L);
        return core::CStr(CallByName(recibos, "ImportarCobrancaCompanhia", com::vbMethod, n, date, doc, id, none, zero,
                                     commit, warning));
    };
    const std::string noReceipt = "Cobranças: O recibo não existe na base de dados.";
    const struct
    {
        const char* what;
        std::function<std::string(Variant&)> call;
        std::string result;
        std::string warning; // "de antes" when the caller's text is kept
    } cases[] = {
        {"Importar stores a receipt", [&](Variant& w) { return importar("R-1", Currency(100), w); }, "",
         "Na origem não existe valor para a comissão.\rData de resolução já foi ultrapassada."},
        {"Importar refuses one", [&](Variant& w) { return importar("R-0", Currency(), w); },
         "Não existe valor para o Prémio Total na origem.", ""},
        {"a collection at the insurer", [&](Variant& w) { return companhia("R-1", w); }, "", "de antes"},
        {"the same collection again, done already", [&](Variant& w) { return companhia("R-1", w); }, "",
         "Cobrança já registada"},
        {"a collection at the insurer refused", [&](Variant& w) { return companhia("R-9", w); }, "", noReceipt},
        {"a collection at the brokerage refused", [&](Variant& w) { return cobranca("R-1", w); }, "",
         "Cobranças: O recibo já foi pago na seguradora, não foi possivel registar a cobrança no corretor no valor de: "
         "100,00"},
        {"Importar stores another", [&](Variant& w) { return importar("R-2", Currency(100), w); }, "",
         "Na origem não existe valor para a comissão.\rData de resolução já foi ultrapassada."},
        {"Importar stores a third", [&](Variant& w) { return importar("R-3", Currency(100), w); }, "",
         "Na origem não existe valor para a comissão.\rData de resolução já foi ultrapassada."},
        {"a collection at the brokerage", [&](Variant& w) { return cobranca("R-2", w); }, "", "de antes"},
        {"a return refused", [&](Variant& w) { return devolucao("R-2", w); }, "",
         "Devoluções: O recibo tem pagamentos registados no valor de 100,00 por isso não é possível devolver/anular."},
        {"a return", [&](Variant& w) { return devolucao("R-3", w); }, "", "de antes"},
        {"the same return again, done already", [&](Variant& w) { return devolucao("R-3", w); }, "",
         "Devolução já registada"},
        {"a collection at the brokerage refused", [&](Variant& w) { return cobranca("R-9", w); }, "", noReceipt},
    };
    for (const auto& c : cases) {
        Variant warning = before;
        EXPECT_EQ(c.call(warning), c.result) << c.what;
        EXPECT_EQ(core::CStr(warning), c.warning) << c.what;
    }
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
