#pragma once
// The component connected to a fixture catalog, with the accounting product's database as a second
// catalog ("Tivane") on the same server, found through tbConfig. The engine sits behind a backend
// that records what each catalog receives and can fail a chosen statement or commit.
#include "common/modData.h"
#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "db/ServerSetup.h"
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/winreg/Registry.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tivanetest {

inline std::string S(long v) { return std::to_string(v); }
inline core::Currency Cents(long long cents) { return core::Currency::FromRaw(cents * 100); }
inline core::DateTime Day(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return core::FromCivil({y, m, d, hh, mm, ss});
}

// What the engine receives, by catalog, and the faults to inject.
struct Wire
{
    std::mutex mutex;
    struct Sent
    {
        std::string catalog, text;
    };
    std::vector<Sent> sent;
    std::vector<std::string> logins;    // "login@catalog" of every open
    std::vector<std::string> passwords; // the passwords every open was given
    // The statement on the catalog that holds failFragment fails once; with failVictim as a deadlock's
    // victim does (its transaction rolled back, the server's number 1205).
    std::string failCatalog, failFragment;
    bool failVictim = false;
    // A commit on the catalog fails (the transaction is rolled back, as a lost connection leaves it).
    std::string failCommitCatalog;

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        sent.clear();
        logins.clear();
        passwords.clear();
        failCatalog.clear();
        failFragment.clear();
        failCommitCatalog.clear();
        failVictim = false;
    }
    int Count(const std::string& catalog, const std::string& fragment)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& s : sent)
            if (s.catalog == catalog && s.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

class WireSession : public dbschema::ForwardingSession
{
public:
    WireSession(std::unique_ptr<db::Session> inner, std::shared_ptr<Wire> wire, std::string catalog)
        : ForwardingSession(std::move(inner)), wire_(std::move(wire)), catalog_(std::move(catalog))
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        {
            std::lock_guard<std::mutex> lock(wire_->mutex);
            wire_->sent.push_back({catalog_, std::string(text)});
            if (!wire_->failFragment.empty() && wire_->failCatalog == catalog_ &&
                text.find(wire_->failFragment) != std::string_view::npos) {
                wire_->failFragment.clear();
                if (wire_->failVictim) {
                    if (Inner().TransactionCount() > 0) Inner().RollbackTrans();
                    throw db::DbError(db::errServerRefused,
                                      "Transaction (Process ID 1) was deadlocked on lock resources with another "
                                      "process and has been chosen as the deadlock victim. Rerun the transaction.",
                                      1205);
                }
                throw db::DbError(db::errProviderFailure, "Falha simulada na ligação.");
            }
        }
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
    void CommitTrans() override
    {
        bool fail = false;
        {
            std::lock_guard<std::mutex> lock(wire_->mutex);
            fail = wire_->failCommitCatalog == catalog_;
            if (fail) wire_->failCommitCatalog.clear();
        }
        if (fail) {
            Inner().RollbackTrans();
            throw db::DbError(db::errProviderFailure, "Falha simulada ao confirmar a transacção.");
        }
        ForwardingSession::CommitTrans();
    }

private:
    std::shared_ptr<Wire> wire_;
    std::string catalog_;
};

// Puts the wire in front of the engine while it lives.
class WireInstall
{
public:
    std::shared_ptr<Wire> wire = std::make_shared<Wire>();

private:
    dbschema::BackendWrap wrap_{"SQLOLEDB", [w = wire](db::Backend& engine, const db::ConnectionSettings& settings) {
                                    {
                                        std::lock_guard<std::mutex> lock(w->mutex);
                                        w->logins.push_back(settings.userId + "@" + settings.initialCatalog);
                                        w->passwords.push_back(settings.password);
                                    }
                                    return std::unique_ptr<db::Session>(std::make_unique<WireSession>(
                                        engine.Open(settings), w, settings.initialCatalog));
                                }};
};

class TivaneFixture : public ::testing::Test
{
protected:
    dbschema::TlsTestCluster tls; // the link asks for an encrypted, verified connection
    WireInstall install;
    Wire& wire = *install.wire;
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    db::Connection accounting; // the test's own look at the accounting catalog
    std::string catalog; // "Tivane" on the embedded engine, a name of the test's own on PostgreSQL
    std::string server;

    void SetUp() override
    {
        policies::modSegurosTivaneAccess::Tivane.Reset();
        server = component.database.DataSource();
        catalog = component.database.AddCatalog("Tivane", dbschema::AccountingMigrations());
        accounting.Open(
            dbschema::ConnectionStringFor(server, catalog, component.database.User(), component.database.Password()));
        policies::Data.strSQLUser = component.database.User();
        policies::Data.strSQLPassword =
            modEncriptSerial::EncriptSerial(component.database.Password(), policies::Data.texts);
        Config("FXiDatabase_db", catalog);
        Config("FXiDatabase_host", server);
        wire.Clear();
    }
    void TearDown() override { policies::modSegurosTivaneAccess::Tivane.Reset(); }

    void Config(const std::string& name, const std::string& value)
    {
        component.Execute("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('" + name + "', 354, '" + value +
                          "')");
    }

    // The link's fallback settings.
    static void Settings(const std::string& user, const std::string& clearPassword)
    {
        const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
        std::string path = key;
        const std::uint32_t root = modRegistry::FormatarChave(path);
        winreg::HKEY handle = 0;
        ASSERT_EQ(winreg::RegCreateKey(root, path, &handle), winreg::ERROR_SUCCESS);
        winreg::RegCloseKey(handle);
        ASSERT_TRUE(modRegistry::DefinirValorString(key, "dtTivaneUser", user, true));
        ASSERT_TRUE(modRegistry::DefinirValorString(
            key, "dtTivanePassword",
            clearPassword.empty() ? std::string()
                                  : modEncriptSerial::EncriptSerial(clearPassword, policies::Data.texts),
            true));
    }

    core::Variant Scalar(db::Connection& cn, const std::string& sql)
    {
        db::Recordset rs = cn.Execute(sql);
        if (rs.State() != db::adStateOpen || rs.EOF()) return core::Variant();
        return rs.Fields(0L).Value();
    }
    std::string Text(db::Connection& cn, const std::string& sql)
    {
        const core::Variant v = Scalar(cn, sql);
        if (v.IsNull()) return "Null";
        if (v.IsEmpty()) return "(none)";
        return core::CStr(v);
    }
    std::string Shared(const std::string& sql) { return Text(component.database.Connection(), sql); }
    // The shared catalog's name, as the wire records it.
    const std::string& SharedCatalog() const { return component.database.Catalog(); }
    std::string Acc(const std::string& sql) { return Text(accounting, sql); }
    long AccLong(const std::string& sql)
    {
        const core::Variant v = Scalar(accounting, sql);
        return v.IsNull() || v.IsEmpty() ? 0 : long(core::CLng(v));
    }
    long AccInsert(const std::string& sql)
    {
        db::Recordset rs = accounting.Execute(sql + "\nSELECT @@Identity AS last");
        return long(core::CLng(rs["last"].Value()));
    }
    long TransferCount() { return AccLong("SELECT COUNT(*) FROM tbContas_Bancarias_Transferencias"); }
    long Brokerage() { return AccLong("SELECT conta_id FROM tbContas_Bancarias WHERE descrit = 'Ombrix'"); }
    // A bank account of the accounting product.
    long Account(const std::string& name, int predef = 0)
    {
        return AccInsert("INSERT INTO tbContas_Bancarias (descrit, tipo_id, system, saldo, predef) VALUES ('" + name +
                         "', 3, 0, 0, " + S(predef) + ")");
    }
    // One transfer as "origem>destino valor data_debito|data_debito_destino obs|doc_no".
    std::string Transfer(long trf)
    {
        const std::string w = " FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(trf);
        auto date = [&](const std::string& column) {
            const core::Variant v = Scalar(accounting, "SELECT " + column + w);
            return v.IsNull() ? std::string("-") : core::Format(v, "dd-mm-yyyy");
        };
        return Acc("SELECT origem_id" + w) + ">" + Acc("SELECT destino_id" + w) + " " +
               modData::FormatSQLValue(Scalar(accounting, "SELECT valor" + w), 2) + " " + date("data_debito") + "|" +
               date("data_debito_destino") + " " + Acc("SELECT obs" + w) + "|" + Acc("SELECT doc_no" + w);
    }
    long LastTransfer() { return AccLong("SELECT MAX(trf_id) FROM tbContas_Bancarias_Transferencias"); }

    // A transfer as the collection windows make it: inside their unit on the shared connection, under
    // the lock of the source row (Tipo, Related_ID; a client's credit under its contact row, Contacto_ID),
    // rolled back when it answers a message.
    std::string InUnit(long Tipo, long Related_ID, long Contacto_ID, const std::function<std::string()>& call)
    {
        db::Connection& cn = policies::Data.SqlServer();
        const std::string id = S(Related_ID);
        // An instalment's receipt, as the window knows it before its unit.
        const core::Variant receipt =
            Tipo == 1
                ? Scalar(cn,
                         "SELECT recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + id)
                : core::Variant();
        db::Transaction tx(cn, db::Transaction::Begin, "payment");
        switch (Tipo) {
        case 1:
            policies::HoldUntilEnd(
                cn, policies::ReceiptMoneyLock(receipt.IsNull() || receipt.IsEmpty() ? 0 : long(core::CLng(receipt))));
            break;
        case 2:
            policies::HoldUntilEnd(cn, policies::ReceiptMoneyLock(Related_ID));
            break;
        case 3:
            cn.Execute("SELECT trf_id FROM tbSeguradoras_P_Contas WITH (UPDLOCK) WHERE p_contas_id = " + id);
            break;
        case 4:
            cn.Execute("SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = " + S(Contacto_ID));
            break;
        default:
            cn.Execute("SELECT trf_id FROM tbComissionistas_PContas WITH (UPDLOCK) WHERE pcontas_id = " + id);
            break;
        }
        const std::string answer = call();
        if (answer.empty())
            tx.Commit();
        else
            tx.Rollback();
        return answer;
    }
    std::string Transferencia(long Conta_ID, core::Currency Valor, long Modo_Pag_ID, long Contacto_ID, long Sentido,
                              long Tipo, core::DateTime DataMovimento, long Related_ID, const std::string& Doc_No,
                              const std::string& Descricao)
    {
        return InUnit(Tipo, Related_ID, Contacto_ID, [&] {
            return policies::modSegurosTivaneAccess::TivaneTransferencia(
                Conta_ID, Valor, Modo_Pag_ID, Contacto_ID, Sentido, Tipo, DataMovimento, Related_ID, Doc_No, Descricao);
        });
    }
    std::string Anulacao(core::Currency Valor, long Contacto_ID, long Tipo, core::DateTime DataMovimento,
                         long Related_ID)
    {
        return InUnit(Tipo, Related_ID, Contacto_ID, [&] {
            return policies::modSegurosTivaneAccess::TivaneTransferenciaAnulacao(Valor, Contacto_ID, Tipo,
                                                                                 DataMovimento, Related_ID);
        });
    }
};

} // namespace tivanetest
