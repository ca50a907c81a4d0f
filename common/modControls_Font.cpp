#include "common/modControls.h"

#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"

using namespace core;

namespace modControls {

namespace {

// The kinds whose font follows the configuration.
bool TakesConfiguredFont(ui::Control* c)
{
    return dynamic_cast<ui::OptionButton*>(c) || dynamic_cast<ui::TextBox*>(c) || dynamic_cast<ui::TabStrip*>(c) ||
           dynamic_cast<ui::ComboBox*>(c) || dynamic_cast<ui::MaskEdBox*>(c) || dynamic_cast<ui::CheckBox*>(c) ||
           dynamic_cast<ui::Label*>(c) || dynamic_cast<ui::ListBox*>(c) || dynamic_cast<ui::ListView*>(c) ||
           dynamic_cast<ui::TreeView*>(c) || dynamic_cast<ui::CommandButton*>(c);
}

} // namespace

bool ApplyFontFromConfig(modSQLConnection::ConnectionState& data, ui::Form* form, db::Connection* connection)
{
    try {
        if (!form) return false;
        db::Connection& cn = connection ? *connection : data.SqlServer();
        if (cn.State() != db::adStateOpen) return false;
        std::string& cached = State().fontName;
        if (cached.empty()) {
            std::string configured;
            db::Recordset rs(cn, "SELECT valor, variavel FROM tbConfig WHERE (variavel = 'FXFontName' OR variavel = "
                                 "'FXFontSize') AND module_id = 3");
            for (; !rs.EOF(); rs.MoveNext()) {
                const Variant valor = rs["valor"].Value();
                if (rs["variavel"].Value() == Variant("FXFontName") && !valor.IsNull()) configured = CStr(valor);
            }
            // Only a font that is installed is kept; otherwise the next window asks again.
            for (const std::string& installed : ui::Screen.Fonts()) {
                if (!configured.empty() && LCase(installed) == LCase(configured)) {
                    cached = configured;
                    break;
                }
            }
        }
        if (cached.empty() || cached == "MS Sans Serif") return false;
        for (ui::Control* control : form->Controls())
            if (TakesConfiguredFont(control)) control->SetFontName(cached);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace modControls
