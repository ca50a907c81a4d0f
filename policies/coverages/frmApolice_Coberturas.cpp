// The policy window's coverages: the term's coverage tree (TreeView1) with its hidden list
// (ListView2) paired by position, built from the branch's catalogue, the term's own entries and its
// saved choices; the detail pane of one coverage and its boxes; choosing coverages in the tree and
// its popup commands; and the save chain's writer of the chosen coverages.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modControls_Locale.h"
#include "common/modHighlighted.h"
#include "common/modSQLConnection.h"
#include "common/modTreeView.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/coverages/frmCobertura.h"
#include "policies/coverages/logic/CoverageModel.h"
#include "policies/coverages/logic/CoveragePane.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/receipts/logic/Commission.h"

#include <algorithm>
#include <map>
#include <memory>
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

// One saved row of the term as a text, all eight columns the tree shows.
std::string SavedRowText(db::Recordset& rs)
{
    std::string text;
    for (const char* column :
         {"cobertura_id", "valor", "texto", "taxa", "franquia", "copagamento", "premio_fixo", "obs"}) {
        const Variant v = rs[column].Value();
        text += (v.IsNull() ? std::string("~") : core::CStr(v)) + "|";
    }
    return text;
}

// The term's saved rows as each window loaded them into its tree, or as its last save left them:
// its save writes over the term's rows only while they still hold them.
struct LoadedCoverages
{
    std::weak_ptr<const core::Object> window;
    bool owned = false;
    long term = 0;
    std::vector<std::string> rows;
};

std::map<const frmApolice*, LoadedCoverages>& LoadedOf()
{
    static std::map<const frmApolice*, LoadedCoverages> loaded;
    return loaded;
}

void KeepLoaded(const frmApolice& window, long term, std::vector<std::string> rows)
{
    auto& loaded = LoadedOf();
    std::erase_if(loaded, [](const auto& entry) { return entry.second.owned && entry.second.window.expired(); });
    std::sort(rows.begin(), rows.end());
    LoadedCoverages& kept = loaded[&window];
    kept.window = window.weak_from_this();
    kept.owned = !kept.window.expired();
    kept.term = term;
    kept.rows = std::move(rows);
}

