-- The key of the payment a transfer was written for (tbTransferencias_Pendentes of the shared
-- database), so that the transfers of a payment that was never kept can be found and reversed.
-- Null for transfers written without one.
ALTER TABLE tbContas_Bancarias_Transferencias ADD pendente varchar(40) NULL
GO
CREATE INDEX IX_tbContas_Bancarias_Transferencias_pendente ON tbContas_Bancarias_Transferencias (pendente)
GO
