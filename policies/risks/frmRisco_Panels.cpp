// The kind panels: one control per column of the kind's table, named "FX", the kind and the column,
// in a plain grid of captions and boxes; and the handlers that mark the window changed.
#include "common/modControls.h"
#include "platform/core/Strings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Toolbar.h"
#include "policies/risks/frmRisco.h"

namespace policies {

namespace {

enum class Field { Text, Money, Percent, List, EditList, Date, Document };

// One control of a kind panel: its kind, its name (the column follows the kind's prefix), what it
// edits and its caption. Its place in the grid is its place in its kind's rows.
struct PanelField
{
    long kind;
    const char* control;
    Field field;
    const char* caption;
};

const std::vector<PanelField>& PanelFields()
{
    using enum Field;
    static const std::vector<PanelField> fields{
        {1, "FX1Marca_id", List, "Marca:"},
        {1, "FX1Modelo", Text, "Modelo:"},
        {1, "FX1Matricula", Text, "Matrícula:"},
        {1, "FX1Tipo_id", List, "Tipo:"},
        {1, "FX1Subtipo_id", List, "Subtipo:"},
        {1, "FX1Ano", Text, "Ano:"},
        {1, "FX1Mes_id", List, "Mês:"},
        {1, "FX1Combustivel_id", List, "Combustível:"},
        {1, "FX1Cilindrada", Text, "Cilindrada:"},
        {1, "FX1Potencia", Text, "Potência:"},
        {1, "FX1Cor", Text, "Cor:"},
        {1, "FX1Chassi_no", Text, "N.º Chassi:"},
        {1, "FX1Motor_no", Text, "N.º Motor:"},
        {1, "FX1No_passageiros", Text, "Passageiros:"},
        {1, "FX1Peso_bruto", Text, "Peso Bruto:"},
        {1, "FX1Reboque", Text, "Reboque:"},
        {1, "FX1Last_ipo", Date, "Última Vistoria:"},
        {1, "FX1Last_ipo_num", Text, "N.º Vistoria:"},
        {1, "FX1Valor_novo", Money, "Valor em Novo:"},
        {1, "FX1Valor_Seguro", Money, "Capital Seguro:"},
        {1, "FX1Doc_dua_id", Document, "Documento Único:"},
        {1, "FX1Doc_insp_id", Document, "Vistoria:"},

        {2, "FX2construtor", Text, "Construtor:"},
        {2, "FX2modelo", Text, "Modelo:"},
        {2, "FX2Nome", Text, "Nome:"},
        {2, "FX2registo_no", Text, "N.º Registo:"},
        {2, "FX2registo_porto", Text, "Porto de Registo:"},
        {2, "FX2registo_data", Date, "Data de Registo:"},
        {2, "FX2Tipo_id", List, "Tipo:"},
        {2, "FX2Utilizacao_id", List, "Utilização:"},
        {2, "FX2Zona_naveg_id", List, "Zona de Navegação:"},
        {2, "FX2No_casco", Text, "N.º Casco:"},
        {2, "FX2Comprimento", Text, "Comprimento:"},
        {2, "FX2Boca", Text, "Boca:"},
        {2, "FX2Pontal", Text, "Pontal:"},
        {2, "FX2Navegador", Text, "Navegador:"},
        {2, "FX2Valor_novo", Money, "Valor em Novo:"},
        {2, "FX2Valor_Seguro", Money, "Capital Seguro:"},
        {2, "FX2Registo_doc_id", Document, "Registo:"},
        {2, "FX2Navegador_doc_id", Document, "Carta do Navegador:"},

        {3, "FX3Tipo_id", List, "Tipo:"},
        {3, "FX3Nome_Reduzido", Text, "Nome Reduzido:"},
        {3, "FX3Morada", Text, "Morada:"},
        {3, "FX3Localidade", Text, "Localidade:"},
        {3, "FX3Codigo", Text, "Código Postal:"},
        {3, "FX3Concelho", Text, "Concelho:"},
        {3, "FX3Distrito", Text, "Distrito:"},
        {3, "FX3Ano", Text, "Ano de Construção:"},
        {3, "FX3Area", Text, "Área:"},
        {3, "FX3Assoalhadas", Text, "Assoalhadas:"},
        {3, "FX3Pisos_acima_solo", Text, "Pisos acima do Solo:"},
        {3, "FX3Pisos_abaixo_solo", Text, "Pisos abaixo do Solo:"},
        {3, "FX3Tipo_construcao_id", List, "Construção:"},
        {3, "FX3Tipo_cobertura_id", List, "Cobertura:"},
        {3, "FX3Tipo_separacao_pisos_id", List, "Separação dos Pisos:"},
        {3, "FX3Valor_Seguro", Money, "Capital Imóvel:"},
        {3, "FX3valor_recheio", Money, "Capital Recheio:"},
        {3, "FX3Cert_doc_id", Document, "Certificado:"},

        {4, "FX4Nome", Text, "Nome:"},
        {4, "FX4Sexo_id", List, "Sexo:"},
        {4, "FX4Data_nascimento", Date, "Data de Nascimento:"},
        {4, "FX4Profissao", EditList, "Profissão:"},
        {4, "FX4Data_empresa", Date, "Na Empresa desde:"},
        {4, "FX4Bi", Text, "B.I.:"},
        {4, "FX4Nif", Text, "N.I.F.:"},
        {4, "FX4Nib", Text, "N.I.B.:"},
        {4, "FX4Morada", Text, "Morada:"},
        {4, "FX4Localidade", Text, "Localidade:"},
        {4, "FX4Codigo", Text, "Código Postal:"},
        {4, "FX4Concelho", Text, "Concelho:"},
        {4, "FX4Distrito", Text, "Distrito:"},
        {4, "FX4Telefone", Text, "Telefone:"},
        {4, "FX4Email", Text, "Email:"},
        {4, "FX4Valor_Seguro", Money, "Capital Seguro:"},
        {4, "FX4Doc_bi_id", Document, "B.I.:"},
        {4, "FX4Doc_nif_id", Document, "N.I.F.:"},

        {5, "FX5Tipo_Obj", EditList, "Tipo:"},
        {5, "FX5Nome", Text, "Nome:"},
        {5, "FX5Valor_Seguro", Money, "Capital Seguro:"},

        {6, "FX6Marca_id", List, "Marca:"},
        {6, "FX6Modelo", Text, "Modelo:"},
        {6, "FX6Matricula", Text, "Matrícula:"},
        {6, "FX6Ano", Text, "Ano:"},
        {6, "FX6Mes_id", List, "Mês:"},
        {6, "FX6Combustivel_id", List, "Combustível:"},
        {6, "FX6Cilindrada", Text, "Cilindrada:"},
        {6, "FX6Cor", Text, "Cor:"},
        {6, "FX6Valor_novo", Money, "Valor em Novo:"},
        {6, "FX6Valor_Seguro", Money, "Capital Seguro:"},
        {6, "FX6Doc_reg_id", Document, "Registo:"},

        {7, "FX7capital_previsional", Money, "Capital Previsto:"},
        {7, "FX7capital_efetivo", Money, "Massa Salarial:"},
        {7, "FX7taxa_comercial", Percent, "Taxa Comercial:"},
        {7, "FX7fat", Percent, "FAT:"},
        {7, "FX7inem", Percent, "INEM:"},
        {7, "FX7selo", Percent, "SELO:"},
    };
    return fields;
}

// The grid: two columns of a caption and its box, rows 360 twips apart.
constexpr double GridTop = 270, RowStep = 360, ColumnWidth = 4560, CaptionWidth = 1740, BoxWidth = 2280;

} // namespace

ui::Frame& frmRisco::KindFrame(long kind)
{
    switch (kind) {
    case 1:
        return Frame_Automovel;
    case 2:
        return Frame_Barco;
    case 3:
        return Frame_Imovel;
    case 4:
        return Frame_Pessoa;
    case 5:
        return Frame_Outro;
    case 6:
        return Frame_Moto;
    default:
        return Frame_ATvar;
    }
}

ui::Control* frmRisco::PanelControl(const std::string& name) const
{
    // The column part of a name is the column's, in any case ("FX2tipo_id" is "FX2Tipo_id").
    for (const auto& c : panelControls_)
        if (core::LCase(c->Name()) == core::LCase(name)) return c.get();
    return nullptr;
}

void frmRisco::BuildPanels()
{
    long lastKind = 0;
    int place = 0;
    for (const PanelField& f : PanelFields()) {
        if (f.kind != lastKind) place = 0;
        lastKind = f.kind;
        ui::Frame& frame = KindFrame(f.kind);
        const double left = 120 + (place % 2) * ColumnWidth;
        const double top = GridTop + (place / 2) * RowStep;
        ++place;
        panelLabels_.push_back(std::make_unique<ui::Label>(frame, std::string("Label_") + f.control,
                                                           ui::Rect{left, top + 30, CaptionWidth, 255}, f.caption));
        const ui::Rect box{left + CaptionWidth + 60, top, BoxWidth, 315};
        std::unique_ptr<ui::Control> control;
        switch (f.field) {
        case Field::Text:
        case Field::Money:
        case Field::Percent: {
            auto text = std::make_unique<ui::TextBox>(frame, f.control, box);
            text->Change = [this] { PanelChange(); };
            if (f.field != Field::Text) {
                auto* raw = text.get();
                const auto code = f.field == Field::Money ? modControls::cftEuro : modControls::cftPercent;
                text->SetAlignment(ui::vbRightJustify);
                // The typed value reaches the tag the save reads.
                text->GotFocus = [this, raw, code] {
                    FormatInProgress = true;
                    modControls::ControlGotFocus(*raw, code);
                    FormatInProgress = false;
                };
                text->LostFocus = [this, raw, code] {
                    FormatInProgress = true;
                    modControls::ControlLostFocus(*raw, code);
                    FormatInProgress = false;
                };
            }
            control = std::move(text);
            break;
        }
        case Field::List:
        case Field::EditList: {
            auto combo = std::make_unique<ui::ComboBox>(
                frame, f.control, box, f.field == Field::List ? ui::vbComboDropdownList : ui::vbComboDropdown);
            combo->Change = [this] { PanelChange(); };
            combo->Click = [this] { PanelChange(); };
            control = std::move(combo);
            break;
        }
        case Field::Date: {
            auto date = std::make_unique<ui::MaskEdBox>(frame, f.control, ui::Rect{box.left, box.top, 1250, 315},
                                                        "##-##-####");
            date->SetFormat("dd-mm-yyyy");
            date->SetPromptChar("_");
            date->Change = [this] { PanelChange(); };
            control = std::move(date);
            break;
        }
        case Field::Document: {
            auto bar = std::make_unique<ui::Toolbar>(frame, f.control, ui::Rect{box.left, box.top, 390, 330});
            bar->SetImageList(&ImageList10);
            bar->Buttons().Add(-1, "btDocumento", "", ui::tbrDefault, 1);
            control = std::move(bar);
            break;
        }
        }
        panelControls_.push_back(std::move(control));
    }
}

void frmRisco::ClearPanel(long kind)
{
    const std::string prefix = "FX" + std::to_string(kind);
    for (const auto& c : panelControls_) {
        if (c->Name().rfind(prefix, 0) != 0) continue;
        if (auto* text = dynamic_cast<ui::TextBox*>(c.get())) {
            text->SetText("");
            text->SetTag("");
        } else if (auto* combo = dynamic_cast<ui::ComboBox*>(c.get())) {
            if (combo->Style() == ui::vbComboDropdownList) combo->SetListIndex(-1);
            else combo->SetText("");
        } else if (auto* date = dynamic_cast<ui::MaskEdBox*>(c.get())) {
            modControls::SetControlValue(*date, core::Variant::Null(), modControls::cftDate);
        } else if (auto* bar = dynamic_cast<ui::Toolbar*>(c.get())) {
            bar->SetTag("");
            bar->Buttons()(1).SetImage(1);
        }
    }
    FXObs.SetText("");
}

void frmRisco::Form_Resize()
{
    if (WindowState() == ui::vbMinimized) return;
    // The panels keep their designed places; the layout that follows the window's size comes later.
    LastWidth = static_cast<long>(Width());
    LastHeight = static_cast<long>(Height());
}

} // namespace policies
