#include "common/OpenDocument.h"

#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/winreg/Shell.h"

#include <cerrno>
#include <filesystem>
#include <memory>

namespace common {

namespace {

// Watches one opener from the message loop and tells its failure; lets go of itself once it ended.
class OpenWatch : public ui::Form
{
public:
    OpenWatch(std::unique_ptr<winreg::ShellJob> job, std::string path, std::string title, bool offerFolder)
        : ui::Form("frmAbrirFicheiro_Vigia", "", ui::Rect{0, 0, 1500, 900}), job_(std::move(job)),
          path_(std::move(path)), title_(std::move(title)), offerFolder_(offerFolder)
    {
        Timer1.Tick = [this] { Timer1_Timer(); };
    }
    void Start(std::shared_ptr<OpenWatch> self)
    {
        self_ = std::move(self);
        ui::Load(*this);
        Timer1.SetInterval(100);
    }
    ui::Timer Timer1{*this, "Timer1", 0};

private:
    void Timer1_Timer()
    {
        int code = 0;
        if (!job_->Ended(code)) {
            // Openers that show the file themselves run as long as it is open: no need to look often.
            Timer1.SetInterval(500);
            return;
        }
        Timer1.SetInterval(0);
        if (code != 0) ShowFailure(path_, OpenFailureReason(0, code), offerFolder_, title_);
        ui::ReleaseLater(std::move(self_));
    }

public:
    static void ShowFailure(const std::string& path, const std::string& reason, bool offerFolder,
                            const std::string& title)
    {
        auto window = std::make_shared<frmAbrirFicheiro>(path, reason, offerFolder, title);
        window->Show(ui::vbModal, ui::Screen.ActiveForm());
    }

private:
    std::unique_ptr<winreg::ShellJob> job_;
    std::string path_;
    std::string title_;
    bool offerFolder_;
    std::shared_ptr<OpenWatch> self_;
};

std::string FullPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

bool Open(const std::string& path, const std::string& title, bool offerFolder)
{
    const std::string full = FullPath(path);
    std::unique_ptr<winreg::ShellJob> job = winreg::ShellStart(full);
    if (!job->Started()) {
        OpenWatch::ShowFailure(full, OpenFailureReason(job->StartError(), 0), offerFolder, title);
        return false;
    }
    auto watch = std::make_shared<OpenWatch>(std::move(job), full, title, offerFolder);
    watch->Start(watch);
    return true;
}

} // namespace

std::string OpenFailureReason(int startError, int exitCode)
{
    const std::string opener = winreg::ShellOpener();
    if (startError == ENOENT)
        return "O programa «" + opener + "», que entrega os ficheiros ao programa associado, não está instalado "
               "neste computador.";
    if (startError != 0)
        return "Não foi possível iniciar o programa «" + opener + "» (erro do sistema " + std::to_string(startError) +
               ").";
    switch (exitCode) {
    case 2:
        return "O ficheiro não existe.";
    case 3:
        return "Não há neste computador nenhum programa registado para abrir ficheiros deste tipo.";
    case 4:
        return "O programa associado a este tipo de ficheiro não o conseguiu abrir.";
    default:
        return "O programa que abre o ficheiro terminou com o erro " + std::to_string(exitCode) + ".";
    }
}

frmAbrirFicheiro::frmAbrirFicheiro(const std::string& path, const std::string& reason, bool offerFolder,
                                   const std::string& title)
    : ui::Form("frmAbrirFicheiro", title.empty() ? std::string("Abrir ficheiro") : title,
               ui::Rect{0, 0, 8040, 2940}),
      folder_(std::filesystem::path(path).parent_path().string()), title_(title)
{
    SetBorderStyle(3);
    lbMensagem.SetWordWrap(true);
    lbMensagem.SetCaption("Não foi possível abrir o ficheiro:");
    FXCaminho.SetText(path);
    FXCaminho.SetLocked(true);
    lbMotivo.SetWordWrap(true);
    std::error_code ec;
    const bool folder = offerFolder && !folder_.empty() && std::filesystem::is_directory(folder_, ec) &&
                        winreg::CanOpenFolders();
    lbMotivo.SetCaption(reason + (folder ? " Pode abrir a pasta onde ele está e escolher aí o programa." : ""));
    cmdAbrirPasta.SetVisible(folder);
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
    cmdOK.Click = [this] { ui::Unload(*this); };
    cmdAbrirPasta.Click = [this] {
        ui::Unload(*this);
        Open(folder_, title_, false);
    };
}

void OpenDocument(const std::string& path, const std::string& title) { Open(path, title, true); }

long OpenDocument(const std::string& verb, const std::string& file, const std::string& folder,
                  const std::string& title)
{
    std::string lowerVerb = verb;
    for (char& c : lowerVerb)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (lowerVerb != "open" || file.empty()) return 0;
    std::string lowerHead = file.substr(0, 8);
    for (char& c : lowerHead)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (lowerHead.rfind("http:", 0) == 0 || lowerHead.rfind("https:", 0) == 0) return winreg::ShellExecute(verb, file, folder);
    std::filesystem::path path(file);
    if (path.is_relative() && !folder.empty()) path = std::filesystem::path(folder) / path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return winreg::SE_ERR_FNF;
    return Open(path.lexically_normal().string(), title, true) ? 42 : 0;
}

} // namespace common
