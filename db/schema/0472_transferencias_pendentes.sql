-- A payment's or an undo's transfers are written in the accounting product's database, which the
-- payment's own transaction does not reach. Before the first of them is written, a row here is
-- committed with a key made for it, and every transfer the payment writes carries that key
-- (pendente in tbContas_Bancarias_Transferencias). The payment's transaction deletes the row: a row
-- still here once nobody holds it belongs to a payment that was never kept, and its transfers are
-- reversed. recibo_id is the receipt the payment window opens on; anulacao marks an undo.
CREATE TABLE tbTransferencias_Pendentes (
    pendente_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    chave varchar(40) NOT NULL,
    tipo int NOT NULL,
    related_id int NULL,
    recibo_id int NULL,
    anulacao bit NOT NULL DEFAULT 0,
    utilizador varchar(50) NULL,
    data datetime NULL
)
GO
CREATE UNIQUE INDEX IX_tbTransferencias_Pendentes_chave ON tbTransferencias_Pendentes (chave)
GO
CREATE INDEX IX_tbTransferencias_Pendentes_recibo ON tbTransferencias_Pendentes (recibo_id)
GO
