-- The import finds a receipt by the source's own id, which is text ("ENV-77"), and by its converted
-- number; a policy by its id at the source and by its converted number within an insurer. The index
-- on aux_id is dropped while the column changes type, as the server requires, and built again after.
DROP INDEX tbClientes_Rarireze_Recibos.IX_tbClientes_Rarireze_Recibos_aux
GO
ALTER TABLE tbClientes_Rarireze_Recibos ALTER COLUMN aux_id varchar(50) NULL
GO
CREATE INDEX IX_tbClientes_Rarireze_Recibos_aux ON tbClientes_Rarireze_Recibos (aux_id)
GO
CREATE INDEX IX_tbClientes_Rarireze_Recibos_recibo_no_converted ON tbClientes_Rarireze_Recibos (recibo_no_converted)
GO
CREATE INDEX IX_tbClientes_Rarireze_aux ON tbClientes_Rarireze (aux_id)
GO
CREATE INDEX IX_tbClientes_Rarireze_apolice_no_converted ON tbClientes_Rarireze (apolice_no_converted)
GO
CREATE INDEX IX_tbClientes_Rarireze_seguradora_apolice_no_converted ON tbClientes_Rarireze (seguradora_id, apolice_no_converted)
GO
