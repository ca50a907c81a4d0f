-- Every bank transfer recorded in the accounting product for a document's payment, by the kind of the
-- document (1 instalment) and its key: an instalment paid in several goes, each from its own account,
-- keeps one row per go, and its undo reverses each to the account it went to. anulado marks a transfer
-- already reversed. An instalment paid before this table existed has no rows here: its undo reverses
-- the one transfer its trf_id names.
CREATE TABLE tbTransferencias_Documentos (
    transferencia_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    tipo int NOT NULL,
    related_id int NOT NULL,
    trf_id int NOT NULL,
    valor money NOT NULL,
    anulado bit NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_tbTransferencias_Documentos_related ON tbTransferencias_Documentos (tipo, related_id)
GO
