#include "common/modFormDataOperations.h"

#include "ComponentDatabase.h"

#include "common/modControls.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

using namespace modFormDataOperations;
using core::Variant;
using ui::Rect;

namespace {

// The suite's notes pane as the reader sees it.
struct ucVxObs : ui::RichTextBox, NotesControl
{
    using RichTextBox::RichTextBox;
    void SetTextRTF(const std::string& rtf) override { RichTextBox::SetTextRTF(rtf); }
    void SetText(const std::string& text) override { RichTextBox::SetText(text); }
};

// The vehicle panel of an insured-risk window, its controls bound by the prefix "FX1".
struct frmBens : ui::Form
{
    frmBens() : Form("frmBens", "Bens seguros", Rect{0, 0, 12000, 9000})
    {
        FX1Data_Matricula.SetFormat("dd-mm-yyyy");
        FX1Tipo_id.SetDataMember("tbTesteTipos");
        FX1Tipo_id.SetDataField(" id ");
        FX1Categoria_id.SetDataMember("select id, descrit FROM tbTesteCategorias WHERE activa = 1 ORDER BY id");
        FX1Categoria_id.SetDataField("id");
        FX1Doc_id.Buttons().Add(-1, "doc", "Documento", ui::tbrDefault, 1);
        FXCores.SetDataMember("tbTesteCores");
        FXCores.SetDataField("id");
    }
    ui::Frame Frame1{*this, "Frame1", Rect{0, 0, 11000, 8000}, "Veículo"};
    ui::TextBox FX1Matricula{Frame1, "FX1Matricula", Rect{120, 240, 1500, 315}};
    ui::ComboBox FX1Marca{Frame1, "FX1Marca", Rect{120, 600, 1500, 315}, ui::vbComboDropdown};
    ui::MaskEdBox FX1Data_Matricula{Frame1, "FX1Data_Matricula", Rect{120, 960, 1500, 315}, "##-##-####"};
    ui::DTPicker FX1Data_Registo{Frame1, "FX1Data_Registo", Rect{120, 1320, 1500, 315}};
    ui::TextBox FX1Valor{Frame1, "FX1Valor", Rect{120, 1680, 1500, 315}};
    ui::Label FX1Franquia{Frame1, "FX1Franquia", Rect{120, 2040, 1500, 315}};
    ui::TextBox FX1Lugares{Frame1, "FX1Lugares", Rect{120, 2400, 1500, 315}};
    ui::TextBox FX1Cilindrada{Frame1, "FX1Cilindrada", Rect{120, 2760, 1500, 315}};
    ui::TextBox FX1Comissao_Perc{Frame1, "FX1Comissao_Perc", Rect{120, 3120, 1500, 315}};
    ui::TextBox FX1Peso{Frame1, "FX1Peso", Rect{120, 3480, 1500, 315}};
    ui::CheckBox FX1Activo{Frame1, "FX1Activo", Rect{120, 3840, 1500, 315}};
    ui::ComboBox FX1Tipo_id{Frame1, "FX1Tipo_id", Rect{120, 4200, 1500, 315}, ui::vbComboDropdownList};
    ui::ListBox FX1Categoria_id{Frame1, "FX1Categoria_id", Rect{120, 4560, 1500, 900}};
    ui::Toolbar FX1Doc_id{Frame1, "FX1Doc_id", Rect{120, 5500, 1500, 400}};
    ui::CheckBox FX1Seguro{Frame1, "FX1Seguro", Rect{120, 6000, 1500, 315}};
    ui::TextBox FX1{*this, "FX1", Rect{2000, 240, 1500, 315}};
    ucVxObs FXNotas{*this, "FXNotas", Rect{2000, 600, 4000, 2000}};
    ui::ListBox FXCores{*this, "FXCores", Rect{2000, 3000, 1500, 900}};
};

// A window whose only bound control names a column the table lacks.
struct frmOutro : ui::Form
{
    frmOutro() : Form("frmOutro", "Outro", Rect{0, 0, 6000, 4000}) {}
    ui::TextBox FX1Matricula{*this, "FX1Matricula", Rect{120, 240, 1500, 315}};
    ui::TextBox FX1Cor{*this, "FX1Cor", Rect{120, 600, 1500, 315}};
};

core::DateTime At(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0)
{
    return core::DateTime(core::DateSerial(y, m, d).Serial() + core::TimeSerial(hh, nn, ss).Serial());
}

class FormData : public ::testing::Test
{
protected:
    ComponentDatabase db;
    com::standins::testkit::ErrorCapture capture;
    frmBens form;

