// A narrow combo drops its list down as wide as its widest entry, or as the width chosen for it.
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/Driver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <gtest/gtest.h>

using ui::detail::Bridge;

TEST(ComboPopup, TheListDropsDownAsWideAsItsWidestEntryOrTheChosenWidth)
{
    ui::Form form("frmTeste", "Teste", ui::Rect{0, 0, 9000, 4500});
    ui::ComboBox combo(form, "FXModo_Pag_id", ui::Rect{120, 120, 1400, 315}, ui::vbComboDropdownList);
    combo.AddItem("Débito directo");
    combo.AddItem("Referência para pagamento");
    form.Show();
    ui::testkit::ProcessEvents(20);
    auto* q = qobject_cast<QComboBox*>(Bridge::WidgetOf(combo));
    ASSERT_TRUE(q);

    combo.ShowDropDown(true);
    ui::testkit::ProcessEvents(20);
    ASSERT_TRUE(combo.DroppedDown());
    const int widest = QFontMetrics(q->view()->font()).horizontalAdvance("Referência para pagamento");
    EXPECT_GT(widest, q->width()) << "the box itself is narrower than the entry";
    EXPECT_GE(q->view()->width(), widest);
    combo.ShowDropDown(false);
    ui::testkit::ProcessEvents(20);

    combo.SetDropDownWidth(6000);
    combo.ShowDropDown(true);
    ui::testkit::ProcessEvents(20);
    EXPECT_GE(q->view()->width(), 400);
    combo.ShowDropDown(false);
    ui::testkit::ProcessEvents(20);
}
