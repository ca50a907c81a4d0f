#pragma once
// What the four history windows of a contract share: the contract listed, the policy window they
// reload on a chosen row, their list in its border, the close button, the anchoring that makes the
// list follow the window's size, and keeping themselves open until closed. Each window fills its
// list when it loads, from the members its opener set before showing it.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "policies/policy_window/logic/ListsRows.h"

#include <memory>
#include <string>

namespace policies {

class frmApolice;

// A history window as designed: its size, the list and the close button (twips).
struct HistoryDesign
{
    double width = 0;
    double height = 0;
    ui::Rect list;
    ui::Rect button;
};

class HistoryWindow : public ui::Form
{
public:
    HistoryWindow(std::string name, std::string caption, const HistoryDesign& design);

    // The contract (apolice_main_id) whose history is listed.
    long Apolice_Main_ID = 0;
    // The policy window that opened the history; reloaded in place on a row chosen here.
    std::weak_ptr<frmApolice> Frm;

    // The list's border, drawn behind it and 30 twips larger on every side.
    ui::TextBox ListView1_Frame{*this, "ListView1_Frame", ui::Rect{0, 0, 0, 0}};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{0, 0, 0, 0}};
    ui::CommandButton CmdFechar{*this, "CmdFechar", ui::Rect{0, 0, 0, 0}, "&Fechar"};

    // The anchoring of one control by the window's size change since LastWidth and LastHeight, or
    // by W_Size or H_Size when either is given: the share is the change over Taxa (0 counts as 1),
    // rounded half to even; an expand adds it to the size and, for an Order above 1, moves the edge
    // by Order - 1 shares; a move only moves the edge (Order 0 counts as 1).
    void Rpl_Expand_Along(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size);
    void Rpl_Expand_Bottom(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size);
    void Rpl_Move_Along(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size);
    void Rpl_Move_Bottom(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size);

    const HistoryDesign& Design() const { return design_; }
    // The id of a row keyed "#" and a number; 0 for any other key or no row.
    static long RowId(const ui::ListItem* row);

protected:
    // Fills the list at load.
    virtual void FillList() = 0;
    // The double click of the receipt and term histories: reads the chosen row by sql (a receipt,
    // or a term when openReceipt is false) and reloads the policy window on its term, the receipt
    // open there; then this window closes. The policy window asks about its unsaved sections first
    // and removes a new term nobody saved: a Cancel or a failed save leaves both windows as they
    // were, and so does a row that is gone.
    void SwitchPolicyWindow(const std::string& sql, bool openReceipt);
    // Shows child owned by this window, disables this window and waits until child is closed (hidden is
    // not enough); then enables this window, releases the child, lists again and selects the row
    // of key (none when it is gone). An error re-enables this window before it is reported, in the
    // bare form (the plain description) or the numbered one, as the window reports its filling.
    void OpenRowAndWait(const char* procedure, const std::shared_ptr<ui::Form>& child, const std::string& key,
                        bool bareReport);

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload(int& cancel);
    void Anchoring(const char* procedure, ui::Control& ctrl, bool along, bool expand, long order, double taxa,
                   long wSize, long hSize);

    HistoryDesign design_;
    // The designed size, the base of every layout: the same size always gives the same places.
    long LastWidth = 0;
    long LastHeight = 0;
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