    void SetUp() override
    {
        State().Reset();
        db.Run("CREATE TABLE tbTesteBem (bem_id int IDENTITY(1,1) PRIMARY KEY,"
               " empresa_id int NULL, matricula varchar(20) NULL, marca nvarchar(30) NULL,"
               " data_matricula smalldatetime NULL, data_registo datetime NULL, valor money NULL,"
               " franquia smallmoney NULL, lugares int NULL, cilindrada numeric(10,2) NULL,"
               " comissao_PERC float NULL, peso real NULL, activo bit NULL, tipo_id int NULL,"
               " categoria_id int NULL, doc_id int NULL, seguro tinyint NULL, obs text NULL, subtipo_id int NULL)");
        db.Run("CREATE TABLE tbTesteTipos (id int, descrit varchar(30))");
        db.Run("INSERT INTO tbTesteTipos VALUES (1, 'Ligeiro')");
        db.Run("INSERT INTO tbTesteTipos VALUES (2, 'Pesado')");
        db.Run("CREATE TABLE tbTesteCategorias (id int, descrit varchar(30), activa bit)");
        db.Run("INSERT INTO tbTesteCategorias VALUES (5, 'Particular', 1)");
        db.Run("INSERT INTO tbTesteCategorias VALUES (6, 'Aluguer', 1)");
        db.Run("INSERT INTO tbTesteCategorias VALUES (7, 'Antiga', 0)");
        db.Run("CREATE TABLE tbTesteCores (id int, descrit varchar(30))");
        db.Run("INSERT INTO tbTesteCores VALUES (1, 'Azul')");
        form.FX1Marca.AddItem("Renault");
        form.FX1Marca.AddItem("Seat");
    }
    void TearDown() override { State().Reset(); }

    std::string Load(const Variant& key, db::Recordset* rs = nullptr)
    {
        return LoadFormData(db.data, form, "tbTesteBem", "bem_id", key, rs, "FX1");
    }
    void InsertVehicle()
    {
        db.Run("INSERT INTO tbTesteBem (empresa_id, matricula, marca, data_matricula,"
               " data_registo, valor, franquia, lugares, cilindrada, comissao_PERC, peso, activo, tipo_id,"
               " categoria_id, doc_id, seguro, obs, subtipo_id) VALUES (4, '12-AB-34', 'Seat', '2015-03-07',"
               " '2015-03-07 14:05:09', 1234.5678, 250, 5, 1598, 0.125, 1250.5, 1, 2, 6, 77, 1, '{\\rtf1 nota}',"
               " 9)");
    }
};

} // namespace

