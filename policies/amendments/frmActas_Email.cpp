#include "policies/amendments/frmActas_Email.h"

#include "common/OpenDocument.h"
#include "common/modComDlg.h"
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modDirectorios.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/Shell.h"
#include "platform/winreg/WholeFile.h"
#include "policies/amendments/frmActas.h"
#include "policies/amendments/logic/ActaReport.h"
#include "policies/documents/logic/ArchiveFiling.h"
#include "policies/documents/logic/modTemplates.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/modCode_Window.h"

#include <filesystem>

namespace fs = std::filesystem;
using core::Variant;

namespace policies {

namespace {

constexpr const char* FormName = "frmActas_Email";

bool Probe(ui::Form* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

std::string N(long v) { return modData::FormatSQLValue(Variant(v), 2); }

std::string Text(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

// The small icon of an attachment by its extension, compared exactly.
int ExtensionImage(const std::string& extension)
{
    if (extension == "txt") return 8;
    if (extension == "pdf") return 6;
    if (extension == "doc" || extension == "docx") return 3;
    if (extension == "xls" || extension == "xlsx") return 9;
    if (extension == "zip" || extension == "rar") return 7;
    return 10;
}

std::string Reports() { return modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_DESKTOP) + "/Reports"; }

} // namespace

// The design's height less its caption bar would cut the buttons: the window is as high as it needs.
frmActas_Email::frmActas_Email() : ui::Form(FormName, "Enviar Acta", ui::Rect{0, 0, 10170, 7650})
{
    SetBorderStyle(ui::vbFixedSingle);
    // The header band, as the other windows draw theirs.
    Frame1.SetBorderStyle(0);
    Frame1.SetBackColor(ui::RGB(0, 51, 102));
    Frame1.SetTabStop(false);
    Image2.SetStretch(true);
    for (ui::Label* l : {&FXCliente, &FXApolice, &FXSeguradora}) {
        l->SetBackStyle(0);
        l->SetForeColor(ui::vbWhite);
        l->SetFontBold(true);
    }
    FXApolice.SetAlignment(ui::vbRightJustify);
    FXSeguradora.SetAlignment(ui::vbRightJustify);
    FXActa_ID.SetFontBold(true);
    FXCC.SetValue(ui::vbChecked);
    FXAnexar.SetValue(ui::vbChecked);
    FXAnexar.SetAlignment(ui::vbRightJustify);

    // Toolbar pictures: 1 open, 5 remove.
    for (const char* icon : {"open", "new", "attach", "find", "delete"}) ImageList1.Add("", ui::IconPath(icon));
    Toolbar1.SetImageList(&ImageList1);
    // The bar is one line high: the captions stand beside their pictures.
    Toolbar1.SetTextAlignment(ui::tbrTextAlignRight);
    Toolbar1.Buttons().Add(-1, "btProcurar", "Procurar  ", ui::tbrDefault, 1).SetToolTipText("Abrir");
    Toolbar1.Buttons().Add(-1, "btRemover", "Remover", ui::tbrDefault, 5);
    // Attachment pictures by their numbers: 3 text documents, 6 PDF, 7 archives, 8 plain text,
    // 9 spreadsheets, 10 anything else.
    for (const char* icon : {"document", "document", "letters", "document", "document", "print", "box", "info",
                             "chart", "attach"})
        ImageList2.Add("", ui::IconPath(icon));
    ListView2.SetView(ui::lvwReport);
    ListView2.SetFullRowSelect(true);
    ListView2.SetHideSelection(false);
    ListView2.SetSmallIcons(&ImageList2);
    ListView2.ColumnHeaders().Add(-1, "", "Nome do Ficheiro", 5000);
    ListView2.ColumnHeaders().Add(-1, "", "Caminho", 2500);

    FXDestinatario.KeyPress = [this](int& key) { FXDestinatario_KeyPress(key); };
    FXIncluirAnexos.Click = [this] { FXIncluirAnexos_Click(); };
    Toolbar1.ButtonClick = [this](ui::ToolbarButton& b) { Toolbar1_ButtonClick(b); };
    ListView2.DblClick = [this] { ListView2_DblClick(); };
    ListView2.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };

