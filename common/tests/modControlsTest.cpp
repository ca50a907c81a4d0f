#include "common/modControls.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Locale.h"
#include "platform/core/Strings.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

using namespace core;
using namespace modControls;
using ui::Rect;

namespace {

DateTime At(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0)
{
    return DateTime(DateSerial(y, m, d).Serial() + TimeSerial(hh, nn, ss).Serial());
}

const char* const invalidDate = "O valor que introduziu não é uma data válida.";

struct frmCampos : ui::Form
{
    frmCampos() : Form("frmCampos", "Campos", Rect{0, 0, 9000, 7000})
    {
        FXData.SetFormat("dd-mm-yyyy");
        for (auto* combo : {&FXSeguradora, &FXRamo, &FXProduto}) {
            combo->AddItem("Lisboa");
            combo->SetItemData(combo->NewIndex(), 11);
            combo->AddItem("Porto");
            combo->SetItemData(combo->NewIndex(), 12);
            combo->AddItem("Faro");
            combo->SetItemData(combo->NewIndex(), 13);
        }
        FXAgentes.AddItem("Ana");
        FXAgentes.SetItemData(0, 7);
        FXAgentes.AddItem("Rui");
        FXAgentes.SetItemData(1, 8);
        tbDoc.Buttons().Add(-1, "doc", "Documento");
    }
    ui::TextBox FXPremio{*this, "FXPremio", Rect{120, 120, 1500, 315}};
    ui::TextBox FXOutro{*this, "FXOutro", Rect{1800, 120, 1500, 315}};
    ui::Label LbTotal{*this, "LbTotal", Rect{120, 500, 1500, 255}};
    ui::MaskEdBox FXData{*this, "FXData", Rect{120, 900, 1500, 315}, "##-##-####"};
    ui::MaskEdBox FXLivre{*this, "FXLivre", Rect{1800, 900, 1500, 315}};
    ui::ComboBox FXSeguradora{*this, "FXSeguradora", Rect{120, 1300, 2000, 315}, ui::vbComboDropdownList};
    ui::ComboBox FXRamo{*this, "FXRamo", Rect{120, 1700, 2000, 315}, ui::vbComboDropdown};
    ui::ComboBox FXProduto{*this, "FXProduto", Rect{120, 2100, 2000, 315}, ui::vbComboSimple};
    ui::ListBox FXAgentes{*this, "FXAgentes", Rect{120, 2500, 2000, 900}};
    ui::CheckBox FXActivo{*this, "FXActivo", Rect{120, 3500, 1500, 255}, "Activo"};
    ui::OptionButton FXOpcao{*this, "FXOpcao", Rect{1800, 3500, 1500, 255}, "Opção"};
    ui::DTPicker FXInicio{*this, "FXInicio", Rect{120, 3900, 1500, 315}};
    ui::MonthView FXMes{*this, "FXMes", Rect{120, 4300, 3000, 2000}};
    ui::Toolbar tbDoc{*this, "tbDoc", Rect{3500, 3900, 1500, 400}};
    ui::Frame Frame1{*this, "Frame1", Rect{5000, 120, 2000, 2000}, "Outros"};
    ui::ListView lvLista{*this, "lvLista", Rect{5000, 2300, 3000, 2000}};
};

struct ModControls : ::testing::Test
{
    ui::testkit::PromptScript script;
    frmCampos form;
};

} // namespace

