#include "host/frmImportarRecibos.h"

#include "host/ImportFile.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"

#include <algorithm>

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
    cmdFechar.Click = [this] { ui::Unload(*this); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] {
        StatusBar1.Move(0, std::max(ScaleHeight() - StatusBar1.Height(), 0.0), ScaleWidth(), StatusBar1.Height());
    };
}

std::shared_ptr<frmImportarRecibos> frmImportarRecibos::Open(core::Variant recibos, std::string initDir)
{
    std::shared_ptr<frmImportarRecibos> window(new frmImportarRecibos(std::move(recibos), std::move(initDir)));
    window->self_ = window;
    window->Show();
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
    const ImportFile file = ReadImportFile(path, [&](const std::string& name) {
        if (auto kind = MethodParameter(name)) return kind;
        return recordFields(name);
    });
    if (!file.error.empty()) {
        ui::MsgBox("O ficheiro não foi importado.\r\n\r\n" + file.error, ui::vbExclamation, title);
        return;
    }

    ListView1.ListItems().Clear();
    cmdImportar.SetEnabled(false);
    ui::Screen.SetMousePointer(ui::vbHourglass);
    int imported = 0, refused = 0, failed = 0;
    for (const ImportFileLine& line : file.lines) {
        std::string receipt, result, flagsText, warningsText, warningLines;
        for (const auto& [name, value] : line.values)
            if (core::UCase(name) == "RECIBO_NO") receipt = core::CStr(value);
        bool lineFailed = false;
        const std::string metodo = core::Trim(core::CStr(ValueOf(line, "Metodo", std::string())));
        if (!line.error.empty()) {
            result = line.error;
        } else if (ReturnOrCollectionMethod(metodo)) {
            try {
                result = ReturnOrCollection(metodo, line, warningsText);
                lineFailed = !result.empty() && (!Named(metodo, "InsertCobranca") || result.starts_with("Cobranças: Erro"));
                // InsertCobranca answers its refusal as its result.
                if (!lineFailed && !result.empty()) warningsText = result, result.clear();
                if (result.empty())
                    result = !warningsText.empty()              ? warningsText
                             : Named(metodo, "ImportarDevolucao") ? Returned
                                                                  : Collected;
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
        if (result == Imported || result == Collected || result == Returned)
            ++imported;
        else if (lineFailed)
            ++failed;
        else
            ++refused;
        ui::ListItem& row = ListView1.ListItems().Add(-1, "#" + std::to_string(line.line), std::to_string(line.line));
        row.SetSubItems(1, receipt);
        row.SetSubItems(2, OneLine(result));
        row.SetSubItems(3, flagsText);
        row.SetSubItems(4, warningsText);
        row.SetToolTipText(WholeText(result, warningLines));
        if (result != Imported && result != Collected && result != Returned) row.SetForeColor(lineFailed ? ui::RGB(192, 0, 0) : ui::RGB(128, 96, 0));
        ui::DoEvents();
    }
    ui::Screen.SetMousePointer(ui::vbDefault);
    cmdImportar.SetEnabled(true);
    StatusBar1.Panels("resumo").SetText("Linhas importadas: " + std::to_string(imported) + "; recusadas: " +
                                        std::to_string(refused) + "; falhadas: " + std::to_string(failed) + ".");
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

void frmImportarRecibos::Form_Unload(int&) { ui::ReleaseLater(std::move(self_)); }

} // namespace host