std::vector<std::string> SavedRowsNow(db::Connection& cn, long term)
{
    std::vector<std::string> rows;
    db::Recordset rs(cn, SavedCoveragesSQL(term));
    for (; !rs.EOF(); rs.MoveNext())
        rows.push_back(SavedRowText(rs));
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

int frmApolice::WireCoberturas()
{
    CoverageLoader = [this](long ID) { Fill_Coberturas(ID); };
    TreeView1.NodeCheck = [this](ui::Node& node) { TreeView1_NodeCheck(node); };
    TreeView1.NodeClick = [this](ui::Node& node) { TreeView1_NodeClick(node); };
    TreeView1.DblClick = [this] { TreeView1_DblClick(); };
    TreeView1.MouseUp = [this](int button, int shift, double x, double y) { TreeView1_MouseUp(button, shift, x, y); };
    TreeView1.KeyUp = [this](int& key, int shift) { TreeView1_KeyUp(key, shift); };
    FXValor.Change = [this] { CoverageBoxChange(FXValor); };
    FXValor.GotFocus = [this] { FXValor_GotFocus(); };
    FXValor.Validate = [this](bool& cancel) { FXValor_Validate(cancel); };
    FXValor.LostFocus = [this] { FXValor_LostFocus(); };
    FXTexto.Change = [this] { CoverageBoxChange(FXTexto); };
    FXTexto.GotFocus = [this] { FXTexto_GotFocus(); };
    FXTexto.LostFocus = [this] { FXTexto_LostFocus(); };
    struct Detail
    {
        ui::TextBox& box;
        int type, subItem;
        const char *gotFocus, *lostFocus;
    };
    for (const Detail& d : {Detail{FXTaxa, modControls::cftPercent, 9, "FXTaxa_GotFocus", "FXTaxa_LostFocus"},
                            Detail{FXFranquia, modControls::cftPercent, 10, "FXFranquia_GotFocus", "FXFranquia_LostFocus"},
                            Detail{FXCopagamento, modControls::cftEuro, 11, "FXCopagamento_GotFocus",
                                   "FXCopagamento_LostFocus"},
                            Detail{FXPremio_Fixo, modControls::cftEuro, 12, "FXPremio_Fixo_GotFocus",
                                   "FXPremio_Fixo_LostFocus"},
                            Detail{FXObs, modControls::cftText, 13, "FXObs_GotFocus", "FXObs_LostFocus"}}) {
        ui::TextBox* box = &d.box;
        d.box.Change = [this, box] { CoverageBoxChange(*box); };
        d.box.GotFocus = [this, box, type = d.type, name = d.gotFocus] {
            Trap(
                "frmApolice", name, false,
                [&] {
                    modControls::ControlGotFocus(*box, type);
                    return true;
                },
                [&] { return ErrorText(); });
        };
        d.box.LostFocus = [this, box, d] { CoverageDetailLostFocus(*box, d.type, d.subItem, d.lostFocus); };
    }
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
            std::vector<std::string> loadedRows;
            {
                db::Recordset rs(cn, SavedCoveragesSQL(Apolice_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    loadedRows.push_back(SavedRowText(rs));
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
            KeepLoaded(*this, Apolice_ID, std::move(loadedRows));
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
    bool changedMeanwhile = false;
    std::vector<std::string> written;
    const bool saved = Trap(
        "frmApolice", "Gravar_Coberturas", false,
        [&] {
            db::Connection& cn = Data.SqlServer();
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.Gravar_Coberturas");
            // Under the contract's lock, as the term's delete and renewal take it: another user's
            // save of these coverages, the term's delete or its renewal waits for this save, or this
            // save for it, and then finds what it left.
            HoldUntilEnd(cn, ContractTermsLock(Apolice_Main_ID));
            {
                db::Recordset term(cn, "SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                           std::to_string(Apolice_ID));
                const auto loaded = LoadedOf().find(this);
                changedMeanwhile = term.EOF() || core::CLng(term["apolice_main_id"].ValueOr(0L)) != Apolice_Main_ID ||
                                   loaded == LoadedOf().end() || loaded->second.term != Apolice_ID ||
                                   loaded->second.rows != SavedRowsNow(cn, Apolice_ID);
            }
            if (changedMeanwhile) {
                tx.Rollback();
                return false;
            }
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
            written = SavedRowsNow(cn, Apolice_ID);
            tx.Commit();
            return true;
        },
        [&] {
            const ui::Tab* tab = TabStrip2.SelectedItem();
            return SaveErrorText(ErrorText(), tab ? tab->Index() : 0);
        });
    if (changedMeanwhile) {
        ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
        return false;
    }
    if (!saved) return false;
    // What this save left is what a later save of the same tree writes over.
    KeepLoaded(*this, Apolice_ID, std::move(written));
    cobertChanged_ = false;
    SetCobert_Changed(false);
    return true;
}

// ---- The tree: choosing the term's coverages, keeping mandatory ones chosen, the popup commands ----

namespace {

bool Marked(const ui::Node& node, const char* marker)
{
    return core::InStr(core::UCase(node.Tag()), marker) != 0;
}

// The node and everything below it, by index.
void NoteIndices(const ui::Node& node, std::vector<int>& out)
{
    out.push_back(node.Index());
    for (const ui::Node* child = node.Child(); child; child = child->Next())
        NoteIndices(*child, out);
}

} // namespace

void frmApolice::TreeView1_CheckObrigatorias()
{
    Trap(
        "frmApolice", "TreeView1_CheckObrigatorias", false,
        [&] {
            ui::NodeCollection& nodes = TreeView1.Nodes();
            for (int i = 1; i <= nodes.Count(); ++i)
                if (Marked(nodes(i), "#OBRIGATORIA") && !nodes(i).Checked()) nodes(i).SetChecked(true);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::TreeView1_NodeCheck(ui::Node& Node)
{
    // Each step runs whatever the one before did.
    long index = Node.Index();
    const bool mandatory = Marked(Node, "#OBRIGATORIA");
    if (!(mandatory && Node.Checked())) {
        try {
            SetCobert_Changed(true);
        } catch (...) {
        }
    }
    try {
        ShowDetalhesCobertura(index);
    } catch (...) {
    }
    // The platform's tree takes a check off as the mouse button comes up, after the tree's MouseUp:
    // a mandatory coverage is chosen again here, so that it is checked once the button is up.
    if (mandatory && !Node.Checked()) TreeView1_CheckObrigatorias();
}

void frmApolice::TreeView1_NodeClick(ui::Node& Node)
{
    Trap(
        "frmApolice", "TreeView1_NodeClick", false,
        [&] {
            ItemClicked = true;
            CoberturaIndex = Node.Index();
            const bool changed = Cobert_Changed();
            ShowDetalhesCobertura(CoberturaIndex);
            SetCobert_Changed(changed);
            return true;
        },
        [&] { return ErrorText(); });
}

// The coverage shown stays the current one.
void frmApolice::TreeView1_DblClick() { ItemClicked = false; }

void frmApolice::TreeView1_MouseUp(int Button, int, double, double)
{
    TreeView1_CheckObrigatorias();
    if (Button != ui::vbRightButton) return;
    Trap(
        "frmApolice", "TreeView1_MouseUp", false,
        [&] {
            if (TreeView1.Nodes().Count() == 0) return true;
            const ui::Node* selected = TreeView1.SelectedItem();
            if (selected && Marked(*selected, "#USERDEF") && Menus()) PopupMenu(Menus()->mnCoberturas);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::TreeView1_KeyUp(int&, int) { TreeView1_CheckObrigatorias(); }

void frmApolice::OpenCoberturaDialog(long ID)
{
    if (!WindowBuilt("frmCobertura")) return;
    frmCobertura_ = std::make_shared<frmCobertura>();
    frmCobertura_->Main = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    frmCobertura_->Apolice_ID = Apolice_ID;
    frmCobertura_->ID = ID;
    frmCobertura_->Show(ui::vbModeless, this);
}

// The coverage the details show is the one the tree highlights; otherwise the user is told.
bool frmApolice::ShownCoverageIsHighlighted()
{
    if (!Frame12.Visible() || CoberturaIndex < 1 || CoberturaIndex > TreeView1.Nodes().Count()) return true;
    const ui::Node& shown = TreeView1.Nodes()(static_cast<int>(CoberturaIndex));
    return modHighlighted::IsHighlighted(
        TreeView1, shown.Key(), "cobertura " + shown.Text(),
        [](const ui::Node& node) { return "cobertura " + node.Text(); }, Caption());
}

void frmApolice::mnCoberturasDefs_Click()
{
    Trap(
        "frmApolice", "mnCoberturasDefs_Click", false,
        [&] {
            const ui::Node* selected = TreeView1.SelectedItem();
            if (TreeView1.Nodes().Count() == 0 || !selected) return true;
            if (!ShownCoverageIsHighlighted()) return true;
            OpenCoberturaDialog(core::CLng(Variant(selected->Key().substr(1))));
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnCoberturasRemover_Click()
{
    Trap(
        "frmApolice", "mnCoberturasRemover_Click", false,
        [&] {
            const ui::Node* selected = TreeView1.SelectedItem();
            if (TreeView1.Nodes().Count() == 0 || !selected || !Marked(*selected, "#USERDEF")) return true;
            if (!ShownCoverageIsHighlighted()) return true;
            std::vector<int> indices;
            NoteIndices(*selected, indices);
            TreeView1.Nodes().Remove(selected->Index());
            std::sort(indices.rbegin(), indices.rend());
            for (int i : indices)
                ListView2.ListItems().Remove(i);
            // The pane showed a coverage now gone, or one whose row moved: nothing is typed into it.
            CoberturaIndex = 0;
            Frame12.SetVisible(false);
            SetCobert_Changed(true);
            return true;
        },
        [&] { return ErrorText(); });
}

// ---- The detail boxes: what is typed goes into the row of the coverage shown ----

void frmApolice::CoverageBoxChange(ui::TextBox& box)
{
    if (!Visible() || !box.Visible() || box.Locked()) return;
    SetCobert_Changed(true);
}

ui::ListItem* frmApolice::CoverageItem(long index)
{
    ui::ListItemCollection& items = ListView2.ListItems();
    return index >= 1 && index <= items.Count() ? &items(static_cast<int>(index)) : nullptr;
}

void frmApolice::CoverageDetailLostFocus(ui::TextBox& box, int type, int subItem, const char* procedure)
{
    Trap(
        "frmApolice", procedure, false,
        [&] {
            modControls::ControlLostFocus(box, type);
            if (box.Locked()) return true;
            ui::ListItem* row = CoverageItem(CoberturaIndex);
            if (!row) return true;
            if (type == modControls::cftText) {
                row->SetSubItemTag(subItem, box.Text());
            } else {
                // An emptied box clears the value, so that the save writes none.
                if (box.Text().empty()) box.SetTag("");
                row->SetSubItemTag(subItem, box.Tag());
            }
            return true;
        },
        [&] { return ErrorText(); });
}

// The row and node of the value and text boxes: the index their tag holds.
long frmApolice::CoverageBoxIndex(const ui::TextBox& box)
{
    return !box.Tag().empty() && core::IsNumeric(Variant(box.Tag())) ? core::CLng(Variant(box.Tag())) : 0;
}

void frmApolice::CoverageValueShown(long index)
{
    ui::ListItem* row = CoverageItem(index);
    if (!row || index > TreeView1.Nodes().Count()) return;
    TreeView1.Nodes()(static_cast<int>(index)).SetText(row->Text() + " (" + row->SubItems(8) + ")");
}

void frmApolice::FXValor_GotFocus()
{
    Trap(
        "frmApolice", "FXValor_GotFocus", false,
        [&] {
            if (FXValor.Locked()) return true;
            ui::ListItem* row = CoverageItem(CoverageBoxIndex(FXValor));
            if (!row) return true;
            FXValor.SetText(row->SubItemTag(8).empty() ? "0" : row->SubItemTag(8));
            FXValor.SetSelStart(0);
            FXValor.SetSelLength(core::Len(FXValor.Text()));
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXValor_Validate(bool& Cancel)
{
    Trap(
        "frmApolice", "FXValor_Validate", false,
        [&] {
            if (FXValor.Locked()) return true;
            FXValor.SetText(modControls::ReplaceChar(Variant(FXValor.Text()), ".", ","));
            if (commission::IsTypedNumber(FXValor.Text())) return true;
            ui::MsgBox("Tem de indicar um valor numérico válido.", ui::vbInformation, Caption());
            Cancel = true;
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXValor_LostFocus()
{
    Trap(
        "frmApolice", "FXValor_LostFocus", false,
        [&] {
            if (FXValor.Locked()) return true;
            const long index = CoverageBoxIndex(FXValor);
            ui::ListItem* row = CoverageItem(index);
            if (!row) return true;
            row->SetSubItemTag(8, FXValor.Text());
            FXValor.SetText(core::Format(Variant(row->SubItemTag(8)), "#,##0.00"));
            row->SetSubItems(8, FXValor.Text());
            CoverageValueShown(index);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXTexto_GotFocus()
{
    Trap(
        "frmApolice", "FXTexto_GotFocus", false,
        [&] {
            if (FXTexto.Locked()) return true;
            ui::ListItem* row = CoverageItem(CoverageBoxIndex(FXTexto));
            if (!row) return true;
            FXTexto.SetText(row->SubItems(8));
            FXTexto.SetSelStart(0);
            FXTexto.SetSelLength(core::Len(FXTexto.Text()));
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXTexto_LostFocus()
{
    Trap(
        "frmApolice", "FXTexto_LostFocus", false,
        [&] {
            if (FXTexto.Locked()) return true;
            const long index = CoverageBoxIndex(FXTexto);
            ui::ListItem* row = CoverageItem(index);
            if (!row) return true;
            row->SetSubItems(8, FXTexto.Text());
            CoverageValueShown(index);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
