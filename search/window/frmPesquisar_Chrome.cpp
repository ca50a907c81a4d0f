// The search window's own frame at work: moved by its title bar, sized by its borders, its window
// buttons, the toolbar commands on the title bar, the search and clear buttons of the criteria
// panel, and the hover effects, at most one shown at a time.
#include "search/window/frmPesquisar.h"

#include "platform/ui/Prompts.h"
#include "platform/ui/WindowSystem.h"
#include "search/component/Trap.h"
#include "search/window/frmPesquisar_Menus.h"

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";

// Shows or hides a control only when it is not so already.
void ShowIf(ui::Control& control, bool visible)
{
    if (control.Visible() != visible) control.SetVisible(visible);
}

} // namespace

std::vector<frmPesquisar::FrameEdge> frmPesquisar::FrameEdges()
{
    return {
        {&ButtonTop, ui::HTCAPTION},
        {&BorderLeft, ui::HTLEFT},
        {&BorderRight, ui::HTRIGHT},
        {&BorderTop, ui::HTTOP},
        {&BorderTopLeft, ui::HTTOPLEFT},
        {&BorderTopRight, ui::HTTOPRIGHT},
        {&BorderBottom, ui::HTBOTTOM},
        {&BorderBottomLeft, ui::HTBOTTOMLEFT},
        {&BorderBottomRight, ui::HTBOTTOMRIGHT},
    };
}

void frmPesquisar::Chrome_Wire()
{
    // Any button on the title bar or a border hands the move or size to the window system.
    for (const FrameEdge& edge : FrameEdges())
        edge.control->MouseDown = [this, code = edge.hitTest](int, int, double, double) { MoveOrSize(code); };
    ButtonTop.DblClick = [this] { ButtonTop_DblClick(); };
    // The title's icon and texts lie in front of the bar: taken there, the bar is what the user takes.
    for (ui::Control* title : std::initializer_list<ui::Control*>{&Image21, &Label9, &FXSoftware_Nome}) {
        title->MouseDown = [this](int, int, double, double) { MoveOrSize(ui::HTCAPTION); };
        title->DblClick = [this] { ButtonTop_DblClick(); };
    }
    ButtonMax.Click = [this] { ButtonMax_Click(); };
    ButtonMin.Click = [this] { ButtonMin_Click(); };
    ButtonClose.Click = [this] { ButtonClose_Click(); };

    FXSair.Click = [this] { FXSair_Click(); };
    FXSair_Icon.Click = [this] { FXSair_Click(); };
    FXOpcoes.Click = [this] { FXOpcoes_Click(); };
    FXOpcoes_Icon.Click = [this] { FXOpcoes_Click(); };
    FXRefrescar.Click = [this] { FXRefrescar_Click(); };
    FXRefrescar_Icon.Click = [this] {
        if (FXRefrescar.Enabled()) FXRefrescar_Click();
    };
    FXLimpar.Click = [this] { FXLimpar_Click(); };
    FXLimpar_Icon.Click = [this] {
        if (FXLimpar.Enabled()) FXLimpar_Click();
    };

    FXProcurar.MouseDown = [this](int, int, double, double) { FXProcurar_MouseDown(); };
    FXProcurar.MouseUp = [this](int, int, double, double) { ShowIf(FXProcurar_Click, false); };
    FXLimpar2.MouseDown = [this](int, int, double, double) { ShowIf(FXLimpar2_Click, true); };
    FXLimpar2.MouseUp = [this](int, int, double, double) { FXLimpar2_MouseUp(); };

    // The hover effect of each active element, and the neutral areas that clear them all.
    const std::pair<ui::Control*, const char*> hovers[] = {
        {&ButtonMin, "Image_Minimize_Over"},
        {&ButtonMax, "Image_Maximize_Over"},
        {&ButtonClose, "Image_Close_Over"},
        {&FXSair, "FXSair_Over"},
        {&FXSair_Icon, "FXSair_Over"},
        {&FXOpcoes, "FXOpcoes_Over"},
        {&FXOpcoes_Icon, "FXOpcoes_Over"},
        {&FXRefrescar, "FXRefrescar_Over"},
        {&FXLimpar, "FXLimpar_Over"},
        {&FXProcurar, "FXProcurar_Over"},
        {&FXLimpar2, "FXLimpar2_Over"},
        {&ButtonTop, ""},
        {&Image21, ""},
        {&Label9, ""},
        {&FXSoftware_Nome, ""},
        {&ImageTopLeft, ""},
        {&ImageTopRight, ""},
        {&FrameCombo, ""},
        {&FrameData, ""},
        {&FrameHora, ""},
        {&FrameNumber, ""},
        {&FrameTexto, ""},
        {&FrameYesNo, ""},
        {&FXLimpar2_Fundo, ""},
        {&List2, ""},
        {&ListView1_Bar_Fundo, ""},
    };
    for (const auto& [control, name] : hovers)
        control->MouseMove = [this, name = std::string(name)](int, int, double, double) {
            std::string except = name;
            GroundZero(except);
        };
    // The icons of a disabled command stay quiet.
    FXRefrescar_Icon.MouseMove = [this](int, int, double, double) {
        if (!FXRefrescar.Enabled()) return;
        std::string except = "FXRefrescar_Over";
        GroundZero(except);
    };
    FXLimpar_Icon.MouseMove = [this](int, int, double, double) {
        if (!FXLimpar.Enabled()) return;
        std::string except = "FXLimpar_Over";
        GroundZero(except);
    };
    MouseMove = [this](int, int, double, double) {
        std::string except;
        GroundZero(except);
    };
}

