#pragma once
// "Importar recibos…": a user feeds the import of the policies component a file of insurer receipts
// (ImportFile) and reads what became of each line. Each line goes to Recibos.Importar by name in a
// record "Rarireze_Lumn.Recibo" of its own, with the options the user ticked; a refused or failed
// line doesn't stop the lines after it. A column "Metodo" may send a line to another import method
// instead ("ImportarDevolucao", "ImportarCobranca", "InsertCobranca" or "ImportarCobrancaCompanhia": a
// return, a collection at the brokerage or at the insurer, its other columns named as the method's
// parameters). The file is read a line at a time while the lines are imported, with the progress on
// the window and a command that stops after the line under way. The window keeps itself until closed.
#include "host/ImportFile.h"
#include "platform/core/Variant.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextBox.h"

#include <functional>
#include <memory>
#include <string>

namespace host {

class frmImportarRecibos : public ui::Form
{
public:
    // Shows the window owned by owner over a connected instance of "Rarireze_Lumn.Recibos"; the file
    // dialog starts in initDir (its own choice when empty).
    static std::shared_ptr<frmImportarRecibos> Open(core::Variant recibos, std::string initDir, ui::Form& owner);
    // Whether a user may import: the named rights the policy window asks of the same writes (new
    // receipts of every kind, collections, returns, renewals), as holds answers them for the user.
    static bool MayImport(const std::function<bool(const std::string& code)>& holds);
    // The refusal the desktop shows a user who may not.
    static constexpr const char* NoRights = "Não tem permissões para importar recibos, contacte o administrador do "
                                            "sistema para que este lhe estabeleça as permissões necessárias.";

    ui::Label lbFicheiro{*this, "lbFicheiro", ui::Rect{240, 300, 900, 255}, "Ficheiro:"};
    ui::TextBox FXFicheiro{*this, "FXFicheiro", ui::Rect{1140, 240, 11880, 315}};
    ui::CommandButton cmdProcurar{*this, "cmdProcurar", ui::Rect{13140, 210, 1500, 375}, "&Procurar…"};
    // The options of Importar, with its defaults.
    ui::CheckBox chkAllowUpdate{*this, "chkAllowUpdate", ui::Rect{240, 780, 5400, 285},
                                "Permitir actualizar recibos existentes"};
    ui::CheckBox chkTipoBasedOnSignal{*this, "chkTipoBasedOnSignal", ui::Rect{240, 1110, 5400, 285},
                                      "Tipo pelo sinal do prémio total"};
    ui::CheckBox chkAutoRenew{*this, "chkAutoRenew", ui::Rect{240, 1440, 5400, 285},
                              "Renovar apólices automaticamente"};
    ui::CheckBox chkAllowAdivinhaDatasPeriodo{*this, "chkAllowAdivinhaDatasPeriodo", ui::Rect{5880, 780, 5400, 285},
                                              "Deduzir as datas do período"};
    ui::CheckBox chkAllowToFindApoliceInMultiSeguradora{*this, "chkAllowToFindApoliceInMultiSeguradora",
                                                        ui::Rect{5880, 1110, 5400, 285},
                                                        "Procurar a apólice em todas as seguradoras"};
    ui::CheckBox chkAutoVencimento30Dias{*this, "chkAutoVencimento30Dias", ui::Rect{5880, 1440, 5400, 285},
                                         "Vencimento a 30 dias"};
    // How far the file is read while it is imported.
    ui::ProgressBar ProgressBar1{*this, "ProgressBar1", ui::Rect{240, 1920, 8160, 300}};
    // Stops the import after the line under way; enabled only while a file is imported.
    ui::CommandButton cmdParar{*this, "cmdParar", ui::Rect{8580, 1860, 1500, 420}, "&Parar"};
    ui::CommandButton cmdImportar{*this, "cmdImportar", ui::Rect{11580, 1860, 1500, 420}, "&Importar"};
    ui::CommandButton cmdFechar{*this, "cmdFechar", ui::Rect{13140, 1860, 1500, 420}, "&Fechar"};
    // One row per line of the file: its number, the receipt, the result, Flags and the warnings, their
    // texts wrapped whole; the row's tip holds the result and each warning on a line of its own.
    ui::ListView ListView1{*this, "ListView1", ui::Rect{240, 2460, 14400, 6600}};
    ui::StatusBar StatusBar1{*this, "StatusBar1", ui::Rect{0, 9240, 14880, 345}};

    static constexpr const char* Imported = "Importado";
    static constexpr const char* Collected = "Cobrança registada";
    static constexpr const char* Returned = "Devolução registada";
    // A return or collection its line left in the batch, until the batch is committed.
    static constexpr const char* ReturnPending = "Devolução no lote, por gravar";
    static constexpr const char* CollectionPending = "Cobrança no lote, por gravar";
    // The batch was undone (or lost) before it could be committed.
    static constexpr const char* BatchLost = "Erro: o lote não foi gravado; nada desta linha ficou registado.";

private:
    explicit frmImportarRecibos(core::Variant recibos, std::string initDir);
    void cmdProcurar_Click();
    void cmdImportar_Click();
    void cmdParar_Click();
    // The controls a user may not change while a file is imported, and the command that stops it.
    void SetImporting(bool importing);
    void Form_Unload(int& cancel);
    // A return or collection line through its method; the method's result, its warning text in warnings.
    std::string ReturnOrCollection(const std::string& metodo, const ImportFileLine& line, std::string& warnings);

    core::Variant recibos_;
    std::string initDir_;
    bool importing_ = false;
    bool stop_ = false;
    bool closeAfter_ = false;
    std::shared_ptr<frmImportarRecibos> self_;
};

} // namespace host
