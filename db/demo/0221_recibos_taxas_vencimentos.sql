-- Demo data: receipts keep their commission rates as fractions (0.08 for 8 %), as the products and
-- the panes do; rates written in percent units are brought to fractions.
UPDATE tbClientes_Rarireze_Recibos SET comissao_m_perc = comissao_m_perc / 100 WHERE comissao_m_perc > 1
GO
UPDATE tbClientes_Rarireze_Recibos SET comissao_c_perc = comissao_c_perc / 100 WHERE comissao_c_perc > 1
GO
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr_perc = comissao_cr_perc / 100 WHERE comissao_cr_perc > 1
GO
-- Every receipt has a due date: its period's start, or its emission date when it has no period.
UPDATE tbClientes_Rarireze_Recibos SET data_vencimento = COALESCE(data_inicio, data_emissao)
    WHERE data_vencimento IS NULL
GO
UPDATE tbClientes_Rarireze_Recibos SET data_emissao = COALESCE(data_inicio, data_vencimento)
    WHERE data_emissao IS NULL
GO
