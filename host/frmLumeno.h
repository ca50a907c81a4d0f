#pragma once
// The desktop window: the menus of the desktop's commands, what it is connected to, and a status
// line with what the components last told it.
#include "host/DesktopCommands.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace host {

class HostSession;

class frmLumeno : public ui::Form
{
public:
    explicit frmLumeno(HostSession& session);
    ~frmLumeno() override;

    ui::Menu mnFicheiro{*this, "mnFicheiro", "&Ficheiro"};
    ui::Menu mnSair{mnFicheiro, "mnSair", "&Sair"};
    // The top-level menus and entries of the desktop's commands, in the table's order.
    std::vector<std::unique_ptr<ui::Menu>> mnMenus;
    std::vector<std::unique_ptr<ui::Menu>> mnComandos;

    ui::Image imgLogo{*this, "imgLogo", ui::Rect{240, 240, 480, 480}};
    ui::Label lbTitulo{*this, "lbTitulo", ui::Rect{900, 240, 9000, 405}, "Lumeno — gestão de apólices"};
    ui::Label lbLigacao{*this, "lbLigacao", ui::Rect{900, 720, 9000, 480}};
    ui::Label lbAjuda{*this, "lbAjuda", ui::Rect{900, 1320, 9000, 900}};
    ui::StatusBar StatusBar1{*this, "StatusBar1", ui::Rect{0, 6300, 10800, 375}};
    ui::Timer tmrPintado{*this, "tmrPintado", 0};

    // Shows the text, with the time, in the status line.
    void ShowStatus(const std::string& text);
    const std::string& StatusText() const;
    // Restores and raises the window and gives it the focus.
    void BringForward();
    // What a menu entry runs.
    void RunCommand(const DesktopCommand& command);
    // The components' commands; off while the session connects at the start.
    void SetCommandsEnabled(bool enabled);
    ui::Menu* CommandMenu(const std::string& name) const;
    // Runs work once the window's first frame is painted, or two seconds after the call when no
    // frame comes (a window started minimised): what holds the message loop a while at the start
    // must not keep a window the user already sees from being drawn. Works run in the order given.
    void AfterFirstPaint(std::function<void()> work);
    // Where the receipts import's file dialog starts (its own choice when empty).
    void SetImportFolder(std::string folder) { importFolder_ = std::move(folder); }

private:
    void Form_Resize();
    void Form_Paint();

    bool painted_ = false;
    std::vector<std::function<void()>> afterPaint_;

    HostSession& session_;
    std::string importFolder_;
};

} // namespace host
