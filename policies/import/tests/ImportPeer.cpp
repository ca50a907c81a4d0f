// A second desktop that imports, for the tests of two imports at once: it connects the policies
// component to the catalog of the connection string on its command line, answers "ready", and then
// runs each line it reads, as a host feeds a file, answering "done <done> <done before> <other>"
// and, when some other result came, the first of them:
//   "receipts <prefix> <first> <last> <apolice_no> <seguradora_id> <inicio> <fim> [update] [refund]
//       [total <n>] [recompute] [hold | hold-premiums | hold-renewal]": premium receipts (refunds with
//       refund) <prefix><first> to <prefix><last> of the policy for the period (yyyy-mm-dd), of a total
//       of 100 unless given, through Importar, stored ones updated with update, the term's premiums
//       recomputed with recompute; with hold, the first stops once it has read the stored receipt
//       (hold-premiums: the term's receipts for its premiums; hold-renewal: the term a renewal made),
//       answers "held" and goes on at the next line;
//   "collections <prefix> <first> <last> <valor> [hold | hold-row]": those receipts collected at the
//       brokerage, each committed by its own call; with hold, the first collection stops once it has
//       read the receipt's payments (hold-row: the receipt row, for a refund that reads no payments),
//       answers "held" and goes on at the line "go", so that another desktop can act in between;
//   "returns <prefix> <first> <last>", "insurer <prefix> <first> <last>": those receipts returned to
//       the insurer, or collected by it, each committed by its own call.
#include "db/testing/WriteCheck.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/ui/Prompts.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/import/ImportCobrancaCompanhia.h"
#include "policies/import/ImportCollections.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportReturns.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/import/ImportUpdate.h"
#include "policies/import/Importar.h"

#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace policies::modImport;

namespace {

core::DateTime Day(const std::string& text)
{
    return core::DateSerial(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
}

struct Tally
{
    int done = 0, before = 0, other = 0;
    std::string first;
    void Other(const std::string& what)
    {
        if (++other == 1) first = what;
    }
    std::string Answer() const
    {
        std::string text = first;
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        return "done " + std::to_string(done) + " " + std::to_string(before) + " " + std::to_string(other) +
               (text.empty() ? "" : " " + text);
    }
};

} // namespace

int PeerMain(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <connection string> <user>\n", argv[0]);
        return 2;
    }
    dbschema::BackendWrap wrap(
        dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<dbschema::HoldingSession>(engine.Open(settings)));
        });
    ui::UnattendedPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string step, prefix;
        int first = 0, last = 0;
        in >> step >> prefix >> first >> last;
        Tally tally;
        if (step == "receipts") {
            std::string apolice, seguradora, inicio, fim;
            in >> apolice >> seguradora >> inicio >> fim;
            ImportOptions options;
            long tipo = zbReciboPremio, total = 100;
            ContractUpdate recompute;
            for (std::string option; in >> option;) {
                if (option == "update") options.AllowUpdate = true;
                if (option == "refund") tipo = zbReciboEstorno;
                if (option == "total") in >> total;
                // The stored receipt read, before anything is written.
                if (option == "hold") dbschema::HoldingSession::HoldAfter() = {"data_liquidacao"};
                // The term's receipts read for its premiums, before they are written.
                if (option == "hold-premiums")
                    dbschema::HoldingSession::HoldAfter() = {"premio_simples", "data_fim", "tipo_premio_id"};
                // The new term a renewal made, read back.
                if (option == "hold-renewal")
                    dbschema::HoldingSession::HoldAfter() = {
                        "SELECT apolice_id, data_termo FROM tbClientes_Rarireze WHERE apolice_ID"};
                if (option == "recompute")
                    recompute = [](long id) { return policies::modCode::ActualizarContrato(id, true, nullptr); };
            }
            for (int i = first; i <= last; ++i) {
                ReciboData r;
                r.Tipo = tipo;
                r.Seguradora_ID = std::stol(seguradora);
                r.Apolice_No = apolice;
                r.Recibo_No = prefix + std::to_string(i);
                r.Data_Emissao = Day(inicio);
                r.Data_Vencimento = core::DateTime(Day(inicio).Serial() + 19);
                r.Data_Inicio = Day(inicio);
                r.Data_Fim = Day(fim);
                r.Premio_comercial = core::Currency(90);
                r.Premio_total = core::Currency(total);
                std::string warnings, changeLog;
                long flags = 0;
                const std::string result = Importar(r, options, warnings, flags, changeLog, recompute);
                if (result.empty())
                    ++tally.done;
                else if (result == ReciboJaExiste)
                    ++tally.before;
                else
                    tally.Other(result);
            }
        } else if (step == "collections") {
            std::string valor, hold;
            in >> valor >> hold;
            // The payments read, before anything is written.
            if (hold == "hold") dbschema::HoldingSession::HoldAfter() = {"total_pago"};
            // The brokerage is read right after the receipt row.
            if (hold == "hold-row") dbschema::HoldingSession::HoldAfter() = {"FROM tbEmpresas"};
            for (int i = first; i <= last; ++i) {
                long id = 0;
                std::string warning;
                const std::string result = ImportarCobranca(prefix + std::to_string(i), core::DateSerial(2025, 4, 2),
                                                            "TR " + std::to_string(i), core::Currency(std::stol(valor)),
                                                            id, {}, 0, 2, FlagsCommit, warning);
                if (!result.empty())
                    tally.Other(result);
                else if (warning.empty())
                    ++tally.done;
                else if (warning == CobrancaJaRegistada)
                    ++tally.before;
                else
                    tally.Other(warning);
            }
        } else if (step == "returns" || step == "insurer") {
            const bool returns = step == "returns";
            for (int i = first; i <= last; ++i) {
                long id = 0;
                std::string warning;
                const std::string numero = prefix + std::to_string(i);
                const std::string result =
                    returns ? ImportarDevolucao(numero, core::DateSerial(2025, 4, 2), "Falta de pagamento", "ana", id,
                                                {}, 0, FlagsCommit, warning, {})
                            : ImportarCobrancaCompanhia(numero, core::DateSerial(2025, 4, 2), "TR " + std::to_string(i),
                                                        id, {}, 0, FlagsCommit, warning);
                if (!result.empty())
                    tally.Other(result);
                else if (warning.empty())
                    ++tally.done;
                else if (warning == (returns ? DevolucaoJaRegistada : CobrancaJaRegistada))
                    ++tally.before;
                else
                    tally.Other(warning);
            }
        } else {
            tally.Other("unknown step " + step);
        }
        std::cout << tally.Answer() << std::endl;
    }
    return 0;
}