    // Modeless: it keeps itself alive while it is shown.
    Load = [this] {
        self_ = std::dynamic_pointer_cast<frmActas_Email>(weak_from_this().lock());
        Form_Load();
    };
    QueryUnload = [this](int& cancel, int) {
        if (Sending) cancel = 1;
    };
    Unload = [this](int&) {
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
    // Centred on its owner once it is known.
    Resize = [this] {
        if (const ui::Form* owner = Owner(); owner && !placed_) {
            placed_ = true;
            ui::CentreOn(*this, *owner);
        }
    };
}

long frmActas_Email::MainState() const
{
    const std::shared_ptr<frmActas> main = Main.lock();
    if (!main) return 0;
    const int index = main->FXEstado_ID.ListIndex();
    return index < 0 ? -1 : main->FXEstado_ID.ItemData(index);
}

void frmActas_Email::Form_Load()
{
    const bool complete = Trap(FormName, "Form_Load", false, [&] {
        if (!Probe(this)) return false;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Actas WHERE acta_id=" + N(Acta_ID));
            if (!rs.EOF()) {
                const std::string id = Text(rs["acta_id"].Value());
                FXActa_ID.SetCaption("Acta nº:       " + id);
                FXActa_ID.SetTag(id);
                if (!rs["apolice_id"].IsNull()) Apolice_ID = core::CLng(rs["apolice_id"].Value());
            }
        }
        if (Apolice_ID != 0) {
            if (!Probe(this)) return false;
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM vwClientes_Rarireze_Completo WHERE apolice_id = " +
                                                    N(Apolice_ID));
            if (!rs.EOF()) {
                modControls::SetControlValue(FXCliente, rs["cliente"].Value(), modControls::cftGeneral);
                if (!rs["contacto_id"].IsNull()) FXCliente.SetTag(Text(rs["contacto_id"].Value()));
                if (!rs["apolice_no"].IsNull()) {
                    FXApolice.SetCaption("Apólice Nº " + Text(rs["apolice_no"].Value()));
                    FXApolice.SetTag(Text(rs["apolice_no"].Value()));
                    Frame1.SetTag(std::to_string(Apolice_ID));
                } else {
                    FXApolice.SetCaption("");
                    FXApolice.SetTag("");
                }
                if (rs["seguradora"].IsNull()) {
                    FXSeguradora.SetCaption("");
                    FXSeguradora.SetTag("");
                } else {
                    FXSeguradora.SetCaption("Seguradora: " + Text(rs["seguradora"].Value()));
                    if (!rs["seguradora_id"].IsNull()) {
                        FXSeguradora.SetTag(Text(rs["seguradora_id"].Value()));
                        Seguradora_ID = core::CLng(rs["seguradora_id"].Value());
                    }
                }
                if (!rs["Apolice_Main_ID"].IsNull()) Apolice_Main_ID = core::CLng(rs["Apolice_Main_ID"].Value());
            }
        }
        if (Seguradora_ID != 0) {
            const long state = Main.lock() ? MainState() : 1;
            if (state == 1) {
                const std::string s = N(Seguradora_ID);
                modControlFill::ControlFill(
                    Data, FXDestinatario,
                    "SELECT tbContactos_Emails.*, 0 as prime, 0 as predef_related FROM tbContactos_Emails WHERE "
                    "contacto_id = " + s +
                        " UNION SELECT tbContactos_Emails.*, 1 as prime, tbContactos_Links.predef as predef_related "
                        "FROM tbContactos_Links LEFT JOIN tbContactos_Emails ON tbContactos_Links.contacto_link_id = "
                        "tbContactos_Emails.contacto_id WHERE tbContactos_Links.contacto_id = " + s +
                        " ORDER BY predef_related DESC, email_default DESC, email, prime",
                    "email", "email_id");
                if (FXDestinatario.ListCount() > 0) FXDestinatario.SetListIndex(0);
            } else if (state >= 2 && state <= 4) {
                modControlFill::ControlFill(Data, FXDestinatario,
                                            "SELECT contacto_id, email FROM vwColaboradores_Completo ORDER BY email",
                                            "email", "contacto_id");
                if (!Probe(this)) return false;
                long executivo = 0;
                {
                    db::Recordset rs(Data.SqlServer(),
                                     "SELECT TOP 1 executivo_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                         N(Apolice_ID));
                    if (!rs.EOF() && !rs["executivo_id"].IsNull()) executivo = core::CLng(rs["executivo_id"].Value());
                }
                if (!Probe(this)) return false;
                if (executivo != 0) {
                    std::string email;
                    {
                        db::Recordset rs(Data.SqlServer(),
                                         "SELECT email FROM tbContactos_Emails WHERE email is not null AND contacto_id = " +
                                             N(executivo) + " ORDER BY email_default DESC");
                        if (!rs.EOF()) email = Text(rs["email"].Value());
                    }
                    modControls::SetControlValue(FXDestinatario, Variant(email), modControls::cftText);
                } else if (FXDestinatario.ListCount() > 0) {
                    FXDestinatario.SetListIndex(0);
                }
            }
        }
        return true;
    });
    if (complete) FXIncluirAnexos_Click();
}

void frmActas_Email::FXDestinatario_KeyPress(int& KeyAscii)
{
    Trap.Every(FormName, "FXDestinatario_KeyPress", false, [&] {
        if (FXDestinatario.Enabled() && !FXDestinatario.Locked() && KeyAscii > 33)
            modCode::AutoCompletarCombo(FXDestinatario, KeyAscii);
        return true;
    });
}

void frmActas_Email::FXIncluirAnexos_Click()
{
    Trap.Bare(FormName, "FXIncluirAnexos_Click", false, [&] {
        const bool on = FXIncluirAnexos.Value() == ui::vbChecked;
        ListView2.SetBackColor(on ? ui::vbWindowBackground : ui::vbButtonFace);
        Toolbar1.Buttons()(1).SetEnabled(on);
        Toolbar1.Buttons()(2).SetEnabled(on);
        return true;
    });
}

void frmActas_Email::Toolbar1_ButtonClick(ui::ToolbarButton& button)
{
    Trap.Bare(FormName, "Toolbar1_ButtonClick", false, [&] {
        if (button.Index() == 1) {
            const std::string path =
                modComDlg::OpenFileName(Variant(modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_DESKTOP)),
                                        Variant("Anexar ficheiro"), Variant("Todos os ficheiros"), Variant("*.*"));
            if (path.empty()) return true;
            if (ListView2.ListItems().Exists("#" + path)) {
                ui::MsgBox("Este ficheiro já foi adicionado.", ui::vbInformation, "Anexar ficheiro");
                return true;
            }
            std::error_code ec;
            if (!fs::is_regular_file(path, ec)) return true;
            const fs::path p(path);
            const std::string extension = p.has_extension() ? p.extension().string().substr(1) : std::string();
            ListView2.ListItems().Add(-1, "#" + path, p.filename().string(), 0, ExtensionImage(extension));
            ListView2.ListItems()("#" + path).SetSubItems(1, p.parent_path().string());
        } else if (ListView2.ListItems().Count() > 0) {
            ui::ListItem* selected = ListView2.SelectedItem();
            if (!selected) core::Raise(91);
            ListView2.ListItems().Remove(selected->Index());
        }
        return true;
    });
}

