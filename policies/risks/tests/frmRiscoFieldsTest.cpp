// The fields of the kind panels, driven as a user does on a fixture database: what entering and
// leaving each field type does to its text, its raw value and the change mark; the date boxes; the
// document buttons against a temporary archive; the other-object panel; and the panels' column types.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "common/modRegistry.h"
#include "db/testing/StatementLog.h"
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
        // The motor and boat panels: their number fields mark whenever the entry shows another text,
        // their euro boxes never; the vehicle's year is text, the motorcycle's a whole number.
        {1, "FX1No_passageiros", "FX1Modelo", "=2,5", none, "2", "2", true},
        {1, "FX1No_passageiros", "FX1Modelo", "5", none, "5", "5", false},
        {6, "FX6Ano", "FX6Modelo", "2021", none, "2021", "2021", false},
        {6, "FX6Ano", "FX6Modelo", "=2021,6", none, "2022", "2022", true},
        {6, "FX6Ano", "FX6Modelo", "", "abc", "0", "0", true},
        {1, "FX1Ano", "FX1Modelo", "", "2019/20 abc", "2019/20 abc", "", true},
        {1, "FX1Last_ipo_Num", "FX1Modelo", "=A-12", none, "A-12", "", false},
        {2, "FX2comprimento", "FX2modelo", "5,55", none, "5,550", "5,55", true},
        {2, "FX2boca", "FX2modelo", "2,125", none, "2,125", "2,125", false},
        {2, "FX2pontal", "FX2modelo", "1234,5", none, "1.234,500", "1234,5", true},
        {1, "FX1Valor_Seguro", "FX1Modelo", "1234,5", none, "€ 1.234,50", "1234,5", false},
        {1, "FX1Valor_Novo", "FX1Modelo", "1234,5", none, "€ 1.234,50", "1234,5", false},
        {2, "FX2Valor_Seguro", "FX2modelo", "1234,5", none, "€ 1.234,50", "1234,5", false},
        {2, "FX2Valor_Novo", "FX2modelo", "1234,5", none, "€ 1.234,50", "1234,5", false},
        {6, "FX6Valor_Seguro", "FX6Modelo", "1234,5", none, "€ 1.234,50", "1234,5", false},
        {6, "FX6Valor_Novo", "FX6Modelo", "1234,5", none, "€ 1.234,50", "1234,5", false},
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

// Two entries in each list of the vehicle, motorcycle and boat panels; the first vehicle type has
// two subtypes, the second one, the third none.
void MotorAndBoatLookups(policies::testing::ConnectedComponent& component)
{
    for (const char* table : {"tbClientes_Rarireze_Bem_Automovel_Marcas", "tbClientes_Rarireze_Bem_Automovel_Combustivel",
                              "tbClientes_Rarireze_Bem_Barco_Utilizacao", "tbClientes_Rarireze_Bem_Barco_ZonaNaveg",
                              "tbClientes_Rarireze_Bem_Barco_Tipos", "tbClientes_Rarireze_Bem_Moto_Marcas",
                              "tbClientes_Rarireze_Bem_Moto_Combustivel"})
        for (const char* text : {"Primeiro", "Segundo"})
            component.Execute(std::string("INSERT INTO ") + table + " (descrit) VALUES ('" + text + "')");
    for (const char* type : {"Ligeiro", "Pesado", "Reboque"})
        component.Execute(std::string("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('") + type + "')");
    for (const char* sub : {"1, 'Utilitário'", "1, 'Familiar'", "2, 'Camião'"})
        component.Execute(std::string("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit) VALUES (") +
                          sub + ")");
}

