-- The notices of receipts and instalments: batches (tbMailling), their kinds (tbMailling_Tipos) and
-- their lines (tbMailling_Details). Each step does nothing where it was already done, so the file may
-- run on a catalog where the receipt import made these tables first.
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbMailling')
CREATE TABLE tbMailling (
    lote_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    tipo_id int NULL,
    created_date datetime NULL,
    created_by varchar(50) NULL
)
GO
-- related_id names the column whose id the lines of the kind carry.
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbMailling_Tipos')
CREATE TABLE tbMailling_Tipos (
    tipo_id int NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL,
    related_id varchar(50) NULL
)
GO
IF NOT EXISTS (SELECT * FROM tbMailling_Tipos WHERE tipo_id = 0)
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (0, 'Aviso de recibo', 'recibo_id')
GO
IF NOT EXISTS (SELECT * FROM tbMailling_Tipos WHERE tipo_id = 1)
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (1, 'Aviso de cobrança', 'recibo_id')
GO
IF NOT EXISTS (SELECT * FROM tbMailling_Tipos WHERE tipo_id = 2)
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (2, 'Aviso de prestação', 'p_pagamento_id')
GO
IF NOT EXISTS (SELECT * FROM tbMailling_Tipos WHERE tipo_id = 3)
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (3, 'Segundo aviso de cobrança', 'recibo_id')
GO
IF NOT EXISTS (SELECT * FROM tbMailling_Tipos WHERE tipo_id = 4)
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (4, 'Aviso de estorno', 'recibo_id')
GO
IF NOT EXISTS (SELECT * FROM tbMailling_Tipos WHERE tipo_id = 5)
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (5, 'Aviso de indemnização', 'recibo_id')
GO
IF NOT EXISTS (SELECT * FROM tbMailling_Tipos WHERE tipo_id = 6)
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (6, 'Segundo aviso de prestação', 'p_pagamento_id')
GO
-- The lines become their own identity (mailling_id) beside their batch (lote_id) and the notice's
-- number: the table is made again with its rows and ids kept (the old identity becomes mailling_id,
-- the old batch column lote_id). The rows wait in a table whose columns are the old ones in their
-- order under the new names, so that every step reads names that exist whether or not it runs.
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbMailling_Details_Antes')
CREATE TABLE tbMailling_Details_Antes (
    mailling_id int NOT NULL,
    lote_id int NULL,
    tipo_id int NULL,
    related_id int NULL,
    contacto_id int NULL,
    created_by varchar(50) NULL,
    created_date datetime NULL
)
GO
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbMailling_Details') AND name = 'lote_id')
INSERT INTO tbMailling_Details_Antes SELECT * FROM tbMailling_Details
GO
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbMailling_Details') AND name = 'lote_id')
DROP TABLE tbMailling_Details
GO
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbMailling_Details')
BEGIN
    CREATE TABLE tbMailling_Details (
        mailling_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
        lote_id int NULL,
        tipo_id int NULL,
        related_id int NULL,
        mailling_no int NULL,
        contacto_id int NULL,
        created_by varchar(50) NULL,
        created_date datetime NULL
    )
    CREATE INDEX IX_tbMailling_Details_related ON tbMailling_Details (related_id, tipo_id)
END
GO
SET IDENTITY_INSERT tbMailling_Details ON
GO
INSERT INTO tbMailling_Details (mailling_id, lote_id, tipo_id, related_id, contacto_id, created_by, created_date)
    SELECT mailling_id, lote_id, tipo_id, related_id, contacto_id, created_by, created_date
    FROM tbMailling_Details_Antes
GO
SET IDENTITY_INSERT tbMailling_Details OFF
GO
DROP TABLE tbMailling_Details_Antes
GO
