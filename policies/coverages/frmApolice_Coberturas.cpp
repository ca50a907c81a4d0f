// The policy window's coverages: the term's coverage tree (TreeView1) with its hidden list
// (ListView2) paired by position, built from the branch's catalogue, the term's own entries and its
// saved choices; the detail pane of one coverage; and the save chain's writer of the chosen coverages.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "common/modTreeView.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/coverages/logic/CoverageModel.h"
#include "policies/coverages/logic/CoveragePane.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <vector>

namespace policies {

using namespace coverages;
using core::Variant;

namespace {

constexpr const char* NoRightsMessage =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este "
    "lhe estabeleça as permissões necessárias.";

void AddItem(ui::ListView& list, const ItemSpec& shape)
{
    ui::ListItem& item = list.ListItems().Add(-1, shape.key, shape.text);
    item.SetTag(shape.tag);
    for (size_t i = 0; i < shape.subItems.size(); ++i) {
        item.SetSubItems(int(i) + 1, shape.subItems[i].text);
        if (!shape.subItems[i].tag.empty()) item.SetSubItemTag(int(i) + 1, shape.subItems[i].tag);
    }
}

ui::Node& AddNode(ui::TreeView& tree, const NodeSpec& shape, const std::string& parentKey)
{
    ui::NodeCollection& nodes = tree.Nodes();
    ui::Node& node = parentKey.empty() ? nodes.Add(shape.key, shape.label, shape.image)
                                       : nodes.Add(parentKey, ui::tvwChild, shape.key, shape.label, shape.image);
    node.SetTag(shape.tag);
    if (shape.bold) node.SetBold(true);
    if (shape.checked) node.SetChecked(true);
    if (shape.foreColor != -1) node.SetForeColor(ui::Color(shape.foreColor));
    if (shape.expanded) node.SetExpanded(true);
    return node;
}

CoverageRow RowOf(db::Recordset& rs)
{
    return {rs["depende_id"].Value(), rs["cobertura_id"].Value(), rs["code"].Value(),     rs["descrit"].Value(),
            rs["valor"].Value(),      rs["texto"].Value(),        rs["expand"].Value(),   rs["obrigatoria"].Value(),
            rs["propriedade"].Value(), rs["system"].Value(),      rs["taxa"].Value(),     rs["franquia"].Value(),
            rs["copagamento"].Value(), rs["premio_fixo"].Value()};
}

} // namespace

int frmApolice::WireCoberturas()
{
    CoverageLoader = [this](long ID) { Fill_Coberturas(ID); };
    SavePartsOf().Gravar_Coberturas = [](frmApolice& w) { return w.WriteCoberturas(); };
    return 1;
}

bool frmApolice::Fill_Coberturas(long ID)
{
    if (FXRamo_id.ListIndex() < 0) return false;
    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
    coberturasApolice_ID_ = 0;
    const bool whole = Trap(
        "frmApolice", "Fill_Coberturas", false,
        [&] {
            ui::NodeCollection& nodes = TreeView1.Nodes();
            ui::ListItemCollection& items = ListView2.ListItems();
            nodes.Clear();
            items.Clear();
            const long ramo = FXRamo_id.ItemData(FXRamo_id.ListIndex());
            db::Connection& cn = Data.SqlServer();
            {
                db::Recordset rs(cn, CoverageTreeSQL(ramo, Apolice_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    const CoverageRow row = RowOf(rs);
                    const NodeSpec shape = NodeFromRow(row);
                    std::string parent = shape.parentKey;
                    if (!parent.empty() && !nodes.Exists(parent)) {
                        parent = OrphanKey;
                        if (!nodes.Exists(OrphanKey)) {
                            AddNode(TreeView1, OrphanNode(), "");
                            AddItem(ListView2, OrphanItem());
                        }
                    }
                    ui::Node& node = AddNode(TreeView1, shape, parent);
                    AddItem(ListView2, ItemFromRow(row));
                    if (core::CLng(row.cobertura_id) == ID) {
                        node.SetSelected(true);
                        node.EnsureVisible();
                    }
                }
            }
            // Groups and property coverages are never chosen on their own.
            for (int i = 1; i <= nodes.Count(); ++i) {
                ui::Node& node = nodes(i);
                if (node.Image() != GroupImage && node.Image() != PropertyImage) continue;
                if (ui::Node* handle = modTreeView::GetNodeHandle(TreeView1, node))
                    modTreeView::HideNodeCheckBox(TreeView1, handle);
            }
            {
                db::Recordset rs(cn, SavedCoveragesSQL(Apolice_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    const std::string key = "#" + core::CStr(rs["cobertura_id"].Value());
                    if (!nodes.Exists(key)) continue;
                    ui::Node& node = nodes(key);
                    ui::ListItem& item = items(node.Index());
                    node.SetChecked(true);
                    node.SetForeColor(ui::Color(SavedColour));
                    if (node.Parent()) node.Parent()->SetExpanded(true);
                    const SavedRow saved{rs["cobertura_id"].Value(), rs["valor"].Value(),       rs["texto"].Value(),
                                         rs["taxa"].Value(),         rs["franquia"].Value(),    rs["copagamento"].Value(),
                                         rs["premio_fixo"].Value(),  rs["obs"].Value()};
                    const SavedApplication applied =
                        ApplySavedRow(item.Text(), item.Tag(), item.SubItems(2), item.SubItems(3), saved);
                    if (applied.sub8Changed) {
                        item.SetSubItems(8, applied.sub8Text);
                        item.SetSubItemTag(8, applied.sub8Tag);
                    }
                    if (applied.label) node.SetText(*applied.label);
                    for (int k = 0; k < 4; ++k)
                        item.SetSubItemTag(9 + k, applied.amountTags[size_t(k)]);
                    item.SetSubItemTag(13, applied.obsTag);
                }
            }
            if (nodes.Count() > 0) {
                ui::Node* shown = nullptr;
                if (ID != 0) {
                    const std::string key = "#" + std::to_string(ID);
                    if (nodes.Exists(key)) shown = &nodes(key);
                } else {
                    shown = &nodes(1);
                }
                if (shown) {
                    shown->SetSelected(true);
                    shown->EnsureVisible();
                    long index = shown->Index();
                    ShowDetalhesCobertura(index);
                }
            } else {
                Frame12.SetVisible(false);
            }
            coberturasApolice_ID_ = Apolice_ID;
            return true;
        },
        [&] { return ErrorText(); });
    if (!whole) {
        // A partial model is dropped whole, so that no save writes it.
        TreeView1.Nodes().Clear();
        ListView2.ListItems().Clear();
        Frame12.SetVisible(false);
    }
    // The flag is cleared directly too: the let ignores it while the window fills.
    cobertChanged_ = false;
    SetCobert_Changed(false);
    return false;
}

void frmApolice::Limpar_Coberturas()
{
    Trap(
        "frmApolice", "Limpar_Coberturas", false,
        [&] {
            ui::ListItemCollection& items = ListView2.ListItems();
            for (int i = 1; i <= items.Count(); ++i) {
                ui::ListItem& item = items(i);
                item.SetChecked(false);
                const ResetValue reset = ResetItemValue(item.Tag(), item.SubItems(2));
                item.SetSubItems(8, reset.text);
                if (reset.tag) item.SetSubItemTag(8, *reset.tag);
            }
            return true;
        },
        [&] { return ErrorText(); });
}

bool frmApolice::ShowCoberturas(long)
{
    return Trap("frmApolice", "ShowCoberturas", false, [] { return false; }, [&] { return ErrorText(); });
}

void frmApolice::ShowDetalhesCobertura(long& Index)
{
    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
    // Cleared on every way out, so that an error here never leaves later edits unmarked.
    struct Showing
    {
        bool& flag;
        ~Showing() { flag = false; }
    } showing{Recibos.ShowInProgress};
    Trap(
        "frmApolice", "ShowDetalhesCobertura", false,
        [&] {
            showing.flag = true;
            CoberturaIndex = Index;
            Frame12.SetVisible(true);
            ui::ListItem& item = ListView2.ListItems()(static_cast<int>(Index));
            ui::Node& node = TreeView1.Nodes()(static_cast<int>(Index));
            FXCodigo.SetCaption(item.Tag());
            FXdescrit.SetCaption(item.Text());
            FXTipo.SetCaption("");
            PaneInput in;
            for (int k = 1; k <= SubItemCount; ++k) {
                in.sub[size_t(k - 1)] = item.SubItems(k);
                in.tag[size_t(k - 1)] = item.SubItemTag(k);
            }
            in.checked = node.Checked();
            in.bold = node.Bold();
            in.hasParent = node.Parent() != nullptr;
            in.image = node.Image();
            const std::string parentKey = "#" + in.sub[6];
            if (TreeView1.Nodes().Exists(parentKey)) in.parentImage = TreeView1.Nodes()(parentKey).Image();
            const PaneView view = DecidePane(in);
            FXTipo.SetCaption(view.kindCaption);
            for (ui::Control* c : std::initializer_list<ui::Control*>{&LabelValor, &FXValor, &FXTexto})
                c->SetVisible(false);
            const auto lockBox = [](ui::TextBox& box, bool locked) {
                box.SetLocked(locked);
                box.SetBackColor(ui::Color(locked ? LockedBack : OpenBack));
            };
            const auto nodeState = [&] {
                if (view.selectNode) TreeView1.SetSelectedItem(&node);
                if (view.nodeColour) node.SetForeColor(ui::Color(*view.nodeColour));
            };
            if (view.valueLine == ValueLine::None) {
                nodeState();
            } else {
                LabelValor.SetVisible(true);
                LabelValor.SetCaption(view.valueCaption);
                ui::TextBox& box = view.valueLine == ValueLine::Value ? FXValor : FXTexto;
                ui::TextBox& other = view.valueLine == ValueLine::Value ? FXTexto : FXValor;
                other.SetVisible(false);
                other.SetTag("");
                other.SetText("");
                box.SetVisible(true);
                box.SetTag(std::to_string(Index));
                box.SetText(in.sub[7]);
                nodeState();
                lockBox(box, view.valueLocked);
            }
            struct Line
            {
                ui::TextBox& box;
                std::vector<ui::Label*> labels;
                modControls::ControlFieldType type;
            };
            const Line lines[] = {
                {FXTaxa, {&FXTaxa_Label}, modControls::cftPercent},
                {FXFranquia, {&FXFranquia_Label}, modControls::cftPercent},
                {FXCopagamento, {&FXCopagamento_Label, &FXCopagamento_Label2}, modControls::cftEuro},
                {FXPremio_Fixo, {&FXPremio_Fixo_Label}, modControls::cftEuro},
                {FXObs, {&FXObs_Label}, modControls::cftText},
            };
            for (size_t k = 0; k < 5; ++k) {
                const DetailLine& d = view.lines[k];
                const Line& l = lines[k];
                l.box.SetVisible(d.shown);
                for (ui::Label* label : l.labels)
                    label->SetVisible(d.shown);
                modControls::SetControlValue(l.box, d.shown ? d.value : Variant::Null(), l.type);
                if (d.shown) lockBox(l.box, d.locked);
            }
            if (!in.hasParent) {
                for (ui::Control* c :
                     std::initializer_list<ui::Control*>{&LabelValor, &FXValor, &FXTexto, &FXObs, &FXObs_Label})
                    c->SetVisible(false);
            }
            return true;
        },
        [&] { return ErrorText(); });
}

bool frmApolice::WriteCoberturas()
{
    if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) {
        ui::MsgBox(NoRightsMessage, ui::vbCritical | ui::vbSystemModal | ui::vbOKOnly, "Sistema de Segurança");
        return false;
    }
    if (Apolice_ID == 0) return true;
    // Only a model loaded whole for this term is written: anything else would drop stored rows.
    if (coberturasApolice_ID_ != Apolice_ID) return true;
    const bool saved = Trap(
        "frmApolice", "Gravar_Coberturas", false,
        [&] {
            db::Connection& cn = Data.SqlServer();
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.Gravar_Coberturas");
            cn.Execute(DeleteSavedSQL(Apolice_ID));
            ui::NodeCollection& nodes = TreeView1.Nodes();
            ui::ListItemCollection& items = ListView2.ListItems();
            for (int i = 1; i <= nodes.Count(); ++i) {
                ui::Node& node = nodes(i);
                ui::ListItem& item = items(i);
                std::optional<int> parentImage;
                if (!node.Checked() && node.Image() == PropertyImage) {
                    const std::string parentKey = "#" + item.SubItems(7);
                    if (nodes.Exists(parentKey)) parentImage = nodes(parentKey).Image();
                }
                if (!SavesNode(node.Checked(), node.Image(), parentImage)) continue;
                SaveItem row{item.Key(), item.SubItems(2), item.SubItems(3), item.SubItems(8), item.SubItemTag(8), {},
                             item.SubItemTag(13)};
                for (int k = 0; k < 4; ++k)
                    row.amountTags[size_t(k)] = item.SubItemTag(9 + k);
                cn.Execute(InsertSQL(Apolice_ID, row));
            }
            std::vector<long> removed;
            {
                db::Recordset rs(cn, UserSpecificSQL(Apolice_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    const long id = core::CLng(rs["cobertura_user_id"].Value());
                    const std::string key = "#" + std::to_string(id);
                    if (!nodes.Exists(key) || core::InStr(core::UCase(nodes(key).Tag()), "#USERDEF") == 0)
                        removed.push_back(id);
                }
            }
            for (long id : removed)
                cn.Execute(DeleteUserSpecificSQL(id));
            tx.Commit();
            return true;
        },
        [&] {
            const ui::Tab* tab = TabStrip2.SelectedItem();
            return SaveErrorText(ErrorText(), tab ? tab->Index() : 0);
        });
    if (!saved) return false;
    cobertChanged_ = false;
    SetCobert_Changed(false);
    return true;
}

} // namespace policies
