#pragma once
// Files handed to the program the desktop associates with them (printouts, previews, letters,
// archived documents). When that program can't be started or ends with an error, the user is told
// so in a window of its own (frmAbrirFicheiro): why, the file's full path, and a button that opens
// the file's folder where a folder can be opened.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

#include <string>

namespace common {

// Opens the file; returns at once. A failure is told once the opener has ended with it.
void OpenDocument(const std::string& path, const std::string& title = {});

// As winreg::ShellExecute, with its answer; an opener that starts and then fails is told as above.
long OpenDocument(const std::string& verb, const std::string& file, const std::string& folder,
                  const std::string& title);

// What went wrong, for the message: exitCode is the opener's exit status; startError the system's
// error number when it could not start (0 when it did).
std::string OpenFailureReason(int startError, int exitCode);

class frmAbrirFicheiro : public ui::Form
{
public:
    frmAbrirFicheiro(const std::string& path, const std::string& reason, bool offerFolder, const std::string& title);

    ui::Label lbMensagem{*this, "lbMensagem", ui::Rect{240, 180, 7440, 480}};
    ui::TextBox FXCaminho{*this, "FXCaminho", ui::Rect{240, 720, 7440, 315}};
    ui::Label lbMotivo{*this, "lbMotivo", ui::Rect{240, 1140, 7440, 720}};
    ui::CommandButton cmdAbrirPasta{*this, "cmdAbrirPasta", ui::Rect{4320, 1980, 1800, 405}, "Abrir &pasta"};
    ui::CommandButton cmdOK{*this, "cmdOK", ui::Rect{6240, 1980, 1440, 405}, "OK"};

private:
    std::string folder_;
    std::string title_;
};

} // namespace common
