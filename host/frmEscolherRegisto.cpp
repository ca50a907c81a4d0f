#include "host/frmEscolherRegisto.h"

namespace host {

frmEscolherRegisto::frmEscolherRegisto(const std::string& title, const std::string& texto,
                                       const std::vector<FoundRecord>& records)
    : ui::Form("frmEscolherRegisto", title, ui::Rect{0, 0, 10200, 4260}), records_(records)
{
    SetBorderStyle(3);
    lbTexto.SetCaption("«" + texto + "» corresponde a " + std::to_string(records.size()) +
                       " registos. Escolha o que pretende abrir:");
    for (std::size_t i = 0; i < records_.size(); ++i)
        lstRegistos.AddItem(records_[i].description.empty() ? "Registo " + std::to_string(records_[i].key)
                                                            : records_[i].description);
    lstRegistos.SetListIndex(0);
    cmdAbrir.SetDefault(true);
    cmdCancelar.SetCancel(true);
    cmdAbrir.Click = [this] { cmdAbrir_Click(); };
    lstRegistos.DblClick = [this] { cmdAbrir_Click(); };
    cmdCancelar.Click = [this] { ui::Unload(*this); };
}

void frmEscolherRegisto::cmdAbrir_Click()
{
    const int index = lstRegistos.ListIndex();
    if (index < 0 || index >= int(records_.size())) return;
    Chosen = records_[std::size_t(index)].key;
    ui::Unload(*this);
}

std::int32_t frmEscolherRegisto::Choose(const std::string& title, const std::string& texto,
                                        const std::vector<FoundRecord>& records, ui::Form* owner)
{
    auto window = std::make_shared<frmEscolherRegisto>(title, texto, records);
    window->Show(ui::vbModal, owner);
    return window->Chosen;
}

} // namespace host
