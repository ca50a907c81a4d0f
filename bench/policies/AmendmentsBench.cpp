// The amendment printout of a 200 KB template that carries the company's logo field: the template
// read, the company and user blocks, the amendment's placeholders, the document written. Target:
// under 50 ms. The amendment's e-mail report of a 100 KB HTML template: the template and the
// amendment read, the nine placeholders merged, the report written. Target: under 20 ms.
#include "platform/core/Conversions.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"
#include "common/modDirectorios.h"
#include "policies/amendments/frmActas.h"
#include "policies/amendments/frmActas_Email.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct Printout
{
    winreg::TempHome home;
    policies::testing::ConnectedComponent component{"bench"};
    std::shared_ptr<policies::frmActas> window;
    long acta = 0;

    Printout()
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, nif) VALUES (1, 'Transportes Lda', NULL)");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, nif) VALUES (101, 'Atlântida', '500100200')");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, nif) VALUES (301, 'Velmor', '509000111')");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (301, 'Velmor', 1)");
        component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit, "
                          "morada_default) VALUES (101, 'Av. da República, 1', '1050-190', 'Lisboa', 1)");
        component.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no) VALUES (1, 101, 'AU-1')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        component.GrantContract(1);
        acta = component.Insert("INSERT INTO tbClientes_Rarireze_Actas (contacto_id, apolice_id, data, "
                                           "data_envio, estado_id, tipo) VALUES (1, 1, '2025-04-02', '2025-04-15', 1, "
                                           "'Inclusão de condutor')");
        std::string code = "{\\rtf1\\ansi FX_owner_logo_FX\\par FX_owner_nome_FX\\par <<nome>>\\par <<morada>>\\par "
                           "<<today>>\\par <<acta_no>> <<tipo>> <<descrit>> <<cliente>> <<apolice_no>>\\par ";
        while (code.size() < 200 * 1024)
            code += "Texto corrido da carta com acentua\\''e7\\''e3o e campos <<tipo>> <<cliente>>.\\par\r\n";
        code += "<<user>> FX_print_user_FX}";
        component.Execute("INSERT INTO tbTemplates (filename, code) VALUES ('Acta.doc', '" + code + "')");
        const std::string logo =
            modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_COMMON_APPDATA) + "/Velmor Software";
        std::filesystem::create_directories(logo);
        std::ofstream(logo + "/logo.jpg") << "jpg";
        window = std::make_shared<policies::frmActas>();
        window->Acta_ID = acta;
        window->Contacto_ID = 1;
        window->Apolice_ID = 1;
        window->Show();
        window->FXObs.SetText("Inclusão de Ana Sofia Santos como condutora habitual.\nCarta de 2016.");
    }
};

void BM_DoReport200KB(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::testkit::PromptScript prompts;
    Printout printout;
    std::string file = printout.home.Path() + "/Acta.doc";
    for (auto _ : state) {
        const std::string written = printout.window->DoReport(file);
        if (written == "False") state.SkipWithError("the printout failed");
        benchmark::DoNotOptimize(written);
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(file)) + " bytes written");
    ui::Unload(*printout.window);
}
BENCHMARK(BM_DoReport200KB)->Unit(benchmark::kMillisecond);

void BM_ActaEmailReport100KB(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::testkit::PromptScript prompts;
    Printout printout;
    std::string code = "<html><body><h1>Acta acta_no status_descrit</h1><p>apolice_no cliente_descrit risco_descrit "
                       "data_efeito</p><p>tipo_descrit</p><p>obs_descrit</p>";
    while (code.size() < 100 * 1024)
        code += "<p>Texto corrido do relat&oacute;rio com campos tipo_descrit e cliente_descrit.</p>\r\n";
    code += "<p>user_descrit</p></body></html>";
    printout.component.Execute("INSERT INTO tbTemplates (filename, code) VALUES ('Acta.htm', '" + code + "')");
    auto mail = std::make_shared<policies::frmActas_Email>();
    mail->Main = printout.window;
    mail->Acta_ID = printout.acta;
    mail->Show(ui::vbModeless, printout.window.get());
    std::string written;
    for (auto _ : state) {
        written = mail->DoReport();
        if (written.empty()) state.SkipWithError("no report");
        benchmark::DoNotOptimize(written);
    }
    if (!written.empty()) state.SetLabel(std::to_string(std::filesystem::file_size(written)) + " bytes written");
    ui::Unload(*mail);
    ui::Unload(*printout.window);
}
BENCHMARK(BM_ActaEmailReport100KB)->Unit(benchmark::kMillisecond);

} // namespace
