#pragma once
// The public class through which the host opens receipts: ProgID "Rarireze_Lumn.Recibos". A listed
// receipt opens a new policy window on its term with the receipt selected, under a new thread
// ticket; a new receipt starts in the new-receipt wizard. It also carries the receipt import members.
#include "platform/com/DispatchTable.h"
#include "policies/classes/HostClass.h"

#include <memory>
#include <string>
#include <vector>

namespace policies {

class frmApolice;
class frmReciboNovo;

class Recibos : public com::Class<Recibos>
{
public:
    static constexpr const char* ProgId = "Rarireze_Lumn.Recibos";
    static constexpr const char* ClassId = "{8E1F7C52-3A64-4D0B-9C21-5B7A0E6D4F33}";

    Recibos();
    ~Recibos() override;
    const char* ClassName() const override { return "Recibos"; }
    static const com::DispatchTable<Recibos>& Members();

    core::Variant Thread_ID() const { return threadId_; }
    void SetThread_ID(const core::Variant& value);
    // The receipt import (policies/import). ImportarCobrancaCompanhia takes Recibo_No, Data_Cobranca,
    // Documento_No, Recibo_ID (by reference), Aux_ID, Seguradora_ID, Flags and WarningResult (by
    // reference); InsertCobrancaCompanhia the first three. ImportarDevolucao and ImportarCobranca take
    // their parameters in the same way (Recibo_ID and WarningResult by reference), InsertCobranca
    // Recibo_No, Data_Cobranca, Documento_No, Valor, Seguradora_ID, Modo_Pagamento_ID and Flags.
    // InsertRecibo, Insert and Inserir take 46, 48 and
    // 58 parameters, the first 15 required (449 when missing, 450 for more), and do nothing.
    std::string InsertCobranca(com::Args& args);
    std::string InsertCobrancaCompanhia(com::Args& args);
    std::string InsertRecibo(com::Args& args);
    std::string Insert(com::Args& args);
    std::string Inserir(com::Args& args);
    bool Login(com::Optional User, com::Optional Password);
    void Registo(core::Variant& tRs, core::Variant& PKey, com::Optional Tabela, com::Optional StrWhere,
                 com::Optional Caller);
    void ObjectOpen(core::Variant& tRs, core::Variant& PKey, com::Optional Tabela, com::Optional StrWhere,
                    com::Optional Caller, com::Optional clCurrentIndex, com::Optional clCurrentObject,
                    com::Optional clLast_Related_ID);
    void NovoRegisto(com::Optional Table, com::Optional PKey, com::Optional Contacto_ID, com::Optional Caller);
    void ObjectNew(core::Variant& Table, com::Optional PKey, com::Optional Contacto_ID, com::Optional Caller,
                   com::Optional clCurrentIndex, com::Optional clCurrentObject, com::Optional clLast_Related_ID);
    void ShutDown() {}
    void RemoteKey(core::Variant& ID, com::Optional flag);
    void RefreshThisThread(core::Variant& ID, com::Optional flag);
    bool SQLConnect(core::Variant& User, core::Variant& Password, core::Variant& cnUser, core::Variant& cnPassword,
                    core::Variant& cnInitialCatalog, core::Variant& cnDataSource, com::Optional cnDataSourceSecondary,
                    com::Optional Flags);
    // Rcb (a Recibo, required), AllowUpdate, TipoBasedOnSignal, AutoRenew, AllowAdivinhaDatasPeriodo,
    // AllowToFindApoliceInMultiSeguradora, AutoVencimento30Dias, WarningResult, Flags, FlagsString.
    std::string Importar(com::Args& args);
    // Commits what returns and collections without Flags 1023 left pending: "" or the failure.
    std::string FecharLote();
    // The number of the import's batch open now (0 when none) and of the last one committed: a
    // return or collection left in batch n was stored when LoteGravado reaches n, and is lost when
    // n is neither open nor committed.
    long Lote() const;
    long LoteGravado() const;
    std::string ImportarCobranca(com::Args& args);
    std::string ImportarCobrancaCompanhia(com::Args& args);
    std::string ImportarDevolucao(com::Args& args);

    // The windows the instance holds: the last policy window it opened, and its wizard.
    const std::shared_ptr<frmApolice>& PolicyWindow() const { return policyWindow_; }
    const std::shared_ptr<frmReciboNovo>& Wizard() const { return wizard_; }

    // The change log of the last import's update of a stored receipt.
    std::string ChangeLog;

private:
    void Open(core::Variant& tRs, core::Variant& PKey, const com::Optional& Caller, const char* criterion,
              const ListPosition* position);
    void StartWizard(const std::string& table, com::Optional& PKey, const com::Optional& Caller,
                     const ListPosition* position);

    std::string threadId_;
    std::vector<std::string> keys_;
    std::shared_ptr<frmApolice> policyWindow_;
    std::shared_ptr<frmReciboNovo> wizard_;
};

} // namespace policies
