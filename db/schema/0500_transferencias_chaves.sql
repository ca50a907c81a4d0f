-- The key of the payment whose transfer a go names (pendente of that transfer in the accounting
-- database), kept in the payment's own unit. After the accounting database is put back from an older
-- copy, another payment may get a transfer's number again; the key alone tells the transfer the go
-- wrote from one that took its number. An instalment's go keeps it on its record; the kinds that keep
-- no record keep it here, with the trf_id of their row it was written with (a row whose trf_id has
-- changed since has no key). Null, or no row, for goes written before: they are judged by what the
-- transfer holds.
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbTransferencias_Documentos') AND name = 'pendente')
ALTER TABLE tbTransferencias_Documentos ADD pendente varchar(40) NULL
GO
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbTransferencias_Chaves')
BEGIN
    CREATE TABLE tbTransferencias_Chaves (
        chave_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
        tipo int NOT NULL,
        related_id int NOT NULL,
        trf_id int NOT NULL,
        pendente varchar(40) NULL
    )
    CREATE INDEX IX_tbTransferencias_Chaves_related ON tbTransferencias_Chaves (tipo, related_id)
END
GO
