#include "search/engine/PrintLayout.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"

#include <algorithm>

namespace search::PrintLayout {

using core::Variant;

namespace {

std::string Text(const std::string& value) { return modData::FormatSQLValue(Variant(value), 4); }

} // namespace

std::string UserColumnsTestSQL(long P, const std::string& user)
{
    const std::string U = Text(user);
    return "SELECT tbPesquisas_Print_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.width_print, "
           "tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM tbPesquisas_Print_UserDefaults LEFT "
           "JOIN tbPesquisas_Fields ON tbPesquisas_Print_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
           "tbPesquisas_Print_UserDefaults.descrit = tbPesquisas_Fields.name AND "
           "tbPesquisas_Print_UserDefaults.user_descrit = " +
           U +
           " LEFT JOIN tbPesquisas_Fields_UserDefaults ON tbPesquisas_Print_UserDefaults.pesquisa_id = "
           "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Print_UserDefaults.descrit = "
           "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = " +
           U + " WHERE tbPesquisas_Print_UserDefaults.user_descrit = " + U +
           " AND tbPesquisas_Print_UserDefaults.pesquisa_id = " + std::to_string(P);
}

std::string AvailableFieldsSQL(long P, const std::string& user, bool userHasRows)
{
    const std::string U = Text(user);
    const std::string set = userHasRows ? "tbPesquisas_Print_UserDefaults" : "tbPesquisas_Print";
    return "SELECT tbPesquisas_Fields.*, tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM "
           "tbPesquisas_Fields LEFT JOIN " +
           set + " ON tbPesquisas_Fields.pesquisa_id = " + set + ".pesquisa_id AND tbPesquisas_Fields.name = " + set +
           ".descrit" + (userHasRows ? " AND " + set + ".user_descrit = " + U : std::string()) +
           " LEFT JOIN tbPesquisas_Fields_UserDefaults ON tbPesquisas_Fields.pesquisa_id = "
           "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Fields.name = "
           "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = " +
           U + " WHERE tbPesquisas_Fields.pesquisa_id = " + std::to_string(P) + "  AND " + set +
           ".pesquisa_id is null ORDER BY tbPesquisas_Fields.name";
}

std::string UserColumnsSQL(long P, const std::string& user)
{
    const std::string U = Text(user);
    return "SELECT tbPesquisas_Print_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.width_print, "
           "tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM tbPesquisas_Print_UserDefaults LEFT "
           "JOIN tbPesquisas_Fields ON tbPesquisas_Print_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
           "tbPesquisas_Print_UserDefaults.descrit = tbPesquisas_Fields.name AND "
           "tbPesquisas_Print_UserDefaults.user_descrit = " +
           U +
           "  LEFT JOIN tbPesquisas_Fields_UserDefaults ON tbPesquisas_Fields.pesquisa_id = "
           "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Fields.name = "
           "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = " +
           U + " WHERE tbPesquisas_Print_UserDefaults.pesquisa_id = " + std::to_string(P) +
           " AND tbPesquisas_Print_UserDefaults.user_descrit = " + U + " ORDER BY tbPesquisas_Print_UserDefaults.id";
}

std::string DefaultColumnsSQL(long P, const std::string& user)
{
    return "SELECT tbPesquisas_Print.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.width_print, "
           "tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM tbPesquisas_Print LEFT JOIN "
           "tbPesquisas_Fields ON tbPesquisas_Print.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
           "tbPesquisas_Print.descrit = tbPesquisas_Fields.name LEFT JOIN tbPesquisas_Fields_UserDefaults ON "
           "tbPesquisas_Fields.pesquisa_id = tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Fields.name = "
           "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = " +
           Text(user) + " WHERE tbPesquisas_Print.pesquisa_id = " + std::to_string(P) +
           " ORDER BY tbPesquisas_Print.id";
}

std::string UserSortSQL(long P, const std::string& user)
{
    return "SELECT tbPesquisas_Print_Order_UserDefaults.*, tbPesquisas_Fields.caption FROM "
           "tbPesquisas_Print_Order_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
           "tbPesquisas_Print_Order_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
           "tbPesquisas_Print_Order_UserDefaults.descrit = tbPesquisas_Fields.name WHERE "
           "tbPesquisas_Print_Order_UserDefaults.user_descrit = " +
           Text(user) + " AND tbPesquisas_Print_Order_UserDefaults.pesquisa_id = " + std::to_string(P) +
           " ORDER BY tbPesquisas_Print_Order_UserDefaults.id";
}

std::string DefaultSortSQL(long P)
{
    return "SELECT tbPesquisas_Print_Order.*, tbPesquisas_Fields.caption FROM tbPesquisas_Print_Order LEFT JOIN "
           "tbPesquisas_Fields ON tbPesquisas_Print_Order.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
           "tbPesquisas_Print_Order.descrit = tbPesquisas_Fields.name WHERE tbPesquisas_Print_Order.pesquisa_id = " +
           std::to_string(P) + " ORDER BY tbPesquisas_Print_Order.id";
}

std::string WidthText(const Variant& userWidth, const Variant& width)
{
    if (!userWidth.IsNull()) return core::CStr(userWidth);
    if (!width.IsNull()) return core::CStr(width);
    return "1000";
}

long ItemWidth(const std::string& text) { return core::IsNumeric(Variant(text)) ? core::CLng(Variant(text)) : 0; }

bool Space::Take(long width)
{
    if (available - width < 0) return false;
    available -= width;
    used += width;
    return true;
}

void Space::GiveBack(long width)
{
    available += width;
    used -= width;
}

void Space::Load(long width)
{
    available -= width;
    used += width;
}

long Space::Gauge(long value) { return std::clamp(value, 0L, PageWidth); }

} // namespace search::PrintLayout