TEST_F(ModControls, TextBoxLoadsEachCodeShowsItsEditFormAndReadsBackAsSQL)
{
    const struct
    {
        ControlFieldType code;
        Variant value;
        const char* text;
        const char* tag;
        const char* sql;
        const char* editText;
    } cases[] = {
        {cftGeneral, Variant("O'Neil"), "O'Neil", "", "'O' + CHAR(39) + 'Neil'", "O'Neil"},
        {cftGeneral, Variant(12.5), "12,5", "12,5", "12.5", "12,5"},
        {cftDate, Variant(At(2015, 3, 7)), "07-03-2015", "", "CONVERT(DATETIME,'2015-03-07 00:00:00',102)",
         "07-03-2015"},
        {cftDate, Variant("sem data"), "sem data", "", "null", "sem data"},
        {cftDateTime, Variant(At(2015, 3, 7, 14, 5, 9)), "07-03-2015 14:05:09", "",
         "CONVERT(DATETIME,'2015-03-07 14:05:09',102)", "07-03-2015 14:05:09"},
        {cftAmount, Variant(-234.5), "- 234,50", "-234,5", "-234.5", "-234,5"},
        {cftAmount, Variant(1234.5), "1.234,50", "1234,5", "1234.5", "1234,5"},
        {cftText, Variant("  abc "), "  abc ", "", "'abc'", "  abc "},
        {cftEuro, Variant(1234.5), "€ 1.234,50", "1234,5", "1234.5", "1234,5"},
        {cftEuro, Variant(-1234.5), "€ -1.234,50", "-1234,5", "-1234.5", "-1234,5"},
        {cftPercent, Variant(0.125), "12,50 %", "0,125", "0.125", "12,5"},
        {cftWholeNumber, Variant(2.5), "2", "2,5", "2.5", "2"},
        {cftWholeNumber, Variant(3.5), "4", "3,5", "3.5", "4"},
        {cftEuro3, Variant(1234.56789), "€ 1.234,568", "1234,56789", "1234.56789", "1234,568"},
        {cftNumber3, Variant(-1234.5), "- 1.234,500", "-1234,5", "-1234.5", "-1234,5"},
        {cftEuro4, Variant(1.23456), "€ 1,2346", "1,23456", "1.23456", "1,2346"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.value.ToDebugString());
        form.FXPremio.SetTag("");
        SetControlValue(form.FXPremio, c.value, c.code);
        EXPECT_EQ(form.FXPremio.Text(), c.text);
        EXPECT_EQ(form.FXPremio.Tag(), c.tag);
        EXPECT_EQ(GetControlSQLValue(form.FXPremio, c.code), c.sql);

        ControlGotFocus(form.FXPremio, c.code);
        EXPECT_EQ(form.FXPremio.Text(), c.editText);
        const bool selects = c.code != cftGeneral && c.code != cftDateTime;
        EXPECT_EQ(form.FXPremio.SelLength(), selects ? Len(c.editText) : 0);
        form.FXPremio.SetSelLength(0);
    }
}

TEST_F(ModControls, NullEmptiesTextAndTagOfEveryCodeAndReadsAsNull)
{
    for (ControlFieldType code = cftGeneral; code <= cftEuro4; ++code) {
        SetControlValue(form.FXPremio, Variant(12.5), cftAmount);
        SetControlValue(form.FXPremio, Null, code);
        EXPECT_EQ(form.FXPremio.Text(), "") << code;
        EXPECT_EQ(form.FXPremio.Tag(), "") << code;
        EXPECT_EQ(GetControlSQLValue(form.FXPremio, code), "null") << code;
    }
    // An empty text is null whatever the raw value says.
    form.FXPremio.SetTag("12,5");
    EXPECT_EQ(GetControlSQLValue(form.FXPremio, cftAmount), "null");
}

TEST_F(ModControls, AnEmptyNumericFieldEntersEmpty)
{
    form.FXPremio.SetText("lixo");
    form.FXPremio.SetTag("");
    ControlGotFocus(form.FXPremio, cftAmount);
    EXPECT_EQ(form.FXPremio.Text(), "");
}

TEST_F(ModControls, WhatTheUserTypedBecomesTheRawValueAndTheDisplayOnLeaving)
{
    const struct
    {
        ControlFieldType code;
        const char* typed;
        const char* text;
        const char* tag;
        const char* sql;
    } cases[] = {
        {cftAmount, "1.5", "1,50", "1,5", "1.5"},
        {cftAmount, "abc", "0,00", "0", "0"},
        {cftAmount, "-234,5", "-234,50", "-234,5", "-234.5"},
        // Typed as the field shows it: the thousands point is grouping, not a second decimal sign.
        {cftAmount, "1.234,5", "1.234,50", "1234,5", "1234.5"},
        {cftEuro, "-1.234.567,25", "€ -1.234.567,25", "-1234567,25", "-1234567.25"},
        {cftEuro, "1234,5", "€ 1.234,50", "1234,5", "1234.5"},
        {cftEuro, "-3", "€ -3,00", "-3", "-3"},
        {cftPercent, "15", "15,00 %", "0,15", "0.15"},
        {cftPercent, "x", "0,00 %", "0", "0"},
        // A rate typed with a point is the same rate, never a grouped 35.
        {cftPercent, "3,5", "3,50 %", "0,035", "0.035"},
        {cftPercent, "3.5", "3,50 %", "0,035", "0.035"},
        {cftPercent, "12", "12,00 %", "0,12", "0.12"},
        {cftWholeNumber, "2,5", "2", "2", "2"},
        {cftWholeNumber, "3,5", "4", "4", "4"},
        {cftWholeNumber, "1.234,5", "1234", "1234", "1234"},
        {cftEuro3, "1,25", "€ 1,250", "1,25", "1.25"},
        {cftNumber3, "-2,5", "-2,500", "-2,5", "-2.5"},
        {cftEuro4, "3", "€ 3,0000", "3", "3"},
        {cftText, "texto", "texto", "", "'texto'"},
        {cftDate, "07-03-2015", "07-03-2015", "velho", "CONVERT(DATETIME,'2015-03-07 00:00:00',102)"},
        {cftGeneral, "livre", "livre", "velho", "'livre'"},
        {cftAmount, "", "", "velho", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.typed);
        form.FXPremio.SetTag("velho");
        form.FXPremio.SetText(c.typed);
        ControlLostFocus(form.FXPremio, c.code);
        EXPECT_EQ(form.FXPremio.Text(), c.text);
        EXPECT_EQ(form.FXPremio.Tag(), c.tag);
        EXPECT_EQ(GetControlSQLValue(form.FXPremio, c.code), c.sql);
    }
}

