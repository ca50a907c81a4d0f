
std::string ActaHistorySql(long apoliceMainId)
{
    return "SELECT tbClientes_Rarireze_Actas.*, tbClientes_Rarireze_Actas_Estados.descrit as estado, "
           "tbClientes_Rarireze.apolice_no FROM tbClientes_Rarireze_Actas LEFT JOIN tbClientes_Rarireze_Actas_Estados "
           "ON tbClientes_Rarireze_Actas.estado_id = tbClientes_Rarireze_Actas_Estados.estado_id LEFT JOIN "
           "tbClientes_Rarireze ON tbClientes_Rarireze_Actas.apolice_id=tbClientes_Rarireze.apolice_id WHERE "
           "tbClientes_Rarireze.apolice_main_id=" +
           std::to_string(apoliceMainId) + " ORDER BY acta_id";
}

ListRow ActaHistoryRow(const RecordReader& record)
{
    // The policy window's amendment row, with the policy number and the author beside it.
    ListRow row = policy_window::ActaRow(record);
    const std::vector<std::string> own = row.subItems;
    row.subItems = {own[0], own[1], own[2], own[3], TwoIfNull(record("apolice_no")), own[4],
                    TwoIfNull(record("created_by"))};
    // An open amendment stands out on the whole row.
    if (row.highlight) row.boldSubItems = {1, 2, 3, 4, 5, 6, 7};
    return row;
}

std::string SuspensaoHistorySql(long apoliceMainId)
{
    return "SELECT tbClientes_Rarireze_Suspensoes.* FROM tbClientes_Rarireze_Suspensoes LEFT JOIN "
           "tbClientes_Rarireze ON tbClientes_Rarireze_Suspensoes.apolice_id=tbClientes_Rarireze.apolice_id WHERE "
           "tbClientes_Rarireze.apolice_main_id=" +
           std::to_string(apoliceMainId) + " ORDER BY suspensao_id";
}

ListRow SuspensaoHistoryRow(const RecordReader& record)
{
    ListRow row;
    row.key = "#" + core::CStr(record("suspensao_id"));
    row.text = Date(record("data_inicio"), "  ");
    row.smallIcon = 1;
    row.subItems = {Date(record("data_fim"), "  "), TwoIfNull(record("motivo")), TwoIfNull(record("created_by")),
                    TwoIfNull(record("finalized_by"))};
    return row;
}
