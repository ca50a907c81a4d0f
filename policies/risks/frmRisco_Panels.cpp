// The kind panels as data: one row per control, named "FX", the kind and the column it edits, with
// its kind of control, field type, formatting flag, label, place and handled events, in tab order.
// Rows without a place of their own stand in a plain grid of captions and boxes.
#include "common/modControls.h"
#include "platform/core/Strings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Toolbar.h"
#include "policies/risks/frmRisco.h"

namespace policies {

namespace {

using Field = frmRisco::PanelField::Control;
using enum Field;
using Events = frmRisco::PanelField::Events;
constexpr unsigned Change = Events::Change, Click = Events::Click, Focus = Events::Focus;

const std::vector<frmRisco::PanelField>& Rows()
{
    static const std::vector<frmRisco::PanelField> fields{
        {.kind = 1, .name = "FX1Valor_Seguro", .control = Text, .type = 4, .flag = true, .caption = "Valor Seguro:",
         .label = {945, 675, 1815, 240}, .place = {2340, 630, 1455, 315}, .align = ui::vbRightJustify},
        // "Valor Novo:" starts after the capital-breakdown button, which stands beside the capital box.
        {.kind = 1, .name = "FX1Valor_Novo", .control = Text, .type = 4, .flag = true, .caption = "Valor Novo:",
         .label = {4260, 675, 990, 240}, .place = {5265, 630, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 1, .name = "FX1Matricula", .control = Text, .type = 3, .flag = false, .caption = "Matrícula:",
         .label = {945, 1755, 1455, 240}, .place = {2340, 1710, 1005, 315}, .align = ui::vbCenter},
        // Wider than designed, its neighbour's caption moved along: a type such as "Veículo especial"
        // shows whole.
        {.kind = 1, .name = "FX1Tipo_id", .control = List, .type = 0, .flag = false, .caption = "Tipo:",
         .label = {945, 2160, 1365, 240}, .place = {2340, 2115, 1800, 315}},
        {.kind = 1, .name = "FX1Subtipo_id", .control = List, .type = 0, .flag = false, .caption = "Sub-tipo:",
         .label = {4290, 2160, 960, 240}, .place = {5265, 2115, 4770, 315}},
        {.kind = 1, .name = "FX1Marca_id", .control = List, .type = 0, .flag = false, .caption = "Marca:",
         .label = {945, 2610, 1365, 240}, .place = {2340, 2565, 1455, 315}},
        {.kind = 1, .name = "FX1Modelo", .control = Text, .type = 3, .flag = false, .caption = "Modelo:",
         .label = {3960, 2610, 1545, 240}, .place = {5265, 2565, 4770, 315}},
        {.kind = 1, .name = "FX1Combustivel_id", .control = List, .type = 0, .flag = false, .caption = "Combustível:",
         .label = {945, 3060, 1365, 240}, .place = {2340, 3015, 1455, 315}},
        {.kind = 1, .name = "FX1Cilindrada", .control = Text, .type = 3, .flag = false, .caption = "Cilindrada:",
         .label = {3960, 3060, 1545, 240}, .place = {5265, 3015, 1455, 315}},
        // Wider than designed: the caption shows whole in this platform's font, still clear of its box.
        {.kind = 1, .name = "FX1Cor", .control = Text, .type = 3, .flag = false, .caption = "Cor do Veículo:",
         .label = {6930, 3060, 1620, 240}, .place = {8595, 3015, 1455, 315}},
        {.kind = 1, .name = "FX1Ano", .control = Text, .type = 3, .flag = false, .caption = "Ano:",
         .label = {945, 3510, 1365, 240}, .place = {2340, 3465, 1455, 315}, .align = ui::vbCenter},
        {.kind = 1, .name = "FX1Mes_id", .control = List, .type = 0, .flag = false, .caption = "Mês:",
         .label = {3960, 3510, 1545, 240}, .place = {5265, 3465, 1455, 315}},
        {.kind = 1, .name = "FX1Motor_no", .control = Text, .type = 3, .flag = false, .caption = "Nº Motor:",
         .label = {945, 3960, 1365, 240}, .place = {2340, 3915, 1455, 315}},
        {.kind = 1, .name = "FX1Potencia", .control = Text, .type = 6, .flag = false, .caption = "Potencia (cv):",
         .label = {3960, 3960, 1545, 240}, .place = {5265, 3915, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 1, .name = "FX1No_passageiros", .control = Text, .type = 6, .flag = false, .caption = "Lotação:",
         .label = {6930, 3960, 1950, 240}, .place = {8595, 3915, 1455, 315}},
        {.kind = 1, .name = "FX1Chassi_no", .control = Text, .type = 3, .flag = false, .caption = "Nº Chassis:",
         .label = {945, 4410, 1365, 240}, .place = {2340, 4365, 1455, 315}},
        {.kind = 1, .name = "FX1Peso_bruto", .control = Text, .type = 8, .flag = false, .caption = "Peso Bruto:",
         .label = {3960, 4410, 1545, 240}, .place = {5265, 4365, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 1, .name = "FX1Last_ipo", .control = Date, .type = 1, .flag = false, .caption = "Inspeção (Validade):",
         .label = {6930, 4410, 1815, 240}, .place = {8595, 4365, 1005, 315}},
        {.kind = 1, .name = "FX1reboque", .control = Text, .type = 3, .flag = false, .caption = "Reboque:",
         .label = {945, 4905, 1365, 240}, .place = {2340, 4860, 4380, 315}, .labelName = "FXReboque_Label"},
        {.kind = 1, .name = "FX1Last_ipo_Num", .control = Text, .type = 3, .flag = false, .caption = "Inspeção (Número):",
         .label = {6930, 4905, 1995, 240}, .place = {8595, 4860, 1005, 315}},
        {.kind = 1, .name = "FX1doc_dua_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {3420, 1695, 435, 330}},
        {.kind = 1, .name = "FX1doc_insp_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {9675, 4335, 480, 330}},
        {.kind = 2, .name = "FX2Valor_Seguro", .control = Text, .type = 4, .flag = true, .caption = "Capital Seguro:",
         .label = {945, 675, 1590, 240}, .place = {2340, 630, 1455, 315}, .align = ui::vbRightJustify},
        // As on the car, the caption starts after the capital-breakdown button beside the capital box.
        {.kind = 2, .name = "FX2Valor_Novo", .control = Text, .type = 4, .flag = true, .caption = "Valor em Novo:",
         .label = {4245, 675, 1320, 240}, .place = {5580, 630, 1455, 315}, .align = ui::vbRightJustify},
        // Wider than designed, its document button moved along: a registration such as "LX-1234-AL" shows whole.
        {.kind = 2, .name = "FX2registo_no", .control = Text, .type = 3, .flag = false, .caption = "Nº Registo:",
         .label = {945, 1755, 1590, 240}, .place = {2340, 1710, 1110, 315}},
        {.kind = 2, .name = "FX2registo_porto", .control = Text, .type = 3, .flag = false, .caption = "Porto de Registo:",
         .label = {4005, 1755, 1590, 240}, .place = {5490, 1710, 4545, 315}},
        {.kind = 2, .name = "FX2Nome", .control = Text, .type = 3, .flag = false, .caption = "Nome:",
         .label = {945, 2250, 1590, 240}, .place = {2340, 2205, 1455, 315}},
        {.kind = 2, .name = "FX2utilizacao_id", .control = List, .type = 0, .flag = false, .caption = "Tipo Utilização:",
         .label = {4005, 2250, 1590, 240}, .place = {5490, 2205, 4545, 315}},
        {.kind = 2, .name = "FX2construtor", .control = Text, .type = 3, .flag = false, .caption = "Marca:",
         .label = {945, 2745, 1590, 240}, .place = {2340, 2700, 1455, 315}},
        {.kind = 2, .name = "FX2zona_naveg_id", .control = List, .type = 0, .flag = false, .caption = "Tipo Navegação:",
         .label = {4005, 2745, 1590, 240}, .place = {5490, 2700, 4545, 315}},
        {.kind = 2, .name = "FX2modelo", .control = Text, .type = 3, .flag = false, .caption = "Modelo:",
         .label = {945, 3240, 1590, 240}, .place = {2340, 3195, 1455, 315}},
        {.kind = 2, .name = "FX2tipo_id", .control = List, .type = 0, .flag = false, .caption = "Tipo Propulsão:",
         .label = {4005, 3240, 1590, 240}, .place = {5490, 3195, 4545, 315}},
        {.kind = 2, .name = "FX2comprimento", .control = Text, .type = 8, .flag = false, .caption = "Comprimento:",
         .label = {4050, 3705, 1590, 240}, .place = {5490, 3645, 690, 315}},
        {.kind = 2, .name = "FX2registo_data", .control = Date, .type = 1, .flag = false, .caption = "Data Registo:",
         .label = {945, 3705, 1590, 240}, .place = {2340, 3645, 1455, 315}},
        {.kind = 2, .name = "FX2boca", .control = Text, .type = 8, .flag = false, .caption = "Boca:",
         .label = {6480, 3705, 1005, 240}, .place = {7290, 3645, 690, 315}},
        {.kind = 2, .name = "FX2pontal", .control = Text, .type = 8, .flag = false, .caption = "Pontal:",
         .label = {8460, 3705, 960, 240}, .place = {9345, 3645, 690, 315}},
        {.kind = 2, .name = "FX2no_casco", .control = Text, .type = 3, .flag = false, .caption = "Nº Casco:",
         .label = {945, 4140, 1590, 240}, .place = {2340, 4095, 1455, 315}},
        {.kind = 2, .name = "FX2navegador", .control = Text, .type = 3, .flag = false, .caption = "Navegador:",
         .label = {4050, 4140, 1590, 240}, .place = {5490, 4095, 4140, 315}},
        {.kind = 2, .name = "FX2registo_doc_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {3495, 1690, 435, 330}},
        {.kind = 2, .name = "FX2navegador_doc_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {9675, 4065, 435, 330}},
        {.kind = 3, .name = "FX3Valor_Seguro", .control = Text, .type = 4, .flag = true, .caption = "Capital Imóvel:",
         .label = {945, 675, 1545, 240}, .place = {2340, 630, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 3, .name = "FX3valor_recheio", .control = Text, .type = 4, .flag = true, .caption = "Capital Recheio:",
         .label = {4050, 675, 1410, 240}, .place = {5490, 630, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 3, .name = "FX3Tipo_id", .control = List, .type = 0, .flag = false, .caption = "Tipologia:",
         .label = {945, 1755, 1590, 240}, .place = {2340, 1710, 1455, 315}},
        {.kind = 3, .name = "FX3cert_doc_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {3810, 1680, 330, 330}},
        {.kind = 3, .name = "FX3Nome_Reduzido", .control = Text, .type = 3, .flag = false, .caption = "Nome reduzido:",
         .label = {4155, 1755, 1335, 240}, .place = {5505, 1710, 3735, 315}},
        {.kind = 3, .name = "FX3Morada", .control = Text, .type = 3, .flag = false, .caption = "Morada:",
         .label = {945, 2147, 1590, 240}, .place = {2340, 2102, 6900, 315}},
        {.kind = 3, .name = "FX3Codigo", .control = Text, .type = 3, .flag = false, .caption = "Codigo Postal:",
         .label = {945, 2539, 1590, 240}, .place = {2340, 2494, 1455, 315}, .maxLength = 8},
        {.kind = 3, .name = "FX3Localidade", .control = Text, .type = 3, .flag = false, .caption = nullptr,
         .place = {3960, 2494, 5280, 315}},
        {.kind = 3, .name = "FX3Concelho", .control = Text, .type = 3, .flag = false, .caption = "Concelho:",
         .label = {945, 2931, 1500, 240}, .place = {2340, 2886, 1455, 315}},
        {.kind = 3, .name = "FX3Distrito", .control = Text, .type = 3, .flag = false, .caption = "Distrito:",
         .label = {4050, 2925, 1365, 240}, .place = {5490, 2886, 3750, 315}},
        {.kind = 3, .name = "FX3ano", .control = Text, .type = 6, .flag = false, .caption = "Ano Construção:",
         .label = {945, 3323, 1500, 240}, .place = {2340, 3278, 1455, 315}, .align = ui::vbCenter},
        {.kind = 3, .name = "FX3tipo_construcao_id", .control = List, .type = 0, .flag = false, .caption = "Tipo Construção:",
         .label = {4050, 3330, 1500, 240}, .place = {5490, 3285, 3750, 315}},
        {.kind = 3, .name = "FX3assoalhadas", .control = Text, .type = 6, .flag = false, .caption = "Nº Assoalhadas:",
         .label = {945, 3715, 1500, 240}, .place = {2340, 3670, 1455, 315}, .align = ui::vbCenter},
        {.kind = 3, .name = "FX3tipo_separacao_pisos_id", .control = List, .type = 0, .flag = false, .caption = "Separação Pisos:",
         .label = {4050, 3735, 1500, 240}, .place = {5490, 3670, 3750, 315}},
        {.kind = 3, .name = "FX3area", .control = Text, .type = 2, .flag = false, .caption = "Área Total:",
         .label = {945, 4110, 1500, 240}, .place = {2340, 4065, 1455, 315}, .align = ui::vbCenter},
        {.kind = 3, .name = "FX3tipo_cobertura_id", .control = List, .type = 0, .flag = false, .caption = "Tipo Cobertura:",
         .label = {4050, 4110, 1500, 240}, .place = {5490, 4065, 3750, 315}},
        {.kind = 3, .name = "FX3pisos_acima_solo", .control = Text, .type = 6, .flag = true, .caption = "Nº pisos acima do solo:",
         .label = {945, 4500, 2040, 240}, .place = {3015, 4455, 780, 315}, .align = ui::vbCenter},
        {.kind = 3, .name = "FX3pisos_abaixo_solo", .control = Text, .type = 6, .flag = true, .caption = "Nº pisos abaixo do solo:",
         .label = {945, 4905, 1995, 240}, .place = {3015, 4860, 780, 315}, .align = ui::vbCenter},
        {.kind = 4, .name = "FX4Valor_Seguro", .control = Text, .type = 4, .flag = true, .caption = "Capital Seguro:",
         .label = {945, 675, 1950, 240}, .place = {2340, 630, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 4, .name = "FX4Nome", .control = Text, .type = 3, .flag = false, .caption = "Nome:",
         .label = {945, 1755, 1725, 240}, .place = {2340, 1710, 6900, 315}},
        {.kind = 4, .name = "FX4nif", .control = Text, .type = 3, .flag = false, .caption = "NIF:",
         .label = {945, 2126, 1500, 240}, .place = {2340, 2081, 1455, 315}},
        {.kind = 4, .name = "FX4doc_nif_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {3825, 2085, 435, 330}},
        {.kind = 4, .name = "FX4Profissao", .control = EditList, .type = 3, .flag = false, .caption = "Profissão:",
         .label = {4365, 2145, 1230, 240}, .place = {5490, 2081, 3750, 315}, .events = Change},
        {.kind = 4, .name = "FX4BI", .control = Text, .type = 3, .flag = false, .caption = "Cartão Cidadão:",
         .label = {945, 2497, 1500, 240}, .place = {2340, 2452, 1455, 315}},
        {.kind = 4, .name = "FX4doc_bi_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {3825, 2475, 435, 330}},
        {.kind = 4, .name = "FX4nib", .control = Text, .type = 3, .flag = false, .caption = "NIB:",
         .label = {4365, 2541, 1140, 240}, .place = {5490, 2452, 3750, 315}},
        {.kind = 4, .name = "FX4data_nascimento", .control = Date, .type = 1, .flag = false, .caption = "Data Nascimento:",
         .label = {780, 2868, 1545, 240}, .place = {2340, 2823, 1455, 315}},
        {.kind = 4, .name = "FX4Data_Empresa", .control = Date, .type = 1, .flag = false, .caption = "Data Empresa:",
         .label = {4275, 2868, 1590, 240}, .place = {5490, 2823, 1455, 315}},
        {.kind = 4, .name = "FX4sexo_id", .control = List, .type = 0, .flag = false, .caption = "Sexo:",
         .label = {945, 3240, 1500, 240}, .place = {2340, 3195, 1455, 315}},
        {.kind = 4, .name = "FX4morada", .control = Text, .type = 3, .flag = false, .caption = "Morada:",
         .label = {945, 3780, 1590, 240}, .place = {2340, 3705, 6900, 315}},
        {.kind = 4, .name = "FX4codigo", .control = Text, .type = 3, .flag = false, .caption = "Codigo Postal:",
         .label = {945, 4140, 1590, 240}, .place = {2340, 4080, 1455, 315}, .maxLength = 8},
        {.kind = 4, .name = "FX4localidade", .control = Text, .type = 3, .flag = false, .caption = nullptr,
         .place = {3960, 4080, 5280, 315}},
        {.kind = 4, .name = "FX4Concelho", .control = Text, .type = 3, .flag = false, .caption = "Concelho:",
         .label = {945, 4500, 1500, 240}, .place = {2340, 4440, 1455, 315}},
        {.kind = 4, .name = "FX4Distrito", .control = Text, .type = 3, .flag = false, .caption = "Distrito:",
         .label = {4455, 4500, 1140, 240}, .place = {5490, 4440, 3750, 315}},
        {.kind = 4, .name = "FX4Telefone", .control = Text, .type = 3, .flag = false, .caption = "Telefone:",
         .label = {945, 4860, 1500, 240}, .place = {2340, 4815, 1455, 315}},
        {.kind = 4, .name = "FX4Email", .control = Text, .type = 3, .flag = false, .caption = "Email:",
         .label = {4455, 4860, 1140, 240}, .place = {5490, 4815, 3750, 315}},
        {.kind = 5, .name = "FX5Valor_Seguro", .control = Text, .type = 4, .flag = true, .caption = "Capital Seguro:",
         .label = {945, 675, 1590, 240}, .place = {2340, 630, 1455, 315}, .events = Change | Focus,
         .align = ui::vbRightJustify},
        // Typing a type marks the object too: a typed type is saved like a picked one.
        {.kind = 5, .name = "FX5Tipo_Obj", .control = EditList, .type = 0, .flag = false, .caption = "Tipo:",
         .label = {945, 1755, 1005, 240}, .place = {2340, 1710, 1875, 315}, .events = Click | Change},
        {.kind = 5, .name = "FX5Nome", .control = Text, .type = 3, .flag = false, .caption = "Nome:",
         .label = {945, 2250, 1590, 240}, .place = {2340, 2205, 6900, 315}, .events = Change | Focus},
        {.kind = 6, .name = "FX6Valor_Seguro", .control = Text, .type = 4, .flag = true, .caption = "Capital Seguro:",
         .label = {945, 675, 1590, 240}, .place = {2340, 630, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 6, .name = "FX6Valor_Novo", .control = Text, .type = 4, .flag = true, .caption = "Valor Novo:",
         .label = {4260, 675, 990, 240}, .place = {5265, 630, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 6, .name = "FX6Matricula", .control = Text, .type = 3, .flag = false, .caption = "Matrícula:",
         .label = {1215, 1755, 1230, 240}, .place = {2340, 1710, 1005, 315}, .align = ui::vbCenter},
        {.kind = 6, .name = "FX6Marca_id", .control = List, .type = 0, .flag = false, .caption = "Marca:",
         .label = {1215, 2205, 1320, 240}, .place = {2340, 2160, 1455, 315}},
        {.kind = 6, .name = "FX6Modelo", .control = Text, .type = 3, .flag = false, .caption = "Modelo:",
         .label = {4095, 2205, 1185, 240}, .place = {5175, 2160, 4770, 315}},
        {.kind = 6, .name = "FX6Combustivel_id", .control = List, .type = 0, .flag = false, .caption = "Combustível:",
         .label = {1215, 2655, 1320, 240}, .place = {2340, 2610, 1455, 315}},
        {.kind = 6, .name = "FX6Cilindrada", .control = Text, .type = 3, .flag = false, .caption = "Cilindrada:",
         .label = {4095, 2655, 1185, 240}, .place = {5175, 2610, 1455, 315}},
        {.kind = 6, .name = "FX6Cor", .control = Text, .type = 3, .flag = false, .caption = "Cor:",
         .label = {7605, 2655, 960, 240}, .place = {8490, 2610, 1455, 315}},
        {.kind = 6, .name = "FX6Ano", .control = Text, .type = 6, .flag = false, .caption = "Ano:",
         .label = {1215, 3105, 1275, 240}, .place = {2340, 3060, 1455, 315}, .align = ui::vbCenter},
        {.kind = 6, .name = "FX6Mes_id", .control = List, .type = 0, .flag = false, .caption = "Mês:",
         .label = {4095, 3105, 1185, 240}, .place = {5175, 3060, 1455, 315}},
        {.kind = 6, .name = "FX6doc_reg_id", .control = Document, .type = 0, .flag = false, .caption = nullptr,
         .place = {3420, 1690, 435, 330}},
        // The payroll panel in its bands: the forecast, the rates in one row, and the sheets' list
        // with the payroll total beside the adjustment under it.
        {.kind = 7, .name = "FX7capital_previsional", .control = Text, .type = 4, .flag = true, .caption = "Capital Previsto:",
         .label = {120, 630, 1740, 255}, .place = {1920, 585, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 7, .name = "FX7capital_efetivo", .control = Text, .type = 4, .flag = true, .caption = "Massa Salarial:",
         .label = {2040, 4920, 1500, 255}, .place = {3600, 4875, 1800, 315}, .align = ui::vbRightJustify},
        {.kind = 7, .name = "FX7taxa_comercial", .control = Text, .type = 5, .flag = true, .caption = "Taxa Comercial:",
         .label = {120, 1080, 1740, 255}, .place = {1920, 1035, 1455, 315}, .align = ui::vbRightJustify},
        {.kind = 7, .name = "FX7fat", .control = Text, .type = 5, .flag = true, .caption = "FAT:",
         .label = {3855, 1080, 600, 255}, .place = {4515, 1035, 1005, 315}, .align = ui::vbRightJustify},
        {.kind = 7, .name = "FX7inem", .control = Text, .type = 5, .flag = true, .caption = "INEM:",
         .label = {5715, 1080, 600, 255}, .place = {6375, 1035, 1005, 315}, .align = ui::vbRightJustify},
        {.kind = 7, .name = "FX7selo", .control = Text, .type = 5, .flag = true, .caption = "SELO:",
         .label = {7575, 1080, 600, 255}, .place = {8235, 1035, 1005, 315}, .align = ui::vbRightJustify},
    };
    return fields;
}

// The two headings of a panel that has its design places.
struct Headings
{
    long kind;
    const char* first;
    const char* second;
};
constexpr Headings PanelHeadings[] = {{1, "Valor do Veiculo:", "Informações Específicas:"},
                                      {2, "Capital em Risco:", "Informações Específicas:"},
                                      {3, "Valor do Imóvel:", "Informações Específicas:"},
                                      {4, "Capital em Risco:", "Informações Específicas:"},
                                      {5, "Capitais em Risco:", "Informações Específicas:"},
                                      {6, "Valor da Moto:", "Informações Específicas:"}};

// The grid: two columns of a caption and its box, rows 360 twips apart.
constexpr double GridTop = 270, RowStep = 360, ColumnWidth = 4560, CaptionWidth = 1740, BoxWidth = 2280;

// What a control of the kind handles when its row names nothing.
unsigned DefaultEvents(const frmRisco::PanelField& f)
{
    switch (f.control) {
    case Text:
        return Change | (f.type ? Focus : 0);
    case List:
        return Click;
    case EditList:
        return Click | Change;
    case Date:
        return Change | Focus | Events::DateBox;
    case Document:
        return Events::DocumentButton;
    }
    return 0;
}

} // namespace

const std::vector<frmRisco::PanelField>& frmRisco::PanelFields() { return Rows(); }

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
    for (const Headings& h : PanelHeadings) {
        ui::Frame& frame = KindFrame(h.kind);
        int n = 0;
        for (const char* text : {h.first, h.second}) {
            ++n;
            auto heading = std::make_unique<ui::Label>(frame, "Label_Titulo" + std::to_string(h.kind) + std::to_string(n),
                                                       ui::Rect{450, n == 1 ? 180.0 : 1260.0, 2760, 285}, text);
            heading->SetFont(ui::Font{"Arial", 9.75, true});
            heading->SetForeColor(ui::vb3DDKShadow);
            panelLabels_.push_back(std::move(heading));
        }
        // The headings stand in for the frame's caption.
        frame.SetBorderStyle(0);
    }
    long lastKind = 0;
    int cell = 0;
    for (const PanelField& f : PanelFields()) {
        if (f.kind != lastKind) cell = 0;
        lastKind = f.kind;
        ui::Frame& frame = KindFrame(f.kind);
        const double left = 120 + (cell % 2) * ColumnWidth;
        const double top = GridTop + (cell / 2) * RowStep;
        ++cell;
        const bool designed = f.place.width > 0;
        if (f.caption)
            panelLabels_.push_back(std::make_unique<ui::Label>(
                frame, f.labelName ? std::string(f.labelName) : std::string("Label_") + f.name,
                designed ? f.label : ui::Rect{left, top + 30, CaptionWidth, 255}, f.caption));
        ui::Rect box = designed ? f.place : ui::Rect{left + CaptionWidth + 60, top, BoxWidth, 315};
        std::unique_ptr<ui::Control> control;
        switch (f.control) {
        case Text: {
            auto text = std::make_unique<ui::TextBox>(frame, f.name, box);
            text->SetAlignment(f.align);
            if (f.maxLength) text->SetMaxLength(f.maxLength);
            control = std::move(text);
            break;
        }
        case List:
        case EditList:
            control = std::make_unique<ui::ComboBox>(frame, f.name, box,
                                                     f.control == List ? ui::vbComboDropdownList : ui::vbComboDropdown);
            break;
        case Date: {
            if (!designed) box.width = 1250;
            auto date = std::make_unique<ui::MaskEdBox>(frame, f.name, box, "##-##-####");
            date->SetFormat("dd-mm-yyyy");
            date->SetPromptChar("_");
            control = std::move(date);
            break;
        }
        case Document: {
            if (!designed) box = ui::Rect{box.left, box.top, 435, 330};
            auto bar = std::make_unique<ui::Toolbar>(frame, f.name, box);
            bar->SetImageList(&ImageList7);
            bar->Buttons().Add(-1, "btDocumento", "", ui::tbrDefault, 1);
            control = std::move(bar);
            break;
        }
        }
        WireField(f, f.events ? f.events : DefaultEvents(f), *control);
        panelControls_.push_back(std::move(control));
    }
    PanelControl("FX1Tipo_id")->Click = [this] { FX1Tipo_id_Click(); };
    // The address lookups run as the code boxes are left; the profession box has handlers of its own.
    PanelControl("FX3Codigo")->LostFocus = [this] { FX3Codigo_LostFocus(); };
    PanelControl("FX4codigo")->LostFocus = [this] { FX4codigo_LostFocus(); };
    ui::Control& profissao = *PanelControl("FX4Profissao");
    profissao.GotFocus = [this] { FX4Profissao_GotFocus(); };
    profissao.KeyPress = [this](int& keyAscii) { FX4Profissao_KeyPress(keyAscii); };
    profissao.LostFocus = [this] { FX4Profissao_LostFocus(); };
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

} // namespace policies
