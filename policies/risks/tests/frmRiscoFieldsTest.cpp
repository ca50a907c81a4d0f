// The fields of the kind panels, driven as a user does on a fixture database: what entering and
// leaving each field type does to its text, its raw value and the change mark; the date boxes; the
// document buttons against a temporary archive; the other-object panel; and the panels' column types.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "common/modRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TextBox.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/testing/DateLeaves.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace policies;
using policies::testing::refusedFragment;
using core::Variant;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

namespace {

const char* const KindTables[] = {"",
                                  "tbClientes_Rarireze_Bem_Automovel",
                                  "tbClientes_Rarireze_Bem_Barco",
                                  "tbClientes_Rarireze_Bem_Imovel",
                                  "tbClientes_Rarireze_Bem_Pessoa",
                                  "tbClientes_Rarireze_Bem_Outro",
                                  "tbClientes_Rarireze_Bem_Moto",
                                  "tbClientes_Rarireze_Bem_ATVar"};

// The machine's home comes first, so that the fixture's database lives in it too.
struct FreshHome
{
    winreg::TempHome home;
};

class RiskFields : public FreshHome, public policies::testing::RiskWindowFixture
{
protected:
    std::string archive = home.Path() + "/Arquivo";
    std::string opened = home.Path() + "/opened.txt";
    long term = 0;
    long links[8] = {};