TEST_F(ModControls, LeavingTakesEitherDecimalSignUnderAPointLocale)
{
    LocaleInfo english;
    english.decimal = ".";
    english.thousands = ",";
    ScopedLocale locale(english);
    form.FXPremio.SetText("1,5");
    ControlLostFocus(form.FXPremio, cftAmount);
    EXPECT_EQ(form.FXPremio.Tag(), "1.5");
    EXPECT_EQ(form.FXPremio.Text(), "1.50");
    EXPECT_EQ(GetControlSQLValue(form.FXPremio, cftAmount), "1.5");
    form.FXPremio.SetText("1,234.5");
    ControlLostFocus(form.FXPremio, cftAmount);
    EXPECT_EQ(form.FXPremio.Tag(), "1234.5");
    EXPECT_EQ(GetControlSQLValue(form.FXPremio, cftAmount), "1234.5");
}

TEST_F(ModControls, AWholeNumberThatCannotBeConvertedShowsTheErrorAndKeepsTheField)
{
    form.FXPremio.SetTag("7");
    form.FXPremio.SetText("3000000000");
    script.AnswerMsgBox(ui::vbOK);
    ControlLostFocus(form.FXPremio, cftWholeNumber);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(form.FXPremio.Text(), "3000000000");
    EXPECT_EQ(form.FXPremio.Tag(), "7");
}

TEST_F(ModControls, FocusEventsOfAShownWindowSwitchBetweenDisplayAndEditForms)
{
    form.FXPremio.GotFocus = [&] { ControlGotFocus(form.FXPremio, cftPercent); };
    form.FXPremio.LostFocus = [&] { ControlLostFocus(form.FXPremio, cftPercent); };
    form.Show();
    ui::testkit::FocusTo(form.FXOutro);
    SetControlValue(form.FXPremio, Variant(0.125), cftPercent);
    EXPECT_EQ(form.FXPremio.Text(), "12,50 %");
    ui::testkit::FocusTo(form.FXPremio);
    EXPECT_EQ(form.FXPremio.Text(), "12,5");
    ui::testkit::Type(form.FXPremio, "15");
    ui::testkit::FocusTo(form.FXOutro);
    EXPECT_EQ(form.FXPremio.Text(), "15,00 %");
    EXPECT_EQ(form.FXPremio.Tag(), "0,15");
    EXPECT_EQ(GetControlSQLValue(form.FXPremio, cftPercent), "0.15");
}

TEST_F(ModControls, LabelLoadsEachCodeIntoItsCaption)
{
    const struct
    {
        ControlFieldType code;
        Variant value;
        const char* caption;
        const char* tag;
        const char* sql;
    } cases[] = {
        {cftGeneral, Variant("abc"), "abc", "", "'abc'"},
        {cftGeneral, Variant(12.5), "12,5", "12,5", "12.5"},
        {cftDate, Variant(At(2015, 3, 7)), "07-03-2015", "", "CONVERT(DATETIME,'2015-03-07 00:00:00',102)"},
        {cftDateTime, Variant(At(2015, 3, 7, 8, 0, 1)), "07-03-2015 08:00:01", "",
         "CONVERT(DATETIME,'2015-03-07 08:00:01',102)"},
        {cftAmount, Variant(-234.5), "- 234,50", "-234,5", "-234.5"},
        {cftText, Variant("abc"), "abc", "", "'abc'"},
        {cftEuro, Variant(2.5), "€ 2,50", "2,5", "2.5"},
        {cftPercent, Variant(0.125), "12,50 %", "0,125", "0.125"},
        {cftWholeNumber, Variant(2.5), "2", "2,5", "2.5"},
        {cftWholeNumber, Variant("x"), "x", "x", "null"},
        {cftEuro3, Variant(1.5), "€ 1,500", "1,5", "1.5"},
        {cftNumber3, Variant(1.5), "1,500", "1,5", "1.5"},
        {cftAmount, Null, "", "", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.value.ToDebugString());
        form.LbTotal.SetTag("");
        SetControlValue(form.LbTotal, c.value, c.code);
        EXPECT_EQ(form.LbTotal.Caption(), c.caption);
        EXPECT_EQ(form.LbTotal.Tag(), c.tag);
        EXPECT_EQ(GetControlSQLValue(form.LbTotal, c.code), c.sql);
    }
}