TEST_F(FormData, ColumnTypesComeFromTheStatementItself)
{
    const struct
    {
        const char* column;
        const char* type;
    } cases[] = {
        {"matricula", "varchar"},
        {"MARCA", "nvarchar"},
        {"data_matricula", "smalldatetime"},
        {"data_registo", "datetime"},
        {"valor", "money"},
        {"franquia", "smallmoney"},
        {"lugares", "int"},
        {"cilindrada", "numeric"},
        {"comissao_perc", "float"},
        {"peso", "real"},
        {"activo", "bit"},
        {"seguro", "tinyint"},
        {"obs", "text"},
        {"cor", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFieldType(db.data, "tbTesteBem", c.column), c.type) << c.column;
    EXPECT_EQ(GetFieldType(db.data, "SELECT bem_id, valor AS montante FROM tbTesteBem", "Montante"), "money");
    EXPECT_EQ(GetFieldType(db.data, "tbInexistente", "valor"), "");

    State().rsFieldTypes.reset();
    EXPECT_TRUE(LoadFieldTypes(db.data, "tbTesteBem", "Matricula"));
    EXPECT_FALSE(LoadFieldTypes(db.data, "tbTesteBem", "cor"));
    // A kept list serves whatever source is asked next.
    EXPECT_TRUE(LoadFieldTypes(db.data, "tbTesteCores", "matricula"));
    State().rsFieldTypes.reset();
    EXPECT_FALSE(LoadFieldTypes(db.data, "tbInexistente", "matricula"));
    EXPECT_FALSE(State().rsFieldTypes.has_value());
    // Reading the types of a SELECT leaves nothing behind on the server.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM sysobjects WHERE name LIKE 'vwTmp%'"), Variant(0));
}

TEST_F(FormData, SaveOfANewRowInsertsTheBoundColumnsAndReadsTheIdentityBack)
{
    using namespace modControls;
    db.Run("INSERT INTO tbTesteBem (matricula) VALUES ('antes')");
    SetControlValue(form.FX1Matricula, Variant("AA-00-01"), cftText);
    form.FX1Marca.SetText("Tesla");
    form.FX1Data_Matricula.SetText("07-03-2015");
    form.FX1Data_Registo.SetValue(Variant(At(2016, 2, 29, 10, 30, 0)));
    SetControlValue(form.FX1Valor, Variant(1234.5), cftEuro3);
    SetControlValue(form.FX1Franquia, Variant(250), cftEuro);
    SetControlValue(form.FX1Lugares, Variant(5), cftWholeNumber);
    SetControlValue(form.FX1Comissao_Perc, Variant(0.125), cftPercent);
    // FX1Cilindrada and FX1Peso stay empty: written as null.
    form.FX1Activo.SetValue(ui::vbChecked); // a bit column is neither written nor read
    form.FX1Tipo_id.Clear();
    form.FX1Tipo_id.AddItem("Pesado");
    form.FX1Tipo_id.SetItemData(0, 2);
    form.FX1Tipo_id.SetListIndex(0);
    form.FX1Doc_id.SetTag("77");
    form.FX1.SetText("não ligado");

    Variant key; // Empty counts as 0: a new row
    EXPECT_EQ(SaveFormData(db.data, form, "tbTesteBem", "bem_id", key, "FX1"), "");
    EXPECT_EQ(key, Variant(2));
    EXPECT_EQ(key.VarType(), core::vbLong);

    db::Recordset rs(db.Cn(), "SELECT * FROM tbTesteBem WHERE bem_id = 2");
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs["matricula"].Value(), Variant("AA-00-01"));
    EXPECT_EQ(rs["marca"].Value(), Variant("Tesla"));
    EXPECT_EQ(rs["data_matricula"].Value(), Variant(At(2015, 3, 7)));
    EXPECT_EQ(rs["data_registo"].Value(), Variant(At(2016, 2, 29, 10, 30, 0)));
    EXPECT_EQ(core::CStr(rs["valor"].Value()), "1234,5");
    EXPECT_EQ(core::CStr(rs["franquia"].Value()), "250");
    EXPECT_EQ(rs["lugares"].Value(), Variant(5));
    EXPECT_EQ(rs["comissao_PERC"].Value(), Variant(0.125));
    EXPECT_TRUE(rs["cilindrada"].IsNull());
    EXPECT_TRUE(rs["peso"].IsNull());
    EXPECT_TRUE(rs["activo"].IsNull());
    EXPECT_EQ(rs["tipo_id"].Value(), Variant(2));
    EXPECT_TRUE(rs["categoria_id"].IsNull());
    EXPECT_EQ(rs["doc_id"].Value(), Variant(77));
    EXPECT_TRUE(rs["obs"].IsNull()) << "the notes control gives no literal";
}