void frmActas_Email::ListView2_DblClick()
{
    Trap.Bare(FormName, "ListView2_DblClick", false, [&] {
        if (ListView2.ListItems().Count() == 0) return true;
        ui::ListItem* selected = ListView2.SelectedItem();
        if (!selected) core::Raise(91);
        common::OpenDocument("open", selected->Text(), selected->SubItems(1), Caption());
        return true;
    });
}

std::string frmActas_Email::Pt(const Variant& text)
{
    return Trap.Bare(FormName, "Pt", std::string(), [&] { return amendments::Pt(core::CStr(text)); });
}

std::string frmActas_Email::DoReport()
{
    reportNotWritten_.clear();
    return Trap(FormName, "DoReport", std::string(), [&]() -> std::string {
        const std::string folder = Reports();
        std::error_code ec;
        fs::create_directories(folder, ec);
        const std::string path = folder + "/Acta_" + FXActa_ID.Tag() + ".htm";
        const std::string text = modTemplates::GetTemplate(Data, "Acta.htm", 1, true, 0);
        // No template, no report: an empty mail is never written.
        if (text.empty()) return "";
        amendments::ActaReportValues v;
        if (Apolice_ID != 0) {
            if (!Probe(this)) return "";
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM vwClientes_Rarireze WHERE apolice_id = " + N(Apolice_ID));
            if (!rs.EOF()) {
                v.risco_descrit = Text(rs["risco"].Value());
                v.user_descrit = Text(rs["executivo"].Value());
            }
        }
        long n = 0;
        if (!FXActa_ID.Tag().empty()) {
            if (!Probe(this)) return "";
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Actas WHERE acta_id = " +
                                                    N(core::CLng(Variant(FXActa_ID.Tag()))));
            if (!rs.EOF() && !rs["email_intro"].IsNull()) n = core::CLng(rs["email_intro"].Value());
        }
        v.acta_no = FXActa_ID.Tag();
        v.apolice_no = FXApolice.Tag();
        v.cliente_descrit = FXCliente.Caption();
        if (const std::shared_ptr<frmActas> main = Main.lock()) {
            const int index = main->FXEstado_ID.ListIndex();
            const long state = index < 0 ? 0 : main->FXEstado_ID.ItemData(index);
            v.status_descrit = amendments::StatusMark(state, index < 0 ? std::string() : main->FXEstado_ID.List(index), n);
            v.data_efeito = amendments::EffectDate(main->FXData_Envio.Value());
            v.tipo_descrit = main->FXTipo.Text();
            v.obs_descrit = main->FXObs.Text();
        }
        const std::string merged = amendments::MergeActaReport(text, v);
        // The report is whole or not there: a mail never carries a cut-off body.
        if (const int error = winreg::WriteWholeFile(path, core::Utf8ToCp1252(merged)); error != 0) {
            reportNotWritten_ = winreg::WriteFailedText("A gravação do ficheiro", path, error);
            core::Raise(75, winreg::SystemErrorText(error) + ": " + path);
        }
        return path;
    });
}