void frmPesquisar::MoveOrSize(int hitTest)
{
    ui::ReleaseCapture();
    ui::DoEvents();
    ui::SendNonClientButtonDown(*this, hitTest);
    ui::DoEvents();
}

void frmPesquisar::GroundZero(std::string& ExceptName)
{
    // 1.
    if (!Visible()) return;
    // 2.
    const std::pair<ui::Control*, const char*> always[] = {
        {&Image_Minimize_Over, "Image_Minimize_Over"},
        {&Image_Maximize_Over, "Image_Maximize_Over"},
        {&Image_Close_Over, "Image_Close_Over"},
        {&FXProcurar_Over, "FXProcurar_Over"},
    };
    for (const auto& [effect, name] : always)
        ShowIf(*effect, ExceptName == name);
    // 3. The underline of a disabled label is left as it is.
    const std::tuple<ui::Control*, ui::Label*, const char*> underlines[] = {
        {&FXSair_Over, &FXSair, "FXSair_Over"},
        {&FXOpcoes_Over, &FXOpcoes, "FXOpcoes_Over"},
        {&FXRefrescar_Over, &FXRefrescar, "FXRefrescar_Over"},
        {&FXLimpar_Over, &FXLimpar, "FXLimpar_Over"},
    };
    for (const auto& [effect, label, name] : underlines)
        if (label->Enabled()) ShowIf(*effect, ExceptName == name);
    // 4.
    if (FXLimpar2.Visible()) ShowIf(FXLimpar2_Over, ExceptName == "FXLimpar2_Over");
    // 5. The design element alone is never shown.
    if (ListView1_Over.Count() >= 2)
        for (ui::Image* picture : ListView1_Over.Elements())
            ShowIf(*picture, ExceptName == "ListView1_Over_" + std::to_string(picture->Index()));
}

void frmPesquisar::ButtonTop_DblClick() { ButtonMax_Click(); }

void frmPesquisar::ButtonMax_Click()
{
    SetWindowState(WindowState() == ui::vbMaximized ? ui::vbNormal : ui::vbMaximized);
}

void frmPesquisar::ButtonMin_Click() { SetWindowState(ui::vbMinimized); }

void frmPesquisar::ButtonClose_Click() { ui::Unload(*this); }

void frmPesquisar::FXSair_Click() { Command2_Click(); }

void frmPesquisar::FXOpcoes_Click()
{
    Trap(FormName, "FXOpcoes_Click", [&] { PopupMenu(Menus->mnO); });
}

void frmPesquisar::FXRefrescar_Click()
{
    Trap(FormName, "FXRefrescar_Click", [&] {
        if (!Command8.Enabled()) return;
        FXRefrescar.SetEnabled(false);
        Command8_Click();
        FXRefrescar.SetEnabled(true);
    });
}

void frmPesquisar::FXLimpar_Click()
{
    Trap(FormName, "FXLimpar_Click", [&] {
        if (!Command3.Enabled()) return;
        // Stays disabled until a criterion enables it again.
        FXLimpar.SetEnabled(false);
        Command3_Click();
    });
}

void frmPesquisar::FXProcurar_MouseDown()
{
    ShowIf(FXProcurar_Click, true);
    // The search runs on the press, listing at once whatever the options say.
    if (!Command10.Enabled()) return;
    ForceList = true;
    Command10_Click();
}

void frmPesquisar::FXLimpar2_MouseUp()
{
    // The clear runs on the release.
    FXLimpar_Click();
    ui::DoEvents();
    ShowIf(FXLimpar2_Click, false);
}

} // namespace search