TEST_F(FormData, SaveOfAnExistingRowUpdatesOnlyThatRow)
{
    InsertVehicle();
    InsertVehicle();
    modControls::SetControlValue(form.FX1Matricula, Variant("ZZ-99-99"), modControls::cftText);
    modControls::SetControlValue(form.FX1Lugares, Variant(7), modControls::cftWholeNumber);
    Variant key(2);
    EXPECT_EQ(SaveFormData(db.data, form, "tbTesteBem", "bem_id", key, "FX1"), "");
    EXPECT_EQ(key, Variant(2));
    EXPECT_EQ(db.Scalar("SELECT matricula FROM tbTesteBem WHERE bem_id = 2"), Variant("ZZ-99-99"));
    EXPECT_EQ(db.Scalar("SELECT lugares FROM tbTesteBem WHERE bem_id = 2"), Variant(7));
    EXPECT_EQ(db.Scalar("SELECT matricula FROM tbTesteBem WHERE bem_id = 1"), Variant("12-AB-34"));

    // The second key narrows the update.
    modControls::SetControlValue(form.FX1Matricula, Variant("XX-11-11"), modControls::cftText);
    key = Variant("1");
    EXPECT_EQ(SaveFormData(db.data, form, "tbTesteBem", "bem_id", key, "FX1", "empresa_id", Variant(5)), "");
    EXPECT_EQ(db.Scalar("SELECT matricula FROM tbTesteBem WHERE bem_id = 1"), Variant("12-AB-34"));
    EXPECT_EQ(SaveFormData(db.data, form, "tbTesteBem", "bem_id", key, "FX1", "empresa_id", Variant(4)), "");
    EXPECT_EQ(db.Scalar("SELECT matricula FROM tbTesteBem WHERE bem_id = 1"), Variant("XX-11-11"));
}

TEST_F(FormData, KeyValuesThatAreNoNumbersReachSQLOnlyAsQuotedTexts)
{
    InsertVehicle();
    InsertVehicle();
    // The server reads the quoted key as the int it is compared with: no number, no statement run.
    const auto refused = [](const char* key) {
        return "Error Number = -2147217900 | Description = Conversion failed when converting the varchar value '" +
               std::string(key) + "' to data type int.";
    };
    modControls::SetControlValue(form.FX1Matricula, Variant("ZZ-99-99"), modControls::cftText);
    for (const char* key : {"1 OR 1=1", "0 OR bem_id > 0", "1; DELETE FROM tbTesteCores"}) {
        Variant k(key);
        EXPECT_EQ(SaveFormData(db.data, form, "tbTesteBem", "bem_id", k, "FX1"), refused(key));
        Variant one(1);
        EXPECT_EQ(SaveFormData(db.data, form, "tbTesteBem", "bem_id", one, "FX1", "empresa_id", Variant(key)),
                  refused(key));
    }
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM tbTesteBem WHERE matricula = 'ZZ-99-99'"), Variant(0));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM tbTesteCores"), Variant(1));

    form.FX1Matricula.SetText("");
    for (const char* key : {"1 OR 1=1", "2"}) {
        const std::string expected = std::string(key) == "2" ? "" : refused(key);
        EXPECT_EQ(
            LoadFormData(db.data, form, "tbTesteBem", "bem_id", Variant(1), nullptr, "FX1", "empresa_id", Variant(key)),
            expected);
        EXPECT_EQ(form.FX1Matricula.Text(), "") << key;
        EXPECT_EQ(Load(Variant(key)), expected);
        EXPECT_EQ(form.FX1Matricula.Text(), std::string(key) == "2" ? "12-AB-34" : "") << key;
    }
}