// Typing in any box or picking in any list of the three panels marks the object of that panel's
// kind, and no other; the boat's capital written by the breakdown marks the boat.
TEST_F(RiskFields, EveryFieldOfTheMotorAndBoatPanelsMarksItsOwnKind)
{
    MotorAndBoatLookups(component);
    OpenAllKinds();
    using Control = frmRisco::PanelField::Control;
    int n = 0;
    for (const auto& row : frmRisco::PanelFields()) {
        if (row.kind != 1 && row.kind != 2 && row.kind != 6) continue;
        if (row.control == Control::Document) continue;
        SCOPED_TRACE(row.name);
        w->SetChanged(false);
        if (w->CurrentKind != row.kind) Choose(row.kind);
        ui::Control& field = Field(row.name);
        if (row.control == Control::List) {
            auto& list = dynamic_cast<ui::ComboBox&>(field);
            ASSERT_GT(list.ListCount(), 0);
            tk::ChooseItem(list, 0);
        } else {
            tk::FocusTo(field);
            tk::Type(field, row.control == Control::Date ? "01022024" : "7");
        }
        EXPECT_TRUE(w->KindChanged(row.kind));
        for (long other = 1; other <= 7; ++other)
            if (other != row.kind) {
                EXPECT_FALSE(w->KindChanged(other)) << other;
            }
        if (row.control != Control::List)
            tk::FocusTo(Field(row.kind == 2 ? "FX2modelo" : row.kind == 1 ? "FX1Modelo" : "FX6Modelo"));
        ++n;
    }
    EXPECT_EQ(n, 20 + 10 + 16);

    // The breakdown's total written into the boat's capital box marks the boat.
    w->SetChanged(false);
    Choose(2);
    modControls::SetControlValue(Field("FX2Valor_Seguro"), Variant(std::string("2500,5")), modControls::cftEuro);
    EXPECT_EQ(Box("FX2Valor_Seguro").Text(), "€ 2.500,50");
    EXPECT_TRUE(w->KindChanged(2));
    w->SetChanged(false);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// The vehicle type: picking another replaces the subtypes with none selected and marks the vehicle;
// a type without subtypes leaves none of another type's; a vehicle saved without a subtype stores none.
TEST_F(RiskFields, TheVehicleTypeBringsItsOwnSubtypes)
{
    MotorAndBoatLookups(component);
    OpenAllKinds();
    Choose(1);
    auto& type = dynamic_cast<ui::ComboBox&>(Field("FX1Tipo_id"));
    auto& subtype = dynamic_cast<ui::ComboBox&>(Field("FX1Subtipo_id"));
    const auto entries = [&] {
        std::string out;
        for (int i = 0; i < subtype.ListCount(); ++i) out += (i ? "|" : "") + subtype.List(i);
        return out + "/" + S(subtype.ListIndex());
    };
    const auto pick = [&](const std::string& text) {
        for (int i = 0; i < type.ListCount(); ++i)
            if (type.List(i) == text) tk::ChooseItem(type, i);
    };
    pick("Ligeiro");
    EXPECT_EQ(entries(), "Familiar|Utilitário/-1");
    EXPECT_TRUE(w->KindChanged(1));
    tk::ChooseItem(subtype, 1);
    w->SetChanged(false);
    pick("Pesado");
    EXPECT_EQ(entries(), "Camião/-1");
    EXPECT_TRUE(w->KindChanged(1));
    tk::ChooseItem(subtype, 0);
    pick("Reboque");
    EXPECT_EQ(entries(), "/-1") << "no subtype of another type stays";
    tk::ClickButton(w->Toolbar1, "btGravar");
    EXPECT_EQ(Scalar("SELECT tipo_id FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(BemOf(1))), "3");
    EXPECT_EQ(Scalar("SELECT subtipo_id FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(BemOf(1))), "NULL");

    // An error while filling is reported under the handler's name; the mark stays.
    UseRefusingBackend();
    Choose(1);
    w->SetChanged(false);
    refusedFragment = "_Subtipos WHERE";
    pick("Ligeiro");
    EXPECT_TRUE(w->KindChanged(1));
    // The fill reports its own failure.
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports().back().object, "modControlFill");
    refusedFragment.clear();
    w->SetChanged(false);
}

// A vehicle, a motorcycle and a boat typed in their panels and saved read back as typed.
TEST_F(RiskFields, MotorAndBoatObjectsSaveWhatWasTyped)
{
    MotorAndBoatLookups(component);
    OpenAllKinds();
    const struct
    {
        long kind;
        std::vector<std::pair<const char*, const char*>> typed; // a list takes its entry's text
        std::vector<std::pair<const char*, const char*>> stored;
    } objects[] = {
        {1,
         {{"FX1Valor_Seguro", "14500,5"}, {"FX1Valor_Novo", "19900"}, {"FX1Matricula", "45-QX-18"}, {"FX1Tipo_id", "Ligeiro"},
          {"FX1Subtipo_id", "Utilitário"}, {"FX1Marca_id", "Segundo"}, {"FX1Modelo", "Clio"},
          {"FX1Combustivel_id", "Primeiro"}, {"FX1Cilindrada", "1461 cc"}, {"FX1Cor", "Cinzento"}, {"FX1Ano", "2019/20"},
          {"FX1Mes_id", "Março"}, {"FX1Motor_no", "K9K-123"}, {"FX1Potencia", "90"}, {"FX1No_passageiros", "5"},
          {"FX1Chassi_no", "VF1RJA00"}, {"FX1Peso_bruto", "1650,25"}, {"FX1Last_ipo", "15032025"},
          {"FX1reboque", "Atrelado 750 kg"}, {"FX1Last_ipo_Num", "IPO-77"}},
         {{"valor_seguro", "14500,5"}, {"valor_novo", "19900"}, {"matricula", "45-QX-18"}, {"tipo_id", "1"},
          {"subtipo_id", "1"}, {"marca_id", "2"}, {"modelo", "Clio"}, {"combustivel_id", "1"}, {"cilindrada", "1461 cc"},
          {"cor", "Cinzento"}, {"ano", "2019/20"}, {"mes_id", "3"}, {"motor_no", "K9K-123"}, {"potencia", "90"},
          {"no_passageiros", "5"}, {"chassi_no", "VF1RJA00"}, {"peso_bruto", "1650,25"},
          {"CONVERT(varchar(10), last_ipo, 120)", "2025-03-15"}, {"reboque", "Atrelado 750 kg"},
          {"last_ipo_num", "IPO-77"}}},
        {6,
         {{"FX6Valor_Seguro", "7800"}, {"FX6Valor_Novo", "9100,9"}, {"FX6Matricula", "88-ZP-05"}, {"FX6Marca_id", "Primeiro"},
          {"FX6Modelo", "NC750X"}, {"FX6Combustivel_id", "Segundo"}, {"FX6Cilindrada", "745"}, {"FX6Cor", "Vermelho"},
          {"FX6Ano", "2021"}, {"FX6Mes_id", "Dezembro"}},
         {{"valor_seguro", "7800"}, {"valor_novo", "9100,9"}, {"matricula", "88-ZP-05"}, {"marca_id", "1"},
          {"modelo", "NC750X"}, {"combustivel_id", "2"}, {"cilindrada", "745"}, {"cor", "Vermelho"}, {"ano", "2021"},
          {"mes_id", "12"}}},
        {2,
         {{"FX2Valor_Seguro", "24000"}, {"FX2Valor_Novo", "31000,75"}, {"FX2registo_no", "LX-1234-AL"},
          {"FX2registo_porto", "Lisboa"}, {"FX2Nome", "Mare Viva"}, {"FX2utilizacao_id", "Segundo"},
          {"FX2construtor", "Quicksilver"}, {"FX2zona_naveg_id", "Primeiro"}, {"FX2modelo", "Activ 555"},
          {"FX2tipo_id", "Segundo"}, {"FX2comprimento", "5,55"}, {"FX2registo_data", "02052019"}, {"FX2boca", "2,3"},
          {"FX2pontal", "1,125"}, {"FX2no_casco", "PT-QS-555"}, {"FX2navegador", "Rui Costa"}},
         {{"valor_seguro", "24000"}, {"valor_novo", "31000,75"}, {"registo_no", "LX-1234-AL"}, {"registo_porto", "Lisboa"},
          {"nome", "Mare Viva"}, {"utilizacao_id", "2"}, {"construtor", "Quicksilver"}, {"zona_naveg_id", "1"},
          {"modelo", "Activ 555"}, {"tipo_id", "2"}, {"comprimento", "5,55"}, {"CONVERT(varchar(10), registo_data, 120)", "2019-05-02"},
          {"boca", "2,3"}, {"pontal", "1,125"}, {"no_casco", "PT-QS-555"}, {"navegador", "Rui Costa"}}},
    };
    // What a field shows; a euro box by its raw value (the loader shows money with its four decimals'
    // first three).
    const auto Shown = [](ui::Control& field) {
        if (auto* box = dynamic_cast<ui::TextBox*>(&field))
            return box->Alignment() == ui::vbRightJustify && box->Text().rfind("€", 0) == 0 ? box->Tag() : box->Text();
        if (auto* list = dynamic_cast<ui::ComboBox*>(&field)) return list->Text();
        return dynamic_cast<ui::MaskEdBox&>(field).Text();
    };
    for (const auto& o : objects) {
        SCOPED_TRACE(o.kind);
        Choose(o.kind);
        std::vector<std::string> shown;
        for (const auto& [name, value] : o.typed) {
            ui::Control& field = Field(name);
            if (auto* list = dynamic_cast<ui::ComboBox*>(&field)) {
                for (int i = 0; i < list->ListCount(); ++i)
                    if (list->List(i) == value) tk::ChooseItem(*list, i);
                ASSERT_EQ(list->Text(), value) << name;
            } else {
                tk::FocusTo(field);
                tk::Type(field, value);
                tk::FocusTo(Field(o.kind == 2 ? "FX2modelo" : o.kind == 1 ? "FX1Modelo" : "FX6Modelo"));
            }
        }
        for (const auto& [name, value] : o.typed) {
            ui::Control& field = Field(name);
            shown.push_back(Shown(field));
        }
        EXPECT_TRUE(w->KindChanged(o.kind));
        tk::ClickButton(w->Toolbar1, "btGravar");
        EXPECT_FALSE(w->Changed());
        for (const auto& [column, value] : o.stored)
            EXPECT_EQ(Scalar(std::string("SELECT ") + column + " FROM " + KindTables[o.kind] + " WHERE bem_id = " +
                             S(BemOf(o.kind))),
                      value)
                << column;
        // Shown again from the database: the same texts.
        Choose(o.kind == 1 ? 2 : 1);
        Choose(o.kind);
        size_t i = 0;
        for (const auto& [name, value] : o.typed) {
            EXPECT_EQ(Shown(Field(name)), shown[i++]) << name;
        }
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// The postal-code lookup of the property and person panels: each case run on both, from a known
// state of the four boxes.
TEST_F(RiskFields, ThePostalCodeLookupOfBothPanels)
{
    for (const char* row : {"'4700-321', 'Braga', 'Braga', 'Braga'", "'4700-321', 'São Vicente', 'Braga', 'Braga'",
                            "'4470-122', 'Maia', 'Maia', 'Porto'", "'9500-150', 'Ponta Delgada', 'Ponta Delgada', NULL"})
        component.Execute(std::string("INSERT INTO tbContactos_Moradas_Cpostais (codigo, localidade, concelho, "
                                      "distrito) VALUES (") +
                          row + ")");
    OpenAllKinds();
    const struct
    {
        const char* typed; // "" leaves the box empty
        const char* sent;  // the condition sent, "" none
        const char* after; // locality|municipality|district
        bool marks;
    } cases[] = {
        {"", "", "L|C|D", false},
        {"   ", "WHERE codigo = null", "L|C|D", false},
        {"12'34", "WHERE codigo = '12' + CHAR(39) + '34'", "L|C|D", false},
        {"4470-122", "WHERE codigo = '4470-122'", "Maia|Maia|Porto", true},
        {"4700-321", "WHERE codigo = '4700-321'", "Braga|Braga|Braga", true},
        {"9500-150", "WHERE codigo = '9500-150'", "Ponta Delgada|Ponta Delgada|", true},
    };
    const struct
    {
        long kind;
        const char* boxes[4];
        const char* rest;
        const char* procedure;
    } panels[] = {{3, {"FX3Codigo", "FX3Localidade", "FX3Concelho", "FX3Distrito"}, "FX3Morada", "FX3Codigo_LostFocus"},
                  {4, {"FX4codigo", "FX4localidade", "FX4Concelho", "FX4Distrito"}, "FX4morada", "FX4codigo_LostFocus"}};
    const auto three = [&](const auto& p) {
        return Box(p.boxes[1]).Text() + "|" + Box(p.boxes[2]).Text() + "|" + Box(p.boxes[3]).Text();
    };
    for (const auto& p : panels) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.boxes[0]) + " '" + c.typed + "'");
            w->SetChanged(false);
            if (w->CurrentKind != p.kind) Choose(p.kind);
            // What the user had typed in the three boxes, before the code.
            for (int i = 1; i <= 3; ++i) Box(p.boxes[i]).SetText(std::string(1, "LCD"[i - 1]));
            Box(p.boxes[0]).SetText("");
            w->SetChanged(false);
            dbschema::StatementLog log;
            Data.SqlServer().Close();
            Data.SqlServer().Open(component.database.ConnectionString());
            tk::FocusTo(Field(p.boxes[0]));
            if (*c.typed) tk::Type(Field(p.boxes[0]), c.typed);
            w->SetChanged(false);
            tk::FocusTo(Field(p.rest));
            const auto sent = log.Matching("tbContactos_Moradas_Cpostais");
            if (*c.sent) {
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(sent[0], std::string("SELECT * FROM tbContactos_Moradas_Cpostais ") + c.sent);
            } else {
                EXPECT_TRUE(sent.empty());
            }
            EXPECT_EQ(three(p), c.after);
            EXPECT_EQ(w->KindChanged(p.kind), c.marks);
        }
        // The code left as it was runs the lookup again and overwrites what was typed since.
        Box(p.boxes[1]).SetText("Outra");
        tk::FocusTo(Field(p.boxes[0]));
        tk::FocusTo(Field(p.rest));
        EXPECT_EQ(Box(p.boxes[1]).Text(), "Ponta Delgada");
        // A ninth character is refused.
        Box(p.boxes[0]).SetText("");
        tk::FocusTo(Field(p.boxes[0]));
        tk::Type(Field(p.boxes[0]), "123456789");
        EXPECT_EQ(Box(p.boxes[0]).Text(), "12345678");
        tk::FocusTo(Field(p.rest));
    }
    // The person's lookups never wrote the property's boxes, which keep their values while hidden.
    EXPECT_EQ(Box("FX3Localidade").Text() + "|" + Box("FX3Concelho").Text() + "|" + Box("FX3Distrito").Text(),
              "Ponta Delgada|Ponta Delgada|");
    EXPECT_TRUE(capture.Reports().empty());

    // A refused lookup is reported under the handler's name; nothing is written.
    UseRefusingBackend();
    refusedFragment = "tbContactos_Moradas_Cpostais";
    for (const auto& p : panels) {
        w->SetChanged(false);
        Choose(p.kind);
        Box(p.boxes[1]).SetText("Antes");
        tk::FocusTo(Field(p.boxes[0]));
        Box(p.boxes[0]).SetText("4470-122");
        tk::FocusTo(Field(p.rest));
        EXPECT_EQ(Box(p.boxes[1]).Text(), "Antes");
        ASSERT_FALSE(capture.Reports().empty());
        EXPECT_EQ(capture.Reports().back().procedure, p.procedure);
    }
    refusedFragment.clear();
    w->SetChanged(false);
}

// The profession box: its list filled at the first focus of the window's life, the type-ahead, and
// the mark on leaving when the text changed.
TEST_F(RiskFields, TheProfessionBox)
{
    OpenAllKinds();
    // Another person of the term, to show a second object.
    const long other = Link(term, 4, "Outra pessoa");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Pessoa SET profissao = 'Astronauta' WHERE bem_id = " + S(BemOf(4)));
    w->SetChanged(false);
    ui::Unload(*w);
    Open(term);
    dbschema::StatementLog log;
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Choose(4);
    auto& box = dynamic_cast<ui::ComboBox&>(Field("FX4Profissao"));
    const auto queries = [&] { return log.Matching("FROM tbProfissoes").size(); };

    // An empty table: queried again at the next focus.
    tk::FocusTo(box);
    EXPECT_EQ(queries(), 1u);
    EXPECT_EQ(box.ListCount(), 0);
    tk::FocusTo(Field("FX4Nome"));
    for (const char* p : {"Advogado", "Agricultor", "Arquitecto", "Médico"})
        component.Execute(std::string("INSERT INTO tbProfissoes (descrit) VALUES ('") + p + "')");
    tk::FocusTo(box);
    EXPECT_EQ(queries(), 2u);
    EXPECT_EQ(box.ListCount(), 4);
    EXPECT_EQ(box.Text(), "Astronauta") << "the loaded text stays";
    EXPECT_FALSE(w->FormatInProgress);
    EXPECT_FALSE(w->Changed()) << "entering marks nothing";
    tk::FocusTo(Field("FX4Nome"));
    EXPECT_FALSE(w->Changed()) << "leaving unchanged marks nothing";

    // Another person: no query.
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(other)));
    tk::FocusTo(box);
    EXPECT_EQ(queries(), 2u);

    // Picking with the mouse marks on leaving.
    tk::ChooseItem(box, 3);
    w->SetChanged(false);
    tk::FocusTo(Field("FX4Nome"));
    EXPECT_EQ(box.Text(), "Médico");
    EXPECT_TRUE(w->Changed());

    // Typing the first letters at the end: the whole entry, its tail selected; marked on leaving.
    w->SetChanged(false);
    tk::FocusTo(box);
    box.SetText("");
    w->SetChanged(false);
    tk::Type(box, "Ag");
    EXPECT_EQ(box.Text(), "Agricultor");
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 8);
    EXPECT_FALSE(w->FormatInProgress);
    tk::FocusTo(Field("FX4Nome"));
    EXPECT_TRUE(w->Changed());

    // A letter typed in the middle is inserted as typed; a space or "!" never starts the type-ahead.
    w->SetChanged(false);
    tk::FocusTo(box);
    box.SetSelStart(2);
    box.SetSelLength(0);
    tk::Type(box, "x");
    EXPECT_EQ(box.Text(), "Agxricultor");
    tk::PressKey(box, ui::vbKeyEnd);
    tk::Type(box, " !");
    EXPECT_EQ(box.Text(), "Agxricultor !");
    tk::FocusTo(Field("FX4Nome"));
    EXPECT_TRUE(w->Changed());
    EXPECT_FALSE(w->FormatInProgress);
    EXPECT_EQ(w->ProfissaoEntryText, "");
    w->SetChanged(false);
    EXPECT_TRUE(capture.Reports().empty());
}

