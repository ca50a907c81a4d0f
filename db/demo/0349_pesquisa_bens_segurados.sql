-- Demo data: the search of insured objects to attach to a term ("LUMENO_RISCO", keyed by the
-- view's id), and a house insured by João Pedro Almeida Costa's home policy, ready to be attached
-- to another client's term.
INSERT INTO tbPesquisas (chave, primary_key, title, print_caption, help_file, dsum1, dsum1_field, dsum1_format, AutoSize, use_defaults)
VALUES ('LUMENO_RISCO', 'id', 'Bens Seguros', 'Listagem de Bens Seguros', NULL, 'Capital Seguro', 'valor_seguro', '€ #,##0.00;€ -#,##0.00', NULL, 0)
GO
INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, width_print, format, sql_descrit, list_field, bound_field)
SELECT 0, pesquisa_id, 'descrit', 'Descrição', 'Text', 0, 4200, 4000, NULL, NULL, NULL, NULL FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, width_print, format, sql_descrit, list_field, bound_field)
SELECT 1, pesquisa_id, 'tipo_bem', 'Tipo', 'Text', 0, 1600, 1400, NULL, NULL, NULL, NULL FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, width_print, format, sql_descrit, list_field, bound_field)
SELECT 2, pesquisa_id, 'valor_seguro', 'Capital Seguro', 'Number', 1, 1500, 1400, '€ #,##0.00;€ -#,##0.00', NULL, NULL, NULL FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, width_print, format, sql_descrit, list_field, bound_field)
SELECT 3, pesquisa_id, 'cliente', 'Cliente', 'Text', 0, 3200, 3000, NULL, NULL, NULL, NULL FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, width_print, format, sql_descrit, list_field, bound_field)
SELECT 4, pesquisa_id, 'apolice_no', 'Apólice', 'Text', 0, 2000, 1800, NULL, NULL, NULL, NULL FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, width_print, format, sql_descrit, list_field, bound_field)
SELECT 5, pesquisa_id, 'tipo_bem_id', 'Tipo de bem', 'ListNumber', 0, 1000, 1000, NULL, 'SELECT tipo_bem_id, descrit FROM tbClientes_Rarireze_Bem_Tipos WHERE tipo_bem_id <> 7', 'descrit', 'tipo_bem_id' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
GO
INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit)
SELECT 0, pesquisa_id, 'Bens Seguros', 'SELECT * FROM vwBensSegurados' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
GO
INSERT INTO tbPesquisas_Parametros (id, pesquisa_id, descrit) SELECT 0, pesquisa_id, 'descrit' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Parametros (id, pesquisa_id, descrit) SELECT 1, pesquisa_id, 'tipo_bem_id' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Parametros (id, pesquisa_id, descrit) SELECT 2, pesquisa_id, 'cliente' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Parametros (id, pesquisa_id, descrit) SELECT 3, pesquisa_id, 'apolice_no' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) SELECT 0, pesquisa_id, 'descrit' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) SELECT 1, pesquisa_id, 'tipo_bem' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) SELECT 2, pesquisa_id, 'valor_seguro' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) SELECT 3, pesquisa_id, 'cliente' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) SELECT 4, pesquisa_id, 'apolice_no' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_List_Order (id, pesquisa_id, descrit) SELECT 0, pesquisa_id, 'descrit' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Print (id, pesquisa_id, descrit) SELECT 0, pesquisa_id, 'descrit' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Print (id, pesquisa_id, descrit) SELECT 1, pesquisa_id, 'cliente' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Print (id, pesquisa_id, descrit) SELECT 2, pesquisa_id, 'apolice_no' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
INSERT INTO tbPesquisas_Print_Order (id, pesquisa_id, descrit) SELECT 0, pesquisa_id, 'descrit' FROM tbPesquisas WHERE chave = 'LUMENO_RISCO'
GO
-- The house of the home policy's 2024 term.
INSERT INTO tbClientes_Rarireze_Bem_Imovel (tipo_bem_id, nome_reduzido, morada, localidade, codigo, concelho, distrito, ano, area,
    valor_seguro, valor_recheio, descrit)
VALUES (3, 'Casa d''Ouro', 'Rua do Souto, 45', 'Braga', '4700-321', 'Braga', 'Braga', 1998, 180.00, 210000.00, 30000.00,
    'Moradia: Casa d''Ouro, Rua do Souto, 45')
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 3, b.bem_id, b.descrit, 0, 240000.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Imovel b
    WHERE t.apolice_no = 'MR-2024-004512' AND t.data_inicio = CONVERT(DATETIME,'2024-06-15 00:00:00',102)
      AND b.descrit = 'Moradia: Casa d''Ouro, Rua do Souto, 45'
GO
