#include "host/frmImportarRecibos.h"

#include "host/ImportFile.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace host {

namespace {

constexpr const char* ReciboProgId = "Rarireze_Lumn.Recibo";

// Warnings on one row: each line break (CR, LF or both) shown as " | "; a change log's leading
// break is not shown.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (!out.empty()) out += " | ";
        } else {
            out += text[i];
        }
    }
    return out;
}

// An error exit of the import ends its result with a text beginning "Erro"; a refusal is any
// other message.
bool Failed(const std::string& result)
{
    return result.starts_with("Erro") || result.find("\rErro") != std::string::npos;
}

// What a row's columns may cut short: the result, then each warning on a line of its own.
std::string WholeText(const std::string& result, const std::string& warnings)
{
    std::string text = OneLine(result);
    std::string line;
    bool titled = false;
    for (std::size_t i = 0; i <= warnings.size(); ++i) {
        if (i < warnings.size() && warnings[i] != '\r' && warnings[i] != '\n') {
            line += warnings[i];
            continue;
        }
        if (line.empty()) continue;
        if (!titled) text += "\nAvisos:", titled = true;
        text += "\n" + line;
        line.clear();
    }
    return text;
}

// "1.234.567"
std::string Thousands(long long n) { return core::Format(core::Variant(n), "#,##0"); }

// "640 KB", "12,3 MB"
std::string Size(std::uint64_t bytes)
{
    if (bytes < 1048576) return Thousands(static_cast<long long>((bytes + 1023) / 1024)) + " KB";
    return core::Format(core::Variant(bytes / 1048576.0), "#,##0.0") + " MB";
}

// A return or collection with these Flags commits the batch at its end.
constexpr long FlagsCommit = 1023;
// What FecharLote answers when no batch was left to commit.
constexpr const char* LoteVazio = "Não há devoluções nem cobranças por gravar.";

bool Named(const std::string& name, const char* wanted) { return core::UCase(name) == core::UCase(wanted); }

// The value a line gives under a name, in any letter case; fallback when it gives none.
core::Variant ValueOf(const ImportFileLine& line, const char* name, core::Variant fallback)
{
    for (const auto& [column, value] : line.values)
        if (Named(column, name)) return value;
    return fallback;
}

// The columns a line of a method other than Importar may give beside the record's fields.
std::optional<core::VbVarType> MethodParameter(const std::string& name)
{
    if (Named(name, "Metodo") || Named(name, "Documento_No")) return core::vbString;
    if (Named(name, "Flags")) return core::vbLong;
    if (Named(name, "Valor")) return core::vbCurrency;
    return std::nullopt;
}

bool ReturnOrCollectionMethod(const std::string& metodo)
{
    for (const char* name : {"ImportarDevolucao", "ImportarCobranca", "InsertCobranca", "ImportarCobrancaCompanhia"})
        if (Named(metodo, name)) return true;
    return false;
}

} // namespace

frmImportarRecibos::frmImportarRecibos(core::Variant recibos, std::string initDir)
    : ui::Form("frmImportarRecibos", "Importação de recibos", ui::Rect{0, 0, 15000, 10140}),
      recibos_(std::move(recibos)), initDir_(std::move(initDir))
{
    SetBorderStyle(3);
    chkAutoRenew.SetValue(ui::vbChecked);
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetGridLines(true);
    ListView1.SetLabelEdit(ui::lvwManual); // the rows are read only
    ListView1.SetHideSelection(false);
    ListView1.SetWordWrap(true);
    ListView1.ColumnHeaders().Add(-1, "linha", "Linha", 660, ui::lvwColumnRight);
    ListView1.ColumnHeaders().Add(-1, "recibo", "Recibo", 1560);
    ListView1.ColumnHeaders().Add(-1, "resultado", "Resultado", 4500);
    ListView1.ColumnHeaders().Add(-1, "flags", "Indicador", 1080, ui::lvwColumnRight);
    ListView1.ColumnHeaders().Add(-1, "avisos", "Avisos", 6240);
    StatusBar1.AddPanel(-1, "resumo", "Escolha o ficheiro dos recibos e carregue em Importar.")
        .SetAutoSize(ui::sbrSpring);

    cmdImportar.SetDefault(true);
    cmdFechar.SetCancel(true);
    cmdProcurar.Click = [this] { cmdProcurar_Click(); };
    cmdImportar.Click = [this] { cmdImportar_Click(); };
    cmdParar.Click = [this] { cmdParar_Click(); };
    cmdParar.SetEnabled(false);
    ProgressBar1.SetVisible(false);
    cmdFechar.Click = [this] { ui::Unload(*this); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] {
        StatusBar1.Move(0, std::max(ScaleHeight() - StatusBar1.Height(), 0.0), ScaleWidth(), StatusBar1.Height());
    };
}

