#include "policies/classes/Recibos.h"

#include "policies/import/ImportConnection.h"

#include "platform/core/Conversions.h"
#include "policies/host/Data.h"
#include "policies/host/HostRequests.h"
#include "policies/host/HostState.h"
#include "policies/host/Trap.h"
#include "policies/import/ImportCobrancaCompanhia.h"
#include "policies/import/ImportCollections.h"
#include "policies/import/ImportConnection.h"
#include "policies/import/ImportReturns.h"
#include "policies/import/Importar.h"
#include "policies/classes/Recibo.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/receipts/frmReciboNovo.h"

using core::Variant;

namespace policies {

namespace {

constexpr RecordQuery ReceiptQuery(const char* criterion)
{
    return {criterion,
            "SELECT tbClientes_Rarireze.apolice_main_id, tbClientes_Rarireze.apolice_id, "
            "tbClientes_Rarireze_Recibos.contacto_id FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze "
            "ON tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE recibo_id = "};
}

bool RecomputeContract(long apolice_id) { return modCode::ActualizarContrato(apolice_id, true, nullptr); }

// An optional text argument, or the empty text.
std::string TextArg(com::Args& args, std::size_t index) { return core::CStr(args.ValueOr(index, Variant(std::string()))); }
long LongArg(com::Args& args, std::size_t index) { return core::CLng(args.ValueOr(index, Variant(0L))); }

// The by-reference id as a long (Empty reads 0); the warning text as the caller passed it.
long IdIn(const Variant& v) { return v.IsEmpty() || v.IsNull() ? 0 : core::CLng(v); }
std::string WarningIn(const Variant& v) { return v.IsEmpty() || v.IsNull() ? std::string() : core::CStr(v); }

// The insert methods of earlier hosts keep their parameter lists (the first 15 required) and do
// nothing: no database, no argument changed.
std::string WithoutEffect(com::Args& args, std::size_t parameters)
{
    if (args.Count() > parameters) com::RaiseComError(com::errWrongNumberOfArguments);
    for (std::size_t i = 0; i < 15; ++i)
        (void)args[i];
    return {};
}

} // namespace

const com::DispatchTable<Recibos>& Recibos::Members()
{
    static const com::DispatchTable<Recibos> table{
        com::Property("Thread_ID", &Recibos::Thread_ID, &Recibos::SetThread_ID),
        com::Method("InsertCobranca", &Recibos::InsertCobranca),
        com::Method("InsertCobrancaCompanhia", &Recibos::InsertCobrancaCompanhia),
        com::Method("InsertRecibo", &Recibos::InsertRecibo),
        com::Method("Insert", &Recibos::Insert),
        com::Method("Inserir", &Recibos::Inserir),
        com::Method("Login", &Recibos::Login),
        com::Method("Registo", &Recibos::Registo),
        com::Method("ObjectOpen", &Recibos::ObjectOpen),
        com::Method("NovoRegisto", &Recibos::NovoRegisto),
        com::Method("ObjectNew", &Recibos::ObjectNew),
        com::Method("ShutDown", &Recibos::ShutDown),
        com::Method("RemoteKey", &Recibos::RemoteKey),
        com::Method("RefreshThisThread", &Recibos::RefreshThisThread),
        com::Method("SQLConnect", &Recibos::SQLConnect),
        com::Method("Importar", &Recibos::Importar),
        com::Method("ImportarCobranca", &Recibos::ImportarCobranca),
        com::Method("ImportarCobrancaCompanhia", &Recibos::ImportarCobrancaCompanhia),
        com::Method("ImportarDevolucao", &Recibos::ImportarDevolucao),
        // After the members a host may bind to by position.
        com::Method("FecharLote", &Recibos::FecharLote),
        com::Property("Lote", &Recibos::Lote),
        com::Property("LoteGravado", &Recibos::LoteGravado),
    };
    return table;
}

Recibos::Recibos()
{
    Trap("Recibos", "Class_Initialize", [&] { wizard_ = std::make_shared<frmReciboNovo>(); });
}

Recibos::~Recibos()
{
    try {
        policyWindow_.reset();
        for (const std::string& key : keys_)
            HostState.Threads.Remove(key);
    } catch (...) {
    }
}

void Recibos::SetThread_ID(const Variant& value) { threadId_ = core::CStr(value); }

std::string Recibos::InsertCobranca(com::Args& args)
{
    if (args.Count() > 7) com::RaiseComError(com::errWrongNumberOfArguments);
    const std::string number = core::CStr(args[0]);
    const core::DateTime date = core::CDate(args[1]);
    return modImport::InsertCobranca(number, date, TextArg(args, 2), core::CCur(args.ValueOr(3, Variant(0L))),
                                     LongArg(args, 4), LongArg(args, 5), LongArg(args, 6));
}
std::string Recibos::InsertCobrancaCompanhia(com::Args& args)
{
    if (args.Count() > 3) com::RaiseComError(com::errWrongNumberOfArguments);
    const std::string number = core::CStr(args[0]);
    const core::DateTime date = core::CDate(args[1]);
    return modImport::InsertCobrancaCompanhia(number, date, core::CStr(args.ValueOr(2, Variant(std::string()))));
}
std::string Recibos::InsertRecibo(com::Args& args) { return WithoutEffect(args, 46); }
std::string Recibos::Insert(com::Args& args) { return WithoutEffect(args, 48); }
std::string Recibos::Inserir(com::Args& args) { return WithoutEffect(args, 58); }
std::string Recibos::ImportarCobranca(com::Args& args)
{
    if (args.Count() > 10) com::RaiseComError(com::errWrongNumberOfArguments);
    const std::string number = core::CStr(args[0]);
    const core::DateTime date = core::CDate(args[1]);
    const std::string documento = TextArg(args, 2);
    const core::Currency valor = core::CCur(args.ValueOr(3, Variant(0L)));
    Variant& reciboId = args.Slot(4);
    const std::string aux = TextArg(args, 5);
    const long seguradora = LongArg(args, 6);
    const long modo = LongArg(args, 7);
    const long flags = LongArg(args, 8);
    Variant& warningResult = args.Slot(9);
    long id = IdIn(reciboId);
    std::string warnings = WarningIn(warningResult);
    const std::string result = modImport::ImportarCobranca(number, date, documento, valor, id, aux, seguradora, modo,
                                                           flags, warnings);
    reciboId = Variant(id);
    warningResult = Variant(warnings);
    return result;
}
std::string Recibos::ImportarCobrancaCompanhia(com::Args& args)
{
    if (args.Count() > 8) com::RaiseComError(com::errWrongNumberOfArguments);
    const std::string number = core::CStr(args[0]);
    const core::DateTime date = core::CDate(args[1]);
    const std::string documento = core::CStr(args.ValueOr(2, Variant(std::string())));
    Variant& reciboId = args.Slot(3);
    const std::string aux = core::CStr(args.ValueOr(4, Variant(std::string())));
    const long seguradora = core::CLng(args.ValueOr(5, Variant(0L)));
    const long flags = core::CLng(args.ValueOr(6, Variant(0L)));
    Variant& warningResult = args.Slot(7);
    long id = IdIn(reciboId);
    std::string warnings = WarningIn(warningResult);
    const std::string result =
        modImport::ImportarCobrancaCompanhia(number, date, documento, id, aux, seguradora, flags, warnings);
    reciboId = Variant(id);
    warningResult = Variant(warnings);
    return result;
}
std::string Recibos::ImportarDevolucao(com::Args& args)
{
    if (args.Count() > 9) com::RaiseComError(com::errWrongNumberOfArguments);
    const std::string number = core::CStr(args[0]);
    const core::DateTime date = core::CDate(args[1]);
    const std::string motivo = TextArg(args, 2);
    const std::string by = TextArg(args, 3);
    Variant& reciboId = args.Slot(4);
    const std::string aux = TextArg(args, 5);
    const long seguradora = LongArg(args, 6);
    const long flags = LongArg(args, 7);
    Variant& warningResult = args.Slot(8);
    long id = IdIn(reciboId);
    std::string warnings = WarningIn(warningResult);
    const std::string result = modImport::ImportarDevolucao(number, date, motivo, by, id, aux, seguradora, flags,
                                                            warnings, RecomputeContract);
    reciboId = Variant(id);
    warningResult = Variant(warnings);
    return result;
}

std::string Recibos::FecharLote() { return modImport::FecharLote(); }

long Recibos::Lote() const { return modImport::BatchNumber(); }

long Recibos::LoteGravado() const { return modImport::CommittedBatchNumber(); }

std::string Recibos::Importar(com::Args& args)
{
    // A missing or foreign record fails the call itself, as a late-bound call does.
    const Variant& rcb = args[0];
    auto recibo = rcb.IsObject() ? rcb.ObjectAs<Recibo>() : nullptr;
    if (!recibo) core::Raise(core::errTypeMismatch);
    const auto option = [&](std::size_t index, bool fallback) {
        return core::CBool(args.ValueOr(index, Variant(fallback)));
    };
    modImport::ImportOptions options;
    options.AllowUpdate = option(1, false);
    options.TipoBasedOnSignal = option(2, false);
    options.AutoRenew = option(3, true);
    options.AllowAdivinhaDatasPeriodo = option(4, false);
    options.AllowToFindApoliceInMultiSeguradora = option(5, false);
    options.AutoVencimento30Dias = option(6, false);
    Variant& warningResult = args.Slot(7);
    Variant& flags = args.Slot(8);

    std::string warnings;
    long flagsValue = flags.IsEmpty() ? 0 : core::CLng(flags);
    // The checks correct the record in place: what they changed reaches the host whatever the outcome.
    modImport::ReciboData data = recibo->Data();
    const std::string result =
        modImport::Importar(data, options, warnings, flagsValue, ChangeLog, RecomputeContract);
    recibo->Data() = data;
    warningResult = Variant(warnings);
    flags = Variant(flagsValue);
    return result;
}

bool Recibos::Login(com::Optional User, com::Optional Password) { return ClassLogin("Recibos", User, Password); }

bool Recibos::SQLConnect(Variant& User, Variant& Password, Variant& cnUser, Variant& cnPassword,
                         Variant& cnInitialCatalog, Variant& cnDataSource, com::Optional cnDataSourceSecondary,
                         com::Optional Flags)
{
    return ClassSQLConnect("Recibos", User, Password, cnUser, cnPassword, cnInitialCatalog, cnDataSource,
                           cnDataSourceSecondary, Flags);
}

void Recibos::Registo(Variant& tRs, Variant& PKey, com::Optional, com::Optional, com::Optional Caller)
{
    Trap("Recibos", "Registo", [&] { Open(tRs, PKey, Caller, "recibo_id=", nullptr); });
}

void Recibos::ObjectOpen(Variant& tRs, Variant& PKey, com::Optional, com::Optional, com::Optional Caller,
                         com::Optional clCurrentIndex, com::Optional clCurrentObject, com::Optional clLast_Related_ID)
{
    Trap("Recibos", "ObjectOpen", [&] {
        const ListPosition position = ListPosition::Of(clCurrentIndex, clCurrentObject, clLast_Related_ID);
        // The host's list only needs a row: the receipt is the key's, listed or not.
        Open(tRs, PKey, Caller, nullptr, &position);
    });
}

void Recibos::Open(Variant& tRs, Variant& PKey, const com::Optional& Caller, const char* criterion,
                   const ListPosition* position)
{
    const auto ids = RecordRequest(tRs, PKey, ReceiptQuery(criterion));
    if (!ids) return;
    policyWindow_ = std::make_shared<frmApolice>();
    threadId_ = ThreadKey(GetTiket());
    if (HostState.FirstRecibosThread.empty()) HostState.FirstRecibosThread = threadId_;
    HostState.Threads.Add(threadId_, shared_from_this());
    keys_.push_back(threadId_);

    frmApolice& w = *policyWindow_;
    w.IsNew = false;
    w.OpenWithCliente = false;
    w.Username = Data.strCurrentUser;
    w.Contacto_ID = ids->contacto_id;
    w.Apolice_ID = ids->apolice_id;
    w.Inactivos = false;
    w.Force_Activate = true;
    w.OpenInRecibo = ids->key;
    // The receipt is the record the window reports on when it closes.
    w.OpenedRecibo_ID = ids->key;
    w.Fill();

    const Variant caller = CallerObject(Caller);
    HandToHost(w, Variant(shared_from_this()), caller, position);
    w.AbortExit = true;
    ShowOwned(w, caller);
    w.AbortExit = false;
}

void Recibos::StartWizard(const std::string& table, com::Optional& PKey, const com::Optional& Caller,
                          const ListPosition* position)
{
    if (!RequestMayGoOn()) return;
    HostState.Tabela = table;
    if (!PKey.IsMissing()) {
        const Variant& key = PKey.Value();
        if (!key.IsObject() && core::IsNumeric(key) && core::CDbl(key) > 0) HostState.Apolice_Master_ID = HostKey(key);
    }
    // An open wizard keeps what its user is doing: the request gets a wizard of its own.
    frmReciboNovo& w = FreshWindow(wizard_);
    const Variant caller = CallerObject(Caller);
    HandToHost(w, Variant(shared_from_this()), caller, position);
    ShowOwned(w, caller);
    PKey.Value() = Variant(HostState.Apolice_Master_ID);
}

void Recibos::NovoRegisto(com::Optional Table, com::Optional PKey, com::Optional, com::Optional Caller)
{
    Trap("Recibos", "NovoRegisto", [&] { StartWizard(core::CStr(Table.ValueOr("")), PKey, Caller, nullptr); });
}

void Recibos::ObjectNew(Variant& Table, com::Optional PKey, com::Optional, com::Optional Caller,
                        com::Optional clCurrentIndex, com::Optional clCurrentObject, com::Optional clLast_Related_ID)
{
    Trap("Recibos", "ObjectNew", [&] {
        const ListPosition position = ListPosition::Of(clCurrentIndex, clCurrentObject, clLast_Related_ID);
        StartWizard(core::CStr(Table), PKey, Caller, &position);
    });
}

void Recibos::RemoteKey(Variant& ID, com::Optional flag)
{
    Trap("Recibos", "RemoteKey", [&] { BroadcastRemoteKey(ID, flag); });
}

void Recibos::RefreshThisThread(Variant& ID, com::Optional)
{
    Trap("Recibos", "RefreshThisThread", [&] {
        if (NoRefreshId(ID)) return;
        if (!modSQLConnection::SQLCheckConnection(Data).empty()) return;
        if (policyWindow_ && policyWindow_->Visible()) {
            long id = core::CLng(ID);
            policyWindow_->RefreshContacto(id);
        }
    });
}

} // namespace policies
