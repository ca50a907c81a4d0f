#pragma once
// The legend of the receipt-state pictures of the policy window's receipt lists: each picture beside
// what it means. The policy window fills the pictures and stays disabled while the legend is open.
#include "platform/core/Variant.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <memory>

namespace policies {

class frmLegenda : public ui::Form
{
public:
    frmLegenda();

    // The policy window that opened the legend; told with Reactivate(5) when it closes.
    core::Variant OwnerForm;

    ui::Frame Frame1{*this, "Frame1", ui::Rect{180, 180, 9555, 7305}};
    // Picture k of the opener's list goes into Image(k - 1); Label(k - 1) beside it says what it means.
    ui::ControlArray<ui::Image> Image{"Image"};
    ui::ControlArray<ui::Label> Label{"Label"};

    void Fechar();

    // Where picture k (1 to 25) and its caption stand.
    struct Entry
    {
        const char* caption;
        bool right; // second column
        double top;
    };
    static const Entry& EntryOf(int k);

private:
    void Form_Unload(int& cancel);
    std::shared_ptr<frmLegenda> self_;
};

} // namespace policies