TEST_F(FormData, ATextKeyColumnGetsTheIdentityAsText)
{
    db.Run("CREATE TABLE tbTesteChaveTexto (codigo varchar(10) NULL, numero int IDENTITY(1,1), nome varchar(20) NULL)");
    frmOutro outro;
    db.Run("CREATE TABLE tbTesteOutro (matricula varchar(20), cor varchar(10), id int IDENTITY(1,1))");
    Variant key(0);
    outro.FX1Matricula.SetText("AB");
    EXPECT_EQ(SaveFormData(db.data, outro, "tbTesteOutro", "id", key, "FX1"), "");
    EXPECT_EQ(key, Variant(1));

    struct frmTexto : ui::Form
    {
        frmTexto() : Form("frmTexto", "Texto", Rect{0, 0, 3000, 2000}) {}
        ui::TextBox FXNome{*this, "FXNome", Rect{0, 0, 1000, 315}};
    } texto;
    texto.FXNome.SetText("Ana");
    Variant codigo(0);
    EXPECT_EQ(SaveFormData(db.data, texto, "tbTesteChaveTexto", "codigo", codigo, "FX"), "");
    EXPECT_EQ(codigo.VarType(), core::vbString);
    EXPECT_EQ(codigo, Variant("1"));
}

TEST_F(FormData, NothingToSaveAndStatementsTheServerRefuses)
{
    struct frmVazio : ui::Form
    {
        frmVazio() : Form("frmVazio", "Vazio", Rect{0, 0, 3000, 2000}) {}
        ui::TextBox Text1{*this, "Text1", Rect{0, 0, 1000, 315}};
        ui::CheckBox FX1Activo{*this, "FX1Activo", Rect{0, 400, 1000, 315}};
    } vazio;
    Variant key(0);
    EXPECT_EQ(SaveFormData(db.data, vazio, "tbTesteBem", "bem_id", key, "FX1"), NoFieldsToSave);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM tbTesteBem"), Variant(0));
    EXPECT_FALSE(State().rsFieldTypes.has_value());

    // A bound control whose column the table lacks is left out of a save...
    frmOutro outro;
    outro.FX1Matricula.SetText("CC-22-33");
    outro.FX1Cor.SetText("Azul");
    EXPECT_EQ(SaveFormData(db.data, outro, "tbTesteBem", "bem_id", key, "FX1"), "");
    EXPECT_EQ(db.Scalar("SELECT matricula FROM tbTesteBem"), Variant("CC-22-33"));

    // ...and named in a load, which the server refuses: nothing is filled.
    db::Recordset kept;
    outro.FX1Matricula.SetText("");
    const std::string result = LoadFormData(db.data, outro, "tbTesteBem", "bem_id", key, &kept, "FX1");
    EXPECT_EQ(result.rfind("Error Number = ", 0), 0u) << result;
    EXPECT_NE(result.find(" | Description = "), std::string::npos);
    EXPECT_EQ(outro.FX1Matricula.Text(), "");
    EXPECT_EQ(kept.State(), db::adStateClosed);

    // An insert that the server refuses gives the error text and leaves the key alone.
    db.Run("CREATE TABLE tbTesteRestrita (id int IDENTITY(1,1), matricula varchar(20) NOT NULL, cor varchar(10) NULL)");
    outro.FX1Matricula.SetText("");
    Variant novo(0);
    const std::string refused = SaveFormData(db.data, outro, "tbTesteRestrita", "id", novo, "FX1");
    EXPECT_EQ(refused.rfind("Error Number = ", 0), 0u) << refused;
    EXPECT_EQ(novo, Variant(0));
    EXPECT_TRUE(capture.Reports().empty()) << "the caller shows the error, nothing is reported";
}

