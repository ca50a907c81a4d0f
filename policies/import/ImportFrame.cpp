#include "policies/import/ImportFrame.h"

#include "common/modErrors.h"
#include "common/modSQLConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportConnection.h"

#include <utility>

namespace policies::modImport {

namespace {

// How a step leaves the frame's steps for one of its exits.
struct RefusalSignal
{
    std::string message;
    bool silent = false;
};
struct ExitSignal
{
    std::string description;
};

// The frame running now: a return or collection called by Importar runs inside Importar's.
ImportFrame* current = nullptr;
long savepoints = 0;

std::string Joined(const std::vector<std::string>& lines, const char* separator)
{
    std::string text;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!text.empty()) text += separator;
        text += line;
    }
    return text;
}

} // namespace

ImportFrame::ImportFrame(std::string method, std::string& warningResult)
    : method_(std::move(method)), importar_(method_ == "Importar"), warningResult_(warningResult)
{
}

db::Connection& ImportFrame::Connection() { return connection_ ? *connection_ : ImportConnection(); }

std::string ImportFrame::Run(const std::function<void(ImportFrame&)>& steps, long flags)
{
    ui::UnattendedPrompts prompts;
    struct Nesting
    {
        ImportFrame* self;
        ImportFrame* saved;
        explicit Nesting(ImportFrame* f) : self(f), saved(current) { current = f; }
        ~Nesting() { current = saved; }
    } nesting(this);
    parent_ = nesting.saved;

    result_.clear();
    if (importar_) warningResult_.clear();
    bool errorExit = false;
    try {
        try {
            connection_ = &ImportConnection();
        } catch (...) {
            // As a probe that cannot reach the server: the open's own text is not passed on.
            throw ExitSignal{};
        }
        modSQLConnection::ConnectionScope scope(Data, *connection_);
        try {
            steps(*this);
            NormalEnd(flags);
        } catch (const RefusalSignal& r) {
            if (r.silent)
                UndoOwnWork();
            else
                Refused(r.message);
        } catch (const ExitSignal& e) {
            errorExit = true;
            ErrorExit(0, e.description.empty() ? Joined(prompts.Messages(), " | ") : e.description);
        } catch (...) {
            const modErrors::TrappedError e = modErrors::CurrentError();
            errorExit = true;
            // A routine that told its failure in a message box: that text says what went wrong.
            std::string description = Joined(prompts.Messages(), " | ");
            if (description.empty()) description = e.description;
            ErrorExit(e.number, description);
        }
    } catch (const ExitSignal& e) {
        errorExit = true;
        ErrorExit(0, e.description);
    }
    if (importar_ && watched_) modSQLConnection::SetReconnectFlag(Data, false);
    if (!errorExit)
        for (const std::string& message : prompts.Messages())
            Warn(message);
    connection_ = nullptr;
    return result_;
}

void ImportFrame::Probe()
{
    db::Connection* cn = &Connection();
    if (modSQLConnection::SQLCheckConnection(Data, nullptr, cn, false, true).empty()) return;
    // The probe never reopens a connection that held a transaction: the batch is gone with it,
    // whether or not the watch saw a reconnection.
    if (HoldsWork() || BatchOpen())
        // The batch is gone for the calls that share it: an Importar whose return or collection
        // found the link dropped has lost its own work too.
        for (ImportFrame* f = this; f; f = f->parent_) f->lost_ = true;
    throw ExitSignal{};
}

void ImportFrame::StartWatch()
{
    modSQLConnection::SetReconnectFlag(Data, true);
    watched_ = true;
}

bool ImportFrame::HoldsWork() const { return began_ || !savepoint_.empty(); }