TEST_F(ModControls, MaskedDateBoxUsesItsEmptyMaskForNoDate)
{
    EXPECT_EQ(EmptyMask("##-##-####", "_"), "__-__-____");
    EXPECT_EQ(EmptyMask("##:##", "0"), "00:00");

    SetControlValue(form.FXData, Variant(At(2015, 3, 7)), cftDate);
    EXPECT_EQ(form.FXData.Text(), "07-03-2015");
    EXPECT_EQ(GetControlSQLValue(form.FXData, cftDate), "CONVERT(DATETIME,'2015-03-07 00:00:00',102)");
    EXPECT_EQ(GetControlDate(form.FXData, cftDate), Variant(At(2015, 3, 7)));

    SetControlValue(form.FXData, Null, cftDate);
    EXPECT_EQ(form.FXData.Text(), "__-__-____");
    EXPECT_FALSE(ValidateDateControl(form.FXData, cftDate)); // no message: an empty date is allowed
    EXPECT_EQ(GetControlSQLValue(form.FXData, cftDate), "null");
    EXPECT_EQ(GetControlDate(form.FXData, cftDate), Variant(NoDate));
    EXPECT_TRUE(GetControlDate(form.FXData, cftAmount).IsNull());

    form.FXData.SetText("31-02-2015");
    script.AnswerMsgBox(ui::vbOK, invalidDate);
    EXPECT_TRUE(ValidateDateControl(form.FXData, cftDate));
    EXPECT_EQ(script.Shown().back().buttons, ui::vbInformation);
    EXPECT_EQ(GetControlSQLValue(form.FXData, cftDate), "null");
    EXPECT_EQ(GetControlDate(form.FXData, cftDate), Variant(NoDate));
    EXPECT_FALSE(ValidateDateControl(form.FXData, cftAmount));
}

TEST_F(ModControls, DeleteClearsADateFieldThatCanBeEdited)
{
    const struct
    {
        bool locked, enabled;
        int shift;
        ControlFieldType code;
        bool clears;
    } cases[] = {
        {false, true, 0, cftDate, true},
        {false, true, 0, cftDateTime, true},
        {false, true, ui::vbShiftMask, cftDate, false},
        {true, true, 0, cftDate, false},
        {false, false, 0, cftDate, false},
        {false, true, 0, cftText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.locked << c.enabled << c.shift << c.code);
        form.FXData.SetText("07-03-2015");
        form.FXData.SetLocked(c.locked);
        form.FXData.SetEnabled(c.enabled);
        EXPECT_EQ(ControlKeyDown(form.FXData, c.code, ui::vbKeyDelete, c.shift), 0);
        EXPECT_EQ(form.FXData.Text(), c.clears ? "__-__-____" : "07-03-2015");

        form.FXOutro.SetText("07-03-2015");
        form.FXOutro.SetLocked(c.locked);
        form.FXOutro.SetEnabled(c.enabled);
        ControlKeyDown(form.FXOutro, c.code, ui::vbKeyDelete, c.shift);
        EXPECT_EQ(form.FXOutro.Text(), c.clears ? "" : "07-03-2015");
    }
    form.FXOutro.SetLocked(false);
    form.FXOutro.SetEnabled(true);
    form.FXOutro.SetText("07-03-2015");
    ControlKeyDown(form.FXOutro, cftDate, ui::vbKeyBack, 0);
    EXPECT_EQ(form.FXOutro.Text(), "07-03-2015");
}

