#include "common/modTreeView.h"

#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"

#include <gtest/gtest.h>

using namespace modTreeView;

namespace {

struct frmCoberturas : ui::Form
{
    frmCoberturas() : Form("frmCoberturas", "Coberturas", ui::Rect{0, 0, 6000, 6000})
    {
        Tree.SetCheckboxes(true);
        auto& n = Tree.Nodes();
        n.Add("A", "Responsabilidade civil");
        n.Add("B", "Danos próprios");
        n.Add("C", "Assistência");
        n.Add("B", ui::tvwChild, "B1", "Choque");
        n.Add("B", ui::tvwChild, "B2", "Incêndio");
        n.Add("B", ui::tvwChild, "B3", "Furto");
        n.Add("B3", ui::tvwChild, "B3a", "Furto parcial");
        // Added last, shown first.
        n.Add(static_cast<ui::Node*>(nullptr), ui::tvwFirst, "Z", "Ocupantes");
    }
    ui::TreeView Tree{*this, "Tree", ui::Rect{0, 0, 5000, 5000}};
    ui::TreeView Vazia{*this, "Vazia", ui::Rect{0, 0, 5000, 5000}};
};

} // namespace

TEST(GetNodeHandle, ReachesEachNodeByItsPositionsFromTheTop)
{
    frmCoberturas form;
    for (const char* key : {"Z", "A", "B", "C", "B1", "B2", "B3", "B3a"}) {
        ui::Node& node = form.Tree.Nodes()(key);
        EXPECT_EQ(GetNodeHandle(form.Tree, node), &node) << key;
    }
    EXPECT_EQ(GetNextItem(form.Tree, nullptr, TVGN_ROOT), &form.Tree.Nodes()("Z"));
    EXPECT_EQ(GetNextItem(form.Tree, &form.Tree.Nodes()("B"), TVGN_CHILD), &form.Tree.Nodes()("B1"));
    EXPECT_EQ(GetNextItem(form.Tree, &form.Tree.Nodes()("C"), TVGN_NEXT), nullptr);
    EXPECT_EQ(GetNodeHandle(form.Vazia, form.Tree.Nodes()("B2")), nullptr);
}

TEST(HideNodeCheckBox, HidesOnceAndAgainSaysTrue)
{
    frmCoberturas form;
    ui::Node* item = GetNodeHandle(form.Tree, form.Tree.Nodes()("B2"));
    EXPECT_TRUE(HideNodeCheckBox(form.Tree, item));
    EXPECT_FALSE(form.Tree.Nodes()("B2").CheckBoxVisible());
    EXPECT_TRUE(HideNodeCheckBox(form.Tree, item));
    EXPECT_TRUE(form.Tree.Nodes()("B1").CheckBoxVisible());
    EXPECT_FALSE(HideNodeCheckBox(form.Tree, nullptr));
}
