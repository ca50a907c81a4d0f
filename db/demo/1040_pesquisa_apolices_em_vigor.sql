-- Demo data: a term is in force when nvigor is 0. The policies search says "Sim" for those, opens on
-- them and says so in its title, so that the condition a user's first criterion joins is not
-- hidden; the yes/no field on nvigor is named for what it tells.
UPDATE tbPesquisas_Tables SET sql_descrit = REPLACE(sql_descrit, 'nvigor = 1 THEN', 'nvigor = 0 THEN')
WHERE pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_APL')
GO
UPDATE tbPesquisas SET defaultwhere = '(nvigor = 0)', title = 'Apólices — abre nas anuidades em vigor'
WHERE chave = 'LUMENO_APL'
GO
UPDATE tbPesquisas_Fields SET caption = 'Fora de vigor (sim/não)'
WHERE name = 'nvigor' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_APL')
GO