TEST_F(FormData, LoadFillsEachControlKindFromTheColumnType)
{
    InsertVehicle();
    State().strObsControlName = "FXNotas";
    State().strObsFieldName = "obs";
    form.FX1.SetText("intocado");
    form.FX1Activo.SetValue(ui::vbUnchecked);
    db::Recordset rs;
    EXPECT_EQ(Load(Variant(1), &rs), "");

    EXPECT_EQ(form.FX1Matricula.Text(), "12-AB-34");
    EXPECT_EQ(form.FX1Marca.Text(), "Seat");
    EXPECT_EQ(form.FX1Marca.ListIndex(), 1);
    EXPECT_EQ(form.FX1Data_Matricula.Text(), "07-03-2015");
    EXPECT_EQ(form.FX1Data_Registo.Value(), Variant(At(2015, 3, 7, 14, 5, 9)));
    EXPECT_EQ(form.FX1Valor.Text(), "€ 1.234,568");
    EXPECT_EQ(form.FX1Valor.Tag(), "1234,5678");
    EXPECT_EQ(form.FX1Franquia.Caption(), "€ 250,00");
    EXPECT_EQ(form.FX1Lugares.Text(), "5");
    EXPECT_EQ(form.FX1Cilindrada.Text(), "1.598,00");
    EXPECT_EQ(form.FX1Comissao_Perc.Text(), "12,50 %");
    EXPECT_EQ(form.FX1Peso.Text(), "1.250,500");
    EXPECT_EQ(form.FX1Activo.Value(), ui::vbUnchecked) << "bit columns are not read";
    EXPECT_EQ(form.FX1Seguro.Value(), ui::vbUnchecked) << "tinyint columns are not read";
    ASSERT_EQ(form.FX1Tipo_id.ListCount(), 2) << "the lookup was filled";
    EXPECT_EQ(form.FX1Tipo_id.ListIndex(), 1);
    ASSERT_EQ(form.FX1Categoria_id.ListCount(), 2);
    EXPECT_EQ(form.FX1Categoria_id.ListIndex(), 1);
    EXPECT_EQ(form.FX1Doc_id.Buttons()(1).Image(), 2);
    EXPECT_EQ(form.FX1Doc_id.Tag(), "77");
    EXPECT_EQ(form.FXNotas.TextRTF(), "{\\rtf1 nota}");
    EXPECT_EQ(form.FX1.Text(), "intocado");
    EXPECT_EQ(form.FXCores.ListCount(), 1) << "every lookup is filled, bound or not";

    ASSERT_EQ(rs.State(), db::adStateOpen);
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs["bem_id"].Value(), Variant(1));
    EXPECT_TRUE(FieldExists(&rs, "obs")) << "the notes column is read as well";
    EXPECT_FALSE(FieldExists(&rs, "subtipo_id")) << "only the bound columns are read";
}

TEST_F(FormData, LoadOfNullsAndOfNoRow)
{
    db.Run("INSERT INTO tbTesteBem (matricula, doc_id) VALUES (NULL, 0)");
    modControls::SetControlValue(form.FX1Matricula, Variant("antiga"), modControls::cftText);
    modControls::SetControlValue(form.FX1Valor, Variant(3), modControls::cftEuro3);
    form.FX1Data_Matricula.SetText("01-01-2001");
    form.FX1Doc_id.SetTag("5");
    EXPECT_EQ(Load(Variant(1)), "");
    EXPECT_EQ(form.FX1Matricula.Text(), "");
    EXPECT_EQ(form.FX1Valor.Text(), "");
    EXPECT_EQ(form.FX1Valor.Tag(), "");
    EXPECT_EQ(form.FX1Data_Matricula.Text(), "__-__-____");
    EXPECT_EQ(form.FX1Data_Registo.Value(), Variant(core::NoDate));
    EXPECT_EQ(form.FX1Doc_id.Buttons()(1).Image(), 1);
    EXPECT_EQ(form.FX1Doc_id.Tag(), "");

    modControls::SetControlValue(form.FX1Matricula, Variant("fica"), modControls::cftText);
    db::Recordset rs;
    EXPECT_EQ(Load(Variant(99), &rs), "");
    EXPECT_EQ(form.FX1Matricula.Text(), "fica");
    EXPECT_EQ(form.FX1Tipo_id.ListCount(), 2);
    ASSERT_EQ(rs.State(), db::adStateOpen);
    EXPECT_TRUE(rs.EOF());
}