std::shared_ptr<frmImportarRecibos> frmImportarRecibos::Open(core::Variant recibos, std::string initDir,
                                                             ui::Form& owner)
{
    std::shared_ptr<frmImportarRecibos> window(new frmImportarRecibos(std::move(recibos), std::move(initDir)));
    window->self_ = window;
    window->Show(ui::vbModeless, &owner);
    window->cmdProcurar.SetFocus();
    return window;
}

bool frmImportarRecibos::MayImport(const std::function<bool(const std::string& code)>& holds)
{
    // Premium and refund receipts, claim receipts, collecting premiums and paying refunds and
    // claims, returning both kinds.
    for (const char* permission : {"#0006", "#0012", "#0015", "#0014", "#0031", "#0032"})
        if (!holds(permission)) return false;
    // New receipts, collecting, returning and renewing taken away.
    for (const char* restriction : {"#0081", "#0085", "#0086", "#0072"})
        if (holds(restriction)) return false;
    return true;
}

void frmImportarRecibos::cmdProcurar_Click()
{
    ui::FileDialogOptions dialog;
    dialog.title = "Ficheiro de recibos a importar";
    dialog.filter = "Ficheiros CSV (*.csv)|*.csv";
    dialog.initDir = initDir_;
    const std::string path = ui::CurrentPrompts().OpenFileName(dialog);
    if (path.empty()) return;
    FXFicheiro.SetText(path);
    cmdImportar.SetFocus();
}

