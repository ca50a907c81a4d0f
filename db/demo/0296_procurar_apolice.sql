-- A receipt number shared by two contracts: the last 2025 receipt of AT-2024-000377 takes the number
-- of SA-2024-010044's first, and wins in the finder by its later start. An insured object whose
-- description holds an apostrophe.
UPDATE tbClientes_Rarireze_Recibos SET recibo_no = '2024000014' WHERE recibo_no = '2025000013'
GO
INSERT INTO tbClientes_Rarireze_Bem_Outro (nome, tipo_obj, valor_seguro, descrit)
VALUES ('Relógio de bolso d''ouro', 'Objecto de valor', 4200.00, 'Objecto de valor: Relógio de bolso d''ouro')
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 5, b.bem_id, b.descrit, 0, 4200.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Outro b
    WHERE t.apolice_no = 'MR-2024-004512' AND b.nome = 'Relógio de bolso d''ouro'
GO
