-- The finder's insured objects: one row per object link with its description and its term; links
-- whose term is gone are left out.
CREATE VIEW vwBensSegurados_Completo AS
SELECT T.apolice_id, T.apolice_main_id, T.contacto_id, L.descrit, T.data_inicio
FROM tbClientes_Rarireze_Bem_Links L
INNER JOIN tbClientes_Rarireze T ON L.apolice_id = T.apolice_id
GO
-- The finder's exact steps read the terms by policy and proposal number.
CREATE INDEX IX_tbClientes_Rarireze_apolice_no ON tbClientes_Rarireze (apolice_no)
GO
CREATE INDEX IX_tbClientes_Rarireze_proposta_no ON tbClientes_Rarireze (proposta_no)
GO
