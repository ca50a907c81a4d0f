// The layout check reads a shown window as a reader would: what it reports on small windows made
// for each fault, and what it leaves alone.
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

struct frmVerificar : Form
{
    frmVerificar() : Form("frmVerificar", "Verificação", Rect{0, 0, 9000, 4000}) {}
};

struct Rows : ListRowSource
{
    int RowCount() const override { return 1; }
    std::string Key(int) const override { return "#1"; }
    std::string Text(int, int column) const override { return column == 0 ? "1" : "€ 1,00"; }
    int Find(const std::string& key) const override { return key == "#1" ? 1 : 0; }
    void RemoveRow(int) override {}
};

// The faults that name what.
int Naming(const std::vector<std::string>& faults, const std::string& what)
{
    int n = 0;
    for (const std::string& f : faults)
        n += f.find(what) != std::string::npos;
    return n;
}

} // namespace

TEST(LayoutCheck, ColumnHeadersOfListsAndTablesAreMeasuredWhateverTheirAlignment)
{
    testkit::PromptScript script;
    const struct
    {
        bool ownerData;
        int alignment;
        double width;
        bool cut;
    } cases[] = {
        {false, lvwColumnRight, 600, true}, {true, lvwColumnRight, 600, true}, {true, lvwColumnLeft, 600, true},
        {true, lvwColumnCenter, 600, true}, {true, lvwColumnRight, 2400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ownerData) + " " + std::to_string(c.alignment) + " " + std::to_string(c.width));
        frmVerificar form;
        ListView list(form, "ListView1", Rect{120, 120, 6000, 2000});
        list.SetView(lvwReport);
        list.ColumnHeaders().Add(-1, "", "Nº", 900);
        list.ColumnHeaders().Add(-1, "", "Prémio Comercial", c.width, c.alignment);
        Rows rows;
        if (c.ownerData)
            list.SetRowSource(&rows);
        else
            list.ListItems().Add(-1, "#1", "1").SetSubItems(1, "€ 1,00");
        form.Show();
        const auto faults = testkit::LayoutFaults(form, {});
        EXPECT_EQ(Naming(faults, "column header \"Prémio Comercial\""), c.cut ? 1 : 0) << testing::PrintToString(faults);
        Unload(form);
    }
}

TEST(LayoutCheck, ACaptionShortenedOnPurposeIsCutWhenItsLineHadRoomForTheWhole)
{
    testkit::PromptScript script;
    const std::string title = "Apólice Anulada (Não está em vigor), MR-2024-004512";
    const struct
    {
        bool neighbour;   // the holder's name follows on the same line, in a box from 3300 twips
        int alignment;    // of the name in its box
        bool cut;
    } cases[] = {
        {false, vbLeftJustify, true},  // the line is free to the window's edge
        {true, vbRightJustify, true},  // the name's box starts close, its text far to the right
        {true, vbLeftJustify, false},  // the name starts where the title is shortened
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.neighbour) + " " + std::to_string(c.alignment));
        frmVerificar form;
        Label label(form, "Descrit2", Rect{120, 120, 3000, 330}, title);
        label.SetEllipsis(true);
        std::unique_ptr<Label> holder;
        if (c.neighbour) {
            holder = std::make_unique<Label>(form, "Descrit1", Rect{3300, 120, 5400, 330}, "Sr. Costa");
            holder->SetBackStyle(0);
            holder->SetAlignment(c.alignment);
        }
        form.Show();
        ASSERT_NE(label.ShownText(), title) << "the title is shortened";
        const auto faults = testkit::LayoutFaults(form, {});
        EXPECT_EQ(Naming(faults, "caption shortened with room left"), c.cut ? 1 : 0) << testing::PrintToString(faults);
        Unload(form);
    }
}

TEST(LayoutCheck, AnOpaqueCaptionStackedOverAnothersTextCoversIt)
{
    testkit::PromptScript script;
    for (const int backStyle : {1, 0}) {
        SCOPED_TRACE(backStyle);
        frmVerificar form;
        Label under(form, "Label1", Rect{120, 120, 6000, 300}, "Um título que corre por baixo do nome");
        Label over(form, "Label2", Rect{1500, 120, 6000, 300}, "Nome");
        under.SetBackStyle(0);
        over.SetBackStyle(backStyle);
        over.SetAlignment(vbRightJustify);
        form.Show();
        const auto faults = testkit::LayoutFaults(form, {});
        EXPECT_EQ(Naming(faults, "overlaps"), backStyle ? 1 : 0) << testing::PrintToString(faults);
        Unload(form);
    }
}

TEST(LayoutCheck, AStatusPanelShortensALongTextAndKeepsItWholeInItsTip)
{
    testkit::PromptScript script;
    frmVerificar form;
    StatusBar bar(form, "StatusBar1", Rect{0, 3000, 8000, 330});
    Panel& state = bar.AddPanel(-1, "estado", "Pronto.");
    state.SetWidth(5400);
    form.Show();
    EXPECT_EQ(state.ShownText(), "Pronto.");
    EXPECT_EQ(Naming(testkit::LayoutFaults(form, {}), "StatusBar1"), 0);
    const std::string note = "As mensagens enviadas ficam em /tmp/Correio (servidor de email da demonstração iniciado "
                             "em localhost:2525).";
    state.SetText(note);
    EXPECT_TRUE(state.ShownText().starts_with("As mensagens enviadas ficam em /tmp/Correio")) << state.ShownText();
    EXPECT_TRUE(state.ShownText().ends_with("…")) << state.ShownText();
    EXPECT_EQ(state.Text(), note);
    EXPECT_EQ(Naming(testkit::LayoutFaults(form, {}), "StatusBar1"), 0);
    Unload(form);
}
