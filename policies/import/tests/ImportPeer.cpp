// A second desktop that imports, for the tests of two imports at once: it connects the policies
// component to the catalog of the connection string on its command line, answers "ready", and on
// the line "go" imports the premium receipts R-1 to R-<count> of a policy, as a host feeds a file,
// answering "done <imported> <already stored> <other>" and, when some other result came, the first.
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/ui/Prompts.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/import/ImportUpdate.h"
#include "policies/import/Importar.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace policies::modImport;

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <connection string> <user> <count> <apolice_no> <seguradora_id>\n", argv[0]);
        return 2;
    }
    ui::UnattendedPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    const int count = std::stoi(argv[3]);
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "go") return 1;
    int imported = 0, stored = 0, other = 0;
    std::string first;
    for (int i = 1; i <= count; ++i) {
        ReciboData r;
        r.Tipo = zbReciboPremio;
        r.Seguradora_ID = std::stol(argv[5]);
        r.Apolice_No = argv[4];
        r.Recibo_No = "R-" + std::to_string(i);
        r.Data_Emissao = core::DateSerial(2025, 3, 1);
        r.Data_Vencimento = core::DateSerial(2025, 3, 20);
        r.Data_Inicio = core::DateSerial(2025, 3, 1);
        r.Data_Fim = core::DateSerial(2025, 5, 31);
        r.Premio_comercial = core::Currency(90);
        r.Premio_total = core::Currency(100);
        std::string warnings, changeLog;
        long flags = 0;
        const std::string result = Importar(r, {}, warnings, flags, changeLog);
        if (result.empty())
            ++imported;
        else if (result == ReciboJaExiste)
            ++stored;
        else if (++other == 1)
            first = result;
    }
    for (char& c : first)
        if (c == '\r' || c == '\n') c = ' ';
    std::cout << "done " << imported << " " << stored << " " << other << (first.empty() ? "" : " " + first)
              << std::endl;
    return 0;
}