void frmImportarRecibos::cmdImportar_Click()
{
    if (importing_) return;
    const std::string title = Caption();
    const std::string path = core::Trim(FXFicheiro.Text());
    if (path.empty()) {
        ui::MsgBox("Escolha primeiro o ficheiro dos recibos a importar.", ui::vbExclamation, title);
        cmdProcurar.SetFocus();
        return;
    }
    // The record says which fields it has and of what kind.
    core::Variant model;
    try {
        model = core::Variant(com::CreateObject(ReciboProgId));
    } catch (const core::RuntimeError& e) {
        ui::MsgBox("Não foi possível criar o registo «" + std::string(ReciboProgId) + "»: " + e.Description(),
                   ui::vbExclamation, title);
        return;
    }
    const RecordFields recordFields = FieldsOf(model);
    ImportFileReader reader([&](const std::string& name) {
        if (auto kind = MethodParameter(name)) return kind;
        return recordFields(name);
    });
    if (!reader.Open(path)) {
        ui::MsgBox("O ficheiro não foi importado.\r\n\r\n" + reader.Error(), ui::vbExclamation, title);
        return;
    }

    ListView1.ListItems().Clear();
    SetImporting(true);
    int imported = 0, refused = 0, failed = 0, lastLine = 0;
    // Returns and collections whose lines left their work in the batch: not done until that batch is
    // committed, and lost when it ends otherwise. The component numbers its batches, so a commit
    // that failed, whatever its text, and a later batch's commit are told apart.
    struct Waiting
    {
        ui::ListItem* row;
        const char* done;
        long lote;
    };
    std::vector<Waiting> pending;
    const auto lote = [&](const char* property) -> long {
        try {
            return core::CLng(com::CallByName(recibos_, property, com::vbGet));
        } catch (const core::RuntimeError&) {
            return -1L; // no answer: nothing waiting can be told done
        }
    };
    // After the file (final) nothing waits any more: what was not committed is lost.
    const auto settle = [&](bool final = false) {
        if (pending.empty()) return;
        const long open = lote("Lote"), committed = lote("LoteGravado");
        std::erase_if(pending, [&](const Waiting& w) {
            if (!final && w.lote > 0 && w.lote == open) return false;
            if (w.lote > 0 && w.lote == committed) {
                w.row->SetSubItems(2, w.done);
                ++imported;
            } else {
                w.row->SetSubItems(2, BatchLost);
                w.row->SetToolTipText(BatchLost);
                w.row->SetForeColor(ui::RGB(192, 0, 0));
                ++failed;
            }
            return true;
        });
    };
    const auto progress = [&](int line) {
        const std::uint64_t size = std::max<std::uint64_t>(reader.Size(), 1);
        const int percent = static_cast<int>(std::min<std::uint64_t>(reader.Position() * 100 / size, 100));
        ProgressBar1.SetValue(percent);
        StatusBar1.Panels("resumo").SetText("A importar: linha " + Thousands(line) + " do ficheiro, " +
                                            std::to_string(percent) + " % lido (" + Size(reader.Position()) +
                                            " de " + Size(reader.Size()) + "). Parar interrompe depois desta linha.");
    };

    auto nextEvents = std::chrono::steady_clock::now();
    int firstLine = 0;
    for (ImportFileLine line; !stop_ && reader.Next(line);) {
        lastLine = line.line;
        if (firstLine == 0) firstLine = line.line;
        std::string receipt, result, flagsText, warningsText, warningLines;
        for (const auto& [name, value] : line.values)
            if (core::UCase(name) == "RECIBO_NO") receipt = core::CStr(value);
        bool lineFailed = false;
        // A return or collection with Flags other than 1023 leaves its work in the batch.
        bool batched = false;
        const std::string metodo = core::Trim(core::CStr(ValueOf(line, "Metodo", std::string())));
        if (!line.error.empty()) {
            result = line.error;
        } else if (ReturnOrCollectionMethod(metodo)) {
            try {
                result = ReturnOrCollection(metodo, line, warningsText);
                lineFailed = !result.empty() && (!Named(metodo, "InsertCobranca") || result.starts_with("Cobranças: Erro"));
                // InsertCobranca answers its refusal as its result.
                if (!lineFailed && !result.empty()) warningsText = result, result.clear();
                if (result.empty() && warningsText.empty()) {
                    const bool commit = core::CLng(ValueOf(line, "Flags", FlagsCommit)) == FlagsCommit;
                    const bool isReturn = Named(metodo, "ImportarDevolucao");
                    result = commit ? (isReturn ? Returned : Collected) : (isReturn ? ReturnPending : CollectionPending);
                    batched = !commit;
                } else if (result.empty()) {
                    result = warningsText;
                }
                warningsText.clear();
            } catch (const core::RuntimeError& e) {
                result = "Erro " + std::to_string(e.Number()) + ": " + e.Description();
                lineFailed = true;
            }
        } else if (!metodo.empty() && !Named(metodo, "Importar")) {
            result = "O método «" + metodo + "» não é um método de importação.";
        } else {
            core::Variant record;
            try {
                record = core::Variant(com::CreateObject(ReciboProgId));
                for (const auto& [name, value] : line.values) {
                    if (MethodParameter(name)) continue;
                    core::Variant v = value;
                    try {
                        com::CallByName(record, name, com::vbLet, v);
                    } catch (const core::RuntimeError& e) {
                        result = "O campo " + name + " não aceitou «" + core::CStr(value) + "»: " + e.Description();
                        break;
                    }
                }
                if (result.empty()) {
                    core::Variant allowUpdate = chkAllowUpdate.Value() == ui::vbChecked;
                    core::Variant tipoBasedOnSignal = chkTipoBasedOnSignal.Value() == ui::vbChecked;
                    core::Variant autoRenew = chkAutoRenew.Value() == ui::vbChecked;
                    core::Variant adivinha = chkAllowAdivinhaDatasPeriodo.Value() == ui::vbChecked;
                    core::Variant multiSeguradora = chkAllowToFindApoliceInMultiSeguradora.Value() == ui::vbChecked;
                    core::Variant vencimento30 = chkAutoVencimento30Dias.Value() == ui::vbChecked;
                    core::Variant warnings = std::string(), flags = 0L, flagsString = 0L;
                    result = core::CStr(com::CallByName(recibos_, "Importar", com::vbMethod, record, allowUpdate,
                                                        tipoBasedOnSignal, autoRenew, adivinha, multiSeguradora,
                                                        vencimento30, warnings, flags, flagsString));
                    flagsText = core::CStr(flags);
                    warningLines = core::CStr(warnings);
                    warningsText = OneLine(warningLines);
                    receipt = core::CStr(com::CallByName(record, "Recibo_No", com::vbGet));
                    lineFailed = Failed(result);
                    if (result.empty()) result = Imported;
                }
            } catch (const core::RuntimeError& e) {
                result = "Erro " + std::to_string(e.Number()) + ": " + e.Description();
                lineFailed = true;
            }
        }
        // What this line did to the batch: committed it, or ended it otherwise.
        settle();
        const bool done = result == Imported || result == Collected || result == Returned;
        if (done)
            ++imported;
        else if (lineFailed)
            ++failed;
        else if (!batched)
            ++refused;
        ui::ListItem& row = ListView1.ListItems().Add(-1, "#" + std::to_string(line.line), std::to_string(line.line));
        row.SetSubItems(1, receipt);
        row.SetSubItems(2, OneLine(result));
        row.SetSubItems(3, flagsText);
        row.SetSubItems(4, warningsText);
        row.SetToolTipText(WholeText(result, warningLines));
        if (!done && !batched) row.SetForeColor(lineFailed ? ui::RGB(192, 0, 0) : ui::RGB(128, 96, 0));
        if (batched) {
            pending.push_back({&row, Named(metodo, "ImportarDevolucao") ? Returned : Collected, lote("Lote")});
            settle(); // a batch that is not open after the line that left work in it
        }
        // The window is drawn again and hears Parar a few times a second: drawing it after every
        // line would cost more than the line.
        if (const auto now = std::chrono::steady_clock::now(); lastLine == firstLine || now >= nextEvents) {
            nextEvents = now + std::chrono::milliseconds(100);
            progress(line.line);
            ui::DoEvents();
        }
    }

    // Nothing stays open after the file: what the lines left in the batch is committed now, before
    // the summary counts it as done.
    std::string batchText;
    const std::size_t batchLines = pending.size();
    std::string closed;
    try {
        closed = core::CStr(com::CallByName(recibos_, "FecharLote", com::vbMethod));
    } catch (const core::RuntimeError& e) {
        closed = "Erro " + std::to_string(e.Number()) + ": " + e.Description();
    }
    if (batchLines > 0) {
        const int failedBefore = failed;
        settle(true);
        const bool committed = failed == failedBefore;
        const std::string lines = batchLines == 1 ? "da linha que ficou" : "das " + std::to_string(batchLines) + " linhas que ficaram";
        if (committed)
            batchText = " As devoluções e cobranças " + lines + " no lote foram gravadas " +
                        (stop_ ? "ao parar." : "no fim do ficheiro.");
        else
            batchText = " As devoluções e cobranças " + lines + " no lote não foram gravadas" +
                        (closed.empty() || closed == LoteVazio ? std::string(".") : ": " + OneLine(closed));
    }
    std::string summary = "Linhas importadas: " + std::to_string(imported) + "; recusadas: " + std::to_string(refused) +
                          "; falhadas: " + std::to_string(failed) + "." + batchText;
    if (stop_) {
        summary = "Importação parada depois da linha " + std::to_string(lastLine) + ". " + summary;
    } else if (reader.Error().empty()) {
        ProgressBar1.SetValue(100);
    }
    StatusBar1.Panels("resumo").SetText(summary);
    SetImporting(false);
    if (!reader.Error().empty())
        ui::MsgBox("A leitura do ficheiro parou" +
                       (lastLine > 0 ? " depois da linha " + std::to_string(lastLine) : std::string()) +
                       "; o que foi lido antes ficou importado.\r\n\r\n" + reader.Error(),
                   ui::vbExclamation, title);
    if (closeAfter_) ui::Unload(*this);
}

