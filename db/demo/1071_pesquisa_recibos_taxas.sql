-- Demo data: the receipts search shows the commission rates as the policy window does, as
-- percentages ("08,00 %"), not as the fractions they are kept as (0,08).
UPDATE tbPesquisas_Fields SET format = '00.00 %'
WHERE name IN ('comissao_perc', 'comissao_m_perc', 'comissao_c_perc', 'comissao_cr_perc')
  AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
GO
-- Listed and printed, the brokerage columns are wide enough for "Corretagem" whole in their headers;
-- two rates' columns and the commercial premium's give them the room, still wide enough for their
-- own captions.
UPDATE tbPesquisas_Fields SET width = 1500
WHERE name = 'comissao_cr' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
UPDATE tbPesquisas_Fields SET width = 1500
WHERE name = 'comissao_cr_perc' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
UPDATE tbPesquisas_Fields SET width = 1300
WHERE name IN ('comissao_m_perc', 'comissao_c_perc') AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
UPDATE tbPesquisas_Fields SET width = 1700
WHERE name = 'premio_comercial' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
GO