void ImportFrame::WriteGuard()
{
    if (parent_) parent_->WriteGuard();
    if (Data.bSQLTransactionLost || lost_) {
        lost_ = true;
        throw ExitSignal{};
    }
    if (HoldsWork()) return;
    // Pending work of earlier calls that went with a lost link: this call fails as lost (once: the
    // dead batch is dropped), so no later commit can pass that work off as done.
    if (BatchLost()) {
        RollbackBatch();
        for (ImportFrame* f = this; f; f = f->parent_) f->lost_ = true;
        throw ExitSignal{};
    }
    // The batch protocol. Import calls share one transaction on the import's connection (the
    // batch): the first call that writes while none is open begins it; Importar's normal end
    // commits it, a return or collection commits it only with Flags 1023 and otherwise leaves its
    // work pending for a later call. A call that finds the batch open (the pending work of earlier
    // calls, or the Importar that called it) marks a savepoint of its own, so that its refusal or
    // error undoes its own work back to that point and never what earlier calls were told was done.
    if (!BatchOpen()) {
        BeginBatch();
        began_ = true;
    } else {
        // One name for the calls of a batch: each one's point hides the last, which no one needs once
        // its call has ended; a nested call's point keeps a name of its own.
        savepoint_ = parent_ ? "ImportRecibo" + std::to_string(++savepoints) : std::string("ImportRecibo");
        Connection().Execute("SAVE TRANSACTION " + savepoint_);
    }
}

void ImportFrame::BeginAsWriter(const std::string& resource)
{
    WriteGuard();
    HoldUntilEnd(Connection(), resource);
}

void ImportFrame::Warn(const std::string& text)
{
    if (text.empty()) return;
    if (!warningResult_.empty()) warningResult_ += '\r';
    warningResult_ += text;
}

void ImportFrame::Refuse(const std::string& message) { throw RefusalSignal{message}; }

void ImportFrame::Stop() { throw RefusalSignal{{}, true}; }

void ImportFrame::Done(const std::string& text)
{
    if (parent_) Stop();
    Refuse(text);
}

void ImportFrame::Fail(const std::string& description) { throw ExitSignal{description}; }

void ImportFrame::NormalEnd(long flags)
{
    if (importar_) {
        // A transaction lost with a reconnection: nothing of the call may be reported as done. A
        // reconnection while the call held no work lost nothing.
        if (lost_ || (Data.bSQLTransactionLost && (HoldsWork() || BatchOpen()))) {
            lost_ = true;
            throw ExitSignal{};
        }
        if (BatchOpen()) CommitBatch();
    } else if (flags == FlagsCommit && !parent_ && BatchOpen()) {
        CommitBatch();
    }
}

void ImportFrame::Refused(const std::string& message)
{
    UndoOwnWork();
    if (importar_) {
        result_ = message;
    } else {
        result_.clear();
        warningResult_ = message;
    }
}

void ImportFrame::ErrorExit(long number, std::string description)
{
    const bool lost = lost_ || Data.bSQLTransactionLost;
    if (importar_) {
        // What the call gathered before (a return or collection's failure) comes first.
        if (!result_.empty()) result_ += '\r';
        if (lost)
            result_ += TransaccaoPerdida;
        else
            result_ += description.empty() ? std::string(ErroProcessamento)
                                           : std::string(ErroProcessamento) + " | " + description;
    } else if (method_ == "ImportarCobrancaCompanhia") {
        // Its host reads the bare text; the description goes to the report.
        result_ = ErroProcessamento;
    } else {
        result_ = std::string(ErroCobrancas) + description;
    }
    UndoOwnWork();
    modErrors::ReportError(ComponentTexts, "Recibos", method_, number, description);
}

void ImportFrame::UndoOwnWork()
{
    if (began_) {
        RollbackBatch();
    } else if (!savepoint_.empty() && connection_) {
        try {
            connection_->Execute("ROLLBACK TRANSACTION " + savepoint_);
        } catch (...) {
            // A connection that is gone took the batch with it.
        }
    }
    // A batch whose link was lost is dropped by the call that reported it (its link closed when
    // the rollback cannot reach the server), so the next call begins afresh.
    if (lost_ || Data.bSQLTransactionLost || BatchLost()) RollbackBatch();
    began_ = false;
    savepoint_.clear();
}

std::string FecharLote()
{
    if (!BatchOpen()) return LoteVazio;
    try {
        CommitBatch();
        return {};
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        RollbackBatch();
        modErrors::ReportError(ComponentTexts, "Recibos", "FecharLote", e.number, e.description);
        return std::string(ErroProcessamento) + " | " + e.description;
    }
}

} // namespace policies::modImport