void frmImportarRecibos::cmdParar_Click()
{
    if (!importing_ || stop_) return;
    stop_ = true;
    cmdParar.SetEnabled(false);
}

void frmImportarRecibos::SetImporting(bool importing)
{
    importing_ = importing;
    if (importing) stop_ = closeAfter_ = false;
    FXFicheiro.SetLocked(importing);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &cmdProcurar, &chkAllowUpdate, &chkTipoBasedOnSignal, &chkAutoRenew, &chkAllowAdivinhaDatasPeriodo,
             &chkAllowToFindApoliceInMultiSeguradora, &chkAutoVencimento30Dias, &cmdImportar, &cmdFechar})
        c->SetEnabled(!importing);
    cmdParar.SetEnabled(importing);
    if (importing) {
        ProgressBar1.SetValue(0);
        ProgressBar1.SetVisible(true);
        cmdParar.SetFocus();
    } else {
        cmdImportar.SetFocus();
    }
    // The user may stop the import: the pointer says busy without taking the click away.
    ui::Screen.SetMousePointer(importing ? ui::vbArrowHourglass : ui::vbDefault);
}

// A return or collection: the line's arguments by the method's parameter names, committed by its
// own call unless the line says otherwise, so that no batch is left pending after the file.
std::string frmImportarRecibos::ReturnOrCollection(const std::string& metodo, const ImportFileLine& line,
                                                   std::string& warnings)
{
    const auto arg = [&](const char* name, core::Variant fallback) { return ValueOf(line, name, std::move(fallback)); };
    const core::Variant noDate{core::DateTime()};
    core::Variant numero = arg("Recibo_No", std::string());
    core::Variant reciboId = arg("Recibo_ID", 0L);
    core::Variant auxId = arg("Aux_ID", std::string());
    core::Variant seguradoraId = arg("Seguradora_ID", 0L);
    core::Variant flags = arg("Flags", 1023L);
    core::Variant documento = arg("Documento_No", std::string());
    core::Variant valor = arg("Valor", core::Variant(core::Currency()));
    core::Variant modo = arg("Modo_Pagamento_ID", 0L);
    core::Variant cobranca = arg("Data_Cobranca", noDate);
    core::Variant warningResult = std::string();
    core::Variant result;
    if (Named(metodo, "ImportarDevolucao")) {
        core::Variant data = arg("Data_Devolucao", noDate);
        core::Variant motivo = arg("Motivo_Devolucao", std::string());
        core::Variant by = arg("Devolucao_BY", std::string());
        result = com::CallByName(recibos_, "ImportarDevolucao", com::vbMethod, numero, data, motivo, by, reciboId,
                                 auxId, seguradoraId, flags, warningResult);
    } else if (Named(metodo, "ImportarCobranca")) {
        result = com::CallByName(recibos_, "ImportarCobranca", com::vbMethod, numero, cobranca, documento, valor,
                                 reciboId, auxId, seguradoraId, modo, flags, warningResult);
    } else if (Named(metodo, "InsertCobranca")) {
        result = com::CallByName(recibos_, "InsertCobranca", com::vbMethod, numero, cobranca, documento, valor,
                                 seguradoraId, modo, flags);
    } else {
        result = com::CallByName(recibos_, "ImportarCobrancaCompanhia", com::vbMethod, numero, cobranca, documento,
                                 reciboId, auxId, seguradoraId, flags, warningResult);
    }
    warnings = core::CStr(warningResult);
    return core::CStr(result);
}

void frmImportarRecibos::Form_Unload(int& cancel)
{
    // Closed while a file is imported: the import stops after the line under way and winds up
    // (its batch committed), then the window closes.
    if (importing_) {
        cancel = 1;
        closeAfter_ = true;
        cmdParar_Click();
        return;
    }
    ui::ReleaseLater(std::move(self_));
}

} // namespace host