TEST_F(ModControls, DateTextBoxValidation)
{
    form.FXOutro.SetText("07-03-2015");
    EXPECT_FALSE(ValidateDateControl(form.FXOutro, cftDate));
    EXPECT_EQ(GetControlDate(form.FXOutro, cftDate), Variant(At(2015, 3, 7)));
    // Delete empties a date box; leaving it empty is allowed, and it reads as no date.
    form.FXOutro.SetText("");
    EXPECT_FALSE(ValidateDateControl(form.FXOutro, cftDate));
    EXPECT_EQ(GetControlDate(form.FXOutro, cftDate), Variant(NoDate));
    form.FXOutro.SetText("32-01-2015");
    script.AnswerMsgBox(ui::vbOK, invalidDate);
    EXPECT_TRUE(ValidateDateControl(form.FXOutro, cftDateTime));
    EXPECT_EQ(GetControlDate(form.FXOutro, cftDate), Variant(NoDate));
    // Other kinds are never refused.
    EXPECT_FALSE(ValidateDateControl(form.FXInicio, cftDate));
    EXPECT_TRUE(GetControlDate(form.FXInicio, cftDate).IsNull());
}

TEST_F(ModControls, MaskedBoxWithoutADateMaskActsAsATextBox)
{
    SetControlValue(form.FXLivre, Variant(1234.5), cftEuro);
    EXPECT_EQ(form.FXLivre.Text(), "€ 1.234,50");
    EXPECT_EQ(form.FXLivre.Tag(), "1234,5");
    EXPECT_EQ(GetControlSQLValue(form.FXLivre, cftEuro), "1234.5");
    SetControlValue(form.FXLivre, Null, cftEuro);
    EXPECT_EQ(form.FXLivre.Text(), "");
    EXPECT_EQ(GetControlSQLValue(form.FXLivre, cftEuro), "null");
    // A date mask read with an amount code reads its text the text-box way.
    form.FXData.SetText("07-03-2015");
    EXPECT_EQ(GetControlSQLValue(form.FXData, cftText), "'07-03-2015'");
}

TEST_F(ModControls, ComboBoxesSelectByNumberOrTextByStyle)
{
    auto& list = form.FXSeguradora; // drop-down list
    SetControlValue(list, Variant(12), cftGeneral);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(GetControlSQLValue(list, cftGeneral), "12");
    SetControlValue(list, Variant(99), cftGeneral);
    EXPECT_EQ(list.ListIndex(), 1) << "no entry carries 99: the selection stays";
    SetControlValue(list, Variant("Faro"), cftGeneral);
    EXPECT_EQ(list.ListIndex(), 2);
    SetControlValue(list, Variant("faro"), cftGeneral);
    EXPECT_EQ(list.ListIndex(), 2) << "text matches with case";
    SetControlValue(list, Null, cftGeneral);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(GetControlSQLValue(list, cftGeneral), "null");

    auto& dropdown = form.FXRamo; // list and free text
    SetControlValue(dropdown, Variant(13), cftGeneral);
    EXPECT_EQ(dropdown.ListIndex(), 2);
    EXPECT_EQ(GetControlSQLValue(dropdown, cftGeneral), "13");
    SetControlValue(dropdown, Variant("Porto"), cftText);
    EXPECT_EQ(dropdown.Text(), "Porto");
    EXPECT_EQ(dropdown.ListIndex(), 1);
    EXPECT_EQ(GetControlSQLValue(dropdown, cftText), "'Porto'");
    SetControlValue(dropdown, Variant("Braga"), cftText);
    EXPECT_EQ(dropdown.Text(), "Braga");
    EXPECT_EQ(GetControlSQLValue(dropdown, cftText), "'Braga'");
    dropdown.SetListIndex(-1);
    dropdown.SetText("Braga");
    EXPECT_EQ(GetControlSQLValue(dropdown, cftGeneral), "null") << "a typed text that is no entry";
    SetControlValue(dropdown, Null, cftText);
    EXPECT_EQ(GetControlSQLValue(dropdown, cftText), "null");

    auto& simple = form.FXProduto;
    SetControlValue(simple, Variant("Faro"), cftGeneral);
    EXPECT_EQ(simple.Text(), "Faro");
    EXPECT_EQ(simple.ListIndex(), 2);
    EXPECT_EQ(GetControlSQLValue(simple, cftGeneral), "'Faro'");
    SetControlValue(simple, Null, cftGeneral);
    EXPECT_EQ(simple.Text(), "");
    EXPECT_EQ(GetControlSQLValue(simple, cftGeneral), "null");
}

