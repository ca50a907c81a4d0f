-- The contacts' e-mail addresses, the default one marked; the notice of a cancelled or reinstated
-- term reads the executive's, the commercial's and the user's. The archive's web base as its own
-- file also makes it (whichever runs first creates it).
CREATE TABLE tbContactos_Emails (
    email_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NULL,
    email varchar(255) NULL,
    email_default int NULL
)
GO
CREATE INDEX IX_tbContactos_Emails_contacto ON tbContactos_Emails (contacto_id)
GO
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbArquivo_Documental_Defs')
CREATE TABLE tbArquivo_Documental_Defs (
    def_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    http varchar(255) NULL
)
GO
