-- Leaving a receipt's number looks for another receipt with the same number (of any kind, client
-- or term): an index that leads with the number.
CREATE INDEX IX_tbClientes_Rarireze_Recibos_recibo_no ON tbClientes_Rarireze_Recibos (recibo_no)
GO
