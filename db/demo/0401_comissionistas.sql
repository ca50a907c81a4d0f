-- Demo data of the commission agents: who is an agent, three configuration types, the default base,
-- configurations of two and three types (one without a reduction, one without limits), and
-- contracts with no agent, one agent and three agents. Rates are fractions: 0.10 is 10 %.
INSERT INTO tbComissionistas (contacto_id) VALUES (201)
GO
INSERT INTO tbComissionistas (contacto_id) VALUES (202)
GO
INSERT INTO tbComissionistas (contacto_id) VALUES (211)
GO
INSERT INTO tbComissionistas_Comissoes_Tipos (descrit) VALUES ('Angariação')
GO
INSERT INTO tbComissionistas_Comissoes_Tipos (descrit) VALUES ('Renovação')
GO
INSERT INTO tbComissionistas_Comissoes_Tipos (descrit) VALUES ('Campanha')
GO
INSERT INTO tbComissionistas_Bases (descrit) VALUES ('Prémio comercial')
GO
UPDATE tbComissionistas_Bases SET predef = 1 WHERE descrit = 'Prémio simples'
GO
-- The first configurations were kept in per cent.
UPDATE tbComissionistas_Comissoes SET comissao = comissao / 100 WHERE comissao >= 1
GO
INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, franquia, maximo, minimo)
SELECT 201, 2, base_id, 0.08, NULL, NULL, NULL FROM tbComissionistas_Bases WHERE descrit = 'Prémio simples'
GO
INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, reducao_base_id, reducao_comissao, franquia, maximo, minimo)
SELECT 202, 2, b.base_id, 0.06, r.base_id, 0.01, 0, 250, 10 FROM tbComissionistas_Bases b, tbComissionistas_Bases r
WHERE b.descrit = 'Prémio comercial' AND r.descrit = 'Comissão de mediação'
GO
INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, reducao_base_id, reducao_comissao, franquia, maximo, minimo)
SELECT 202, 3, b.base_id, 0.125, r.base_id, 0.02, NULL, NULL, NULL FROM tbComissionistas_Bases b, tbComissionistas_Bases r
WHERE b.descrit = 'Prémio simples' AND r.descrit = 'Comissão de mediação'
GO
-- Three agents on one contract, one on another.
INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, base_id, comissao, reducao_base_id, reducao_comissao, franquia, maximo, minimo)
SELECT c.apolice_main_id, 201, 1, base_id, 0.10, NULL, NULL, 0, NULL, 5
FROM tbComissionistas_Bases, (SELECT TOP 1 apolice_main_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873') c
WHERE descrit = 'Comissão de mediação'
GO
INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, base_id, comissao, reducao_base_id, reducao_comissao, franquia, maximo, minimo)
SELECT c.apolice_main_id, 202, 3, b.base_id, 0.125, r.base_id, 0.02, NULL, NULL, NULL
FROM tbComissionistas_Bases b, tbComissionistas_Bases r, (SELECT TOP 1 apolice_main_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873') c
WHERE b.descrit = 'Prémio simples' AND r.descrit = 'Comissão de mediação'
GO
INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, base_id, comissao, reducao_base_id, reducao_comissao, franquia, maximo, minimo)
SELECT c.apolice_main_id, 211, NULL, base_id, 0.035, NULL, NULL, NULL, 100, NULL
FROM tbComissionistas_Bases, (SELECT TOP 1 apolice_main_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873') c
WHERE descrit = 'Prémio simples'
GO
INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, base_id, comissao, reducao_base_id, reducao_comissao, franquia, maximo, minimo)
SELECT c.apolice_main_id, 202, 2, b.base_id, 0.06, r.base_id, 0.01, 0, 250, 10
FROM tbComissionistas_Bases b, tbComissionistas_Bases r, (SELECT TOP 1 apolice_main_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2024-004512') c
WHERE b.descrit = 'Prémio comercial' AND r.descrit = 'Comissão de mediação'
GO
