-- A receipt number shared by two contracts (the later start wins in the finder), and an insured
-- object whose description holds an apostrophe.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000014', 1, 1, 98.40, 112.10, 121.30, CONVERT(DATETIME,'2025-06-15 00:00:00',102), CONVERT(DATETIME,'2025-12-14 00:00:00',102), CONVERT(DATETIME,'2025-05-16 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'MR-2024-004512' AND data_inicio = CONVERT(DATETIME,'2024-06-15 00:00:00',102)
GO
INSERT INTO tbClientes_Rarireze_Bem_Outro (nome, tipo_obj, valor_seguro, descrit)
VALUES ('Relógio de bolso d''ouro', 'Objecto de valor', 4200.00, 'Objecto de valor: Relógio de bolso d''ouro')
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 5, b.bem_id, b.descrit, 0, 4200.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Outro b
    WHERE t.apolice_no = 'MR-2024-004512' AND b.nome = 'Relógio de bolso d''ouro'
GO