// The property and person panels as designed, and what entering and leaving their flagged and
// unflagged number fields marks; a property and a person saved read back as typed.
TEST_F(RiskFields, ThePropertyAndPersonPanels)
{
    OpenAllKinds();
    const struct
    {
        const char* name;
        int type;
        bool flag;
        const char* caption;
        ui::Rect place;
        long maxLength;
    } rows[] = {
        {"FX3Valor_Seguro", 4, true, "Capital Imóvel:", {2340, 630, 1455, 315}, 0},
        {"FX3valor_recheio", 4, true, "Capital Recheio:", {5490, 630, 1455, 315}, 0},
        {"FX3Tipo_id", 0, false, "Tipologia:", {2340, 1710, 1455, 315}, 0},
        {"FX3cert_doc_id", 0, false, nullptr, {3810, 1680, 330, 330}, 0},
        {"FX3Nome_Reduzido", 3, false, "Nome reduzido:", {5505, 1710, 3735, 315}, 0},
        {"FX3Morada", 3, false, "Morada:", {2340, 2102, 6900, 315}, 0},
        {"FX3Codigo", 3, false, "Codigo Postal:", {2340, 2494, 1455, 315}, 8},
        {"FX3Localidade", 3, false, nullptr, {3960, 2494, 5280, 315}, 0},
        {"FX3Concelho", 3, false, "Concelho:", {2340, 2886, 1455, 315}, 0},
        {"FX3Distrito", 3, false, "Distrito:", {5490, 2886, 3750, 315}, 0},
        {"FX3ano", 6, false, "Ano Construção:", {2340, 3278, 1455, 315}, 0},
        {"FX3tipo_construcao_id", 0, false, "Tipo Construção:", {5490, 3285, 3750, 315}, 0},
        {"FX3assoalhadas", 6, false, "Nº Assoalhadas:", {2340, 3670, 1455, 315}, 0},
        {"FX3tipo_separacao_pisos_id", 0, false, "Separação Pisos:", {5490, 3670, 3750, 315}, 0},
        {"FX3area", 2, false, "Área Total:", {2340, 4065, 1455, 315}, 0},
        {"FX3tipo_cobertura_id", 0, false, "Tipo Cobertura:", {5490, 4065, 3750, 315}, 0},
        {"FX3pisos_acima_solo", 6, true, "Nº pisos acima do solo:", {3015, 4455, 780, 315}, 0},
        {"FX3pisos_abaixo_solo", 6, true, "Nº pisos abaixo do solo:", {3015, 4860, 780, 315}, 0},
        {"FX4Valor_Seguro", 4, true, "Capital Seguro:", {2340, 630, 1455, 315}, 0},
        {"FX4Nome", 3, false, "Nome:", {2340, 1710, 6900, 315}, 0},
        {"FX4nif", 3, false, "NIF:", {2340, 2081, 1455, 315}, 0},
        {"FX4doc_nif_id", 0, false, nullptr, {3825, 2085, 435, 330}, 0},
        {"FX4Profissao", 3, false, "Profissão:", {5490, 2081, 3750, 315}, 0},
        {"FX4BI", 3, false, "Cartão Cidadão:", {2340, 2452, 1455, 315}, 0},
        {"FX4doc_bi_id", 0, false, nullptr, {3825, 2475, 435, 330}, 0},
        {"FX4nib", 3, false, "NIB:", {5490, 2452, 3750, 315}, 0},
        {"FX4data_nascimento", 1, false, "Data Nascimento:", {2340, 2823, 1455, 315}, 0},
        {"FX4Data_Empresa", 1, false, "Data Empresa:", {5490, 2823, 1455, 315}, 0},
        {"FX4sexo_id", 0, false, "Sexo:", {2340, 3195, 1455, 315}, 0},
        {"FX4morada", 3, false, "Morada:", {2340, 3705, 6900, 315}, 0},
        {"FX4codigo", 3, false, "Codigo Postal:", {2340, 4080, 1455, 315}, 8},
        {"FX4localidade", 3, false, nullptr, {3960, 4080, 5280, 315}, 0},
        {"FX4Concelho", 3, false, "Concelho:", {2340, 4440, 1455, 315}, 0},
        {"FX4Distrito", 3, false, "Distrito:", {5490, 4440, 3750, 315}, 0},
        {"FX4Telefone", 3, false, "Telefone:", {2340, 4815, 1455, 315}, 0},
        {"FX4Email", 3, false, "Email:", {5490, 4815, 3750, 315}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ui::Control* c = w->PanelControl(r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Name(), r.name);
        EXPECT_EQ((std::vector<double>{c->Left(), c->Top(), c->Width(), c->Height()}),
                  (std::vector<double>{r.place.left, r.place.top, r.place.width, r.place.height}));
        const auto row = std::find_if(frmRisco::PanelFields().begin(), frmRisco::PanelFields().end(),
                                      [&](const auto& f) { return std::string(f.name) == r.name; });
        ASSERT_NE(row, frmRisco::PanelFields().end());
        EXPECT_EQ(int(row->type), r.type);
        EXPECT_EQ(row->flag, r.flag);
        if (auto* box = dynamic_cast<ui::TextBox*>(c)) {
            EXPECT_EQ(box->MaxLength(), r.maxLength);
        }
        auto* label = dynamic_cast<ui::Label*>(w->FindControl(std::string("Label_") + r.name));
        if (r.caption) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Caption(), r.caption);
        } else {
            EXPECT_EQ(label, nullptr);
        }
    }

    // Entering and leaving: unflagged number fields mark when the raw value differs from the text.
    const struct
    {
        long kind;
        const char* field;
        const char* raw;
        bool marks;
    } flags[] = {
        {3, "FX3area", "1234,5", true},       {3, "FX3area", "12,5", true},
        {3, "FX3ano", "=1998,6", true},       {3, "FX3ano", "1998", false},
        {3, "FX3assoalhadas", "=4,5", true},  {3, "FX3Valor_Seguro", "1234,5", false},
        {3, "FX3valor_recheio", "1234,5", false}, {3, "FX3pisos_acima_solo", "=2,5", false},
        {3, "FX3pisos_abaixo_solo", "=1,5", false}, {4, "FX4Valor_Seguro", "1234,5", false},
    };
    for (const auto& f : flags) {
        SCOPED_TRACE(std::string(f.field) + " " + f.raw);
        w->SetChanged(false);
        if (w->CurrentKind != f.kind) Choose(f.kind);
        const auto row = std::find_if(frmRisco::PanelFields().begin(), frmRisco::PanelFields().end(),
                                      [&](const auto& r) { return std::string(r.name) == f.field; });
        if (*f.raw == '=') {
            Box(f.field).SetText(f.raw + 1);
            Box(f.field).SetTag(f.raw + 1);
        } else {
            modControls::SetControlValue(Field(f.field), Variant(std::string(f.raw)), row->type);
        }
        w->SetChanged(false);
        tk::FocusTo(Field(f.field));
        tk::FocusTo(Field(f.kind == 3 ? "FX3Morada" : "FX4Nome"));
        EXPECT_EQ(w->KindChanged(f.kind), f.marks);
        EXPECT_FALSE(w->FormatInProgress);
    }

    // A property and a person typed in and saved read back as typed.
    component.Execute("INSERT INTO tbProfissoes (descrit) VALUES ('Enfermeiro')");
    const struct
    {
        long kind;
        std::vector<std::pair<const char*, const char*>> typed;
        std::vector<std::pair<const char*, const char*>> stored;
    } objects[] = {
        {3,
         {{"FX3Valor_Seguro", "160000"}, {"FX3valor_recheio", "25000,5"}, {"FX3Nome_Reduzido", "Casa"},
          {"FX3Morada", "Rua das Flores, 112"}, {"FX3Codigo", "4700-999"}, {"FX3Localidade", "Braga"},
          {"FX3Concelho", "Braga"}, {"FX3Distrito", "Braga"}, {"FX3ano", "1998"}, {"FX3assoalhadas", "4"},
          {"FX3area", "120,75"}, {"FX3pisos_acima_solo", "2"}, {"FX3pisos_abaixo_solo", "1"}},
         {{"valor_seguro", "160000"}, {"valor_recheio", "25000,5"}, {"nome_reduzido", "Casa"},
          {"morada", "Rua das Flores, 112"}, {"codigo", "4700-999"}, {"localidade", "Braga"}, {"concelho", "Braga"},
          {"distrito", "Braga"}, {"ano", "1998"}, {"assoalhadas", "4"}, {"area", "120,75"},
          {"pisos_acima_solo", "2"}, {"pisos_abaixo_solo", "1"}}},
        {4,
         {{"FX4Valor_Seguro", "50000"}, {"FX4Nome", "Rita Sousa"}, {"FX4nif", "201234560"}, {"FX4Profissao", "Enf"},
          {"FX4BI", "10234567"}, {"FX4nib", "0035 0001"}, {"FX4data_nascimento", "03041980"},
          {"FX4Data_Empresa", "01092015"}, {"FX4morada", "Rua do Sol, 3"}, {"FX4codigo", "4470-999"},
          {"FX4localidade", "Maia"}, {"FX4Concelho", "Maia"}, {"FX4Distrito", "Porto"}, {"FX4Telefone", "912345678"},
          {"FX4Email", "rita@example.pt"}},
         {{"valor_seguro", "50000"}, {"nome", "Rita Sousa"}, {"nif", "201234560"}, {"profissao", "Enfermeiro"},
          {"bi", "10234567"}, {"nib", "0035 0001"}, {"CONVERT(varchar(10), data_nascimento, 120)", "1980-04-03"},
          {"CONVERT(varchar(10), data_empresa, 120)", "2015-09-01"}, {"morada", "Rua do Sol, 3"},
          {"codigo", "4470-999"}, {"localidade", "Maia"}, {"concelho", "Maia"}, {"distrito", "Porto"},
          {"telefone", "912345678"}, {"email", "rita@example.pt"}}},
    };
    for (const auto& o : objects) {
        SCOPED_TRACE(o.kind);
        w->SetChanged(false);
        Choose(o.kind);
        for (const auto& [name, value] : o.typed) {
            tk::FocusTo(Field(name));
            if (auto* box = dynamic_cast<ui::TextBox*>(&Field(name))) box->SetSelLength(long(box->Text().size()));
            tk::Type(Field(name), value);
            tk::FocusTo(Field(o.kind == 3 ? "FX3Morada" : "FX4Nome"));
        }
        tk::ClickButton(w->Toolbar1, "btGravar");
        EXPECT_FALSE(w->Changed());
        for (const auto& [column, value] : o.stored)
            EXPECT_EQ(Scalar(std::string("SELECT ") + column + " FROM " + KindTables[o.kind] + " WHERE bem_id = " +
                             S(BemOf(o.kind))),
                      value)
                << column;
    }
    w->SetChanged(false);
    EXPECT_TRUE(capture.Reports().empty());
}

