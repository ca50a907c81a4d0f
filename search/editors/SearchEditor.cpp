#include "search/editors/SearchEditor.h"

#include "platform/core/Errors.h"
#include "search/window/frmPesquisar.h"

namespace search {

SearchEditor::SearchEditor(std::string name, std::string caption, const ui::Rect& rect)
    : ModelessWindow(std::move(name), std::move(caption), rect)
{
}

frmPesquisar& SearchEditor::Window() const
{
    std::shared_ptr<frmPesquisar> window =
        MainClass.IsObject() && !MainClass.IsNothing() ? MainClass.ObjectAs<frmPesquisar>() : nullptr;
    if (!window) core::Raise(core::errObjectVariableNotSet);
    return *window;
}

} // namespace search