TEST_F(FormData, LoadFromASelectAndWithoutBoundControls)
{
    InsertVehicle();
    db::Recordset rs;
    EXPECT_EQ(LoadFormData(db.data, form,
                           "select bem_id, matricula, valor, comissao_perc, tipo_id FROM "
                           "tbTesteBem",
                           "bem_id", Variant(1), &rs, "FX1"),
              "");
    EXPECT_EQ(form.FX1Matricula.Text(), "12-AB-34");
    EXPECT_EQ(form.FX1Valor.Text(), "€ 1.234,568");
    EXPECT_EQ(form.FX1Comissao_Perc.Text(), "12,50 %");
    EXPECT_EQ(form.FX1Tipo_id.ListIndex(), 1);
    EXPECT_EQ(form.FX1Lugares.Text(), "") << "a column the SELECT lacks is passed over";

    // A prefix nothing carries: the lookups are filled, no row is read, the recordset stays.
    form.FX1Tipo_id.Clear();
    db::Recordset untouched;
    EXPECT_EQ(LoadFormData(db.data, form, "tbTesteBem", "bem_id", Variant(1), &untouched, "FX9"), "");
    EXPECT_EQ(form.FX1Tipo_id.ListCount(), 2);
    EXPECT_EQ(untouched.State(), db::adStateClosed);
}

TEST_F(FormData, TextColumnsIntoListsChecksAndPickers)
{
    db.Run("CREATE TABLE tbTesteTextos (id int, tipo_id varchar(10), activo varchar(10), data_registo varchar(20))");
    db.Run("INSERT INTO tbTesteTextos VALUES (1, '2', '1', '12')");
    db.Run("INSERT INTO tbTesteTextos VALUES (2, 'dois', 'sim', 'ontem')");
    struct frmTextos : ui::Form
    {
        frmTextos() : Form("frmTextos", "Textos", Rect{0, 0, 6000, 4000})
        {
            FXTipo_id.AddItem("Ligeiro");
            FXTipo_id.SetItemData(0, 1);
            FXTipo_id.AddItem("Pesado");
            FXTipo_id.SetItemData(1, 2);
        }
        ui::ComboBox FXTipo_id{*this, "FXTipo_id", Rect{0, 0, 1500, 315}, ui::vbComboDropdownList};
        ui::CheckBox FXActivo{*this, "FXActivo", Rect{0, 400, 1500, 315}};
        ui::DTPicker FXData_Registo{*this, "FXData_Registo", Rect{0, 800, 1500, 315}};
    } textos;
    EXPECT_EQ(LoadFormData(db.data, textos, "tbTesteTextos", "id", Variant(1), nullptr, "FX"), "");
    EXPECT_EQ(textos.FXTipo_id.ListIndex(), 1);
    EXPECT_EQ(textos.FXActivo.Value(), ui::vbChecked);
    EXPECT_EQ(textos.FXData_Registo.Value(), Variant(core::NoDate)) << "12 is a number but no date";
    EXPECT_EQ(LoadFormData(db.data, textos, "tbTesteTextos", "id", Variant(2), nullptr, "FX"), "");
    EXPECT_EQ(textos.FXTipo_id.ListIndex(), -1);
    EXPECT_EQ(textos.FXActivo.Value(), ui::vbUnchecked);
    EXPECT_EQ(textos.FXData_Registo.Value(), Variant(core::NoDate));
}

TEST_F(FormData, FieldExistsOnlyOnAnOpenRecordset)
{
    EXPECT_FALSE(FieldExists(nullptr, "id"));
    db::Recordset rs;
    EXPECT_FALSE(FieldExists(&rs, "id"));
    rs.Open("SELECT id, descrit FROM tbTesteCores", db.Cn());
    EXPECT_TRUE(FieldExists(&rs, "DESCRIT"));
    EXPECT_FALSE(FieldExists(&rs, "nome"));
}