TEST_F(ModControls, LeavingATextComboReselectsItsEntry)
{
    auto& dropdown = form.FXRamo;
    dropdown.SetText("Porto");
    ControlLostFocus(dropdown, cftText);
    EXPECT_EQ(dropdown.ListIndex(), 1);
    dropdown.SetText("  ");
    ControlLostFocus(dropdown, cftText);
    EXPECT_EQ(dropdown.ListIndex(), -1);
    form.FXSeguradora.SetListIndex(0);
    ControlLostFocus(form.FXSeguradora, cftText);
    EXPECT_EQ(form.FXSeguradora.ListIndex(), 0);
}

TEST_F(ModControls, ListCheckOptionPickerCalendarAndToolbar)
{
    SetControlValue(form.FXAgentes, Variant(8), cftGeneral);
    EXPECT_EQ(form.FXAgentes.ListIndex(), 1);
    EXPECT_EQ(GetControlSQLValue(form.FXAgentes, cftGeneral), "8");
    SetControlValue(form.FXAgentes, Variant(99), cftGeneral);
    EXPECT_EQ(form.FXAgentes.ListIndex(), 1);
    SetControlValue(form.FXAgentes, Variant("Ana"), cftGeneral);
    EXPECT_EQ(form.FXAgentes.ListIndex(), -1) << "a list box selects by number only";
    EXPECT_EQ(GetControlSQLValue(form.FXAgentes, cftGeneral), "null");

    const struct
    {
        Variant value;
        int checked;
    } checks[] = {{Null, 0},          {Variant(5), 1},     {Variant(-1), 1},
                  {Variant(true), 1}, {Variant("abc"), 0}, {Variant(0), 0}};
    for (const auto& c : checks) {
        SetControlValue(form.FXActivo, c.value, cftGeneral);
        EXPECT_EQ(form.FXActivo.Value(), c.checked) << c.value.ToDebugString();
        EXPECT_EQ(GetControlSQLValue(form.FXActivo, cftGeneral), c.checked ? "1" : "0");
        SetControlValue(form.FXOpcao, c.value, cftGeneral);
        EXPECT_EQ(form.FXOpcao.Value(), c.checked == 1);
        EXPECT_EQ(GetControlSQLValue(form.FXOpcao, cftGeneral), c.checked ? "1" : "0");
    }

    SetControlValue(form.FXInicio, Variant(At(2015, 3, 7, 14, 5, 9)), cftDate);
    EXPECT_EQ(GetControlSQLValue(form.FXInicio, cftDate), "CONVERT(DATETIME,'2015-03-07 14:05:09',102)");
    SetControlValue(form.FXInicio, Variant("07-03-2015"), cftDate);
    EXPECT_EQ(form.FXInicio.Value(), Variant(At(2015, 3, 7)));
    for (const Variant& none : {Null, Variant("abc")}) {
        SetControlValue(form.FXInicio, none, cftDate);
        EXPECT_EQ(form.FXInicio.Value(), Variant(NoDate));
        EXPECT_EQ(GetControlSQLValue(form.FXInicio, cftDate), "null");
    }
    SetControlValue(form.FXMes, Variant(At(2016, 2, 29)), cftDate);
    EXPECT_EQ(GetControlSQLValue(form.FXMes, cftDate), "CONVERT(DATETIME,'2016-02-29 00:00:00',102)");
    SetControlValue(form.FXMes, Null, cftDate);
    EXPECT_EQ(GetControlSQLValue(form.FXMes, cftDate), "null");

    const struct
    {
        const char* tag;
        const char* sql;
    } bars[] = {{"45", "45"}, {"", "null"}, {"abc", "null"}};
    for (const auto& c : bars) {
        form.tbDoc.SetTag(c.tag);
        EXPECT_EQ(GetControlSQLValue(form.tbDoc, cftGeneral), c.sql);
    }
    // Kinds the module does not read give no literal, and are left alone.
    SetControlValue(form.Frame1, Variant(1), cftGeneral);
    EXPECT_EQ(GetControlSQLValue(form.Frame1, cftGeneral), "");
    form.FXPremio.SetText("x");
    EXPECT_EQ(GetControlSQLValue(form.FXPremio, 11), "");
}

TEST_F(ModControls, ToggleHeaderButtonsTwiceRestoresTheHeaders)
{
    const bool before = form.lvLista.HeaderButtons();
    ToggleHeaderButtons(form, form.lvLista);
    EXPECT_NE(form.lvLista.HeaderButtons(), before);
    ToggleHeaderButtons(form, form.lvLista);
    EXPECT_EQ(form.lvLista.HeaderButtons(), before);
}
