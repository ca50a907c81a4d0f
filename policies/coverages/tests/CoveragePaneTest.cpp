// The coverage detail pane of the policy window, shown for each kind of node of the fixture tree.
#include "policies/coverages/tests/CoverageFixture.h"

#include "common/modControls.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace policies;
using namespace coverage_testing;
using core::Variant;

namespace {

constexpr long Locked = static_cast<long>(0x8000000F);
constexpr long Open = static_cast<long>(0x80000005);

class Pane : public Coverages
{
public:
    void Show(const std::string& key)
    {
        long index = Node(key).Index();
        window->ShowDetalhesCobertura(index);
    }
    // "-" hidden; "L" or "E" a locked or editable visible box, followed by its text.
    static std::string State(const ui::TextBox& box)
    {
        if (!box.Visible()) return "-";
        const bool locked = box.Locked();
        EXPECT_EQ(long(box.BackColor()), locked ? Locked : Open) << box.Name();
        return (locked ? "L" : "E") + box.Text();
    }
};

TEST_F(Pane, EachKindOfCoverageShowsItsCaptionLinesAndLocks)
{
    Load();
    const std::string own = "#" + std::to_string(ownCoverage), group = "#" + std::to_string(ownGroup);
    const struct
    {
        std::string key;
        std::function<void(Pane&)> setup;
        std::string kind, valueCaption, valor, texto, taxa, copagamento, premio, obs;
        bool selected;
        long colour; // -1: left as the tree drew it
    } cases[] = {
        {"#1", nullptr, "Cobertura Principal.", "", "-", "-", "L0,00 %", "-", "-", "-", false, -1},
        {"#2", nullptr, "Cobertura obrigatória.", "Capital:", "E0,00", "-", "E0,00 %", "-", "-", "E", true, ButtonText},
        {"#3", nullptr, "Propriedade.", "Capital:", "L0,00", "-", "L0,00 %", "-", "-", "L", false, Shadow},
        {"#11", nullptr, "Propriedade.", "Capital:", "E0,00", "-", "L0,00 %", "-", "-", "L", false, Shadow},
        // A property coverage whose parent is not in the tree.
        {"#11", [](Pane& p) { p.Item("#11").SetSubItems(7, "999"); }, "Propriedade.", "Capital:", "L0,00", "-",
         "L0,00 %", "-", "-", "L", false, Shadow},
        {"#4", nullptr, "Cobertura facultativa.", "Capital:", "L", "-", "L0,00 %", "-", "-", "L", false, Shadow},
        {"#6", nullptr, "Cobertura facultativa.", "Detalhes:", "-", "L", "L0,00 %", "-", "-", "L", false, Shadow},
        {"#7", nullptr, "Cobertura facultativa.", "", "-", "-", "L0,00 %", "-", "-", "L", false, Shadow},
        {"#7", [](Pane& p) { p.Node("#7").SetChecked(true); }, "Cobertura facultativa.", "", "-", "-", "E0,00 %", "-",
         "-", "E", true, ButtonText},
        // The orphan group's item has no sub-items 9 to 13.
        {"#ORFAO", nullptr, "Cobertura Principal.", "", "-", "-", "-", "-", "-", "-", false, Shadow},
        {group, nullptr, "Cobertura Principal.", "", "-", "-", "-", "-", "-", "-", false, -1},
        // A group whose flags allow a value and notes still shows neither.
        {"#10", [](Pane& p) { p.Item("#10").SetSubItems(2, "1"); }, "Cobertura Principal.", "", "-", "-", "L0,00 %",
         "-", "-", "-", false, Shadow},
        {own, nullptr, "Cobertura facultativa.", "Capital:", "L0,00", "-", "-", "-", "-", "L", false, Shadow},
        // Rate flags that hide the line; a rate that is no number; amounts shown exactly.
        {"#2", [](Pane& p) { p.Item("#2").SetSubItems(9, "0"); }, "Cobertura obrigatória.", "Capital:", "E0,00", "-",
         "-", "-", "-", "E", true, ButtonText},
        {"#2", [](Pane& p) { p.Item("#2").SetSubItems(9, ""); }, "Cobertura obrigatória.", "Capital:", "E0,00", "-",
         "-", "-", "-", "E", true, ButtonText},
        {"#2", [](Pane& p) { p.Item("#2").SetSubItems(9, "  "); }, "Cobertura obrigatória.", "Capital:", "E0,00", "-",
         "-", "-", "-", "E", true, ButtonText},
        {"#2",
         [](Pane& p) {
             ui::ListItem& item = p.Item("#2");
             item.SetSubItemTag(9, "abc");
             item.SetSubItems(11, "  1");
             item.SetSubItemTag(11, "2,5");
             item.SetSubItems(12, "1");
             item.SetSubItemTag(12, "1234567,89");
             item.SetSubItemTag(13, "linha 1\r\nlinha 2");
         },
         "Cobertura obrigatória.", "Capital:", "E0,00", "-", "E0,00 %", "E€ 2,50", "E€ 1.234.567,89",
         "Elinha 1\r\nlinha 2", true, ButtonText},
    };
    bool changed = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + c.kind + " " + c.taxa);
        Load();
        if (c.setup) c.setup(*this);
        // The rate box holds a stale value that a hidden line must not keep.
        modControls::SetControlValue(window->FXTaxa, Variant(0.5), modControls::cftPercent);
        changed = !changed;
        window->SetCobert_Changed(changed);
        window->TreeView1.SetSelectedItem(nullptr);
        const long before = long(Node(c.key).ForeColor());
        Show(c.key);
        EXPECT_EQ(window->Cobert_Changed(), changed);
        EXPECT_FALSE(window->Recibos.ShowInProgress);
        EXPECT_TRUE(window->Frame12.Visible());
        EXPECT_EQ(window->CoberturaIndex, Node(c.key).Index());
        EXPECT_EQ(window->FXTipo.Caption(), c.kind);
        EXPECT_EQ(window->FXCodigo.Caption(), Item(c.key).Tag());
        EXPECT_EQ(window->FXdescrit.Caption(), Item(c.key).Text());
        EXPECT_EQ(window->LabelValor.Visible(), !c.valueCaption.empty());
        if (!c.valueCaption.empty()) {
            EXPECT_EQ(window->LabelValor.Caption(), c.valueCaption);
        }
        EXPECT_EQ(State(window->FXValor), c.valor);
        EXPECT_EQ(State(window->FXTexto), c.texto);
        if (window->FXValor.Visible()) {
            EXPECT_EQ(window->FXValor.Tag(), std::to_string(Node(c.key).Index()));
        }
        if (window->FXTexto.Visible()) {
            EXPECT_EQ(window->FXTexto.Tag(), std::to_string(Node(c.key).Index()));
        }
        const std::string taxa = State(window->FXTaxa);
        EXPECT_EQ(taxa == "-" ? "-" : taxa, c.taxa);
        if (taxa == "-") {
            EXPECT_EQ(window->FXTaxa.Tag(), "");
        }
        EXPECT_EQ(window->FXTaxa_Label.Visible(), c.taxa != "-");
        EXPECT_EQ(State(window->FXFranquia), c.key == own ? "L0,00 %" : "-");
        EXPECT_EQ(State(window->FXCopagamento), c.copagamento == "-" ? "-" : c.copagamento);
        EXPECT_EQ(window->FXCopagamento_Label2.Visible(), c.copagamento != "-");
        EXPECT_EQ(State(window->FXPremio_Fixo), c.premio == "-" ? "-" : c.premio);
        const std::string obs = State(window->FXObs);
        EXPECT_EQ(obs[0] == '-' ? std::string("-") : obs, c.obs);
        EXPECT_EQ(window->FXObs_Label.Visible(), c.obs != "-");
        EXPECT_EQ(window->TreeView1.SelectedItem() == &Node(c.key), c.selected);
        EXPECT_EQ(long(Node(c.key).ForeColor()), c.colour == -1 ? before : c.colour);
    }
    EXPECT_EQ(window->FXPremio_Fixo.Tag(), "1234567,89");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Pane, AShowThatFailsHalfwayLeavesLaterEditsMarked)
{
    Load();
    // The tree has one node more than the list: the last node's show fails once the pane is filling.
    const int last = window->TreeView1.Nodes().Count();
    window->ListView2.ListItems().Remove(last);
    long index = last;
    window->ShowDetalhesCobertura(index);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "ShowDetalhesCobertura");
    EXPECT_EQ(window->CoberturaIndex, last);
    EXPECT_FALSE(window->Recibos.ShowInProgress);
    window->SetCobert_Changed(true);
    EXPECT_TRUE(window->Cobert_Changed());
}

} // namespace
