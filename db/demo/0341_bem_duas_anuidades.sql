-- Demo data: the Renault Clio 45-QX-18 is insured in every annual term of AU-2024-0001873, so that a
-- change of its details shows in each term's list. A term of the contract without its link gets one.
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 1, b.bem_id, b.descrit, 1, 14500.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Automovel b
    WHERE t.apolice_no = 'AU-2024-0001873' AND b.matricula = '45-QX-18'
      AND NOT EXISTS (SELECT * FROM tbClientes_Rarireze_Bem_Links l WHERE l.apolice_id = t.apolice_id AND l.bem_id = b.bem_id
                      AND l.tipo_bem_id = 1)
GO