void frmActas_Email::Command1_Click()
{
    Trap(FormName, "Command1_Click", [&] {
        const std::string path = DoReport();
        if (!path.empty())
            common::OpenDocument(path, "Pré-visualizar");
        else if (!reportNotWritten_.empty())
            ui::MsgBox(reportNotWritten_, ui::vbExclamation, Caption());
    });
}

std::string frmActas_Email::ImportarFicheiro(const std::string& strFileSource, long Contacto_ID, long Apolice_Main_ID,
                                             const std::string& Descrit)
{
    return Trap.Every(FormName, "ImportarFicheiro", std::string(), [&]() -> std::string {
        if (strFileSource.empty()) return "";
        const Variant root =
            modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental");
        if (core::Trim(Text(root)).empty()) {
            ui::MsgBox("Não pode anexar o ficheiro porque não foi possível determinar o directório de armazenamento.",
                       ui::vbInformation, "Arquivo Documental");
            return "";
        }
        ArchiveFiling::Filing filing;
        filing.root = Text(root);
        filing.contactoId = Contacto_ID;
        filing.source = strFileSource;
        filing.rule = ArchiveFiling::NamingRule::NoFinalDot;
        filing.mode = ArchiveFiling::FilingMode::Copy;
        filing.tipoId = 1;
        filing.relatedId = Apolice_Main_ID;
        filing.createdBy = Data.strCurrentUser;
        filing.descrit = Descrit;
        const ArchiveFiling::Filed filed = ArchiveFiling::File(Data.SqlServer(), filing);
        if (filed.outcome == ArchiveFiling::Filed::FolderFailed) {
            ui::MsgBox("Ocorreu um erro na abertura da pasta de armazenamento.\n\r\n\r" + filed.description,
                       ui::vbInformation, "Importar Ficheiro");
            return "";
        }
        if (filed.outcome == ArchiveFiling::Filed::CopyFailed) {
            ui::MsgBox("Ocorreu um erro na importação do ficheiro.\n\r\n\r" + filed.description, ui::vbInformation,
                       "Importar Ficheiro");
            return "";
        }
        if (filed.outcome != ArchiveFiling::Filed::Done) return "";
        return filed.folder + filed.storedName;
    });
}

} // namespace policies
