#pragma once
// The frame every import method of Recibos runs in, one object per call: its start, the probe
// before each lookup, the lost-transaction watch, the write guard, warnings, and the three ways out
// (normal end, refusal, error exit) with what each keeps or undoes and answers.
//
// While the frame runs, no window is shown (message boxes take their safe answer and their texts
// become a warning line, or the error exit's description) and Data.SqlServer() answers the
// import's own connection; both are put back on every exit.
#include <functional>
#include <string>

namespace db {
class Connection;
}

namespace policies::modImport {

inline constexpr const char* TransaccaoPerdida = "Erro: a transacção com o servidor SQL foi interrompida neste registo.";
// What a host reads at the end of a refused return or collection, Importar's error exit and the
// error exit of a collection at the insurer.
inline constexpr const char* ErroProcessamento = "Erro de processamento";
inline constexpr const char* ErroCobrancas = "Cobranças: Erro de processamento - ";
// The Flags value with which a return or collection commits the batch at its end.
inline constexpr long FlagsCommit = 1023;

class ImportFrame
{
public:
    // method: "Importar", or a return or collection method ("ImportarDevolucao", "ImportarCobranca",
    // "ImportarCobrancaCompanhia"), as the error report names it. warningResult: the caller's text.
    ImportFrame(std::string method, std::string& warningResult);
    ImportFrame(const ImportFrame&) = delete;
    ImportFrame& operator=(const ImportFrame&) = delete;

    // Runs the method's steps inside the frame and answers the method's result. flags: a return
    // or collection's Flags (1023 commits the batch at its normal end).
    std::string Run(const std::function<void(ImportFrame&)>& steps, long flags = 0);

    // The probe before a lookup; a failure takes the error exit (its text is not passed on).
    void Probe();
    // Importar: (re)starts the lost-transaction watch; every later exit ends it.
    void StartWatch();
    // Before each write: the error exit when the transaction was lost; at the call's first write,
    // the batch begun, or the call's savepoint marked in the open one.
    void WriteGuard();
    // The write guard taken before the look-ups, with an exclusive lock on resource to the end of
    // the unit: a second import of the same item waits for this one's end, then finds what it wrote.
    void BeginAsWriter(const std::string& resource);
    // One more line of WarningResult (an empty text adds nothing).
    void Warn(const std::string& text);
    // The refusal: Importar answers the message, the others put it in WarningResult.
    [[noreturn]] void Refuse(const std::string& message);
    // A return or collection that stops without a word (the item was done already): WarningResult
    // as the caller passed it, nothing committed.
    [[noreturn]] void Stop();
    // A return or collection that finds its work done already: the host's own call is told so in
    // WarningResult, nothing written; one that Importar makes stops without a word, the receipt's
    // line saying what became of it.
    [[noreturn]] void Done(const std::string& text);
    // The error exit without a runtime error (a failed nested call, a failed routine).
    [[noreturn]] void Fail(const std::string& description = {});

    // The result so far (a nested call's failure starts the error exit's text).
    std::string& Result() { return result_; }
    // The import's connection, which Data.SqlServer() answers during the call.
    db::Connection& Connection();
    bool IsImportar() const { return importar_; }

private:
    void NormalEnd(long flags);
    void Refused(const std::string& message);
    void ErrorExit(long number, std::string description);
    void UndoOwnWork();
    bool HoldsWork() const;

    const std::string method_;
    const bool importar_;
    std::string& warningResult_;
    std::string result_;
    ImportFrame* parent_ = nullptr;
    db::Connection* connection_ = nullptr;
    bool watched_ = false;
    bool lost_ = false;
    bool began_ = false;
    std::string savepoint_;
};

} // namespace policies::modImport
