-- Demo data: the number columns of the policies and receipts searches hold the demo's longest
-- numbers whole beside their row pictures (a sub-policy's "MR-2025-0001000001", a receipt without a
-- number yet shown as "Recibo Provisório").
UPDATE tbPesquisas_Fields SET width = 2400
WHERE name = 'apolice_no' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_APL')
UPDATE tbPesquisas_Fields SET width = 1900
WHERE name = 'recibo_no' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_REC')
GO
