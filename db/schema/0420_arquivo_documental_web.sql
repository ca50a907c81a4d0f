-- The archive's web mirror: where each archived file lies (its folder and name) and the mirror's
-- base address. Each step does nothing where an earlier file already made it.
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbArquivo_Documental') AND name = 'filename')
ALTER TABLE tbArquivo_Documental ADD filename varchar(255) NULL
GO
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbArquivo_Documental') AND name = 'path')
ALTER TABLE tbArquivo_Documental ADD path varchar(500) NULL
GO
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbArquivo_Documental_Defs')
CREATE TABLE tbArquivo_Documental_Defs (
    def_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    http varchar(255) NULL
)
GO