// The column each panel row edits agrees with its field type: the form writer reads an int column
// from the tag, a text column from the text.
TEST_F(RiskFields, EachRowBindsAColumnOfItsFieldType)
{
    using Control = frmRisco::PanelField::Control;
    int checked = 0;
    for (const auto& row : frmRisco::PanelFields()) {
        // The rows whose panels have their design places.
        if (row.kind == 7) continue;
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
    EXPECT_EQ(checked, 22 + 18 + 18 + 18 + 3 + 11);
}

// The vehicle, motorcycle and boat panels as designed: each control with its kind, field type, flag,
// place and label, and the order the Tab key visits them in.
TEST_F(RiskFields, TheMotorAndBoatPanelsAsDesigned)
{
    const struct
    {
        const char* name;
        char control; // T text box, L drop-down list, D date box, B document button
        int type;
        bool flag;
        int align;
        const char* caption; // nullptr: no label of its own
        ui::Rect label;
        ui::Rect place;
    } rows[] = {
        {"FX1Valor_Seguro", 'T', 4, true, 1, "Valor Seguro:", {945, 675, 1815, 240}, {2340, 630, 1455, 315}},
        {"FX1Valor_Novo", 'T', 4, true, 1, "Valor Novo:", {4260, 675, 990, 240}, {5265, 630, 1455, 315}},
        {"FX1Matricula", 'T', 3, false, 2, "Matrícula:", {945, 1755, 1455, 240}, {2340, 1710, 1005, 315}},
        {"FX1doc_dua_id", 'B', 0, false, 0, nullptr, {}, {3420, 1695, 435, 330}},
        {"FX1Tipo_id", 'L', 0, false, 0, "Tipo:", {945, 2160, 1365, 240}, {2340, 2115, 1800, 315}},
        {"FX1Subtipo_id", 'L', 0, false, 0, "Sub-tipo:", {4290, 2160, 960, 240}, {5265, 2115, 4770, 315}},
        {"FX1Marca_id", 'L', 0, false, 0, "Marca:", {945, 2610, 1365, 240}, {2340, 2565, 1455, 315}},
        {"FX1Modelo", 'T', 3, false, 0, "Modelo:", {3960, 2610, 1545, 240}, {5265, 2565, 4770, 315}},
        {"FX1Combustivel_id", 'L', 0, false, 0, "Combustível:", {945, 3060, 1365, 240}, {2340, 3015, 1455, 315}},
        {"FX1Cilindrada", 'T', 3, false, 0, "Cilindrada:", {3960, 3060, 1545, 240}, {5265, 3015, 1455, 315}},
        {"FX1Cor", 'T', 3, false, 0, "Cor do Veículo:", {6930, 3060, 1620, 240}, {8595, 3015, 1455, 315}},
        {"FX1Ano", 'T', 3, false, 2, "Ano:", {945, 3510, 1365, 240}, {2340, 3465, 1455, 315}},
        {"FX1Mes_id", 'L', 0, false, 0, "Mês:", {3960, 3510, 1545, 240}, {5265, 3465, 1455, 315}},
        {"FX1Motor_no", 'T', 3, false, 0, "Nº Motor:", {945, 3960, 1365, 240}, {2340, 3915, 1455, 315}},
        {"FX1Potencia", 'T', 6, false, 1, "Potencia (cv):", {3960, 3960, 1545, 240}, {5265, 3915, 1455, 315}},
        {"FX1No_passageiros", 'T', 6, false, 0, "Lotação:", {6930, 3960, 1950, 240}, {8595, 3915, 1455, 315}},
        {"FX1Chassi_no", 'T', 3, false, 0, "Nº Chassis:", {945, 4410, 1365, 240}, {2340, 4365, 1455, 315}},
        {"FX1Peso_bruto", 'T', 8, false, 1, "Peso Bruto:", {3960, 4410, 1545, 240}, {5265, 4365, 1455, 315}},
        {"FX1Last_ipo", 'D', 1, false, 0, "Inspeção (Validade):", {6930, 4410, 1815, 240}, {8595, 4365, 1005, 315}},
        {"FX1doc_insp_id", 'B', 0, false, 0, nullptr, {}, {9675, 4335, 480, 330}},
        {"FX1reboque", 'T', 3, false, 0, "Reboque:", {945, 4905, 1365, 240}, {2340, 4860, 4380, 315}},
        {"FX1Last_ipo_Num", 'T', 3, false, 0, "Inspeção (Número):", {6930, 4905, 1995, 240}, {8595, 4860, 1005, 315}},
        {"FX6Valor_Seguro", 'T', 4, true, 1, "Capital Seguro:", {945, 675, 1590, 240}, {2340, 630, 1455, 315}},
        {"FX6Valor_Novo", 'T', 4, true, 1, "Valor Novo:", {4260, 675, 990, 240}, {5265, 630, 1455, 315}},
        {"FX6Matricula", 'T', 3, false, 2, "Matrícula:", {1215, 1755, 1230, 240}, {2340, 1710, 1005, 315}},
        {"FX6doc_reg_id", 'B', 0, false, 0, nullptr, {}, {3420, 1690, 435, 330}},
        {"FX6Marca_id", 'L', 0, false, 0, "Marca:", {1215, 2205, 1320, 240}, {2340, 2160, 1455, 315}},
        {"FX6Modelo", 'T', 3, false, 0, "Modelo:", {4095, 2205, 1185, 240}, {5175, 2160, 4770, 315}},
        {"FX6Combustivel_id", 'L', 0, false, 0, "Combustível:", {1215, 2655, 1320, 240}, {2340, 2610, 1455, 315}},
        {"FX6Cilindrada", 'T', 3, false, 0, "Cilindrada:", {4095, 2655, 1185, 240}, {5175, 2610, 1455, 315}},
        {"FX6Cor", 'T', 3, false, 0, "Cor:", {7605, 2655, 960, 240}, {8490, 2610, 1455, 315}},
        {"FX6Ano", 'T', 6, false, 2, "Ano:", {1215, 3105, 1275, 240}, {2340, 3060, 1455, 315}},
        {"FX6Mes_id", 'L', 0, false, 0, "Mês:", {4095, 3105, 1185, 240}, {5175, 3060, 1455, 315}},
        {"FX2Valor_Seguro", 'T', 4, true, 1, "Capital Seguro:", {945, 675, 1590, 240}, {2340, 630, 1455, 315}},
        {"FX2Valor_Novo", 'T', 4, true, 1, "Valor em Novo:", {4245, 675, 1320, 240}, {5580, 630, 1455, 315}},
        {"FX2registo_no", 'T', 3, false, 0, "Nº Registo:", {945, 1755, 1590, 240}, {2340, 1710, 1110, 315}},
        {"FX2registo_doc_id", 'B', 0, false, 0, nullptr, {}, {3495, 1690, 435, 330}},
        {"FX2registo_porto", 'T', 3, false, 0, "Porto de Registo:", {4005, 1755, 1590, 240}, {5490, 1710, 4545, 315}},
        {"FX2Nome", 'T', 3, false, 0, "Nome:", {945, 2250, 1590, 240}, {2340, 2205, 1455, 315}},
        {"FX2utilizacao_id", 'L', 0, false, 0, "Tipo Utilização:", {4005, 2250, 1590, 240}, {5490, 2205, 4545, 315}},
        {"FX2construtor", 'T', 3, false, 0, "Marca:", {945, 2745, 1590, 240}, {2340, 2700, 1455, 315}},
        {"FX2zona_naveg_id", 'L', 0, false, 0, "Tipo Navegação:", {4005, 2745, 1590, 240}, {5490, 2700, 4545, 315}},
        {"FX2modelo", 'T', 3, false, 0, "Modelo:", {945, 3240, 1590, 240}, {2340, 3195, 1455, 315}},
        {"FX2tipo_id", 'L', 0, false, 0, "Tipo Propulsão:", {4005, 3240, 1590, 240}, {5490, 3195, 4545, 315}},
        {"FX2registo_data", 'D', 1, false, 0, "Data Registo:", {945, 3705, 1590, 240}, {2340, 3645, 1455, 315}},
        {"FX2comprimento", 'T', 8, false, 0, "Comprimento:", {4050, 3705, 1590, 240}, {5490, 3645, 690, 315}},
        {"FX2boca", 'T', 8, false, 0, "Boca:", {6480, 3705, 1005, 240}, {7290, 3645, 690, 315}},
        {"FX2pontal", 'T', 8, false, 0, "Pontal:", {8460, 3705, 960, 240}, {9345, 3645, 690, 315}},
        {"FX2no_casco", 'T', 3, false, 0, "Nº Casco:", {945, 4140, 1590, 240}, {2340, 4095, 1455, 315}},
        {"FX2navegador", 'T', 3, false, 0, "Navegador:", {4050, 4140, 1590, 240}, {5490, 4095, 4140, 315}},
        {"FX2navegador_doc_id", 'B', 0, false, 0, nullptr, {}, {9675, 4065, 435, 330}},
    };
    OpenAllKinds();
    const auto rect = [](const ui::Control& c) { return std::vector<double>{c.Left(), c.Top(), c.Width(), c.Height()}; };
    const auto of = [](const ui::Rect& r) { return std::vector<double>{r.left, r.top, r.width, r.height}; };
    int labels = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ui::Control* c = w->PanelControl(r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Name(), r.name);
        const long kind = r.name[2] - '0';
        EXPECT_EQ(c->Container(), &w->KindFrame(kind));
        EXPECT_EQ(rect(*c), of(r.place));
        const auto row = std::find_if(frmRisco::PanelFields().begin(), frmRisco::PanelFields().end(),
                                      [&](const auto& f) { return std::string(f.name) == r.name; });
        ASSERT_NE(row, frmRisco::PanelFields().end());
        EXPECT_EQ(int(row->type), r.type);
        EXPECT_EQ(row->flag, r.flag);
        switch (r.control) {
        case 'T': ASSERT_NE(dynamic_cast<ui::TextBox*>(c), nullptr);
            EXPECT_EQ(dynamic_cast<ui::TextBox*>(c)->Alignment(), r.align);
            break;
        case 'L': ASSERT_NE(dynamic_cast<ui::ComboBox*>(c), nullptr);
            EXPECT_EQ(dynamic_cast<ui::ComboBox*>(c)->Style(), ui::vbComboDropdownList);
            break;
        case 'D': EXPECT_NE(dynamic_cast<ui::MaskEdBox*>(c), nullptr); break;
        default: EXPECT_NE(dynamic_cast<ui::Toolbar*>(c), nullptr); break;
        }
        const std::string labelName =
            std::string(r.name) == "FX1reboque" ? "FXReboque_Label" : std::string("Label_") + r.name;
        auto* label = dynamic_cast<ui::Label*>(w->FindControl(labelName));
        if (!r.caption) {
            EXPECT_EQ(label, nullptr);
            continue;
        }
        ASSERT_NE(label, nullptr) << labelName;
        EXPECT_EQ(label->Caption(), r.caption);
        EXPECT_EQ(label->Container(), &w->KindFrame(kind));
        EXPECT_EQ(rect(*label), of(r.label));
        ++labels;
    }
    EXPECT_EQ(labels, 20 + 10 + 16);
    // The headings of the three panels.
    const struct
    {
        long kind;
        const char* first;
        const char* second;
    } headings[] = {{1, "Valor do Veiculo:", "Informações Específicas:"},
                    {6, "Valor da Moto:", "Informações Específicas:"},
                    {2, "Capital em Risco:", "Informações Específicas:"}};
    for (const auto& h : headings) {
        std::vector<std::pair<double, std::string>> found;
        for (ui::Control* c : w->Controls()) {
            auto* l = dynamic_cast<ui::Label*>(c);
            if (!l || l->Container() != &w->KindFrame(h.kind) || l->Left() != 450) continue;
            found.emplace_back(l->Top(), l->Caption());
            EXPECT_EQ(l->FontName(), "Arial");
            EXPECT_TRUE(l->FontBold());
            EXPECT_EQ(l->ForeColor(), ui::vb3DDKShadow);
        }
        std::sort(found.begin(), found.end());
        const std::vector<std::pair<double, std::string>> designed{{180, h.first}, {1260, h.second}};
        EXPECT_EQ(found, designed) << h.kind;
    }

    // The Tab key walks the fields in their order; the document buttons come after all of them.
    const struct
    {
        long kind;
        std::vector<std::string> order;
    } tabs[] = {
        {1, {"FX1Valor_Seguro", "FX1Valor_Novo", "FX1Matricula", "FX1Tipo_id", "FX1Subtipo_id", "FX1Marca_id", "FX1Modelo",
             "FX1Combustivel_id", "FX1Cilindrada", "FX1Cor", "FX1Ano", "FX1Mes_id", "FX1Motor_no", "FX1Potencia",
             "FX1No_passageiros", "FX1Chassi_no", "FX1Peso_bruto", "FX1Last_ipo", "FX1reboque", "FX1Last_ipo_Num"}},
        {6, {"FX6Valor_Seguro", "FX6Valor_Novo", "FX6Matricula", "FX6Marca_id", "FX6Modelo", "FX6Combustivel_id",
             "FX6Cilindrada", "FX6Cor", "FX6Ano", "FX6Mes_id"}},
        {2, {"FX2Valor_Seguro", "FX2Valor_Novo", "FX2registo_no", "FX2registo_porto", "FX2Nome", "FX2utilizacao_id",
             "FX2construtor", "FX2zona_naveg_id", "FX2modelo", "FX2tipo_id", "FX2comprimento", "FX2registo_data",
             "FX2boca", "FX2pontal", "FX2no_casco", "FX2navegador"}},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.kind);
        Choose(t.kind);
        tk::FocusTo(Field(t.order.front()));
        std::vector<std::string> seen{t.order.front()};
        for (int i = 0; i < 60 && seen.size() < t.order.size(); ++i) {
            tk::PressKey(*w->ActiveControl(), ui::vbKeyTab);
            const std::string name = w->ActiveControl()->Name();
            if (name.rfind("FX" + S(t.kind), 0) == 0 && !dynamic_cast<ui::Toolbar*>(w->ActiveControl()))
                seen.push_back(name);
        }
        EXPECT_EQ(seen, t.order);
        int lastField = 0;
        for (const auto& name : t.order) lastField = std::max(lastField, Field(name).TabIndex());
        for (const auto& r : rows)
            if (r.control == 'B' && r.name[2] - '0' == t.kind) {
                EXPECT_GT(Field(r.name).TabIndex(), lastField) << r.name;
            }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
