-- An archived document is the file filename in the folder path of the document archive.
ALTER TABLE tbArquivo_Documental ADD filename varchar(255) NULL
ALTER TABLE tbArquivo_Documental ADD path varchar(500) NULL
GO
