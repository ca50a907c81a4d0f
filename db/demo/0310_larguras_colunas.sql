-- Demo data: the receipts search's narrow columns wide enough for their captions, so the list's
-- header shows each caption whole.
UPDATE tbPesquisas_Fields SET width = 1800
WHERE name = 'premio_comercial' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
UPDATE tbPesquisas_Fields SET width = 1400
WHERE name IN ('comissao_perc', 'comissao_m_perc', 'comissao_c_perc', 'comissao_cr_perc')
  AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
GO
