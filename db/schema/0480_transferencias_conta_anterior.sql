-- Money of an instalment whose transfer is not known (trf_id 0) once the goes it was paid in have been
-- read back from the accounting database: it goes back by the rule of a single transfer, from the
-- account of the transfer the row named when it was kept (trf_id_anterior), whatever is paid later.
-- Null while the goes have not been read back.
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbTransferencias_Documentos') AND name = 'trf_id_anterior')
ALTER TABLE tbTransferencias_Documentos ADD trf_id_anterior int NULL
GO