    void SetUp() override
    {
        RiskWindowFixture::SetUp();
        fs::create_directories(archive); // the root exists; contact folders are made below it
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", archive);
        const std::string opener = home.Path() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("LUMENO_SHELL_OPEN");
        RiskWindowFixture::TearDown();
    }
    // A term with one object of each of the six panel kinds, the window open on it.
    void OpenAllKinds(const std::string& rights = "1111")
    {
        term = Term("123", rights);
        for (long kind = 1; kind <= 6; ++kind)
            links[kind] = Link(term, kind, "Objeto " + S(kind), "0", kind == 1 ? "1" : "0");
        Open(term);
    }
    long BemOf(long kind)
    {
        return core::CLng(component.Scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                                           S(links[kind])));
    }
    void Choose(long kind) { tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(links[kind]))); }
    ui::Control& Field(const std::string& name) { return *w->PanelControl(name); }
    ui::TextBox& Box(const std::string& name) { return dynamic_cast<ui::TextBox&>(Field(name)); }
    ui::Toolbar& Bar(const std::string& name) { return dynamic_cast<ui::Toolbar&>(Field(name)); }
    std::string Opened()
    {
        for (int i = 0; i < 300; ++i) {
            std::ifstream in(opened);
            std::stringstream s;
            s << in.rdbuf();
            if (!s.str().empty()) return s.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    std::string File(const std::string& name, const std::string& content = "scan")
    {
        const std::string path = home.Path() + "/" + name;
        std::ofstream(path) << content;
        return path;
    }
};

TEST_F(RiskFields, EnteringAndLeavingEachFieldType)
{
    OpenAllKinds();
    constexpr const char* none = "\x01"; // no typing: the focus only passes
    constexpr const char* erase = "\x02"; // the whole text deleted
    const struct
    {
        long kind;
        const char* field;
        const char* rest; // where the focus goes on leaving
        const char* raw;  // the raw value the field holds before, shown by its type ("" none; "=" text and tag as typed)
        const char* typed;
        const char* text;
        const char* tag;
        bool marks;
    } cases[] = {
        // A flagged euro field: its own rewrites never mark.
        {5, "FX5Valor_Seguro", "FX5Nome", "1234,5", none, "€ 1.234,50", "1234,5", false},
        {5, "FX5Valor_Seguro", "FX5Nome", "1234,5", "abc", "€ 0,00", "0", true},
        {5, "FX5Valor_Seguro", "FX5Nome", "", "1.234,5", "€ 1.234,50", "1234,5", true},
        {5, "FX5Valor_Seguro", "FX5Nome", "1234,5", erase, "", "1234,5", true},
        // Unflagged number fields mark when the entry shows a raw value other than the text.
        {1, "FX1Peso_bruto", "FX1Modelo", "1234,5", none, "1.234,500", "1234,5", true},
        {1, "FX1Peso_bruto", "FX1Modelo", "", "12.5", "12,500", "12,5", true},
        {3, "FX3Area", "FX3Morada", "1234,5", none, "1.234,50", "1234,5", true},
        {1, "FX1Potencia", "FX1Modelo", "7", none, "7", "7", false},
        {1, "FX1Potencia", "FX1Modelo", "=2,5", none, "2", "2", true},
        {1, "FX1Potencia", "FX1Modelo", "", "2,5", "2", "2", true},
        {1, "FX1Potencia", "FX1Modelo", "", "3,5", "4", "4", true},
        {3, "FX3Pisos_acima_solo", "FX3Morada", "=2,5", none, "2", "2", false},
        // Text: nothing rewritten, the tag emptied; the old text typed back still marks.
        {5, "FX5Nome", "FX5Valor_Seguro", "", none, "Piano", "", false},
        {5, "FX5Nome", "FX5Valor_Seguro", "", "Piano", "Piano", "", true},
        {1, "FX1Last_ipo", "FX1Modelo", "", none, "01-02-2024", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.raw + " " + (c.typed == none ? "-" : c.typed));
        w->SetChanged(false);
        Choose(c.kind);
        ui::Control& field = Field(c.field);
        const auto row = std::find_if(frmRisco::PanelFields().begin(), frmRisco::PanelFields().end(),
                                      [&](const auto& r) { return core::LCase(r.name) == core::LCase(c.field); });
        ASSERT_NE(row, frmRisco::PanelFields().end());
        if (*c.raw == '=') {
            Box(c.field).SetText(c.raw + 1);
            Box(c.field).SetTag(c.raw + 1);
        } else if (*c.raw) modControls::SetControlValue(field, Variant(std::string(c.raw)), row->type);
        else if (row->type == modControls::cftText || row->type == modControls::cftDate)
            modControls::SetControlValue(field, Variant(std::string(c.text)), row->type);
        else modControls::SetControlValue(field, Variant::Null(), row->type);
        w->SetChanged(false);
        tk::FocusTo(field);
        if (auto* box = dynamic_cast<ui::TextBox*>(&field); box && c.typed == none && row->type == modControls::cftText) {
            EXPECT_EQ(box->SelLength(), static_cast<long>(box->Text().size())) << "the whole text selected";
        }
        if (c.typed == erase) tk::PressKey(field, ui::vbKeyDelete);
        else if (c.typed != none) tk::Type(field, c.typed);
        tk::FocusTo(Field(c.rest));
        if (auto* box = dynamic_cast<ui::TextBox*>(&field)) {
            EXPECT_EQ(box->Text(), c.text);
            EXPECT_EQ(box->Tag(), c.tag);
        } else {
            EXPECT_EQ(dynamic_cast<ui::MaskEdBox&>(field).Text(), c.text);
        }
        EXPECT_EQ(w->Changed(), c.marks);
        EXPECT_EQ(w->KindChanged(c.kind), c.marks);
        EXPECT_FALSE(w->FormatInProgress);
    }

    // A number field whose raw value is no number: entered as it is, selected, without a word.
    w->SetChanged(false);
    Choose(1);
    auto& potencia = Box("FX1Potencia");
    potencia.SetText("1,234,5");
    potencia.SetTag("1,234,5");
    w->SetChanged(false);
    tk::FocusTo(potencia);
    EXPECT_EQ(potencia.Text(), "1,234,5");
    EXPECT_EQ(potencia.Tag(), "1,234,5");
    EXPECT_EQ(potencia.SelLength(), 7);
    EXPECT_FALSE(w->Changed());
    tk::FocusTo(Field("FX1Modelo"));

    // Nothing marks while the window is hidden.
    w->SetChanged(false);
    w->Hide();
    Box("FX1Modelo").SetText("Corolla");
    dynamic_cast<ui::ComboBox&>(Field("FX1Mes_id")).Click();
    EXPECT_FALSE(w->Changed());
    w->Show(ui::vbModeless);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskFields, DateBoxesRefuseBadDatesAndEmptyOnDelete)
{
    OpenAllKinds();
    Choose(1);
    auto& ipo = dynamic_cast<ui::MaskEdBox&>(Field("FX1Last_ipo"));
    Choose(4);
    auto& nascimento = dynamic_cast<ui::MaskEdBox&>(Field("FX4data_nascimento"));
    policies::testing::CheckDateLeaves(*w, prompts,
                                       {{&nascimento, "", false},
                                        {&nascimento, "31022024", true},
                                        {&nascimento, "12", true},
                                        {&nascimento, "29022024", false}},
                                       [&] { tk::FocusTo(Field("FX4Nome")); });
    w->SetChanged(false);
    // The half-typed date, day and year filled and the month blank.
    tk::FocusTo(nascimento);
    nascimento.SetText("12-__-2024");
    prompts.AnswerMsgBox(ui::vbOK, "O valor que introduziu não é uma data válida.");
    tk::FocusTo(Field("FX4Nome"));
    EXPECT_EQ(w->ActiveControl(), &nascimento);
    nascimento.SetText(nascimento.EmptyText());
    tk::FocusTo(Field("FX4Nome"));

    w->SetChanged(false);
    Choose(1);
    const struct
    {
        int caret;
        int shift;
        bool locked;
        std::string after;
    } deletes[] = {
        {10, 0, false, "__-__-____"},
        {10, ui::vbShiftMask, false, "01-02-2024"},
        {10, ui::vbCtrlMask, false, "01-02-2024"},
        {10, 0, true, "01-02-2024"},
        // The key removed a digit: the broken date is left for leaving to refuse.
        {0, 0, false, "_1-02-2024"},
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(std::to_string(d.caret) + " " + std::to_string(d.shift) + (d.locked ? " locked" : ""));
        ipo.SetText("01-02-2024");
        tk::FocusTo(ipo);
        ipo.SetLocked(d.locked);
        ipo.SetSelLength(0);
        ipo.SetSelStart(d.caret);
        tk::PressKey(ipo, ui::vbKeyDelete, d.shift);
        EXPECT_EQ(ipo.Text(), d.after);
        ipo.SetLocked(false);
    }
    ipo.SetText(ipo.EmptyText());
    EXPECT_TRUE(w->KindChanged(1));
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskFields, EachDocumentButtonImportsIntoItsOwnColumn)
{
    OpenAllKinds();
    const struct
    {
        long kind;
        const char* button;
        const char* column;
        const char* caption;
        const char* toolTip;
    } buttons[] = {
        {1, "FX1doc_dua_id", "doc_dua_id", "Registo Automóvel", "Digitalização do Registo Automóvel"},
        {1, "FX1doc_insp_id", "doc_insp_id", "Certificado de Inspecção", "Digitalização do Certificado de Inspeção"},
        {2, "FX2registo_doc_id", "registo_doc_id", "Livrete da Embarcação", "Digitalização do Livrete"},
        {2, "FX2navegador_doc_id", "navegador_doc_id", "Carta de Navegador", "Digitalização da Carta de Navegador"},
        {3, "FX3cert_doc_id", "cert_doc_id", "Certidão Predial", "Digitalização da Certidão Predial"},
        {4, "FX4doc_bi_id", "doc_bi_id", "Documento de Identificação", "Digitalização do Documento Identificação"},
        {4, "FX4doc_nif_id", "doc_nif_id", "Identificação Fiscal", "Digitalização do NIF"},
        {6, "FX6doc_reg_id", "doc_reg_id", "Registo de Propriedade", "Digitalização do Livrete"},
    };
    int n = 0;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        Choose(b.kind);
        ui::Toolbar& bar = Bar(b.button);
        EXPECT_EQ(bar.Buttons()(1).ToolTipText(), b.toolTip);
        EXPECT_EQ(bar.Buttons()(1).Image(), 1);
        const std::string scan = File("scan.pdf");
        const size_t before = prompts.Shown().size();
        prompts.AnswerMsgBox(ui::vbYes, "Este registo não tem nenhuma digitalização associada.\r\n\r\nPretende importar uma "
                                        "imagem para este registo?\r\n\r\nNota: O ficheiro será movido para o Arquivo "
                                        "Documental.");
        prompts.AnswerOpenFile(scan);
        tk::ClickButton(bar, "btDocumento");
        ASSERT_EQ(prompts.Pending(), 0u);
        ASSERT_EQ(prompts.Shown().size(), before + 2);
        EXPECT_EQ(prompts.Shown()[before].title, "Arquivo Documental");
        EXPECT_EQ(prompts.FileDialogs().back().title, std::string("Importar Digitalização de ") + b.caption);
        const std::string stored = n == 0 ? "scan.pdf" : "scan_" + S(n) + ".pdf";
        ++n;
        const long id = core::CLng(Variant(bar.Tag()));
        ASSERT_GT(id, 0);
        EXPECT_EQ(bar.Buttons()(1).Image(), 2);
        EXPECT_EQ(Scalar(std::string("SELECT ") + b.column + " FROM " + KindTables[b.kind] + " WHERE bem_id = " +
                         S(BemOf(b.kind))),
                  S(id));
        EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + S(id)), stored);
        EXPECT_EQ(Scalar("SELECT CAST(tipo_id AS varchar) + '/' + CAST(related_id AS varchar) + '/' + "
                         "CAST(contacto_id AS varchar) + '/' + descrit FROM tbArquivo_Documental WHERE doc_id = " +
                         S(id)),
                  "1/" + S(term) + "/1/" + b.caption);
        EXPECT_TRUE(fs::exists(archive + "/1/" + stored));
        EXPECT_FALSE(fs::exists(scan));
        EXPECT_FALSE(w->Changed()) << "the import writes the column itself";
    }
    // The sibling column of each two-button panel stays as it was.
    EXPECT_NE(Scalar("SELECT doc_dua_id FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(BemOf(1))),
              Scalar("SELECT doc_insp_id FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(BemOf(1))));

    // A second click opens the document from the archive.
    Choose(1);
    const size_t before = prompts.Shown().size();
    tk::ClickButton(Bar("FX1doc_dua_id"), "btDocumento");
    // Each import opened its new document; the click opens the first again.
    std::vector<std::string> expected{archive + "/1/scan.pdf", archive + "/1/scan.pdf"};
    for (int i = 1; i < n; ++i) expected.push_back(archive + "/1/scan_" + S(i) + ".pdf");
    std::vector<std::string> lines;
    for (int i = 0; i < 300 && lines.size() < expected.size(); ++i) {
        lines.clear();
        std::istringstream in(Opened());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() < expected.size()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(prompts.Shown().size(), before);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskFields, ADocumentButtonWithoutRightIdsArchiveOrServer)
{
    const struct
    {
        const char* name;
        std::string rights;
        long zeroId; // 1 the object, 2 the holder, 3 the contract
        bool root;
        const char* refused;
        std::vector<std::string> messages;
    } cases[] = {
        {"no right", "0000", 0, true, "", {"não tem nenhuma digitalização associada.\n\r\n\rPor favor, solicite"}},
        {"no object", "1111", 1, true, "", {}},
        {"no holder", "1111", 2, true, "", {}},
        {"no contract", "1111", 3, true, "", {}},
        {"no archive", "1111", 0, false, "", {"Pretende importar", "Não pode importar ficheiros porque não foi possível"}},
        {"archive row refused", "1111", 0, true, "INSERT INTO tbArquivo_Documental", {"Pretende importar"}},
        {"column refused", "1111", 0, true, "UPDATE tbClientes_Rarireze_Bem_Automovel SET doc_dua_id", {"Pretende importar"}},
    };
    UseRefusingBackend();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAllKinds(c.rights);
        if (c.zeroId == 1) w->CurrentBem_ID = 0;
        if (c.zeroId == 2) w->Contacto_ID = 0;
        if (c.zeroId == 3) w->Apolice_Main_ID = 0;
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental",
                                        c.root ? archive : "");
        refusedFragment = c.refused;
        const std::string scan = File("mine.pdf");
        const size_t before = prompts.Shown().size();
        const size_t reports = capture.Reports().size();
        for (const std::string& m : c.messages) {
            prompts.AnswerMsgBox(m.rfind("Pretende", 0) == 0 ? ui::vbYes : ui::vbOK, m);
            if (m.rfind("Pretende", 0) == 0) prompts.AnswerOpenFile(scan);
        }
        ui::Toolbar& bar = Bar("FX1doc_dua_id");
        tk::ClickButton(bar, "btDocumento");
        EXPECT_EQ(prompts.Pending(), 0u);
        // Each message, and the file dialog after a Yes.
        EXPECT_EQ(prompts.Shown().size() - before, c.messages.size() + (c.messages.size() > 1 || *c.refused ? 1 : 0));
        EXPECT_TRUE(fs::exists(scan)) << "the user's file stays";
        EXPECT_EQ(bar.Tag(), "");
        EXPECT_EQ(bar.Buttons()(1).Image(), 1);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Automovel WHERE doc_dua_id IS NOT NULL"), "0");
        EXPECT_FALSE(fs::exists(archive + "/1/mine.pdf"));
        if (*c.refused) {
            ASSERT_EQ(capture.Reports().size(), reports + 1);
            EXPECT_EQ(capture.Reports().back().procedure, "GetDocID");
        } else {
            EXPECT_EQ(capture.Reports().size(), reports);
        }
        refusedFragment.clear();
        w->SetChanged(false);
        ui::Unload(*w);
        fs::remove(scan);
    }
}

TEST_F(RiskFields, TheReplaceMenuOfADocumentButton)
{
    for (const std::string rights : {"0000", "1111"}) {
        SCOPED_TRACE(rights);
        OpenAllKinds(rights);
        ui::Toolbar& bar = Bar("FX1doc_dua_id");
        const size_t before = prompts.Shown().size();
        if (rights == "1111") {
            prompts.ChoosePopup("mnImportarSubstituir", "mnImportarSubstituirItem");
            prompts.AnswerOpenFile(File("novo.pdf"));
        }
        tk::ClickButton(bar, "btDocumento", ui::vbRightButton);
        tk::ProcessEvents(10);
        EXPECT_EQ(prompts.Pending(), 0u);
        if (rights == "0000") {
            EXPECT_EQ(prompts.Shown().size(), before) << "no menu and no message";
            w->SetChanged(false);
            ui::Unload(*w);
            continue;
        }
        ASSERT_EQ(prompts.Shown().size(), before + 2) << "the popup and the file dialog: no question";
        EXPECT_EQ(prompts.Shown()[before].kind, "Popup");
        ASSERT_FALSE(prompts.PopupEntries().empty());
        EXPECT_EQ(prompts.PopupEntries().back(), std::vector<std::string>{"Substituir Registo Automóvel"});
        const long first = core::CLng(Variant(bar.Tag()));
        EXPECT_EQ(Scalar("SELECT doc_dua_id FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(BemOf(1))),
                  S(first));
        EXPECT_EQ(Scalar("SELECT doc_insp_id FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(BemOf(1))),
                  "NULL");
        // Attached already: the menu replaces it, over the column.
        prompts.ChoosePopup("mnImportarSubstituir", "mnImportarSubstituirItem");
        prompts.AnswerOpenFile(File("novo.pdf"));
        tk::ClickButton(bar, "btDocumento", ui::vbRightButton);
        tk::ProcessEvents(10);
        const long second = core::CLng(Variant(bar.Tag()));
        EXPECT_GT(second, first);
        EXPECT_EQ(Scalar("SELECT doc_dua_id FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(BemOf(1))),
                  S(second));
        EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + S(second)), "novo_1.pdf");
        // Dismissed: nothing.
        prompts.ChoosePopup("mnImportarSubstituir", "");
        tk::ClickButton(bar, "btDocumento", ui::vbRightButton);
        tk::ProcessEvents(10);
        EXPECT_EQ(core::CLng(Variant(bar.Tag())), second);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_TRUE(capture.Reports().empty());
    }
}

TEST_F(RiskFields, TheOtherObjectPanel)
{
    component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Outro_Tipos (descrit) VALUES ('Equipamento')");
    component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Outro_Tipos (descrit) VALUES ('Obra de Arte')");
    OpenAllKinds();
    Choose(5);
    EXPECT_TRUE(w->Frame_Outro.Visible());
    auto& tipo = dynamic_cast<ui::ComboBox&>(Field("FX5Tipo_Obj"));
    ASSERT_EQ(tipo.ListCount(), 2);

    // Picking a type marks; so does typing one, which the save then stores.
    tk::ChooseItem(tipo, 1);
    EXPECT_TRUE(w->KindChanged(5));
    w->SetChanged(false);
    tk::FocusTo(tipo);
    tk::Type(tipo, "Piano");
    EXPECT_TRUE(w->KindChanged(5));
    tk::FocusTo(Field("FX5Nome"));
    tk::Type(Field("FX5Nome"), "Steinway");
    ASSERT_TRUE(w->Gravar_Risco());
    EXPECT_NE(tipo.Text().find("Piano"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT tipo_obj FROM tbClientes_Rarireze_Bem_Outro WHERE bem_id = " + S(BemOf(5))), tipo.Text());

    // Tab order: capital, type, name.
    tk::FocusTo(Field("FX5Valor_Seguro"));
    tk::PressKey(*w->ActiveControl(), ui::vbKeyTab);
    EXPECT_EQ(w->ActiveControl(), &Field("FX5Tipo_Obj"));
    tk::PressKey(*w->ActiveControl(), ui::vbKeyTab);
    EXPECT_EQ(w->ActiveControl(), &Field("FX5Nome"));
    EXPECT_TRUE(capture.Reports().empty());
}

// The column each panel row edits agrees with its field type: the form writer reads an int column
// from the tag, a text column from the text.
TEST_F(RiskFields, EachRowBindsAColumnOfItsFieldType)
{
    using Control = frmRisco::PanelField::Control;
    int checked = 0;
    for (const auto& row : frmRisco::PanelFields()) {
        // The rows whose panels have their design places, and every document button.
        if (row.kind != 5 && row.control != Control::Document) continue;
        SCOPED_TRACE(row.name);
        const std::string column = core::LCase(std::string(row.name).substr(3));
        db::Recordset rs(component.database.Connection(),
                         std::string("SELECT * FROM ") + KindTables[row.kind] + " WHERE 1 = 0");
        const db::Field* found = nullptr;
        for (db::Field& f : rs.Fields())
            if (core::LCase(f.Name()) == column) found = &f;
        ASSERT_NE(found, nullptr) << column;
        const int t = const_cast<db::Field*>(found)->Type();
        const bool text = t == db::adVarChar || t == db::adVarWChar || t == db::adChar || t == db::adWChar ||
                          t == db::adLongVarChar || t == db::adLongVarWChar;
        const bool whole = t == db::adInteger || t == db::adSmallInt || t == db::adBigInt;
        if (row.control == Control::Document || row.control == Control::List) EXPECT_TRUE(whole);
        else if (row.control == Control::EditList || row.type == modControls::cftText) EXPECT_TRUE(text);
        else if (row.type == modControls::cftWholeNumber) EXPECT_TRUE(whole);
        else if (row.type == modControls::cftEuro) EXPECT_EQ(t, db::adCurrency);
        else if (row.type == modControls::cftAmount || row.type == modControls::cftNumber3)
            EXPECT_TRUE(t == db::adDecimal || t == db::adNumeric || t == db::adDouble || t == db::adSingle);
        else if (row.type == modControls::cftDate) EXPECT_EQ(t, db::adDBTimeStamp);
        else ADD_FAILURE() << "no rule for the row";
        ++checked;
    }
    EXPECT_EQ(checked, 11);
}

} // namespace
