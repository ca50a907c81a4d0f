#include "policies/policy_window/logic/Layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

namespace policies::layout {

long Share(double change, long rate)
{
    if (rate == 0) rate = 1;
    // The current rounding mode is to nearest, halves to even, as the platform rounds.
    return static_cast<long>(std::nearbyint(change / static_cast<double>(rate)));
}

void Anchor(Box& box, Axis axis, Kind kind, long order, long rate, double change)
{
    if (order == 0) order = 1;
    const long d = Share(change, rate);
    double& size = axis == Axis::Width ? box.width : box.height;
    double& edge = axis == Axis::Width ? box.left : box.top;
    if (kind == Kind::Expand && d != 0) size = std::max(0.0, size + d);
    if (order != 1) edge += static_cast<double>((order - 1) * d);
}

bool ShortWindow(double windowHeight) { return windowHeight < DesignHeight; }

namespace {

// One entry of a table cell: "e" expand or "m" move, "oN" order, "rN" rate, "*N" repeated N times,
// "z" for an entry that always takes the window's own change (first pass only here).
struct Entry
{
    Kind kind = Kind::Expand;
    long order = 1, rate = 1;
    int times = 1;
    bool ownChange = false;
};

std::vector<Entry> Parse(const std::string& cell)
{
    std::vector<Entry> entries;
    std::stringstream parts(cell);
    std::string part;
    while (std::getline(parts, part, '+')) {
        std::stringstream words(part);
        std::string w;
        Entry e;
        bool any = false;
        while (words >> w) {
            any = true;
            if (w == "e") e.kind = Kind::Expand;
            else if (w == "m") e.kind = Kind::Move;
            else if (w == "z") e.ownChange = true;
            else if (w[0] == 'o') e.order = std::stol(w.substr(1));
            else if (w[0] == 'r') e.rate = std::stol(w.substr(1));
            else if (w[0] == '*') e.times = std::stoi(w.substr(1));
        }
        if (any) entries.push_back(e);
    }
    return entries;
}

struct Row
{
    std::vector<std::string> names;
    std::string width, height;
};

using Step = std::function<void(Boxes&)>;

// A region: its rows, then the settings that read the places its rows gave.
struct Region
{
    std::vector<Row> rows;
    std::vector<Step> after = {};
};

Box* Find(Boxes& boxes, const std::string& name)
{
    const auto it = boxes.find(name);
    return it == boxes.end() ? nullptr : &it->second;
}

std::string L(int i) { return "Label(" + std::to_string(i) + ")"; }

// The right-hand column of the receipt panes moves by a sixth and a twelfth.
const std::string R = "m o2 r6 + m o2 r12";
const std::string R6 = R + " + e r6";
std::string Down(int order, int rate = 28) { return "m o" + std::to_string(order) + " r" + std::to_string(rate); }

struct Column
{
    std::string list;
    int index;
    double factor;
};

std::string ColumnName(const Column& c) { return c.list + ".Column(" + std::to_string(c.index) + ")"; }

Step Columns(std::vector<Column> columns, double dw)
{
    return [columns, dw](Boxes& boxes) {
        for (const auto& c : columns)
            if (Box* b = Find(boxes, ColumnName(c)))
                b->width = std::max(0.0, b->width + std::nearbyint(dw * c.factor));
    };
}

// A receipt pane's scan button stands on the receipt number's row, just right of its box.
Step Beside(std::string button, std::string field)
{
    return [button, field](Boxes& boxes) {
        Box* t = Find(boxes, button);
        Box* f = Find(boxes, field);
        if (t && f) t->top = f->top, t->left = f->left + f->width + 60;
    };
}

// A returned receipt's details take the place of the receipt panes' settlement row, starting just
// above it as designed, at every height, and end inside the page: the panes' rows move down faster
// than the frame does, and a tall window would lay the frame over the claim pane's check boxes.
void ReturnDetailsOverSettlement(Boxes& b)
{
    constexpr double AboveRow = 120;
    Box* frame = Find(b, "Frame_Devolucao");
    if (!frame) return;
    double top = frame->top, end = -1;
    for (const auto& [page, pane, row] : {std::tuple{"Frame_Recibos", "Frame2", "RcPlanoLocal"},
                                          std::tuple{"Frame_Estornos", "Frame3", "Label41"},
                                          std::tuple{"Frame_Sinistros", "Frame10", "Label141"}}) {
        const Box* p = Find(b, page);
        const Box* q = Find(b, pane);
        const Box* r = Find(b, row);
        if (!p || !q || !r) continue;
        top = std::max(top, p->top + q->top + r->top - AboveRow);
        end = end < 0 ? p->top + p->height : std::min(end, p->top + p->height);
    }
    if (end >= 0) top = std::min(top, std::max(frame->top, end - frame->height));
    frame->top = top;
}

// The header's settings: copied columns, the boxes sized to the rows of fields, the document
// buttons beside their fields.
void HeaderSettings(Boxes& b)
{
    const auto copyLeftWidth = [&](const std::string& to, const std::string& from) {
        Box* t = Find(b, to);
        Box* f = Find(b, from);
        if (t && f) t->left = f->left, t->width = f->width;
    };
    const auto copyLeft = [&](const std::string& to, const std::string& from) {
        Box* t = Find(b, to);
        Box* f = Find(b, from);
        if (t && f) t->left = f->left;
    };
    copyLeftWidth("FXPremio", "FXPremio_Simples");
    copyLeftWidth("FXPremio_Total", "FXPremio_Simples");
    copyLeft(L(0), L(1));
    copyLeft(L(2), L(1));
    const auto beside = [&](const std::string& label, const std::string& field, const std::string& box) {
        Box* l = Find(b, label);
        Box* f = Find(b, field);
        Box* x = Find(b, box);
        if (!x) return;
        if (l) l->left = x->left;
        if (f) f->left = x->left + 1100, f->width = std::max(0.0, x->width - 1100);
    };
    beside(L(11), "FXComercial_id", "Frame11");
    copyLeftWidth("FXLocal_Pagamento_id", "FXForma_Pagamento_id");
    copyLeftWidth("FXModo_Pag_id", "FXForma_Pagamento_id");
    copyLeft(L(14), L(13));
    copyLeft(L(15), L(13));
    beside(L(12), "FXExecutivo_Id", "Frame4");
    for (const auto& [button, field] : {std::pair{"Toolbar10", "FXProposta_No"}, std::pair{"Toolbar11", "FXapolice_no"},
                                        std::pair{"Toolbar12", "FXRamo_id"}, std::pair{"Toolbar13", "FXProduto_id"}}) {
        Box* t = Find(b, button);
        Box* f = Find(b, field);
        if (t && f) t->top = f->top - 30, t->left = f->left + f->width + 120;
    }
    Box* frame8 = Find(b, "Frame8");
    Box* proposta = Find(b, "FXProposta_No");
    Box* produto = Find(b, "FXProduto_id");
    if (frame8 && proposta && produto) {
        frame8->top = proposta->top - 145;
        frame8->height = std::max(0.0, produto->top + produto->height - proposta->top + 145);
        // The boxes' captions stand clear of the insurer's row, where the sales person and the
        // executive are: a header no taller than designed has no room above the proposal's row.
        if (const Box* insurer = Find(b, "FXSeguradora_ID")) {
            const double clear = insurer->top + insurer->height;
            if (frame8->top < clear) {
                frame8->height = std::max(0.0, frame8->height - (clear - frame8->top));
                frame8->top = clear;
            }
        }
        for (const char* box : {"Frame11", "Frame4"})
            if (Box* x = Find(b, box)) x->top = frame8->top, x->height = frame8->height;
    }
}

// The header's combos show their entries whole at the narrow widths: the proposal column (the branch
// and product combos) and the term box (the duration combo) keep their minimum widths, the premiums
// box giving up what its amount fields do not need. Wider windows leave the columns as they are.
constexpr double FieldColumnMinimum = 2340, TermFieldMinimum = 1800, PremiumFieldMinimum = 1200,
                 ComercialMinimum = 1950;

void ComboColumns(Boxes& b)
{
    Box* ramo = Find(b, "FXRamo_id");
    Box* duracao = Find(b, "FXDuracao_id");
    Box* simples = Find(b, "FXPremio_Simples");
    Box* frame8 = Find(b, "Frame8");
    Box* frame11 = Find(b, "Frame11");
    if (!ramo || !duracao || !simples || !frame8 || !frame11) return;
    double room = std::max(0.0, simples->width - PremiumFieldMinimum);
    const double column = std::min(room, std::max(0.0, FieldColumnMinimum - ramo->width));
    room -= column;
    const double term = std::min(room, std::max(0.0, TermFieldMinimum - duracao->width));
    if (column + term == 0) return;
    const auto each = [&](std::initializer_list<const char*> names, const std::function<void(Box&)>& change) {
        for (const char* name : names)
            if (Box* x = Find(b, name)) change(*x);
    };
    each({"FXProposta_No", "FXapolice_no", "FXRamo_id", "FXProduto_id"}, [&](Box& x) { x.width += column; });
    each({"Toolbar10", "Toolbar11", "Toolbar12", "Toolbar13"}, [&](Box& x) { x.left += column; });
    frame8->left += column;
    frame8->width += term;
    each({"FXDuracao_id", "FXData_Inicio", "FXData_Termo"}, [&](Box& x) { x.width += term; });
    frame11->left += column + term;
    frame11->width -= column + term;
    each({"FXPremio_Simples", "FXPremio", "FXPremio_Total"}, [&](Box& x) { x.width -= column + term; });
    // The sales person stands over the premiums box, and starts further left, into the room the
    // insurer's row leaves, when the box is narrower than its combo needs.
    Box* label = Find(b, L(11));
    Box* comercial = Find(b, "FXComercial_id");
    if (!label || !comercial) return;
    const Box* insurer = Find(b, "FXSeguradora_ID");
    const double end = frame11->left + frame11->width;
    const double earliest = insurer ? insurer->left + insurer->width + 120 : frame11->left;
    label->left = std::max(std::min(frame11->left, end - 1100 - ComercialMinimum), std::min(earliest, frame11->left));
    comercial->left = label->left + 1100;
    comercial->width = std::max(0.0, end - comercial->left);
}

// The chart box spans the header from its top to the end of the product field, plus half the gap
// between the term box and the inner tabs.
void ChartBox(Boxes& b)
{
    Box* chart = Find(b, "FXGrafico");
    Box* tabs = Find(b, "TabStrip2");
    Box* frame8 = Find(b, "Frame8");
    Box* produto = Find(b, "FXProduto_id");
    if (!chart || !tabs || !frame8 || !produto) return;
    chart->top = 0;
    chart->height = std::max(0.0, (tabs->top - frame8->top - frame8->height) / 2 + produto->top + produto->height);
}

// What stands under the title band: lifted with it by the toolbar's room, and by the band's own.
const std::vector<std::string> LiftedPages = {"TabStrip1",        "FXApolice_Verified", "Frame5",
                                              "Frame13",          "Frame_Anexos",       "Frame_Permissoes",
                                              "Frame_Pendentes",  "Frame_Subrarireze"};
const std::vector<std::string> TitleBand = {"Frame6", "BarraFundo"};

std::vector<Region> Regions(double dw)
{
    std::vector<Region> r;
    // The window's bars and outer pages.
    r.push_back({{{{"TabStrip1"}, "e", "e"},
                  // Already at the window's bottom after the first pass: the room of the compact bars
                  // goes to the pages, not under the strip.
                  {{"Frame_Bottom"}, "e", "m o2 z"},
                  {{"FXRisco_Label1"}, "m o2", ""},
                  {{"BarraFundo", "Toolbar1", "Frame6", "Frame14", "Frame15", "Toolbar2"}, "e", ""},
                  {{"FXApolice_Verified"}, "m o2", ""},
                  {{"Frame5"}, "e", "e"},
                  {{"TabStrip2"}, "e", "e o2 r2"},
                  {{"Frame13", "ListView6", "ListView6_Frame"}, "e", "e"},
                  {{"Toolbar3"}, "m o2", ""},
                  {{"Frame_Anexos", "ucVxArqDoc1"}, "e", "e"}},
                 {}});
    // The header and its three boxes.
    const std::string field = "e r11 + e o2 r44";
    r.push_back({{{{"Frame1"}, "e", "e r2"},
                  {{"FXSeguradora_ID"}, "e r11 *3 + e r22 + e o2 r44", Down(2, 12)},
                  {{L(6)}, "e o2 r44", Down(2, 12)},
                  {{"FXGrafico"}, "e o10 r11 + e r11", ""},
                  {{"FXProposta_No"}, field, Down(3, 12)},
                  {{L(7)}, "e o2 r44", Down(3, 12)},
                  {{"FXapolice_no"}, field, Down(4, 12)},
                  {{L(8)}, "e o2 r44", Down(4, 12)},
                  {{"FXRamo_id"}, field, Down(5, 12)},
                  {{L(9)}, "e o2 r44", Down(5, 12)},
                  {{"FXProduto_id"}, field, Down(6, 12)},
                  {{L(10)}, "e o2 r44", Down(6, 12)},
                  {{L(11), "FXComercial_id", L(12), "FXExecutivo_Id"}, "", Down(2, 12)},
                  {{"Frame8"}, "e o3 r11 + e r22 *2", ""},
                  {{"FXDuracao_id"}, "e r11 + e o2 r33", Down(2, 16)},
                  {{L(3)}, "e o2 r33", Down(2, 16)},
                  {{"FXData_Inicio"}, "e r11 + e o2 r33", Down(3, 16)},
                  {{L(4)}, "e o2 r33", Down(3, 16)},
                  {{"FXData_Termo"}, "e r11 + e o2 r33", Down(4, 16)},
                  {{L(5)}, "e o2 r33", Down(4, 16)},
                  {{"Frame11"}, "e o18 r44 + e r11 + e r22 + e r44", ""},
                  {{"FXPremio_Simples"}, "e r11 + e o2 r33", Down(2, 16)},
                  {{L(1)}, "e o2 r33", Down(2, 16)},
                  {{L(0), "FXPremio"}, "", Down(3, 16)},
                  {{L(2), "FXPremio_Total"}, "", Down(4, 16)},
                  {{"Frame4"}, "e o27 r44 + e r11 *2", ""},
                  {{"FXForma_Pagamento_id"}, "e r11 + e o2 r33", Down(2, 16)},
                  {{L(13)}, "e o2 r33", Down(2, 16)},
                  {{L(14), "FXLocal_Pagamento_id"}, "", Down(3, 16)},
                  {{L(15), "FXModo_Pag_id"}, "", Down(4, 16)}},
                 {HeaderSettings, ComboColumns}});
    r.push_back({{{{"Frame_Devolucao"}, "e o2 r3 + e r3", Down(16, 16)},
                  {{"FXData_Devolucao"}, "e r6", ""},
                  {{L(27)}, R, ""},
                  {{"FXMotivo_Devolucao"}, R + " + e r3", ""}},
                 {}});
    // The premium receipts page and its pane.
    r.push_back({{{{"Frame_Recibos"}, "e", "e o2 r2"},
                  {{"ListView1", "ListView1_Frame"}, "e r3", "e r2"},
                  {{"Label69", "Label67", "Label68"}, "m o2 r3", ""}},
                 {Columns({{"ListView1", 2, 0.15}, {"ListView1", 3, 0.15}}, dw)}});
    r.push_back({{{{"Frame2"}, "e o2 r3 + e r3", "e r2"},
                  {{"rcSerie"}, "m o2 r3 *2", ""},
                  {{"RcShape"}, "e r3 *2", ""},
                  {{"PContas"}, "e r3", ""},
                  {{"RcRecibo_No"}, "e r6", Down(2)},
                  {{L(55)}, R, Down(5)},
                  {{"RcGuia_No"}, R6, Down(5)},
                  {{"RcData_Emissao"}, "e r6", Down(3)},
                  {{L(30)}, R, Down(2)},
                  {{"RcPremio_Simples"}, R6, Down(2)},
                  {{"RcData_Vencimento"}, "e r6", Down(4)},
                  {{L(69)}, R, Down(3)},
                  {{"RcPremio_Comercial"}, R6, Down(3)},
                  {{"RcData_Resolucao"}, "e r6", Down(5)},
                  {{L(31)}, R, Down(4)},
                  {{"RcPremio_Total"}, R6, Down(4)},
                  {{"RcData_Inicio"}, "e r6", Down(7)},
                  {{L(61)}, R, Down(7)},
                  {{"RcData_Fim"}, R6, Down(7)},
                  {{"RcComissao_cr"}, "e r6", Down(9)},
                  {{L(66)}, R, Down(9)},
                  {{"RcComissao_cr_Perc"}, R6, Down(9)},
                  {{"RcComissao_m"}, "e r6", Down(10)},
                  {{L(67)}, R, Down(10)},
                  {{"RcComissao_m_Perc"}, R6, Down(10)},
                  {{"RcComissao_c"}, "e r6", Down(11)},
                  {{L(68)}, R, Down(11)},
                  {{"RcComissao_c_Perc"}, R6, Down(11)},
                  {{"RcRecibo_Verified"}, R, Down(12)},
                  {{"RcRecibo_Comercial_Verified"}, R, Down(14, 32)},
                  {{"RcComissao"}, "e r6", Down(12)},
                  {{"RcPlanoLocal", "RCLiquidacao"}, "e r3", Down(14)},
                  {{"RcPlanoPrestacao"}, R, Down(14)},
                  {{"RcPorLiquidar"}, R6, Down(14)},
                  {{L(56)}, "", Down(2)},
                  {{L(57)}, "", Down(3)},
                  {{L(58)}, "", Down(4)},
                  {{L(59)}, "", Down(5)},
                  {{L(28)}, "", Down(6)},
                  {{L(60)}, "", Down(7)},
                  {{L(29)}, "", Down(8)},
                  {{L(62)}, "", Down(9)},
                  {{L(63)}, "", Down(10)},
                  {{L(64)}, "", Down(11)},
                  {{L(65)}, "", Down(12)},
                  {{"Label31", "Label98"}, "", Down(13)}},
                 {Beside("Toolbar7", "RcRecibo_No")}});
    // The refunds page and its pane.
    r.push_back({{{{"Frame_Estornos"}, "e", "e o2 r2"},
                  {{"ListView3", "ListView3_Frame"}, "e r3", "e r2"},
                  {{"Label10", "Label5", "Label9"}, "m o2 r3", ""}},
                 {Columns({{"ListView3", 2, 0.1665}, {"ListView3", 3, 0.1665}}, dw)}});
    r.push_back({{{{"Frame3"}, "e o2 r3 + e r3", "e r2"},
                  {{"EsSerie"}, "m o2 r3 *2", ""},
                  {{"EsShape"}, "e r3 *2", ""},
                  {{"EsPContas"}, "e r3", ""},
                  {{"EsRecibo_No"}, "e r6", Down(2)},
                  {{"EsGuia_No"}, "e r6", Down(4)},
                  {{L(37)}, R, Down(2)},
                  {{"EsPremio_Simples"}, R6, Down(2)},
                  {{"EsData_Emissao"}, "e r6", Down(3)},
                  {{L(38)}, R, Down(3)},
                  {{"EsPremio_Comercial"}, R6, Down(3)},
                  {{L(39)}, R, Down(4)},
                  {{"EsPremio_Total"}, R6, Down(4)},
                  {{"EsMotivo_Estorno"}, "e r3 + e r12", Down(5)},
                  {{"EsData_Inicio"}, "e r6", Down(7)},
                  {{L(77)}, R, Down(7)},
                  {{"EsData_Fim"}, R6, Down(7)},
                  {{"EsComissao_cr"}, "e r6", Down(9)},
                  {{L(45)}, R, Down(9)},
                  {{"EsComissao_cr_Perc"}, R6, Down(9)},
                  {{"EsComissao_m"}, "e r6", Down(10)},
                  {{L(46)}, R, Down(10)},
                  {{"EsComissao_m_Perc"}, R6, Down(10)},
                  {{"EsComissao_c"}, "e r6", Down(11)},
                  {{L(47)}, R, Down(11)},
                  {{"EsComissao_c_Perc"}, R6, Down(11)},
                  {{"EsComissao"}, "e r6", Down(12)},
                  {{"EsRecibo_Verified"}, R, Down(12)},
                  {{"EsRecibo_Comercial_Verified"}, R, Down(14, 32)},
                  {{"Label41", "EsLiquidacao"}, "e r3 *2 z", Down(14)},
                  {{L(34)}, "", Down(2)},
                  {{L(33)}, "", Down(3)},
                  {{L(35)}, "", Down(4)},
                  {{L(40)}, "", Down(5)},
                  {{L(76)}, "", Down(6)},
                  {{L(20)}, "", Down(7)},
                  {{L(32)}, "", Down(8)},
                  {{L(41)}, "", Down(9)},
                  {{L(42)}, "", Down(10)},
                  {{L(43)}, "", Down(11)},
                  {{L(44)}, "", Down(12)},
                  {{"Label6", "EsLabel_Devolucao"}, "", Down(13)}},
                 {Beside("Toolbar9", "EsRecibo_No")}});
    // The claim receipts page and its pane.
    r.push_back({{{{"Frame_Sinistros"}, "e", "e o2 r2"},
                  {{"ListView5", "ListView5_Frame"}, "e r3", "e r2"},
                  {{"Label42", "Label44", "Label43"}, "m o2 r3", ""}},
                 {Columns({{"ListView5", 2, 0.1665}, {"ListView5", 3, 0.1665}}, dw)}});
    r.push_back({{{{"Frame10"}, "e o2 r3 + e r3", "e r2"},
                  {{"SnSerie"}, "m o2 r3 *2", ""},
                  {{"SnShape"}, "e r3 *2", ""},
                  {{"SnPContas"}, "e r3", Down(9, 22)},
                  {{"SnData_Emissao"}, "e r6", Down(2, 22)},
                  {{"SnRecibo_No"}, "e r6", Down(3, 22)},
                  {{"SnGuia_No"}, "e r6", Down(4, 22)},
                  {{"SnValor"}, "e r6", Down(6, 22)},
                  {{"SnMotivo_Sinistro"}, "e r6", Down(5, 22)},
                  {{"SnProcessoNo"}, "e r6", Down(7, 22)},
                  {{"Label141", "SnLiquidado"}, "e r3 *2 z", Down(14)},
                  {{"LbPorLiquidar", "SnPorLiquidar"}, "m o2 r3 + e r6", Down(14)},
                  {{"SnRecibo_Verified", "SnRecibo_Comercial_Verified"}, "", Down(14)},
                  {{L(48)}, "", Down(2, 22)},
                  {{L(49)}, "", Down(3, 22)},
                  {{L(50)}, "", Down(4, 22)},
                  {{"Label_Motivo"}, "", Down(5, 22)},
                  {{"Label_Valor"}, "", Down(6, 22)},
                  {{L(73)}, "", Down(7, 22)},
                  {{"SnLabel_Devolucao", "Label1"}, "", Down(13)}},
                 {Beside("Toolbar8", "SnRecibo_No"), ReturnDetailsOverSettlement}});
    // Coverages, the other data, and the outer pages of rights, pending matters and sub-policies.
    r.push_back({{{{"Frame_Coberturas"}, "e", "e o2 r2"},
                  {{"Label3"}, "m o2 r3 *2", ""},
                  {{"TreeView1", "TreeView1_Frame"}, "e r3 *2", "e r2"},
                  {{"Toolbar4"}, "", "m o2 r2"},
                  {{"Frame12"}, "e o3 r3", "e r2"},
                  {{"FXTipo", "FXdescrit", "FXTexto", "FXObs"}, "e r3", ""},
                  {{"Frame_Obs"}, "e", "e o2 r2"},
                  {{"ucVxObs1"}, "e o2 r2", "e o2 r4"},
                  {{"FXOrigem_ID"}, "e r6 + e r12", Down(2)},
                  {{L(36)}, "", Down(3)},
                  {{"FXNIB"}, "e r6 + e r12", Down(3)},
                  {{"FXNIB_Abrir"}, R, Down(3)},
                  {{L(17)}, "", Down(4)},
                  {{"FXData_Contrato"}, "e r24", Down(4)},
                  {{L(18)}, "m o2 r6", Down(4)},
                  {{"FXBalcao_ID"}, "e r24 *2 + m o2 r6", Down(4)},
                  {{L(16)}, "", Down(5)},
                  {{"FXData_Envio_Cliente"}, "e r24", Down(5)},
                  {{L(70)}, "", Down(2)},
                  {{"FXTransferencia"}, "", Down(6)},
                  {{"Frame9"}, "e r2", "e o2 r4"},
                  {{"FXCredor_id"}, "e r2", Down(2, 21)},
                  {{"FXTomador_id"}, "e r2", Down(3, 21)},
                  {{"Toolbar5"}, "m o2 r2", Down(2, 21)},
                  {{"Toolbar6"}, "m o2 r2", Down(3, 21)},
                  {{"FXEnvio_Contacto_ID"}, "e r2", Down(4, 21)},
                  {{"FXEnvio_Morada_ID"}, "e r2", Down(5, 21)},
                  {{L(21)}, "", Down(2, 21)},
                  {{L(51)}, "", Down(3, 21)},
                  {{L(75)}, "", Down(4, 21)},
                  {{L(74)}, "", Down(5, 21)},
                  {{"Frame7"}, "e o2 r2", "e r8"},
                  {{"FXUpdates"}, "m o2", ""},
                  {{"FXAnulacao_Data", L(22)}, "e o2 r24", Down(2, 21)},
                  {{"FXAnulacao_Motivo"}, "e r6 + e r12 + m o2 r24", Down(3, 21)},
                  {{L(23)}, "e o2 r24", Down(3, 21)},
                  // The cancellation note keeps its own row under the reason: a long note does not fit
                  // beside the date.
                  {{"Label_Anulado"}, "e o6 r24", "m o4 r24"}},
                 {}});
    r.push_back({{{{"Frame16"}, "e o2 r2", "e o2 r8"},
                  {{L(71), "FXData_Reprovacao"}, "e o2 r24", Down(2, 21)},
                  {{"FXMotivo_Reprovacao"}, "e r6 + e r12 + m o2 r24", Down(3, 21)},
                  {{L(19)}, "e o2 r24", Down(3, 21)}},
                 {ChartBox}});
    r.push_back({{{{"Frame_Permissoes", "ucVxPermitions1"}, "e", "e"},
                  {{"Command11", "Command12", "Command13", "lbDireito(0)", "lbDireito(1)", "lbDireito(2)",
                    "lbDireito(3)", "cbDireito(0)", "cbDireito(1)", "cbDireito(2)", "cbDireito(3)"},
                   "m o2",
                   ""},
                  {{"Frame_Pendentes", "ucVxComm1"}, "e", "e"},
                  {{"Frame_Subrarireze", "ListView4_Frame", "ListView4"}, "e", "e"},
                  {{"Toolbar14"}, "m o2", ""}},
                 {Columns({{"ListView4", 3, 0.4}, {"ListView4", 4, 0.4}, {"ListView4", 5, 0.1}}, dw)}});
    return r;
}

void ApplyCell(Box& box, Axis axis, const std::string& cell, double change, long extra)
{
    for (const Entry& e : Parse(cell)) {
        // An entry that takes the window's own change would widen a second time in the second
        // pass; the layout keeps the single widening.
        if (e.ownChange && extra != 0) continue;
        double c = 0;
        if (extra == 0) c = change;
        else if (axis == Axis::Height) c = static_cast<double>(extra);
        for (int i = 0; i < e.times; ++i) Anchor(box, axis, e.kind, e.order, e.rate, c);
    }
}

} // namespace

void ApplyPass(Boxes& boxes, double dw, double dh, long extra)
{
    for (const Region& region : Regions(dw)) {
        for (const Row& row : region.rows)
            for (const auto& name : row.names) {
                Box* b = Find(boxes, name);
                if (!b) continue;
                ApplyCell(*b, Axis::Width, row.width, dw, extra);
                ApplyCell(*b, Axis::Height, row.height, dh, extra);
            }
        // The columns read the width change alone, so a second pass (dw 0) leaves them as they are.
        for (const Step& step : region.after) step(boxes);
    }
}

void ApplyShortfall(Boxes& boxes, long change)
{
    const std::vector<Region> regions = Regions(0);
    // TabStrip2 and the pages stand under the header: they give up the height without moving.
    const std::set<std::string> under = {"TabStrip2",      "Frame_Recibos",    "Frame_Estornos",
                                         "Frame_Sinistros", "Frame_Coberturas", "Frame_Obs"};
    for (size_t i = 0; i < regions.size(); ++i) {
        if (i == 1) continue;
        const bool outer = i == 0 || i == 2 || i + 1 == regions.size();
        for (const Row& row : regions[i].rows)
            for (const auto& name : row.names) {
                Box* b = Find(boxes, name);
                if (!b) continue;
                const bool inside = !outer || under.count(name) != 0;
                ApplyCell(*b, Axis::Height, row.height, 0, inside ? 2 * change : change);
                if (under.count(name) != 0) b->top -= static_cast<double>(change);
            }
        for (const Step& step : regions[i].after) step(boxes);
    }
}

Boxes PolicyWindowLayout(const Boxes& design, double width, double height, const Compact& compact)
{
    Boxes boxes = design;
    const bool isShort = ShortWindow(height);
    ApplyPass(boxes, width - DesignWidth, isShort ? 0 : height - DesignHeight, 0);
    if (!isShort) return boxes;
    // The toolbar's frame and the title band shrink to their compact heights; what stands under
    // them is lifted by the room they give.
    const auto room = [&](const char* name, double compactHeight) {
        const auto it = design.find(name);
        if (it == design.end() || compactHeight <= 0) return 0L;
        return std::max(0L, static_cast<long>(std::nearbyint(it->second.height - compactHeight)));
    };
    const long toolbar = room("Frame14", compact.toolbarFrame);
    const long title = room("Frame6", compact.titleBand);
    if (Box* b = Find(boxes, "Frame14")) b->height -= static_cast<double>(toolbar);
    if (Box* b = Find(boxes, "Toolbar1")) b->height = std::max(0.0, b->height - static_cast<double>(toolbar));
    for (const auto& name : TitleBand)
        if (Box* b = Find(boxes, name)) b->top -= static_cast<double>(toolbar), b->height -= static_cast<double>(title);
    const long extra = toolbar + title;
    for (const auto& page : LiftedPages)
        if (Box* b = Find(boxes, page)) b->top -= static_cast<double>(extra);
    // The bottom strip stands at the window's bottom; the pages take what is left between: the
    // room won, less the window's shortfall. The header keeps its height when the pages give up
    // height.
    const long shortfall = static_cast<long>(std::nearbyint(height - DesignHeight));
    if (Box* b = Find(boxes, "Frame_Bottom")) b->top += static_cast<double>(shortfall);
    const long change = extra + shortfall;
    if (change > 0) ApplyPass(boxes, 0, 0, change);
    if (change < 0) ApplyShortfall(boxes, change);
    return boxes;
}

std::vector<std::string> Names()
{
    std::set<std::string> names(LiftedPages.begin(), LiftedPages.end());
    names.insert(TitleBand.begin(), TitleBand.end());
    for (const Region& region : Regions(0))
        for (const Row& row : region.rows) names.insert(row.names.begin(), row.names.end());
    for (const char* n : {"Toolbar7", "Toolbar8", "Toolbar9", "Toolbar10", "Toolbar11", "Toolbar12", "Toolbar13",
                          "FXGrafico", "Label_Anulado"})
        names.insert(n);
    for (const auto& c : std::vector<Column>{{"ListView1", 2, 0},
                                             {"ListView1", 3, 0},
                                             {"ListView3", 2, 0},
                                             {"ListView3", 3, 0},
                                             {"ListView5", 2, 0},
                                             {"ListView5", 3, 0},
                                             {"ListView4", 3, 0},
                                             {"ListView4", 4, 0},
                                             {"ListView4", 5, 0}})
        names.insert(ColumnName(c));
    return {names.begin(), names.end()};
}

} // namespace policies::layout
